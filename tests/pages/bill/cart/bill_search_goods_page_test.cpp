/*
 * Drives the goods search page of a bill with key presses and clicks, and checks what it asks the
 * server, shows, puts in the cart and stores. The fixture's server handlers read its fields when a
 * request comes in, so a test sets `found`, `trades`, `allowed`, `holdQuery` and the stored
 * preferences first and then calls `open()`. Typing pauses and long presses run on a manual clock
 * and end when a test advances it, while answers and rebuilt widgets are waited for with the
 * EVENTUALLY macros. Parameterised suites reuse the fixture for submits, rights answers and bill
 * types. The page gets a pointer to `bm`, so a test can read what the page handed over after it
 * has closed.
 */
#include "pages/bill/cart/bill_search_goods_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/goods_swipe_row.h"
#include "support/shown_widget.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>

namespace {

// One goods as the server sends it and as the history stores it. The default variant's id is
// derived from the goods id: goods 11 gets 111, which the submit test counts on. `code` is what
// the default `found` searches in, so it is passed in and not derived.
Json goods(qint64 id, const QString &code, Json extra = Json::object())
{
    Json g{{"id", id},
           {"default_spec_id", 100 + id},
           {"default_spec_name", ""},
           {"code", code.toStdString()},
           {"barcode", ("BC" + QString::number(id)).toStdString()},
           {"name", ("货品" + QString::number(id)).toStdString()},
           {"price", 12.5},
           {"stock_qty", 8.0},
           {"unit_name", "件"},
           {"class_id", 9},
           {"type", 0}};
    // Merged last, so a key in `extra` replaces the value above and a new key, such as "color", is
    // added.
    g.update(extra);
    return g;
}

// A recent trade has fewer fields than a goods: trade(3) has the code "T3" and no price, stock or
// default variant.
Json trade(qint64 id)
{
    return Json{
        {"id", id}, {"code", "T" + std::to_string(id)}, {"name", "交易" + std::to_string(id)}, {"unit_name", "个"}};
}

// The stored values these tests write or read. They outlive a page, so they are removed before and
// after each test; a key used by a new test belongs here too, or its value reaches the next one.
const QStringList kPrefKeys{"SearchGoods", "tpHistoryTopGoodsIdList", "tpRecentSkipGoodsIdList", "billSelectGoodsSort"};

// Lets every typing pause started so far end, on the interface's manual clock.
void waitPastThePause()
{
    // A whole delay counted from now, so a pause begun by the key press just before ends as well.
    ManualClock::advance(BillSearchGoodsPage::kTypingDelayMs);
    // Runs what the ended pauses have queued. It does not wait for an answer of the server;
    // callers do that themselves.
    QApplication::processEvents();
}

// The search page of a sales bill (customer 7, warehouse 1) in the phone layout against the
// stand-in: goods found by "q" come from `found`, one goods' data from `found` too, recent trades
// from `trades`, the rights answer from `allowed` (none: the request fails).
class BillSearchGoodsPageTest : public PhoneScreenFixture
{
protected:
    // The clock and the route seam are in place before a test opens the page, and the server
    // answers are registered before the first request. The handlers capture `this` and not copies
    // of the fields, which lets a test change an answer up to the moment it is asked for.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        ManualClock::install();
        uiSeam().openRoute = [](const QString &name, const QVariant &arguments) {
            return Routes::inst().toNamed(name, arguments);
        };
        // Cleared here too and not only in TearDown, so values left by a run that broke off do not
        // reach the first test.
        for (const QString &key : kPrefKeys)
            Prefs::getInstance().remove(key);
        // Type 4 is the "Sale" case of the bill type test, a type for which recent trades are
        // asked. The customer's id goes out as "tp_id" and the name appears in the title of the
        // trades.
        bm.typeId = 4;
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("客户甲");
        bm.setWarehouse(whse(1, QStringLiteral("总仓")));
        server.on("GET", "bill/goods/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            StandinServer::Reply reply = StandinServer::Reply::json(ok(found(q)));
            // A held reply stays back until releaseHeld(), which keeps the page loading for as
            // long as a test needs. The rows were already taken from `found` when the request came
            // in.
            reply.held = q == holdQuery;
            return reply;
        });
        server.on("GET", "bill/goods/info", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            // The answer is a list even for one id.
            return StandinServer::Reply::json(ok(Json::array({byId(id)})));
        });
        server.on("GET", "bill/goods/tp_recent",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(trades)); });
        server.on("GET", "base/goods/power", [this](const StandinServer::Request &) {
            if (!allowed)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "权限查询失败"}});
            return StandinServer::Reply::json(ok(*allowed));
        });
    }

    void TearDown() override
    {
        // Replies that a test left held are let go while the fixture is still whole.
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
        ManualClock::uninstall();
        // Removed last, because a page stores its history when it closes; what is written during
        // the teardown above goes as well.
        for (const QString &key : kPrefKeys)
            Prefs::getInstance().remove(key);
    }

    // Goods 11 to 13 (codes G11..G13) for any text that a code holds.
    std::function<Json(const QString &)> found = [](const QString &q) {
        // The text may stand anywhere in the code and in either case: "g1" finds all three, "G12"
        // finds one, "G12X" none. Rows come in ascending id, the order against which the tests see
        // the page's own reordering.
        Json rows = Json::array();
        for (qint64 id = 11; id <= 13; ++id)
            if (QStringLiteral("G%1").arg(id).contains(q, Qt::CaseInsensitive))
                rows.push_back(goods(id, QStringLiteral("G%1").arg(id)));
        return rows;
    };
    // Looks the goods up through `found`, so flags that a test merged into a row are also in the
    // goods' own data. "G" covers the default codes and "ONE" the submit cases. An id that neither
    // search finds, such as trade 3, gets a plain goods with the code "G3".
    Json byId(qint64 id) const
    {
        for (const QString &q : {QStringLiteral("G"), QStringLiteral("ONE")})
            for (const Json &g : found(q))
                if (g.value("id", qint64(0)) == id)
                    return g;
        return goods(id, QStringLiteral("G%1").arg(id));
    }

    // Opens the page and waits in two steps: first until it is the top page with its field and
    // save button visible, then until the first load has ended and the start panel shows. Null
    // when another page is on top at the end of the first wait, so each test asserts the result
    // before using it.
    BillSearchGoodsPage *open()
    {
        (void)Routes::inst().to<BillSearchGoodsPage>({&bm, false});
        BillSearchGoodsPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillSearchGoodsPage *>(phoneTop())) && page->isVisible() &&
                          page->searchField() && page->searchField()->isVisible() && page->saveButton() &&
                          page->saveButton()->isVisible());
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->listProvider->itemCount.has_value() &&
                              page->startPanel()->isVisible());
        return page;
    }

    // The searches so far in the order they arrived. Their number is how the tests tell that a
    // search was made, or that none was.
    QList<StandinServer::Request> listRequests() const { return server.requestsTo(QStringLiteral("bill/goods/list")); }

    // A row without an id counts as 0, so it shows up in a comparison and is not dropped.
    static QList<qint64> ids(const QList<BillGoodsData> &rows)
    {
        QList<qint64> out;
        for (const BillGoodsData &g : rows)
            out << g.id.optional().value_or(0);
        return out;
    }
    static QList<qint64> ids(const QList<TpRecentGoodsData> &rows)
    {
        QList<qint64> out;
        for (const TpRecentGoodsData &g : rows)
            out << g.id.optional().value_or(0);
        return out;
    }

    // Types into the search field as key presses, all within one turn of the event loop.
    static void type(BillSearchGoodsPage *page, const QString &text) { typeText(page->searchField()->field(), text); }

    // Types and waits for the rows of the text.
    void search(BillSearchGoodsPage *page, const QString &text)
    {
        // The count is taken before typing because the wait below wants exactly one more request.
        // The text is added to what the field already holds, and the result must differ from the
        // text last asked for, or no request comes and the wait fails.
        const qsizetype before = listRequests().size();
        type(page, text);
        waitPastThePause();
        EXPECT_EVENTUALLY(listRequests().size() == before + 1 && !page->loading && !page->startPanel()->isVisible());
        // The row widgets follow the data later, so a test that went on after the request could
        // find no row to tap. No rows at all is a valid end too, for a text that finds nothing.
        EXPECT_EVENTUALLY(page->rowWidgets().size() == page->listData.size() &&
                          (page->rowWidgets().isEmpty() || page->rowWidgets().first()->isVisible()));
    }

    // A press and release at the centre of the widget, as a finger does.
    static void tap(QWidget *target)
    {
        // A failed assertion leaves this helper and not the calling test, which goes on with its
        // next line.
        ASSERT_NE(target, nullptr);
        // The page may rebuild its rows while the wait runs and destroy the target. The guarded
        // pointer then turns null, which ends the wait and fails the assertion instead of touching
        // a deleted widget.
        const QPointer<QWidget> w(target);
        EXPECT_EVENTUALLY(w.isNull() || w->isVisible());
        ASSERT_FALSE(w.isNull());
        QWidget *top = w->window();
        // The click goes to the window at the target's position and not to the widget itself, so
        // Qt chooses the receiver. A dialog or panel lying on top would get it, as it would with a
        // real finger.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QApplication::processEvents();
    }

    // Finds the quantity editor by the goods id, since one row widget may hold several "goodsRow"
    // items. Null when no row shows the goods. The tests call it anew for each step and keep no
    // pointer, because a changed quantity may replace the rows.
    static QtyEditor *editorOf(BillSearchGoodsPage *page, qint64 goodsId)
    {
        for (QWidget *row : page->rowWidgets())
            for (QWidget *item : row->findChildren<QWidget *>(QStringLiteral("goodsRow")))
                if (item->property("goodsId").toLongLong() == goodsId)
                    return item->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
        return nullptr;
    }

    // The goods ids of a chip grid in the order its chips are found. A grid that is not shown
    // gives an empty list, the same as a grid without chips.
    static QList<qint64> chipIds(BillSearchGoodsPage *page, const QString &grid)
    {
        QList<qint64> out;
        if (QWidget *chips = shownChild<QWidget>(page->startPanel(), grid))
            for (QWidget *chip : chips->findChildren<QWidget *>(QStringLiteral("goodsChip")))
                out << chip->property("goodsId").toLongLong();
        return out;
    }

    // Empty while the end line is not shown, so waiting for a text also waits for the line to
    // appear.
    static QString endText(BillSearchGoodsPage *page)
    {
        QLabel *end = shownChild<QLabel>(page, QStringLiteral("listEndText"));
        return end ? end->text() : QString();
    }

    static ConfirmDialog *confirmDialog() { return findShown<ConfirmDialog>(); }

    // Saves a picture of the widget under "artefacts" in the working directory for people to look
    // at. The result of the save is not checked, so a picture that cannot be written fails no
    // test.
    void grab(QWidget *w, const QString &name)
    {
        // A few rounds, because handling one round of layout and paint events can queue the next.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString dir = QDir::currentPath() + QStringLiteral("/artefacts");
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + name);
    }

    // Called before `open()`, so that the page finds the entries when it loads.
    void storeHistory(const QList<Json> &entries)
    {
        Prefs::getInstance().putObjectList(QStringLiteral("SearchGoods"), entries);
    }

    // Reads the preferences and not the page, so it also works after the page has closed. A
    // missing key reads as an empty history.
    QList<qint64> storedHistoryIds() const
    {
        QList<qint64> out;
        for (const Json &e : Prefs::getInstance().getObjectList(QStringLiteral("SearchGoods")).value_or(QList<Json>{}))
            out << e.value("id", qint64(0));
        return out;
    }

    // Owned by the fixture and lent to the page by pointer.
    BM bm;
    Json trades = Json::array();
    // By default the answer allows no goods at all, so a test that wants its stored history to
    // stay must name the ids here.
    std::optional<Json> allowed = Json::array();
    // A text that no test types, so no search is held unless a test sets another one.
    QString holdQuery = QStringLiteral("\x01");
};

} // namespace

