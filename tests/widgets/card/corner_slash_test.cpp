/*
 * Checks a cell that draws a diagonal line and carries a button in a corner for each callback it
 * is given. Positions and glyph size are read once the cell is exposed, and again after a resize
 * to show that they follow its height.
 */
#include "widgets/card/corner_slash.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(CornerSlash, SlashAloneWithoutCallbacks)
{
    CornerSlash cell({.lineColor = QColor(Qt::red)});
    cell.resize(100, 50);
    EXPECT_EQ(cell.priceTypeButton(), nullptr);
    EXPECT_EQ(cell.specButton(), nullptr);
    const QImage img = cell.grab().toImage();
    // On the diagonal from the top-left to the bottom-right corner, and nowhere off it.
    EXPECT_GT(img.pixelColor(50, 25).red(), 200);
    // Thresholds leave room for a blended line edge. Low green is what tells the red line from a
    // light background, whose red is high as well.
    EXPECT_LT(img.pixelColor(50, 25).green(), 120);
    // At x = 80 and 90 the diagonal runs at y = 40 and 45, so both points are well off it and must
    // share the background colour.
    EXPECT_EQ(img.pixelColor(80, 10), img.pixelColor(90, 5));
}

TEST(CornerSlash, AddButtonsSitInTheirCornersAndGrowWithTheCell)
{
    int priceTypes = 0;
    int specs = 0;
    CornerSlash cell(
        {.lineColor = QColor(Qt::gray), .onAddPriceType = [&] { ++priceTypes; }, .onAddSpec = [&] { ++specs; }});
    cell.resize(160, 60);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    ExIconButton *top = cell.priceTypeButton();
    ExIconButton *bottom = cell.specButton();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->geometry().top(), 0);
    EXPECT_EQ(top->geometry().right(), 160 - 2 - 1);
    EXPECT_EQ(bottom->geometry().left(), -5);
    // The button hangs 2 px below the cell: its last row is 61, while the cell's own last row is
    // 59.
    EXPECT_EQ(bottom->geometry().bottom(), 60 + 2 - 1);
    EXPECT_EQ(top->glyph()->iconSize(), 60 / 2.5);
    EXPECT_FALSE(top->toolTip().isEmpty());
    EXPECT_NE(top->toolTip(), bottom->toolTip());
    QTest::mouseClick(top, Qt::LeftButton);
    QTest::mouseClick(bottom, Qt::LeftButton);
    // Unequal click counts, one against two, would expose swapped callbacks.
    QTest::mouseClick(bottom, Qt::LeftButton);
    EXPECT_EQ(priceTypes, 1);
    EXPECT_EQ(specs, 2);
    cell.resize(160, 100);
    EXPECT_EQ(top->glyph()->iconSize(), 40);
    EXPECT_EQ(bottom->geometry().bottom(), 100 + 2 - 1);
}

} // namespace
