/*
 * Walks from a goods' detail page to its share page and on to the mini program dialog, then checks
 * the stored share. Each page is taken from the top of the route stack once it has loaded, and its
 * button is found by name through visibleIn. The scene id read from the share page is the key to
 * the record checked at the end.
 */
#include "app/demo_fixture.h"

#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_share_page.h"
#include "support/eventually.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// The demo firm's admin shares a goods: the page loads its prices and a new code from the demo
// service, and "分享小程序" saves the share and shows the page's code in the desktop's dialog.
class DemoGoodsShareTest : public DemoFixture
{
protected:
    // Skips hidden widgets of the same name and gives null when none is visible, so it serves both
    // as a lookup and as a wait condition. T defaults to QWidget; QLabel is named where the text
    // is read.
    template <class T = QWidget> T *visibleIn(QWidget *top, const QString &name) const
    {
        for (T *w : top->findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

} // namespace

TEST_F(DemoGoodsShareTest, AGoodsIsSharedAsAMiniProgramCode)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    // From the goods' detail page, as the user shares it.
    [] { (void)GoodsInfoPage::show({.goodsId = 1}); }();
    GoodsInfoPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      detail->loaded());
    ASSERT_NE(detail, nullptr);
    QWidget *shareButton = visibleIn(detail, QStringLiteral("goodsShare"));
    ASSERT_NE(shareButton, nullptr);
    clickThroughWindow(shareButton);
    GoodsSharePage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      page->shareList().size() == 1 && page->codePicture().has_value());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->sceneId().has_value());
    EXPECT_FALSE(page->shareList()[0].name.get().isEmpty());
    // A few passes of the event loop let pending layout and paint events through before the
    // picture is taken.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_goods_share_page"));

    QWidget *share = visibleIn(page, QStringLiteral("shareMiniProgram"));
    ASSERT_NE(share, nullptr);
    clickThroughWindow(share);
    QLabel *caption = nullptr;
    EXPECT_EVENTUALLY((caption = visibleIn<QLabel>(root.get(), QStringLiteral("miniProgramCaption"))) != nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("请打开手机微信扫码预览商品"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_goods_share_dialog"));

    const std::optional<Json> scene = db().record(QStringLiteral("share_scene"), *page->sceneId());
    ASSERT_TRUE(scene.has_value());
    EXPECT_FALSE(scene->value("goods_list", Json::array()).empty()) << "the share was saved before it was shown";
    // Only paths with mina/ in them fail the test here; other unanswered requests are let through.
    EXPECT_FALSE(unansweredPaths().join(u' ').contains(QStringLiteral("mina/")));

}