// A burst of typing faster than the pause searches once, for the whole text; submitting right
// after typing searches once too, and the pause then sees the text already asked for.
TEST_F(BillSearchGoodsPageTest, TypingSearchesOnceForTheLastText)
{
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(listRequests().isEmpty()) << "nothing typed, nothing asked";
    type(page, QStringLiteral("g"));
    // One millisecond short of the pause. The second key then starts it anew: by the next check
    // almost two delays have passed since "g", so a pause that kept running from the first key
    // would have searched by then.
    ManualClock::advance(BillSearchGoodsPage::kTypingDelayMs - 1);
    type(page, QStringLiteral("1"));
    ManualClock::advance(BillSearchGoodsPage::kTypingDelayMs - 1);
    QApplication::processEvents();
    EXPECT_TRUE(listRequests().isEmpty()) << "nothing before the last pause ends";
    ManualClock::advance(1);
    EXPECT_EVENTUALLY(listRequests().size() == 1 && !page->loading);
    // A further whole pause shows that no second search was still waiting.
    waitPastThePause();
    ASSERT_EQ(listRequests().size(), 1);
    const QUrlQuery &q = listRequests().first().query;
    EXPECT_EQ(q.queryItemValue("q"), "g1");
    EXPECT_EQ(q.queryItemValue("page_size"), "20");
    EXPECT_EQ(q.queryItemValue("sort_type"), "0");
    EXPECT_FALSE(q.hasQueryItem("class_id"));
    EXPECT_FALSE(q.hasQueryItem("barcode"));
    // "g1" finds G11, G12 and G13, which also gives the 3 in the end line.
    EXPECT_EQ(ids(page->listData), (QList<qint64>{11, 12, 13}));
    EXPECT_EVENTUALLY_EQ(endText(page), QStringLiteral("找到相关共3款货品"));
    EXPECT_FALSE(page->startPanel()->isVisible());
    grab(page, QStringLiteral("bill_search_goods_results.png"));

    // Emptied, the list empties at once and the start panel is back.
    QTest::keyClick(page->searchField()->field(), Qt::Key_Backspace);
    // Two key presses for the two characters of "g1".
    QTest::keyClick(page->searchField()->field(), Qt::Key_Backspace);
    EXPECT_EVENTUALLY(page->listData.isEmpty() && page->startPanel()->isVisible());
    EXPECT_EQ(page->queryText(), QString());

    type(page, QStringLiteral("G12"));
    QTest::keyClick(page->searchField()->field(), Qt::Key_Return);
    // The second request overall: emptying the field asked for nothing, and the submit searches
    // without the clock moving on. The pause begun by typing "G12" is still open here and ends in
    // the next line without a third request.
    EXPECT_EVENTUALLY(listRequests().size() == 2 && !page->loading && !page->submitting());
    waitPastThePause();
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("q"), "G12");

    // Nothing found: the end line says so.
    search(page, QStringLiteral("X"));
    // The field still held "G12" from the submit, so the added "X" makes a text that no code
    // contains.
    EXPECT_EQ(listRequests().last().query.queryItemValue("q"), "G12X");
    EXPECT_EVENTUALLY_EQ(endText(page), QStringLiteral("没找到输入相关的货品"));
    EXPECT_FALSE(page->startPanel()->isVisible());
    grab(page, QStringLiteral("bill_search_goods_empty.png"));
}

