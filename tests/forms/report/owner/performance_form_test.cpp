/*
 * Runs the staff performance report in a window against one list of staff rows and checks its
 * header sums, doughnut, legend, grid, sort sheet, detail page and export. SetUp serves the member
 * rows, which a test may replace before open() makes the first request. Choosing a sort entry or a
 * period sends a new list request, and choose() waits for it and for the sheet to vanish, so each
 * test continues on settled data. Header, legend and doughnut follow the chosen sort field, so
 * many expected values are shares of that field's sum.
 */
#include "forms/report/owner/performance_form.h"

#include "forms/report/report_form_fixture.h"
#include "widgets/grid/form_grid_test_support.h"
#include "pages/report/owner/performance_info_page.h"
#include "support/shown_widget.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/button/ex_button.h"
#include "widgets/list/list_sheet.h"

#include <QFileInfo>
#include <QPieSeries>
#include <QTemporaryDir>
#include <QPieSlice>
#include <QVariantAnimation>

namespace {

// Only the figures the tests reckon with are parameters; the defaults give each person a profit of
// 10 and a quantity of 3, and the remaining columns are the same for everybody.
Json staff(qint64 id, const std::string &name, double saleTotal, double profit = 10, double qty = 3)
{
    return Json{{"id", id},          {"name", name},         {"sale_bill_count", 2}, {"sale_qty", qty},
                {"sale_total", saleTotal}, {"back_qty", 1},  {"back_total", 5},      {"profit", profit},
                {"return_money", 0}};
}

QStringList legend(PerformanceForm *form, const char *part)
{
    // The part is the object name of a label inside each legend item. An item without such a label
    // is skipped, so a missing one shows up as a shorter list.
    QStringList texts;
    for (QWidget *item : form->legendItems())
        if (auto *l = item->findChild<QLabel *>(QString::fromLatin1(part)))
            texts << l->text();
    return texts;
}

QList<double> sections(PerformanceForm *form)
{
    // The raw slice values are fractions, so 50% appears as 0.5.
    QList<double> values;
    for (QPieSlice *s : form->doughnut()->series()->slices())
        values << s->value();
    return values;
}

} // namespace

// Fixture with a list and a detail answer ready. The staff in rows are served as they stand when
// the request arrives, which lets a test exchange them without registering a new handler.
class PerformanceFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/performance/list"));
        placeList(1400, PerformanceForm::kGridKey);
        addModule(PerformanceForm::kModule, QStringLiteral("PerformanceForm"), std::nullopt);
        // The header sums are expected with this sign, as in "¥100".
        m_configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        // The sales amounts add up to 100, so shares equal the amounts: 50%, 30% and 20%. The
        // profits cover a positive, a negative and a zero value and add up to 8.5.
        rows = Json::array({staff(1, "张三", 50, 12.5), staff(2, "李四", 30, -4), staff(3, "王五", 20, 0)});
        serveRows(rows);
        // Needed by the tests that double-click a row, since the detail page asks for it at once.
        // With an empty bill list the page has nothing further to load.
        server.onJson("GET", "report/performance/info",
                      ok(Json{{"bill_list", Json::array()},
                              {"goods_list", Json::array({{{"id", 1}, {"name", "牛奶"}, {"total", 40}}})},
                              {"tp_list", Json::array({{{"id", 3}, {"name", "客户甲"}, {"total", 50}}})}}));
    }

    // The count must be the number of rows the server will give, 0 for a failed list.
    PerformanceForm *open(size_t count)
    {
        return openTab<PerformanceForm>(QStringLiteral("PerformanceForm"), count);
    }

    QStringList lastQuery() const
    {
        const auto list = pages();
        // Without a request the result is an empty list, as back() on an empty list is undefined.
        return list.isEmpty() ? QStringList() : items(list.back());
    }

    // Can return null when no sheet with its five entries turns up, so callers assert on it before
    // use. The sheet is looked up afresh in each round of the wait.
    ShowListWidget *openSheet(PerformanceForm *form)
    {
        pressButton(form, QStringLiteral("performanceSort"));
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 5);
        return sheet;
    }

    // Chooses the sort entry of the index in the sheet and waits for the new list.
    void choose(PerformanceForm *form, int index)
    {
        // Counted before the sheet opens, so the wait below sees exactly the one request the
        // choice causes.
        const qsizetype before = pages().size();
        ShowListWidget *sheet = openSheet(form);
        ASSERT_NE(sheet, nullptr);
        // Valid indexes are 0 to 4: amount, quantity, profit, number of bills, returned amount.
        // Outside them value() gives null and the next line would crash.
        QWidget *item = sheet->items().value(index);
        clickInWindow(item->window(), item->mapTo(item->window(), item->rect().center()));
        EXPECT_EVENTUALLY(pages().size() == before + 1 &&
                          !form->gridCtrl().isLoading());
        // The sheet must be gone before a test chooses again, or the next lookup could find this
        // old one.
        EXPECT_EVENTUALLY(findShown<ShowListWidget>() == nullptr);
    }

    // A picture once the doughnut's animation has ended, when pictures are asked for.
    void chartShot(QWidget *w, const QString &name)
    {
        // Leaves early in normal runs, which saves the wait for the animation.
        if (qEnvironmentVariableIsEmpty("ERP_SHOT_DIR"))
            return;
        QTest::qWait(450);
        shot(w, name);
    }

    // Has to be set before open() to take effect on the first list; later changes need a new
    // request.
    Json rows;
};

