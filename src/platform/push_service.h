#pragma once

#include "util/json.h"

#include <QString>

#include <functional>

// The push-notification service's client on this device. No SDK of the service exists for the
// desktop systems, so client() answers nullptr here and the push helpers report the missing
// client on the debug console; a test installs its own client.
class PushClient
{
public:
    struct Setup
    {
        QString appKey;
        QString channel;
        bool production = true;
        bool debug = false;
    };
    using MessageHandler = std::function<void(const Json &message)>;

    virtual ~PushClient() = default;
    virtual void setup(const Setup &setup) = 0;
    // Answers the device's registration id later.
    virtual void getRegistrationId(std::function<void(const QString &id)> answer) = 0;
    // Replaces the handlers of received and opened notifications; false when the service
    // refused them.
    virtual bool addEventHandler(MessageHandler onReceiveNotification, MessageHandler onOpenNotification) = 0;
    // Binds the device to the alias; the service's answer arrives later.
    virtual void setAlias(const QString &alias, std::function<void(const Json &answer)> answer) = 0;

    // The SDK's client object, or nullptr where the service has none.
    static PushClient *client();
    // Tests only: use this client (not owned) until called again with nullptr.
    static void setForTest(PushClient *client);
};
