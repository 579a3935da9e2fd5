#pragma once

#include "platform/wechat.h"

#include <QList>

// A WeChat that keeps every mini program card it is handed and opens no chat.
class TakingWeChat final : public WeChat
{
public:
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) override
    {
        cards << card;
        return {};
    }
    Result<void> shareText(const WeChatTextShare &) override { return {}; }
    QList<WeChatMiniProgramCard> cards;
};