struct SubmitCase
{
    const char *name;
    Json flags;      // merged into the one goods found
    double qty;      // the cart's quantity of goods 11 after the submit
    bool opensSheet; // the entry sheet opens instead
};
// GoogleTest calls this to show a case in its messages; without it the case would be printed as
// raw bytes.
void PrintTo(const SubmitCase &c, std::ostream *os)
{
    *os << c.name;
}

// The same setup as the plain tests, run once for each case.
class BillSearchGoodsSubmitTest : public BillSearchGoodsPageTest, public ::testing::WithParamInterface<SubmitCase>
{
};

// Submitting a text that finds one goods adds 1 to it, also when it has several variants; a goods
// that needs colours, sizes, a unit choice or tracking opens its entry sheet.
TEST_P(BillSearchGoodsSubmitTest, OneGoodsFoundIsAddedOrOpened)
{
    const SubmitCase c = GetParam();
    // The case is captured by value because `found` is a member and outlives this test body. The
    // flags also reach the goods' own data, since `byId` searches for "ONE" as well.
    found = [c](const QString &q) {
        Json g = goods(11, "ONE11", c.flags);
        return QStringLiteral("ONE11").contains(q, Qt::CaseInsensitive) ? Json::array({g}) : Json::array();
    };
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("one"));
    QTest::keyClick(page->searchField()->field(), Qt::Key_Return);
    if (c.opensSheet) {
        EXPECT_EVENTUALLY(qobject_cast<CartSheetPage *>(phoneTop()) != nullptr);
        // The goods is already an entry of the page's cart while the sheet is open, though nothing
        // has been entered yet.
        EXPECT_EQ(page->cartModel().goodsList.size(), 1);
        Routes::inst().back();
        // The submit lasts as long as the sheet is open and ends when it closes.
        EXPECT_EVENTUALLY(phoneTop() == page && !page->submitting());
    } else {
        EXPECT_EVENTUALLY(!page->submitting() && page->cartModel().getCartQty(11) == c.qty);
        EXPECT_EQ(phoneTop(), page);
        ASSERT_EQ(page->cartModel().goodsList.size(), 1);
        // 111 is 100 + 11, the default variant. With several variants it is taken without a
        // question.
        EXPECT_EQ(page->cartModel().goodsList.first()->defaultSpecId, 111);
    }
    // The clock never moves in this test, so the one search comes from the submit and not from the
    // typing pause.
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_TRUE(page->history().isEmpty()) << "a submit leaves the history alone";
}

