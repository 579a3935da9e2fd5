#include "widgets/text/size_text.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace {

TEST(SizeText, TriesSizesDownToTheMinimum)
{
    SizeText t({.data = QStringLiteral("货品名称"), .style = TextStyle{20, QFont::Normal, QColor(Qt::black)}});
    const QSize wide = t.sizeHint() + QSize(10, 10);
    EXPECT_EQ(t.fittedSize(wide), 20);
    // Each smaller room takes a smaller whole size, never under 9.
    double last = 20;
    for (const int width : {60, 45, 30, 5}) {
        SCOPED_TRACE(width);
        const double s = t.fittedSize(QSize(width, wide.height()));
        EXPECT_LE(s, last);
        EXPECT_GE(s, 9);
        EXPECT_EQ(s, std::floor(s));
        last = s;
    }
    EXPECT_EQ(t.fittedSize(QSize(5, wide.height())), 9);
}

TEST(SizeText, EndsAtTheMinimumFromAFractionalSize)
{
    SizeText t({.data = QStringLiteral("货品名称"), .style = TextStyle{14.2, QFont::Normal, QColor(Qt::black)}});
    const QSize tall(1000, 100);
    EXPECT_DOUBLE_EQ(t.fittedSize(tall), 14.2);
    // Too narrow for any size: 13.2 … 9.2 are tried, then 9 itself.
    EXPECT_DOUBLE_EQ(t.fittedSize(QSize(3, 100)), 9);
}

TEST(SizeText, KeepsWordsWholeAndHonoursMaxLines)
{
    // Two words fit on two lines at full size when two lines are allowed, and must shrink for one.
    SizeText two({.data = QStringLiteral("Alpha Beta"),
                  .style = TextStyle{20, QFont::Normal, QColor(Qt::black)},
                  .maxLines = 2});
    SizeText one({.data = QStringLiteral("Alpha Beta"),
                  .style = TextStyle{20, QFont::Normal, QColor(Qt::black)},
                  .maxLines = 1});
    const QFontMetricsF fm(TextStyle{20, QFont::Normal, QColor()}.font());
    const QSize room(int(fm.horizontalAdvance(QStringLiteral("Alpha"))) + 4, int(fm.height() * 2) + 4);
    EXPECT_EQ(two.fittedSize(room), 20);
    EXPECT_LT(one.fittedSize(room), 20);
}

TEST(SizeText, TwoLinesAskTheHeightOfTheirLinesWithinTheMaximum)
{
    const TextStyle style{12, QFont::Normal, QColor(Qt::black)};
    const QFontMetricsF fm(style.font());
    const int word = int(std::ceil(fm.horizontalAdvance(QStringLiteral("Alpha")))) + 4;
    SizeText one({.data = QStringLiteral("Alpha Beta"), .style = style});
    EXPECT_FALSE(one.hasHeightForWidth());
    SizeText two({.data = QStringLiteral("Alpha Beta"), .style = style, .maxLines = 2});
    ASSERT_TRUE(two.hasHeightForWidth());
    // Wide enough for one line it asks what it asks without a width; narrower, two lines' height.
    EXPECT_EQ(two.heightForWidth(two.sizeHint().width() + 10), two.sizeHint().height());
    EXPECT_NEAR(two.heightForWidth(word), 2 * fm.height(), 1.5);
    two.setMaximumHeight(two.sizeHint().height() + 4);
    EXPECT_EQ(two.heightForWidth(word), two.sizeHint().height() + 4);
}

// Measures are kept across SizeTexts, so each must still follow its own text, size and width.
TEST(SizeText, MeasuresFollowTheirTextStyleAndWidth)
{
    const TextStyle small{12, QFont::Normal, QColor(Qt::black)};
    const TextStyle large{24, QFont::Normal, QColor(Qt::black)};
    SizeText t({.data = QStringLiteral("Alpha"), .style = small, .maxLines = 3});
    const auto expectWidth = [&t](const TextStyle &style, const QString &text) {
        SCOPED_TRACE(text.toStdString());
        const QFontMetricsF fm(style.font());
        EXPECT_NEAR(t.sizeHint().width(), fm.horizontalAdvance(text), 1.5);
    };
    expectWidth(small, QStringLiteral("Alpha"));
    t.setText(QStringLiteral("Alpha Beta Gamma"));
    expectWidth(small, QStringLiteral("Alpha Beta Gamma"));
    t.setStyle(large);
    expectWidth(large, QStringLiteral("Alpha Beta Gamma"));

    const QFontMetricsF fm(large.font());
    const int wide = t.sizeHint().width() + 10;
    const int word = int(std::ceil(fm.horizontalAdvance(QStringLiteral("Gamma")))) + 4;
    EXPECT_EQ(t.heightForWidth(wide), t.sizeHint().height());
    EXPECT_NEAR(t.heightForWidth(word), 3 * fm.height(), 2);
    EXPECT_EQ(t.heightForWidth(wide), t.sizeHint().height());
}

} // namespace
