#include "pages/bill/cart/bill_select_combo_page.h"

#include "util/translate.h"

BillSelectComboPage::BillSelectComboPage(const Args &args)
    : PendingScreen(tt(QStringLiteral("套件和批量选择商品"))), m_args(args)
{
}