TEST_F(PerformanceFormTest, OpensForAllTimeWithSharesOfTheSalesAmount)
{
    PerformanceForm *form = open(3);
    chartShot(m_window.get(), QStringLiteral("performance_form"));

    // The sort is the whole query: all time sends no start or end, and no page number is sent
    // either.
    EXPECT_EQ(lastQuery(), QStringList{QStringLiteral("desc=sale_total")});
    ASSERT_NE(form->periodCombo(), nullptr);
    EXPECT_EQ(form->periodCombo()->timeType(), TimeScopeType::all);
    EXPECT_EQ(form->sortButton()->width() >= PerformanceForm::kSortButtonWidth, true);

    EXPECT_EQ(form->countText()->plainText(), QStringLiteral("统计人数 \n3"));
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售金额\n¥100"));
    EXPECT_EQ(legend(form, "performanceLegendName"), (QStringList{"张三", "李四", "王五"}));
    // Each share is the person's amount over the sum, such as 30 / 100 = 30%.
    EXPECT_EQ(legend(form, "performanceLegendShare"), (QStringList{"50%", "30%", "20%"}));
    EXPECT_EQ(sections(form), (QList<double>{0.5, 0.3, 0.2}));
    EXPECT_EQ(form->doughnut()->size(), QSize(100, 100));
    for (QWidget *item : form->legendItems())
        EXPECT_EQ(item->size(), QSize(140, 20));

    // A profit of zero leaves the cell blank, while a negative one keeps its sign.
    expectCells(form, {{0, "name", "张三"}, {0, "sale_total", "50"}, {1, "profit", "-4"}, {2, "profit", ""},
                       {0, "sale_bill_count", "2"}});
}