// In "SeveralSpecs" the first variant has the id 111 and so matches the goods' default. "Colours"
// shows that a single colour is enough to open the sheet. The names become part of the test names,
// where GoogleTest takes letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Goods, BillSearchGoodsSubmitTest,
    ::testing::Values(
        SubmitCase{"Plain", Json::object(), 1, false},
        SubmitCase{"SeveralSpecs",
                   Json{{"spec_count", 2},
                        {"spec", Json::array({Json{{"id", 111}, {"name", "个"}, {"price", 12.5}, {"unit_rate", 1}},
                                              Json{{"id", 112}, {"name", "箱"}, {"price", 120}, {"unit_rate", 10}}})}},
                   1, false},
        SubmitCase{"Colours", Json{{"color_count", 1}, {"color", Json::array({Json{{"id", 21}, {"name", "红"}}})}}, 0,
                   true},
        SubmitCase{"Batches", Json{{"batch_state", true}}, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Submitting while the search of an older text is still under way waits for the search of the
// submitted text, held behind it, and adds the goods that one finds, not the older text's.
TEST_F(BillSearchGoodsPageTest, SubmitCountsTheRowsOfItsOwnText)
{
    // Compared for equality, so each text finds a goods of its own: the cart then tells which
    // search was counted, 12 for "G" and 13 for "GA".
    found = [](const QString &q) {
        if (q == "G")
            return Json::array({goods(12, "G12")});
        if (q == "GA")
            return Json::array({goods(13, "GA13")});
        return Json::array();
    };
    holdQuery = QStringLiteral("G");
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("G"));
    waitPastThePause();
    // The reply to "G" is held, so from here on the page has a search under way.
    EXPECT_EVENTUALLY(server.heldCount() == 1 && page->loading);
    type(page, QStringLiteral("A"));
    QTest::keyClick(page->searchField()->field(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(listRequests().size(), 1) << "the new search waits behind the running one";
    // Lets the reply to "G" go, after which the search for "GA" can start; that one is not held.
    // Had the submit counted the first rows, goods 12 would be in the cart.
    server.releaseHeld();
    EXPECT_EVENTUALLY(!page->submitting());
    ASSERT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("q"), "GA");
    EXPECT_EQ(ids(page->listData), QList<qint64>{13});
    EXPECT_EQ(page->cartModel().getCartQty(13), 1);
    EXPECT_EQ(page->cartModel().getCartQty(12), 0);
    // The pause begun by typing "A" is still open and ends here. Its text is the one already asked
    // for, so the number of requests stays at two.
    waitPastThePause();
    EXPECT_EQ(listRequests().size(), 2);
}

// The stored history: entries without a default variant are dropped; a goods of the history that
// matches the typed text stands above the other rows.
TEST_F(BillSearchGoodsPageTest, HistoryGoodsMatchingTheTextStandFirst)
{
    // Goods 12 loses its default variant here, so its stored entry cannot be used.
    Json broken = goods(12, "G12");
    broken.erase("default_spec_id");
    storeHistory({goods(13, "G13"), broken});
    allowed = Json::array({13});
    trades = Json::array({trade(3), trade(5)});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ids(page->history()), QList<qint64>{13});
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("historyChips")), QList<qint64>{13});
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("tradeChips")), (QList<qint64>{3, 5}));
    QLabel *title = shownChild<QLabel>(page->startPanel(), QStringLiteral("tradesTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("最近交易（客户甲）"));
    // Waits for the rights request and a visible page before the picture is taken.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/goods/power")).size() == 1 && page->saveButton() &&
                      page->saveButton()->isVisible());
    grab(page, QStringLiteral("bill_search_goods_start.png"));

    search(page, QStringLiteral("g1"));
    // The server sends 11, 12, 13. The stored goods 13 moves to the front and is not repeated at
    // its old place.
    EXPECT_EQ(ids(page->listData), (QList<qint64>{13, 11, 12}));
    auto *name = page->rowWidgets().first()->findChild<SuperRichText *>(QStringLiteral("goodsName"));
    ASSERT_NE(name, nullptr);
    // The matched part stands between two marks: "g1" was typed, but the code's own "G1" is shown,
    // followed by the rest of the code, "3", and the name.
    EXPECT_EQ(name->text(), QStringLiteral("┋G1┋3货品13"));
}

