// A small program that serves the stand-in of the cloud API, so the whole client can be run and
// looked at on a machine without the cloud: standin-cloud --port N [--deployment FILE]
// With a deployment file, requests whose signature does not match its signing constant are
// refused, as the service does, and the account service answers the login paths with the
// file's AES key (see support/standin_accounts.h for the seeded accounts and the code sent).
#include "network/deploy_config.h"
#include "support/signature_check.h"
#include "support/standin_accounts.h"
#include "support/standin_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOpt("port", "Port to listen on (127.0.0.1).", "N", "0");
    QCommandLineOption deployOpt("deployment",
                                 "Deployment file whose signing constant requests must match and whose AES key "
                                 "the login requests are enciphered with.",
                                 "FILE");
    parser.addOption(portOpt);
    parser.addOption(deployOpt);
    parser.process(app);
    StandinServer server;
    server.setPathPrefix(QStringLiteral("globle_zone/v1/"));
    std::unique_ptr<StandinAccounts> accounts;
    if (parser.isSet(deployOpt)) {
        auto d = loadDeployConfig(parser.value(deployOpt));
        if (!d) {
            QTextStream(stderr) << "standin-cloud: " << d.error().message << "\n";
            return 1;
        }
        server.setGate(SignatureCheck::gate(d->signKey));
        accounts = std::make_unique<StandinAccounts>(d->aesKey.toUtf8(), d->aesIv.toUtf8());
        accounts->install(server);
    }
    if (!server.start(parser.value(portOpt).toUShort())) {
        QTextStream(stderr) << "standin-cloud: cannot listen\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "standin-cloud listening on " << server.root() << Qt::endl;
    if (accounts) {
        out << "log in with " << StandinAccounts::knownAccount << " / " << StandinAccounts::knownPassword
            << "; every verification code is " << StandinAccounts::defaultCode << Qt::endl;
    } else {
        out << "no --deployment: the login paths are not answered" << Qt::endl;
    }
    return app.exec();
}
