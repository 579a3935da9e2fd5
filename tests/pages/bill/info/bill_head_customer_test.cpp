/*
 * Drives the customer row of a bill's head with real key, tap and long-press events, and checks
 * the result in the widgets, the bill `bm`, the count of body notifications `bodyTold` and the
 * requests logged by the server. The row, its drop-down list and the test share `bm` and `body`,
 * so a test sets the bill's state and the server's answers first and builds the row afterwards.
 * Time moves through `ManualClock`, while answers arrive through the event loop and are awaited
 * with `EXPECT_EVENTUALLY`. Tests that loop over cases delete the row at the end of a turn and
 * reset what the next turn depends on. The partner button is tested apart, on a bare bill without
 * widgets.
 */
#include "bill_head_rows_fixture.h"

#include "model/cust_info_model.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Types text key by key, whatever its script.
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A partner without a name yields an empty string instead of being skipped, so positions here
// match positions in the list under test.
QStringList names(const QList<TpData> &list)
{
    QStringList out;
    for (const TpData &tp : list)
        out << tp.name.value_or(QString());
    return out;
}

class BillHeadCustomerTest : public BillHeadRowsFixture
{
protected:
    // The type goes into the bill before the row is constructed from it. The default 4 is a type
    // whose partners are requested with type_list "1".
    BillHeadCustomer *customerRow(qint64 type = 4)
    {
        bm->typeId = type;
        return place(new BillHeadCustomer(*bm, *body));
    }

    // The inner widget that takes the keys and taps; `row->field()` is the outer control, which
    // also holds the chooser.
    static QWidget *fieldOf(BillHeadCustomer *row) { return row->field()->editor()->field(); }

    // Types into the focused field and lets the pause run out.
    void typeAndPause(BillHeadCustomer *row, const QString &text)
    {
        fieldOf(row)->setFocus();
        typeText(fieldOf(row), text);
        // The clock is manual, so the search starts only when the test moves time by the full
        // pause. Typing alone would leave the list unloaded.
        ManualClock::advance(BillHeadListSelector::kPauseMs);
        EXPECT_EVENTUALLY(!row->pickList()->busy());
    }

    // Creating a partner posts to the same path as the search, so the method is checked too;
    // otherwise a creation would count as a list load.
    QList<StandinServer::Request> listRequests() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/tp/list")))
            if (r.method == QStringLiteral("GET"))
                out << r;
        return out;
    }
};

// The second key must restart the pause. At the first check 200 + kPauseMs - 1 ms have passed
// since "a", which is 199 ms more than the pause, but since "b" it is 1 ms short. A timer that
// kept running from "a" would already have searched.
TEST_F(BillHeadCustomerTest, TypingSearchesOnceThePauseEndsAndKeepsTheLatestText)
{
    auto *row = customerRow();
    fieldOf(row)->setFocus();
    typeText(fieldOf(row), QStringLiteral("a"));
    ManualClock::advance(200);
    typeText(fieldOf(row), QStringLiteral("b"));
    ManualClock::advance(BillHeadListSelector::kPauseMs - 1);
    // Lets a search that is already due go out, so that the empty request log below means
    // something.
    QApplication::processEvents();
    EXPECT_TRUE(listRequests().isEmpty());
    // The list opens together with the search, not with the first key.
    EXPECT_FALSE(bm->expandTp);

    ManualClock::advance(1);
    // Not being busy is also true before the search starts, so the wait asks for a logged request
    // as well.
    EXPECT_EVENTUALLY(!row->pickList()->busy() && !listRequests().isEmpty());
    const auto sent = listRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue("q"), QStringLiteral("ab"));
    EXPECT_EQ(sent[0].query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(sent[0].query.queryItemValue("page_size"), QStringLiteral("20"));
    EXPECT_EQ(sent[0].query.queryItemValue("type_list"), QStringLiteral("1"));
    // Opening loads the pinned partners beside the page, and both requests must ask for the same
    // kind of partner.
    ASSERT_FALSE(server.requestsTo(QStringLiteral("base/tp/top")).isEmpty());
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/tp/top")).last().query.queryItemValue("type"),
              QStringLiteral("1"));
    EXPECT_TRUE(bm->expandTp);
    // Two keys and one search tell the body once, when the list opens.
    EXPECT_EQ(bodyTold, 1);
    EXPECT_TRUE(row->listOpen());
}

