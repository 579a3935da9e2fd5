/*
 * Drives one controller through the life of the widget it captures: nothing wrapped, wrapped but
 * hidden, shown, and deleted. Only the shown stage gives a picture.
 */
#include "widgets/media/widgets_to_image.h"

#include "widgets/ui_root_fixture.h"

#include <QImage>
#include <QLabel>

namespace {

class WidgetsCapture : public UiRootFixture
{
protected:
    std::optional<QImage> captured(WidgetsToImageController &controller, std::optional<double> ratio = std::nullopt)
    {
        // Without a ratio the argument is left out, so the controller's own default scale is what
        // gets tested.
        auto task = ratio ? controller.capture(*ratio) : controller.capture();
        const std::optional<QByteArray> png = QCoro::waitFor(std::move(task));
        if (!png)
            return std::nullopt;
        return QImage::fromData(*png, "PNG");
    }
};

TEST_F(WidgetsCapture, RendersTheWrappedControlOnceItIsOnScreen)
{
    WidgetsToImageController controller;
    EXPECT_EQ(captured(controller), std::nullopt) << "nothing wrapped yet";

    auto *label = new QLabel(QStringLiteral("标签"));
    label->setFixedSize(30, 20);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::green);
    label->setPalette(pal);
    auto *wrap = new WidgetsToImage(label, controller, root());
    EXPECT_EQ(controller.boundary(), wrap);
    EXPECT_EQ(captured(controller), std::nullopt) << "not on screen yet";

    wrap->show();
    const std::optional<QImage> six = captured(controller);
    ASSERT_TRUE(six.has_value());
    // The label is 30 by 20 logical pixels, so 30 × 6 = 180 and 20 × 6 = 120.
    EXPECT_EQ(six->size(), QSize(180, 120)) << "six device pixels per logical pixel by default";
    EXPECT_EQ(six->pixelColor(3, 3), QColor(Qt::green));
    const std::optional<QImage> two = captured(controller, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->size(), QSize(60, 40));

    // The controller outlives the wrapper, so a later capture has to come back empty.
    delete wrap;
    EXPECT_EQ(captured(controller), std::nullopt);
}

} // namespace
