// The version information block that the build places in an executable (care_embed_version)
// and that FileVersion.h reads back from the executable's file.
#pragma once

// A section of its own, so the block is found through the file's section table.
#define CARE_VERSION_SECTION ".care_version"

#if defined(__has_attribute)
#if __has_attribute(retain)
#define CARE_VERSION_RETAIN __attribute__((retain))
#endif
#endif
#ifndef CARE_VERSION_RETAIN
#define CARE_VERSION_RETAIN
#endif

// entries: "name=value" texts, each ended by "\0", e.g. "\\StringFileInfo\\041103A4\\FileVersion=1.0\0".
#define CARE_VERSION_BLOCK(entries)                                                                          \
    __attribute__((used, section(CARE_VERSION_SECTION)))                                                     \
    CARE_VERSION_RETAIN static const char careVersionBlock[] = entries