// The list is built from three sources in this order: the typed name as a placeholder, the pinned
// partners that match, then the page without those already shown. The placeholder appears only
// when no partner has exactly the typed name.
TEST_F(BillHeadCustomerTest, TheListPutsMatchingPinnedPartnersFirstAndOffersTheTypedName)
{
    struct Case
    {
        const char *name;
        QString typed;
        Json pins;
        Json page;
        QStringList shown;
        bool placeholder;
    };
    // In the first case "Abc" matches "ab" and "Xy" is dropped, though the server's page is empty:
    // pins are filtered on the client. In the third, the page brings "Axe" then "Abc", but the
    // pinned "Abc" moves ahead and is not repeated, which gives "A", "Abc", "Axe".
    const QList<Case> cases = {
        {"pinned matches ignore case, the exact name does not",
         QStringLiteral("ab"),
         Json::array({row(3, "Abc"), row(8, "Xy")}),
         Json::array(),
         {"ab", "Abc"},
         true},
        {"an exact name offers nothing",
         QStringLiteral("Abe"),
         Json::array(),
         Json::array({row(5, "Abe")}),
         {"Abe"},
         false},
        {"a pinned partner in the page is listed once, first",
         QStringLiteral("A"),
         Json::array({row(3, "Abc")}),
         Json::array({row(4, "Axe"), row(3, "Abc")}),
         {"A", "Abc", "Axe"},
         true},
        {"a pinned phone matches",
         QStringLiteral("138"),
         Json::array({row(6, "张三", "13800001111")}),
         Json::array(),
         {"138", "张三"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("GET", "base/tp/top", ok(c.pins));
        server.onJson("GET", "base/tp/list", ok(c.page));
        // From here the local pointer hides the fixture's `row()` helper, so the partners of the
        // cases are built before the loop.
        auto *row = customerRow();
        typeAndPause(row, c.typed);
        EXPECT_EQ(names(row->pickList()->shown()), c.shown);
        const QList<TpData> &shown = row->pickList()->shown();
        ASSERT_FALSE(shown.isEmpty());
        // A missing id is what marks the placeholder: it stands for a partner the server does not
        // know yet.
        EXPECT_EQ(!shown[0].id.has_value(), c.placeholder);
        // The placeholder is offered with "新增", a partner with its pin.
        QWidget *first = row->pickList()->item(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->findChild<ExButton *>(QStringLiteral("pickAdd")) != nullptr, c.placeholder);
        EXPECT_EQ(row->pickList()->pinButton(0) != nullptr, !c.placeholder);
        // Only the first case has a name that starts with this word, so the shot is taken once.
        if (QString(c.name).startsWith(QStringLiteral("pinned")))
            shot(QStringLiteral("bill_head_customer_list"));
        delete row;
    }
}

// Whether more pages follow depends on the number of rows the server sent, not on the number left
// after pinned ones are taken out. Here 3 of the 20 rows are pinned; judging the 17 left over
// would take a full page for the last one.
TEST_F(BillHeadCustomerTest, PagingEndsOnAShortPageJudgedBeforePinnedRowsLeaveItOrOnAFailedPage)
{
    struct Case
    {
        const char *name;
        int rows;
        bool fails;
        bool more;
    };
    const QList<Case> cases = {
        {"a full page of which 3 are pinned", 20, false, true},
        {"19 rows", 19, false, false},
        {"a failed page", 20, true, false},
    };
    // These ids are also the first three of page 1, which creates the overlap the first case
    // needs.
    const Json pins = Json::array({row(1, "p1"), row(2, "p2"), row(3, "p3")});
    server.onJson("GET", "base/tp/top", ok(pins));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "base/tp/list", [&](const StandinServer::Request &r) {
            if (c.fails)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "列表失败"}});
            Json page = Json::array();
            // Page 1 starts at (1 - 1) * 20 + 1 = 1 and page 2 at 21, so the pages do not overlap
            // and the pinned ids 1 to 3 occur on page 1 only.
            const int first = (r.query.queryItemValue("page").toInt() - 1) * 20 + 1;
            for (int i = 0; i < c.rows; ++i)
                page.push_back(BillHeadRowsFixture::row(first + i, "c"));
            return StandinServer::Reply::json(ok(page));
        });
        // The counts below are per case, so requests of the turn before must not remain in the
        // log.
        server.clearRequests();
        auto *row = customerRow();
        tap(fieldOf(row));
        EXPECT_EVENTUALLY(!row->pickList()->busy() && !listRequests().isEmpty());
        // A failed page ends the paging as a short one does, so scrolling does not repeat the
        // failing request.
        EXPECT_EQ(row->pickList()->paging().noMore, !c.more);
        // The pinned rows stand once, at the top.
        EXPECT_EQ(row->pickList()->shown().size(), c.fails ? 3 : c.rows);
        EXPECT_EQ(row->pickList()->footer()->showsSpinner(), c.more);

        QScrollBar *bar = row->pickList()->view()->verticalScrollBar();
        // The bar has no range until the items are laid out, and setting it to a maximum of 0
        // would not scroll.
        EXPECT_EVENTUALLY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        if (c.more) {
            EXPECT_EVENTUALLY(listRequests().size() == 2 && !row->pickList()->busy());
            EXPECT_EQ(listRequests().last().query.queryItemValue("page"), QStringLiteral("2"));
            // 20 rows of page 1, with the pinned ones counted once, and 20 new ones of page 2.
            EXPECT_EQ(row->pickList()->shown().size(), 40);
        } else {
            // Gives an unwanted second request the time to show up. The request that `settle`
            // itself sends is not counted, since `listRequests` looks at the list path alone.
            settle();
            EXPECT_EQ(listRequests().size(), 1);
        }
        // Clears any toast left by the failed page before the next case starts.
        ToastHost::dismissAll();
        delete row;
    }
}

