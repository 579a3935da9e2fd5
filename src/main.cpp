#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "platform/web_engine_view.h"
#include "sys_routes.h"
#include "util/local_time_zone.h"

#include <QApplication>
#include <QMessageBox>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {
QCoro::Task<void> run(QStringList arguments, std::unique_ptr<MyApp> &root)
{
    root.reset(co_await startApp(std::move(arguments)));
}
} // namespace

int main(int argc, char **argv)
{
    keepLocalTimeZone();
    shareGraphicsContextsForWebEngine();
    QApplication app(argc, argv);
    // Without the deployment settings no request could be signed: stop, naming the file (or every
    // place it was looked for).
    auto deployment = loadDeployConfigFrom(deployConfigPlaces());
    if (!deployment) {
        qCritical().noquote() << deployment.error().message;
        QMessageBox::critical(nullptr, QString::fromUtf8("栎川进销存ERP管理软件"), deployment.error().message);
        return 1;
    }
    DeployConfig::install(std::move(deployment).value());

    std::unique_ptr<MyApp> root;
    run(QApplication::arguments(), root);
    const int status = app.exec();
    HttpUtils::endForExit();
    return status;
}
