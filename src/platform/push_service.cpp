#include "platform/push_service.h"

namespace {
PushClient *&testClient()
{
    static PushClient *c = nullptr;
    return c;
}
} // namespace

PushClient *PushClient::client()
{
    // The service ships its SDK for the phone systems only.
    return testClient();
}

void PushClient::setForTest(PushClient *client)
{
    testClient() = client;
}
