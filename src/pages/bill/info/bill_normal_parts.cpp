/*
 * Fills an owner widget with a rounded card holding one wrapped placeholder line, optionally below
 * a widget the caller passes in; the service fee block is nothing more than such a card.
 */
#include "pages/bill/info/bill_normal_parts.h"

#include "model/bill/bm.h"
#include "util/translate.h"
#include "widgets/layout/flex_list.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

void pendingPartCard(QWidget *owner, const QString &name, const QString &title, QWidget *first)
{
    owner->setObjectName(name);
    // The owner must come without a layout of its own: Qt does not install a second one on a
    // widget, and the card would then not be laid out in it.
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(10, 0, 10, 10);
    QLabel *line = plainLabel(title + tt(QStringLiteral("：")) + PendingScreen::pendingText(), 12,
                              currentTheme().page.secondaryText);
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

BillServiceFeeBlock::BillServiceFeeBlock(BM &bm, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    pendingPartCard(this, QStringLiteral("billServiceFee"), tt(QStringLiteral("服务费")));
}
