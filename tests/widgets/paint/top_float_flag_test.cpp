#include "widgets/paint/top_float_flag.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

const QColor kFill = QColor::fromRgba(0xFFFF0000);
const TextStyle kStyle{12, QFont::Normal, QColor::fromRgba(0xFF0000FF)};

QImage painted(const TopFloatFlagPainter &flag, QSize size = {160, 40})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    flag.paint(p, QSizeF(size));
    return image;
}

bool isFill(QRgb px)
{
    return qAlpha(px) > 200 && qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) < 60;
}

// The leftmost and rightmost fill-coloured pixels of row y.
std::pair<int, int> fillSpan(const QImage &image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (isFill(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST(TopFloatFlagPainter, EmptyTextStillDrawsAFlag66Wide)
{
    const TopFloatFlagPainter flag(QString(), kStyle, false, kFill, 3);
    EXPECT_DOUBLE_EQ(flag.flagSize().width(), 66);
    EXPECT_DOUBLE_EQ(flag.path().boundingRect().width(), 66);
    const QFontMetricsF fm(kStyle.font());
    EXPECT_DOUBLE_EQ(flag.flagSize().height(), fm.height() + 6);

    // Just under the top edge the fill spans the whole flag (its ends taper off along the
    // slopes) and nothing beyond it.
    const QImage image = painted(flag);
    const auto [first, last] = fillSpan(image, 0);
    EXPECT_LE(first, 2);
    EXPECT_GE(last, 63);
    EXPECT_LE(last, 65);
    // Near the bottom only the short bottom line between the slopes' feet is filled.
    const int bottom = int(flag.flagSize().height()) - 2;
    const auto [bFirst, bLast] = fillSpan(image, bottom);
    EXPECT_GT(bFirst, 15);
    EXPECT_LT(bLast, 50);
    // The filled flag casts a shadow below itself (dark, not the fill).
    const QRgb under = image.pixel(33, int(flag.flagSize().height()) + 1);
    EXPECT_GT(qAlpha(under), 0);
    EXPECT_FALSE(isFill(under));
}

TEST(TopFloatFlagPainter, TextSitsBetweenTheSlopes)
{
    const QString text = QStringLiteral("商城订单");
    const TopFloatFlagPainter flag(text, kStyle, false, kFill, 3);
    const QFontMetricsF fm(kStyle.font());
    EXPECT_DOUBLE_EQ(flag.flagSize().width(), fm.horizontalAdvance(text) + 66);
    EXPECT_EQ(flag.textOrigin(), QPointF(33, 2));

    const QImage image = painted(flag);
    int inkLeft = image.width(), inkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qBlue(px) > 120 && qRed(px) < 200) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
        }
    EXPECT_GE(inkLeft, 33);
    EXPECT_LE(inkRight, 33 + int(fm.horizontalAdvance(text)) + 1);
}

TEST(TopFloatFlagPainter, OutlinedFlagIsStrokedInTheTextColourAndNotFilled)
{
    const TopFloatFlagPainter flag(QString(), TextStyle{12, QFont::Normal, QColor()}, true, kFill, 3);
    const QImage image = painted(flag);
    bool anyFill = false, anyStroke = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            anyFill = anyFill || isFill(px);
            // A style without a colour strokes in near black.
            anyStroke = anyStroke || (qAlpha(px) > 100 && qRed(px) == qGreen(px) && qRed(px) < 0x40);
        }
    EXPECT_FALSE(anyFill);
    EXPECT_TRUE(anyStroke);
    // Inside the flag, below the top edge, nothing is drawn.
    EXPECT_EQ(qAlpha(image.pixel(33, 5)), 0);
}

TEST(TopFloatFlag, WidgetIsSizedToItsFlagAndShadow)
{
    TopFloatFlag flag({.text = QStringLiteral("商城"), .color = kFill, .style = kStyle});
    const QSizeF size = flag.painter().flagSize();
    EXPECT_EQ(flag.sizeHint().width(), int(std::ceil(size.width())));
    EXPECT_GT(flag.sizeHint().height(), size.height());
    flag.setOptions({.text = QStringLiteral("商城"), .color = kFill, .style = kStyle, .outlined = true});
    EXPECT_EQ(flag.sizeHint().height(), int(std::ceil(size.height())));
}

} // namespace
