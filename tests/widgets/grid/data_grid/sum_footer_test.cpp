/*
 * Shows whole grids with a sum footer and checks its totals, texts, geometry, painting and
 * scrolling. A total comes from the shown rows or from the owner's callback, is stored both in the
 * footer's cell and in the column, and is then written as text by the column's type. The footer
 * recalculates only while the layout state's updateTotals is on, and it reads new values when the
 * manager notifies, so tests change data, notify, settle and then look. Pixel checks grab an image
 * and search it for text or lines, while rebuild and paint counts show that unrelated changes cost
 * nothing.
 */
#include "grid_view_test_support.h"

#include "util/firm_config_scope.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include <QImage>

#include <QPaintEvent>
#include <cmath>

using N = DataGridStackName;

namespace {
using Values = std::vector<std::pair<QString, QVariant>>;

// The title is the field name in capitals. Showing a total and a width of 100 are the defaults, so
// left edges in the tests can be added up from the widths.
DataColumnPtr totalColumn(const QString &field, DataColumnTypePtr type, bool showTotal = true, double width = 100)
{
    auto c = DataColumn::make(field.toUpper(), field, std::move(type));
    c->showTotal = showTotal;
    c->width = width;
    return c;
}

// A row holding only the given cells; a field left out has no cell at all.
DataRowPtr rowOf(const Values &values)
{
    std::vector<DataCell> cells;
    for (const auto &[field, value] : values)
        cells.emplace_back(field, value);
    return DataRow::make(std::move(cells));
}

// A calculated column: its list of operands is not empty.
DataColumnPtr calcColumn(const QString &field, int decimals = 2)
{
    auto c = totalColumn(field, DataColumnType::calc(decimals));
    // The list being non-empty is what marks the column as calculated. The formula is not worked
    // out in these tests: each row brings its own value for the field.
    c->calcList = {{QStringLiteral("a"), CalcListType::Value, QStringLiteral("a")},
                   {QString(), CalcListType::Sign, QStringLiteral("+")},
                   {QStringLiteral("b"), CalcListType::Value, QStringLiteral("b")}};
    return c;
}

// Counts the footer's paints and what they covered.
class PaintProbe : public QObject
{
public:
    // The filter sees the widget's events before the widget does. Create the probe after the grid
    // is shown, or the first paints are counted too.
    explicit PaintProbe(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    QRegion region;
    void reset()
    {
        paints = 0;
        region = QRegion();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            // Regions are united over several paints, so the bounding box covers everything
            // repainted since the probe was made.
            region += static_cast<QPaintEvent *>(e)->region();
        }
        // Returning false passes the event on; with true the footer would not paint at all.
        return false;
    }
};
} // namespace

class SumFooterTest : public GridViewFixture
{
protected:
    // Shows a grid with its sum footer; the owner's first load turns the totals on.
    void showFooter(std::vector<DataColumnPtr> columns, std::vector<DataRowPtr> rows, bool firstLoad = true,
                    int w = 800, int h = 300)
    {
        // Settings must be complete before show, which builds the grid from them.
        settings.configuration.enableSumFooter = true;
        DataGridStyleConfig &style = settings.configuration.style;
        // Background, lines and text get clearly different colours, because the pixel checks tell
        // them apart by exact value.
        style.gridBackgroundColor = QColor(0xFF, 0xFF, 0xFF);
        style.borderColor = QColor(0xD9, 0xD9, 0xD9);
        style.gridBorderColor = QColor(0xC0, 0xC0, 0xC0);
        style.cellTextStyle.color = QColor(0x33, 0x33, 0x33);
        show(std::move(columns), std::move(rows), w, h);
        // Totals are held until updateTotals is set. Setting the flag alone recalculates nothing:
        // the notification makes the footer read again, and settle lets the result reach the
        // widgets.
        if (firstLoad) {
            sm->layoutState().updateTotals = true;
            sm->notifyListeners();
            settle();
        }
    }
    // The cast gives null when the grid has no footer part, and the helpers below use the pointer
    // unchecked, so call them after showFooter.
    DataSumFooter *footer() const { return dynamic_cast<DataSumFooter *>(grid->part(N::Footer)); }
    QString shown(const QString &field) const
    {
        const DataSumColumn *c = footer()->cell(field);
        // The marker keeps a column that has no footer cell apart from one whose cell shows an
        // empty text.
        return c ? c->text() : QStringLiteral("<no cell>");
    }
    double total(const QString &field) const { return footer()->cell(field)->total(); }
    // The footer as it is on the screen.
    QImage grabFooter() const { return footer()->grab().toImage(); }
    // The columns of the footer's image, inside a box, that hold any pixel other than the background.
    static std::vector<int> inkColumns(const QImage &img, const QRect &box, QRgb background)
    {
        std::vector<int> xs;
        // Both edges of a QRect are inclusive, so the loops run up to and including right() and
        // bottom(). The box has to lie within the image.
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                if (img.pixel(x, y) != background) {
                    // Each column is noted once, at its first differing pixel, and from left to
                    // right. The result is therefore sorted, and front() and back() are the two
                    // ends of the ink.
                    xs.push_back(x);
                    break;
                }
            }
        }
        return xs;
    }
    QRgb background() const { return grabFooter().pixel(footer()->width() - 1, footer()->height() / 2); }

    // Number style 0 applies to each test of the fixture; a test that needs another style puts its
    // own scope on top for as long as its block runs.
    FirmConfigScope firm{numberConfig(0)};
};

