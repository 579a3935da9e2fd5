#include "pages/mall/promote/promote_goods_page.h"

#include "../mall_goods_fixture.h"
#include "util/qstring_print.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace {

// Consecutive ids, the end excluded: range(41, 5) gives 41 to 45, and a count of 0 gives an empty
// list.
QList<qint64> range(qint64 from, qint64 count)
{
    QList<qint64> ids;
    for (qint64 id = from; id < from + count; ++id)
        ids << id;
    return ids;
}

} // namespace

class PromoteGoodsPageTest : public MallGoodsFixture
{
protected:
    // rows is the number of row widgets expected after the first load, not the number of ids: 45
    // ids are opened with rows = 20. The result is null when the page did not open, so callers
    // assert on it before using page.
    PromoteGoodsPage *openWith(QList<qint64> ids, int kind, int rows)
    {
        page = open(new PromoteGoodsPage({.goodsIds = std::move(ids), .kind = kind}));
        // With rows = 0 the size half can hold before the answer is in; the loading half makes the
        // wait cover the request too.
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == rows);
        settle();
        return page;
    }

    QString headText() const
    {
        // A missing label gives an empty string, which cannot be confused with the text for zero
        // goods.
        auto *count = visible<QLabel>(QStringLiteral("promoteGoodsCount"));
        return count ? count->text() : QString();
    }

    QStringList rowNames() const
    {
        QStringList out;
        for (auto *text : shown<SuperRichText>(QStringLiteral("promoteGoodsName")))
            out << text->plainText();
        return out;
    }

    // The id lists the page asked rows for, in order.
    QList<QList<qint64>> rowRequests() const
    {
        // A body without goods_id_list is recorded as an empty list, so a malformed request still
        // shows up in the comparison instead of throwing here.
        QList<QList<qint64>> out;
        for (const Json &body : server.bodiesTo("POST", "base/goods/raw_goods_list")) {
            QList<qint64> ids;
            for (const Json &id : body.value("goods_id_list", Json::array()))
                ids << id.get<qint64>();
            out << ids;
        }
        return out;
    }

    void scrollToEnd() const
    {
        // The bar's maximum is right only once the rows have been laid out. Read too early, it
        // would be the old end, and setting a slider to the value it already has signals no
        // change.
        settle();
        QScrollBar *bar = page->scrollController->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    QList<qint64> answer() const
    {
        // The conversion is checked because value() also gives an empty list for a result that
        // holds none; without it, "closed without an answer" would pass for "answered with no
        // goods". EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(outcome->result.canConvert<QList<qint64>>());
        return outcome->result.value<QList<qint64>>();
    }

    PromoteGoodsPage *page = nullptr;
};

// 45 ids are asked for as 20, 20 and 5. The last page sets noMore, so the third scroll sends
// nothing.
TEST_F(PromoteGoodsPageTest, PagesAreCutFromTheListByPositionAndAShortPageEndsThem)
{
    addGoods(45);
    ASSERT_NE(openWith(range(1, 45), 1, 20), nullptr);
    EXPECT_EQ(headText(), QStringLiteral("共 45 款货品"));
    EXPECT_EQ(rowRequests(), (QList<QList<qint64>>{range(1, 20)}));
    phoneShot(QStringLiteral("promote_goods_page"));
    scrollToEnd();
    EXPECT_EVENTUALLY(!page->loading && page->rowColumn()->count() == 40);
    scrollToEnd();
    EXPECT_EVENTUALLY(!page->loading && page->rowColumn()->count() == 45);
    EXPECT_TRUE(page->noMore);
    scrollToEnd();
    // Gives a surplus request time to reach the server before the recorded lists are compared.
    settle();
    EXPECT_EQ(rowRequests(), (QList<QList<qint64>>{range(1, 20), range(21, 20), range(41, 5)}));
}

