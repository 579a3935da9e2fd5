#include "widgets/bill/cash_or_pay_button.h"

#include "model/bill/bm.h"
#include "util/translate.h"
#include "widgets/bill/bill_head_style.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"

#include <QHBoxLayout>

CashOrPayDeskTopButton::CashOrPayDeskTopButton(const BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("cashOrPayButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const qint64 target = targetType(bm.typeId);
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
    p.borderColor = *p.color;
    p.radius = style.shortcutRadius;
    p.padding = style.shortcutPadding;
    p.onPressed = [this] { open(); };
    m_button = new ExButton(std::move(p), this);
    m_button->setObjectName(QStringLiteral("cashOrPayButtonFace"));
    row->addWidget(m_button);
}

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
    args.tpId = m_bm.customer.id;
    FormRoutes::inst().goBillForm(target, std::move(args));
}
