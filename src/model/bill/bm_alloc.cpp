// Amounts booked on money lines: single items, the service fee of an assembly and the write-off of
// a receipt or payment over the partner's open bills.
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"

#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"

// A null item is ignored, which lets bookServiceFee pass on the empty result it gets from a group
// without items.
void BillSubject::setItemMoney(SubjectItem *item, double amount)
{
    if (!item)
        return;
    const BillEdit edit(bm);
    item->money = amount;
    // Selection follows the amount: a negative amount also selects the item, and only zero clears
    // the mark.
    item->isSelect = amount != 0;
    refreshMoney();
}

SubjectItem *BillSubject::firstCashItem() const
{
    for (const auto &item : itemList) {
        if (item->money != 0)
            return item.get();
    }
    return nullptr;
}

double BM::getServiceTotal(bool expand) const
{
    if (!BT::isGoodsBill(typeId))
        return 0;
    double sum = 0;
    for (const auto &line : goodsList) {
        if (line->type == 1 && line->expand == expand)
            sum += line->cartTotal;
    }
    return roundTo(sum, BillMath::totalDecimals());
}

std::optional<BM::ServiceFee> BM::bookServiceFee(std::weak_ptr<SubjectItem> &line)
{
    // Expanded service lines count for the fee and the others against it: 30 expanded and 50 not
    // expanded give -20, which is booked as a payment.
    const double fee = roundTo(getServiceTotal(true) - getServiceTotal(false), BillMath::totalDecimals());
    BillSubject &money = cash();
    std::shared_ptr<SubjectItem> item = line.lock();
    // A reloaded or replaced cash group no longer holds the kept item.
    if (item && !money.itemList.contains(item))
        item.reset();
    // No fee takes back an amount booked earlier but keeps the item, so a later fee lands on the
    // same one.
    if (fee == 0) {
        if (item && item->money != 0)
            money.setItemMoney(item.get(), 0);
        line = item;
        return std::nullopt;
    }
    const BillEdit edit(this);
    if (!item) {
        // Without a kept item the choice goes to the first item that already carries money, then
        // to the one with the default code, then to the first in the list.
        const SubjectItem *first = money.firstCashItem();
        const std::optional<QString> code =
            first ? std::nullopt : Prefs::getInstance().getString(QStringLiteral("defaultServiceCashCode"));
        for (const auto &candidate : money.itemList) {
            if (first ? candidate.get() == first : (code && !code->isEmpty() && candidate->code == *code)) {
                item = candidate;
                break;
            }
        }
        if (!item && !money.itemList.isEmpty())
            item = money.itemList.first();
    }
    line = item;
    money.setItemMoney(item.get(), fee);
    const QString way = fee >= 0 ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
    return ServiceFee{fee, tt(QStringLiteral("服务费")) + way};
}

void BM::autoAllocWriteTotal()
{
    const BillEdit edit(this);
    // The preferential amount counts only beside a cash amount; alone it writes nothing off.
    double received = cash().sumMoney;
    if (received != 0)
        received += getPreferential();
    QList<BillMath::OpenAmount> open;
    open.reserve(writeOffBills.size());
    // Every row is reset before the zero check below, so a cleared cash amount also wipes the
    // previous allocation.
    for (TpAcntBillData &bill : writeOffBills) {
        bill.writeMoney = 0;
        bill.unTotal = 0;
        bill.select = false;
        open.append({bill.finalTotal, bill.cashMoney});
    }
    if (received == 0)
        return;
    const QList<double> written = BillMath::allocateWriteOff(received, open);
    for (qsizetype i = 0; i < writeOffBills.size() && i < written.size(); ++i)
        writeOffBills[i].writeMoney = written[i];
}
