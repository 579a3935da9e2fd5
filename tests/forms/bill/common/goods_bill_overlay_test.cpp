#include "forms/bill/common/goods_bill_overlay.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"
#include "support/goods_catalogue.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a catalogue row wholly from its id, so that matches can be worked out by hand: id 5 gives
// code "G005" and barcode "6900005". Ids divisible by 7 get type 1, the others type 0; among G040
// to G045 that is G042 alone.
Json goodsRow(qint64 id)
{
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"default_spec_id", 1},
                {"spell", QStringLiteral("hp%1").arg(id).toStdString()},
                {"barcode", QStringLiteral("69%1").arg(id, 5, 10, QChar('0')).toStdString()},
                {"stock_qty", 12.5},
                {"stock_order_qty", 3},
                {"price", 8.8},
                {"type", id % 7 == 0 ? 1 : 0}};
}

// Goes through the same row the server sends, so a pinned or recent goods made here carries the
// id, code and name of its copy in the catalogue, and the two can be matched.
BillGoodsData goodsData(qint64 id)
{
    return BillGoodsData::read(goodsRow(id));
}

// Opening the overlay is enough to start the first load, so a test sets the bill type, pinned
// goods, new goods and recent goods before it calls open().
class GoodsBillOverlayTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The settings test stores a sort and column switches under these keys; they are removed
        // so that no test starts with what another one left.
        Prefs::getInstance().remove(GoodsBillOverlay::kSortKey.toString());
        Prefs::getInstance().remove(GoodsBillOverlay::kColumnKey.toString());
        for (qint64 id = 1; id <= 45; ++id)
            catalogue.push_back(goodsRow(id));
        // The goods whose code or name holds "q" (any case), one page of "page_size" at a time.
        server.on("GET", "bill/goods/list", [this](const StandinServer::Request &r) {
            // A bad reply goes out at once, whatever "hold" says. Both fields are read when a
            // request arrives, so changing them affects later requests and not one already held.
            if (badReply)
                return *badReply;
            StandinServer::Reply reply = StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r, true)));
            reply.held = hold;
            return reply;
        });
        bm = std::make_unique<BM>();
        bm->typeId = 1;
        bm->customer.id = 7;
        WhseData whse;
        whse.id = 3;
        whse.name = QStringLiteral("主仓");
        bm->setWarehouse(whse);
        // Stands for the grid cell being typed in. It takes the focus before the overlay opens, so
        // the tests can tell whether the list has taken the keys away from it.
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("cellEditor"));
        place(edit);
        edit->setFocus();
    }

    void TearDown() override
    {
        // The overlay goes first: it points to the bill, and it is a child of the root that the
        // base class destroys. Were the root to go first, it would delete the overlay and the
        // unique_ptr would then delete it again.
        overlay.reset();
        bm.reset();
        BillScreenFixture::TearDown();
    }

    // Opens the overlay at a point of the root and hooks its callbacks to the fixture's records.
    // An assignment to a filled "overlay" would build the new one while the old still lives and
    // listens, so tests that open a second one reset the first beforehand.
    GoodsBillOverlay *open(QPoint at = QPoint(20, 60))
    {
        GoodsBillOverlay::Params p;
        p.onClose = [this] { ++closed; };
        p.onChoose = [this](const BillGoodsData &g) { chosen << g; };
        p.onList = [this](const QList<BillGoodsData> &list) { lists << list; };
        p.position = at;
        p.bm = bm.get();
        p.recentGoods = &recent;
        p.goodsSort = &sort;
        p.columnShow = &columns;
        overlay = std::make_unique<GoodsBillOverlay>(p, root());
        return overlay.get();
    }

    // Waits for the end of a load by the length of the whole list, pinned and new goods included.
    // A list that is idle and already has that length passes at once, so where a reload keeps the
    // count, wait for the request to start as well. The extra rounds of events let work queued
    // behind the answer run.
    void waitIdle(int listed)
    {
        EXPECT_EVENTUALLY(!overlay->isLoading() && int(overlay->goodsList().size()) == listed);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The shown rows from top to bottom, so that rows()[n] belongs to goodsList()[n]. The sort by
    // y is needed because findChildren follows the order of the children, not their place on the
    // screen. Call it afresh after a reload, since rows may have been rebuilt.
    QList<QWidget *> rows() const
    {
        QList<QWidget *> out;
        for (QWidget *w : overlay->findChildren<QWidget *>(QStringLiteral("overlayGoodsRow")))
            if (!w->isHidden())
                out << w;
        std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return out;
    }

    // The ids in list order. Goods without an id, such as new goods typed into the bill, come out
    // as 0.
    QList<qint64> listedIds() const
    {
        QList<qint64> ids;
        for (const BillGoodsData &g : overlay->goodsList())
            ids << g.id.optional().value_or(0);
        return ids;
    }

    QStringList queries(const char *key) const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("bill/goods/list")))
            out << (r.query.hasQueryItem(QString::fromLatin1(key)) ? r.query.queryItemValue(QString::fromLatin1(key))
                                                                   : QStringLiteral("<none>"));
        return out;
    }

    QWidget *keys() const { return overlay->findChild<QWidget *>(QStringLiteral("overlayKeys")); }

    // Sends the key to whichever widget has the focus, as a keyboard would, so the result also
    // depends on who holds the focus. The assertion leaves only this helper; the calling test goes
    // on.
    void key(Qt::Key k)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }

    QScrollBar *bar() const
    {
        auto *scroll = overlay->findChild<MousePanScrollView *>(QStringLiteral("overlayScroll"));
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }

    // The wheel scrolls the list by its step; Down through the rows takes it to the end.
    void scrollToEnd()
    {
        QScrollBar *b = bar();
        ASSERT_NE(b, nullptr);
        QWidget *viewport = overlay->findChild<MousePanScrollView *>(QStringLiteral("overlayScroll"))->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        const int before = b->value();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
        // The full step of 50 is only expected when there is room for it; closer to the end the
        // bar stops at its maximum.
        if (before < b->maximum() - 50)
            EXPECT_EQ(b->value(), before + 50);
        // Hands the focus to the list, without which key() would press Down in the line edit and
        // the highlight would not move.
        StateNotify::inst().publish(QStringLiteral("setFocusDesktopGoodsList"));
        const int last = int(overlay->goodsList().size()) - 1;
        // "last" is taken before the loop, so rows added meanwhile are not chased. The loop also
        // stops once a load starts, which is what coming near the end of an unfinished list brings
        // about.
        while (overlay->highlighted() < last && !overlay->isLoading())
            key(Qt::Key_Down);
    }

    // The handler reads this at each request, so rows pushed by a test after SetUp are found by
    // the next load.
    std::vector<Json> catalogue;
    bool hold = false;
    std::optional<StandinServer::Reply> badReply;
    std::unique_ptr<BM> bm;
    std::unique_ptr<GoodsBillOverlay> overlay;
    QLineEdit *edit = nullptr;
    QList<BillGoodsData> recent;
    // Handed over by pointer and changed in place by the overlay, like the column map below. Both
    // stay with the fixture when the overlay is reset, so a second overlay starts from the choices
    // made in the first.
    Json sort = Json{{"sort_index", 0}, {"sort_asc", false}};
    Json columns = Json{{"0", true}, {"1", true}, {"2", true}, {"3", true}, {"4", true}};
    int closed = 0;
    QList<BillGoodsData> chosen;
    // One entry per onList call, each holding the whole list at that time and not just the page
    // that was added.
    QList<QList<BillGoodsData>> lists;
};

