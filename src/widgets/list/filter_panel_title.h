#pragma once

#include <QString>
#include <QWidget>

#include <functional>

struct FilterPanelTitleParams
{
    // The strip and its buttons are named prefix + "Title", "Close", "Reset", "Remember", "Apply".
    QString namePrefix;
    std::function<void()> onClose;
    std::function<void()> onReset;
    std::function<void()> onRemember;
    std::function<void()> onApply;
};

// The title strip of a list's filter panel, left to right: the close button, a spacer, "重置"
// ("清除筛选条件到默认情况"), apply-and-remember and apply. Dragging it moves the floating panel.
QWidget *filterPanelTitle(FilterPanelTitleParams params);
