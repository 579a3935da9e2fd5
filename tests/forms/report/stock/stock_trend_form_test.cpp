#include "forms/report/stock/stock_trend_form.h"

#include "forms/bill/bill_list_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "pages/base/goods/goods_info_page.h"
#include "forms/report/report_form_fixture.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/helper/grid_format.h"

#include <QChartView>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Late December makes the default 20 days run over the end of the year: day 12 is already 1
// January 2027.
const QDate kToday(2026, 12, 20);

QString dayText(int day)
{
    return kToday.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

Json order(const QString &date, double qty)
{
    return Json{{"date", date.toStdString()}, {"qty", qty}};
}

// The limits are 0 unless given. Code and name are built from the id, so goods 1 has the code
// "G1".
Json trendRow(qint64 id, double stock, double avg, Json orders, double lower = 0, double upper = 0)
{
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"unit_name", "个"},
                {"stock_qty", stock},
                {"avg_sale", avg},
                {"lower_limit", lower},
                {"upper_limit", upper},
                {"order_list", std::move(orders)},
                {"date", "2026-12-20"}};
}

StockTrendData record(const Json &j)
{
    return StockTrendData::read(j);
}

// A missing day also reads as 0, because an invalid QVariant converts to 0. Whether a day exists
// has to be tested with contains().
double at(const QVariantMap &row, int day)
{
    return row.value(QStringLiteral("date_%1").arg(day)).toDouble();
}

} // namespace

// The projection alone: a day takes the first order entry written exactly in the firm's pattern.
TEST(StockTrendProjection, ProjectsFromStockAverageAndFirstOrderOfEachDay)
{
    const QDateTime now(kToday, QTime(10, 0));
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    struct Case
    {
        const char *name;
        Json orders;
        // No value takes the average from the record, here 12.5, while 0.0 overrides it with zero.
        // The two must not be treated alike.
        std::optional<double> avg;
        // The expected stock of each day from today on; its length is also the number of days
        // asked from the projection.
        std::vector<double> days;
    };
    // Day 0 is the stock plus that day's order, with no average taken off: 50 + 4 = 54. Each later
    // day takes the previous one, subtracts the average and adds its own order, so an order of 30
    // on day 2 gives 50, 37.5, 37.5 - 12.5 + 30 = 55, then 42.5. With two entries for day 1 only
    // the first counts: 50 - 12.5 + 10 = 47.5. The result may go below zero.
    const std::vector<Case> cases = {
        {"an order on day 2", Json::array({order(dayText(2), 30)}), std::nullopt, {50, 37.5, 55, 42.5}},
        {"no orders is a straight line", Json::array(), std::nullopt, {50, 37.5, 25, 12.5, 0, -12.5}},
        {"a second entry of a date is not counted", Json::array({order(dayText(1), 10), order(dayText(1), 99)}),
         std::nullopt, {50, 47.5, 35}},
        {"an order on day 0 adds to the stock", Json::array({order(dayText(0), 4)}), std::nullopt, {54, 41.5}},
        {"another date pattern never matches",
         Json::array({order(kToday.addDays(1).toString(QStringLiteral("yyyy/MM/dd")), 30),
                      order(kToday.addDays(2).toString(QStringLiteral("dd-MM-yyyy")), 30)}),
         std::nullopt, {50, 37.5, 25}},
        {"an average of 0 accumulates the orders", Json::array({order(dayText(1), 5), order(dayText(3), 2)}), 0.0,
         {50, 55, 55, 57}},
    };
    for (const Case &c : cases) {
        const QVariantMap row =
            StockTrendForm::buildRowData(record(trendRow(7, 50, 12.5, c.orders)), int(c.days.size()), now, fmt, c.avg);
        for (size_t i = 0; i < c.days.size(); ++i)
            EXPECT_DOUBLE_EQ(at(row, int(i)), c.days[i]) << c.name << " day " << i;
        // The day after the last one must have no key, so exactly the requested number of days was
        // written.
        EXPECT_FALSE(row.contains(QStringLiteral("date_%1").arg(c.days.size()))) << c.name;
        EXPECT_EQ(row.value(QStringLiteral("id")).toLongLong(), 7);
    }
    // Two digits are read as one number, and a field that is not a day column gives no value at
    // all.
    EXPECT_EQ(StockTrendForm::dayOf(QStringLiteral("date_5")), 5);
    EXPECT_EQ(StockTrendForm::dayOf(QStringLiteral("date_12")), 12);
    EXPECT_EQ(StockTrendForm::dayOf(QStringLiteral("avg_sale")), std::nullopt);
}