// Pinned goods come first and their copies in the page go, yet a page of 30 stays a full page:
// the wheel at the end asks for page 2, and a short page ends the paging.
TEST_F(GoodsBillOverlayTest, PagesThroughGoodsWithPinnedFirst)
{
    // Both pinned goods are also in page 1, which holds ids 1 to 30: the page gives up two copies
    // and gains two pinned goods in front, so 30 - 2 + 2 leaves 30 rows.
    bm->topGoodsList = {goodsData(5), goodsData(3)};
    open();
    waitIdle(30);
    EXPECT_EQ(listedIds().mid(0, 4), (QList<qint64>{5, 3, 1, 2}));
    EXPECT_FALSE(overlay->noMore());
    EXPECT_EQ(rows().size(), 30);
    // The list does not take the keys from the cell being typed in.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(overlay->parentWidget(), root());
    // The root is 700 high and the list starts at 60 with 5 left free below, so a long list is cut
    // to 635.
    EXPECT_EQ(overlay->geometry(), QRect(20, 60, GoodsBillOverlay::kWidth, root()->height() - 60 - 5));

    scrollToEnd();
    waitIdle(45);
    EXPECT_EQ(queries("page"), (QStringList{"1", "2"}));
    EXPECT_EQ(queries("page_size"), (QStringList{"30", "30"}));
    // Page 2 brings the 15 goods 31 to 45. That is fewer than the 30 asked for, which marks the
    // end.
    EXPECT_TRUE(overlay->noMore());
    EXPECT_EQ(listedIds().count(5), 1);
    EXPECT_EQ(lists.last().size(), 45);
    auto *footer = overlay->findChild<ListFooter *>(QStringLiteral("overlayFooter"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->shownText(), QStringLiteral("全部共45条数据"));
    // At the end nothing more is asked.
    scrollToEnd();
    QApplication::processEvents();
    // Counts requests as they start, so even one still unanswered would show here.
    EXPECT_EQ(startedTo(QStringLiteral("bill/goods/list")), 2);
}

// For five bill types the request carries goods_type=0; for the others the parameter is left out
// altogether, not sent empty.
TEST_F(GoodsBillOverlayTest, GoodsTypeZeroOnlyForTheBillsOfEveryGoodsType)
{
    const struct
    {
        qint64 type;
        const char *goodsType;
    } cases[] = {{8, "0"}, {9, "0"}, {10, "0"}, {12, "0"}, {19, "0"}, {1, "<none>"}, {4, "<none>"}, {7, "<none>"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Without this the queries of earlier cases would still be listed and the comparison with
        // a single entry would fail.
        server.clearRequests();
        bm->typeId = c.type;
        open();
        waitIdle(30);
        EXPECT_EQ(queries("goods_type"), QStringList{QString::fromLatin1(c.goodsType)});
        EXPECT_EQ(queries("sort_type"), QStringList{"0"});
        EXPECT_EQ(queries("sort_asc"), QStringList{"false"});
        overlay.reset();
    }
}

// A text published while a load runs waits for it; of several only the latest is asked for, and
// the overtaken answer never reaches the list.
TEST_F(GoodsBillOverlayTest, TextTypedDuringALoadIsSearchedAfterIt)
{
    // Both new rows hold "a" but only goods 100 holds "ab", and no other row has either letter in
    // its code or name. The length and ids of the list therefore show which text was answered.
    catalogue.push_back(Json{{"id", 100}, {"code", "AB1"}, {"name", "ab goods"}, {"default_spec_id", 1}});
    catalogue.push_back(Json{{"id", 101}, {"code", "A2"}, {"name", "a goods"}, {"default_spec_id", 1}});
    open();
    waitIdle(30);
    hold = true;
    // Drops the report of the first load, so the single entry expected further down must come from
    // "ab" and the held answer to "a" must have been passed over.
    lists.clear();
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("a"));
    // The request for "a" has to be held at the server before the next texts are published; only
    // then do they meet a running load.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("x"));
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("ab"));
    // Cleared before the release, so that the request for "ab", which follows the held answer, is
    // answered at once. Otherwise it would be held too and the wait would never see the list idle.
    hold = false;
    EXPECT_EQ(server.releaseHeld(), 1);
    waitIdle(1);
    EXPECT_EQ(queries("q"), (QStringList{"", "a", "ab"}));
    EXPECT_EQ(listedIds(), QList<qint64>{100});
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first().size(), 1);
    // The hit is drawn in its own style, exact case only.
    auto *text = rows().first()->findChild<SuperRichText *>(QStringLiteral("overlayCodeName"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), QStringLiteral("AB1-ab goods"));
    QStringList marked;
    for (const MarkedSpan &s : text->spans())
        if (s.marker == 0)
            marked << s.text;
    // In "AB1-ab goods" only the small "ab" of the name is marked; the server found the goods
    // without regard to case, but "AB" in the code stays plain.
    EXPECT_EQ(marked, QStringList{"ab"});

    // Closed during a load, it takes no answer; gone, it hears no more texts.
    hold = true;
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("a"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    overlay.reset();
    EXPECT_EQ(server.releaseHeld(), 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(lists.size(), 1);
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("abc"));
    StateNotify::inst().publish(QStringLiteral("setFocusDesktopGoodsList"));
    QApplication::processEvents();
    // The four are the first load, "a", "ab" and the "a" that was running at the close. The "x"
    // was replaced before it was asked, and "abc" came after the overlay had gone.
    EXPECT_EQ(startedTo(QStringLiteral("bill/goods/list")), 4);
}

