#pragma once

#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

// The frame of a floating window: it holds the form and clips it to rounded corners, or to
// square ones for a window that fills the main window. A see-through window's form draws its
// own shape: the frame then neither paints nor clips, so parts of the form may stand out of its
// card. It holds the form as a stack of one, so
// that a closed window's form is off its stack at once, as a screen taken off the navigator is.
class FloatingWindowFrame : public QStackedWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 10;

    FloatingWindowFrame(QWidget *form, bool squareCorners, bool seeThrough = false);
    QWidget *form() const { return m_form; }
    bool squareCorners() const { return m_squareCorners; }
    bool seeThrough() const { return m_seeThrough; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The page's background, under a form that leaves its own unpainted.
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_form;
    bool m_squareCorners;
    bool m_seeThrough;
};

// The page of a floating window's layer: it fills the main window and shows the window's frame
// where its WindowProvider says. The provider is made anew whenever the page's size changes, so a
// resize of the main window centres the window at its computed size again.
class FloatingWindowPage : public QWidget
{
    Q_OBJECT
public:
    FloatingWindowPage(QWidget *form, const ToOptions &options);
    ~FloatingWindowPage() override;

    FloatingWindowFrame *frame() const { return m_frame; }
    WindowProvider *provider() const { return m_provider; }
    // The record of the window on the navigator; the page's end ends it.
    void track(RouteNavigator *navigator, RouteRecord *record);
    // Makes the provider for the page's size, unless the one in place was made for it.
    void placeWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FloatingWindowFrame *m_frame;
    QPointer<WindowProvider> m_provider;
    bool m_maxWindow;
    std::optional<qreal> m_width;
    std::optional<qreal> m_height;
    QPointer<RouteNavigator> m_navigator;
    QPointer<RouteRecord> m_record;
};

// Whether w is the form of a floating window over the main window (not a part inside one).
bool isWindowForm(const QWidget *w);
// What the close control and Esc of a floating window do: a screen's own back (which asks where
// input would be lost), else the window closes with no value.
void requestWindowClose(QWidget *form);

// Shows form as a floating window over navigator's window, on the dialogs' layer over the theme's
// barrier, and records it on navigator as its top route under name. Answers the record, which
// ends with the value the window is closed with.
RouteRecord *openFloatingWindow(RouteNavigator *navigator, QWidget *form, const QString &name,
                                const ToOptions &options);