struct RightsCase
{
    const char *name;
    // None and an empty list are different answers: an empty list allows nothing and empties the
    // history, while none is a failure and leaves it whole.
    std::optional<Json> allowed; // none: the request fails
    QList<qint64> kept;
};
void PrintTo(const RightsCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSearchGoodsRightsTest : public BillSearchGoodsPageTest, public ::testing::WithParamInterface<RightsCase>
{
};

// The rights answer keeps only the goods the user may use; a failed request keeps them all.
TEST_P(BillSearchGoodsRightsTest, HistoryFilteredByTheRights)
{
    const RightsCase c = GetParam();
    storeHistory({goods(13, "G13"), goods(11, "G11")});
    allowed = c.allowed;
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    // One request covers the whole history, with the ids in stored order. The value is read fully
    // decoded so that the comma compares as a comma.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/goods/power")).size() == 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/power"))
                  .first()
                  .query.queryItemValue("id_list", QUrl::FullyDecoded),
              "13,11");
    if (!c.allowed)
        EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("权限查询失败")));
    // The chips are waited for because they change after the answer has come; the page's own list
    // must then agree with them.
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("historyChips")), c.kept);
    EXPECT_EQ(ids(page->history()), c.kept);
}

// "OneAllowed" keeps the second stored goods, so the filter goes by id and not by position.
INSTANTIATE_TEST_SUITE_P(Answers, BillSearchGoodsRightsTest,
                         ::testing::Values(RightsCase{"OneAllowed", Json::array({11}), {11}},
                                           RightsCase{"NoneAllowed", Json::array(), {}},
                                           RightsCase{"RequestFailed", std::nullopt, {13, 11}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Plus and a typed quantity put the goods first in the history, minus does not; a tenth goods
// pushes the oldest out of the nine shown, and it stays stored behind them; the history is stored
// when the page closes, which it does at once with nothing in the cart.
TEST_F(BillSearchGoodsPageTest, RowActionsUpdateTheStoredHistory)
{
    // Nine entries fill the shown history exactly, so the next goods put in must push one out.
    // Their codes begin with "H", so the search for "G1" finds none of them.
    QList<Json> stored;
    for (qint64 id = 101; id <= 109; ++id)
        stored << goods(id, QStringLiteral("H%1").arg(id));
    storeHistory(stored);
    allowed = Json::array({101, 102, 103, 104, 105, 106, 107, 108, 109});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    search(page, QStringLiteral("G1"));
    ASSERT_NE(editorOf(page, 12), nullptr);
    tap(editorOf(page, 12)->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(12), 1.0);
    // After the plus on goods 12 the history is 12, 101 to 108: still nine, with 109 gone from
    // view.
    EXPECT_EQ(ids(page->history()).mid(0, 2), (QList<qint64>{12, 101}));
    EXPECT_EQ(page->history().size(), 9);
    EXPECT_FALSE(ids(page->history()).contains(109));

    EXPECT_EVENTUALLY(editorOf(page, 11) != nullptr && editorOf(page, 11)->isVisible());
    tap(editorOf(page, 11)->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(11), 1.0);
    EXPECT_EVENTUALLY(editorOf(page, 12) != nullptr && editorOf(page, 12)->isVisible() &&
                      editorOf(page, 12)->minusButton()->isVisible());
    // Goods 11 was put in after 12. If minus counted as a use, 12 would move back to the front;
    // the order 11, 12, 101 checked below shows that it does not.
    tap(editorOf(page, 12)->minusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(12), 0.0);
    EXPECT_EQ(ids(page->history()).mid(0, 3), (QList<qint64>{11, 12, 101}));
    EXPECT_EVENTUALLY(editorOf(page, 11) != nullptr && editorOf(page, 11)->minusButton()->isVisible());
    // Brings the cart back to zero, without which the back button would ask before closing.
    tap(editorOf(page, 11)->minusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().qty, 0.0);

    // Turns null when the page is destroyed, which is how the test sees that it has closed.
    const QPointer<BillSearchGoodsPage> alive(page);
    tap(page->backButton());
    EXPECT_EVENTUALLY(alive.isNull());
    EXPECT_EQ(confirmDialog(), nullptr);
    // The nine shown, 11, 12 and 101 to 107, followed by 108 and 109, which were pushed out but
    // keep their order.
    EXPECT_EQ(storedHistoryIds(), (QList<qint64>{11, 12, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_TRUE(bm.goodsList.isEmpty());
}

// The stored searches are the desktop's too, which keeps fifty: the page shows nine and writes the
// rest back behind them as they were; only a goods the user may no longer see leaves the list.
TEST_F(BillSearchGoodsPageTest, TheSearchesNotShownStayStored)
{
    QList<Json> stored;
    QList<qint64> storedIds;
    for (qint64 id = 201; id <= 250; ++id) {
        stored << goods(id, QStringLiteral("H%1").arg(id));
        storedIds << id;
    }
    storeHistory(stored);
    allowed = Json::array();
    // 202 is the one shown goods without the right. 210 to 250 are not in the answer either, but
    // they are not shown and must stay stored.
    for (qint64 id = 201; id <= 209; ++id)
        if (id != 202)
            allowed->push_back(id);
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    // Eight chips: 202 has gone, and 210 does not move up to fill the ninth place.
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("historyChips")),
                         (QList<qint64>{201, 203, 204, 205, 206, 207, 208, 209}));
    search(page, QStringLiteral("G1"));
    ASSERT_NE(editorOf(page, 12), nullptr);
    tap(editorOf(page, 12)->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(12), 1.0);
    // Nine again with goods 12 in front: the place left by 202 is taken and nothing is pushed out.
    EXPECT_EQ(page->history().size(), 9);
    EXPECT_EVENTUALLY(editorOf(page, 12) != nullptr && editorOf(page, 12)->minusButton()->isVisible());
    tap(editorOf(page, 12)->minusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().qty, 0.0);

    const QPointer<BillSearchGoodsPage> alive(page);
    tap(page->backButton());
    EXPECT_EVENTUALLY(alive.isNull());
    // 12 first, then 201 and 203 to 250 in their old order, fifty entries in all.
    QList<qint64> expected{12};
    for (const qint64 id : std::as_const(storedIds))
        if (id != 202)
            expected << id;
    EXPECT_EQ(storedHistoryIds(), expected);
}

// Backing out with quantities asks first; "保存" hands the cart to the bill and closes the page.
TEST_F(BillSearchGoodsPageTest, BackAsksWithQuantitiesAndSaveHandsTheCartOver)
{
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    search(page, QStringLiteral("G13"));
    tap(editorOf(page, 13)->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(13), 1.0);
    // One piece at 12.5 gives both figures, the quantity 1 and the amount 12.5.
    EXPECT_EVENTUALLY(page->totals() && page->totals()->plainText().contains(QStringLiteral("数量：1")));
    EXPECT_TRUE(page->totals()->plainText().contains(QStringLiteral("金额：12.5")));

    tap(page->backButton());
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = confirmDialog()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    auto *question = shownChild<SuperRichText>(confirm, QStringLiteral("confirmMessage"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->plainText(), QStringLiteral("确认放弃吗？"));
    // Declining keeps both the page and its cart, and the save below then hands over the same
    // quantity.
    tap(confirm->cancelButton());
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    EXPECT_EQ(phoneTop(), page);

    const QPointer<BillSearchGoodsPage> alive(page);
    // Saving closes the page without a question, although the cart holds a quantity.
    tap(page->saveButton());
    EXPECT_EVENTUALLY(alive.isNull());
    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList.first()->id, 13);
    EXPECT_EQ(bm.getGoodsSumCartQty(13), 1);
}

struct BillTypeCase
{
    const char *name;
    qint64 typeId;
    bool trades;         // the recent trades are asked for and shown
    QString maskedPrice; // a row's price without the cost right
};
void PrintTo(const BillTypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSearchGoodsTypeTest : public BillSearchGoodsPageTest, public ::testing::WithParamInterface<BillTypeCase>
{
};

// Only sales-side bills ask for the partner's recent trades; without the cost right only the
// purchase side hides the price of a goods not yet in the cart, while the amount is hidden on
// every bill that hides costs.
TEST_P(BillSearchGoodsTypeTest, TradesAndPricesFollowTheBillType)
{
    const BillTypeCase c = GetParam();
    bm.typeId = c.typeId;
    // The right is taken away before `open()`, so the page is built without it from the start.
    FirmData data = Firm::data;
    data.viewCostPrice = false;
    Firm::data = data;
    trades = Json::array({trade(3)});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    // `open()` has waited for the first load, so a count of 0 means that the trades were not asked
    // for and not that the request is still to come.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/tp_recent")).size(), c.trades ? 1 : 0);
    EXPECT_EQ(shownChild<QLabel>(page->startPanel(), QStringLiteral("tradesTitle")) != nullptr, c.trades);
    search(page, QStringLiteral("G11"));
    auto *price = page->rowWidgets().first()->findChild<SuperRichText *>(QStringLiteral("goodsPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->plainText(), QStringLiteral("单价：") + c.maskedPrice);
    // The expected value comes from the bill type rule itself and not from the case table. The
    // cart is still empty here, so the mask does not depend on there being an amount.
    EXPECT_EQ(page->totals()->plainText().contains(QStringLiteral("金额：***")), BT::hidesCostPrices(c.typeId));
}

// "Transfer" keeps the two rules apart: like a purchase it asks for no trades, but like a sale it
// shows the price.
INSTANTIATE_TEST_SUITE_P(Types, BillSearchGoodsTypeTest,
                         ::testing::Values(BillTypeCase{"Purchase", 1, false, QStringLiteral("***")},
                                           BillTypeCase{"Sale", 4, true, QStringLiteral("12.5")},
                                           BillTypeCase{"Transfer", 7, false, QStringLiteral("12.5")}),
                         [](const auto &info) { return std::string(info.param.name); });

// Pinned trades come first in the pinned order; pinning and deleting through the long-press sheet
// are stored for every partner, and a deleted goods travels as skipped with the next request.
TEST_F(BillSearchGoodsPageTest, PinnedAndHiddenRecentTrades)
{
    // The server sends 3, 5, 7. The pinned 7 and 3 come first in their stored order and the
    // unpinned 5 follows.
    Prefs::getInstance().putString(QStringLiteral("tpHistoryTopGoodsIdList"), QStringLiteral("7,3"));
    trades = Json::array({trade(3), trade(5), trade(7)});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ids(page->recentTrades()), (QList<qint64>{7, 3, 5}));
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("tradeChips")), (QList<qint64>{7, 3, 5}));
    const QUrlQuery first = server.requestsTo(QStringLiteral("bill/goods/tp_recent")).first().query;
    // This 7 is the customer's id from SetUp, not the pinned goods 7.
    EXPECT_EQ(first.queryItemValue("tp_id"), "7");
    EXPECT_EQ(first.queryItemValue("skip_goods_id"), "");
    EXPECT_FALSE(first.hasQueryItem("asc") || first.hasQueryItem("desc")) << "sort index 0 sends no sort";

    // Holds a trade chip down until its sheet opens, then taps the entry with the given object
    // name and waits for the sheet to go. It returns nothing, so assertions may be used inside.
    const auto longPressChip = [&](qint64 id, const char *entry) {
        QWidget *chips = shownChild<QWidget>(page->startPanel(), QStringLiteral("tradeChips"));
        ASSERT_NE(chips, nullptr);
        QWidget *button = nullptr;
        for (QWidget *chip : chips->findChildren<QWidget *>(QStringLiteral("goodsChip")))
            if (chip->property("goodsId").toLongLong() == id)
                button = chip->findChild<QWidget *>(QStringLiteral("chipButton"));
        ASSERT_NE(button, nullptr);
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // The button is still down while the clock moves on, which makes the press a long one. The
        // release follows once the sheet is open and must not count as a tap on the chip.
        ManualClock::advance(ExIconButton::kLongPressMs);
        QWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = findShownNamed(QStringLiteral("tradeSheet"))) != nullptr);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_NE(sheet, nullptr);
        tap(sheet->findChild<QWidget *>(QString::fromLatin1(entry)));
        EXPECT_EVENTUALLY(findShownNamed(QStringLiteral("tradeSheet")) == nullptr);
    };
    // A newly pinned goods goes before the older pins: 7, 3 becomes 5, 7, 3.
    longPressChip(5, "pinEntry");
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("tradeChips")), (QList<qint64>{5, 7, 3}));
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("tpHistoryTopGoodsIdList")), QStringLiteral("5,7,3"));
    EXPECT_TRUE(page->cartModel().goodsList.isEmpty()) << "a long press adds nothing";

    longPressChip(7, "hideEntry");
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("tradeChips")), (QList<qint64>{5, 3}));
    const QString skipped =
        Prefs::getInstance().getString(QStringLiteral("tpRecentSkipGoodsIdList")).value_or(QString());
    // Looks for the id among the entries and does not compare the whole text, since the list may
    // hold others besides it.
    EXPECT_TRUE(skipped.split(',').contains(QStringLiteral("7"))) << skipped.toStdString();

    // Sorting by code asks again with the skipped goods and the code ascending, and is stored.
    QWidget *sort = shownChild<QWidget>(page->startPanel(), QStringLiteral("sortCodeButton"));
    tap(sort);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/goods/tp_recent")).size() == 2);
    const QUrlQuery again = server.requestsTo(QStringLiteral("bill/goods/tp_recent")).last().query;
    // The stored text goes out unchanged. Hiding a goods did not ask again by itself: the sort
    // made the second request.
    EXPECT_EQ(again.queryItemValue("skip_goods_id", QUrl::FullyDecoded), skipped);
    EXPECT_EQ(again.queryItemValue("asc"), "code");
    EXPECT_EVENTUALLY_EQ(Prefs::getInstance().getObject(QStringLiteral("billSelectGoodsSort")).value_or(Json()),
                         (Json{{"sort_index", 1}, {"sort_asc", true}}));
}

