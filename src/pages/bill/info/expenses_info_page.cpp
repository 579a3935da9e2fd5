#include "pages/bill/info/expenses_info_page.h"

#include "util/translate.h"

Result<ExpensesInfoPage::Args> ExpensesInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the fee and income page works on an open bill and is not opened by name")};
}

ExpensesInfoPage::ExpensesInfoPage(const Args &args) : PendingScreen(tt(QStringLiteral("费用收支"))), m_args(args)
{
    setObjectName(QStringLiteral("ExpensesInfoPage"));
}
