/*
 * Opens the promotion goods page on a list of ids, changes the list by clicks, and checks both the
 * page's own ids and the answer its route ends with. Ids and rows are counted separately, because
 * an id without known goods stays in the list but gets no row. One test adds, removes and saves;
 * the other clears the list and leaves without saving. The answer is read only once the outcome is
 * marked closed, and a page is made active again after another screen has covered it.
 */
#include "app/demo_fixture.h"

#include "pages/base/goods/goods_info_page.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/shop_goods_ids.h"
#include "support/eventually.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The demo firm's admin edits the goods a promotion takes in, on the promotion goods page opened
// as an editor opens it, over the demo's goods.
class DemoPromoteGoodsTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // Carries a fatal failure of the login on to SetUp(), so the test body does not run
        // without a main window.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    // The second argument is the number of rows to wait for, not the number of ids: the list 3,
    // 99999, 1 needs 2 here.
    PromoteGoodsPage *openPage(PromoteGoodsPage::Args args, int rows)
    {
        outcome = std::make_shared<RouteOutcome>();
        // The arguments are moved into the coroutine's own parameters, which stay alive until the
        // page closes, long after this function has returned.
        [](PromoteGoodsPage::Args args, std::shared_ptr<RouteOutcome> out) -> QCoro::Task<void> {
            out->result = co_await Routes::inst().to<PromoteGoodsPage>(std::move(args));
            out->closed = true;
        }(std::move(args), outcome);
        PromoteGoodsPage *page = nullptr;
        EXPECT_EVENTUALLY((page = screen<PromoteGoodsPage>()) != nullptr && page->isVisible() && !page->loading &&
                          page->rowWidgets().size() == rows);
        if (page)
            activate(page);
        return page;
    }

    static QStringList rowNames(QWidget *page)
    {
        QStringList out;
        // Hidden labels are passed over, so the result holds just the names a user could see.
        for (auto *text : page->findChildren<SuperRichText *>(QStringLiteral("promoteGoodsName")))
            if (text->isVisible())
                out << text->plainText();
        return out;
    }

    static QString headText(QWidget *page)
    {
        auto *count = shown<QLabel>(page, "promoteGoodsCount");
        // A label that is not shown gives a null string, so this can be polled while the page is
        // redrawn.
        return count ? count->text() : QString();
    }
};

// Goods 3 and 1 and an id the demo does not know: two rows in the list's order; goods picked on
// the multi-select page go first; a removal and "保存" answer the edited list.
TEST_F(DemoPromoteGoodsTest, PickedRemovedAndSavedGoodsComeBack)
{
    const QList<qint64> given{3, 99999, 1};
    PromoteGoodsPage *page = openPage({.goodsIds = given, .kind = 1}, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(rowNames(page) == (QStringList{QStringLiteral("G003圆领T恤"), QStringLiteral("G001矿泉水550ml")}));
    // The heading counts ids, so it says 3 although two rows are shown.
    EXPECT_EQ(headText(page), QStringLiteral("共 3 款货品"));
    shot(root.get(), QStringLiteral("demo_promote_goods"));

    // The code and name open the goods' detail page, which leaves the list as it was.
    clickThroughWindow(waitShown(page, QStringLiteral("promoteGoodsText")));
    GoodsInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = screen<GoodsInfoPage>()) != nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->goodsId(), 3);
    // A QPointer turns null when the page is deleted, so the wait works whether the page is
    // destroyed or just hidden; a plain pointer could not be tested after deletion.
    QPointer<GoodsInfoPage> gone(info);
    Routes::inst().back();
    EXPECT_EVENTUALLY(gone.isNull() || !gone->isVisible());
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->goodsIds(), given);
    activate(page);

    clickThroughWindow(waitShown(page, QStringLiteral("promoteGoodsAddMore")));
    MultiSelectGoodsPage *picker = nullptr;
    EXPECT_EVENTUALLY((picker = screen<MultiSelectGoodsPage>()) != nullptr && !picker->loading &&
                      picker->rowWidgets().size() >= 2);
    ASSERT_NE(picker, nullptr);
    activate(picker);
    QApplication::processEvents();
    // Listed in the order of the clicks below, second row first, because the expected list depends
    // on the order of picking.
    const QList<qint64> picked{picker->listData.at(1).id.get(), picker->listData.at(0).id.get()};
    clickThroughWindow(picker->rowWidgets().at(1));
    clickThroughWindow(picker->rowWidgets().at(0));
    EXPECT_EVENTUALLY(picker->model().selectedCount == 2);
    clickThroughWindow(picker->confirmButton());
    // The expectation comes from the shared helper, so it holds even if a picked goods is already
    // in the list. What is tested is that the page follows the helper, not the helper's own rules.
    const QList<qint64> added = prependGoodsIds(picked, given);
    EXPECT_EVENTUALLY(screen<MultiSelectGoodsPage>() == nullptr && page->goodsIds() == added && !page->loading);
    EXPECT_EVENTUALLY(headText(page) == QStringLiteral("共 %1 款货品").arg(added.size()));

    activate(page);
    // Rows are counted here, not ids, since the unknown id has no row.
    const int rows = int(page->rowWidgets().size());
    clickThroughWindow(waitShown(page, QStringLiteral("promoteGoodsDelete")));
    EXPECT_EVENTUALLY(int(page->rowWidgets().size()) == rows - 1);
    // The first delete button belongs to the first goods with a row. The picked goods lead the
    // list, so that is also the first id, and mid(1) is what remains.
    const QList<qint64> kept = added.mid(1);
    EXPECT_EQ(page->goodsIds(), kept);

    clickThroughWindow(waitShown(page, QStringLiteral("promoteGoodsSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.canConvert<QList<qint64>>());
    EXPECT_EQ(outcome->result.value<QList<qint64>>(), kept);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// "清空" asks through the shared confirmation; the emptied page shows its add entry, and leaving
// it without "保存" answers nothing.
TEST_F(DemoPromoteGoodsTest, ClearedThenLeftAnswersNothing)
{
    PromoteGoodsPage *page = openPage({.goodsIds = {1, 2}, .kind = 2}, 2);
    ASSERT_NE(page, nullptr);
    clickThroughWindow(waitShown(page, QStringLiteral("promoteGoodsClear")));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认清空当前所有货品吗?")));
    pressConfirm();
    EXPECT_EVENTUALLY(page->goodsIds().isEmpty() && page->rowWidgets().isEmpty() &&
                      shown(page, "promoteGoodsAddEntry") != nullptr);
    EXPECT_EQ(headText(page), QStringLiteral("共 0 款货品"));
    shot(root.get(), QStringLiteral("demo_promote_goods_cleared"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    // An invalid value differs from a saved empty list, which would come back as a valid QVariant
    // holding no ids.
    EXPECT_FALSE(outcome->result.isValid());
}

} // namespace
