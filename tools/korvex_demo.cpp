// Fills an existing, empty shop database with the demonstration catalogue.
//
//   korvex-demo PATH [--goods N] [--seed S]
//
// PATH is a database file made by db/create_database.sh (or a connection string). Exit status:
// 0 done, 1 the database could not be filled (nothing was written), 2 wrong arguments.

#include "core/db/database.h"
#include "core/db/db_error.h"
#include "tools/demo_catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parses the arguments, opens the database at PATH and fills it with the catalogue, giving exit
// status 2 for bad arguments, 1 for any failure to open or fill, and 0 when done.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvex-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills an empty shop database with a demonstration catalogue of auto parts."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("database file made by db/create_database.sh"));
    const QCommandLineOption goodsOption(QStringLiteral("goods"),
                                         QStringLiteral("number of goods rows (default 400)"),
                                         QStringLiteral("N"), QStringLiteral("400"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("seed of the generator (default 2025)"),
                                        QStringLiteral("S"), QStringLiteral("2025"));
    parser.addOption(goodsOption);
    parser.addOption(seedOption);
    // process() answers --help itself and ends the program on an unknown option, so the values
    // read below come only from known options or their defaults.
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    bool goodsOk = false, seedOk = false;
    const int goods = parser.value(goodsOption).toInt(&goodsOk);
    const quint32 seed = parser.value(seedOption).toUInt(&seedOk);
    // Both options have defaults, so conversion fails only on text the user gave: "--goods 12x"
    // leaves goodsOk false and ends with 2, as does "--goods -5" or a second PATH.
    if (args.size() != 1 || !goodsOk || goods < 0 || !seedOk) {
        err << "usage: korvex-demo PATH [--goods N] [--seed S]\n";
        return 2;
    }

    try {
        Database db;
        db.connect(args.front());
        // The catalogue is written in one transaction, so an exception from here leaves the
        // database as it was and status 1 means nothing was written.
        GenerateDemoCatalogue(db, goods, seed);
        db.disconnect();
    } catch (const AppError& e) {
        err << "korvex-demo: " << args.front() << ": " << e.message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "korvex-demo: " << args.front() << ": " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    // The count printed is the requested number of goods rows.
    QTextStream(stdout) << "korvex-demo: " << goods << " goods written to " << args.front() << '\n';
    return 0;
}
