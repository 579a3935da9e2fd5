#include "widgets/screen/info_page_state.h"

#include "util/device_utils.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The save button: a centred label column, then the glyph; corners of radius 10 at the top
// right and bottom left.
class SaveButton : public QAbstractButton
{
public:
    explicit SaveButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tt(QStringLiteral("热键【Alt+S】快速保存")));
        setText(tt(QStringLiteral("保存")));
        setAttribute(Qt::WA_Hover);
    }
    bool showsHint() const { return ENV::desktopMode; }

    QSize sizeHint() const override
    {
        const PageStyle &st = currentTheme().page;
        const QFontMetrics fm(font());
        int w = fm.horizontalAdvance(text());
        int h = fm.height();
        if (showsHint()) {
            QFont small = font();
            small.setPixelSize(qRound(st.saveHintSize));
            const QFontMetrics sm(small);
            w = qMax(w, sm.horizontalAdvance(hint()));
            h += sm.height();
        }
        // padding 3, the label, icon padding 3 on both sides of the glyph.
        return {3 + w + 3 + st.saveIconSize + 3 + 3, qMax(h, st.saveIconSize + 6) + 6};
    }

    static QString hint() { return QStringLiteral("【Alt+S】"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const PageStyle &st = currentTheme().page;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            const qreal r = st.saveRadius;
            const QRectF b = rect();
            QPainterPath path;
            path.moveTo(b.topLeft());
            path.lineTo(b.right() - r, b.top());
            path.quadTo(b.topRight(), QPointF(b.right(), b.top() + r));
            path.lineTo(b.bottomRight());
            path.lineTo(b.left() + r, b.bottom());
            path.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - r));
            path.closeSubpath();
            p.fillPath(path, st.rowOverlay);
        }
        const QRect inner = rect().adjusted(3, 3, -3, -3);
        const QRect iconBox(inner.right() - 3 - st.saveIconSize, inner.center().y() - st.saveIconSize / 2,
                            st.saveIconSize, st.saveIconSize);
        const QRect label(inner.left(), inner.top(), iconBox.left() - 3 - inner.left(), inner.height());
        const QFontMetrics fm(font());
        QFont small = font();
        small.setPixelSize(qRound(st.saveHintSize));
        const QFontMetrics sm(small);
        const int h = fm.height() + (showsHint() ? sm.height() : 0);
        int y = label.center().y() - h / 2;
        p.setPen(st.text);
        p.drawText(QRect(label.left(), y, label.width(), fm.height()), Qt::AlignCenter, text());
        if (showsHint()) {
            y += fm.height();
            p.setFont(small);
            p.setPen(st.secondaryText);
            p.drawText(QRect(label.left(), y, label.width(), sm.height()), Qt::AlignCenter, hint());
        }
        statepage::paintGlyph(p, statepage::Glyph::Save, iconBox, st.text);
    }
};
} // namespace

InfoPageState::InfoPageState(QWidget *parent)
    : ScreenState(parent), scrollController(new MousePanScrollView(nullptr, {}, this))
{
    scrollController->hide();
    if (DeviceUtils::isDesktop()) {
        setFocusPolicy(Qt::StrongFocus);
        // Alt+S comes ahead of the focused editor (which would type the "s"), on every key-down
        // and repeat, and goes no further.
        auto *save = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        save->setAutoRepeat(true);
        connect(save, &QShortcut::activated, this, [this] { onSaveInfo(); });
    }
}

QCoro::Task<void> InfoPageState::initData()
{
    co_await loadData();
}

QList<QWidget *> InfoPageState::buildHeaderActions()
{
    return {saveButton()};
}

QAbstractButton *InfoPageState::saveButton()
{
    auto *button = new SaveButton;
    connect(button, &QAbstractButton::clicked, this, [this] { onSaveInfo(); });
    return button;
}

void InfoPageState::onCancelInfo()
{
    Routes::inst().back();
}

void InfoPageState::closeWithResult(const QVariant &result)
{
    if (Routes::inst().navigatorKey()->top() == this) {
        Routes::inst().back(result);
        return;
    }
    if (ENV::desktopMode)
        QTimer::singleShot(0, this, [this] { FormRoutes::inst().closeTabOf(this); });
}

void InfoPageState::requestBack()
{
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->hide();
    onCancelInfo();
}

void InfoPageState::buildFrame(bool again)
{
    if (again) {
        scrollController->hide();
        scrollController->setParent(this);
    }
    auto *root = makeRootColumn();
    // Dragging the title moves a floating window; a right click on it goes back at once, without
    // asking the page.
    root->addWidget(makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0));
    // setWidget drops the body of an earlier build.
    m_body = buildBody();
    scrollController->setWidget(m_body ? m_body : new QWidget);
    root->addWidget(scrollController, 1);
    scrollController->show();
    // The focus scope takes the focus, so the keys reach the screen at once.
    if (!again && DeviceUtils::isDesktop() && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

bool InfoPageState::handleKey(QKeyEvent *e, bool press)
{
    // The keys held down decide, so every key-down and repeat while Alt and S are held saves.
    if (press)
        m_keysDown.insert(e->key());
    else if (!e->isAutoRepeat())
        m_keysDown.remove(e->key());
    const bool alt = (e->modifiers() & Qt::AltModifier) || m_keysDown.contains(Qt::Key_Alt);
    if (alt && m_keysDown.contains(Qt::Key_S)) {
        onSaveInfo();
        return true;
    }
    if (m_keysDown.contains(Qt::Key_Escape)) {
        onCancelInfo();
        return false;
    }
    return false;
}

void InfoPageState::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Back) {
        requestBack();
        return e->accept();
    }
    if (DeviceUtils::isDesktop() && handleKey(e, true))
        return e->accept();
    e->ignore();
}

void InfoPageState::keyReleaseEvent(QKeyEvent *e)
{
    if (DeviceUtils::isDesktop() && handleKey(e, false))
        return e->accept();
    e->ignore();
}

bool InfoPageState::event(QEvent *e)
{
    // Releases that go elsewhere must not leave keys counted as held.
    if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide)
        m_keysDown.clear();
    return QWidget::event(e);
}

bool InfoPageState::focusNextPrevChild(bool next)
{
    if (DialogRoute::of(this))
        return QWidget::focusNextPrevChild(next);
    moveFocusInReadingOrder(this, next);
    return true;
}

void InfoPageState::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::BackButton) {
        requestBack();
        return e->accept();
    }
    QWidget::mousePressEvent(e);
}