// Picking the partner the bill already has must only close the list: no confirmation, no request,
// no reload of the account. Picking another one must change the bill and fetch the account total.
TEST_F(BillHeadCustomerTest, PickingTheCustomerTheBillHasSendsNothing)
{
    showDebt(4);
    bm->customer = partner(7, QStringLiteral("王五"));
    server.onJson("GET", "base/tp/list", ok(Json::array({row(7, "王五"), row(8, "赵六")})));
    auto *row = customerRow();
    tap(fieldOf(row));
    EXPECT_EVENTUALLY(!row->pickList()->busy() && row->pickList()->shown().size() == 2);
    // An open list empties the field to make room for a search; the bill's customer stays set, and
    // its name returns when the list closes.
    EXPECT_EQ(row->field()->text(), QString());
    // Opening the list has sent requests and told the body, so both are taken as a new baseline
    // and the checks below measure the pick alone.
    server.clearRequests();
    ui->confirms.clear();
    const int told = bodyTold;

    tap(row->pickList()->item(0), QPoint(20, 24));
    EXPECT_FALSE(row->listOpen());
    EXPECT_FALSE(bm->expandTp);
    EXPECT_EQ(row->field()->text(), QStringLiteral("王五"));
    settle();
    EXPECT_EQ(server.requests().size(), 1); // the sentinel alone
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(bodyTold, told + 1); // the page shows its rows again

    // Another customer is taken, and the bill's account follows.
    tap(fieldOf(row));
    EXPECT_EVENTUALLY(!row->pickList()->busy() && row->pickList()->shown().size() == 2);
    tap(row->pickList()->item(1), QPoint(20, 24));
    // The change is complete when the bill has the new id and the account total was asked for; the
    // id alone would not prove the second step.
    EXPECT_EVENTUALLY(bm->customer.id == std::optional<qint64>(8) &&
                      !server.requestsTo(QStringLiteral("report/account/total")).isEmpty());
    EXPECT_EVENTUALLY(row->field()->text() == QStringLiteral("赵六"));
}

