/*
 * Drives the stock query page in a phone page stack and checks both the requests it sends and the
 * texts and pages it shows. The server handlers set in SetUp read rows, found and totals when a
 * request comes in, so a test fills these members first and then calls open(), which waits until
 * the list and the totals have both arrived. Requests pile up over a whole test, so the checks
 * compare against a count taken before the action. Clocks, preferences, warehouses and the camera
 * are shared by the whole process, which is why SetUp sets them and TearDown puts them back.
 */
#include "pages/report/stock/stock_query_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "pages/report/row_texts.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "platform/scanner.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/button/menu_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/price_text.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>

namespace {

// Builds one list row as the server would send it. The fields in extra are written last, so they
// add to the defaults or replace them.
Json stockRow(qint64 id, const std::string &code, double qty, double total, Json extra = Json::object())
{
    // The update time lies two hours before the clock that SetUp fixes at 12:00, which is where
    // the expected "2小时前 更新" comes from.
    Json r{{"id", id},         {"code", code},         {"name", "货" + std::to_string(id)},   {"unit_name", "个"},
           {"stock_qty", qty}, {"stock_total", total}, {"update_time", "2026-12-21 10:00:00"}};
    // An extra with an existing key wins: {"update_time", ""} turns the default time into an empty
    // one, as the row E1 needs.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// The camera of a phone: answers the code it is given.
class FakeCamera : public BarcodeScanner
{
public:
    // Answers at once, without waiting for anything. The code is read when the scan runs, so a
    // test must set it before it taps the scan button.
    QCoro::Task<Outcome> scan(Options) override
    {
        ++scans;
        co_return Outcome{code, std::nullopt};
    }
    QString code;
    // Counts the calls, so that a test can wait for a scan whose empty answer leaves no other
    // trace.
    int scans = 0;
};

} // namespace

// The phone stock query on the phone stack over a home page, against stand-in stock paths.
class StockQueryPageTest : public PhoneScreenFixture
{
protected:
    // The base fixture comes first because the rest relies on its server and navigator. The
    // handlers that capture this read the members anew for each request, so a test may still
    // change them after SetUp.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        AppRouteObserver::routeObserver().observe(PageRoutes::inst().navigatorKey());
        // Cleared before the test as well as after it, since a remembered order or filter would
        // change the very first request.
        clearPrefs();
        // A fixed noon keeps the age shown in each row the same on whatever day the tests run.
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(12, 0)); });
        // A scanner types 10 ms apart, whatever the machine's load.
        BarcodeKeyboardListener::clockUs = [this] { return m_clockUs += 10'000; };
        // Set for each test, because the masking test turns it off.
        Firm::data.viewCostPrice = true;
        // The one warehouse known to the page. Its id 3 is what the tests expect in whse_id and in
        // the arguments of the detail page, and the detail reply below names the same id.
        WhseData w;
        w.id = 3;
        w.name = QStringLiteral("一号仓");
        Firm::warehouseList = {w};
        server.on("GET", "report/stock/list",
                  [this](const StandinServer::Request &r) { return StandinServer::Reply::json(ok(rowsFor(r))); });
        server.on("GET", "report/stock/class_total",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(totals)); });
        // Just the parent 0 has a child, class 5. Asking for the children of 5 gives an empty
        // list, so the class tree ends there.
        server.on("GET", "base/goods_class/list", [](const StandinServer::Request &r) {
            const bool top = r.query.queryItemValue(QStringLiteral("par_id")) == u"0";
            return StandinServer::Reply::json(
                ok(top ? Json::array({Json{{"id", 5}, {"name", "鞋类"}}}) : Json::array()));
        });
        // The stock detail of the goods asked, held in warehouse 3, so that the detail page stays.
        server.on("GET", "report/stock/info", [](const StandinServer::Request &r) {
            // The goods id asked for is sent back, so one handler serves whichever goods a test
            // opens.
            const qint64 id = r.query.queryItemValue(QStringLiteral("goods_id")).toLongLong();
            const Json whse{{"whse_id", 3}, {"whse_name", "一号仓"},  {"qty", 2}, {"price", 1},
                            {"total", 2},   {"detail", Json::array()}};
            return StandinServer::Reply::json(ok(Json{{"goods_id", id},
                                                      {"goods_name", "货"},
                                                      {"sum_qty", 2},
                                                      {"sum_total", 2},
                                                      {"whse_list", Json::array({whse})}}));
        });
        server.onJson("GET", "report/stock/history", ok(Json::array()));
        // One attribute type with one attribute: the filter step waits for the widget
        // goodsFilterAttr_0_0 before it touches the panel.
        server.onJson("GET", "base/attr/package",
                      ok(Json::array({Json{{"type_id", 6},
                                           {"type_name", "材质"},
                                           {"attr_list", Json::array({Json{{"id", 61}, {"name", "棉"}}})}}})));
    }

    // The order matters: held replies are let go and the pages closed while the clocks and the
    // warehouse list still stand, and the base fixture goes last.
    void TearDown() override
    {
        server.releaseHeld();
        // A FakeCamera is a local of the test body and is gone by now, so its pointer is dropped
        // before any more events run.
        BarcodeScanner::setForTest(nullptr);
        // Depth 1 is the home page alone. The loop also ends when back() refuses, so a page that
        // will not close cannot hang the test run.
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        QApplication::processEvents();
        // This hook captures the fixture, so it must be cleared before the fixture is destroyed.
        BarcodeKeyboardListener::clockUs = {};
        TimeUtils::setClock({});
        Firm::warehouseList.clear();
        clearPrefs();
        PhoneScreenFixture::TearDown();
    }

    // Removes what the page remembers between openings. The last key is the search key with a
    // suffix, a separate entry that removing the search key itself would leave in place.
    static void clearPrefs()
    {
        for (const QString &key : {StockQueryPage::kSortKey, StockQueryPage::kFilterKey, StockQueryPage::kSearchKey,
                                   StockQueryPage::kSearchKey + QStringLiteral("_searchStr")})
            Prefs::getInstance().remove(key);
    }

    // Page 1 without a code: the rows of `rows`; a code finds the rows of `found` under it.
    Json rowsFor(const StandinServer::Request &r) const
    {
        // Every page after the first is empty, so the list ends after one page however far it is
        // scrolled.
        if (r.query.queryItemValue(QStringLiteral("page")) != u"1")
            return Json::array();
        const QString code = r.query.queryItemValue(QStringLiteral("barcode"));
        // A missing query item reads as an empty string, so a request without a barcode lands
        // here.
        if (code.isEmpty())
            return rows;
        // A code that is not in found, such as "NONE", gives an empty list, which is how a test
        // gets the "没有找到" case.
        return found.value(code, Json::array());
    }

    // Opens the page and returns it once its first load is complete. The function returns a value,
    // so it cannot use the ASSERT macros, which need a void function; callers check the result for
    // null instead.
    StockQueryPage *open()
    {
        // Counted before the opening, so that in a second opening within one test the requests of
        // the first one do not satisfy the wait.
        const qsizetype lists = listRequests().size(), totalsAsked = totalRequests().size();
        (void)Routes::inst().to<StockQueryPage>();
        StockQueryPage *page = nullptr;
        // The cast is the first operand, so while another page is on top the && stops there and
        // the null pointer is not used.
        EXPECT_EVENTUALLY((page = qobject_cast<StockQueryPage *>(phoneTop())) && page->isVisible() && !page->loading &&
                          page->listProvider->itemCount.has_value() && listRequests().size() > lists &&
                          totalRequests().size() > totalsAsked && page->classTotal().has_value());
        settle();
        return page;
    }

    // Runs the event loop a few turns. It serves checks that nothing happened, for which there is
    // no condition to wait for, and lets the layout come to rest before a picture.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Holds all list requests since the test began, those of the goods search included, as it asks
    // the same path. Tests read first() as the opening's request and last() as the newest.
    QList<StandinServer::Request> listRequests() const
    {
        return server.requestsTo(QStringLiteral("report/stock/list"));
    }
    QList<StandinServer::Request> totalRequests() const
    {
        return server.requestsTo(QStringLiteral("report/stock/class_total"));
    }
    // Gives an empty string for a key that was not sent; has() tells that apart from a key sent
    // empty.
    static QString value(const StandinServer::Request &r, const char *key)
    {
        return r.query.queryItemValue(QString::fromLatin1(key));
    }
    static bool has(const StandinServer::Request &r, const char *key)
    {
        return r.query.hasQueryItem(QString::fromLatin1(key));
    }

    // A press and release at the centre of w through its window, as a finger does.
    static void tap(QWidget *target)
    {
        // A fatal failure leaves just this helper and not the test that called it. A null from
        // backArrow() or shownNamed() ends here as a clear failure rather than a crash.
        ASSERT_NE(target, nullptr);
        EXPECT_EVENTUALLY(target->isVisible());
        QWidget *top = target->window();
        // The click goes to the window and not straight to the widget, so Qt finds the receiver by
        // position. A sheet or page lying over the target would take the click, as it would on a
        // phone.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
        QApplication::processEvents();
    }

    // A keyboard-wedge scanner typing the code and Enter into whatever has the focus.
    void scan(const QString &code)
    {
        // With nothing focused the keys go to the root widget, so a scan works without a text
        // field in view.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : root();
        // Sends one key at a time. The listener's times come from the clock set in SetUp, so the
        // gaps look like a scanner's even on a slow machine.
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The system back key, pressed on whatever has the focus.
    void backKey()
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : root();
        QTest::keyClick(target, Qt::Key_Back);
        QApplication::processEvents();
    }

    // The app bar's back arrow: its child of 44 × 44, shown while a page lies beneath.
    static QWidget *backArrow(StockQueryPage *page)
    {
        // Looks at direct children alone, so a widget of the same size deeper inside the bar is
        // not taken for the arrow.
        for (QWidget *w : page->appBar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->size() == QSize(44, 44))
                return w;
        return nullptr;
    }

    // The texts under a name in every row shown, in order.
    static QStringList rowTexts(StockQueryPage *page, const QString &name)
    {
        return namedTexts(page->rowWidgets(), name);
    }
    // What row i shows under a name: labels and marked texts, the texts of its price and total
    // widgets; empty when it shows nothing of that name.
    static QString rowPart(StockQueryPage *page, int i, const QString &name)
    {
        // value() gives null for a row that does not exist. The marker text keeps that apart from
        // the empty string, which means the row is there but shows nothing under the name.
        QWidget *row = page->rowWidgets().value(i);
        if (!row)
            return QStringLiteral("<no row>");
        // Each lookup needs both the type and the name to match, and the first hit decides. A
        // price or total is read as its title followed by its figure, for example "均价：" and then
        // the average.
        if (auto *p = row->findChild<PriceText *>(name))
            return p->titleLabel()->text() + p->priceLabel()->text();
        if (auto *t = row->findChild<TotalText *>(name))
            return t->titleLabel()->text() + t->amountText();
        if (auto *l = row->findChild<QLabel *>(name))
            return l->text();
        if (auto *t = row->findChild<SuperRichText *>(name))
            return t->text();
        return QString();
    }
    // Reads the totals bar in view, or gives an empty string when none is visible. The ┋ marks
    // around the highlighted figures are part of the text.
    static QString totalsText(StockQueryPage *page)
    {
        SuperRichText *t = nullptr;
        for (SuperRichText *s : page->findChildren<SuperRichText *>(QStringLiteral("stockTotals")))
            if (s->isVisible())
                t = s;
        return t ? t->text() : QString();
    }

    // Searches the widgets of the whole application, so sheets and panels are found wherever they
    // hang in the widget tree. Gives null when nothing of that name is visible.
    static QWidget *shownNamed(const QString &name)
    {
        QWidget *last = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                last = w;
        return last;
    }
    static QList<QWidget *> allShown(const QString &name)
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                out << w;
        // Qt promises no order for allWidgets(), so the hits are sorted by their height on the
        // screen. Index 0 is then the topmost item, and pickSort can choose by position.
        std::sort(out.begin(), out.end(),
                  [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    }

    // Picks an entry of the order sheet by its position. Callers check HasFatalFailure()
    // afterwards, since an ASSERT in here ends the helper but not the test.
    void pickSort(StockQueryPage *page, int index)
    {
        tap(page->sortButton());
        QList<QWidget *> items;
        EXPECT_EVENTUALLY((items = allShown(QStringLiteral("stockSortItem"))).size() == StockQueryPage::kSortCount);
        // Stops before items[index] could reach past the end of a list that did not fill.
        ASSERT_EQ(items.size(), StockQueryPage::kSortCount);
        tap(items[index]);
        // Waits for the sheet to go, so that the next tap lands on the page and not on the sheet.
        EXPECT_EVENTUALLY(allShown(QStringLiteral("stockSortItem")).isEmpty());
    }

    // Picks from the warehouse menu by position; entry 1 is the warehouse with id 3.
    void pickWhse(StockQueryPage *page, int entry)
    {
        MenuButton *button = page->whseMenu()->button();
        tap(button);
        QWidget *list = nullptr;
        // The menu may not be there right after the tap, so the pointer is polled until it is set.
        EXPECT_EVENTUALLY((list = button->menu()) != nullptr);
        ASSERT_NE(list, nullptr);
        const QList<QWidget *> entries = shownMenuEntries(list);
        ASSERT_EQ(entries.size(), 2);
        tap(entries[entry]);
    }

    void pickClass(StockQueryPage *page, int index)
    {
        QWidget *entry = nullptr;
        EXPECT_EVENTUALLY((entry = page->sideBar()->entryWidget(index)) && entry->isVisible());
        tap(entry);
    }

    // Keeps a picture of the root widget, and so of whatever lies over the page too. It is not
    // compared with anything, so a changed look fails no test.
    void shot(StockQueryPage *page, const QString &name) const
    {
        settle();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
        (void)page;
    }

    // One row, asked for without a code, leaves the list on top; it is a code finding a single
    // goods that opens the detail page.
    Json rows = Json::array({stockRow(1, "A01", 10, 25)});
    // The rows to answer for each barcode. A code without an entry counts as not found.
    QMap<QString, Json> found;
    // The answer to every totals request, independent of rows, so the tests can tell the server's
    // totals from sums made out of the rows.
    Json totals{{"stock_count", 3}, {"stock_qty", 12.5}, {"stock_total", 88}, {"sum_qty", 12.5}};

private:
    // Grows by 10,000 microseconds with each reading, so two readings in a row are 10 ms apart.
    qint64 m_clockUs = 0;
};

