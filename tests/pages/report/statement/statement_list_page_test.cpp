/*
 * Drives the customer statement list on the phone screen against a scripted server and compares
 * what the page shows with what it sends. SetUp fixes the clock, clears the remembered choices and
 * scripts three customers and one totals answer; a test that needs other rows replaces that answer
 * before calling openPage. openPage waits until rows and totals are both there, so requests
 * counted after it belong to a finished load. The server's record grows throughout a test, so
 * later steps compare with a count taken beforehand or clear the record first.
 */
#include "pages/report/statement/statement_list_page.h"

#include "pages/bill/info/bill_info_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_list_page_fixture.h"
#include "pages/report/statement/statement_list_page_parts.h"
#include "support/list_row.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Both keys have to match the ones the page uses, because the tests plant values under them and
// read back what the page stored.
const QString kFilterKey = QStringLiteral("statementListFilter");
const QString kQueryKey = QStringLiteral("statementQuery");

// One row of the list answer. The trade figures are the same for each customer, so the worked-out
// debt is the same too, whatever `debt` says. That difference lets a test tell which of the two a
// row uses for its amount and which for its colour.
Json customer(qint64 id, const char *name, double debt, const char *accountTime = nullptr)
{
    Json j{{"id", id},          {"name", name},    {"bill_count", 4}, {"bill_total", 100},
           {"bill_expense", 5}, {"bill_cash", 40}, {"ini_debt", 10},  {"debt", debt}};
    // Without a last trade the key is left out altogether instead of being sent as null.
    if (accountTime)
        j["account_time"] = accountTime;
    return j;
}

// Takes the list by value, so the caller's copy keeps its items. The one prefix covers both
// "page=" and "page_size=".
QStringList withoutPaging(QStringList items)
{
    items.removeIf([](const QString &i) { return i.startsWith(QLatin1String("page")); });
    return items;
}

} // namespace

class StatementListPageTest : public StatementPhoneFixture
{
protected:
    // The base fixture comes first, since the answers below are scripted on the server it
    // provides.
    void SetUp() override
    {
        StatementPhoneFixture::SetUp();
        // Preferences are shared by the whole process, so a filter, sort or search left by an
        // earlier test would change the requests counted here.
        for (const QString &key :
             {kFilterKey, kQueryKey, QStringLiteral("SearchCustomer"), QStringLiteral("SearchCustomer_searchStr")})
            Prefs::getInstance().remove(key);
        // Noon on 10 March is three days and three hours after the second customer's last trade on
        // 7 March at 09:00, which gives the "3天前" a row is expected to show.
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        // The debts cover both colours: 0 for the first customer, more than 0 for the other two.
        // The second one alone has a last trade.
        server.onJson("GET", "report/statement/list",
                      okData(Json::array({customer(1, "甲商行", 0), customer(2, "乙超市", 30, "2026-03-07 09:00:00"),
                                          customer(3, "丙店", 12.5)})));
        // The totals are a request of their own. openPage waits for this answer too, so a test
        // that scripts a failing one would not get past it.
        server.onJson(
            "GET", "report/statement/list/sum",
            okData(
                Json{{"tp_count", 3}, {"ini_debt", 10}, {"bill_total", 100}, {"bill_expense", 5}, {"bill_cash", 40}}));
    }

    void TearDown() override
    {
        // An empty function replaces the fixed time, so that 2026-03-10 does not carry over into
        // later tests.
        TimeUtils::setClock({});
        for (const QString &key :
             {kFilterKey, kQueryKey, QStringLiteral("SearchCustomer"), QStringLiteral("SearchCustomer_searchStr")})
            Prefs::getInstance().remove(key);
        StatementPhoneFixture::TearDown();
    }

