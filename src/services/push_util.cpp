#include "services/push_util.h"

#include "platform/push_service.h"
#include "util/json.h"

#include <QDebug>
#include <QTimer>

#include <memory>

// The service's application key of this program (24 lowercase hexadecimal digits), given at
// build time.
#ifndef ERP_PUSH_APP_KEY
#define ERP_PUSH_APP_KEY ""
#endif

namespace {

std::unique_ptr<JPushUtils> &instanceSlot()
{
    static std::unique_ptr<JPushUtils> p;
    return p;
}

JPushUtils::Scheduler &scheduler()
{
    static JPushUtils::Scheduler s;
    return s;
}

void schedule(int delayMs, std::function<void()> callback)
{
    if (scheduler())
        scheduler()(delayMs, std::move(callback));
    else
        QTimer::singleShot(delayMs, std::move(callback));
}

} // namespace

JPushUtils::JPushUtils()
{
    PushClient *client = PushClient::client();
    if (!client)
        return;
    client->getRegistrationId(
        [](const QString &id) { qDebug().noquote() << QStringLiteral("获取注册的id:") + id; });
    client->setup({QStringLiteral(ERP_PUSH_APP_KEY), QStringLiteral("developer-default"), true, false});
}

JPushUtils &JPushUtils::_getInstance()
{
    auto &slot = instanceSlot();
    if (!slot)
        slot.reset(new JPushUtils());
    return *slot;
}

void JPushUtils::addListenNotification()
{
    PushClient *client = PushClient::client();
    const bool added = client && client->addEventHandler([this](const Json &m) { listenJpushReceive(m); },
                                                         [](const Json &) {});
    if (!added)
        qDebug().noquote() << QStringLiteral("极光sdk配置异常");
}

void JPushUtils::setAlias(const QString &alias)
{
    PushClient *client = PushClient::client();
    if (!client)
        return;
    client->setAlias(alias, [alias](const Json &answer) {
        qDebug().noquote() << QStringLiteral("设置极光推送别名成功") + alias + jsonValueText(answer);
    });
}

void JPushUtils::listenJpushReceive(const Json &message)
{
    qDebug().noquote() << QStringLiteral("------listenJpushReceive------") + jsonValueText(message);
}

QString JPushUtils::aliasOf(qint64 firmId, qint64 userId)
{
    return QStringLiteral("firm") + QString::number(firmId) + QStringLiteral("user") + QString::number(userId);
}

void JPushUtils::registerUser(qint64 firmId, qint64 userId)
{
    JPushUtils &push = _getInstance();
    push.addListenNotification();
    const QString alias = aliasOf(firmId, userId);
    schedule(aliasDelayMs, [alias] { _getInstance().setAlias(alias); });
}

void JPushUtils::setSchedulerForTest(Scheduler s)
{
    scheduler() = std::move(s);
}

void JPushUtils::resetForTest()
{
    instanceSlot().reset();
}