// Restoring asks even with nothing pinned or hidden (the empty stored list reads as id 0); when
// confirmed the stored lists go and the trades come again in the server's order.
TEST_F(BillSearchGoodsPageTest, RestoreAsksAndForgetsPinsAndSkips)
{
    trades = Json::array({trade(3), trade(5)});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(shownChild<QWidget>(page->startPanel(), QStringLiteral("restoreButton")));
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = confirmDialog()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(shownChild<SuperRichText>(confirm, QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("确认还原置顶和删除记录，恢复到默认交易列表?"));
    tap(confirm->cancelButton());
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    // Still the request from opening the page, so declining loads nothing.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/tp_recent")).size(), 1);

    // Written while the page is open, so the confirmed restore has a pin and a skipped goods to
    // remove.
    Prefs::getInstance().putString(QStringLiteral("tpHistoryTopGoodsIdList"), QStringLiteral("5"));
    Prefs::getInstance().putString(QStringLiteral("tpRecentSkipGoodsIdList"), QStringLiteral("9"));
    tap(shownChild<QWidget>(page->startPanel(), QStringLiteral("restoreButton")));
    EXPECT_EVENTUALLY((confirm = confirmDialog()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    tap(confirm->confirmButton());
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/goods/tp_recent")).size() == 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/tp_recent")).last().query.queryItemValue("skip_goods_id"),
              "");
    // The keys themselves must be gone; an empty text stored under them would not do.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("tpHistoryTopGoodsIdList")).value_or(false));
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("tpRecentSkipGoodsIdList")).value_or(false));
    // With the pin on 5 still in force the order would be 5, 3.
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("tradeChips")), (QList<qint64>{3, 5}));
}