// The form as the tab of its module against the stand-in, on a fixed today.
class StockTrendFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return QDateTime(kToday, QTime(10, 0)); });
        // The grid formats are shared by the whole program, so they go back to their defaults
        // before a form is opened.
        gridFormats() = GridFormats();
        Prefs::getInstance().remove(StockTrendForm::kDaysKey);
        setReportPath(QStringLiteral("report/stock/trend"));
        placeList(2600, StockTrendForm::kGridKey);
        // Registers the form's own module and those of the pages it can open: the order list, the
        // stock details and the goods page.
        addModule(StockTrendForm::kModule, QStringLiteral("StockTrendForm"), std::nullopt);
        addModule(601, QStringLiteral("BillListForm"), std::nullopt);
        addModule(402, QStringLiteral("StockQueryInfoForm"), std::nullopt);
        addModule(101, QStringLiteral("GoodsInfoPage"), std::nullopt);
        // Goods 1 has stock, an order and limits; goods 2 has no stock and falls by 1 a day.
        // Together they cover both colours and both outcomes of the stock detail entry.
        rows = Json::array({trendRow(1, 50, 12.5, Json::array({order(dayText(2), 30)}), 60, 500),
                            trendRow(2, 0, 1, Json::array())});
        // A test that needs other goods assigns rows before it calls open().
        serveRows(rows);
        server.onJson("GET", "bill/list", ok(Json::array()));
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        // Removed after the base teardown, since a form stores its day count when it closes and
        // could otherwise leave it to the next test.
        Prefs::getInstance().remove(StockTrendForm::kDaysKey);
        TimeUtils::setClock({});
    }

    StockTrendForm *open(size_t rowCount = 2)
    {
        auto *form = openTab<StockTrendForm>(QStringLiteral("StockTrendForm"), rowCount);
        QApplication::processEvents();
        return form;
    }

    // Reads the cell's value, not its displayed text, so rounding for display does not affect the
    // comparison.
    static double number(StockTrendForm *form, int row, const QString &field)
    {
        return form->gridCtrl().rows()[size_t(row)]->cell(field)->value().toDouble();
    }

    // Looks in the columns held by the grid's state, which are separate from the controller's own
    // list that the day count test inspects. Gives null if the field has no column.
    static DataColumnPtr shownColumn(StockTrendForm *form, const QString &field)
    {
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == field)
                return c;
        return nullptr;
    }
    static bool hasColumn(StockTrendForm *form, const QString &field) { return shownColumn(form, field) != nullptr; }

    // A null button ends only this helper, not the calling test, because ASSERT_NE returns from
    // the function it stands in.
    void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }

    // The form's own entries of the row menu opened on the cell.
    QStringList menuOn(StockTrendForm *form, int row, const QString &field)
    {
        // The names come back in the order of the list below, whatever their order in the panel.
        // An entry missing from the menu is simply missing from the result.
        clickCell(form, row, field, Qt::RightButton);
        FormGridController &ctrl = form->gridCtrl();
        EXPECT_EVENTUALLY(ctrl.menuSheet.panel() != nullptr);
        QStringList names;
        if (QWidget *panel = ctrl.menuSheet.panel())
            for (const char *name : {"stockDetailEntry", "orderBillEntry", "goodsDetailEntry"})
                if (panel->findChild<ExIconButton *>(QString::fromLatin1(name)))
                    names << QString::fromLatin1(name);
        return names;
    }

    // Closes every tab, as the user does; the forms go at once.
    void closeTabs()
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        // Deferred deletions do not run by themselves in a test without a main event loop. Running
        // them here lets the forms store their day count before the caller reads it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    static void selectTab(QWidget *form)
    {
        // Finds the tab by its content. If the widget is in no tab, the selection stays as it is.
        const QList<FormTab> &all = tabs().tabs();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].content == form)
                tabs().select(i);
        QApplication::processEvents();
    }

    // The shown widget of the name anywhere in the application.
    template <class T = QWidget> static T *visible(const QString &name)
    {
        // All top-level windows are searched because a dialog need not be a child of the test's
        // window. Hidden widgets of the same name are skipped, and null is returned when none is
        // shown.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (T *w : top->findChildren<T *>(name))
                if (w->isVisible())
                    return w;
        return nullptr;
    }

    Json rows;
};