TEST_F(SumFooterTest, AsHighAsTheTitleStripWithItsFilterRowWhileTheLabelKeepsTheRowHeight)
{
    settings.configuration.style.rowHeight = 30;
    settings.configuration.style.columnHeight = 30;
    settings.configuration.style.columnFilterHeight = 30;
    showFooter({totalColumn("a", DataColumnType::text())}, {});
    EXPECT_EQ(rectOf(N::Footer).height(), 30);
    EXPECT_EQ(footer()->height(), 30);
    // The grid is 300 high, and the footer closes it at the bottom.
    EXPECT_EQ(rectOf(N::Footer).bottom(), 300);
    EXPECT_EQ(rectOf(N::BodyRows).bottom(), rectOf(N::Footer).top());
    // The engine's own answer stays the fixed one.
    EXPECT_EQ(sm->layoutState().footerHeight(), 31);

    sm->layoutState().setShowColumnFilter(true);
    settle();
    // The strip is now 30 for the titles plus 30 for the filter row, and the footer follows with
    // 60. The body gives up the space, since its bottom must still meet the footer's top.
    EXPECT_EQ(rectOf(N::Footer).height(), 60);
    EXPECT_EQ(footer()->height(), 60);
    EXPECT_EQ(footer()->cellRect("a").height(), 60);
    // The label box does not grow with the footer; it keeps the row height of 30.
    EXPECT_EQ(rectOf(N::SumTotalText).height(), 30);
    EXPECT_EQ(rectOf(N::BodyRows).bottom(), rectOf(N::Footer).top());
}

