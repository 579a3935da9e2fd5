#include "pages/base/supplier/batch_edit_supplier_page.h"

#include "util/translate.h"

Result<BatchEditSupplierPage::Args> BatchEditSupplierPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

BatchEditSupplierPage::BatchEditSupplierPage(const Args &args)
    : PendingScreen(tt(QStringLiteral("批量修改供应商资料"))), m_args(args)
{
}
