/*
 * Checks the dashed button's parameters, geometry and painted outline with its default plus glyph,
 * and then the variant in which a title widget takes the glyph's place.
 */
#include "widgets/button/dashed_button.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/paint/dashed_container.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

TEST(DashedButton, PlusGlyphInAGreyDashedBoxAndATapCallsBack)
{
    int taps = 0;
    DashedButton b({.onPressed = [&] { ++taps; }, .height = 40, .margin = QMargins(6, 4, 6, 4)});
    b.resize(200, 48);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    ASSERT_NE(b.button()->glyph(), nullptr);
    EXPECT_EQ(b.button()->params().icon, 59104);
    EXPECT_EQ(b.button()->params().iconSize, 20);
    // The margins come off the widget's size: 200 - 6 - 6 = 188 wide and 48 - 4 - 4 = 40 high.
    EXPECT_EQ(b.container()->geometry(), QRect(6, 4, 188, 40));
    const DashedContainer::Options &o = b.container()->options();
    EXPECT_EQ(o.color, QColor::fromRgba(0xFFA5A5A5));
    EXPECT_EQ(o.radius, 3);
    EXPECT_EQ(o.gap, 3);
    EXPECT_EQ(o.dash, 3);

    // The dashed outline runs along the box's top edge in grey: ink and gaps in turn.
    const QImage image = b.grab().toImage();
    int grey = 0, plain = 0;
    // Row 4 is the box's top row, and the range leaves out the rounded corners. Dashes and gaps of
    // 3 would split the 160 pixels into about 80 each; asking for more than 40 leaves room for
    // antialiasing.
    for (int x = 20; x < 180; ++x) {
        const QRgb px = image.pixel(x, 4);
        (qRed(px) < 0xD0 && qRed(px) == qGreen(px) ? grey : plain)++;
    }
    EXPECT_GT(grey, 40);
    EXPECT_GT(plain, 40);

    QTest::mouseClick(b.button(), Qt::LeftButton, {}, b.button()->rect().center());
    EXPECT_EQ(taps, 1);
}

TEST(DashedButton, TitleReplacesThePlusGlyph)
{
    auto *title = new QLabel(QStringLiteral("添加货品"));
    DashedButton b({.title = title, .alignment = Qt::AlignLeft});
    b.resize(300, 40);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    EXPECT_EQ(b.button()->glyph(), nullptr);
    EXPECT_FALSE(b.button()->params().icon.has_value());
    // The button uses the given label itself and not a copy, so the caller's pointer stays valid
    // for the checks.
    EXPECT_EQ(b.button()->textWidget(), title);
    EXPECT_TRUE(title->isVisible());
    // Aligned left, the dashed box keeps its natural width.
    EXPECT_EQ(b.container()->x(), 0);
    EXPECT_LT(b.container()->width(), 300);
}

} // namespace