// After a reset: matching pinned goods, the bill's new goods (last typed first), the loaded goods
// among the matching recent ones, then the page in the server's order. An empty answer brings
// none of them.
TEST_F(GoodsBillOverlayTest, FirstPageOrdersPinnedNewRecentThenTheRest)
{
    bm->topGoodsList = {goodsData(12), goodsData(40)}; // "g01" matches 12 only
    // Adds a line for goods not yet in the catalogue to the bill and returns it, so that a test
    // can compare its autoId with that of the listed entry.
    auto line = [&](const QString &code, const QString &name) {
        auto goods = std::make_shared<CartGoods>(bm.get());
        goods->code = code;
        goods->name = name;
        goods->newGoods = true;
        goods->defaultSpecId = 1;
        bm->goodsList << goods;
        return goods;
    };
    const auto first = line(QStringLiteral("N1"), QStringLiteral("新品一"));
    line(QStringLiteral("N2"), QStringLiteral("新品二"));
    line(QStringLiteral("G011"), QStringLiteral("货品11")); // the same code and name as a loaded row
    // Goods 14 matches "g01" through its code G014, ignoring case, as its name holds no such text.
    // Goods 16 has its code and name replaced and can match by barcode only. Goods 17 differs from
    // it in the case of the barcode, "G01", and that is not a match: it keeps its place in the
    // page.
    BillGoodsData recentByName = goodsData(14);
    BillGoodsData recentByBarcode = goodsData(16);
    recentByBarcode.name = QStringLiteral("other");
    recentByBarcode.code = QStringLiteral("X");
    recentByBarcode.barcode = QStringLiteral("g01");
    BillGoodsData recentByBarcodeCase = goodsData(17);
    recentByBarcodeCase.name = QStringLiteral("other");
    recentByBarcodeCase.code = QStringLiteral("X");
    recentByBarcodeCase.barcode = QStringLiteral("G01");
    recent = {recentByName, recentByBarcode, recentByBarcodeCase};
    open();
    // Without a text: both pinned goods, the two new goods and the 29 others of the page.
    waitIdle(33);
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("g01"));
    // G010..G019 less the pinned 12, plus 12 itself and the new goods N2 and N1.
    waitIdle(12);

    // Pinned 12, then N2 and N1 with no id, then the recent 14 and 16, then the rest of G010 to
    // G019. N1 and N2 are listed though neither holds "g01": new goods are not filtered by the
    // text. The new line G011 is missing because the loaded goods 11 has its code and name.
    EXPECT_EQ(listedIds(), (QList<qint64>{12, 0, 0, 14, 16, 10, 11, 13, 15, 17, 18, 19}));
    EXPECT_EQ(overlay->goodsList()[1].code, QStringLiteral("N2"));
    EXPECT_TRUE(overlay->goodsList()[2].isNewGoods);
    EXPECT_EQ(overlay->goodsList()[2].autoId, first->autoId);
    EXPECT_FALSE(overlay->goodsList()[5].isNewGoods);
    // The highlight keeps the case typed: "g01" marks nothing in "G010-货品10".
    auto *text = rows()[5]->findChild<SuperRichText *>(QStringLiteral("overlayCodeName"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(std::none_of(text->spans().cbegin(), text->spans().cend(),
                             [](const MarkedSpan &s) { return s.marker == 0; }));

    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("nothing"));
    // The two new goods were listed for any text so far; an answer without rows drops them as
    // well, and the overlay shrinks to no height.
    waitIdle(0);
    EXPECT_EQ(overlay->height(), 0);
    EXPECT_TRUE(lists.last().isEmpty());
}

