/*
 * Two shortcut buttons that lead from a trade bill to a new money bill of the same partner, one
 * for the desktop and one for the phone. Both get type and caption from the static targetType()
 * and caption(), so they agree on which bills have a shortcut; they differ in shape and in how
 * they open the form. Each keeps a reference to the bill, which must outlive the button, and reads
 * type and partner again at the press.
 */
#include "widgets/bill/cash_or_pay_button.h"

#include "model/bill/bm.h"
#include "util/translate.h"
#include "widgets/bill/bill_head_style.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"

#include <QHBoxLayout>
#include <QVariantMap>

CashOrPayDeskTopButton::CashOrPayDeskTopButton(const BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("cashOrPayButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const qint64 target = targetType(bm.typeId);
    // The type is judged once, here. For a type without a shortcut m_button stays null, and a
    // later change of the bill's type does not bring the button up.
    if (target == 0) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    const BillHeadStyle style = BillHeadStyle::current();
    ExButton::Params p;
    p.text = caption(bm.typeId);
    p.style = style.shortcutText;
    p.color = target == 14 ? style.receiptButton : style.paymentButton;
    // The border takes the fill colour, so no edge shows. The colour is optional and must be set
    // before it is read here.
    p.borderColor = *p.color;
    p.radius = style.shortcutRadius;
    p.padding = style.shortcutPadding;
    p.onPressed = [this] { open(); };
    m_button = new ExButton(std::move(p), this);
    m_button->setObjectName(QStringLiteral("cashOrPayButtonFace"));
    row->addWidget(m_button);
}

// The one place that maps bill types; the 14 and 13 tested elsewhere in this file come from here,
// so a new target needs its own case in caption() and in the colour choice too.
qint64 CashOrPayDeskTopButton::targetType(qint64 billType)
{
    if (BT::isSaleBill(billType))
        return 14;
    if (BT::isPurchaseBill(billType))
        return 13;
    return 0;
}

QString CashOrPayDeskTopButton::caption(qint64 billType)
{
    // A sales bill of type 4 gives 14 and so "去收款"; a type that maps to 0 falls to the empty
    // default.
    switch (targetType(billType)) {
    case 14:
        return tt(QStringLiteral("去收款"));
    case 13:
        return tt(QStringLiteral("去付款"));
    default:
        return QString();
    }
}

void CashOrPayDeskTopButton::open()
{
    const qint64 target = targetType(m_bm.typeId);
    if (target == 0)
        return;
    GoBillFormArgs args;
    // Passed on as it is, also when the bill has no partner.
    args.tpId = m_bm.customer.id;
    FormRoutes::inst().goBillForm(target, std::move(args));
}

CashOrPayButton::CashOrPayButton(const BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("cashOrPayButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const qint64 target = CashOrPayDeskTopButton::targetType(bm.typeId);
    if (target == 0) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    const BillHeadStyle style = BillHeadStyle::current();
    ExButton::Params p;
    p.text = CashOrPayDeskTopButton::caption(bm.typeId);
    p.style = style.shortcutText;
    p.color = target == 14 ? style.receiptButton : style.paymentButton;
    p.borderColor = *p.color;
    // Round ends on the phone; the desktop's corners are only softened.
    p.height = 24;
    // Half the height of 24, which makes each end a half circle.
    p.radius = 12;
    p.padding = QMargins(10, 0, 10, 0);
    p.onPressed = [this] { open(); };
    m_button = new ExButton(std::move(p), this);
    m_button->setObjectName(QStringLiteral("cashOrPayButtonFace"));
    row->addWidget(m_button);
}

void CashOrPayButton::open()
{
    const qint64 target = CashOrPayDeskTopButton::targetType(m_bm.typeId);
    if (target == 0)
        return;
    // The bill page is built by its route name: shared widgets know no pages. A new bill of the
    // partner, without previous and next.
    QVariantMap arguments{{QStringLiteral("typeId"), target}};
    // Without a partner the key is left out, and the page gets the type alone.
    if (m_bm.customer.id)
        arguments.insert(QStringLiteral("tpId"), *m_bm.customer.id);
    // Null when no page could be built; the press then does nothing.
    QWidget *page = Routes::inst().buildNamed(QStringLiteral("BillInfoPage"), arguments);
    if (!page)
        return;
    // The rights check matches the module by the bill type alone.
    ToOptions options;
    options.arguments = QVariantMap{{QStringLiteral("typeId"), target}};
    Routes::inst().to(page, std::move(options)); // not awaited
}