// The placeholder has no id, so picking it posts the name first and the bill takes the customer
// only when the server answers with an id. A refusal leaves the bill without a customer.
TEST_F(BillHeadCustomerTest, APlaceholderIsCreatedOnTheServerBeforeItBecomesTheCustomer)
{
    PriceLevelData level;
    level.id = 2;
    level.name = QStringLiteral("零售价");
    // The firm's default price level goes into the creation request and from there into the bill's
    // customer, so it must be set before the placeholder is picked.
    Firm::defaultPriceLevel = level;
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        // The accepted turn runs first and leaves customer 41 in the bill and an account request
        // in the log. Without these two resets the refused turn would find them and fail.
        bm->clearTp();
        server.clearRequests();
        server.onJson("POST", "base/tp/list",
                      accepted ? ok(Json{{"id", 41}}) : Json{{"retCode", -1}, {"msg", "名称重复"}});
        auto *row = customerRow();
        typeAndPause(row, QStringLiteral("新客"));
        ASSERT_EQ(names(row->pickList()->shown()), QStringList{QStringLiteral("新客")});
        tap(row->pickList()->item(0), QPoint(20, 24));
        EXPECT_FALSE(bm->expandTp);
        EXPECT_FALSE(row->listOpen());
        // The search has already hit this path with GET, so the wait looks for a last request that
        // is a POST.
        EXPECT_EVENTUALLY(!server.requestsTo(QStringLiteral("base/tp/list")).isEmpty() &&
                          server.requestsTo(QStringLiteral("base/tp/list")).last().method == QStringLiteral("POST"));
        const Json sent = server.requestsTo(QStringLiteral("base/tp/list")).last().bodyJson();
        ASSERT_TRUE(sent.is_object());
        EXPECT_EQ(sent.value("name", std::string()), "新客");
        // The fallback "x" tells a missing key from an empty one: the check passes only if "tel"
        // was sent, and sent empty.
        EXPECT_EQ(sent.value("tel", std::string("x")), "");
        EXPECT_EQ(sent.value("tp_type", 0), 1);
        EXPECT_EQ(sent.value("level_id", 0), 2);
        if (accepted) {
            EXPECT_EVENTUALLY(bm->customer.id == std::optional<qint64>(41));
            EXPECT_EQ(bm->customer.levelId, std::optional<qint64>(2));
            EXPECT_EVENTUALLY(row->field()->text() == QStringLiteral("新客"));
        } else {
            // Nothing visible marks the end of a refused creation, so the test lets pending work
            // finish before it checks that nothing changed.
            settle();
            EXPECT_FALSE(bm->customer.id.has_value());
            EXPECT_TRUE(server.requestsTo(QStringLiteral("report/account/total")).isEmpty());
        }
        ToastHost::dismissAll();
        delete row;
    }
}

