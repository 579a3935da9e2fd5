#pragma once

#include <QWidget>

// The picture of an empty list: the icon-font glyph at size 90 (faint white in the dark theme,
// half-transparent grey otherwise), the title, then 40 of space; as small as it can be.
class EmptyListWidget : public QWidget
{
    Q_OBJECT
public:
    // The glyph every list shows.
    static constexpr int defaultIcon = 0xE67C;

    // title: owned; none gives the default title.
    explicit EmptyListWidget(QWidget *title = nullptr, int icon = defaultIcon, QWidget *parent = nullptr);

    // "没有数据" in the secondary grey at size (the picture's own default is 13.6).
    static QWidget *defaultTitle(qreal size = 13.6);

    QWidget *title() const { return m_title; }
    QWidget *iconWidget() const { return m_icon; }

private:
    QWidget *m_title;
    QWidget *m_icon;
};
