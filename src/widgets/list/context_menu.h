#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class PointerWatch;

// A page for showModal: `panel` (inside `page`, or the page itself) is the part a press on which is
// not a tap on the barrier.
struct ModalPage
{
    QWidget *page = nullptr;
    QWidget *panel = nullptr;
};

// How showModal's route comes and goes: a transparent barrier that a tap dismisses, a fade in over
// the first 30 % of the entry and a fade out over the whole exit; the page is never scaled.
struct FadeScaleTransitionConfiguration
{
    QColor barrierColor = Qt::transparent;
    bool barrierDismissible = true;
    QString barrierLabel = QStringLiteral("Dismiss");
    int transitionDurationMs = 450;
    int reverseTransitionDurationMs = 75;

    // The page's opacity at a point of the entry, 0 to 1 of its time.
    static qreal entryOpacity(qreal progress);
};

// Opens the built page over the root window with the fade configuration. Completes with the value
// the route is closed with (popDialog), none after a tap on the barrier or Esc.
QCoro::Task<QVariant> showModal(std::function<ModalPage()> builder);

// The entries of a context menu; `menu` is the menu they are shown in, which an entry closes with
// popDialog(menu) before it acts.
using ContextMenuBuilder = std::function<QList<QWidget *>(QWidget *menu)>;

// Opens a menu of the builder's entries, 160 wide, at a global point, moved left and up as far as
// it needs to stay inside the window. Its answer is not waited for.
void showContextMenu(ContextMenuBuilder builder, QPoint globalPosition);

// Shows its child; a right-button press or a long press on it opens the context menu of the
// builder at the pointer. A long press is no tap: the child's own press is called off.
class ContextMenu : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *child = nullptr; // owned
        ContextMenuBuilder builder;
        std::optional<int> longPressMs; // none: the theme's long-press time
    };

    explicit ContextMenu(Params params, QWidget *parent = nullptr);
    ~ContextMenu() override;

    QWidget *child() const { return m_params.child; }

private:
    bool onPointer(QObject *target, QEvent *event);
    void onLongPress();

    Params m_params;
    PointerWatch *m_watch = nullptr;
    QTimer m_longPress;
    QPointer<QObject> m_pressTarget;
    QPoint m_pressGlobal;
    bool m_longPressed = false;
    bool m_cancelling = false;
};
