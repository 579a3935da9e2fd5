#include "pages/bill/info/bill_normal_parts.h"

#include "model/bill/bm.h"
#include "util/translate.h"
#include "widgets/layout/flex_list.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// A rounded card holding one grey line: what the block is, and that it comes later.
void pendingCard(QWidget *owner, const QString &name, const QString &title, QWidget *first = nullptr)
{
    owner->setObjectName(name);
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(10, 0, 10, 10);
    QLabel *line =
        plainLabel(title + QStringLiteral("：") + PendingScreen::pendingText(), 12, currentTheme().page.secondaryText);
    line->setWordWrap(true);
    FlexList::Params card;
    if (first)
        card.children << first;
    card.children << line;
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.padding = QMargins(15, 10, 15, 10);
    card.color = currentTheme().page.card;
    card.borderRadius = CornerRadii::all(10);
    column->addWidget(new FlexList(std::move(card)));
}
} // namespace

BillFunctionBar::BillFunctionBar(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("billFunctionBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    setPalette(pal);
}

NormalMoney::NormalMoney(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingCard(this, QStringLiteral("normalMoney"), tt(QStringLiteral("金额")));
}

NormalSend::NormalSend(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingCard(this, QStringLiteral("normalSend"), tt(QStringLiteral("物流")));
}

NormalComment::NormalComment(BM &bm, QWidget *firstChild, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingCard(this, QStringLiteral("normalComment"), tt(QStringLiteral("备注")), firstChild);
}

BillCashList::BillCashList(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingCard(this, QStringLiteral("billCashList"), tt(QStringLiteral("结算账户")));
}

BillServiceFeeBlock::BillServiceFeeBlock(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingCard(this, QStringLiteral("billServiceFee"), tt(QStringLiteral("服务费")));
}

BillOkButtonList::BillOkButtonList(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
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