// Opened with nothing remembered the page asks page 1 of 20 in creation order, descending, over
// every class and warehouse with zero stock listed and packages written out, and the totals of
// that narrowing; the head names the order and the totals bar shows the totals.
TEST_F(StockQueryPageTest, FirstOpeningSendsCreationTimeDescendingOverEverything)
{
    // One row with a photo and one without, so that both the presence and the absence of the photo
    // widget are checked.
    rows = Json::array({stockRow(1, "A01", 10, 25, {{"photo", "goods/a01.png"}}), stockRow(2, "B02", 4, 10)});
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    const StandinServer::Request first = listRequests().first();
    EXPECT_EQ(value(first, "desc"), QStringLiteral("id"));
    // The direction is told by which key is sent, desc or asc, with the field as its value. The
    // other key must be absent.
    EXPECT_FALSE(has(first, "asc"));
    EXPECT_EQ(value(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(value(first, "page_size"), QStringLiteral("20"));
    EXPECT_EQ(value(first, "show_zero"), QStringLiteral("true"));
    EXPECT_EQ(value(first, "show_package"), QStringLiteral("true"));
    EXPECT_EQ(value(first, "show_sku"), QStringLiteral("false"));
    EXPECT_EQ(value(first, "show_whse"), QStringLiteral("false"));
    for (const char *key : {"class_id", "whse_id", "barcode"})
        EXPECT_FALSE(has(first, key)) << key;
    const StandinServer::Request total = totalRequests().first();
    EXPECT_EQ(value(total, "show_zero"), QStringLiteral("true"));
    for (const char *key : {"class_id", "whse_id", "barcode"})
        EXPECT_FALSE(has(total, key)) << key;

    EXPECT_EQ(page->sortIndex(), 0);
    EXPECT_FALSE(page->sortAsc());
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("stockSortTitle"))->text(), QStringLiteral("创建时间"));
    EXPECT_TRUE(page->zeroBox()->value());
    EXPECT_EQ(page->classData().id.get(), 0);
    EXPECT_EQ(page->whseId(), 0);
    EXPECT_EQ(rowTexts(page, QStringLiteral("stockName")), (QStringList{"A01货1", "B02货2"}));
    EXPECT_EQ(rowTexts(page, QStringLiteral("stockQty")), (QStringList{"┋10┋个", "┋4┋个"}));
    // The average is the total over the quantity: 25 / 10 = 2.5. The expected text goes through
    // the same rounding helper as the app's figures, so it does not fix a number of decimals.
    EXPECT_EQ(rowPart(page, 0, QStringLiteral("stockAvgPrice")), "均价：" + roundToPrice(2.5));
    EXPECT_EQ(rowPart(page, 0, QStringLiteral("stockAmount")), "金额：" + roundToTotal(25.0));
    EXPECT_EQ(rowPart(page, 0, QStringLiteral("stockUpdated")), QStringLiteral("2小时前 更新"));
    EXPECT_NE(page->rowWidgets().first()->findChild<QWidget *>(QStringLiteral("stockPhoto")), nullptr);
    EXPECT_EQ(page->rowWidgets().at(1)->findChild<QWidget *>(QStringLiteral("stockPhoto")), nullptr);
    // These are the figures of totals and not sums of the rows, which would give a quantity of 14
    // and an amount of 35.
    EXPECT_EQ(totalsText(page), "分类款数：┋3┋  数量：┋" + roundToQty(12.5) + "┋  金额：" + roundToTotal(88.0));
    shot(page, QStringLiteral("stock_query_page"));
}