// The open state lives in `bm->expandTp`, and the row follows it: a tap sets it, Escape clears it,
// and the page can clear it from outside and notify the body. The summary line is hidden while the
// list is open.
TEST_F(BillHeadCustomerTest, ATapOpensTheListUnderTheRowAndABackClosesOnlyTheList)
{
    showDebt(4);
    bm->customer = partner(7, QStringLiteral("王五"));
    // An account with no figures is enough for the summary line to exist.
    bm->tpAccount = AcntTotalData{};
    server.onJson("GET", "base/tp/list", ok(Json::array({row(7, "王五"), row(8, "赵六"), row(9, "钱七")})));
    auto *row = customerRow();
    ASSERT_NE(row->summaryLine(), nullptr);
    EXPECT_TRUE(row->summaryLine()->isVisible());
    shot(QStringLiteral("bill_head_customer"));
    // The depth is remembered to prove that Escape is used up by the list and does not also leave
    // the page.
    const int depth = Routes::inst().navigatorKey()->depth();

    tap(fieldOf(row));
    EXPECT_TRUE(bm->expandTp);
    EXPECT_EQ(bodyTold, 1);
    EXPECT_EQ(row->field()->text(), QString());
    EXPECT_EVENTUALLY(!row->pickList()->busy() && row->pickList()->shown().size() == 3);
    EXPECT_TRUE(row->pickList()->isVisible());
    EXPECT_FALSE(row->summaryLine()->isVisible());
    // Three partners make a box of three items; the rest of the list is reached by scrolling.
    EXPECT_EQ(row->pickList()->height(), 3 * PartnerPickList::kItemHeight);
    // The list is placed in window coordinates, so the row's own point is mapped to the window
    // before comparing.
    EXPECT_EQ(row->pickList()->origin(), row->mapTo(window.get(), QPoint(0, 80)));

    QTest::keyClick(fieldOf(row), Qt::Key_Escape);
    EXPECT_FALSE(bm->expandTp);
    EXPECT_FALSE(row->listOpen());
    // One notification for opening and one for closing.
    EXPECT_EQ(bodyTold, 2);
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), depth);
    EXPECT_EQ(row->field()->text(), QStringLiteral("王五"));
    ASSERT_NE(row->summaryLine(), nullptr);
    EXPECT_TRUE(row->summaryLine()->isVisible());

    // The page's own back clears the flag and tells the body: the list closes with it.
    tap(fieldOf(row));
    EXPECT_TRUE(row->listOpen());
    // The flag must change before the body is told, because the row reads it when notified.
    bm->expandTp = false;
    body->notifyListeners();
    EXPECT_FALSE(row->listOpen());

    // Many partners fill the room down to the window's bottom.
    Json many = Json::array();
    // The helper is called by its qualified name because the local `row` hides it.
    for (int i = 0; i < 20; ++i)
        many.push_back(BillHeadRowsFixture::row(100 + i, "c"));
    server.onJson("GET", "base/tp/list", ok(many));
    tap(fieldOf(row));
    EXPECT_EVENTUALLY(!row->pickList()->busy() && row->pickList()->shown().size() == 20);
    EXPECT_EQ(row->pickList()->height(), window->height() - row->pickList()->origin().y());
    // 20 rows are a full page, so the footer still announces more to load.
    EXPECT_EQ(row->pickList()->footer()->shownText(), QStringLiteral("加载中..."));
}

// Loading, pinning and unpinning share one path and differ by method: GET, PUT and DELETE. A tap
// on the pin of an unpinned partner pins it; a pinned one needs a long press.
TEST_F(BillHeadCustomerTest, ThePinPinsAPartnerAndALongPressUnpinsAPinnedOne)
{
    server.onJson("GET", "base/tp/top", ok(Json::array({row(3, "Abc")})));
    server.onJson("GET", "base/tp/list", ok(Json::array({row(5, "Abe")})));
    server.onJson("PUT", "base/tp/top", ok(true));
    server.onJson("DELETE", "base/tp/top", ok(1));
    auto *row = customerRow();
    tap(fieldOf(row));
    EXPECT_EVENTUALLY(!row->pickList()->busy() && row->pickList()->shown().size() == 2);
    ASSERT_TRUE(row->pickList()->isPinned(row->pickList()->shown()[0]));
    ASSERT_FALSE(row->pickList()->isPinned(row->pickList()->shown()[1]));
    const qsizetype pinLoads = server.requestsTo(QStringLiteral("base/tp/top")).size();

    tap(row->pickList()->pinButton(1));
    // Pinning adds the PUT and then a reload of the pins, so at least two new requests are
    // awaited. With one load before, the PUT makes 2 and the reload 3, which is the first count
    // above 1 + 1.
    EXPECT_EVENTUALLY(!row->pickList()->busy() &&
                      server.requestsTo(QStringLiteral("base/tp/top")).size() > pinLoads + 1);
    QList<StandinServer::Request> changes;
    for (const auto &r : server.requestsTo(QStringLiteral("base/tp/top")))
        if (r.method != QStringLiteral("GET"))
            changes << r;
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].method, QStringLiteral("PUT"));
    EXPECT_EQ(changes[0].query.queryItemValue("id"), QStringLiteral("5"));
    // The list was loaded afresh after the pin.
    EXPECT_EQ(listRequests().size(), 2);

    // The server's answer for the pins is fixed, so after the reload partner 3 is still the pinned
    // one on top, and it is the one unpinned below.
    ASSERT_TRUE(row->pickList()->isPinned(row->pickList()->shown()[0]));
    longPress(row->pickList()->pinButton(0), ExIconButton::kLongPressMs);
    EXPECT_EVENTUALLY(!server.requestsTo(QStringLiteral("base/tp/top")).isEmpty() &&
                      server.requestsTo(QStringLiteral("base/tp/top")).last().method != QStringLiteral("GET"));
    const auto last = server.requestsTo(QStringLiteral("base/tp/top")).last();
    EXPECT_EQ(last.method, QStringLiteral("DELETE"));
    EXPECT_EQ(last.query.queryItemValue("id"), QStringLiteral("3"));
}

