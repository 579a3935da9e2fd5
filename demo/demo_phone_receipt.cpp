#include "demo/demo_phone_receipt.h"

#include "demo/demo_bills.h"

namespace DemoPhoneReceipt {

QList<BillInfoDataWriteOff> writeOffsOf(DemoDb &db, qint64 typeId, const Json &doc)
{
    QList<BillInfoDataWriteOff> out;
    if (typeId != 13 && typeId != 14)
        return out;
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
        row.finalTotal = other->finalTotal;
        row.cashMoney = other->cashMoney;
        row.writeMoney = DemoBills::num(w, "money");
        out << row;
    }
    return out;
}

} // namespace DemoPhoneReceipt
