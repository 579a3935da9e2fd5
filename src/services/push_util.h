#pragma once

#include "util/json.h"

#include <QString>

#include <functional>

// Registers this device with the push-notification service and names it after one user of one
// firm, so that the online shop's messages reach that user. One instance per run.
class JPushUtils
{
public:
    // Runs the callback after the delay; tests install one they drive themselves.
    using Scheduler = std::function<void(int delayMs, std::function<void()> callback)>;

    // The single instance, created (and the service set up) on the first call.
    static JPushUtils &_getInstance();

    // Registers the handlers of received and opened notifications, replacing earlier ones.
    void addListenNotification();
    // Asks the service to bind the device to the alias.
    void setAlias(const QString &alias);
    // A received notification: written to the debug console only.
    void listenJpushReceive(const Json &message);

    // "firm" + firm id + "user" + user id, in decimal: firm12user345.
    static QString aliasOf(qint64 firmId, qint64 userId);
    // What a start-up with the shop messages on, or switching one's own messages on, does:
    // registers the handlers now and sets the alias 3 seconds later.
    static void registerUser(qint64 firmId, qint64 userId);
    static constexpr int aliasDelayMs = 3000;

    static void setSchedulerForTest(Scheduler scheduler);
    // Drops the instance so the next _getInstance sets the service up again (tests only).
    static void resetForTest();

private:
    JPushUtils();
};
