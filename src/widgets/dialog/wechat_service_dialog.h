#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The customer-service contact of the main window, the login window, the phone drawer and the
// firm information page.
class WechatService
{
public:
    // Desktop: a dialog "联系客服" with the QR code to scan with the phone's WeChat, finished when
    // it closes. Phone layout: opens the operator's customer-service chat in WeChat and toasts
    // when WeChat did not open it.
    static QCoro::Task<void> openWechatServiceDialog();
    // The QR picture's address on the current area's picture host.
    static QString qrCodeUrl();
};
