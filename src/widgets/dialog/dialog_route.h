#pragma once

#include "widgets/dialog/dialog_outcome.h"
#include "widgets/focus_keeper.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

// One modal layer over the root window: a barrier (painted, possibly transparent) that covers the
// root, a page laid over it, and the panel inside the page that counts as the dialog itself. A
// press outside the panel is a barrier tap; Esc and barrier taps dismiss only when the route is
// barrier-dismissible, unless the route gives Esc a meaning of its own. The route keeps the
// keyboard focus among its own widgets and ends with a result value (an invalid QVariant stands
// for "no value").
class QVariantAnimation;

class DialogRoute : public QWidget, public FocusKeeper
{
    Q_OBJECT

public:
    struct Options
    {
        bool barrierDismissible = true;
        QColor barrier;
        int fadeInMs = 0; // the route fades in over this time (0: shown at once)
        QEasingCurve fadeInCurve = QEasingCurve::OutCubic;
        // Once ended, the route fades out over this time, taking no input, before it goes
        // (0: it goes at once). Its answer does not wait for the fade.
        int fadeOutMs = 0;
        // The shortcuts of the route's own widgets keep working (a floating window's form); those
        // of the screen beneath stay blocked either way.
        bool ownShortcuts = false;
        // What Esc does when it reaches the route: a floating window asks its screen to close,
        // whether or not a barrier tap would. None: Esc dismisses a barrier-dismissible route.
        std::function<void()> onEscape;
    };

    // Opens `page` over the root window; `panel` (inside `page`, or the page itself) is the part
    // that is not barrier. Returns nullptr, deleting the page, when there is no root window.
    static DialogRoute *open(QWidget *page, QWidget *panel, const Options &options);
    // The same over root, a window other than the dialogs' root (the root navigator's window).
    static DialogRoute *openOver(QWidget *root, QWidget *page, QWidget *panel, const Options &options);
    // The route that holds `widget`, or nullptr.
    static DialogRoute *of(const QWidget *widget);
    // The open routes of the root window, bottom first.
    static QList<DialogRoute *> openRoutes();

    ~DialogRoute() override;

    bool barrierDismissible() const { return m_options.barrierDismissible; }
    bool isClosed() const { return m_closed; }
    QWidget *page() const { return m_page; }
    QWidget *panel() const { return m_panel; }

    // Ends the route with `result` (the first call wins).
    void close(const QVariant &result = {});
    // A barrier tap or Esc: the dismiss handler when one is set, else close with no value.
    void dismiss();
    // Lets a dialog decide what a dismissal means instead of the route closing at once.
    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }
    // Lets a screen answer a barrier tap its own way (with a value it holds), while Esc still
    // dismisses; only a barrier-dismissible route is tapped away at all.
    void setBarrierTapHandler(std::function<void()> handler) { m_barrierTapHandler = std::move(handler); }

    // Completes when the route has ended, with its result. The answer outlives the route, so an
    // awaited dialog still answers (with no value) when its window is torn down.
    QCoro::Task<QVariant> result();

signals:
    void closed(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    DialogRoute(QWidget *root, QWidget *page, QWidget *panel, const Options &options);
    void finish(const QVariant &result);
    // Whether key is the sequence of an enabled shortcut of the route's own widgets.
    bool ownsShortcut(const QKeyEvent *key) const;

    Options m_options;
    QWidget *m_page = nullptr;
    QWidget *m_panel = nullptr;
    QPointer<QWidget> m_previousFocus;
    QPointer<QVariantAnimation> m_fade;
    std::function<void()> m_dismissHandler;
    std::function<void()> m_barrierTapHandler;
    DialogOutcome<QVariant> m_outcome;
    bool m_closed = false;
};

// Closes the route that holds `inside` with `result` (the dialogs' way back).
void popDialog(const QWidget *inside, const QVariant &result = {});
// Closes screen with result from the dialog layer it stands in, else from the route stack, only
// the first time: closing is set then, and a later call would close what lies beneath.
void closeScreenOnce(QWidget *screen, bool &closing, const QVariant &result);

// A dialog is sized for its content when it opens. For content that shows rows later (a form whose
// rows appear once a code was accepted or a list arrived): gives the panel holding `content` the
// height its content asks for now, within the panel's limit, about its old centre.
void refitDialog(const QWidget *content);
