#include "widgets/screen/window_state.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/mouse/mouse_moved_window.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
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

// Whether a press on w is the widget's own: buttons and fields take the pointer over their whole
// area, even where the title strip lies over them.
bool takesPointer(const QWidget *w)
{
    if (qobject_cast<const ExIconButton *>(w) || qobject_cast<const QAbstractButton *>(w) ||
        qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

// The title area: holds the title's parts over the top of the body. It takes the pointer only
// over those parts (its mask follows them), so that whatever of the body lies under the strip is
// reached as if the strip were not there.
class TitleArea : public QWidget
{
public:
    explicit TitleArea(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(5, 7, 5, 7);
        if (!content)
            return;
        // A title that does not spread keeps its own width, so the strip beside it stays free; one
        // with free space in its row (a stretch) spans the strip, which an alignment would deny it.
        const bool spreads = content->layout() && (content->layout()->expandingDirections() & Qt::Horizontal);
        l->addWidget(content, 0, spreads ? Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        content->installEventFilter(this);
        for (QWidget *part : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            part->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            followParts();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(o, e);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        followParts();
    }

private:
    // The title's own widgets: the content, or its children when it spreads over the strip (a
    // row with a stretch).
    QList<QWidget *> parts() const
    {
        if (!m_content)
            return {};
        const QList<QWidget *> children = m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (children.isEmpty() || m_content->width() <= m_content->sizeHint().width())
            return {m_content};
        return children;
    }
    void followParts()
    {
        QRegion region;
        for (QWidget *part : parts())
            if (part->isVisibleTo(this))
                region += QRect(part->mapTo(this, QPoint(0, 0)), part->size());
        setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
        if (region.isEmpty())
            clearMask();
        else
            setMask(region);
    }

    QPointer<QWidget> m_content;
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
        // A press in the title strip drags, unless it lands on a control.
        new WindowDragHandle(this, [this](QObject *target, const QMouseEvent &press) {
            return startsDrag(target, press);
        });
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

bool WindowState::startsDrag(QObject *target, const QMouseEvent &press) const
{
    if (mapFromGlobal(press.globalPosition()).y() >= currentTheme().page.windowTitleHeight)
        return false;
    for (auto *w = qobject_cast<QWidget *>(target); w && w != this; w = w->parentWidget())
        if (takesPointer(w))
            return false;
    return true;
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
