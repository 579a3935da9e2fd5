#include "print/table_char.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kBox = 41; // odd, so that the centre lines fall on one pixel row and column

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage drawn(QChar c)
{
    QImage image = blank(kBox, kBox);
    QPainter painter(&image);
    TableChar(c).paint(painter, QRectF(0, 0, kBox, kBox));
    return image;
}

// Whether a line passes within a pixel of (x, y).
bool darkNear(const QImage &image, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(image.pixel(x + dx, y + dy)) < 160)
                return true;
    return false;
}

int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return n;
}

struct CharCase
{
    char16_t c;
    bool left, right, up, down;
};

const CharCase kChars[] = {
    {u'┃', false, false, true, true}, {u'━', true, true, false, false}, {u'┏', false, true, false, true},
    {u'┳', true, true, false, true},  {u'┓', true, false, false, true}, {u'┣', false, true, true, true},
    {u'╋', true, true, true, true},   {u'┫', true, false, true, true},  {u'┗', false, true, true, false},
    {u'┻', true, true, true, false},  {u'┛', true, false, true, false},
};

TEST(TableCharTest, DrawsTheArmsOfEachCharacterThroughTheCentre)
{
    const int c = kBox / 2;
    for (const CharCase &k : kChars) {
        SCOPED_TRACE(QString(QChar(k.c)).toStdString());
        const QImage image = drawn(QChar(k.c));
        EXPECT_EQ(darkNear(image, 8, c), k.left);
        EXPECT_EQ(darkNear(image, kBox - 9, c), k.right);
        EXPECT_EQ(darkNear(image, c, 8), k.up);
        EXPECT_EQ(darkNear(image, c, kBox - 9), k.down);
        // Arms reach the edges of the box, so that neighbouring boxes join.
        EXPECT_EQ(darkNear(image, 1, c), k.left);
        EXPECT_EQ(darkNear(image, kBox - 2, c), k.right);
        // Lines only: nothing off the centre row and column.
        EXPECT_FALSE(darkNear(image, 8, 8));
        EXPECT_FALSE(darkNear(image, kBox - 9, kBox - 9));
    }
}

TEST(TableCharTest, OtherCharactersDrawNothingAndThePainterIsLeftAsItWas)
{
    for (const QChar c : {QChar(u'A'), QChar(u' '), QChar(u'─'), QChar(u'中')}) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_EQ(darkPixels(drawn(c)), 0);
    }

    QImage image = blank(kBox, kBox);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3));
    TableChar(QChar(u'╋')).paint(painter, QRectF(0, 0, kBox, kBox));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.pen().widthF(), 3);
}

// A small framed table drawn box by box, kept as a picture to look at: the lines of neighbouring
// boxes must run on without a gap.
TEST(TableCharTest, BoxesJoinIntoAFrame)
{
    const QStringList grid{QStringLiteral("┏━┳━┓"), QStringLiteral("┃ ┃ ┃"), QStringLiteral("┣━╋━┫"),
                           QStringLiteral("┃ ┃ ┃"), QStringLiteral("┗━┻━┛")};
    constexpr int scale = 4;
    constexpr int box = 12;
    constexpr int side = 5 * box * scale;
    QImage image = blank(side + 2 * scale * box, side);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        for (int row = 0; row < grid.size(); ++row)
            for (int col = 0; col < grid.at(row).size(); ++col)
                TableChar(grid.at(row).at(col)).paint(painter, QRectF(col * box, row * box, box, box));
        // Every character once more in a box of its own beside the frame, its box outlined.
        for (int i = 0; i < int(std::size(kChars)); ++i) {
            const QRectF cell(5 * box + box / 2 + (i % 2) * box * 0.75, (i / 2) * box * 0.8, box * 0.6, box * 0.6);
            painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0.2));
            painter.drawRect(cell);
            TableChar(QChar(kChars[i].c)).paint(painter, cell);
        }
    }

    const int mid = box * scale / 2;
    for (const int y : {mid, 2 * box * scale + mid, 4 * box * scale + mid}) {
        SCOPED_TRACE(y);
        for (int x = mid; x <= 4 * box * scale + mid; ++x)
            ASSERT_TRUE(darkNear(image, x, y)) << "gap at " << x;
    }
    for (const int x : {mid, 2 * box * scale + mid, 4 * box * scale + mid}) {
        SCOPED_TRACE(x);
        for (int y = mid; y <= 4 * box * scale + mid; ++y)
            ASSERT_TRUE(darkNear(image, x, y)) << "gap at " << y;
    }
    // Nothing sticks out past the corners.
    EXPECT_FALSE(darkNear(image, mid / 2, mid));
    EXPECT_FALSE(darkNear(image, mid, mid / 2));

    EXPECT_TRUE(image.save(artefactPath(QStringLiteral("table_chars.png"))));
}

} // namespace
