#pragma once

#include "model/cust_list_model.h"

#include <QString>
#include <QWidget>

// The customer list's filter panel. It edits the list model's own filter record in place, only on
// apply, apply-and-remember or reset (each closes with true); its close button closes with nothing.
class CustomerListFilter : public QWidget
{
    Q_OBJECT
public:
    // drawerData outlives the panel; prefsKey is where apply-and-remember keeps it.
    CustomerListFilter(CustomerListDrawerData &drawerData, QString prefsKey, QWidget *parent = nullptr);

private:
    CustomerListDrawerData &m_drawerData;
    QString m_prefsKey;
};
