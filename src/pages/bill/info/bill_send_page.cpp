/*
 * Shows a bottom sheet with a bill's delivery and comment blocks and its closing actions over a
 * see-through route. The constructor builds barrier, sheet, scrolling content and bar;
 * placeSheet() then sets the geometry on show, on resize, when the content changes height and
 * during a pull. A tap on the barrier, the back key, a long enough pull and a successful save or
 * shipment end in closeWith(), which lets just the first of them through. Both saves share one
 * busy flag and look again after their await whether the page and the bill still exist.
 */
#include "pages/bill/info/bill_send_page.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/info/normal_comment.h"
#include "pages/bill/info/normal_send.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kButtonHeight = 36;
constexpr int kBarSideMargin = 10;
constexpr int kGap = 10;
constexpr int kHandleHeight = 22;
constexpr qreal kCornerRadius = 12;

// The sheet's face: the card colour with rounded top corners.
class SendSheet : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        // The shape reaches 12 pixels past the bottom edge, so its lower rounding is clipped away
        // and the sheet ends square.
        path.addRoundedRect(r.adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
        p.fillPath(path, currentTheme().page.pageBackground);
    }
};

// The grip at the top of the sheet, which shows that the sheet is pulled down to close it.
class SendHandle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor grip = currentTheme().page.secondaryText;
        grip.setAlpha(110);
        // A bar of 36 by 4 in the middle: in a handle 400 wide and 22 high it starts at x 182, y
        // 9.
        const QRectF bar(width() / 2.0 - 18, height() / 2.0 - 2, 36, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(grip);
        p.drawRoundedRect(bar, 2, 2);
    }
};

// Filled gives white text on the primary colour; otherwise text and border are primary and there
// is no fill. The radius is half of kButtonHeight, so the two have to change together to keep the
// ends round.
ExButton *barButton(const QString &text, bool filled, const QString &name, std::function<void()> onPressed)
{
    const QColor primary = currentTheme().primary;
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{14, QFont::Normal, filled ? QColor(Qt::white) : primary};
    p.borderColor = primary;
    p.color = filled ? std::optional<QColor>(primary) : std::nullopt;
    p.radius = 18;
    p.height = kButtonHeight;
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(name);
    button->setFixedHeight(kButtonHeight);
    return button;
}

} // namespace

Result<BillSendPage::Args> BillSendPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the shipping view works on an open bill and is not opened by name")};
}

// The page keeps the address of bm and makes no copy, so the bill has to stay alive while the view
// works on it.
QCoro::Task<QVariant> BillSendPage::open(BM &bm)
{
    // See-through over the maximal window: the bill page stays on show under the route's barrier,
    // and the view's own barrier above the sheet takes the taps that close it.
    co_return co_await Routes::inst().to<BillSendPage>({.bm = &bm}, ToOptions{.maxWindow = true, .seeThrough = true});
}

BillSendPage::BillSendPage(const Args &args) : m_bm(args.bm)
{
    setObjectName(QStringLiteral("BillSendPage"));
    setFocusPolicy(Qt::StrongFocus);

    // An invalid variant stands for leaving without an action and stays distinct from the valid 0
    // of a draft save.
    m_barrier = new ClickArea([this] { closeWith(QVariant()); }, this);
    m_barrier->setObjectName(QStringLiteral("sendBarrier"));

    m_sheet = new SendSheet(this);
    m_sheet->setObjectName(QStringLiteral("sendSheet"));
    auto *sheetColumn = new QVBoxLayout(m_sheet);
    sheetColumn->setContentsMargins(0, 0, 0, 0);
    sheetColumn->setSpacing(0);
    m_handle = new SendHandle;
    m_handle->setObjectName(QStringLiteral("sendHandle"));
    m_handle->setFixedHeight(kHandleHeight);
    sheetColumn->addWidget(m_handle);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("sendContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_bm) {
        column->addSpacing(kGap);
        m_send = new NormalSend(*m_bm, m_head, m_body);
        column->addWidget(m_send);
        column->addWidget(new NormalComment(*m_bm));
        column->addSpacing(kGap);
        // Only a draft is changed here; a placed bill's blocks show and do not react.
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, m_bm->status != 0);
    }
    // Layout requests of the content are how the page learns that a block grew or shrank;
    // eventFilter() then fits the sheet again.
    m_content->installEventFilter(this);
    m_scroll = new MousePanScrollView(m_content);
    m_scroll->setObjectName(QStringLiteral("sendScroll"));
    sheetColumn->addWidget(m_scroll, 1);
    if (m_bm)
        buildBar(sheetColumn);
    // Any part of the sheet pulls it down: the list once it stands at its start, the rest always.
    connect(m_scroll, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= kPullToClose)
            closeWith(QVariant());
    });
    // onSheetPointer() uses m_scroll without a null check, so the watch is made after the scroll
    // view.
    m_pullWatch =
        new PointerWatch(m_sheet, [this](QObject *target, QEvent *event) { return onSheetPointer(target, event); });
}

