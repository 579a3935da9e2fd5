#include "widgets/grid/flex_grid.h"

#include "widgets/layout/flex_list.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QTest>

#include <vector>

namespace {

// A control of its own height that fills the width its cell gives it.
QWidget *control(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

struct Laid
{
    QList<QWidget *> children;
    std::unique_ptr<FlexGrid> grid;
};

Laid layOut(int count, int columnCount, int gap, QSize size, int childHeight = 20)
{
    Laid laid;
    for (int i = 0; i < count; ++i)
        laid.children.append(control(childHeight));
    laid.grid = std::make_unique<FlexGrid>(FlexGrid::Params{laid.children, gap, columnCount});
    laid.grid->resize(size);
    laid.grid->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(laid.grid.get()));
    laid.grid->layout()->activate();
    for (FlexList *row : laid.grid->rows())
        row->layout()->activate();
    return laid;
}

QRect inGrid(const QWidget *w, const FlexGrid &grid)
{
    return QRect(w->mapTo(&grid, QPoint(0, 0)), w->size());
}

} // namespace

struct FlexGridCase
{
    const char *name;
    int count;
    int columnCount;
    int gap;
    // Where each child lands, in reading order.
    std::vector<QRect> expected;
    // The cells each row holds, fillers included.
    std::vector<int> cellsPerRow;
};

void PrintTo(const FlexGridCase &c, std::ostream *os)
{
    *os << c.name;
}

class FlexGridLayout : public ::testing::TestWithParam<FlexGridCase>
{
};

// 320 wide: with three cells and two gaps of 10 every cell is 100 wide; rows are 20 high.
TEST_P(FlexGridLayout, PlacesEqualCellsRowByRow)
{
    const FlexGridCase &c = GetParam();
    Laid laid = layOut(c.count, c.columnCount, c.gap, QSize(320, 400));
    ASSERT_EQ(laid.grid->rows().size(), qsizetype(c.cellsPerRow.size()));
    for (size_t r = 0; r < c.cellsPerRow.size(); ++r)
        EXPECT_EQ(laid.grid->rows()[qsizetype(r)]->params().children.size(), c.cellsPerRow[r]) << "row " << r;
    for (int i = 0; i < c.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inGrid(laid.children[i], *laid.grid), c.expected[size_t(i)]);
    }
    // A filler of a short last row is as wide as the cells above it.
    const FlexList *last = laid.grid->rows().isEmpty() ? nullptr : laid.grid->rows().last();
    if (last && c.count % c.columnCount) {
        for (int k = c.count % c.columnCount; k < c.columnCount; ++k) {
            const QWidget *cell = last->cellOf(k);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->width(), c.expected[size_t(k)].width()) << "filler " << k;
            EXPECT_EQ(cell->x(), c.expected[size_t(k)].x()) << "filler " << k;
        }
    }
    // The grid asks for its rows and the gaps between them, not the room it was given.
    const int rows = int(c.cellsPerRow.size());
    EXPECT_EQ(laid.grid->sizeHint().height(), rows ? rows * 20 + (rows - 1) * c.gap : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlexGridLayout,
    ::testing::Values(FlexGridCase{"FiveInThreeColumns",
                                   5,
                                   3,
                                   10,
                                   {QRect(0, 0, 100, 20), QRect(110, 0, 100, 20), QRect(220, 0, 100, 20),
                                    QRect(0, 30, 100, 20), QRect(110, 30, 100, 20)},
                                   {3, 3}},
                      FlexGridCase{"OneColumnFullWidthRows",
                                   3,
                                   1,
                                   8,
                                   {QRect(0, 0, 320, 20), QRect(0, 28, 320, 20), QRect(0, 56, 320, 20)},
                                   {1, 1, 1}},
                      FlexGridCase{"EmptyIsAnEmptyStack", 0, 3, 10, {}, {}}),
    [](const ::testing::TestParamInfo<FlexGridCase> &info) { return std::string(info.param.name); });

// A control lower than its row's tallest sits in the middle of the row's height.
TEST(FlexGrid, CentresLowerCellsInTheirRow)
{
    QList<QWidget *> children{control(40), control(10)};
    FlexGrid grid({children, 6, 2});
    grid.resize(206, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.layout()->activate();
    EXPECT_EQ(inGrid(children[0], grid), QRect(0, 0, 100, 40));
    EXPECT_EQ(inGrid(children[1], grid), QRect(106, 15, 100, 10));
}
