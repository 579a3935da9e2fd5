#pragma once

#include <QColor>
#include <QWidget>

// A thin rounded bar filled to a value from 0 to 1, with the percentage written over it (or not).
class NumberProgress : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        int height = 10;
        double value = 0;
        QColor trackColor;
        QColor fillColor;
        QColor textColor = Qt::white;
        double textSize = 8;
        int paddingV = 10; // above and below the bar
        bool showText = true; // the percentage over the bar
    };

    explicit NumberProgress(Params params, QWidget *parent = nullptr);

    double value() const { return m_params.value; }
    void setValue(double value);
    // What the bar reads: "100%" from 1 on, else the whole percent below the value.
    static QString percentText(double value);
    QString text() const { return percentText(m_params.value); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
};
