// A version block without the Japanese FileVersion: reading works, the query fails.
#include "platform/version/VersionBlock.h"
CARE_VERSION_BLOCK(
    "\\StringFileInfo\\040904B0\\FileVersion=9.9.9.9\0\\StringFileInfo\\041103A4\\ProductName=x\0");
