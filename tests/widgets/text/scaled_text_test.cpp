/*
 * Checks the measuring and painting of scaled text without building a widget. `sizeUnder` gives
 * the size for a given room, `Painter` draws into a box, and `shouldRepaint` compares two
 * painters. `params` supplies the common starting values, and `inked` turns a painting into a
 * pixel count.
 */
#include "widgets/text/scaled_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

ScaledText::Params params(qreal sx, qreal sy)
{
    return {QStringLiteral("货品 Goods 12"), TextStyle{20, QFont::Normal, QColor(Qt::black)}, sx, sy, Qt::AlignLeft, 1};
}

TEST(ScaledText, TakesTheLaidOutSizeTimesItsFactorsAndNothingWithoutRoom)
{
    const QSizeF room(1000, 1000);
    const QSizeF plain = ScaledText::sizeUnder(params(1, 1), room);
    // With a plain size of zero the products below would match whatever the factors did.
    ASSERT_GT(plain.width(), 0);
    ASSERT_GT(plain.height(), 0);
    const QSizeF wide = ScaledText::sizeUnder(params(2, 1), room);
    EXPECT_DOUBLE_EQ(wide.width(), plain.width() * 2);
    EXPECT_DOUBLE_EQ(wide.height(), plain.height());
    EXPECT_DOUBLE_EQ(ScaledText::sizeUnder(params(1, 3), room).height(), plain.height() * 3);
    // A room empty in one direction gives zero in both, not just in that one.
    EXPECT_EQ(ScaledText::sizeUnder(params(1, 1), QSizeF(0, 1000)), QSizeF(0, 0));
    EXPECT_EQ(ScaledText::sizeUnder(params(1, 1), QSizeF(1000, 0)), QSizeF(0, 0));
}

int inked(const ScaledText::Params &p, const QSize &box)
{
    // Larger than the boxes used below, so ink that runs outside a box is counted too.
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        ScaledText::Painter(p).paint(&painter, box);
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != QColor(Qt::white);
    return n;
}

TEST(ScaledText, PainterDrawsNothingInAnEmptyBoxAndStretchesOtherwise)
{
    EXPECT_EQ(inked(params(1, 1), QSize(0, 50)), 0);
    EXPECT_EQ(inked(params(1, 1), QSize(150, 0)), 0);
    // With no horizontal factor the text is laid out at the full width and squeezed to nothing.
    EXPECT_EQ(inked(params(0, 1), QSize(150, 50)), 0);
    const int plain = inked(params(1, 1), QSize(100, 50));
    EXPECT_GT(plain, 0);
    // 150 / 1.5 is 100, so the text has as much room as in the plain case and only its stretching
    // adds ink.
    EXPECT_GT(inked(params(1.5, 1), QSize(150, 50)), plain);
}

TEST(ScaledText, RepaintsWhenAnyValueOfThePainterDiffers)
{
    const ScaledText::Painter base(params(1, 1));
    // Two painters built apart with equal values count as the same.
    EXPECT_FALSE(ScaledText::Painter(params(1, 1)).shouldRepaint(base));
    std::vector<std::function<void(ScaledText::Params &)>> changes{
        [](auto &p) { p.text += "x"; },
        [](auto &p) { p.style.size = 12; },
        [](auto &p) { p.scaleX = 2; },
        [](auto &p) { p.scaleY = 2; },
        [](auto &p) { p.textAlign = Qt::AlignRight; },
        [](auto &p) { p.maxLines = 2; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Starts afresh each round, so that exactly one value differs from `base`.
        ScaledText::Params p = params(1, 1);
        changes[i](p);
        EXPECT_TRUE(ScaledText::Painter(p).shouldRepaint(base)) << "change " << i;
    }
}

} // namespace
