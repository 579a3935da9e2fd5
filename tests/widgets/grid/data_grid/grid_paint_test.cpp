/*
 * Compares the grid's own text drawing, drawDataText, pixel by pixel with Qt's drawing of the same
 * line. Each case is painted into a small image by both ways and the images must be equal. The
 * grid's drawing keeps lines it has laid out, so cases are drawn twice, and a second test changes
 * the font, box, direction and resolution to show that a kept line is not used where it no longer
 * fits.
 */
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

// What the grid's text drawing is held to: Qt's own drawing of the text's first line, cut with an
// ellipsis when it is wider than the box.
void drawReference(QPainter &p, const QRectF &box, const QString &text, const QFont &font, Qt::Alignment alignment)
{
    const QFontMetricsF fm(font);
    // The text is cut at the first line break before it is measured, so a long second line cannot
    // cause an ellipsis.
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    const QString shown =
        fm.horizontalAdvance(line) > box.width() ? fm.elidedText(line, Qt::ElideRight, box.width()) : line;
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, int(alignment | Qt::TextSingleLine), shown);
}

// One text with the box, alignment, direction and font to draw it in. The defaults let most cases
// give just the first four.
struct TextCase
{
    const char *name;
    QString text;
    QRectF box;
    Qt::Alignment alignment;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    double fontSize = 13;
    int fontWeight = 400;
};

// Paints one case on white, with Qt's drawing if reference is set and with the grid's otherwise.
// Both ways share the image, font and direction, so a difference can come only from the text
// drawing. The default of 3780 dots per metre is about 96 dots per inch.
QImage painted(const TextCase &c, bool reference, int dotsPerMeter = 3780)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter p(&image);
    // Set on the painter before drawing, as it decides which side a left or right alignment
    // without AlignAbsolute means.
    p.setLayoutDirection(c.direction);
    DataTextStyle style;
    style.fontSize = c.fontSize;
    style.fontWeight = c.fontWeight;
    if (reference)
        drawReference(p, c.box, c.text, dataTextFont(style), c.alignment);
    else
        drawDataText(p, c.box, c.text, dataTextFont(style), Qt::black, c.alignment);
    return image;
}

// AlignAbsolute keeps left and right as they are in right-to-left text. The cases that are meant
// to flip leave it out.
const Qt::Alignment kStart = Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute;
const Qt::Alignment kEnd = Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

std::vector<TextCase> textCases()
{
    // The corner lies between whole pixels on purpose, so that a difference in rounding the
    // position shows up in the image.
    const QRectF cell(3.5, 2.25, 120, 30);
    // Besides plain text the cases cover what is easily got wrong: spaces at either end, cutting
    // at both alignments, mixed directions, control characters and a box lower than its text.
    return {
        {"latin at the start", QStringLiteral("abcdefgh"), cell, kStart},
        {"number at the end", QStringLiteral("12,345.67"), cell, kEnd},
        {"centred", QStringLiteral("1234"), cell, kCentre},
        {"chinese, cut", QStringLiteral("商品名称很长很长很长很长的文字"), cell, kStart},
        {"latin, cut at the end", QStringLiteral("The quick brown fox jumps over the lazy dog"), cell, kEnd},
        {"leading spaces", QStringLiteral("  共12条数据"), cell, kStart},
        {"trailing spaces at the end", QStringLiteral("total  "), cell, kEnd},
        {"bold and larger", QStringLiteral("合计"), cell, kStart, Qt::LeftToRight, 16, 700},
        {"arabic, right to left", QStringLiteral("مرحبا بالعالم"), cell, kEnd, Qt::RightToLeft},
        {"start flips right to left", QStringLiteral("abc"), cell, Qt::AlignLeft | Qt::AlignVCenter, Qt::RightToLeft},
        {"trailing spaces right to left", QStringLiteral("abc  "), cell, Qt::AlignRight | Qt::AlignVCenter,
         Qt::RightToLeft},
        {"at the bottom", QStringLiteral("xyz"), cell, Qt::AlignLeft | Qt::AlignBottom},
        {"box lower than the text", QStringLiteral("Hgjq"), QRectF(2, 4, 100, 8), kStart},
        {"tab and return", QStringLiteral("a\tb\rc"), cell, kStart},
        {"only the first line", QStringLiteral("first\nsecond"), cell, kStart},
    };
}

TEST(DataTextPaint, DrawsAsQtDrawsTheLineItShows)
{
    for (const TextCase &c : textCases()) {
        SCOPED_TRACE(c.name);
        const QImage expected = painted(c, true);
        // The first drawing lays the line out, the second one draws what was kept of it.
        EXPECT_EQ(painted(c, false), expected);
        // The same comparison again, now with a line that may come from what the first drawing
        // kept.
        EXPECT_EQ(painted(c, false), expected);
    }
}

TEST(DataTextPaint, KeptLinesFollowTheFontTheDeviceAndTheBox)
{
    const TextCase base{"base", QStringLiteral("Kept 1234"), QRectF(0, 0, 150, 30), kStart};
    (void)painted(base, false);
    // Each variant keeps the text of the base, which has just been drawn, and changes what its
    // layout depends on. Reusing the base's line would give a picture that differs from the
    // reference.
    TextCase larger = base;
    larger.fontSize = 18;
    TextCase narrower = base;
    narrower.box.setWidth(40);
    TextCase rtl = base;
    rtl.direction = Qt::RightToLeft;
    rtl.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (const TextCase &c : {larger, narrower, rtl}) {
        SCOPED_TRACE(c.box.width());
        EXPECT_EQ(painted(c, false), painted(c, true));
    }
    // Twice the resolution: a point-sized font draws twice as large.
    EXPECT_EQ(painted(base, false, 7560), painted(base, true, 7560));
    // Guards the check before it: if the resolution made no difference to the picture, being equal
    // to the reference would prove nothing about it.
    EXPECT_NE(painted(base, false, 7560), painted(base, false));
}

} // namespace