    // Opens the page and waits for the first load to end. `rows` counts row widgets, not
    // customers, and has to match the scripted answer. After a timeout the expectation has failed
    // but the method still returns: null if another kind of page is on top, hence the callers'
    // ASSERT_NE.
    StatementListPage *openPage(int rows = 3)
    {
        Routes::inst().to<StatementListPage>(); // not awaited
        StatementListPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<StatementListPage *>(phoneTop())) && !page->loading &&
                          page->rowWidgets().size() == rows && !page->sum().empty());
        return page;
    }

    // The index counts the built row widgets, so it equals the customer's place only while the
    // list is built from its first row. Null when there is no such row.
    static StatementSwipeRow *swipeRow(StatementListPage *page, int index)
    {
        const QList<QWidget *> rows = page->rowWidgets();
        return index < rows.size() ? rows.at(index)->findChild<StatementSwipeRow *>() : nullptr;
    }

    // Holds the row, moves the pointer towards the start by each distance in turn with the button
    // held, and lets go at the last one.
    static void drag(QWidget *w, QPoint from, const QList<int> &distances)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QPoint at = from;
        // Each distance is measured from the press, not from the previous step: {10, 40, 80, 120}
        // ends 120 pixels to the left of `from`, not 250.
        for (const int dx : distances) {
            at = from - QPoint(dx, 0);
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        }
        // Released where the last move ended, so that the release adds no distance of its own.
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }

    // Totals requests since the record was last cleared, the one from opening the page included.
    int sums() const { return int(queries("report/statement/list/sum").size()); }
    // The most recent rows request. It is empty if there was none, so a contains() check on it
    // fails instead of reading past the end.
    QStringList lastList() const
    {
        const QList<QStringList> all = queries("report/statement/list");
        return all.isEmpty() ? QStringList() : all.last();
    }
};

// Only what the filter sets is sent, to the rows and to the totals alike: a fresh filter sends
// the partner kind alone (its status "all" stays home), a remembered one its levels and status.
TEST_F(StatementListPageTest, RequestsCarryOnlyWhatTheRememberedFilterSets)
{
    // `remembered` is what the preferences hold before the page opens, nullopt meaning no entry at
    // all. `filter` is the part of the query expected between the partner kind and the sort.
    struct Case
    {
        const char *name;
        std::optional<Json> remembered;
        QStringList filter;
    };
    TpDrawerData levels;
    levels.levelList = {3, 7};
    levels.status = 0;
    TpDrawerData unreadable = levels;
    // The status in this copy is still well formed; the levels alone are text instead of an array.
    // Since the expected filter is empty, one unreadable field discards the whole remembered
    // filter, not just itself.
    Json broken = unreadable.toJson();
    broken["level_list"] = "3,7";
    const QList<Case> cases{
        {"none", std::nullopt, {}},
        {"levels and status", levels.toJson(), {"status=0", "level_list=3,7"}},
        {"unreadable", broken, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so that the counts of exactly one request below hold for the
        // second and third case too.
        server.clearRequests();
        if (c.remembered)
            Prefs::getInstance().putObject(kFilterKey, *c.remembered);
        else
            Prefs::getInstance().remove(kFilterKey);
        // The preference has to be in place by now, because the first request already carries the
        // remembered filter.
        ASSERT_NE(openPage(), nullptr);
        const QList<QStringList> lists = queries("report/statement/list");
        ASSERT_EQ(lists.size(), 1);
        // Compared as a whole list, so an extra item or a changed order fails as well. The totals
        // query below has neither paging nor sort.
        EXPECT_EQ(lists[0],
                  QStringList({"page=1", "page_size=20", "tp_type=1"}) + c.filter + QStringList{"desc=recent_time"});
        ASSERT_EQ(sums(), 1);
        EXPECT_EQ(queries("report/statement/list/sum")[0], QStringList{"tp_type=1"} + c.filter);
        // Puts a plain label in the page's place, so that the next round opens a new page that
        // reads its filter afresh.
        PageRoutes::inst().removeUntil(new QLabel(QStringLiteral("phone home")));
        QApplication::processEvents();
    }
}

// A row shows the trade and, only with a last trade, how long ago it was; its debt is worked out
// from the figures but coloured by the server's own debt; the head sums all customers.
TEST_F(StatementListPageTest, RowsAndTotalsLine)
{
    StatementListPage *page = openPage();
    ASSERT_NE(page, nullptr);
    keepShot(QStringLiteral("statement_list_page"));
    // Orange is expected where the server's debt is above 0, green where it is 0.
    const QColor orange = QColor::fromRgba(0xFFFF9800);
    const QColor green = QColor::fromRgba(0xFF4CAF50);
    struct Expect
    {
        QString recent; // empty: no line
        QColor colour;
    };
    // In the order of the scripted customers. All three rows show a debt of 75, so the green first
    // row proves that the colour does not follow the amount shown.
    const QList<Expect> expected{{{}, green}, {QStringLiteral("最近交易：3天前"), orange}, {{}, orange}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QWidget *row = page->rowWidgets().at(i);
        auto *trade = row->findChild<SuperRichText *>(QStringLiteral("statementRowTrade"));
        ASSERT_NE(trade, nullptr);
        // 105 is the bill total of 100 plus the expense of 5.
        EXPECT_EQ(trade->plainText(), QStringLiteral("累计交易：4 单 ") + roundToCurrency(105));
        // May be null: a row without a last trade has no such widget, which counts as the empty
        // text here.
        auto *recent = row->findChild<SuperRichText *>(QStringLiteral("statementRowRecent"));
        EXPECT_EQ(recent ? recent->plainText() : QString(), expected[i].recent);
        auto *debt = row->findChild<TotalText *>(QStringLiteral("statementRowDebt"));
        ASSERT_NE(debt, nullptr);
        EXPECT_EQ(debt->amountText(), roundToTotal(75)); // 10 + 100 + 5 - 40
        EXPECT_EQ(debt->amountWidget()->palette().color(QPalette::WindowText), expected[i].colour);
    }
    auto *sum = shownSoon<SuperRichText>(QStringLiteral("statementSumLine"));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->plainText(), QStringLiteral("共 3 家 客户，期初欠款 ") + roundToCurrency(10) +
                                    QStringLiteral("，交易 ") + roundToCurrency(105) + QStringLiteral("，收款 ") +
                                    roundToCurrency(40) + QStringLiteral("，欠款 ") + roundToCurrency(75));
    // Spans outside a marker have a negative marker number. Collecting the others shows that the
    // debt is the one highlighted part of the line.
    QStringList marked;
    for (const MarkedSpan &s : sum->spans())
        if (s.marker >= 0)
            marked << s.text;
    EXPECT_EQ(marked, QStringList{QStringLiteral("欠款 ") + roundToCurrency(75)});
}

