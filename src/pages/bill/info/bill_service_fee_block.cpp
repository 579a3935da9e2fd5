/*
 * Wraps the service cash widget in a rounded card and ties the visibility of the whole block to
 * that widget's label, when it is built and again after a redraw.
 */
#include "pages/bill/info/bill_service_fee_block.h"

#include "widgets/bill/bill_service_cash_widget.h"
#include "widgets/layout/flex_list.h"
#include "widgets/theme/theme.h"

#include <QVBoxLayout>

BillServiceFeeBlock::BillServiceFeeBlock(BM &bm, std::weak_ptr<SubjectItem> &line, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billServiceFee"));
    m_cash = new BillServiceCashWidget(bm, line);
    // Without a fee the widget shows nothing, and no card is left around it.
    const bool shown = !m_cash->label().isEmpty();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 10);
    FlexList::Params card;
    card.children << m_cash;
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.padding = QMargins(15, 10, 15, 10);
    card.color = currentTheme().page.card;
    card.borderRadius = CornerRadii::all(10);
    column->addWidget(new FlexList(std::move(card)));
    if (!shown)
        hide();
}

void BillServiceFeeBlock::redraw()
{
    // The widget goes first, because the visibility below is read from the label it then has.
    m_cash->redraw();
    setHidden(m_cash->label().isEmpty());
}
