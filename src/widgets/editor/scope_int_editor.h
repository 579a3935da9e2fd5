#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// A small whole-number stepper: minus, the value, plus, kept within a minimum and a maximum.
class ScopeIntEditor : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        int value = 0;
        std::function<void(int)> onChange;
        int minimum = 1;
        int maximum = 3;
        int iconSize = 22;
        QMargins padding;
    };

    explicit ScopeIntEditor(Params params, QWidget *parent = nullptr);

    int value() const { return m_value; }
    // The value a rebuild by the owner gives; not reported.
    void setValue(int value);
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }

private:
    void step(int delta);

    Params m_params;
    int m_value = 0;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_label = nullptr;
};
