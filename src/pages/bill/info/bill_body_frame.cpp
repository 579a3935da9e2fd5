/*
 * Builds the shared frame of a bill body and the pieces placed in it, a head card with a floating
 * state label and the grey maker lines. The head and body slots lie inside the scroll view and the
 * bar slot below it, so the action bar stays put while the bill scrolls.
 */
#include "pages/bill/info/bill_body_frame.h"

#include "model/bill/bm.h"
#include "pages/bill/info/bill_head_rows.h"
#include "util/translate.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

BillBodyFrame BillBodyFrame::build(QWidget *owner, const QString &columnName, int bodySide, int spacing)
{
    constexpr int side = 10;
    BillBodyFrame f;
    auto *root = new QVBoxLayout(owner);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    f.content = new QWidget;
    f.content->setObjectName(columnName);
    auto *column = new QVBoxLayout(f.content);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(spacing);
    f.headSlot = new QVBoxLayout;
    f.headSlot->setContentsMargins(side, 0, side, 0);
    column->addLayout(f.headSlot);
    f.bodySlot = new QVBoxLayout;
    f.bodySlot->setContentsMargins(bodySide, 0, bodySide, 0);
    f.bodySlot->setSpacing(spacing);
    column->addLayout(f.bodySlot);
    // Takes up spare height, so a short bill stays at the top instead of being spread over the
    // view.
    column->addStretch(1);
    f.scroll = new MousePanScrollView(f.content, {}, owner);
    // With stretch 1 the scroll view gets all the height the bar slot leaves; while that slot is
    // empty, this is the whole owner.
    root->addWidget(f.scroll, 1);
    f.barSlot = new QVBoxLayout;
    f.barSlot->setContentsMargins(0, 0, 0, 0);
    root->addLayout(f.barSlot);
    return f;
}

// The state label is a child of the card but in no layout, so resizeEvent has to place it.
BillStateCard::BillStateCard(BM &bm, BillHeadProvider &head, bool rowsAcross)
    : PaintedCard(10), m_state(new BillHeadStateWidget(bm, head, kBillStateRight, this))
{
    if (rowsAcross)
        m_rows = new QHBoxLayout(this);
    else
        m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(15, 24, 15, 12);
    m_rows->setSpacing(8);
}

void BillStateCard::resizeEvent(QResizeEvent *event)
{
    PaintedCard::resizeEvent(event);
    const QSize s = m_state->sizeHint();
    // A card 360 wide with a label 60 wide puts it at x = 360 - 130 - 60 = 170. It is raised
    // because rows added after the constructor would otherwise be stacked above it.
    m_state->setGeometry(width() - kBillStateRight - s.width(), 0, s.width(), s.height());
    m_state->raise();
}

QLabel *billGreyLine(const QString &text, const QString &objectName)
{
    QLabel *label = plainLabel(text, 12, currentTheme().page.secondaryText);
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// The step only chooses the wording of the last two lines; their values are accountName and
// accountTime whichever step is passed.
QWidget *billMakerLines(const BM &bm, int step, const QString &blockName, const QMargins &margins)
{
    auto *block = new QWidget;
    block->setObjectName(blockName);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(margins);
    column->setSpacing(6);
    const QString colon = tt(QStringLiteral("："));
    const QString stepName = BS::getActionName(bm.typeId, step) + QStringLiteral(" ");
    column->addWidget(billGreyLine(tt(QStringLiteral("制单人")) + colon + bm.makerName, QStringLiteral("billMaker")));
    column->addWidget(
        billGreyLine(tt(QStringLiteral("制单时间")) + colon + bm.createTime, QStringLiteral("billMakeTime")));
    column->addWidget(
        billGreyLine(stepName + tt(QStringLiteral("人")) + colon + bm.accountName, QStringLiteral("billAccountName")));
    column->addWidget(billGreyLine(stepName + tt(QStringLiteral("时间")) + colon + bm.accountTime,
                                   QStringLiteral("billAccountTime")));
    return block;
}
