// vbi: the host program of VendimarBI.
#include "ado/connection.h"
#include "comandoevaluar.h"
#include "comandoexportar.h"
#include "comandoimportar.h"
#include "comandorevisar.h"
#include "demo.h"
#include "schemainstaller.h"
#include "screenshots.h"
#include "script/scripthost.h"
#include "vb/automationerror.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "Usage:\n"
             "  vbi demo [URL] [--user N] [--deny CODE ...]\n"
             "                               open the designer for user N (default 1) over the database;\n"
             "                               the rights named after --deny are refused\n"
             "  vbi init-db [URL] [--demo]   create the nine ut_bi_ tables (and the sample library)\n"
             "  vbi default-url              print the URL of the default database\n"
             "  vbi check [URL] [--json]     report what the library hides from its users and why;\n"
             "                               exit status 0 when healthy, 1 when problems exist\n"
             "  vbi export [URL] (--perspective K | --dashboard K | --all) [--out FILE]\n"
             "                               write a portable bundle (JSON) of a part of the library\n"
             "  vbi import [URL] FILE [--dry-run]\n"
             "                               read a bundle into the library in one transaction\n"
             "  vbi evaluate [URL] --metric K [--entity K] [--period dia|semana|mes|ano]\n"
             "               [--date YYYY-MM-DD] [--time-limit MS]\n"
             "                               print a metric's value for the period holding the date\n"
             "                               (today's day by default); exit status 1 on its error\n"
             "  vbi screenshots DIR          render every dialog, filled with sample data, to PNG files\n"
             "  vbi script FILE.js [URL] [--time-limit SECONDS]\n"
             "                               run a JavaScript file against the automation objects\n"
             "                               (DatabaseUrl holds URL; default time limit 60 s)\n"
             "\n"
             "URL: sqlite:///absolute/path.db, sqlite:relative/path.db, sqlite::memory:,\n"
             "     postgresql://user:password@host:port/database, odbc:<connection string>\n"
             "Without a URL the default SQLite database in the user's data folder is used.\n";
    err().flush();
    return 2;
}

QString defaultUrl()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return QStringLiteral("sqlite://") + QDir(folder).absoluteFilePath(QStringLiteral("vendimarbi.db"));
}

int initDb(const QStringList& args)
{
    const bool demo = args.contains(QStringLiteral("--demo"));
    QStringList rest = args;
    rest.removeAll(QStringLiteral("--demo"));
    if (rest.size() > 1)
        return usage();
    const QString url = rest.isEmpty() ? defaultUrl() : rest.first();
    try {
        ado::Connection connection;
        connection.Open(url);
        SchemaInstaller::apply(connection);
        out() << "The nine ut_bi_ tables are ready on " << url << "\n";
        if (demo) {
            if (SchemaInstaller::addDemoData(connection))
                out() << "Added the sample library (perspectives, metrics, indicators, a dashboard)"
                         " and the sample shop its metrics read (two years of tickets, stock).\n";
            else
                out() << "The database already holds perspectives; no sample data was added.\n";
        }
        out().flush();
        return 0;
    } catch (const vb::AutomationError& e) {
        err() << "vbi init-db: " << e.description() << "\n";
        err().flush();
        return 1;
    }
}

int screenshots(const QStringList& args)
{
    if (args.size() != 1)
        return usage();
    QString error;
    const int written = escribirCapturas(args.first(), &error);
    if (written < 0) {
        err() << "vbi screenshots: " << error << "\n";
        err().flush();
        return 1;
    }
    out() << "Wrote " << written << " pictures to " << args.first() << "\n";
    out().flush();
    return 0;
}

bool hayPantalla()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void configurarAplicacion()
{
    QCoreApplication::setOrganizationName(QStringLiteral("VendimarBI"));
    QCoreApplication::setApplicationName(QStringLiteral("VendimarBI"));
}

} // namespace

int main(int argc, char* argv[])
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Commands that only touch the database need no display at all.
    if (command == QLatin1String("init-db") || command == QLatin1String("default-url") || command.isEmpty()
        || command == QLatin1String("check") || command == QLatin1String("export")
        || command == QLatin1String("import") || command == QLatin1String("evaluate")) {
        QCoreApplication app(argc, argv);
        configurarAplicacion();
        const QStringList args = app.arguments().mid(2);
        if (command == QLatin1String("init-db"))
            return initDb(args);
        if (command == QLatin1String("check"))
            return ejecutarRevision(args, defaultUrl());
        if (command == QLatin1String("export"))
            return ejecutarExportacion(args, defaultUrl());
        if (command == QLatin1String("import"))
            return ejecutarImportacion(args, defaultUrl());
        if (command == QLatin1String("evaluate"))
            return ejecutarEvaluacion(args, defaultUrl());
        if (command == QLatin1String("default-url")) {
            out() << defaultUrl() << "\n";
            return 0;
        }
        return usage();
    }
    if (command == QLatin1String("demo") && !hayPantalla()) {
        err() << "vbi demo: there is no display to open the designer window on.\n"
                 "Run it on a desktop, or under a virtual display:  xvfb-run make run\n"
                 "To see every window without a display:            vbi screenshots DIR\n";
        err().flush();
        return 1;
    }
    // Pictures and scripts work without a screen: draw off screen then.
    if (!hayPantalla())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    configurarAplicacion();
    const QStringList args = app.arguments().mid(2);
    if (command == QLatin1String("demo"))
        return ejecutarDemo(args, defaultUrl());
    if (command == QLatin1String("screenshots"))
        return screenshots(args);
    if (command == QLatin1String("script"))
        return runScriptCommand(args);
    return usage();
}
