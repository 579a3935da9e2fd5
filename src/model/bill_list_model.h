#pragma once

#include <qcoro/qcorotask.h>

#include <QtGlobal>

// The bill list's operations. Deleting one saved bill needs no list: the bill forms call it on
// the bill they show.
class BillListModel
{
public:
    // Deletes the saved bill; true when the server took it. Without the right to delete bills the
    // user is told so and nothing is sent; a refusal is shown by the client's toast.
    static QCoro::Task<bool> deleteBill(qint64 id);
};
