#include "network/deploy_config.h"
#include "network/server_area.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without the deployment settings no request could be signed: stop, naming the file.
    auto deployment = loadDeployConfig(defaultDeployConfigPath());
    if (!deployment) {
        qCritical().noquote() << deployment.error().message;
        QMessageBox::critical(nullptr, QString::fromUtf8("栎川进销存ERP管理软件"), deployment.error().message);
        return 1;
    }
    DeployConfig::install(std::move(deployment).value());
    ServerArea::init();

    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("栎川进销存ERP管理软件"));
    window.resize(1260, 720);
    window.show();
    return app.exec();
}