TEST_F(PromoteGoodsPageTest, RowsFollowTheListAndAnIdWithoutGoodsEndsThePaging)
{
    // The stand-in answers in its own order (45 down to 1); goods 7 is gone from the server.
    addGoods(45);
    std::reverse(catalogue.begin(), catalogue.end());
    catalogue.erase(std::remove_if(catalogue.begin(), catalogue.end(),
                                   [](const Json &g) { return g["id"].get<qint64>() == 7; }),
                    catalogue.end());
    QList<qint64> ids = range(1, 40);
    std::swap(ids[0], ids[2]); // 3, 2, 1, 4, ...
    // The first page asks for 20 ids, 3, 2, 1, 4 to 20, and goods 7 has no row, so 19 come back.
    // Fewer rows than ids asked counts as the end, although ids 21 to 40 were never requested.
    ASSERT_NE(openWith(ids, 2, 19), nullptr);
    EXPECT_EQ(rowNames().mid(0, 4), (QStringList{QStringLiteral("G3货品3"), QStringLiteral("G2货品2"),
                                                 QStringLiteral("G1货品1"), QStringLiteral("G4货品4")}));
    EXPECT_FALSE(rowNames().contains(QStringLiteral("G7货品7")));
    EXPECT_TRUE(page->noMore);
    scrollToEnd();
    settle();
    EXPECT_EQ(rowRequests().size(), 1);
    // The ids never shown still go back.
    click(visible(QStringLiteral("promoteGoodsSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(answer(), ids);
}

TEST_F(PromoteGoodsPageTest, AnEmptyListShowsTheAddEntryAndPickedGoodsGoFirstOnce)
{
    addGoods(12);
    ASSERT_NE(openWith({}, 1, 0), nullptr);
    EXPECT_EQ(headText(), QStringLiteral("共 0 款货品"));
    EXPECT_EQ(visible(QStringLiteral("promoteGoodsClear")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("promoteGoodsAddMore")), nullptr);
    EXPECT_NE(page->emptyPicture(), nullptr);
    EXPECT_TRUE(server.requestsTo("base/goods/raw_goods_list").isEmpty());
    phoneShot(QStringLiteral("promote_goods_page_empty"));

    click(visible(QStringLiteral("promoteGoodsAddEntry")));
    // The picker takes positions counted from 0, so 4 is goods 5. The order of picking is kept.
    // The wrapper is needed because a fatal failure inside a helper only leaves that helper, not
    // the test.
    ASSERT_NO_FATAL_FAILURE(pickInPicker(12, {4, 2})); // goods 5 and 3
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && page->rowWidgets().size() == 2);
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{5, 3}));
    EXPECT_EQ(visible(QStringLiteral("promoteGoodsAddEntry")), nullptr);
    EXPECT_NE(visible(QStringLiteral("promoteGoodsClear")), nullptr);

    // Goods already listed move to the front with the new ones, once each.
    click(visible(QStringLiteral("promoteGoodsAddMore")));
    ASSERT_NO_FATAL_FAILURE(pickInPicker(12, {2, 0})); // goods 3 and 1
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && page->rowWidgets().size() == 3);
    settle();
    // Picked {3, 1} go before the old {5, 3}, and the old 3 is dropped: three ids, not four.
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 1, 5}));
    EXPECT_EQ(headText(), QStringLiteral("共 3 款货品"));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("G3货品3"), QStringLiteral("G1货品1"), QStringLiteral("G5货品5")}));
    click(visible(QStringLiteral("promoteGoodsSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(answer(), (QList<qint64>{3, 1, 5}));
}

TEST_F(PromoteGoodsPageTest, RemovingRequestsNothingAndLeavingAnswersNothing)
{
    addGoods(3);
    // Goods 2 twice: a removal takes out its first place only.
    ASSERT_NE(openWith({1, 2, 3, 2}, 1, 4), nullptr);
    // Forgets the request made on opening, so the check for no requests further down covers the
    // removals alone.
    server.clearRequests();
    // Position 1 is the first of the two goods 2; {1, 2, 3, 2} becomes {1, 3, 2}.
    click(shown<QWidget>(QStringLiteral("promoteGoodsDelete")).at(1));
    EXPECT_EVENTUALLY(headText() == QStringLiteral("共 3 款货品"));
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{1, 3, 2}));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("G1货品1"), QStringLiteral("G3货品3"), QStringLiteral("G2货品2")}));
    // Empties the remaining three from the top. Waiting for the new count before the next click
    // makes sure the earlier removal has taken effect.
    for (int left = 2; left >= 0; --left) {
        click(shown<QWidget>(QStringLiteral("promoteGoodsDelete")).at(0));
        EXPECT_EVENTUALLY(headText() == QStringLiteral("共 %1 款货品").arg(left));
    }
    settle();
    EXPECT_TRUE(page->goodsIds().isEmpty());
    EXPECT_TRUE(server.requestsTo("base/goods/raw_goods_list").isEmpty());
    EXPECT_NE(visible(QStringLiteral("promoteGoodsAddEntry")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("promoteGoodsClear")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("promoteGoodsAddMore")), nullptr);

    // Leaving without saving gives an invalid result, unlike saving an emptied list, which gives a
    // valid empty one.
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
}

