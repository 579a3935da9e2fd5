#pragma once

#include <QList>
#include <QtGlobal>

// One entry of a list of bills that a bill form steps through with its previous and next
// buttons; the desktop and phone bill lists build it from their rows.
struct BillListItem
{
    qint64 id = 0;
    qint64 typeId = 0;
    friend bool operator==(const BillListItem &, const BillListItem &) = default;
};

using BillList = QList<BillListItem>;
