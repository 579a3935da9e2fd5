#include "widgets/paint/inner_shadow.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QImage opaqueSquare(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(InnerShadowOf, DarkensTheEdgesTheShiftedShapeUncovers)
{
    const QColor color = QColor::fromRgba(0x42000000);
    const QImage shadow = innerShadowOf(opaqueSquare(40), 3, color, QPointF(-1, 1));
    ASSERT_EQ(shadow.size(), QSize(40, 40));
    // Shifted left and down, the shape leaves its top and right edges bare: the shadow lies there.
    const int top = qAlpha(shadow.pixel(20, 0)), bottom = qAlpha(shadow.pixel(20, 39));
    const int right = qAlpha(shadow.pixel(39, 20)), left = qAlpha(shadow.pixel(0, 20));
    EXPECT_GT(top, 10);
    EXPECT_GT(right, 10);
    EXPECT_LT(bottom, top / 4);
    EXPECT_LT(left, right / 4);
    EXPECT_LE(top, color.alpha());
    // It fades inwards and is gone in the middle.
    EXPECT_GT(top, qAlpha(shadow.pixel(20, 4)));
    EXPECT_EQ(qAlpha(shadow.pixel(20, 20)), 0);
}

TEST(InnerShadowOf, StaysInsideTheShape)
{
    QImage disc(40, 40, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 40, 40));
    }
    const QImage shadow = innerShadowOf(disc, 3, Qt::black, QPointF(-1, 1));
    for (const QPoint pt : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
        EXPECT_EQ(qAlpha(shadow.pixel(pt)), 0);
    // The upper-right rim inside the disc is shaded.
    EXPECT_GT(qAlpha(shadow.pixel(33, 7)), 0);
}

TEST(InnerShadow, PaintsItsShadowOverTheChild)
{
    auto *child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette pal = child->palette();
    pal.setColor(QPalette::Window, Qt::white);
    child->setPalette(pal);
    InnerShadow box(child);
    EXPECT_DOUBLE_EQ(box.blur(), 3);
    EXPECT_EQ(box.color(), QColor::fromRgba(0x42000000));
    EXPECT_EQ(box.offset(), QPointF(-1, 1));
    box.resize(60, 40);
    box.show();
    const QImage image = box.grab().toImage();
    EXPECT_EQ(child->geometry(), box.rect());
    // Near the top edge darker than near the bottom, which stays white.
    EXPECT_LT(qRed(image.pixel(30, 0)), 250);
    EXPECT_EQ(qRed(image.pixel(30, 39)), 255);
    EXPECT_EQ(qRed(image.pixel(30, 20)), 255);
}

} // namespace