// A list of 300 customers scrolled to its middle shows the customers of that place, in order and
// edge to edge, though only the rows near the view are built.
TEST_F(StatementListPageTest, ALongListScrolledToItsMiddleShowsTheCustomersOfThatPlace)
{
    // Answers by page number: pages 1 to 15 hold 20 customers each, any other page is empty. Ids
    // run on across pages, so the last row of page 15 is 14 * 20 + 19 + 1 = 300, and each name
    // tells the place it belongs to.
    server.on("GET", "report/statement/list", [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        Json rows = Json::array();
        for (int i = 0; page >= 1 && page <= 15 && i < StatementListPage::kPageSize; ++i) {
            const int id = (page - 1) * StatementListPage::kPageSize + i + 1;
            rows.push_back(customer(id, ("客户" + std::to_string(id)).c_str(), id));
        }
        return StandinServer::Reply::json(okData(rows));
    });
    StatementListPage *page = openPage(StatementListPage::kPageSize);
    ASSERT_NE(page, nullptr);
    const VirtualRows *column = page->rowColumn();
    // All pages have to be in before the count is checked and the middle is worked out.
    loadEveryPage(page);
    ASSERT_EQ(column->count(), 300);
    showMiddleOf(page);
    const QList<QWidget *> built = page->rowWidgets();
    for (int k = 0; k < built.size(); ++k) {
        auto *name = built.at(k)->findChild<QLabel *>(QStringLiteral("statementRowName"));
        ASSERT_NE(name, nullptr);
        // Places count from 0 and names from 1: with 140 as the first built row, the widget at k =
        // 0 has to read 客户141.
        EXPECT_EQ(name->text(), QStringLiteral("客户%1").arg(column->firstBuilt() + k + 1));
    }
    keepShot(QStringLiteral("statement_list_long_middle"));
}

