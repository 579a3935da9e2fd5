#include "pages/base/customer/batch_edit_customer_page.h"

#include "util/translate.h"

Result<BatchEditCustomerPage::Args> BatchEditCustomerPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

BatchEditCustomerPage::BatchEditCustomerPage(const Args &args)
    : PendingScreen(tt(QStringLiteral("批量修改客户资料"))), m_args(args)
{
}
