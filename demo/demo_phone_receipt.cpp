#include "demo/demo_phone_receipt.h"

#include "demo/demo_bills.h"

namespace DemoPhoneReceipt {

QList<BillInfoDataWriteOff> writeOffsOf(DemoDb &db, qint64 typeId, const Json &doc)
{
    QList<BillInfoDataWriteOff> out;
    if (typeId != 13 && typeId != 14)
        return out;
    // Each bill as the open-bill answer showed it to this payment or receipt: signed as there, with
    // what else had settled it (so its open balance is what was open for this one) and its shop.
    const qint64 self = DemoBills::whole(doc, "id");
    for (const Json &w : DemoBills::list(doc, "write_off_list")) {
        const qint64 otherId = DemoBills::whole(w, "id");
        const std::optional<DemoBills::Saved> other = DemoBills::savedBill(db, otherId);
        // A settled bill deleted since is no longer shown.
        if (!other)
            continue;
        BillInfoDataWriteOff row;
        row.id = otherId;
        row.writeBillId = otherId;
        row.typeId = other->typeId;
        row.code = other->code;
        row.date = other->date;
        row.status = other->status;
        row.settle = other->settle;
        const double sign = DemoBills::returnSign(other->typeId);
        row.finalTotal = sign * other->finalTotal;
        row.cashMoney = sign * DemoBills::settledOf(db, *other, self);
        row.shopName = DemoBills::recordName(db, QStringLiteral("shop"), other->shopId);
        row.writeMoney = DemoBills::num(w, "money");
        out << row;
    }
    return out;
}

} // namespace DemoPhoneReceipt
