// A small program that serves the stand-in of the cloud API, so the whole client can be run and
// looked at on a machine without the cloud: standin-cloud --port N [--deployment FILE]
// With a deployment file, requests whose signature does not match its signing constant are
// refused, as the service does.
#include "network/deploy_config.h"
#include "support/signature_check.h"
#include "support/standin_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOpt("port", "Port to listen on (127.0.0.1).", "N", "0");
    QCommandLineOption deployOpt("deployment", "Deployment file whose signing constant requests must match.", "FILE");
    parser.addOption(portOpt);
    parser.addOption(deployOpt);
    parser.process(app);
    StandinServer server;
    server.setPathPrefix(QStringLiteral("globle_zone/v1/"));
    if (parser.isSet(deployOpt)) {
        auto d = loadDeployConfig(parser.value(deployOpt));
        if (!d) {
            QTextStream(stderr) << "standin-cloud: " << d.error().message << "\n";
            return 1;
        }
        server.setGate(SignatureCheck::gate(d->signKey));
    }
    if (!server.start(parser.value(portOpt).toUShort())) {
        QTextStream(stderr) << "standin-cloud: cannot listen\n";
        return 1;
    }
    QTextStream(stdout) << "standin-cloud listening on " << server.root() << Qt::endl;
    return app.exec();
}