// Expects a bill, which the constructor has checked. For a type that is neither sale nor purchase
// there is no bar and the button pointers stay null.
void BillSendPage::buildBar(QVBoxLayout *sheetColumn)
{
    const qint64 type = m_bm->typeId;
    if (!BT::isSaleBill(type) && !BT::isPurchaseBill(type))
        return;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("sendBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(kBarSideMargin, 8, kBarSideMargin, 8);
    row->setSpacing(8);
    if (m_bm->printAllowed()) {
        m_print = barButton(tt(QStringLiteral("打印")), false, QStringLiteral("sendPrint"), [this] { print(); });
        row->addWidget(m_print);
    }
    m_draft = barButton(BS::getActionName(type, 0), false, QStringLiteral("sendDraft"), [this] { saveDraft(); });
    row->addWidget(m_draft);
    if (type == 4) {
        m_ship = barButton(BS::getActionName(type, 2), true, QStringLiteral("sendShip"), [this] { ship(); });
        row->addWidget(m_ship, 1);
    } else {
        row->addStretch(1);
    }
    sheetColumn->addWidget(bar);
}

void BillSendPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each of the first two buttons takes a quarter of the width less the bar's margins.
    const int quarter = (width() - 2 * kBarSideMargin) / 4;
    // At a width of 400 a quarter is (400 - 20) / 4 = 95. Either pointer can be null: print when
    // the bill does not allow it, both when there is no bar.
    for (ExButton *b : {m_print, m_draft})
        if (b)
            b->setFixedWidth(quarter);
    placeSheet();
}

void BillSendPage::placeSheet()
{
    if (!m_sheet)
        return;
    // The sheet's own hint with the list's hint swapped for the full content, which is the height
    // at which nothing scrolls. With a handle of 22, a bar of 52 and content of 400 that is 474,
    // so in a view 800 high the top is at 326. Content of 900 would want 974 and is held to 680.
    const int wanted =
        m_sheet->layout()->sizeHint().height() - m_scroll->sizeHint().height() + m_content->sizeHint().height();
    const int height = std::min(wanted, int(this->height() * kMaxSheetShare));
    const int top = this->height() - height;
    m_barrier->setGeometry(0, 0, width(), top);
    m_sheet->setGeometry(0, top, width(), height);
}

bool BillSendPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeSheet();
    return QWidget::eventFilter(watched, event);
}

// Returning true swallows the event. m_pullFrom holds the global y of the press, or -1 without
// one; m_pulling turns true once the pointer has travelled far enough.
bool BillSendPage::onSheetPointer(QObject *target, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(target);
    // The list's pulls are its pan's; the release that takes a press away from its button is not
    // the end of a pull.
    if (m_cancelling || !widget || widget == m_scroll || m_scroll->isAncestorOf(widget))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            // Global coordinates, because the sheet moves under the pointer and local ones would
            // shift with it.
            m_pullFrom = int(me->globalPosition().y());
            m_pulling = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (m_pullFrom < 0 || !(me->buttons() & Qt::LeftButton))
            return false;
        const int dy = int(me->globalPosition().y()) - m_pullFrom;
        if (!m_pulling) {
            if (std::abs(dy) < QApplication::startDragDistance())
                return false;
            // The pull wins over the press of the button under the finger: that press ends away
            // from its button, so it does not act.
            m_pulling = true;
            m_cancelling = true;
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                               Qt::NoButton, me->modifiers());
            // sendEvent() delivers at once, so this release comes back through the watch. Without
            // m_cancelling it would be taken for the end of the pull, reset m_pullFrom and never
            // reach the button.
            QCoreApplication::sendEvent(target, &cancel);
            m_cancelling = false;
        }
        // Puts the sheet back at its resting place first, so that dy counts from there: moves of
        // 20 and then 30 leave it 30 down, not 50. An upward pull does not lift it.
        placeSheet();
        m_sheet->move(0, m_sheet->y() + std::max(0, dy));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || m_pullFrom < 0)
            return false;
        const int dy = int(me->globalPosition().y()) - m_pullFrom;
        const bool pulled = m_pulling;
        m_pullFrom = -1;
        m_pulling = false;
        // A press that never became a pull goes on to its button as a normal click.
        if (!pulled)
            return false;
        // The distance at the release decides, so a pull that is taken back above 60 pixels
        // returns the sheet to its place.
        if (dy >= kPullToClose)
            closeWith(QVariant());
        else
            placeSheet();
        return true;
    }
    default:
        return false;
    }
}

void BillSendPage::keyPressEvent(QKeyEvent *event)
{
    // The system's back leaves the view as a tap beside the sheet does.
    if (event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape) {
        closeWith(QVariant());
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void BillSendPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeSheet();
    // Key events go to the widget with the focus, so the page takes it to receive the back key.
    setFocus(Qt::OtherFocusReason);
}

void BillSendPage::closeWith(const QVariant &result)
{
    if (m_closing)
        return;
    // One pull can report several distances past the limit; the flag keeps a second call from
    // going back one more route.
    m_closing = true;
    Routes::inst().back(result);
}

void BillSendPage::print()
{
    if (!m_bm)
        return;
    if (QWidget *page = buildPrintBillPage(*m_bm))
        Routes::inst().to(page); // not awaited
}

QCoro::Task<void> BillSendPage::saveDraft()
{
    if (m_busy || !m_bm)
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bm->alive();
    // The scope gets the page's token as well as the flag, since the page that owns the flag may
    // be gone when the save returns.
    const BusyScope busy(m_busy, alive);
    const bool saved = co_await m_bm->saveBill(0);
    // A failed or refused save has told the user why and leaves the view open.
    if (!alive || !billAlive || !saved)
        co_return;
    closeWith(QVariant(0));
}

QCoro::Task<void> BillSendPage::ship()
{
    if (m_busy || !m_bm)
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bm->alive();
    const BusyScope busy(m_busy, alive);
    // The operands run from left to right, so both tokens are read after the await, when they tell
    // whether the page and the bill outlived it.
    if (!co_await m_bm->mobileSave(2) || !alive || !billAlive)
        co_return;
    closeWith(QVariant(2));
}
