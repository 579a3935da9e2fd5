#include "widgets/list/context_menu.h"

#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {

// The menu's box, from the theme in force.
struct MenuLook
{
    QColor fill;
    QColor border;
    BoxShadow shadow;
    qreal radius = 9;
    qreal itemHeight = 24; // what an entry counts for until it has been measured

    static MenuLook current()
    {
        const ThemeData &t = currentTheme();
        MenuLook look;
        look.fill = t.general.card;
        look.border = t.dark ? t.general.divider : QColor::fromRgba(0xFFE0E0E0);
        look.shadow = BoxShadow{QColor::fromRgba(t.dark ? 0x40000000 : 0x33757575), 10, QPointF()};
        return look;
    }
};

// Wraps one entry and reports its laid-out height once, after the first round of the event loop
// in which it was shown, and only while it is still shown.
class GrowingWidget : public QWidget
{
public:
    GrowingWidget(QWidget *child, std::function<void(qreal)> onHeight) : m_onHeight(std::move(onHeight))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(child);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_onHeight)
                m_onHeight(height());
        });
    }

private:
    std::function<void(qreal)> m_onHeight;
    bool m_scheduled = false;
};

// The menu's box: the fill and the outline (the page under it draws the shadow).
class MenuBox : public QWidget
{
public:
    MenuBox()
    {
        setObjectName(QStringLiteral("contextMenu"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const MenuLook look = MenuLook::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.color = look.fill;
        d.border = BoxBorder::all(look.border);
        d.radius = CornerRadii::all(look.radius);
        paintBoxDecoration(p, QRectF(rect()), d);
    }
};

// The page of a context menu: the whole window, with the menu's box at the pointer.
class ContextMenuWidget : public QWidget
{
public:
    ContextMenuWidget(QPoint position, const ContextMenuBuilder &builder, int verticalPadding, int width)
        : m_position(position), m_verticalPadding(verticalPadding), m_width(width)
    {
        setObjectName(QStringLiteral("contextMenuPage"));
        setAttribute(Qt::WA_TranslucentBackground);
        m_box = new MenuBox;
        m_box->setParent(this);
        auto *area = new QScrollArea(m_box);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false);
        auto *content = new QWidget;
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(0, verticalPadding, 0, verticalPadding);
        list->setSpacing(0);
        const QList<QWidget *> items = builder ? builder(this) : QList<QWidget *>();
        m_itemCount = int(items.size());
        for (int i = 0; i < m_itemCount; ++i) {
            list->addWidget(new GrowingWidget(items[i], [this, i](qreal h) {
                m_heights.insert(i, h);
                place();
            }));
        }
        list->addStretch(1);
        area->setWidget(content);
        content->setAutoFillBackground(false); // the entries lie on the box's fill
        auto *boxLayout = new QVBoxLayout(m_box);
        // The outline is drawn under the list, so the list has the whole box.
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(area);
    }

    QWidget *box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

    void paintEvent(QPaintEvent *) override
    {
        const MenuLook look = MenuLook::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBoxShadow(p, QRectF(m_box->geometry()), CornerRadii::all(look.radius), look.shadow);
    }

private:
    // The box's edges from the window's size, the pointer and the heights measured so far.
    void place()
    {
        const qreal screenWidth = width();
        const qreal screenHeight = height();
        qreal measured = 0;
        for (auto it = m_heights.cbegin(); it != m_heights.cend(); ++it)
            measured += it.value();
        qreal menuHeight = 2.0 * m_verticalPadding + measured +
                           MenuLook::current().itemHeight * qreal(m_itemCount - int(m_heights.size()));
        if (menuHeight > screenHeight)
            menuHeight = screenHeight;
        const QPointF at = mapFromGlobal(QPointF(m_position));
        qreal left = at.x();
        qreal right = screenWidth - at.x() - m_width;
        if (right < 0) {
            left += right;
            right = 0;
        }
        qreal top = at.y();
        qreal bottom = screenHeight - at.y() - menuHeight;
        if (bottom < 0) {
            top += bottom;
            bottom = 0;
        }
        m_box->setGeometry(QRectF(QPointF(left, top), QPointF(screenWidth - right, screenHeight - bottom)).toRect());
        update();
    }

    QPoint m_position;
    int m_verticalPadding;
    int m_width;
    int m_itemCount = 0;
    QHash<int, qreal> m_heights;
    MenuBox *m_box = nullptr;
};

} // namespace

qreal FadeScaleTransitionConfiguration::entryOpacity(qreal progress)
{
    return qBound<qreal>(0, progress / 0.3, 1);
}

QCoro::Task<QVariant> showModal(std::function<ModalPage()> builder)
{
    if (!DialogEnv::root() || !builder)
        co_return QVariant();
    const ModalPage built = builder();
    if (!built.page)
        co_return QVariant();
    const FadeScaleTransitionConfiguration config;
    DialogRoute::Options options;
    options.barrierDismissible = config.barrierDismissible;
    options.barrier = config.barrierColor;
    options.fadeInMs = config.transitionDurationMs;
    options.fadeInCurve.setCustomType(&FadeScaleTransitionConfiguration::entryOpacity);
    options.fadeOutMs = config.reverseTransitionDurationMs;
    DialogRoute *route = DialogRoute::open(built.page, built.panel, options);
    if (!route)
        co_return QVariant();
    route->setAccessibleName(config.barrierLabel);
    co_return co_await route->result();
}

void showContextMenu(ContextMenuBuilder builder, QPoint globalPosition)
{
    showModal([builder = std::move(builder), globalPosition] {
        auto *page = new ContextMenuWidget(globalPosition, builder, 4, 160);
        return ModalPage{page, page->box()};
    }); // not awaited: the entries act on their own
}

ContextMenu::ContextMenu(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_params.child = holdPressChild(this, m_params.child, m_longPress, m_params.longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &ContextMenu::onLongPress);
    m_watch = new PointerWatch(m_params.child, [this](QObject *o, QEvent *e) { return onPointer(o, e); });
}

ContextMenu::~ContextMenu()
{
    // The child outlives this part of the menu for a moment; its events no longer reach here.
    delete m_watch;
}

bool ContextMenu::onPointer(QObject *target, QEvent *event)
{
    if (m_cancelling)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            m_longPress.stop();
            showContextMenu(m_params.builder, me->globalPosition().toPoint());
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            m_longPressed = false;
            m_pressTarget = target;
            m_pressGlobal = me->globalPosition().toPoint();
            m_longPress.start();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_longPress.isActive() &&
            (me->globalPosition().toPoint() - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
            m_longPress.stop();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton)
            return true; // its press opened the menu
        if (me->button() != Qt::LeftButton)
            return false;
        m_longPress.stop();
        // The press that became a long press has been called off already; its release is ours.
        return std::exchange(m_longPressed, false);
    }
    default:
        return false;
    }
}

void ContextMenu::onLongPress()
{
    m_longPressed = true;
    // The press ends outside its widget, so whatever was pressed neither taps nor stays down.
    if (m_pressTarget) {
        m_cancelling = true;
        QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_pressTarget, &cancel);
        m_cancelling = false;
    }
    showContextMenu(m_params.builder, m_pressGlobal);
}