// The sort menu: the current option again reverses the order, another one starts descending;
// both are remembered and reload the totals, which neither a pull nor the next page does.
TEST_F(StatementListPageTest, SortMenuReversesAndOnlyItAndTheFilterReloadTheTotals)
{
    // Twenty rows fill one page, so that the list has reason to ask for a second, and they are
    // taller than the view, so that it can be scrolled.
    std::vector<Json> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(customer(i, "客户", 1));
    server.onJson("GET", "report/statement/list", okData(Json(twenty)));
    StatementListPage *page = openPage(20);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(sums(), 1);

    // Paging and pulling reload the rows only.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // Until the rows are laid out the bar has no range, and setting it to its maximum would not
    // move it.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(queries("report/statement/list").size() == 2 && !page->loading);
    EXPECT_TRUE(queries("report/statement/list")[1].contains(QStringLiteral("page=2")));
    // The third rows request. The totals count must still be the 1 from opening the page.
    page->pullToRefresh();
    EXPECT_EVENTUALLY(queries("report/statement/list").size() == 3 && !page->loading);
    EXPECT_EQ(sums(), 1);

    // `option` is the place in the sheet and also the stored sort_index; `title` is what the sort
    // button should read afterwards.
    struct Pick
    {
        int option;
        const char *sort;
        bool asc;
        const char *title;
    };
    // The page starts on option 0 descending, so picking 0 turns it to ascending. Option 2 then
    // starts descending although the order just left was ascending.
    const QList<Pick> picks{{0, "asc=recent_time", true, "最近交易"}, {2, "desc=total", false, "销售金额"}};
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.option);
        // Taken before the click, so that the wait below cannot be satisfied by requests of an
        // earlier step.
        const int lists = int(queries("report/statement/list").size());
        const int before = sums();
        click(shownSoon(QStringLiteral("statementSortButton")));
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QString())) && sheet->items().size() == 6);
        if (!sheet)
            return;
        if (p.option == 0)
            keepShot(QStringLiteral("statement_list_page_sort"));
        click(sheet->items().at(p.option));
        EXPECT_EVENTUALLY(queries("report/statement/list").size() > lists && sums() == before + 1 && !page->loading);
        EXPECT_TRUE(lastList().contains(QString::fromLatin1(p.sort))) << (lastList().join(u'&')).toStdString();
        EXPECT_EQ(Prefs::getInstance().getObject(kQueryKey), (Json{{"sort_index", p.option}, {"sort_asc", p.asc}}));
        // Looked up again instead of being kept from before the pick, because the button may have
        // been rebuilt with its new title.
        auto *button = shownSoon(QStringLiteral("statementSortButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->findChild<QLabel *>(), nullptr);
        QStringList texts;
        for (QLabel *l : button->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(p.title))) << (texts.join(u'|')).toStdString();
    }

    // The drawer's apply reloads both, with what it set.
    const int before = sums();
    click(shownSoon(QStringLiteral("statementFilterButton")));
    keepShot(QStringLiteral("statement_list_page_filter"));
    click(shownSoon(QStringLiteral("statementFilterStatus0")));
    click(shownSoon(QStringLiteral("statementFilterApply")));
    EXPECT_EVENTUALLY(sums() == before + 1 && !page->loading);
    EXPECT_TRUE(lastList().contains(QStringLiteral("status=0"))) << (lastList().join(u'&')).toStdString();
    // Whole-list equality shows that the chosen sort stays out of the totals request: it depends
    // on the filter alone.
    EXPECT_EQ(withoutPaging(queries("report/statement/list/sum").last()), (QStringList{"tp_type=1", "status=0"}));
}