// The first page asks with the start filters; the rows carry the projection, its colours and the
// first row drawn in the chart, whose floor drops to the lower limit while its top stays.
TEST_F(StockTrendFormTest, LoadsProjectsAndChartsTheFirstRow)
{
    auto *form = open();
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request &r = pages()[0];
    EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
    EXPECT_EQ(value(r, "page_size"), QStringLiteral("30"));
    EXPECT_EQ(value(r, "only_order"), QStringLiteral("true"));
    // Filters that are not set are left out of the request, not sent empty.
    for (const char *absent : {"whse_id", "q", "asc", "desc"})
        EXPECT_FALSE(has(r, absent)) << absent;

    EXPECT_EQ(form->days(), StockTrendForm::kDefaultDays);
    const std::vector<double> expected = {50, 37.5, 55, 42.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("date_%1").arg(i)), expected[size_t(i)]) << i;
    // 20 days are numbered 0 to 19, so there is no date_20.
    EXPECT_TRUE(hasColumn(form, QStringLiteral("date_19")));
    EXPECT_FALSE(hasColumn(form, QStringLiteral("date_20")));
    EXPECT_EQ(column(form, QStringLiteral("date_0"))->title, QStringLiteral("12-20"));
    EXPECT_EQ(column(form, QStringLiteral("date_3"))->title, QStringLiteral("12-23"));

    // Green above 0, orange-red at 0 or below.
    EXPECT_EQ(view(form, 0, "date_0").color, QColor::fromRgba(StockTrendForm::kAboveColor));
    // Goods 2 starts at exactly 0, which already counts as the lower side of the colour rule.
    EXPECT_EQ(view(form, 1, "date_0").color, QColor::fromRgba(StockTrendForm::kBelowColor));
    EXPECT_EQ(view(form, 1, "date_3").color, QColor::fromRgba(StockTrendForm::kBelowColor));
    EXPECT_TRUE(view(form, 0, "avg_sale").bold);

    EXPECT_EVENTUALLY(form->chartRow() == form->gridCtrl().rows()[0]);
    ASSERT_EQ(form->chartPoints().size(), 20);
    // A point's x is the day number and its y the projected stock, so the order on day 2 shows as
    // a peak at 55.
    EXPECT_EQ(form->chartPoints()[2], QPointF(2, 55));
    // Day 19: 55 - 17 × 12.5 = -157.5 is the lowest; the lower limit 60 lies above it and changes nothing.
    EXPECT_DOUBLE_EQ(form->chartLow(), -157.5);
    EXPECT_DOUBLE_EQ(form->chartHigh(), 55) << "the upper limit 500 does not raise the top";
    ASSERT_NE(form->chart(), nullptr);
    artefactShot(form, QStringLiteral("stock_trend_form_crossing"));

    // The second goods never falls below its lower limit of 0 … its line starts at 0 and falls.
    clickCell(form, 1, QStringLiteral("code"));
    EXPECT_EVENTUALLY(form->chartRow() == form->gridCtrl().rows()[1]);
    // Both limits of goods 2 are 0, so its line alone sets the range: from 0 on day 0 down to -19
    // on day 19.
    EXPECT_DOUBLE_EQ(form->chartHigh(), 0);
    EXPECT_DOUBLE_EQ(form->chartLow(), -19);
    artefactShot(form, QStringLiteral("stock_trend_form"));
}

