#include "pages/bill/info/bill_ok_button_list.h"

#include "model/bill/bm.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

BillOkButtonList::BillOkButtonList(BM &bm, BillHeadProvider &head, BillBodyProvider &body,
                                   BillFooterProvider &footer, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_body(body), m_footer(footer)
{
    setObjectName(QStringLiteral("billOkButtonList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 60, 0, 40);
    column->setSpacing(10);
    QLabel *code = plainLabel(m_bm.effectBill.code, 15, currentTheme().page.secondaryText);
    code->setObjectName(QStringLiteral("billOkCode"));
    code->setAlignment(Qt::AlignCenter);
    column->addWidget(code);
    QLabel *tips = plainLabel(m_bm.effectBill.tips, 18, currentTheme().primary, QFont::Bold);
    tips->setObjectName(QStringLiteral("billOkTips"));
    tips->setAlignment(Qt::AlignCenter);
    column->addWidget(tips);
    column->addStretch(1);
}
