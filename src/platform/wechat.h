#pragma once

#include "util/result.h"

#include <QString>

#include <qcoro/qcorotask.h>

// A mini-program card handed to WeChat for the user to send to a chat.
struct WeChatMiniProgramCard
{
    QString title;
    QString description;
    QString path;        // the mini-program page with its query
    QString webpageUrl;  // shown by WeChat clients too old for mini-programs
    QString userName;    // the mini-program's account id
    QString thumbUrl;    // the card's small picture
    QString hdImageUrl;  // its large picture
    int programType = 0; // 0 release, 1 test, 2 preview
    bool withShareTicket = false;
    bool compressThumb = true;
};

// A plain text handed to WeChat for the user to send to a chat.
struct WeChatTextShare
{
    QString title;
    QString description;
    QString content;
};

// The WeChat SDK's calls this program makes: opening the operator's WeChat Work customer-service
// chat, sharing a mini-program card and sharing a plain text to a chat. No SDK exists for the
// desktop systems, so their backend does none of them; a test installs its own.
class WeChat
{
public:
    virtual ~WeChat() = default;
    // True when WeChat opened the chat.
    virtual QCoro::Task<bool> openCustomerServiceChat(QString corpId, QString chatUrl) = 0;
    // Hands the card over without waiting for the user; an error when WeChat cannot take it.
    virtual Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) = 0;
    // Hands the text over to be sent to a chat; an error when WeChat cannot take it.
    virtual Result<void> shareText(const WeChatTextShare &text) = 0;

    static WeChat &instance();
    // Tests only: use this backend (not owned) until called again with nullptr.
    static void setForTest(WeChat *wechat);
};
