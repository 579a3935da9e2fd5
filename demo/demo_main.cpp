// The demo service: the cloud API of the paths the program's screens call, for trying the
// program and for its end-to-end tests, with its records in one SQLite file (and the demo-trade
// login's firm in a second one beside it).
//   erp-demo-service [--port N] [--data FILE] [--reset] [--deployment FILE]
#include "demo/demo_service.h"
#include "network/deploy_config.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("erp-demo-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The demo service of the desktop client, on 127.0.0.1."));
    parser.addHelpOption();
    QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                               QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("The database file."), QStringLiteral("FILE"),
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                   QStringLiteral("/demo.sqlite"));
    QCommandLineOption resetOpt(QStringLiteral("reset"), QStringLiteral("Start again from the seeded demo firm."));
    QCommandLineOption deployOpt(QStringLiteral("deployment"),
                                 QStringLiteral("The deployment file whose signing constant and AES key the client "
                                                "uses (default: the program's own)."),
                                 QStringLiteral("FILE"));
    parser.addOption(portOpt);
    parser.addOption(dataOpt);
    parser.addOption(resetOpt);
    parser.addOption(deployOpt);
    parser.process(app);
    QTextStream err(stderr);
    const Result<DeployConfig> deploy = parser.isSet(deployOpt) ? loadDeployConfig(parser.value(deployOpt))
                                                                : loadDeployConfigFrom(deployConfigPlaces());
    if (!deploy.ok()) {
        err << "erp-demo-service: " << deploy.error().message << Qt::endl;
        return 1;
    }
    auto db = DemoDb::open(parser.value(dataOpt), parser.isSet(resetOpt));
    if (!db.ok()) {
        err << "erp-demo-service: " << db.error().message << Qt::endl;
        return 1;
    }
    // The demo-trade login's firm: seeded like the main one, in a file of its own, reset with it.
    const QFileInfo data(parser.value(dataOpt));
    const QString trialFile = data.dir().filePath(data.completeBaseName() + QStringLiteral("-trial.sqlite"));
    auto trial = DemoDb::open(trialFile, parser.isSet(resetOpt));
    if (!trial.ok()) {
        err << "erp-demo-service: " << trial.error().message << Qt::endl;
        return 1;
    }
    DemoService service(**db, deploy->signKey, deploy->aesKey.toUtf8(), deploy->aesIv.toUtf8());
    service.setTrialFirm(**trial);
    StandinServer server;
    service.install(server);
    server.setRecording(false);
    if (!server.start(parser.value(portOpt).toUShort())) {
        err << "erp-demo-service: cannot listen on 127.0.0.1:" << parser.value(portOpt) << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    out << "erp-demo-service listening on " << server.root() << Qt::endl;
    out << "database " << (*db)->file() << Qt::endl;
    out << "demo trade database " << (*trial)->file() << Qt::endl;
    return app.exec();
}