// Each row shows what its figures allow: no average without stock, the quantity over the packages
// of a several-package goods, largest first, and no age for a time that is empty or does not read.
TEST_F(StockQueryPageTest, RowsShowWhatTheirFiguresAllow)
{
    // A box holds 12 pieces, so the 30 pieces of P3 split into 2 × 12 + 6 and read "2箱6个". The
    // units are listed smallest first, while the text names the largest first.
    const Json specs = Json::array(
        {Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1}}, Json{{"id", 2}, {"name", "箱"}, {"unit_rate", 12}}});
    rows = Json::array({stockRow(1, "Z0", 0, 0),
                        stockRow(2, "P3", 30, 60, {{"unit_type", 3}, {"spec_list", specs}, {"unit_name", "个"}}),
                        stockRow(3, "E1", 1, 1, {{"update_time", ""}}),
                        stockRow(4, "U1", 1, 1, {{"update_time", "明天"}})});
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rowWidgets().size(), 4);
    // An empty expected text means the part is missing or blank. Z0 has no quantity to divide by,
    // so its average shows the title alone, while its amount still shows zero.
    const struct
    {
        int row;
        const char *part;
        QString shown;
    } cases[] = {
        {0, "stockAvgPrice", QStringLiteral("均价：")},
        {0, "stockAmount", "金额：" + roundToTotal(0.0)},
        {0, "stockPackages", QString()},
        {1, "stockAvgPrice", "均价：" + roundToPrice(2.0)},
        {1, "stockPackages", QStringLiteral("2箱6个")},
        {2, "stockUpdated", QString()},
        {3, "stockUpdated", QString()},
        {3, "stockAmount", "金额：" + roundToTotal(1.0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + c.part);
        EXPECT_EQ(rowPart(page, c.row, QString::fromLatin1(c.part)), c.shown);
    }
    shot(page, QStringLiteral("stock_query_rows"));
}