// The search marks every hit of the typed text in the phone and the name; a picked customer
// opens its statement with its id, its name and the customer kind.
TEST_F(StatementListPageTest, SearchMarksEveryHitAndOpensThePickedStatement)
{
    // Needs no page. "13813" contains the text at its start and at its end and "老13" contains it
    // once, hence three hits in all.
    const UiSelectorRow row =
        StatementListPage::searchRow(Json{{"id", 9}, {"tel", "13813"}, {"name", "老13"}}, QStringLiteral("13"));
    const QList<MarkedSpan> spans = splitMarked(row.text, {MarkerText(QStringLiteral("┋"), {})});
    QStringList hits;
    QString shown;
    // Joining all spans gives the text without its marker signs, with phone and name side by side;
    // the marked spans alone are the hits.
    for (const MarkedSpan &s : spans) {
        shown += s.text;
        if (s.marker >= 0)
            hits << s.text;
    }
    EXPECT_EQ(shown, QStringLiteral("13813老13"));
    EXPECT_EQ(hits, (QStringList{"13", "13", "13"}));

    server.onJson("GET", "base/customer/list",
                  okData(Json::array({Json{{"id", 9}, {"name", "老13"}, {"tel", "13813"}, {"status", 1}}})));
    StatementListPage *page = openPage();
    ASSERT_NE(page, nullptr);
    click(shownSoon(QStringLiteral("statementSearch")));
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(phoneTop())) && selector->list()->rowCount() == 1);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->list()->rowText(0), QStringLiteral("13813老13"));
    // Rows are reached by index and rectangle instead of as widgets, so the click goes to the
    // viewport at the centre of row 0.
    QTest::mouseClick(selector->list()->viewport(), Qt::LeftButton, {}, selector->list()->rowRect(0).center());
    StatementDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<StatementDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().data.id, std::optional<qint64>(9));
    EXPECT_EQ(detail->args().data.name, std::optional<QString>(QStringLiteral("老13")));
    // The same kind number that the list sends as tp_type=1.
    EXPECT_EQ(detail->args().data.type, std::optional<qint64>(1));
}

// A tap opens the customer's statement; a drag towards the start slides the row open over
// "去收款", which starts a receipt for the customer, and a tap on an open row only closes it.
TEST_F(StatementListPageTest, TapOpensTheStatementAndTheSwipeStartsAReceipt)
{
    StatementListPage *page = openPage();
    ASSERT_NE(page, nullptr);
    StatementSwipeRow *second = swipeRow(page, 1);
    ASSERT_NE(second, nullptr);
    click(second);
    StatementDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<StatementDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().data.id, std::optional<qint64>(2));
    EXPECT_EQ(detail->args().data.name, std::optional<QString>(QStringLiteral("乙超市")));
    PageRoutes::inst().back();
    StatementSwipeRow *third = nullptr;
    // The row is fetched again once the list is back on top, since row widgets from before the
    // detail page may have been replaced.
    EXPECT_EVENTUALLY(phoneTop() == page && (third = swipeRow(page, 2)) && third->isVisible());
    ASSERT_NE(third, nullptr);
    // Starts near the right edge to leave room for a pull of 120 pixels to the left.
    const QPoint from(third->width() - 20, third->height() / 2);
    drag(third, from, {10, 40, 80, 120});
    EXPECT_TRUE(third->isOpen());
    // The row comes to rest at a quarter of its width, not at the 120 pixels it was pulled.
    EXPECT_EQ(third->offset(), third->width() / 4);
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(third->action()->isVisibleTo(third));
    keepShot(QStringLiteral("statement_list_page_swipe"));
    // A tap on the open row closes it and opens nothing.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(20, third->height() / 2));
    EXPECT_FALSE(third->isOpen());
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);

    // Opened a second time, because the tap above closed it and the action can be clicked only
    // beside an open row.
    drag(third, from, {10, 60, 120});
    ASSERT_TRUE(third->isOpen());
    click(third->action());
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    // 14 is the receipt's bill type. With the partner set but no bill id and no bills to follow,
    // the page starts a new bill for customer 3.
    EXPECT_EQ(bill->args().typeId, 14);
    EXPECT_EQ(bill->args().tpId, std::optional<qint64>(3));
    EXPECT_FALSE(bill->args().billId.has_value());
    EXPECT_TRUE(bill->args().nextBillList.isEmpty());
}
