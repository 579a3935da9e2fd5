#include "widgets/screen/window_state.h"

#include "widgets/mouse/mouse_moved_window.h"
#include "widgets/theme/theme.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QWindowStateChangeEvent>

namespace {
// Holds a native window's close request back and hands it, with focus and un-maximise, to the
// forms that listen. Lives as long as its window, so prevent-close stays on for the run.
class WindowEvents : public QObject
{
public:
    static WindowEvents *find(QWidget *window)
    {
        for (QObject *c : window->children())
            if (auto *w = dynamic_cast<WindowEvents *>(c))
                return w;
        return nullptr;
    }
    static WindowEvents *of(QWidget *window)
    {
        WindowEvents *w = find(window);
        return w ? w : new WindowEvents(window);
    }
    void add(WindowState *form)
    {
        m_forms.removeAll(nullptr);
        if (!m_forms.contains(form))
            m_forms.append(form);
    }
    void remove(WindowState *form) { m_forms.removeAll(form); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != parent())
            return false;
        switch (e->type()) {
        case QEvent::Close:
            e->ignore();
            for (const QPointer<WindowState> &f : QList<QPointer<WindowState>>(m_forms))
                if (f)
                    f->onWindowClose();
            return true;
        case QEvent::WindowActivate:
            for (const QPointer<WindowState> &f : QList<QPointer<WindowState>>(m_forms))
                if (f)
                    f->onWindowFocus();
            break;
        case QEvent::WindowStateChange: {
            auto *sc = static_cast<QWindowStateChangeEvent *>(e);
            auto *w = static_cast<QWidget *>(parent());
            if ((sc->oldState() & Qt::WindowMaximized) && !(w->windowState() & Qt::WindowMaximized))
                for (const QPointer<WindowState> &f : QList<QPointer<WindowState>>(m_forms))
                    if (f)
                        f->onWindowUnmaximize();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    explicit WindowEvents(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    QList<QPointer<WindowState>> m_forms;
};

// The title area: a press and a move past the drag distance moves the native window.
class TitleArea : public QWidget
{
public:
    explicit TitleArea(QWidget *content, QWidget *parent) : QWidget(parent)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(5, 7, 5, 7);
        if (content)
            l->addWidget(content);
        new WindowDragHandle(this);
    }
};
} // namespace

WindowState::WindowState(QWidget *parent) : ScreenState(parent)
{
}

WindowState::~WindowState()
{
    if (m_window)
        if (auto *events = WindowEvents::find(m_window))
            events->remove(this);
}

void WindowState::buildFrame(bool again)
{
    if (again) {
        delete m_titleArea;
        delete m_body;
    } else {
        m_window = window();
        WindowEvents::of(m_window)->add(this);
        // The native window shows through where no form paints; a form that is the window
        // itself keeps its own background.
        if (m_window != this) {
            QPalette pal = m_window->palette();
            pal.setColor(QPalette::Window, QColor(0, 0, 0, 0));
            m_window->setPalette(pal);
        }
    }
    m_body = body();
    if (!m_body)
        m_body = new QWidget;
    m_body->setParent(this);
    m_body->show();
    m_titleArea = new TitleArea(title(), this);
    m_titleArea->show();
    layoutLayers();
}

void WindowState::layoutLayers()
{
    if (!m_body)
        return;
    m_body->setGeometry(rect());
    m_titleArea->setGeometry(0, 0, width(), currentTheme().page.windowTitleHeight);
    m_titleArea->raise();
}

void WindowState::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutLayers();
}