// Without the cost right every average price and amount is "***", in the rows and the totals bar.
TEST_F(StockQueryPageTest, WithoutTheCostRightPricesAndAmountsAreMasked)
{
    // Switched off before the page opens, so the rows are built without the right from the start.
    Firm::data.viewCostPrice = false;
    rows = Json::array({stockRow(1, "A01", 10, 25), stockRow(2, "B02", 4, 10)});
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowPart(page, i, QStringLiteral("stockAvgPrice")), QStringLiteral("均价：***"));
        EXPECT_EQ(rowPart(page, i, QStringLiteral("stockAmount")), QStringLiteral("金额：***"));
    }
    // The class count and the quantity stay readable; the amount alone is masked.
    EXPECT_EQ(totalsText(page), "分类款数：┋3┋  数量：┋" + roundToQty(12.5) + "┋  金额：***");
}

// Picking the current order again flips it; picking another sorts by it descending. Each pick
// reloads the list only, and the order survives a new opening of the page.
TEST_F(StockQueryPageTest, SortPicksFlipOrStartDescendingAndSurviveReopening)
{
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    const qsizetype totalsAsked = totalRequests().size();
    // Entry 0 is the order already in use after a first opening, so picking it flips id from
    // descending to ascending.
    pickSort(page, 0);
    ASSERT_FALSE(HasFatalFailure());
    // The count runs from the start of the test: the opening made the first request and this pick
    // the second.
    EXPECT_EVENTUALLY(listRequests().size() == 2 && !page->loading);
    EXPECT_EQ(value(listRequests().last(), "asc"), QStringLiteral("id"));
    EXPECT_FALSE(has(listRequests().last(), "desc"));
    EXPECT_TRUE(page->sortAsc());

    // Another entry starts descending again, although the order before it was ascending.
    pickSort(page, 3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(listRequests().size() == 3 && !page->loading);
    EXPECT_EQ(value(listRequests().last(), "desc"), QStringLiteral("stock_qty"));
    EXPECT_EQ(page->sortIndex(), 3);
    EXPECT_FALSE(page->sortAsc());
    pickSort(page, 3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(listRequests().size() == 4 && !page->loading);
    EXPECT_EQ(value(listRequests().last(), "asc"), QStringLiteral("stock_qty"));
    EXPECT_EQ(totalRequests().size(), totalsAsked);
    // A preference that was never saved becomes an empty Json and fails the comparison, instead of
    // reading an empty optional.
    EXPECT_EQ(Prefs::getInstance().getObject(StockQueryPage::kSortKey).value_or(Json()),
              (Json{{"sort_index", 3}, {"sort_asc", true}}));

    // The page is really closed and a new one opened, so the order below can come just from the
    // saved preference.
    tap(backArrow(page));
    EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 1);
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(value(listRequests().last(), "asc"), QStringLiteral("stock_qty"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("stockSortTitle"))->text(), QStringLiteral("库存数量"));
    tap(page->sortButton());
    EXPECT_EVENTUALLY(allShown(QStringLiteral("stockSortItem")).size() == StockQueryPage::kSortCount);
    shot(page, QStringLiteral("stock_query_sort_sheet"));
}

// The zero box, the warehouse, the class and the filter each reload both the list from page 1 and
// the totals with the new narrowing; a scanned code reloads the list only.
TEST_F(StockQueryPageTest, TotalsFollowZeroWarehouseClassAndFilterButNotTheCode)
{
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    struct Step
    {
        const char *name;
        std::function<void()> act;
        const char *key;
        const char *sent;
        bool totals;
    };
    // The steps run on one page and build on each other, which the checks after the loop rely on.
    // The code "C7" has no entry in found, so it gives an empty list and no detail page covers the
    // screen.
    const Step steps[] = {
        {"zero box", [&] { tap(page->zeroBox()); }, "show_zero", "false", true},
        {"warehouse", [&] { pickWhse(page, 1); }, "whse_id", "3", true},
        {"class", [&] { pickClass(page, 1); }, "class_id", "5", true},
        {"filter",
         [&] {
             tap(page->filterButton());
             // The panel starts again from the page's filter when the attributes arrive.
             EXPECT_EVENTUALLY(shownNamed(QStringLiteral("goodsFilterAttr_0_0")) != nullptr);
             settle();
             QWidget *inUse = nullptr;
             EXPECT_EVENTUALLY((inUse = shownNamed(QStringLiteral("goodsFilterStatus1"))) != nullptr);
             tap(inUse);
             tap(shownNamed(QStringLiteral("goodsFilterApply")));
         },
         "status", "1", true},
        {"code", [&] { scan(QStringLiteral("C7")); }, "barcode", "C7", false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Taken anew before each step, so that each is judged by its own requests.
        const qsizetype lists = listRequests().size(), totalsAsked = totalRequests().size();
        s.act();
        EXPECT_EVENTUALLY(listRequests().size() > lists && !page->loading);
        EXPECT_EQ(value(listRequests().last(), s.key), QString::fromLatin1(s.sent));
        EXPECT_EQ(value(listRequests().last(), "page"), QStringLiteral("1"));
        if (s.totals) {
            // Exactly one more totals request, so a choice that asked for the totals twice would
            // fail here.
            EXPECT_EVENTUALLY(totalRequests().size() == totalsAsked + 1);
            EXPECT_EQ(value(totalRequests().last(), s.key), QString::fromLatin1(s.sent));
            EXPECT_FALSE(has(totalRequests().last(), "barcode"));
        } else {
            // Gives a wrongly sent totals request time to arrive before the count is checked.
            settle();
            EXPECT_EQ(totalRequests().size(), totalsAsked);
        }
    }
    // Every choice made before still narrows the last list.
    const StandinServer::Request last = listRequests().last();
    EXPECT_EQ(value(last, "show_zero"), QStringLiteral("false"));
    EXPECT_EQ(value(last, "whse_id"), QStringLiteral("3"));
    EXPECT_EQ(value(last, "class_id"), QStringLiteral("5"));
    EXPECT_EQ(value(last, "status"), QStringLiteral("1"));
}

// A totals answer overtaken by a later choice is dropped: the bar shows the latest narrowing's.
TEST_F(StockQueryPageTest, ALateTotalsAnswerIsDropped)
{
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    // Takes the place of the handler from SetUp, after the opening has had its normal answer. A
    // request without a warehouse gets 99 and is held back; one with a warehouse gets 7 at once.
    server.on("GET", "report/stock/class_total", [](const StandinServer::Request &r) {
        const bool all = !r.query.hasQueryItem(QStringLiteral("whse_id"));
        StandinServer::Reply reply =
            StandinServer::Reply::json(ok(Json{{"stock_count", all ? 99 : 7}, {"stock_qty", 1}, {"stock_total", 1}}));
        reply.held = all;
        return reply;
    });
    tap(page->zeroBox());
    // The first request must have reached the server before the warehouse is picked, or there
    // would be no earlier answer to overtake.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    pickWhse(page, 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(page->classTotal() && page->classTotal()->stockCount == 7);
    // The old answer of 99 now arrives after the 7 is already shown.
    server.releaseHeld();
    const qsizetype asked = totalRequests().size();
    EXPECT_EVENTUALLY(server.heldCount() == 0);
    settle();
    // No further request was made, so the 7 below was kept and not fetched again after being
    // overwritten.
    EXPECT_EQ(totalRequests().size(), asked);
    EXPECT_EQ(page->classTotal()->stockCount, 7);
    EXPECT_TRUE(totalsText(page).startsWith(QStringLiteral("分类款数：┋7┋"))) << totalsText(page).toStdString();
}

// A code typed by the scanner or read by the camera narrows the list: one goods found opens its
// stock in the warehouse in view at once; several show under the banner; none shows the banner
// ending in "没有找到" over the empty list. An empty camera answer changes nothing.
TEST_F(StockQueryPageTest, ACodeOpensItsOnlyGoodsOrShowsTheBanner)
{
    // "ONE" finds a single goods, "TWO" finds two, and "NONE" is left out so that it finds
    // nothing.
    found[QStringLiteral("ONE")] = Json::array({stockRow(8, "O8", 2, 4)});
    found[QStringLiteral("TWO")] = Json::array({stockRow(8, "O8", 2, 4), stockRow(9, "O9", 1, 1)});
    FakeCamera camera;
    BarcodeScanner::setForTest(&camera);
    const struct
    {
        const char *name;
        bool byCamera;
        const char *code;
        std::optional<qint64> opened;
        int rowsShown;
        const char *banner;
    } cases[] = {
        {"one by scanner", false, "ONE", 8, 1, "筛选：ONE"},
        {"one by camera", true, "ONE", 8, 1, "筛选：ONE"},
        {"several", false, "TWO", std::nullopt, 2, "筛选：TWO"},
        {"none", true, "NONE", std::nullopt, 0, "筛选：NONE，没有找到"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StockQueryPage *page = open();
        ASSERT_NE(page, nullptr);
        // With warehouse 3 chosen first, the detail page can be checked for receiving the
        // warehouse in view, and not 0 for no choice.
        pickWhse(page, 1);
        EXPECT_EVENTUALLY(page->whseId() == 3 && !page->loading);
        // Counted after the reload for the warehouse, so the single extra request below belongs to
        // the code.
        const qsizetype lists = listRequests().size();
        if (c.byCamera) {
            camera.code = QString::fromLatin1(c.code);
            tap(page->scanButton());
        } else {
            scan(QString::fromLatin1(c.code));
        }
        EXPECT_EVENTUALLY(listRequests().size() == lists + 1 && !page->loading &&
                          page->barcode() == QString::fromLatin1(c.code));
        EXPECT_EQ(value(listRequests().last(), "barcode"), QString::fromLatin1(c.code));
        if (c.opened) {
            StockQueryInfoPage *info = nullptr;
            EXPECT_EVENTUALLY((info = qobject_cast<StockQueryInfoPage *>(phoneTop())) != nullptr);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->args().goodsId, *c.opened);
            EXPECT_EQ(info->args().whseId, 3);
            // Going back must show the list still narrowed by the code, with its banner; the
            // checks after this branch cover that for the opened goods too.
            PageRoutes::inst().back();
            EXPECT_EVENTUALLY(phoneTop() == page);
        } else {
            settle();
            EXPECT_EQ(phoneTop(), page);
        }
        EXPECT_EVENTUALLY(int(page->rowWidgets().size()) == c.rowsShown);
        EXPECT_EVENTUALLY(page->banner()->isVisible());
        EXPECT_EQ(page->bannerText(), QString::fromUtf8(c.banner));
        // Grown in whole for the picture.
        EXPECT_EVENTUALLY(page->bannerScale() == 1.0);
        if (c.rowsShown == 0) {
            EXPECT_EVENTUALLY(page->emptyPicture() && page->emptyPicture()->isVisible());
            EXPECT_NE(page->emptyPicture()->findChild<QLabel *>(QStringLiteral("stockEmptyText")), nullptr);
            shot(page, QStringLiteral("stock_query_not_found"));
        } else if (!c.opened) {
            shot(page, QStringLiteral("stock_query_banner"));
        }
        // A tap on the banner drops the code and reloads the list without it.
        tap(page->banner());
        EXPECT_EVENTUALLY(page->barcode().isEmpty() && !page->loading && page->banner()->isHidden());
        EXPECT_FALSE(has(listRequests().last(), "barcode"));
        tap(backArrow(page));
        EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 1);
    }
    // Counted before the opening, so the one extra request expected at the end is the opening's
    // own and the empty camera answer added none.
    const qsizetype lists = listRequests().size();
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    camera.code.clear();
    const int scans = camera.scans;
    tap(page->scanButton());
    EXPECT_EVENTUALLY(camera.scans == scans + 1);
    settle();
    EXPECT_EQ(listRequests().size(), lists + 1);
    EXPECT_TRUE(page->barcode().isEmpty());
}

// A back press undoes one thing at a time: the class first, then the code, and only then closes
// the page, once; by the back key as by the app bar's arrow.
TEST_F(StockQueryPageTest, BackUndoesTheClassThenTheCodeThenCloses)
{
    // Two hits keep the list on top. With a single hit the detail page would open and take the
    // back presses meant for this page.
    found[QStringLiteral("TWO")] = Json::array({stockRow(8, "O8", 2, 4), stockRow(9, "O9", 1, 1)});
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back arrow");
        StockQueryPage *page = open();
        ASSERT_NE(page, nullptr);
        const auto back = [&] {
            if (byKey)
                backKey();
            else
                tap(backArrow(page));
        };
        // Both a class and a code are set, so that each back press has something different to
        // undo.
        pickClass(page, 1);
        EXPECT_EVENTUALLY(page->classData().id.get() == 5 && !page->loading);
        scan(QStringLiteral("TWO"));
        EXPECT_EVENTUALLY(page->barcode() == u"TWO" && !page->loading && page->rowWidgets().size() == 2);

        qsizetype lists = listRequests().size(), totalsAsked = totalRequests().size();
        back();
        EXPECT_EVENTUALLY(listRequests().size() == lists + 1 && !page->loading);
        EXPECT_EQ(phoneTop(), page);
        EXPECT_EQ(page->classData().id.get(), 0);
        EXPECT_EQ(page->barcode(), QStringLiteral("TWO"));
        EXPECT_FALSE(has(listRequests().last(), "class_id"));
        EXPECT_EQ(value(listRequests().last(), "barcode"), QStringLiteral("TWO"));
        // The class narrows the totals, so undoing it asks for them again as well.
        EXPECT_EVENTUALLY(totalRequests().size() == totalsAsked + 1);

        lists = listRequests().size();
        back();
        EXPECT_EVENTUALLY(listRequests().size() == lists + 1 && !page->loading);
        EXPECT_EQ(phoneTop(), page);
        EXPECT_TRUE(page->barcode().isEmpty());
        EXPECT_FALSE(has(listRequests().last(), "barcode"));

        // A QPointer turns null when its object is deleted, so the wait below shows that the page
        // is gone and not merely hidden.
        const QPointer<StockQueryPage> alive(page);
        back();
        EXPECT_EVENTUALLY(alive.isNull());
        // The home page is still there, so the last press closed one page and no more.
        EXPECT_EQ(PageRoutes::inst().navigatorKey()->depth(), 1);
    }
}