// A failed page leaves the list empty and the overlay in use: the next text searches again.
TEST_F(GoodsBillOverlayTest, FailedPageLeavesAnEmptyListAndTheNextTextSearches)
{
    // Four ways to fail: a refusal code in a sound answer, a body that is not JSON, an HTTP error,
    // and a success code whose data is an object where a list is expected.
    const struct
    {
        const char *name;
        StandinServer::Reply reply;
    } cases[] = {
        {"refused", StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "出错了"}})},
        {"not json", StandinServer::Reply::raw("<html>busy</html>")},
        {"server error", StandinServer::Reply::json(Json::object(), 500)},
        {"data not a list", StandinServer::Reply::json(ok(Json{{"id", 1}}))},
    };
    open();
    waitIdle(30);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        badReply = c.reply;
        StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("G04"));
        waitIdle(0);
        EXPECT_EQ(overlay->height(), 0);
        EXPECT_TRUE(lists.last().isEmpty());
        badReply.reset();
        // The same text as the failed search is published again, so a repeated text must not be
        // skipped. The list goes from 6 to 0 and back to 6 (G040 to G045) in each round, so
        // neither wait can pass on the state before it.
        StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("G04"));
        waitIdle(6);
        EXPECT_EQ(lists.last().size(), 6);
    }
    EXPECT_EQ(closed, 0);
}

