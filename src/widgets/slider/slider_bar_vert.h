#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QSlider;
class QPushButton;

// A labelled slider whose value, shown on a button beside it, can also be typed: a press on the
// button asks for a number and takes it when it lies within the range. The value is reported
// when a drag ends and after a typed value is taken, not while dragging.
class SliderBarVert : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *title = nullptr; // owned
        std::function<void(double)> onChanged;
        double value = 0;
        double min = 0;
        double max = 100;
        std::optional<QColor> activeColor; // none: the primary colour
        QMargins padding;
        std::optional<int> divisions;     // none: (max - min) truncated, 1 for an empty range
        std::optional<double> valueWidth; // none: the button's natural width
        int decimals = 0;                 // of the shown value
    };

    explicit SliderBarVert(Params params, QWidget *parent = nullptr);

    double value() const { return m_sliderValue; }
    // The parent's value on a rebuild; taken only when it differs from the shown one.
    void setValue(double value);

    int divisions() const { return m_divisions; }
    QSlider *slider() const { return m_slider; }
    QPushButton *valueButton() const { return m_button; }

private:
    double valueAt(int step) const;
    int stepOf(double value) const;
    void showValue(double value);
    void askValue();

    Params m_params;
    double m_sliderValue = 0;
    int m_divisions = 1;
    QSlider *m_slider = nullptr;
    QPushButton *m_button = nullptr;
    bool m_setting = false;
};
