#include "widgets/tab_bar/ex_tab.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace {

const TextStyle kStyle{14, QFont::Normal, Qt::black};

QImage rendered(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The rows holding ink, first and last.
std::pair<int, int> inkRows(const QImage &image)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

int inkIn(const QImage &image, int fromX, int toX)
{
    int sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

TEST(ExTab, Is40HighAndAsWideAsItsText)
{
    const QString text = QStringLiteral("客户");
    ExTab tab(text, kStyle);
    EXPECT_EQ(tab.sizeHint(), QSize(int(std::ceil(QFontMetricsF(kStyle.font()).horizontalAdvance(text))), 40));
    tab.resize(tab.sizeHint().width() + 40, 60);
    EXPECT_EQ(tab.height(), 40);
    // Centred: as much room on either side.
    const QImage image = rendered(tab);
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    EXPECT_NEAR(left, image.width() - 1 - right, 3);
    // Without a style it takes the tab bars' label style.
    EXPECT_EQ(ExTab(text).style(), currentTheme().components.tabLabel);
}

TEST(ExTab, LongTextStaysOnOneLineAndFadesAtItsEnd)
{
    const QString text = QStringLiteral("供应商往来对账明细汇总报表");
    ExTab narrow(text, kStyle);
    narrow.resize(80, 40);
    ExTab wide(text, kStyle);
    wide.resize(wide.sizeHint().width(), 40);

    const QImage cut = rendered(narrow), whole = rendered(wide);
    // One line: the ink of the cut tab lies in the rows of the whole text's one line.
    const auto [cutTop, cutBottom] = inkRows(cut);
    const auto [top, bottom] = inkRows(whole);
    EXPECT_NEAR(cutTop, top, 1);
    EXPECT_NEAR(cutBottom, bottom, 1);
    // The text starts at the left edge and its last part fades: far less ink at the end than
    // the whole text has there.
    EXPECT_GT(inkIn(cut, 0, 10), 0);
    EXPECT_LT(inkIn(cut, 74, 80) * 3, inkIn(whole, 74, 80));
    EXPECT_NEAR(inkIn(cut, 0, 40), inkIn(whole, 0, 40), inkIn(whole, 0, 40) / 20);
}

} // namespace
