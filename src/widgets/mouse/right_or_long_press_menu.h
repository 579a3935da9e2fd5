#pragma once

#include "widgets/list/overlay_sheet.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class PointerWatch;

// Opens a small floating menu under the middle of its child on a right click or a long press,
// over the whole window. It only looks at the presses: the child's own clicks keep working. A
// press outside the menu closes it and still reaches what was pressed; the menu also closes with
// its owner.
class RightOrLongPressMenu : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QWidget *child = nullptr; // owned
        // Before each opening (owners select the item under the pointer).
        std::function<void()> onBeforeShow;
        // The menu's content, given the call that closes the menu.
        std::function<QWidget *(std::function<void()> close)> menuBuilder;
        std::optional<int> longPressMs; // none: the theme's long-press time
    };

    static constexpr int growMs = 120;

    explicit RightOrLongPressMenu(Params params, QWidget *parent = nullptr);
    ~RightOrLongPressMenu() override;

    QWidget *child() const { return m_params.child; }
    // The open menu's panel, or nullptr.
    QWidget *menu() const { return m_overlay.panel(); }
    const OverlayEntrySheet &overlay() const { return m_overlay; }
    // Removes the open menu, if any.
    void closeOverlay();

private:
    bool onPointer(QEvent *event);
    void open();

    Params m_params;
    OverlayEntrySheet m_overlay;
    PointerWatch *m_watch = nullptr;
    QTimer m_longPress;
    QPoint m_pressGlobal;
    bool m_rightPressed = false;
};