// A chip shows the cart's quantity of its goods; tapping it opens the goods' entry sheet and leaves
// the history as it is.
TEST_F(BillSearchGoodsPageTest, ChipsShowTheCartQuantityAndOpenTheSheet)
{
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(shownChild<QLabel>(page->startPanel(), QStringLiteral("historyNone")), nullptr);
    search(page, QStringLiteral("G13"));
    tap(editorOf(page, 13)->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(13), 1.0);
    EXPECT_EQ(ids(page->history()), QList<qint64>{13});

    // The clear button shows while the field has the focus, which the plus took away.
    tap(page->searchField()->field());
    tap(page->searchField()->clearButton());
    EXPECT_EVENTUALLY(page->startPanel()->isVisible() &&
                      chipIds(page, QStringLiteral("historyChips")) == QList<qint64>{13});
    QLabel *badge = shownChild<QLabel>(page->startPanel(), QStringLiteral("chipBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QStringLiteral("1"));
    EXPECT_EQ(listRequests().size(), 1) << "emptying the field asks nothing";

    tap(shownChild<QWidget>(page->startPanel(), QStringLiteral("chipButton")));
    EXPECT_EVENTUALLY(qobject_cast<CartSheetPage *>(phoneTop()) != nullptr);
    // Opening the sheet for a goods that is already in the cart adds no second entry.
    EXPECT_EQ(page->cartModel().goodsList.size(), 1);
    Routes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page);
    EXPECT_EQ(ids(page->history()), QList<qint64>{13});
}

// Clearing the history asks first, then empties the stored list at once; with no history it asks
// nothing.
TEST_F(BillSearchGoodsPageTest, ClearingTheHistoryAsksAndEmptiesTheStoredList)
{
    storeHistory({goods(13, "G13")});
    // Without this the rights answer would remove the entry, and there would be nothing to clear.
    allowed = Json::array({13});
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(chipIds(page, QStringLiteral("historyChips")), QList<qint64>{13});
    tap(shownChild<QWidget>(page->startPanel(), QStringLiteral("clearHistoryButton")));
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = confirmDialog()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(shownChild<SuperRichText>(confirm, QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("确认清空此前搜索记录?"));
    tap(confirm->confirmButton());
    EXPECT_EVENTUALLY(page->history().isEmpty());
    EXPECT_TRUE(storedHistoryIds().isEmpty()) << "stored at once, not only at the close";
    EXPECT_EVENTUALLY(shownChild<QLabel>(page->startPanel(), QStringLiteral("historyNone")) != nullptr);

    // The history is empty by now, so the same button must open no dialog.
    tap(shownChild<QWidget>(page->startPanel(), QStringLiteral("clearHistoryButton")));
    QApplication::processEvents();
    EXPECT_EQ(confirmDialog(), nullptr);
}

// A row swiped towards the start uncovers "置顶", a quarter of its width: the goods is pinned on
// the server and the toast says so; a refused pin says nothing. The results are not asked again.
TEST_F(BillSearchGoodsPageTest, SwipePinsTheGoodsOnTheServer)
{
    bool refuse = false;
    // The handler reads `refuse` at each request, so changing it later turns the same route into a
    // refusal.
    server.on("PUT", "base/goods/top", [&refuse](const StandinServer::Request &) {
        return StandinServer::Reply::json(refuse ? Json{{"retCode", -1}, {"msg", "置顶失败"}} : ok(Json::object()));
    });
    BillSearchGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    search(page, QStringLiteral("G1"));
    // Drags the row at `index` towards the start and returns it, or null when there is none. It
    // returns a value, and GoogleTest's ASSERT macros need a function that returns nothing, so it
    // uses EXPECT and the callers check for null.
    const auto swipe = [&](int index) -> GoodsSwipeRow * {
        EXPECT_EVENTUALLY(page->rowWidgets().size() > index && page->rowWidgets().at(index)->isVisible());
        auto *row = page->rowWidgets().at(index)->findChild<GoodsSwipeRow *>();
        if (!row)
            return nullptr;
        // The row's parent is the widget that takes the mouse, so the positions below are in its
        // coordinates.
        QWidget *button = row->parentWidget();
        // Starts at 60% of the width and moves 10% in each of five steps. At a width of 400 the
        // finger goes from 240 to 40, a path of 200, twice the quarter that the row may uncover.
        const QPoint start(button->width() * 6 / 10, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton, {}, start);
        QPoint at = start;
        for (int step = 1; step <= 5; ++step) {
            at = start - QPoint(step * button->width() / 10, 0);
            // In a drag the move itself has no button, but the left one is reported as held;
            // without that it would be a mere hover.
            QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(button, &move);
        }
        // Released where the last move ended, since a release at the start would look like a jump
        // back.
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return row;
    };
    GoodsSwipeRow *row = swipe(1);
    ASSERT_NE(row, nullptr);
    // The finger went half the width, yet the row stops at a quarter of its own.
    EXPECT_EQ(row->offset(), qRound(row->width() * 0.25));
    EXPECT_EQ(phoneTop(), page) << "a swipe is no tap";
    tap(row->action());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("货品12置顶成功！")));
    // Index 1 is the second row, goods 12.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/top")).first().query.queryItemValue("id"), "12");

    refuse = true;
    row = swipe(0);
    ASSERT_NE(row, nullptr);
    tap(row->action());
    // The message of the refusal reaches the toast; the success text for goods 11 is what must not
    // appear.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/goods/top")).size() == 2 &&
                      toastTexts().contains(QStringLiteral("置顶失败")));
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("货品11置顶成功！")));
    EXPECT_EQ(listRequests().size(), 1);
    // Neither the swipes nor the taps on the uncovered action put anything in the cart.
    EXPECT_TRUE(page->cartModel().goodsList.isEmpty());
}