TEST_F(PerformanceFormTest, EverySortChoiceTurnsTheOrderRound)
{
    PerformanceForm *form = open(3);
    struct Step
    {
        int index;
        const char *query;
        const char *title;
    };
    // The direction flips with each choice, whichever field it falls on. From the opening "desc"
    // the first choice gives "asc", the second "desc", and the change to profit gives "asc" again
    // and doesn't start over.
    const Step steps[] = {{1, "asc=sale_qty", "销售数量"}, {1, "desc=sale_qty", "销售数量"}, {2, "asc=profit", "销售毛利"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.query);
        choose(form, s.index);
        EXPECT_EQ(lastQuery(), QStringList{QString::fromLatin1(s.query)});
        auto *title = form->sortButton()->findChild<QLabel *>(QStringLiteral("performanceSortTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(s.title));
    }
    // The profit sum: 12.5 - 4 + 0.
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售毛利\n¥8.5"));
}

TEST_F(PerformanceFormTest, SortSheetMarksTheChosenEntry)
{
    PerformanceForm *form = open(3);
    ShowListWidget *sheet = openSheet(form);
    ASSERT_NE(sheet, nullptr);
    shot(sheet->window(), QStringLiteral("performance_sort_sheet"));
    // It hangs 16 below the sort button.
    EXPECT_EQ(sheet->offset(), form->sortButton()->mapTo(form->window(), QPoint(0, form->sortButton()->height())).y() +
                                   PerformanceForm::kSheetGap);
    QStringList titles;
    for (QWidget *item : sheet->items()) {
        EXPECT_EQ(item->height(), PerformanceForm::kSheetItemHeight);
        titles << item->findChild<SuperRichText *>(QStringLiteral("performanceSortItemTitle"))->plainText();
    }
    // "销售" leads each item once.
    EXPECT_EQ(titles, (QStringList{"销售金额", "销售数量", "销售毛利", "销售笔数", "销售退货金额"}));
    // The opening sort is by sales amount, entry 0, so only that entry carries the mark.
    EXPECT_NE(sheet->items()[0]->findChild<QLabel *>(QStringLiteral("performanceSortReverse")), nullptr);
    EXPECT_EQ(sheet->items()[1]->findChild<QLabel *>(QStringLiteral("performanceSortReverse")), nullptr);
    // Closing without a choice changes nothing.
    clickInWindow(sheet->window(), QPoint(sheet->width() / 2, sheet->height() - 5));
    EXPECT_EVENTUALLY(findShown<ShowListWidget>() == nullptr);
    // Still just the opening request, and the direction is still descending: opening the sheet
    // must not flip it, only a choice does.
    EXPECT_EQ(pages().size(), 1);
    EXPECT_FALSE(form->ascending());
}

TEST_F(PerformanceFormTest, NothingSoldGivesEqualSectionsAndZeroShares)
{
    // With a sum of 0 a share would be 0 / 0. The legend has to show 0%, and the doughnut gets the
    // value 1 for each person so that a ring with equal parts remains.
    rows = Json::array({staff(1, "张三", 0), staff(2, "李四", 0)});
    PerformanceForm *form = open(2);
    EXPECT_EQ(legend(form, "performanceLegendShare"), (QStringList{"0%", "0%"}));
    EXPECT_EQ(sections(form), (QList<double>{1, 1}));
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售金额\n¥0"));
}

TEST_F(PerformanceFormTest, NegativeShareIsAnEmptySectionWithItsComputedShare)
{
    // The profits add up to 20, so the shares are 30 / 20 = 150% and -10 / 20 = -50%. A slice
    // can't be negative, so the second one becomes 0 while the legend keeps the computed figure.
    rows = Json::array({staff(1, "张三", 50, 30), staff(2, "李四", 30, -10)});
    PerformanceForm *form = open(2);
    // Entry 2 is the profit; by sales amount, the opening sort, both shares would be positive.
    choose(form, 2);
    EXPECT_EQ(legend(form, "performanceLegendShare"), (QStringList{"150%", "-50%"}));
    EXPECT_EQ(sections(form), (QList<double>{1.5, 0}));
}

TEST_F(PerformanceFormTest, EleventhStaffMemberTakesTheFirstColour)
{
    rows = Json::array();
    // Eleven people, one more than there are colours, so index 10 starts the colours over while
    // index 9 still has one of its own.
    for (int i = 0; i < 11; ++i)
        rows.push_back(staff(i + 1, "员工" + std::to_string(i + 1), 10));
    PerformanceForm *form = open(11);
    const QList<QWidget *> items = form->legendItems();
    ASSERT_EQ(items.size(), 11);
    const auto swatch = [](QWidget *item) {
        return item->findChild<QWidget *>(QStringLiteral("performanceLegendSwatch"))->palette().color(QPalette::Window);
    };
    EXPECT_EQ(swatch(items[10]), QColor::fromRgba(0xFF716DA3));
    EXPECT_EQ(swatch(items[9]), QColor::fromRgba(0xFFA09E6D));
    // Legend and doughnut must agree, or the reader would match a slice to the wrong person.
    EXPECT_EQ(form->doughnut()->series()->slices()[10]->color(), QColor::fromRgba(0xFF716DA3));
}

TEST_F(PerformanceFormTest, WithoutTheCostRightProfitsAreMasked)
{
    // Set before the form opens, so its first cells are masked already.
    Firm::data.viewCostPrice = false;
    PerformanceForm *form = open(3);
    expectCells(form, {{0, "profit", "***"}, {0, "sale_total", "50"}});
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售金额\n¥100"));
    // The header sum is only masked when it is a sum of profits: by sales amount it still showed
    // ¥100.
    choose(form, 2);
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售毛利\n***"));
}

TEST_F(PerformanceFormTest, DoubleClickOpensTheStaffMembersPerformanceForTheFormsPeriod)
{
    PerformanceForm *form = open(3);
    // Row 1 is 李四 with id 2 and profit -4, values that differ from the first row's, so a detail
    // opened for the wrong row would be noticed.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("name"));
    PerformanceInfoPage *page = nullptr;
    // Waits for the request as well as for the page, because the first recorded request is read
    // below without a further check.
    EXPECT_EVENTUALLY((page = findShown<PerformanceInfoPage>()) != nullptr &&
                      !sent("GET", QStringLiteral("report/performance/info")).isEmpty());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().data.id, 2);
    EXPECT_EQ(page->args().data.name.get(), QStringLiteral("李四"));
    EXPECT_EQ(page->args().data.profit.get(), -4);
    EXPECT_FALSE(page->args().startTime);
    EXPECT_FALSE(page->args().endTime);
    // All time: both ends travel without a value.
    EXPECT_EQ(items(sent("GET", QStringLiteral("report/performance/info")).front()),
              (QStringList{"page=1", "page_size=10", "start_time=", "end_time=", "owner_id=2"}));
    // The page has to finish its loading before the picture is taken and the test ends.
    EXPECT_EVENTUALLY(!page->loading() && page->noMore());
    chartShot(page->window(), QStringLiteral("performance_info_page"));
}

TEST_F(PerformanceFormTest, APeriodTravelsToTheListAndTheDetail)
{
    PerformanceForm *form = open(3);
    ExButton *month = periodEntry(form->periodCombo(), QStringLiteral("本月"));
    ASSERT_NE(month, nullptr);
    QTest::mouseClick(month, Qt::LeftButton);
    EXPECT_EVENTUALLY(pages().size() == 2 &&
                      !form->gridCtrl().isLoading());
    ASSERT_TRUE(form->start() && form->end());
    // Only the day is fixed, so the test holds in whatever month it runs.
    EXPECT_EQ(form->start()->date().day(), 1);
    // The expected times come from the form itself, in the format the client uses for queries, so
    // list and form must agree; the sort stays last.
    EXPECT_EQ(lastQuery(), (QStringList{"start_time=" + jsonValueText(queryTime(*form->start())),
                                        "end_time=" + jsonValueText(queryTime(*form->end())), "desc=sale_total"}));

    // Another row and column than in the test before: any cell tried so far opens the detail, here
    // for id 1.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("sale_total"));
    PerformanceInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = findShown<PerformanceInfoPage>()) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().startTime, form->start());
    EXPECT_EQ(page->args().endTime, form->end());
    EXPECT_EQ(page->args().data.id, 1);
}