// A lower limit below every projected value pulls the floor down to it.
TEST_F(StockTrendFormTest, LowerLimitBelowTheLinePullsTheFloorDown)
{
    // Without orders the stock goes from 100 to 81 by day 19. The lower limit of 20 lies under
    // that and becomes the floor, whereas the upper limit of 900 leaves the top at 100.
    rows = Json::array({trendRow(3, 100, 1, Json::array(), 20, 900)});
    auto *form = open(1);
    EXPECT_EVENTUALLY(form->chartRow() != nullptr);
    EXPECT_DOUBLE_EQ(form->chartLow(), 20);
    EXPECT_DOUBLE_EQ(form->chartHigh(), 100);

    // Choosing the reference line redraws the chart and asks nothing.
    MenuButton *menu = form->referenceMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton);
    EXPECT_EVENTUALLY(menu->menu() && menu->menu()->isVisible());
    ASSERT_NE(menu->menu(), nullptr);
    const auto entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
    ASSERT_EQ(entries.size(), 3);
    // Kept only to compare addresses: after the choice the form shows a new chart view, so this
    // pointer must not be used to reach the old one.
    QChartView *before = form->chart();
    QTest::mouseClick(entries[1], Qt::LeftButton);
    EXPECT_EVENTUALLY(form->reference() == StockTrendForm::Reference::lower);
    EXPECT_EQ(menu->label(), QStringLiteral("库存下限"));
    EXPECT_NE(form->chart(), before);
    // Still only the request from opening the form.
    EXPECT_EQ(pages().size(), 1);
}

// Plus and minus re-project the kept records without a request, within 10 to 40 days; minus takes
// the projection's last day wherever its column stands; a stored count outside the range is clamped
// and the count is stored when the form closes.
TEST_F(StockTrendFormTest, DayCountStaysWithinItsRangeAndAsksNothing)
{
    // stored is put into the preferences, opened is the count after clamping, and after is the
    // count once plus or minus was pressed.
    struct Case
    {
        qint64 stored;
        int opened;
        bool plus;
        int after;
    };
    // 45 opens as 40 and plus cannot go beyond it; 40 goes down to 39. 3 opens as 10 and minus
    // cannot go below it; 10 goes up to 11. So each limit is tried both from outside and as a
    // place to leave.
    for (const Case c : {Case{45, 40, true, 40}, Case{40, 40, false, 39}, Case{3, 10, false, 10}, Case{10, 10, true, 11}}) {
        // The preference must be written before the form is opened for the form to start from it.
        Prefs::getInstance().putInt(StockTrendForm::kDaysKey, c.stored);
        auto *form = open();
        EXPECT_EQ(form->days(), c.opened) << c.stored;
        // Requests pile up over the passes of the loop, so each pass compares with its own
        // starting number.
        const qsizetype before = pages().size();
        press(c.plus ? form->dayEditor()->plusButton() : form->dayEditor()->minusButton());
        EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 2);
        EXPECT_EQ(form->days(), c.after) << c.stored;
        EXPECT_EQ(pages().size(), before) << "a day change sends nothing";
        EXPECT_TRUE(hasColumn(form, QStringLiteral("date_%1").arg(c.after - 1))) << c.stored;
        EXPECT_FALSE(hasColumn(form, QStringLiteral("date_%1").arg(c.after))) << c.stored;
        // The export and the print read the controller's list: it holds each day once.
        for (int day : {c.after - 1, c.after}) {
            const QString field = QStringLiteral("date_%1").arg(day);
            const auto n = std::count_if(form->gridCtrl().columns->begin(), form->gridCtrl().columns->end(),
                                         [&field](const DataColumnPtr &col) { return col->field == field; });
            EXPECT_EQ(n, day < c.after ? 1 : 0) << c.stored << " " << field.toStdString();
        }
        EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("date_2")), 55);
        if (c.after == 11) {
            const DataColumnPtr added = shownColumn(form, QStringLiteral("date_10"));
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->width, 70);
            // Day 2 stands at 55 and no later order follows, so day 10 is 55 - 8 × 12.5 = -45.
            EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("date_10")), 55 - 8 * 12.5);
            EXPECT_FALSE(view(form, 0, "date_10").color.has_value()) << "an added day has no colour";
        }
        // Closing stores the count that is checked next, and the following pass then starts
        // without an open tab. The form pointer is invalid from here on.
        closeTabs();
        EXPECT_EQ(Prefs::getInstance().getInt(StockTrendForm::kDaysKey), c.after);
    }
}

