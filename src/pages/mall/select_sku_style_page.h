#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class TextTabBar;
class QStackedWidget;

// The picker of the shop's ordering style: a tab per style (0 batch, 1 retail, 2 code) over a
// sample picture, "放弃" and "选择此样式 ". Shown in a dialog; closes with the index of the tab
// shown, or without a result.
class SelectSkuStylePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 500;
    static constexpr int kWidth = 400;

    explicit SelectSkuStylePage(int style, QWidget *parent = nullptr);

    // Opens the picker in a dialog; the chosen style, none when left without one.
    static QCoro::Task<std::optional<int>> choose(int style);

    TextTabBar *tabBar() const { return m_tabs; }
    int shownStyle() const;

private:
    TextTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
};