// While the stock detail covers the page its scanner is off, and a code typed then changes
// nothing; back on top the scanner counts again.
TEST_F(StockQueryPageTest, TheScannerPausesWhileAPageCoversIt)
{
    found[QStringLiteral("TWO")] = Json::array({stockRow(8, "O8", 2, 4), stockRow(9, "O9", 1, 1)});
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->rowWidgets().first());
    StockQueryInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = qobject_cast<StockQueryInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 1);
    // No warehouse was chosen in this test, and the detail page gets 0 for that.
    EXPECT_EQ(info->args().whseId, 0);
    EXPECT_TRUE(page->covered());
    EXPECT_FALSE(page->listener()->listening());
    const qsizetype lists = listRequests().size();
    scan(QStringLiteral("TWO"));
    settle();
    EXPECT_EQ(listRequests().size(), lists);
    EXPECT_TRUE(page->barcode().isEmpty());

    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page) << PageRoutes::inst().routeNames().join(u',').toStdString();
    EXPECT_FALSE(page->covered());
    EXPECT_TRUE(page->listener()->listening());
    // The same code that did nothing before now works, so it was the covering page that silenced
    // it and not the code itself.
    scan(QStringLiteral("TWO"));
    EXPECT_EVENTUALLY(page->barcode() == u"TWO" && !page->loading && page->rowWidgets().size() == 2);
}