// The bill's type decides which partners the selector asks for: types 4 and 14 send "1", types 13
// and 2 send "0". The page size is 30 here, against 20 in the drop-down list.
TEST_F(BillHeadCustomerTest, TheChooserOpensTheFullPageSelectorOfTheBillsPartnerKind)
{
    struct Case
    {
        qint64 type;
        const char *typeList;
    };
    for (const Case &c : {Case{4, "1"}, Case{14, "1"}, Case{13, "0"}, Case{2, "0"}}) {
        SCOPED_TRACE(c.type);
        server.clearRequests();
        server.onJson("GET", "base/tp/list", ok(Json::array({row(9, "赵六", "13700003333")})));
        bm->clearTp();
        bodyTold = 0;
        auto *row = customerRow(c.type);
        tap(row->field()->chooser());
        auto *selector = qobject_cast<SuperSelector *>(top());
        ASSERT_NE(selector, nullptr);
        EXPECT_EVENTUALLY(!selector->paging().loading && selector->records().size() == 1);
        const auto sent = server.requestsTo(QStringLiteral("base/tp/list")).last();
        EXPECT_EQ(sent.query.queryItemValue("type_list"), QString::fromLatin1(c.typeList));
        EXPECT_EQ(sent.query.queryItemValue("page_size"), QStringLiteral("30"));
        EXPECT_TRUE(selector->list()->rowText(0).startsWith(QStringLiteral("名称：赵六\n电话：13700003333")));
        if (c.type == 4)
            shot(QStringLiteral("bill_head_customer_selector"));

        const QRect r = selector->list()->rowRect(0);
        // The row's rectangle is tapped on the viewport, the widget that receives the list's mouse
        // events.
        tap(selector->list()->viewport(), r.center());
        EXPECT_EVENTUALLY(top() == host && bm->customer.id == std::optional<qint64>(9));
        EXPECT_EVENTUALLY(row->field()->text() == QStringLiteral("赵六"));
        EXPECT_GE(bodyTold, 1);
        delete row;
    }
}

