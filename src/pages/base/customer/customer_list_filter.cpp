#include "pages/base/customer/customer_list_filter.h"

CustomerListFilter::CustomerListFilter(CustomerListDrawerData &drawerData, QString prefsKey, QWidget *parent)
    : QWidget(parent), m_drawerData(drawerData), m_prefsKey(std::move(prefsKey))
{
    setObjectName(QStringLiteral("CustomerListFilter"));
}