// The highlight is an index into the list, -1 for none. Up and Return do nothing while there is
// none; after the hand-over, Enter chooses and Escape closes.
TEST_F(GoodsBillOverlayTest, KeysMoveTheHighlightAndChoose)
{
    open();
    waitIdle(30);
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("G0"));
    waitIdle(30);
    // The grid's Down hands the keys over with the first row highlighted; before it, the cell
    // keeps them.
    EXPECT_EQ(overlay->highlighted(), -1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Sent straight to the key widget, because the cell still has the focus and key() would reach
    // that instead.
    QTest::keyClick(keys(), Qt::Key_Up);
    QTest::keyClick(keys(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(overlay->highlighted(), -1);
    EXPECT_TRUE(chosen.isEmpty());
    QTest::keyClick(keys(), Qt::Key_Down);
    EXPECT_EQ(overlay->highlighted(), 0);

    StateNotify::inst().publish(QStringLiteral("setFocusDesktopGoodsList"));
    EXPECT_EQ(QApplication::focusWidget(), keys());
    const struct
    {
        Qt::Key key;
        int highlighted;
    } steps[] = {{Qt::Key_Down, 1},     {Qt::Key_Down, 2},   {Qt::Key_Up, 1},       {Qt::Key_PageDown, 21},
                 {Qt::Key_PageDown, 29}, {Qt::Key_Down, 29}, {Qt::Key_PageUp, 9},   {Qt::Key_Down, 10},
                 {Qt::Key_PageUp, 0},    {Qt::Key_Up, 0},    {Qt::Key_PageDown, 20}};
    for (const auto &s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        key(s.key);
        EXPECT_EQ(overlay->highlighted(), s.highlighted);
    }
    key(Qt::Key_Enter);
    EXPECT_EVENTUALLY_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().id.optional(), std::optional<qint64>(21));

    key(Qt::Key_Escape);
    EXPECT_EVENTUALLY_EQ(closed, 1);
    // Closing also empties the list and reports the empty list. The overlay object itself remains
    // until the fixture resets it.
    EXPECT_TRUE(overlay->goodsList().isEmpty());
    EXPECT_TRUE(lists.last().isEmpty());
}

// Moving down scrolls before the highlight reaches the lower edge: a step from row visible - 3
// leaves the bar at 0, and the next one, from visible - 2, moves it by exactly one row height.
TEST_F(GoodsBillOverlayTest, DownScrollsOneRowNearTheBottom)
{
    root()->resize(1000, 400); // about ten rows in view
    open();
    waitIdle(30);
    StateNotify::inst().publish(QStringLiteral("setFocusDesktopGoodsList"));
    auto *bar = overlay->findChild<MousePanScrollView *>(QStringLiteral("overlayScroll"))->verticalScrollBar();
    // The height of the overlay divided by the row height, in whole rows. It repeats the margins
    // checked in the paging test and has to change along with them.
    const int visible = (400 - 60 - 5) / GoodsBillOverlay::kRowHeight;
    while (overlay->highlighted() < visible - 3)
        key(Qt::Key_Down);
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_Down); // from row visible − 3 itself: no scroll yet
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(bar->value(), GoodsBillOverlay::kRowHeight);
    key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
}