// A filter change asks again from page 1, with its keys.
TEST_F(StockTrendFormTest, FiltersAskAgain)
{
    auto *form = open();
    auto *box = form->findChild<ExCheckBox *>(QStringLiteral("stockTrendOnlyOrder"));
    ASSERT_NE(box, nullptr);
    // The filter is on at the start, so one click switches it off, and the key then disappears
    // from the request.
    QTest::mouseClick(box->box(), Qt::LeftButton);
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    EXPECT_FALSE(has(pages().last(), "only_order"));
    typeInto(form->searchEditor(), QStringLiteral("G1"));
    EXPECT_EVENTUALLY(pages().size() == 3 && !form->gridCtrl().isLoading());
    EXPECT_EQ(value(pages().last(), "q"), QStringLiteral("G1"));
    // The search starts again at page 1, and the switched-off filter stays off.
    EXPECT_EQ(value(pages().last(), "page"), QStringLiteral("1"));
}

// The average edit re-projects its row only, sends nothing, and a rebuild shows the record's again.
TEST_F(StockTrendFormTest, EditedAverageStaysInItsRow)
{
    auto *form = open();
    EXPECT_EVENTUALLY(form->chartRow() == form->gridCtrl().rows()[0]);
    const qsizetype before = pages().size();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("avg_sale"));
    QWidget *dialog = nullptr;
    // The dialog is looked up again on each poll, and the assignment inside the condition keeps
    // the pointer that was found last.
    EXPECT_EVENTUALLY((dialog = visible(QStringLiteral("inputDialog"))) != nullptr);
    ASSERT_NE(dialog, nullptr);
    auto *field = qobject_cast<QLineEdit *>(visible<TextEditor>(QStringLiteral("inputField"))->field());
    ASSERT_NE(field, nullptr);
    // The dialog starts with the row's present average in its display format.
    EXPECT_EQ(field->text(), roundToTotal(12.5));
    field->selectAll();
    // The field is left empty, and confirming it counts as an average of 0.
    QTest::keyClick(field, Qt::Key_Backspace);
    click(visible(QStringLiteral("inputOk")));
    EXPECT_EVENTUALLY(number(form, 0, QStringLiteral("avg_sale")) == 0);
    // With nothing sold per day the stock stays at 50 until the order on day 2 lifts it to 50 + 30
    // = 80.
    const std::vector<double> accumulated = {50, 50, 80, 80};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("date_%1").arg(i)), accumulated[size_t(i)]) << i;
    EXPECT_EQ(form->chartPoints()[3], QPointF(3, 80)) << "the chart follows the edit";
    EXPECT_DOUBLE_EQ(number(form, 1, QStringLiteral("date_1")), -1) << "the other row keeps its own";
    EXPECT_EQ(pages().size(), before);

    // One more day makes the form project all rows anew from the kept records. The edited average
    // was never written into its record, so 12.5 and the old day 1 value of 50 - 12.5 = 37.5
    // return.
    press(form->dayEditor()->plusButton());
    EXPECT_EVENTUALLY(form->days() == 21 && !form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 2);
    EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("avg_sale")), 12.5);
    EXPECT_DOUBLE_EQ(number(form, 0, QStringLiteral("date_1")), 37.5);
}

