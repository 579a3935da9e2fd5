/*
 * Checks that captureImageBytes renders a widget to PNG bytes at a scale that is six by default,
 * keeps unpainted parts transparent and returns nothing for a widget without area.
 */
#include "widgets/media/image_capture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

class Painted : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), Qt::blue);
    }
};

} // namespace

TEST(ImageCaptureTest, RendersAtTheGivenPixelRatio)
{
    Painted w;
    w.resize(10, 5);
    const QByteArray png = captureImageBytes(&w);
    const QImage img = QImage::fromData(png, "PNG");
    ASSERT_EQ(img.size(), QSize(60, 30));
    // Blue covers 5 of 10 logical columns, so at six pixels each it ends before column 30.
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(50, 10).alpha(), 0) << "what the widget does not paint stays clear";
    EXPECT_EQ(QImage::fromData(captureImageBytes(&w, 2), "PNG").size(), QSize(20, 10));

    QWidget empty;
    empty.resize(0, 0);
    EXPECT_TRUE(captureImageBytes(&empty).isEmpty());
}
