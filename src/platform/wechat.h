#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The WeChat SDK's one call this program makes: opening the operator's WeChat Work
// customer-service chat. No SDK exists for the desktop systems, so their backend never opens
// it; a test installs its own.
class WeChat
{
public:
    virtual ~WeChat() = default;
    // True when WeChat opened the chat.
    virtual QCoro::Task<bool> openCustomerServiceChat(QString corpId, QString chatUrl) = 0;

    static WeChat &instance();
    // Tests only: use this backend (not owned) until called again with nullptr.
    static void setForTest(WeChat *wechat);
};
