/*
 * Drives the customer-service entry point in both layouts: on the desktop it opens a dialog with a
 * QR picture fetched over HTTP, on the phone it hands the chat to WeChat and shows a toast when
 * that fails. The server area, the toast hook, the WeChat instance and the desktop flag are
 * process-wide, so a test changes them freely and the fixture's teardown puts them back for the
 * next one.
 */
#include "network/server_area.h"
#include "platform/wechat.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/dialog/wechat_service_dialog.h"

#include "support/standin_server.h"
#include "widgets/ui_root_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

namespace {

// Counts the chat requests and answers with `answer` without suspending, so the result is there as
// soon as the caller awaits it.
class OpeningWeChat : public WeChat
{
public:
    Result<void> shareText(const WeChatTextShare &) override { return {}; }
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override
    {
        ++calls;
        co_return answer;
    }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &) override { return {}; }
    int calls = 0;
    bool answer = true;
};

class WechatServiceTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // Kept as a copy, because currArea() hands out a reference and the test writes picScheme
        // and picHost through it.
        m_saved = ServerArea::currArea();
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
    }
    void TearDown() override
    {
        ServerArea::currArea() = m_saved;
        WeChat::setForTest(nullptr);
        ENV::desktopMode = true;
        uiSeam() = UiSeam{};
        UiRootFixture::TearDown();
    }
    QStringList toasts;

private:
    Area m_saved;
};

TEST_F(WechatServiceTest, DesktopShowsTheQrPictureOfTheCurrentAreasPictureHost)
{
    QImage qr(240, 240, QImage::Format_RGB32);
    qr.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qr.save(&buffer, "PNG");

    StandinServer server;
    ASSERT_TRUE(server.start());
    // The reply is the same PNG for whatever path is asked; the path and the query are checked
    // later from the recorded request.
    server.setFallback([&](const StandinServer::Request &) { return StandinServer::Reply::raw(png, 200, "image/png"); });
    ServerArea::currArea().picScheme = "http";
    ServerArea::currArea().picHost = QString("127.0.0.1:%1").arg(server.port());
    EXPECT_EQ(WechatService::qrCodeUrl(),
              QString("http://127.0.0.1:%1//sys/other/cust_service1.png?imageMogr2/crop/200x200/gravity/center")
                  .arg(server.port()));

    auto task = WechatService::openWechatServiceDialog();
    auto *picture = find<QLabel>("wechatServiceQr");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->pixmap().isNull(); }, 3000));
    // The server ignores the crop in the query, so the full 240x240 picture arrives.
    EXPECT_EQ(picture->pixmap().size(), QSize(240, 240));
    EXPECT_EQ(find<QLabel>("wechatServiceText")->text(), "请打开手机微信扫码与客服沟通");
    EXPECT_EQ(find<QLabel>("scaffoldTitle")->text(), "联系客服");
    EXPECT_EQ(find<QWidget>("scaffoldDialog")->width(), 300);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].path.endsWith("sys/other/cust_service1.png"));
    EXPECT_EQ(server.requests()[0].query.toString(), "imageMogr2/crop/200x200/gravity/center");
    shot("wechat_service");
    // The task stays pending for as long as the dialog is open; popDialog() closes it and lets
    // finish() return.
    EXPECT_FALSE(task.isReady());
    popDialog(picture);
    finish(task);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(WechatServiceTest, PhoneLayoutToastsWhenWeChatDidNotOpen)
{
    ENV::desktopMode = false;
    auto missing = WechatService::openWechatServiceDialog();
    finish(missing);
    EXPECT_EQ(toasts, QStringList{"微信打开失败，请确认是否安装和启动了微信"});
    EXPECT_EQ(topRoute(), nullptr);

    OpeningWeChat wechat;
    WeChat::setForTest(&wechat);
    auto opened = WechatService::openWechatServiceDialog();
    finish(opened);
    EXPECT_EQ(wechat.calls, 1);
    // Still the one toast of the first call: a chat that opened adds none.
    EXPECT_EQ(toasts.size(), 1);
}

} // namespace