TEST_F(PerformanceFormTest, AFurtherPageShowsNothingAndAsksNothing)
{
    rows = Json::array();
    // A full page of rows, so that their number alone doesn't tell the grid it has reached the
    // end.
    for (int i = 0; i < PerformanceForm::kPageSize; ++i)
        rows.push_back(staff(i + 1, "员工" + std::to_string(i + 1), 10));
    PerformanceForm *form = open(size_t(PerformanceForm::kPageSize));
    // The wheel over the rows to the end, where a paged grid asks for the next page.
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().isLastPage());
    // The grid has moved on to page 2, yet the rows are unchanged and the server saw only the
    // opening request: the form answers further pages itself with nothing.
    EXPECT_EQ(form->gridCtrl().page(), 2);
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(PerformanceForm::kPageSize));
    EXPECT_EQ(pages().size(), 1);
}

TEST_F(PerformanceFormTest, AFailedListShowsNobody)
{
    // Takes the place of the answer from SetUp and must do so before open(), as the first list is
    // the one that fails.
    server.onJson("GET", "report/performance/list", Json{{"retCode", -1}, {"msg", "坏了"}});
    PerformanceForm *form = open(0);
    // The header shows zeros and not a blank or an error text, and no legend item or slice may
    // remain.
    EXPECT_EQ(form->countText()->plainText(), QStringLiteral("统计人数 \n0"));
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售金额\n¥0"));
    EXPECT_TRUE(form->legendItems().isEmpty());
    EXPECT_EQ(form->doughnut()->series()->count(), 0);
}

TEST_F(PerformanceFormTest, ExportWritesTheShownRowsWithProfitsMaskedWithoutTheRight)
{
    Firm::data.viewCostPrice = false;
    PerformanceForm *form = open(3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("performance.xlsx"));
    // The path has to be ready before the button is pressed, since the export needs it to write
    // the file.
    seam->answerRoute(path);
    pressButton(form, QStringLiteral("performanceExcel"));
    EXPECT_EVENTUALLY(QFileInfo(path).size() > 0 && !form->gridCtrl().isLoading());
    std::optional<std::vector<std::vector<std::optional<QString>>>> sheet;
    // A file that has a size may still be incomplete, so reading is repeated until it parses and
    // holds the title row and three people.
    EXPECT_EVENTUALLY((sheet = readXlsxWithOpenpyxl(path)).has_value() && sheet->size() >= 4);
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), 4u);
    const auto &titles = (*sheet)[0];
    // Finds a column by its title, so the test doesn't depend on the column order. An unknown
    // title is recorded as a failure, and 0 is returned to keep the index valid for the remaining
    // checks.
    const auto column = [&](const char *title) {
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == QString::fromUtf8(title))
                return int(i);
        ADD_FAILURE() << "no column " << title;
        return 0;
    };
    EXPECT_EQ((*sheet)[1][size_t(column("员工"))].value_or(QString()), QStringLiteral("张三"));
    EXPECT_EQ((*sheet)[3][size_t(column("员工"))].value_or(QString()), QStringLiteral("王五"));
    EXPECT_EQ((*sheet)[1][size_t(column("销售利润"))].value_or(QString()), QStringLiteral("***"));
    // Compared as a number, so both "50" and "50.0" in the sheet would pass.
    EXPECT_EQ((*sheet)[1][size_t(column("销售金额"))].value_or(QString()).toDouble(), 50);
}