// Moving over a row is enough to highlight it and to take the focus from the cell; a click then
// chooses that row but does not close the list.
TEST_F(GoodsBillOverlayTest, PointerHighlightsTakesFocusAndChooses)
{
    open();
    waitIdle(30);
    QWidget *row = rows()[2];
    // From beside the list (the pointer may still rest where an earlier test left it) over row 1
    // to row 2.
    QTest::mouseMove(edit, edit->rect().center());
    QTest::mouseMove(rows()[1], rows()[1]->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(overlay->highlighted(), 1);
    QTest::mouseMove(row, row->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(overlay->highlighted(), 2);
    EXPECT_TRUE(keys()->hasFocus());
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    EXPECT_EVENTUALLY_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().id.optional(), std::optional<qint64>(3));
    EXPECT_EQ(closed, 0);

    // A press beside the list reaches its target and closes the list.
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_EVENTUALLY_EQ(closed, 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(overlay->goodsList().isEmpty());
    EXPECT_EQ(chosen.size(), 1);
}

// Sorts and column switches change the form's maps in place and are stored; a sort reloads, a
// column does not.
TEST_F(GoodsBillOverlayTest, SettingsPanelSortsAndSwitchesColumns)
{
    open();
    waitIdle(30);
    StateNotify::inst().publish(QStringLiteral("refreshDesktopGoodsList"), QStringLiteral("G04"));
    waitIdle(6);
    // A short list makes the overlay shrink: six goods take seven row heights, one more than there
    // are goods. Opening the settings then enlarges it to the panel's own width and least height.
    EXPECT_EQ(overlay->geometry(), QRect(20, 60, GoodsBillOverlay::kWidth, 7 * GoodsBillOverlay::kRowHeight));
    click(overlay->findChild<QWidget *>(QStringLiteral("overlaySettings")));
    QApplication::processEvents();
    ASSERT_TRUE(overlay->panelOpen());
    EXPECT_EQ(overlay->geometry(), QRect(20, 60, GoodsBillOverlay::kPanelWidth, GoodsBillOverlay::kPanelMinHeight));
    shot(QStringLiteral("goods_bill_overlay_panel"));

    // Finds a sort button by its property, passing over hidden ones. A null result is caught by
    // the assertion in click().
    auto sortButton = [&](int index) -> QWidget * {
        for (auto *b : overlay->findChildren<ExIconButton *>(QStringLiteral("overlaySort")))
            if (!b->isHidden() && b->property("sortIndex").toInt() == index)
                return b;
        return nullptr;
    };
    const struct
    {
        int index;
        const char *sortAsc;
    } steps[] = {{1, "false"}, {1, "true"}, {1, "false"}, {3, "false"}};
    // Two loads have run by now, the one on opening and the search for "G04".
    int loads = 2;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.index);
        click(sortButton(s.index));
        ++loads;
        // The list has six rows before and after a sort, so its length cannot show that the reload
        // took place; the started request is awaited first.
        EXPECT_EVENTUALLY_EQ(startedTo(QStringLiteral("bill/goods/list")), loads);
        waitIdle(6);
        EXPECT_EQ(queries("sort_type").last(), QString::number(s.index));
        EXPECT_EQ(queries("sort_asc").last(), QString::fromLatin1(s.sortAsc));
        EXPECT_EQ(sort["sort_index"], s.index);
        EXPECT_EQ(Prefs::getInstance().getObject(GoodsBillOverlay::kSortKey.toString()), sort);
    }

    auto stockTexts = [&] {
        int n = 0;
        for (QWidget *r : rows())
            n += int(r->findChildren<SuperRichText *>(QStringLiteral("overlayStock")).size());
        return n;
    };
    EXPECT_EQ(stockTexts(), 5); // G042 is service goods
    QWidget *stockBox = nullptr;
    for (auto *c : overlay->findChildren<ExCheckBox *>(QStringLiteral("overlayColumn")))
        if (!c->isHidden() && c->property("columnKey").toInt() == 1)
            stockBox = c;
    click(stockBox);
    EXPECT_EVENTUALLY_EQ(columns["1"], false);
    QApplication::processEvents();
    EXPECT_EQ(stockTexts(), 0);
    EXPECT_EQ(Prefs::getInstance().getObject(GoodsBillOverlay::kColumnKey.toString()), columns);
    EXPECT_EQ(startedTo(QStringLiteral("bill/goods/list")), loads);

    // The next list takes the switch as it was left.
    overlay.reset();
    open();
    waitIdle(30);
    // The new overlay reads the switch from the map in the fixture. The order texts checked next
    // show that the rows are there and only the stock column is off.
    EXPECT_EQ(stockTexts(), 0);
    EXPECT_FALSE(rows().first()->findChildren<SuperRichText *>(QStringLiteral("overlayOrder")).isEmpty());
}