TEST_F(PromoteGoodsPageTest, AFailedRowRequestEndsTheListAndKeepsEveryId)
{
    addGoods(30);
    // Has to be set before the page opens, since opening sends the first row request.
    server.onJson("POST", "base/goods/raw_goods_list", Json{{"retCode", 1}, {"msg", "不行"}});
    ASSERT_NE(openWith(range(1, 30), 1, 0), nullptr);
    EXPECT_TRUE(page->noMore);
    EXPECT_EQ(headText(), QStringLiteral("共 30 款货品"));
    scrollToEnd();
    settle();
    // The failure set noMore, so scrolling does not retry; the 30 ids stay and are saved without a
    // single row loaded.
    EXPECT_EQ(rowRequests().size(), 1);
    click(visible(QStringLiteral("promoteGoodsSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(answer(), range(1, 30));
}

TEST_F(PromoteGoodsPageTest, ClearingAsksFirst)
{
    addGoods(3);
    ASSERT_NE(openWith({1, 2, 3}, 2, 3), nullptr);
    // The reply is set before the click, ready for when the page asks.
    ui->answerConfirm(false);
    click(visible(QStringLiteral("promoteGoodsClear")));
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    // Lets a clear that wrongly ignored the "no" take effect before the ids are checked.
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(page->rowWidgets().size(), 3);

    ui->answerConfirm(true);
    click(visible(QStringLiteral("promoteGoodsClear")));
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().isEmpty() && headText() == QStringLiteral("共 0 款货品"));
    // The question is recorded twice, once for the refusal and once for the consent.
    EXPECT_EQ(ui->confirms, (QStringList{QStringLiteral("确认清空当前所有货品吗?"), QStringLiteral("确认清空当前所有货品吗?")}));
    EXPECT_TRUE(page->goodsIds().isEmpty());
    EXPECT_NE(visible(QStringLiteral("promoteGoodsAddEntry")), nullptr);
    click(visible(QStringLiteral("promoteGoodsSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(answer(), QList<qint64>{});
}

// The limit applies on saving and counts ids. Only three goods exist in the catalogue, so 1000 ids
// show three rows and are still refused for kinds 1 and 2, while kind 0 saves even 1500.
TEST_F(PromoteGoodsPageTest, KindsOneAndTwoSaveAtMost999Goods)
{
    addGoods(3);
    struct Case
    {
        int kind;
        qint64 count;
        const char *title;
        QString refusal; // empty: the page closes
    };
    const QString in = QStringLiteral("添加参与货品不能超过999个");
    const QString out = QStringLiteral("添加不参与的货品不能超过999个");
    const QList<Case> cases{{1, 999, "添加参与的货品", {}},   {1, 1000, "添加参与的货品", in},
                            {2, 999, "添加不参与的货品", {}}, {2, 1000, "添加不参与的货品", out},
                            {0, 1000, "全部货品", {}},        {0, 1500, "全部货品", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, %2 goods").arg(c.kind).arg(c.count).toStdString());
        // Toasts pile up across the cases; one left from an earlier refusal would break the exact
        // comparison below.
        ui->toasts.clear();
        ASSERT_NE(openWith(range(1, c.count), c.kind, 3), nullptr);
        auto *title = visible<QLabel>(QStringLiteral("promoteGoodsTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(headText(), QStringLiteral("共 %1 款货品").arg(c.count));
        click(visible(QStringLiteral("promoteGoodsSave")));
        if (c.refusal.isEmpty()) {
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_EQ(answer(), range(1, c.count));
        } else {
            EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
            EXPECT_EQ(toastTexts(), QStringList{c.refusal});
            settle();
            EXPECT_FALSE(outcome->closed);
            EXPECT_EQ(phoneTop(), page);
            // A refused save leaves the page open, so it is left by hand before the next case
            // opens its own.
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
    }
}

TEST(PromoteGoodsPageArgs, ReadsIdsAndKindAndRefusesOthers)
{
    const auto ok = PromoteGoodsPage::Args::fromVariant(
        QVariantMap{{QStringLiteral("goodsIds"), QVariantList{4, 2}}, {QStringLiteral("kind"), 2}});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->goodsIds, (QList<qint64>{4, 2}));
    EXPECT_EQ(ok->kind, 2);
    // A typed QList<qint64> is read as well as a QVariantList, and a missing kind becomes 1.
    const auto typed = PromoteGoodsPage::Args::fromVariant(
        QVariantMap{{QStringLiteral("goodsIds"), QVariant::fromValue(QList<qint64>{9, 8})}});
    ASSERT_TRUE(typed.ok());
    EXPECT_EQ(typed->goodsIds, (QList<qint64>{9, 8}));
    EXPECT_EQ(typed->kind, 1);
    // Kind 3 is refused, and one entry that is not a number refuses the arguments as a whole.
    for (const QVariantMap &bad : {QVariantMap{{QStringLiteral("kind"), 3}},
                                   QVariantMap{{QStringLiteral("goodsIds"), QVariantList{QStringLiteral("x")}}}})
        EXPECT_FALSE(PromoteGoodsPage::Args::fromVariant(bad).ok());
}
