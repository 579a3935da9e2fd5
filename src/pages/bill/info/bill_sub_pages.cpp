#include "pages/bill/info/bill_sub_pages.h"

#include "widgets/screen/bill_notifiers.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *pendingBillBody(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(24, 80, 24, 24);
    QLabel *note = plainLabel(PendingScreen::pendingText(), 14, currentTheme().page.secondaryText);
    note->setObjectName(QStringLiteral("pendingNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    return owner;
}

BillReceiptInfo::BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BM &bm, BillDeleted onDeleted,
                                 BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)),
      m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}

BillExpenseInfo::BillExpenseInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted, BillSaved onSaved,
                                 QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}

BillAccountInfo::BillAccountInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted, BillSaved onSaved,
                                 QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved))
{
    pendingBillBody(this);
}