TEST_F(GoodsBillOverlayTest, PinAndUnpinReloadThePinnedGoods)
{
    Json top = Json::array({goodsRow(9)});
    // Both handlers read "top" and "removeAnswer" by reference, so an assignment in the test
    // changes the next answer.
    server.on("GET", "bill/goods/top",
              [&](const StandinServer::Request &) { return StandinServer::Reply::json(ok(top)); });
    server.onJson("PUT", "base/goods/top", ok());
    Json removeAnswer = ok(1);
    server.on("DELETE", "base/goods/remove_top",
              [&](const StandinServer::Request &) { return StandinServer::Reply::json(removeAnswer); });
    bm->topGoodsList = {goodsData(9)};
    open();
    waitIdle(30);
    // Looks the row up anew on each call, since a pin or unpin reloads the list and a kept pointer
    // could belong to an old row.
    auto pinOf = [&](int row) { return rows()[row]->findChild<ExIconButton *>(QStringLiteral("overlayPin")); };
    ASSERT_NE(pinOf(0), nullptr);
    EXPECT_EQ(pinOf(0)->params().icon, std::optional<int>(0xE7DB));
    EXPECT_EQ(pinOf(0)->params().tooltip, QStringLiteral("右键取消置顶"));
    EXPECT_EQ(pinOf(1)->params().icon, std::optional<int>(0xE7B0));
    EXPECT_EQ(pinOf(1)->params().tooltip, QStringLiteral("置顶"));
    StateNotify::inst().publish(QStringLiteral("setFocusDesktopGoodsList"));
    shot(QStringLiteral("goods_bill_overlay_rows"));

    // A pin: the pinned goods are asked again and the list starts from the top with goods 2 first.
    top = Json::array({goodsRow(2), goodsRow(9)});
    click(pinOf(2)); // goods 2
    EXPECT_EVENTUALLY_EQ(startedTo(QStringLiteral("bill/goods/list")), 2);
    waitIdle(30);
    ASSERT_EQ(server.requestsTo(QStringLiteral("base/goods/top")).size(), 1);
    const auto put = server.requestsTo(QStringLiteral("base/goods/top")).first();
    EXPECT_TRUE(put.query.queryItemValue("id") == "2" || put.bodyJson().value("id", 0) == 2);
    EXPECT_EQ(listedIds().mid(0, 3), (QList<qint64>{2, 9, 1}));

    // A right click on a goods not pinned does nothing.
    QTest::mouseClick(pinOf(2), Qt::RightButton, {}, pinOf(2)->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(startedTo(QStringLiteral("base/goods/remove_top")), 0);

    // Without data in the answer the list stays; with it, it reloads.
    removeAnswer = ok(nullptr);
    QTest::mouseClick(pinOf(0), Qt::RightButton, {}, pinOf(0)->rect().center());
    EXPECT_EVENTUALLY_EQ(int(server.requestsTo(QStringLiteral("base/goods/remove_top")).size()), 1);
    QApplication::processEvents();
    // Still the one request that followed the pin: an answer whose data is null does not count as
    // a removal, so the pinned goods are not asked again.
    EXPECT_EQ(startedTo(QStringLiteral("bill/goods/top")), 1);
    top = Json::array({goodsRow(9)});
    removeAnswer = ok(1);
    QTest::mouseClick(pinOf(0), Qt::RightButton, {}, pinOf(0)->rect().center());
    EXPECT_EVENTUALLY_EQ(startedTo(QStringLiteral("bill/goods/list")), 3);
    waitIdle(30);
    EXPECT_EQ(listedIds().mid(0, 3), (QList<qint64>{9, 1, 2}));
    EXPECT_EQ(closed, 0);
}

} // namespace
