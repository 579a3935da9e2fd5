/*
 * Builds a horizontally dragged strip of fixed-size coupon tickets. The list constructor unwraps
 * the entity, makes one ticket per entry and puts them in a row inside a scroll view whose bar is
 * hidden. Each ticket settles its picture and text colour once, from stock and colour style, while
 * it is constructed. Its labels are child widgets, and the picture is painted beneath them in
 * paintEvent.
 */
#include "pages/mall/view/coupon_list_widget.h"

#include "services/image_utils.h"
#include "util/pub_function.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Ticket height plus the row's margins: 58 + 10 above + 10 below = 78. Change it together with
// kHeight or those margins, or the tickets no longer fit the strip.
constexpr int kStripHeight = 78;

struct TicketLook
{
    QString picture;
    QColor text;
};

TicketLook lookOf(qint64 stock, int colorStyle)
{
    const TicketLook grey{QStringLiteral("mall/coupon_grey_small"), Qt::white};
    // Stock is tested before the style, so style 1 with stock 0 still gives the grey ticket.
    if (stock <= 0)
        return grey;
    switch (colorStyle) {
    case 1:
        return {QStringLiteral("mall/coupon_red_small"), Qt::white};
    case 2:
        return {QStringLiteral("mall/coupon_green_small"), QColor::fromRgba(0xFF4CAC5A)};
    case 3:
        return {QStringLiteral("mall/coupon_golden_small"), QColor::fromRgba(0xFFF4994C)};
    default:
        return grey;
    }
}

} // namespace

CouponListWidget::CouponListWidget(MallCouponEntity coupons, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("couponList"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    const auto list = coupons.data.value_or(QList<std::optional<MallCouponData>>{});
    if (list.isEmpty()) {
        // Without coupons the widget takes no height, no strip is built and tickets() stays empty.
        setFixedHeight(0);
        return;
    }
    // A missing style becomes 0, which falls to the grey default in lookOf.
    const int style = int(coupons.colorStyle.value_or(0));
    auto *row = new QWidget;
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(5, 10, 5, 10);
    rl->setSpacing(0);
    for (const auto &coupon : list) {
        // A null entry still yields a ticket, built from a default MallCouponData, so tickets()
        // keeps the length and order of the given list.
        auto *ticket = new CouponSmallWidget(coupon.value_or(MallCouponData{}), style);
        ticket->setContentsMargins(0, 0, 0, 0);
        auto *holder = new QWidget;
        auto *hl = new QHBoxLayout(holder);
        hl->setContentsMargins(5, 0, 5, 0);
        hl->addWidget(ticket);
        rl->addWidget(holder);
        m_tickets << ticket;
    }
    // Takes up the spare width, so a few tickets stay at the left instead of being spread across
    // the strip.
    rl->addStretch();
    auto *strip = new MousePanScrollView(row, {.scrollDirection = Qt::Horizontal});
    strip->setObjectName(QStringLiteral("couponStrip"));
    strip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(kStripHeight);
    l->addWidget(strip);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kStripHeight);
}

CouponSmallWidget::CouponSmallWidget(MallCouponData coupon, int colorStyle, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("couponSmall"));
    setFixedSize(kWidth, kHeight);
    const qint64 stock = coupon.stock.value_or(0);
    const TicketLook look = lookOf(stock, colorStyle);
    m_ticketName = look.picture;
    m_ticket = QImage(ImageUtils::getAssetImage(look.picture));
    m_textColor = look.text;

    // The shop's own texts, untranslated.
    m_amount = new TotalText({.total = coupon.reduce,
                              .totalStyle = TextStyle{20, QFont::Black, look.text},
                              .textAlign = Qt::AlignHCenter,
                              .smallCurrency = true});
    m_amount->setObjectName(QStringLiteral("couponReduce"));
    m_reach = plainLabel(QStringLiteral("满") + roundToTotal(coupon.reach, {.def = QStringLiteral("0")}) +
                             QStringLiteral("可用"),
                         9, look.text);
    m_reach->setObjectName(QStringLiteral("couponReach"));
    m_reach->setAlignment(Qt::AlignCenter);
    const QString stockText = stock != 0 ? QStringLiteral("剩\n") + QString::number(coupon.tpLimit.value_or(0)) +
                                               QStringLiteral("\n张")
                                         : QStringLiteral("已\n领\n完");
    m_stock = plainLabel(stockText, 9, look.text);
    m_stock->setObjectName(QStringLiteral("couponStock"));
    m_stock->setAlignment(Qt::AlignCenter);

    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    ll->addStretch();
    ll->addWidget(m_amount, 0, Qt::AlignHCenter);
    ll->addWidget(m_reach, 0, Qt::AlignHCenter);
    ll->addStretch();
    // Integer arithmetic: 113 * 3 / 4 = 84, which leaves 29 pixels for the stock text at the
    // right.
    left->setFixedWidth(kWidth * 3 / 4);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(left);
    l->addWidget(m_stock, 1);
}

void CouponSmallWidget::paintEvent(QPaintEvent *)
{
    // If the picture could not be loaded, nothing is painted here, but the labels still show.
    if (m_ticket.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fittedRect(m_ticket.size(), rect(), ImageFit::contain), m_ticket);
}
