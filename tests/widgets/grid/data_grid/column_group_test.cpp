/*
 * Checks the header strip of a grid whose columns share group titles: the blocks it builds, their
 * heights, the lines it paints and how it cuts a long title. showGroups() makes four columns and
 * one group that lists a, b and d, so that column c splits the group into two blocks. Positions
 * are read from the strip itself, painted results from grabbed pictures.
 */
#include "title_view_test_support.h"

#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QFontMetricsF>
#include <QPainter>

class ColumnGroupTest : public TitleViewFixture
{
protected:
    // a, b under "进货", c alone, d under "进货" again.
    void showGroups(const QString &title = QStringLiteral("进货"), double width = 150)
    {
        auto cols = textColumns(4, width);
        auto group = DataColumnGroup::make(title, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")});
        settings.columnGroups =
            std::make_shared<std::vector<DataColumnGroupPtr>>(std::vector<DataColumnGroupPtr>{group});
        show(cols, textRows(cols, 3));
    }
};

TEST_F(ColumnGroupTest, BlocksAreAsHighAsTheBandTheTitlesAndTheFilterRow)
{
    showGroups();
    using Ids = std::vector<QString>;
    const Ids ids = strip()->builtIds();
    ASSERT_EQ(ids.size(), 3u); // [a b] [c] [d]
    // An id ends with the fields of its block in shown order. What stands before them is left open
    // here.
    EXPECT_TRUE(ids[0].endsWith("-a-b"));
    EXPECT_TRUE(ids[1].endsWith("-c"));
    EXPECT_TRUE(ids[2].endsWith("-d"));

    struct Case
    {
        const char *name;
        bool filter;
        int strip;
    };
    // Band and titles take 30 each, which makes 60, and the filter row adds another 30.
    for (const Case c : {Case{"titles only", false, 60}, Case{"with the filter row", true, 90}}) {
        SCOPED_TRACE(c.name);
        sm->layoutState().setShowColumnFilter(c.filter);
        settle();
        EXPECT_EQ(strip()->height(), c.strip);
        // Grouped columns: their titles under the 30 high band.
        for (const QString &f : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_EQ(strip()->titleRect(f).top(), 30);
            EXPECT_EQ(strip()->titleRect(f).height(), 30);
        }
        // The column outside any group: one title spanning band and title row.
        EXPECT_EQ(strip()->titleRect("c").top(), 0);
        EXPECT_EQ(strip()->titleRect("c").height(), 60);
        if (c.filter) {
            for (const QString &f : {QStringLiteral("a"), QStringLiteral("c")}) {
                DataColumnFilter *filter = strip()->cellOf(f)->filter();
                ASSERT_NE(filter, nullptr);
                // The left edge is copied from the filter itself, so the check covers its top,
                // width and height.
                EXPECT_EQ(filter->rect(), QRectF(filter->rect().left(), 60, 150, 30));
            }
        } else {
            EXPECT_EQ(strip()->cellOf("a")->filter(), nullptr);
        }
    }
    const QImage img = grab(grid, "column_groups_with_filter_row");
    // The band's bottom line runs under the group title, not over the lone column.
    EXPECT_EQ(countColor(img, QRect(10, 29, 280, 1), kBorder), 280);
    // Columns a and b fill x 0 to 299 and column c starts at 300; both samples stay 10 pixels
    // inside their block.
    EXPECT_EQ(countColor(img, QRect(310, 29, 130, 1), kBorder), 0);
}

TEST_F(ColumnGroupTest, ALongGroupTitleEndsInAnEllipsisOnOneLine)
{
    const QString longTitle = QStringLiteral("进货退货和销售退货以及盘点报损报溢的合计数量与金额");
    showGroups(longTitle, 60);
    sm->layoutState().setShowColumnFilter(false);
    settle();
    QImage shown = grab(strip(), "column_group_long_title");
    // Two columns of 60 make the first block 120 wide.
    const QRect band(0, 0, 120, 30);
    // The same band drawn with the title already cut to its width by the ellipsis rule.
    const DataGridStyleConfig &style = sm->gridState().style();
    const QFont font = dataTextFont(style.columnTextStyle);
    const QString cut =
        QFontMetricsF(font).elidedText(longTitle, Qt::ElideRight, 120 - 2 * DataBaseColumnGroup::kTitlePadding);
    ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
    // Changes the title in the group object the grid already uses and draws again. Comparing two
    // pictures from the same painter keeps the test independent of the fonts installed.
    settings.columnGroups->front()->title = cut;
    strip()->relayout();
    QImage expected = grab(strip());
    EXPECT_EQ(shown.copy(band), expected.copy(band));
    // Nothing of the title below the band's line.
    EXPECT_EQ(countColor(shown, QRect(2, 31, 116, 5), 0xFF333333, 80), 0);
}

TEST_F(ColumnGroupTest, MovingAColumnInsideItsGroupKeepsItsHeaderCell)
{
    showGroups();
    sm->layoutState().setShowColumnFilter(true);
    settle();
    DataBaseColumn *cellB = strip()->cellOf("b");
    ASSERT_NE(cellB, nullptr);
    DataColumnFilterField *fieldB = cellB->filter()->field();
    QTest::mouseClick(fieldB, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClicks(fieldB, "b1");
    // The pointers taken above must stay valid here. A header cell built anew would have lost the
    // focus and the typed text, which has not become a filter yet.
    sm->columnState().moveColumn(col(1), col(0));
    settle();
    EXPECT_EQ(sm->columnState().columns()[0]->field, "b");
    // The id follows the new order, yet the cells inside the block have to survive its change.
    EXPECT_TRUE(strip()->builtIds()[0].endsWith("-b-a"));
    EXPECT_EQ(strip()->cellOf("b"), cellB);
    EXPECT_EQ(strip()->cellOf("b")->filter()->field(), fieldB);
    EXPECT_EQ(fieldB->text(), "b1");
    EXPECT_TRUE(fieldB->hasFocus());
    EXPECT_EQ(strip()->titleRect("b").left(), 0);
    EXPECT_EQ(strip()->titleRect("a").left(), 150);
}

TEST_F(ColumnGroupTest, WithoutGroupsTheStripIsOneTitleHigh)
{
    auto cols = textColumns(3);
    show(cols, {});
    EXPECT_EQ(strip()->height(), 30);
    // Without groups each column is a block of its own, with the bare field name as its id.
    EXPECT_EQ(strip()->builtIds(), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(strip()->titleRect("a").height(), 30);
}
