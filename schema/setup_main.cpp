// tolvek-setup DIR [--demo]: makes a data folder with the six database files, "Tolvek.INI" and
// "photo00.jpg"; with --demo it adds the demo residents, staff and records.
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tolvek-setup DIR [--demo]\n"
                 "  Creates DIR (when missing) with the six database files, Tolvek.INI and photo00.jpg.\n"
                 "  --demo  adds demo residents, staff and care records.\n"
                 "  An existing database file is never overwritten.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(u'-'))
        return usage();
    try {
        const QStringList made = schema::createDataFolder(args.first(), demo);
        for (const QString& path : made)
            std::printf("made %s\n", qPrintable(path));
        if (demo)
            std::printf("added the demo data (passwords PASS1 %d, PASS2 %d, PASS3 %d)\n", schema::kDemoPass1,
                        schema::kDemoPass2, schema::kDemoPass3);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolvek-setup: %s\n", e.what());
        return 1;
    }
}
