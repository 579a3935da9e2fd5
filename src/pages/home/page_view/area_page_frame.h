#pragma once

#include <QWidget>

class MousePanScrollView;
class QVBoxLayout;

// The frame of the home page's area views: a band in the header colour across the top and, over
// it from kCardTop down, one rounded card with a soft shadow holding the view's content; the whole
// scrolls vertically.
class AreaPageFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 220;
    static constexpr int kCardTop = 135;
    static constexpr int kSideMargin = 10;
    static constexpr double kCardRadius = 10;

    explicit AreaPageFrame(QWidget *parent = nullptr);

    // The card; the views add their rows to its column.
    QWidget *card() const { return m_card; }
    QVBoxLayout *cardColumn() const { return m_cardColumn; }
    MousePanScrollView *scrollView() const { return m_scroll; }

    // The band's colour in the theme in force: its inverse primary, else its on-primary colour.
    static QColor bandColor();

private:
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
};

// The arrow between two columns of a module flow: a bracket over the column it fans out of or
// into and an arrow head pointing on.
class FlowArrow : public QWidget
{
    Q_OBJECT
public:
    enum class Fan
    {
        Out, // one column feeds a longer one
        In   // a longer column feeds a shorter one
    };
    static constexpr int kWidth = 18;

    explicit FlowArrow(Fan fan, QWidget *parent = nullptr);
    Fan fan() const { return m_fan; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Fan m_fan;
};