// The goods search asks the stock list 30 at a time with the typed text; each row shows its stock,
// and a pick opens that goods' stock over the search, which stays beneath.
TEST_F(StockQueryPageTest, TheGoodsSearchOpensTheStockOverItself)
{
    // Replaces the selector's timed pause: the delay is ignored and the callback is queued on the
    // event loop, so the search runs without real waiting. Queued on the context object, it is
    // dropped if that object is deleted first.
    SuperSelector::startPause = [](int, QObject *context, std::function<void()> then) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
    };
    rows = Json::array({stockRow(1, "A01", 10, 25), stockRow(2, "B02", 4, 10)});
    StockQueryPage *page = open();
    ASSERT_NE(page, nullptr);
    pickWhse(page, 1);
    EXPECT_EVENTUALLY(page->whseId() == 3 && !page->loading);
    const qsizetype lists = listRequests().size();
    tap(page->searchButton());
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(phoneTop())) && selector->records().size() == 2);
    ASSERT_NE(selector, nullptr);
    // The page and the search ask the same path, so the search's first request is found by its
    // position. Its page size of 30 also tells it from the page's 20.
    const StandinServer::Request asked = listRequests().at(lists);
    EXPECT_EQ(value(asked, "page_size"), QStringLiteral("30"));
    typeText(selector->searchBox()->field(), QStringLiteral("B0"));
    EXPECT_EVENTUALLY(value(listRequests().last(), "q") == u"B0" && !selector->paging().loading);
    EXPECT_EQ(selector->list()->rowText(1), "B02货2\n库存：" + roundToQty(4.0));
    settle();
    root()->grab().save(artefactPath(QStringLiteral("stock_query_search.png")));

    // The row's rectangle is in the coordinates of the list's viewport, so the click is sent
    // there.
    const QRect second = selector->list()->rowRect(1);
    QTest::mouseClick(selector->list()->viewport(), Qt::LeftButton, {}, second.center());
    StockQueryInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = qobject_cast<StockQueryInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 2);
    // The warehouse was chosen on the page beneath, and the search hands it on to the detail page.
    EXPECT_EQ(info->args().whseId, 3);
    // The selector still belongs to the navigator while the detail page covers it, so going back
    // can return to it.
    EXPECT_TRUE(PageRoutes::inst().navigatorKey()->isAncestorOf(selector));
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == selector);
    // The hook is shared by the whole process, so the normal pause is put back for other tests.
    SuperSelector::startPause = {};
}