TEST_F(SumFooterTest, RowValuesAddUpAsNumbersOrTextsInTheFirmsNumberStyle)
{
    struct Case
    {
        const char *name;
        int style;
        std::vector<QVariant> values; // one row each; an invalid value is a row without the cell
        double total;
        QString shown;
        bool missingCell = false;
    };
    // Masked, missing and unreadable values count as nothing, so the first case stays at 12.5. The
    // number style decides how texts are read: under style 1 "1,234.5" and "0.5" make 1235, and
    // under style 3 "12,5" and "1" make 13.5. A text column writes its total without grouping and
    // with at least one decimal.
    const std::vector<Case> cases{
        {"texts, masked, none and unreadable", 0, {"12.5", "***", QVariant(), "abc"}, 12.5, "12.5"},
        {"numbers as they are", 0, {qint64(3), 2.25, -0.25}, 5.0, "5.0"},
        {"a row without the cell adds nothing", 0, {"4", QVariant()}, 4.0, "4.0", true},
        {"grouped text", 1, {"1,234.5", "0.5"}, 1235.0, "1235.0"},
        {"decimal comma", 3, {"12,5", "1"}, 13.5, "13.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scope sits inside the loop, so each style ends with its own case.
        FirmConfigScope style(numberConfig(c.style));
        std::vector<DataRowPtr> rows;
        for (const QVariant &v : c.values)
            rows.push_back(rowOf({{"a", v}, {"b", "x"}}));
        auto a = totalColumn("a", DataColumnType::text());
        showFooter({a, totalColumn("b", DataColumnType::text(), false)}, rows);
        if (c.missingCell) {
            // An owner's row may lose a cell after the grid prepared it.
            for (const DataRowPtr &r : rows) {
                // Only rows whose value is invalid lose the cell. The footer must then cope with a
                // row that has no cell for the field.
                if (!r->cell("a")->value().isValid())
                    r->removeCell(a->fieldId);
            }
            sm->notifyListeners();
            settle();
        }
        EXPECT_DOUBLE_EQ(total("a"), c.total);
        EXPECT_EQ(shown("a"), c.shown);
        // The total is also written to the column itself, where the owner can read it.
        EXPECT_DOUBLE_EQ(a->totalValue, c.total);
        // Column b has no total, so its cell exists but stays empty.
        EXPECT_EQ(shown("b"), "");
        // Closes the grid before the next case shows a new one, and while the number style of this
        // case still holds.
        window.reset();
    }
}

TEST_F(SumFooterTest, AFormatterDecidesWhatARowAdds)
{
    auto a = totalColumn("a", DataColumnType::text());
    // The formatter's answers are read like values: masked, none and unreadable add nothing.
    a->formatter = [](const DataCell &cell) -> QVariant {
        const QString v = cell.value().toString();
        if (v == "hide")
            return QStringLiteral("***");
        if (v == "none")
            return QVariant();
        if (v == "word")
            return QStringLiteral("abc");
        // The footer adds the formatter's answers, not the stored values: 1.5 and 2 become 15 and
        // 20, together 35. The stored values alone would give 3.5.
        return v.toDouble() * 10;
    };
    showFooter({a}, {rowOf({{"a", "1.5"}}), rowOf({{"a", "hide"}}), rowOf({{"a", "none"}}), rowOf({{"a", "word"}}),
                     rowOf({{"a", "2"}})});
    EXPECT_DOUBLE_EQ(total("a"), 35);
}

TEST_F(SumFooterTest, ACalculatedColumnIsRoundedOnceAfterSummingToItsTypesDecimals)
{
    auto c = calcColumn("c", 2);
    auto t = totalColumn("t", DataColumnType::text(3));
    // A non-empty list makes this text column a calculated one, so it is rounded as well.
    t->calcList = {{QStringLiteral("x"), CalcListType::Value, QStringLiteral("x")}};
    auto plain = totalColumn("p", DataColumnType::doubleType(2, true));
    // Rounding comes after the sum. In column t, 0.0004 + 0.0004 = 0.0008, which three decimals
    // round to 0.001; rounding each row first would give 0. In column c the floating-point rest of
    // 0.1 + 0.2 disappears, while p keeps it in its total and hides it only in the text.
    showFooter({c, t, plain},
               {rowOf({{"c", "0.10"}, {"t", 0.0004}, {"p", 0.1}}), rowOf({{"c", "0.20"}, {"t", 0.0004}, {"p", 0.2}})});
    EXPECT_EQ(shown("c"), "0.3");
    EXPECT_EQ(c->totalValue, 0.3);
    // A calculated text column rounds to its own decimal length.
    EXPECT_EQ(t->totalValue, 0.001);
    // A plain column keeps the exact sum; its type writes it with its decimals.
    EXPECT_EQ(plain->totalValue, 0.1 + 0.2);
    EXPECT_EQ(shown("p"), "0.3");
}

TEST_F(SumFooterTest, APlainColumnShowsTheOwnersTotalACalculatedOneItsRowSum)
{
    // The grid outlives this body and may ask again while the fixture takes it down.
    auto asked = std::make_shared<int>(0);
    settings.callbacks.onColumnTotalCallback = [asked](const DataColumn &c) {
        ++*asked;
        // The rows of p add up to 4, so 1000 can come only from this callback. The 0 for other
        // fields would show up if the calculated column took its total from here.
        return c.field == "p" ? 1000.0 : 0.0;
    };
    auto p = totalColumn("p", DataColumnType::doubleType(2, true));
    auto c = calcColumn("c");
    auto off = totalColumn("off", DataColumnType::doubleType(2, true), false);
    showFooter({p, c, off},
               {rowOf({{"p", 1.0}, {"c", 2.0}, {"off", 5.0}}), rowOf({{"p", 3.0}, {"c", 4.0}, {"off", 5.0}})});
    EXPECT_EQ(shown("p"), "1000");
    EXPECT_EQ(p->totalValue, 1000);
    // The rows give 2 + 4 = 6, so the callback's 0 was not used.
    EXPECT_EQ(shown("c"), "6.0");
    EXPECT_EQ(c->totalValue, 6);
    // A column without a total is neither asked for nor summed.
    EXPECT_EQ(off->totalValue, 0);
    EXPECT_EQ(shown("off"), "");
    EXPECT_GT(*asked, 0);
}

TEST_F(SumFooterTest, TotalsWaitForTheFirstLoadAndHoldWhileAPageIsAppended)
{
    auto a = totalColumn("a", DataColumnType::doubleType(0, false));
    // The last argument leaves out the first load, so updateTotals is not switched on by the
    // helper.
    showFooter({a}, {rowOf({{"a", 1.0}}), rowOf({{"a", 2.0}})}, false);
    EXPECT_EQ(shown("a"), "0");
    // A row added before the first load is kept but not yet counted.
    sm->rowState().appendRows({rowOf({{"a", 4.0}})});
    settle();
    EXPECT_EQ(total("a"), 0);

    // The first page: totals follow every change.
    sm->layoutState().updateTotals = true;
    sm->notifyListeners();
    settle();
    // All three rows count now, including the one appended earlier: 1 + 2 + 4 = 7.
    EXPECT_EQ(shown("a"), "7");
    // Writing to the cell tells nobody, so the notification below is what brings the total to 11 +
    // 2 + 4 = 17.
    sm->rowState().refRows()[0]->cell("a")->setValue(11.0);
    sm->notifyListeners();
    settle();
    EXPECT_EQ(shown("a"), "17");

    // The next page is appended: the totals keep their values.
    sm->layoutState().updateTotals = false;
    // The appended rows would bring the total to 317. With the flag off before the append, the
    // footer stays at 17 even though appendRows changes the row list.
    sm->rowState().appendRows({rowOf({{"a", 100.0}}), rowOf({{"a", 200.0}})});
    settle();
    EXPECT_EQ(shown("a"), "17");
    EXPECT_EQ(a->totalValue, 17);
}

TEST_F(SumFooterTest, OnlyTheRowsThatPassTheFilterOrAreOnThePageCount)
{
    auto a = totalColumn("a", DataColumnType::doubleType(0, false));
    std::vector<DataRowPtr> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back(rowOf({{"a", double(i)}}));
    showFooter({a}, rows);
    // The numbers 1 to 100 add up to 5050.
    EXPECT_EQ(shown("a"), "5050");

    sm->filteringRowState().setFilter(
        [](const DataRow &r) { return r.cellById(dataFieldId("a"))->value().toDouble() > 90; });
    settle();
    // Rows 91 to 100 pass the filter: (91 + 100) * 10 / 2 = 955.
    EXPECT_EQ(shown("a"), "955");
    // An empty filter brings all rows back.
    sm->filteringRowState().setFilter(nullptr);
    settle();
    EXPECT_EQ(shown("a"), "5050");

    // Pages of 40: the second page holds 41 to 80.
    sm->paginationRowState().setPage(2);
    settle();
    // The page covers 40 rows, so the expected sum is 121 * 40 / 2 = 2420.
    EXPECT_EQ(shown("a"), QString::number((41 + 80) * 40 / 2));
}

TEST_F(SumFooterTest, EndLinesFrameEveryTotalAndFollowHiddenColumns)
{
    // a b(total) c d(total) e: a draws its line because b shows a total, c because d does.
    auto a = totalColumn("a", DataColumnType::text(), false);
    auto b = totalColumn("b", DataColumnType::text());
    auto c = totalColumn("c", DataColumnType::text(), false);
    auto d = totalColumn("d", DataColumnType::text());
    auto e = totalColumn("e", DataColumnType::text(), false);
    showFooter({a, b, c, d, e}, {});
    // Writes each cell's field in display order, followed by a bar if the cell draws its end line
    // and by a space if not.
    auto lines = [&] {
        QString out;
        for (const DataSumColumn *cell : footer()->cells())
            out += cell->column()->field + (cell->drawsEndLine() ? "|" : " ");
        return out;
    };
    EXPECT_EQ(lines(), "a|b|c|d|e ");

    sm->columnState().hideColumn(d, true);
    settle();
    EXPECT_EQ(footer()->cell("d"), nullptr);
    // With d hidden, the next shown column after c is e, which has no total, so c loses its line.
    // Neighbours are counted among shown columns only.
    EXPECT_EQ(lines(), "a|b|c e ");

    // Its new right-hand neighbour shows a total: c frames it again.
    e->showTotal = true;
    // The field was written directly, so the footer learns of it through this notification.
    sm->notifyListeners();
    settle();
    EXPECT_EQ(lines(), "a|b|c|e|");

    // The last column without a total draws nothing; with one it draws its end line.
    e->showTotal = false;
    sm->columnState().hideColumn(d, false);
    settle();
    EXPECT_EQ(lines(), "a|b|c|d|e ");
    sm->columnState().hideColumn(e, true);
    settle();
    // Now d is the last shown column and still draws its line, because it has a total itself.
    EXPECT_EQ(lines(), "a|b|c|d|");

    // What is drawn: line pixels at the end edges of a, b, c and d only.
    const QImage img = grabFooter();
    const QColor line = sm->gridState().style().borderColor;
    const int y = footer()->height() / 2;
    for (const char *f : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(f);
        const QRect r = footer()->cellRect(f).toRect();
        // For a QRect, right() is the last pixel inside the cell: a column from 0 to 100 has its
        // line at x = 99. The pixel before it must differ, which proves the line is one pixel
        // wide.
        EXPECT_EQ(QColor(img.pixel(r.right(), y)).rgb(), line.rgb());
        EXPECT_NE(QColor(img.pixel(r.right() - 1, y)).rgb(), line.rgb());
    }
}

TEST_F(SumFooterTest, AnEmptyGridShowsZeroWrittenByEachColumnsType)
{
    struct Case
    {
        const char *field;
        DataColumnTypePtr type;
        QString shown;
    };
    // Every total is 0, and only the column type decides whether that is written. Note the flags:
    // true makes the decimal type leave a zero blank, but makes the integer type show it.
    const std::vector<Case> cases{
        {"dez", DataColumnType::doubleType(2, true), ""},
        {"dec", DataColumnType::doubleType(2, false), "0"},
        {"int", DataColumnType::intType(), ""},
        {"izr", DataColumnType::intType(true), "0"},
        {"txt", DataColumnType::text(), "0.0"},
        {"clc", DataColumnType::calc(2), "0.0"},
        {"sel", DataColumnType::select(), "0.0"},
        {"dte", std::make_shared<DataColumnTypeDate>("yyyy-MM-dd"), ""},
    };
    std::vector<DataColumnPtr> cols;
    for (const Case &c : cases)
        cols.push_back(totalColumn(c.field, c.type));
    showFooter(cols, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(shown(c.field), c.shown);
        // A blank text does not mean a missing total: the value behind it is still 0.
        EXPECT_EQ(total(c.field), 0);
    }
}

TEST_F(SumFooterTest, TotalsAreWrittenByTheColumnTypeAndAlignedByTheColumn)
{
    // Overrides the fixture's number style until the end of the test.
    FirmConfigScope grouped(numberConfig(1));
    auto dec = totalColumn("dec", DataColumnType::doubleType(2, true), true, 150);
    auto txt = totalColumn("txt", DataColumnType::text(), true, 150);
    auto itg = totalColumn("itg", DataColumnType::intType(), true, 150);
    // The three columns take 450 of the 800 pixels, so the right edge, where background() takes
    // its sample, holds neither text nor line.
    showFooter({dec, txt, itg}, {rowOf({{"dec", 1234.5}, {"txt", "3"}, {"itg", qint64(7)}})});
    EXPECT_EQ(shown("dec"), "1,234.5");
    EXPECT_EQ(shown("txt"), "3.0");
    EXPECT_EQ(shown("itg"), "7");

    // The ink of each text sits where the column's alignment puts it, inside the cell padding.
    const QRgb bg = background();
    struct Case
    {
        DataColumnTextAlign align;
        const char *name;
    };
    for (const Case c : {Case{DataColumnTextAlign::Start, "start"}, Case{DataColumnTextAlign::Left, "left"},
                         Case{DataColumnTextAlign::Center, "center"}, Case{DataColumnTextAlign::Right, "right"},
                         Case{DataColumnTextAlign::End, "end"}}) {
        SCOPED_TRACE(c.name);
        // The alignment is a field of the column and is read again at the next notification, so
        // one grid serves all five cases.
        dec->textAlign = c.align;
        sm->notifyListeners();
        settle();
        const QRect box = footer()->cellRect("dec").toRect().adjusted(0, 0, -2, 0); // without the end line
        const std::vector<int> ink = inkColumns(grabFooter(), box, bg);
        ASSERT_FALSE(ink.empty());
        // The gaps are counted in whole pixels from the inner edges of the box to the first and
        // last ink.
        const int leftGap = ink.front() - box.left(), rightGap = box.right() - ink.back();
        switch (c.align) {
        // In a left-to-right layout, start means left and end means right, so each pair shares its
        // checks.
        case DataColumnTextAlign::Start:
        case DataColumnTextAlign::Left:
            // The padding is 6; the tolerance leaves room for the blank edge inside a glyph. The
            // wide gap on the other side proves that the text does not fill the cell.
            EXPECT_NEAR(leftGap, 6, 2);
            EXPECT_GT(rightGap, 40);
            break;
        case DataColumnTextAlign::Center:
            EXPECT_NEAR(leftGap, rightGap, 3);
            break;
        case DataColumnTextAlign::Right:
        case DataColumnTextAlign::End:
            EXPECT_NEAR(rightGap, 6, 2);
            EXPECT_GT(leftGap, 40);
            break;
        }
    }
}

TEST_F(SumFooterTest, CellsAreLaidOutInDisplayOrderWithTheFrozenColumnsAtTheirPlaces)
{
    auto cols = std::vector<DataColumnPtr>{
        totalColumn("a", DataColumnType::text(), true, 120), totalColumn("b", DataColumnType::text(), true, 80),
        totalColumn("c", DataColumnType::text(), true, 100), totalColumn("d", DataColumnType::text(), true, 90)};
    showFooter(cols, {});
    // Freezing changes the display order: b goes to the front and d to the end, so a, b, c, d
    // becomes b, a, c, d.
    sm->columnState().toggleFrozenColumn(cols[1], DataColumnFrozen::Start);
    sm->columnState().toggleFrozenColumn(cols[3], DataColumnFrozen::End);
    settle();
    // The places checked below exist only while the layout really shows frozen parts, so the test
    // stops here otherwise.
    ASSERT_TRUE(sm->layoutState().showFrozenColumn());
    ASSERT_EQ(footer()->columns(), (std::vector<DataColumnPtr>{cols[1], cols[0], cols[2], cols[3]}));
    // Each part's cells start where the part's rows start.
    const std::vector<std::pair<QString, double>> lefts{{"b", rectOf(N::LeftFrozenRows).left()},
                                                        {"a", rectOf(N::BodyRows).left()},
                                                        {"c", rectOf(N::BodyRows).left() + 120},
                                                        {"d", rectOf(N::RightFrozenRows).left()}};
    // Left edges are compared with the row parts rather than with fixed numbers, so a gap between
    // the parts would move both sides alike.
    for (const auto &[field, left] : lefts) {
        SCOPED_TRACE(field.toStdString());
        const QRectF r = footer()->cellRect(field);
        EXPECT_EQ(r.left(), left);
        EXPECT_EQ(r.width(), column(field)->width);
    }
}

TEST_F(SumFooterTest, WithColumnsFrozenOnBothSidesEachTotalStandsUnderItsColumnScrolledOrNot)
{
    // A name frozen at the start, four scrolling sizes, a row total and an action frozen at the
    // end; one row, so that every total reads as its column's cell in the row.
    auto name = totalColumn("name", DataColumnType::text(), false, 100);
    // The column is frozen before the grid is shown, so the first layout already has its frozen
    // parts.
    name->frozen = DataColumnFrozen::Start;
    std::vector<DataColumnPtr> cols{name};
    Values values{{"name", "x"}};
    for (int i = 1; i <= 4; ++i) {
        const QString field = QStringLiteral("s%1").arg(i);
        cols.push_back(totalColumn(field, DataColumnType::doubleType(0, false), true, 100));
        // Each size has its own number, so a total standing under a wrong column would show
        // different ink.
        values.emplace_back(field, double(i));
    }
    auto sum = totalColumn("sum", DataColumnType::doubleType(0, false), true, 80);
    sum->frozen = DataColumnFrozen::End;
    auto act = totalColumn("act", DataColumnType::text(), false, 60);
    act->frozen = DataColumnFrozen::End;
    cols.push_back(sum);
    cols.push_back(act);
    values.emplace_back("sum", 10.0);
    values.emplace_back("act", "y");
    showFooter(cols, {rowOf(values)}, true, 600, 300);
    ASSERT_TRUE(sm->layoutState().showFrozenColumn());
    const QStringList totals{"s1", "s2", "s3", "s4", "sum"};

    struct Case
    {
        const char *name;
        Qt::LayoutDirection direction;
        double scroll;
    };
    // The body's sizes are 41 wider than its part: scrolled 40, the first one is half under the name.
    for (const Case &c :
         {Case{"left to right", Qt::LeftToRight, 0}, Case{"scrolled", Qt::LeftToRight, 40},
          Case{"right to left", Qt::RightToLeft, 0}, Case{"right to left, scrolled", Qt::RightToLeft, 40}}) {
        SCOPED_TRACE(c.name);
        grid->setLayoutDirection(c.direction);
        // The new direction is laid out before the jump, so the scroll offset is applied to the
        // current geometry.
        settle();
        sm->scrollState().scroll()->horizontal.jumpTo(c.scroll);
        settle();
        // A jump beyond the possible range would be cut short; this makes sure the wanted offset
        // was reached.
        ASSERT_EQ(footer()->scrollPixels(), c.scroll);
        // Row and footer are read from one image, so both show the same scroll position.
        const QImage img = grid->grab().toImage();
        const QRect label = grid->part(N::SumTotalText)->geometry();
        for (const QString &field : totals) {
            SCOPED_TRACE(field.toStdString());
            // The column's cell in the row, in the grid's coordinates, and the part it shows in.
            const N part = field == "sum" ? N::RightFrozenRows : N::BodyRows;
            auto *rows = dynamic_cast<DataRowsPart *>(grid->part(part));
            // A part without built rows would make front() invalid, hence the check before it is
            // used.
            ASSERT_TRUE(rows && !rows->builtRows().empty());
            const DataBaseCell *cell = rows->builtRows().front()->cellByField(field);
            ASSERT_TRUE(cell);
            // Cell rectangles are relative to their own widget. Moving each by its widget's
            // position brings the row and the footer into the grid's coordinates, where they can
            // be compared.
            const QRectF inRow = cell->rect().translated(rows->pos());
            const QRectF inFooter = footer()->cellRect(field).translated(footer()->pos());
            EXPECT_EQ(inFooter.left(), inRow.left());
            EXPECT_EQ(inFooter.width(), inRow.width());

            // What shows of the column, without its edge lines and clear of the label: the
            // footer's text has the ink the row's text has, at the same places.
            QRect seen = inRow.intersected(QRectF(rows->geometry())).toRect().adjusted(2, 0, -2, 0);
            // The label box covers the left end of the footer but not the row above, so the same
            // stretch is cut from both before they are compared.
            if (seen.left() < label.right() + 2)
                seen.setLeft(label.right() + 2);
            // Two empty strips would compare as equal, so more than 20 pixels must be left to look
            // at.
            ASSERT_GT(seen.width(), 20);
            // Three pixels are left out at the top and at the bottom, which keeps horizontal lines
            // from counting as ink.
            const QRect rowBand(seen.left(), cell->rect().translated(rows->pos()).toRect().top() + 3, seen.width(),
                                int(inRow.height()) - 6);
            const QRect footerBand(seen.left(), footer()->y() + 3, seen.width(), footer()->height() - 6);
            // Each band takes its background from its own top right pixel, since the row and the
            // footer need not have the same colour.
            const std::vector<int> rowInk = inkColumns(img, rowBand, img.pixel(rowBand.right(), rowBand.top()));
            const std::vector<int> footerInk =
                inkColumns(img, footerBand, img.pixel(footerBand.right(), footerBand.top()));
            // Scrolled, the first size's text is under the name, in the row as in the footer.
            if (field != "s1" || c.scroll == 0)
                EXPECT_FALSE(rowInk.empty());
            // Equal lists mean that the text has the same shape and stands at the same pixels, not
            // merely that the cells line up.
            EXPECT_EQ(footerInk, rowInk);
        }
        // The picture is for looking at; no check depends on it.
        if (c.direction == Qt::LeftToRight && c.scroll > 0)
            grid->grab().save("/tmp/sum_footer_frozen_both_sides.png");
    }
}

TEST_F(SumFooterTest, ResizedAndMovedColumnsKeepTheirCellsAndTotals)
{
    auto cols = std::vector<DataColumnPtr>{totalColumn("a", DataColumnType::text(), true, 120),
                                           totalColumn("b", DataColumnType::text(), true, 80),
                                           totalColumn("c", DataColumnType::text(), true, 100)};
    showFooter(cols, {rowOf({{"a", 1.0}, {"b", 2.0}, {"c", 3.0}})});
    // The pointer is kept so that the cell can be recognised as the same object after the move.
    const DataSumColumn *cellA = footer()->cell("a");
    const int rebuilds = footer()->rebuildCount();
    // The number is added to the width: 120 + 30 = 150.
    sm->columnState().resizeColumn(cols[0], 30);
    settle();
    EXPECT_EQ(footer()->cellRect("a").width(), 150);
    EXPECT_EQ(footer()->cellRect("b").left(), 150);
    // A resize lays the cells out again without rebuilding them.
    EXPECT_EQ(footer()->rebuildCount(), rebuilds);

    sm->columnState().moveColumn(cols[0], cols[2]);
    settle();
    EXPECT_EQ(footer()->cell("a"), cellA);
    EXPECT_EQ(cellA->total(), 1);
    // Moving a to the place of c gives the order b, c, a. The cell keeps its identity and total,
    // and only its index changes to 2.
    EXPECT_EQ(cellA->index(), 2);
    EXPECT_EQ(footer()->columns().back(), cols[0]);
    // The widths of b and c, 80 and 100, now stand before it.
    EXPECT_EQ(footer()->cellRect("a").left(), 80 + 100);
}

TEST_F(SumFooterTest, AChangeThatLeavesTheTotalsAloneRepaintsNothingAnEditRepaintsOnlyItsCell)
{
    auto a = totalColumn("a", DataColumnType::doubleType(2, true));
    auto b = totalColumn("b", DataColumnType::doubleType(2, true));
    auto n = totalColumn("n", DataColumnType::text(), false);
    showFooter({a, b, n}, {rowOf({{"a", 1.0}, {"b", 2.0}, {"n", "x"}}), rowOf({{"a", 3.0}, {"b", 4.0}, {"n", "y"}})});
    PaintProbe probe(footer());
    // Showing the grid has already caused rebuilds, so the checks compare with these starting
    // counts.
    const int footerRebuilds = footer()->rebuildCount();
    const int aRebuilds = footer()->cell("a")->rebuildCount();
    const int bRebuilds = footer()->cell("b")->rebuildCount();

    // A cell of a column without a total, the current cell: nothing the footer shows.
    sm->rowState().refRows()[0]->cell("n")->setValue(QStringLiteral("z"));
    sm->notifyListeners();
    sm->cellState().setCurrentCell(sm->rowState().refRows()[1]->cell("n"), 1);
    settle();
    EXPECT_EQ(probe.paints, 0);
    EXPECT_EQ(footer()->rebuildCount(), footerRebuilds);
    EXPECT_EQ(footer()->cell("a")->rebuildCount(), aRebuilds);

    // An edit in a total column repaints that total's box only.
    sm->rowState().refRows()[0]->cell("b")->setValue(10.0);
    sm->notifyListeners();
    settle();
    // The edited column now adds up to 10 + 4 = 14.
    EXPECT_EQ(shown("b"), "14");
    // Exactly one rebuild, in the edited column's cell; its neighbour and the footer as a whole
    // keep their counts.
    EXPECT_EQ(footer()->cell("b")->rebuildCount(), bRebuilds + 1);
    EXPECT_EQ(footer()->cell("a")->rebuildCount(), aRebuilds);
    EXPECT_EQ(footer()->rebuildCount(), footerRebuilds);
    // The number of paint events is left open, since one change may arrive in several; the region
    // below is what has to be exact.
    EXPECT_GE(probe.paints, 1);
    // The cell's rectangle is widened to whole pixels before the comparison, because a repaint
    // covers whole pixels.
    EXPECT_EQ(probe.region.boundingRect(), footer()->cellRect("b").toAlignedRect());
}

TEST_F(SumFooterTest, AnOwnersTotalThatIsNotANumberIsNoChangeAtEveryNotification)
{
    // Not-a-number is unequal even to itself, so a plain comparison of old and new totals would
    // find a change at each notification and repaint for nothing.
    settings.callbacks.onColumnTotalCallback = [](const DataColumn &) { return std::nan(""); };
    showFooter({totalColumn("a", DataColumnType::doubleType(2, true))}, {});
    const int rebuilds = footer()->cell("a")->rebuildCount();
    PaintProbe probe(footer());
    sm->notifyListeners();
    sm->notifyListeners();
    settle();
    EXPECT_EQ(footer()->cell("a")->rebuildCount(), rebuilds);
    EXPECT_EQ(probe.paints, 0);
    // Such a total is written as an empty text.
    EXPECT_EQ(shown("a"), "");
}

TEST_F(SumFooterTest, ScrollingTheBodySidewaysMovesTheFooterInTheSameFrame)
{
    std::vector<DataColumnPtr> cols;
    for (int i = 0; i < 8; ++i)
        cols.push_back(totalColumn(QStringLiteral("c%1").arg(i), DataColumnType::doubleType(0, false), true, 200));
    std::vector<DataRowPtr> rows{rowOf(
        {{"c0", 1.0}, {"c1", 2.0}, {"c2", 0.0}, {"c3", 0.0}, {"c4", 0.0}, {"c5", 0.0}, {"c6", 0.0}, {"c7", 0.0}})};
    // Eight columns of 200 make 1600 pixels in a view of 800, which leaves room to scroll by 120.
    showFooter(cols, rows, true, 800, 300);
    const QRgb bg = background();
    const QRect first = footer()->cellRect("c1").toRect();
    const std::vector<int> before = inkColumns(grabFooter(), first.adjusted(0, 0, -2, 0), bg);
    ASSERT_FALSE(before.empty());

    sm->scrollState().scroll()->horizontal.jumpTo(120);
    // No event loop turn in between: the group moved, the footer paints at the new offset.
    EXPECT_EQ(footer()->scrollPixels(), 120);
    // Cell rectangles already include the scroll offset: the second column starts at 80 instead of
    // 200.
    EXPECT_EQ(footer()->cellRect("c1").left(), 200 - 120);
    const std::vector<int> after = inkColumns(grabFooter(), first.translated(-120, 0).adjusted(0, 0, -2, 0), bg);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front(), before.front() - 120);
    // The label box stays at the left edge.
    EXPECT_EQ(grid->part(N::SumTotalText)->x(), 0);
}