// Off a day cell the menu offers the stock and goods details; on a day cell also the orders, which
// open the placed purchase and sales orders of the goods from today to that day's end.
TEST_F(StockTrendFormTest, RowMenuAndOrdersOfADay)
{
    auto *form = open();
    EXPECT_EQ(menuOn(form, 0, QStringLiteral("name")),
              (QStringList{QStringLiteral("stockDetailEntry"), QStringLiteral("goodsDetailEntry")}));
    // The first menu has to be closed before the next one opens, as menuOn() waits for a panel and
    // would be satisfied by the old one.
    form->gridCtrl().menuSheet.close();
    QApplication::processEvents();
    EXPECT_EQ(menuOn(form, 0, QStringLiteral("date_5")),
              (QStringList{QStringLiteral("stockDetailEntry"), QStringLiteral("orderBillEntry"),
                           QStringLiteral("goodsDetailEntry")}));
    formgrid::tapMenu(form->gridCtrl(), "orderBillEntry");
    auto *list = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, (QList<qint64>{3, 6}));
    EXPECT_EQ(list->args().billStatus, 1);
    ASSERT_TRUE(list->args().drawerData.has_value());
    const BillListDrawerData &f = *list->args().drawerData;
    // The range begins at midnight although the clock stands at 10:00, and it ends with the last
    // second of the clicked day, here 25 December.
    EXPECT_EQ(f.begDate, QDateTime(kToday, QTime(0, 0, 0)));
    EXPECT_EQ(f.endDate, QDateTime(kToday.addDays(5), QTime(23, 59, 59)));
    ASSERT_EQ(f.goodsList.size(), 1);
    EXPECT_EQ(f.goodsList[0].id.get(), 1);

    // A double click on a day cell opens the same list for that day.
    selectTab(form);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("date_2"));
    // Asking for a tab other than the first list makes sure a second one was opened, not the
    // existing one found again.
    EXPECT_EVENTUALLY(dynamic_cast<BillListForm *>(tabs().selectedContent()) != nullptr &&
                      tabs().selectedContent() != list);
    auto *second = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->args().drawerData->endDate, QDateTime(kToday.addDays(2), QTime(23, 59, 59)));
}

// A goods without stock opens no stock detail and says why.
TEST_F(StockTrendFormTest, StockDetailOfAGoodsWithoutStockToasts)
{
    // Row 1 is goods 2 with a stock of 0.
    auto *form = open();
    clickCell(form, 1, QStringLiteral("name"));
    clickCell(form, 1, QStringLiteral("name"), Qt::RightButton);
    formgrid::tapMenu(form->gridCtrl(), "stockDetailEntry");
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("当前货品在默认仓库没有库存")));
    // The trend form is still the selected tab, so no detail was opened.
    EXPECT_EQ(tabs().selectedContent(), form);
}

