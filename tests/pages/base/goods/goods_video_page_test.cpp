/*
 * Checks how a video's source and path become a playable address, then opens the page through the
 * router, compares the player's address and the title, and leaves by the back button. The picture
 * host of the current server area is the base for stored videos in both tests.
 */
#include "pages/base/goods/goods_video_page.h"

#include "pages/base/goods/mall_fixture.h"
#include "widgets/media/ex_video_player.h"

class GoodsVideoPageTest : public MallFixture
{
};

TEST_F(GoodsVideoPageTest, TheAddressIsTheStoredVideoOnThePictureHostOrTheLocalFile)
{
    const QString host = ServerArea::currArea().picRoot();
    struct Case
    {
        ImgSource source;
        const char *path;
        QString address;
    };
    // Only a relative net path gets the host and a slash in front; a full address and a local file
    // pass unchanged. An empty path stays empty and does not turn into the bare host.
    const Case cases[] = {
        {ImgSource::net, "goods/42/v.mp4", host + "/goods/42/v.mp4"},
        {ImgSource::net, "https://video.example.test/v.mp4", "https://video.example.test/v.mp4"},
        {ImgSource::file, "/tmp/clip.mp4", "/tmp/clip.mp4"},
        {ImgSource::net, "", ""},
        {ImgSource::file, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        VideoData v;
        v.source = c.source;
        v.path = QString::fromUtf8(c.path);
        EXPECT_EQ(GoodsVideoPage::videoAddress(v), c.address);
    }
    EXPECT_TRUE(host.startsWith("http://127.0.0.1:")) << "the stand-in is the picture host";
}

TEST_F(GoodsVideoPageTest, PlaysItsVideoUnderItsTitleAndGoesBackOnTheBackButton)
{
    // The player reads its address on this thread: a closed port answers at once, where the
    // stand-in, served by the same thread, would never be reached.
    ServerArea::currArea().picHost = QStringLiteral("127.0.0.1:9");
    VideoData v{ImgSource::net, "goods/42/v.mp4", "", "goods/42/v.mp4", "", ""};
    // A plain string is refused as page arguments; a VideoData in the variant is accepted and
    // comes through equal.
    EXPECT_FALSE(GoodsVideoPage::Args::fromVariant(QVariant(QStringLiteral("v.mp4"))).ok());
    const auto named = GoodsVideoPage::Args::fromVariant(QVariant::fromValue(v));
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named->video, v);
    Routes::inst().to<GoodsVideoPage>({v});
    GoodsVideoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsVideoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    settle();
    ASSERT_NE(page->player(), nullptr);
    EXPECT_EQ(page->player()->url(), ServerArea::currArea().picRoot() + "/goods/42/v.mp4");
    auto *title = page->findChild<QLabel *>("goodsVideoTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "商品视频");
    grabTo(page, "goods_video_page");
    QWidget *back = page->findChild<QWidget *>("goodsVideoBack");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    click(back);
    // Only the pointer is compared, so the check holds even if the page is already deleted.
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != page);
}