TEST_F(SumFooterTest, ABodyScrollingSidewaysCarriesTheFooterAlongWithinItsOwnExtent)
{
    std::vector<DataColumnPtr> cols;
    for (int i = 0; i < 8; ++i)
        cols.push_back(totalColumn(QStringLiteral("c%1").arg(i), DataColumnType::text(), true, 200));
    showFooter(cols, {});
    // The body's own controller in the horizontal group, laid out as the body rows lay theirs out.
    std::unique_ptr<LinkedScrollController> body = sm->scrollState().scroll()->horizontal.addAndGet();
    DataScrollPosition *position = body->attach(AxisDirection::Right);
    position->applyViewportDimension(800);
    // The range is set to 2400 on purpose larger than the footer's own, which is 1600 - 800 = 800,
    // so the two can be told apart at the end.
    position->applyContentDimensions(0, 2400);

    position->jumpTo(120);
    EXPECT_EQ(footer()->scrollPixels(), 120);
    EXPECT_EQ(footer()->cellRect("c1").left(), 200 - 120);
    // The user's drag on the body moves the footer with it.
    std::unique_ptr<DataScrollPosition::Drag> drag = position->drag();
    // Dragging by -30 moves the content left and so raises the offset from 120 to 150.
    drag->update(-30);
    EXPECT_EQ(footer()->scrollPixels(), 150);
    // Ends the drag with no speed left over, so the position stays where it is.
    drag->end(0);
    // The footer's cells end where its columns end: it shows no further than its own extent.
    position->jumpTo(1500);
    // The body goes to 1500, but the footer stops at 1600 - 800 = 800, the end of its last column.
    EXPECT_EQ(footer()->scrollPixels(), 1600 - footer()->width());
}

