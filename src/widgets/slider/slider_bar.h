#pragma once

#include <QWidget>

#include <functional>

#include <QColor>

class QLabel;
class QSlider;

// The two colours of a slider's groove shared by both sliders: the part before the thumb in
// `active`, the rest light grey.
void applySliderColors(QSlider &slider, const QColor &active);

// A labelled slider with its whole-number value beside it. The value is taken from the caller
// once; after that the slider owns it and reports every movement.
class SliderBar : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *title = nullptr; // owned; sits in a box 100 wide
        std::function<void(double)> onChanged;
        double value = 0;
        double min = 0;
        double max = 100; // max - min must be at least 1 for the slider to have steps
        double sliderWidth = 200;
    };

    explicit SliderBar(Params params, QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The steps of the slider: (max - min) truncated.
    int divisions() const { return m_divisions; }
    QSlider *slider() const { return m_slider; }
    // The value as it is shown beside the slider.
    QString valueText() const;

private:
    double valueAt(int step) const;

    Params m_params;
    double m_value = 0;
    int m_divisions = 0;
    QSlider *m_slider = nullptr;
    QLabel *m_valueLabel = nullptr;
};
