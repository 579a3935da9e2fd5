#include "pages/bill/info/bill_head_rows.h"

#include "model/bill/bm.h"
#include "util/translate.h"
#include "widgets/screen/bill_notifiers.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
void caption(QWidget *row, const QString &text)
{
    auto *line = new QHBoxLayout(row);
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    line->addWidget(label);
}
} // namespace

BillHeadCustomer::BillHeadCustomer(BM &bm, BillBodyProvider &body, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_body(body)
{
    caption(this, m_bm.customer.name.value_or(QString()));
}

BillHeadSupplier::BillHeadSupplier(BM &bm, BillHeadProvider &head, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head)
{
    caption(this, m_bm.customer.name.value_or(QString()));
}

BillHeadWarehouse::BillHeadWarehouse(BM &bm, BillHeadProvider &head, bool target, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_target(target)
{
    caption(this, (target ? m_bm.warehouseEx() : m_bm.warehouse()).name);
}

BillHeadOwner::BillHeadOwner(BM &bm, BillHeadProvider &head, QString title, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_title(std::move(title))
{
    caption(this, m_bm.owner.name.value_or(QString()));
}

BillHeadShop::BillHeadShop(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm), m_head(head)
{
    caption(this, m_bm.shopName);
}

BillHeadDate::BillHeadDate(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm), m_head(head)
{
    caption(this, m_bm.billDate.date().toString(Qt::ISODate));
}

BillHeadStateWidget::BillHeadStateWidget(BM &bm, BillHeadProvider &head, int right, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_right(right)
{
    caption(this, BS::getText(m_bm.typeId, m_bm.source, int(m_bm.status)));
}