// Each page's records are kept: a day change after scrolling re-projects every loaded page without a
// request, a further page and a new server sort ask again.
TEST_F(StockTrendFormTest, KeptPagesAreReprojectedAndASortAsksAgain)
{
    Json all = Json::array();
    // Goods i has a stock of 10 × i, which lets a row be recognised by its value. With 30 rows to
    // a page, 35 goods make one full page and a second one of 5.
    for (int i = 1; i <= 35; ++i)
        all.push_back(trendRow(i, 10 * i, 1, Json::array()));
    // Answers in place of the route set up by the fixture. The goods are captured by value, and
    // the requested page is cut out: page 2 gives the indices 30 to 34.
    server.on("GET", "report/stock/trend", [all](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        Json slice = Json::array();
        for (int i = (page - 1) * 30; i < std::min(35, page * 30); ++i)
            slice.push_back(all[size_t(i)]);
        return StandinServer::Reply::json(ok(slice));
    });
    auto *form = open(30);
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 35 && !form->gridCtrl().isLoading())
;
    ASSERT_EQ(form->gridCtrl().rows().size(), 35u);
    ASSERT_EQ(pages().size(), 2);
    EXPECT_EQ(value(pages()[1], "page"), QStringLiteral("2"));

    press(form->dayEditor()->minusButton());
    // Asks for at least 30 rows because the second page may not be back in the grid until it is
    // scrolled to again.
    EXPECT_EVENTUALLY(form->days() == 19 && !form->gridCtrl().isLoading() && form->gridCtrl().rows().size() >= 30);
    EXPECT_EQ(pages().size(), 2) << "the day change sends nothing";
    // Row 29 is goods 30 with 300 in stock; at 1 a day, 18 days leave 282.
    EXPECT_DOUBLE_EQ(number(form, 29, QStringLiteral("date_18")), 300 - 18);
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 35 && !form->gridCtrl().isLoading());
    ASSERT_EQ(form->gridCtrl().rows().size(), 35u);
    EXPECT_EQ(pages().size(), 2) << "the kept second page is projected again";
    EXPECT_DOUBLE_EQ(number(form, 34, QStringLiteral("date_18")), 350 - 18);
    EXPECT_FALSE(hasColumn(form, QStringLiteral("date_19")));

    // Sorting goes to the server, so the kept pages do not serve here: the list starts again at
    // page 1, in descending order on the first click, with the order filter still sent.
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("avg_sale"));
    EXPECT_EVENTUALLY(pages().size() == 3 && !form->gridCtrl().isLoading());
    EXPECT_EQ(value(pages().last(), "desc"), QStringLiteral("avg_sale"));
    EXPECT_EQ(value(pages().last(), "page"), QStringLiteral("1"));
    EXPECT_EQ(value(pages().last(), "only_order"), QStringLiteral("true"));
}

// A goods with stock opens its stock detail in the default warehouse, and its goods page floats.
TEST_F(StockTrendFormTest, DetailsOfAGoodsWithStock)
{
    // The default warehouse is shared by the whole program. It is set before the detail is opened,
    // and its id 4 has to arrive in the detail's arguments.
    Firm::defaultWarehouse = WhseData{};
    Firm::defaultWarehouse->id = 4;
    // Both pages ask the server when they open; empty answers are enough, since only the opening
    // and the arguments are checked.
    server.onJson("GET", "report/stock/info", ok(Json::object()));
    server.onJson("GET", "base/goods/info", ok(Json::array()));
    auto *form = open();
    clickCell(form, 0, QStringLiteral("name"), Qt::RightButton);
    formgrid::tapMenu(form->gridCtrl(), "stockDetailEntry");
    auto *detail = dynamic_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 1);
    EXPECT_EQ(detail->args().whseId, 4);
    ASSERT_TRUE(tabs().selectedIndex().has_value());
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("库存详情"));
    // Taken back as soon as the detail has been checked, because the rest of the test does not
    // need it.
    Firm::defaultWarehouse.reset();

    // The stock detail is now the selected tab, so the trend form has to be selected again for the
    // next right click.
    selectTab(form);
    clickCell(form, 0, QStringLiteral("name"), Qt::RightButton);
    formgrid::tapMenu(form->gridCtrl(), "goodsDetailEntry");
    // The goods page is looked for on top of the navigator instead of among the tabs, and going
    // back afterwards closes it.
    EXPECT_EVENTUALLY(qobject_cast<GoodsInfoPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
}
