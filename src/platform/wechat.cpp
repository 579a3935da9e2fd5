/*
 * Gives out the one WeChat backend: the test's when setForTest() has put one in, else a shared
 * NoWeChat whose chat call yields false and whose two shares return an error.
 */
#include "platform/wechat.h"

namespace {

// Returned by reference, so that setForTest() can write the pointer that instance() reads.
WeChat *&testWeChat()
{
    static WeChat *w = nullptr;
    return w;
}

class NoWeChat final : public WeChat
{
public:
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &) override
    {
        return makeError(QStringLiteral("WeChat is not available on this system"));
    }
    Result<void> shareText(const WeChatTextShare &) override
    {
        return makeError(QStringLiteral("WeChat is not available on this system"));
    }
};

} // namespace

WeChat &WeChat::instance()
{
    if (testWeChat())
        return *testWeChat();
    static NoWeChat none;
    return none;
}

void WeChat::setForTest(WeChat *wechat)
{
    testWeChat() = wechat;
}
