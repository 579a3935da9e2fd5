#pragma once

#include "entity/bill/bill_list_item.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BM;
class QWidget;

// How a bill form ended, told to whoever opened it: 0 the user left after saving a new bill,
// 1 a bill opened from elsewhere was saved, 2 the bill was deleted. The callback is held with a
// guard on its opener, so a form that outlives the list that opened it never calls into it.
class OnSavedBill
{
public:
    OnSavedBill() = default;
    OnSavedBill(QObject *opener, std::function<void(int)> callback)
        : m_opener(opener), m_guarded(opener != nullptr), m_callback(std::move(callback))
    {
    }
    // A callback that needs no opener (the caller's own lifetime is not at stake).
    explicit OnSavedBill(std::function<void(int)> callback) : m_callback(std::move(callback)) {}

    // Whether a callback was given (its opener may be gone since).
    bool given() const { return bool(m_callback); }
    explicit operator bool() const { return given(); }
    // Calls it, unless its opener has been destroyed.
    void operator()(int code) const
    {
        if (!m_callback || (m_guarded && !m_opener))
            return;
        m_callback(code);
    }

private:
    QPointer<QObject> m_opener;
    bool m_guarded = false;
    std::function<void(int)> m_callback;
};

// Fills a new bill with lines (a copy of a bill, a re-buy); awaited before the bill is shown.
using ImportGoods = std::function<QCoro::Task<void>(BM &)>;

// The route arguments of a desktop bill form.
struct BillFormArgs
{
    qint64 typeId = 0;
    std::optional<qint64> billId;
    std::optional<BillList> nextBillList;
    OnSavedBill onSavedBill;
    std::optional<qint64> tpId;
    // Read by the goods bill form only.
    std::optional<qint64> tpAddrId;
    std::optional<WhseData> whse;
    std::optional<OwnerData> owner;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> comment;
    ImportGoods importGoods;
};

// The named arguments of FormRoutes::goBillForm.
struct GoBillFormArgs
{
    std::optional<qint64> billId;
    std::optional<BillList> nextBillList;
    OnSavedBill onSavedBill;
    std::optional<qint64> tpId;
};

// Builds the bill form of one family from its arguments; the composition root installs one per
// form ("GoodsBillForm", "MoneyBillForm", "ExpenseBillForm", "AccountBillForm").
using BillFormFactory = std::function<QWidget *(const BillFormArgs &)>;