// What was typed in the selector's search decides the prefill: digits alone go to the phone, text
// with other characters to the name, and blanks open no editor at all.
TEST_F(BillHeadCustomerTest, AddingFromTheSelectorPrefillsANameOrAPhoneAndTakesTheSavedCustomer)
{
    struct Case
    {
        const char *typed;
        bool opens;
        QString name;
        QString tel;
    };
    const QList<Case> cases = {
        {"张三x", true, QStringLiteral("张三x"), QString()},
        {"12345", true, QString(), QStringLiteral("12345")},
        {"   ", false, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *row = customerRow();
        tap(row->field()->chooser());
        auto *selector = qobject_cast<SuperSelector *>(top());
        ASSERT_NE(selector, nullptr);
        EXPECT_EVENTUALLY(!selector->paging().loading);
        selector->searchBox()->setText(QString::fromUtf8(c.typed));
        auto *add = selector->findChild<ExIconButton *>(QStringLiteral("selectorAdd"));
        ASSERT_NE(add, nullptr);
        EXPECT_EVENTUALLY(add->isVisible());
        tap(add);
        // With blanks the selector stays on top, so the test has to leave it by hand before the
        // row is deleted.
        if (!c.opens) {
            EXPECT_EQ(top(), selector);
            Routes::inst().back();
            QApplication::processEvents();
            delete row;
            continue;
        }
        auto *editor = qobject_cast<CustomerInfoPage *>(top());
        ASSERT_NE(editor, nullptr);
        EXPECT_EVENTUALLY(editor->model().telText == c.tel && editor->model().nameText == c.name);
        // Left without saving, the editor gives the selector back and the bill is unchanged.
        Routes::inst().back();
        EXPECT_EVENTUALLY(top() == selector);
        EXPECT_FALSE(bm->customer.id.has_value());
        tap(add);
        // The first editor was closed by the back above, so the pointer must be taken again from
        // the newly opened page.
        editor = qobject_cast<CustomerInfoPage *>(top());
        ASSERT_NE(editor, nullptr);

        // The editor closing with a saved customer closes the selector with it.
        CustomerData saved;
        saved.id = 51;
        saved.name = QStringLiteral("新建客户");
        // The saved customer travels as the result of the back; the selector passes it on by
        // closing too, and the bill takes it.
        Routes::inst().back(QVariant::fromValue(saved));
        EXPECT_EVENTUALLY(top() == host && bm->customer.id == std::optional<qint64>(51));
        EXPECT_EVENTUALLY(row->field()->text() == QStringLiteral("新建客户"));
        // The next case expects a bill without a customer until something is saved.
        bm->clearTp();
        delete row;
    }
}

// With status 1 the field no longer edits: the chooser is hidden and a tap opens the customer's
// details instead of the list. The summary box still opens the statement.
TEST_F(BillHeadCustomerTest, APlacedBillKeepsItsCustomerButOpensItsDetailsAndStatement)
{
    showDebt(4);
    bm->customer = partner(7, QStringLiteral("王五"));
    // Set before the row is built, since the title and the chooser are checked right after
    // construction.
    bm->status = 1;
    server.onJson("GET", "base/customer/list", ok(Json::array({Json{{"id", 7}, {"name", "王五"}}})));
    auto *row = customerRow();
    EXPECT_EQ(row->title()->text(), QStringLiteral("客户（查看详情）"));
    EXPECT_FALSE(row->field()->chooser()->isVisible());

    tap(fieldOf(row));
    EXPECT_FALSE(row->listOpen());
    EXPECT_FALSE(bm->expandTp);
    EXPECT_TRUE(listRequests().isEmpty());
    // The tap reached the row: the customer's details open.
    EXPECT_EVENTUALLY(qobject_cast<CustomerInfoPage *>(top()) != nullptr);
    const auto asked = server.requestsTo(QStringLiteral("base/customer/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().query.queryItemValue("id"), QStringLiteral("7"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == host);

    ASSERT_NE(row->summaryLine(), nullptr);
    tap(row->summaryLine()->findChild<QWidget *>(QStringLiteral("partnerSummaryBox")));
    auto *statement = qobject_cast<StatementDetailPage *>(top());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->args().data.id, std::optional<qint64>(7));
    EXPECT_EQ(statement->args().data.type, std::optional<qint64>(1));
}

// The line needs both a customer and the type's configuration. If either is missing,
// `summaryLine()` is null and a gap widget takes its place.
TEST_F(BillHeadCustomerTest, TheSummaryLineFollowsTheCustomerAndTheTypesConfiguration)
{
    struct Case
    {
        const char *name;
        bool customer;
        bool showDebt;
        bool line;
    };
    const QList<Case> cases = {
        {"no customer", false, true, false},
        {"no summary configured", true, false, false},
        {"a customer with the summary", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration has to be in place before the row is constructed, as the row is
        // checked without any later notification.
        showDebt(4, c.showDebt);
        bm->clearTp();
        if (c.customer) {
            bm->customer = partner(7, QStringLiteral("王五"));
            AcntTotalData acnt;
            acnt.billCount = 3;
            acnt.billTotal = 120;
            acnt.acntCount = 2;
            acnt.acntTotal = 80;
            acnt.debt = 40;
            bm->tpAccount = acnt;
        }
        auto *row = customerRow();
        EXPECT_EQ(row->title()->text(), c.customer ? QStringLiteral("客户（查看详情）") : QStringLiteral("客户"));
        EXPECT_EQ(row->summaryLine() != nullptr, c.line);
        if (!c.line)
            EXPECT_NE(row->findChild<QWidget *>(QStringLiteral("headGap")), nullptr);
        if (c.line)
            EXPECT_EQ(row->summary()->plainText(),
                      QStringLiteral("历史交易 3 单 %1\n收款 2 笔 %2，欠款 %3")
                          .arg(roundToCurrency(120.0), roundToCurrency(80.0), roundToCurrency(40.0)));
        delete row;
    }
}

// `partnerButton` depends on the bill's fields alone, so no fixture is needed. With a partner,
// type 4 at status 0 gives Rebuy while unsaved and None once saved; types 4 and 2 at a later
// status give CashOrPay; types 13 and 14 give None.
TEST(PartnerButton, AnUnsavedDraftOffersRebuyAndAPlacedTradeBillItsShortcut)
{
    struct Case
    {
        qint64 type;
        qint64 status;
        bool saved;
        bool partner;
        PartnerButton button;
    };
    const QList<Case> cases = {
        {4, 0, false, true, PartnerButton::Rebuy},     {4, 0, false, false, PartnerButton::None},
        {6, 0, false, true, PartnerButton::None},      {4, 1, false, true, PartnerButton::CashOrPay},
        {2, 2, false, true, PartnerButton::CashOrPay}, {4, 0, true, true, PartnerButton::None},
        {14, 0, false, true, PartnerButton::None},     {14, 1, false, true, PartnerButton::None},
        {13, 1, true, true, PartnerButton::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 status %2 saved %3 partner %4")
                         .arg(c.type)
                         .arg(c.status)
                         .arg(c.saved)
                         .arg(c.partner)
                         .toStdString());
        BM bm;
        bm.typeId = c.type;
        bm.status = c.status;
        bm.isSaved = c.saved;
        // An id alone makes the bill count as having a partner; no name is needed.
        if (c.partner)
            bm.customer.id = 7;
        EXPECT_EQ(partnerButton(bm), c.button);
    }
}

} // namespace

namespace {
// Destroying the row while a request is pending must detach it from the answer: the late reply may
// neither reach the deleted row nor change the bill.
TEST_F(BillHeadCustomerTest, ARowClosedWhileItsListLoadsLetsTheAnswerGo)
{
    server.on("GET", "base/tp/list", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(ok(Json::array({BillHeadRowsFixture::row(7, "王五")})));
        // A held reply stays at the server until `releaseHeld`, which fixes the order: request
        // sent, row deleted, answer delivered.
        reply.held = true;
        return reply;
    });
    auto *row = customerRow();
    tap(fieldOf(row));
    EXPECT_EVENTUALLY(!listRequests().isEmpty());
    EXPECT_TRUE(row->pickList()->busy());
    delete row;
    // The count of 1 proves that an answer was really still pending when the row went away.
    EXPECT_EQ(server.releaseHeld(), 1);
    settle();
    EXPECT_TRUE(bm->customer.name.value_or(QString()).isEmpty());
}
} // namespace