TEST_F(SumFooterTest, RightToLeftTheRowStartsAtTheRightEdgeAndLinesAreOnTheLeft)
{
    auto a = totalColumn("a", DataColumnType::text(), true, 100);
    auto b = totalColumn("b", DataColumnType::text(), false, 150);
    showFooter({a, b}, {rowOf({{"a", 1.0}, {"b", 2.0}})});
    grid->setLayoutDirection(Qt::RightToLeft);
    settle();
    const double w = footer()->width();
    EXPECT_EQ(footer()->cellRect("a").right(), w);
    // The second column ends where the first one begins, 100 pixels in from the right edge.
    EXPECT_EQ(footer()->cellRect("b").right(), w - 100);
    const QImage img = grabFooter();
    const QRect r = footer()->cellRect("a").toRect();
    // The end of a cell is its left side in this direction, so the line is at left() and the right
    // edge of a must be free of it.
    EXPECT_EQ(QColor(img.pixel(r.left(), footer()->height() / 2)).rgb(), sm->gridState().style().borderColor.rgb());
    EXPECT_NE(QColor(img.pixel(r.right(), footer()->height() / 2)).rgb(), sm->gridState().style().borderColor.rgb());
}

TEST_F(SumFooterTest, LookAtIt)
{
    FirmConfigScope grouped(numberConfig(1));
    auto name = totalColumn("name", DataColumnType::text(), false, 200);
    auto qty = totalColumn("qty", DataColumnType::doubleType(2, true), true, 160);
    qty->textAlign = DataColumnTextAlign::Right;
    auto note = totalColumn("note", DataColumnType::text(), false, 160);
    auto amount = calcColumn("amount");
    amount->width = 160;
    amount->textAlign = DataColumnTextAlign::Right;
    auto price = totalColumn("price", DataColumnType::doubleType(2, true), false, 160);
    std::vector<DataRowPtr> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(rowOf({{"name", QStringLiteral("goods %1").arg(i)},
                              {"qty", 1200.25 + i},
                              {"note", "-"},
                              {"amount", QString::number(0.1 * (i + 1))},
                              {"price", 3.5}}));
    // The columns are 840 wide in a view of 640, so the later jump to 60 stays within the possible
    // 200.
    showFooter({name, qty, note, amount, price}, rows, true, 640, 260);
    grid->grab().save("/tmp/sum_footer_grid.png");
    // Five rows of 1200.25 make 6001.25, and the added 0 to 4 bring 10 more: 6011.25, written with
    // the grouping of style 1.
    EXPECT_EQ(shown("qty"), "6,011.25");
    // 0.1 to 0.5 add up to 1.5, rounded after the sum.
    EXPECT_EQ(shown("amount"), "1.5");

    sm->layoutState().setShowColumnFilter(true);
    // The filter row and the scroll offset change together before one settle, so the footer has to
    // handle a new height and a new position in the same pass.
    sm->scrollState().scroll()->horizontal.jumpTo(60);
    settle();
    EXPECT_EQ(footer()->scrollPixels(), 60);
    grid->grab().save("/tmp/sum_footer_grid_filter_scrolled.png");
}
