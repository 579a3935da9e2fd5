#pragma once

#include <QList>
#include <QPoint>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// The centre of a slider's handle, where a user takes it.
inline QPoint handleCentre(QSlider *slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider).center();
}

// Holds the handle, moves it by each offset in turn and lets it go at the last one, with real
// mouse events.
inline void dragHandle(QSlider *slider, const QList<int> &offsets)
{
    const QPoint from = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    for (const int dx : offsets)
        QTest::mouseMove(slider, from + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(offsets.isEmpty() ? 0 : offsets.last(), 0));
}

// Drags the handle by dx in four steps.
inline void dragHandle(QSlider *slider, int dx)
{
    dragHandle(slider, {dx / 4, dx / 2, dx * 3 / 4, dx});
}
