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

void BillSubject::setItemMoney(SubjectItem *item, double amount)
{
    if (!item)
        return;
    const BillEdit edit(bm);
    item->money = amount;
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

std::optional<QString> BM::bookServiceFee()
{
    const double fee = roundTo(getServiceTotal(true) - getServiceTotal(false), BillMath::totalDecimals());
    if (fee == 0)
        return std::nullopt;
    const BillEdit edit(this);
    BillSubject &money = cash();
    SubjectItem *item = money.firstCashItem();
    if (!item) {
        const std::optional<QString> code = Prefs::getInstance().getString(QStringLiteral("defaultServiceCashCode"));
        if (code && !code->isEmpty())
            item = money.findItem(*code);
    }
    if (!item && !money.itemList.isEmpty())
        item = money.itemList.first().get();
    money.setItemMoney(item, fee);
    const QString way = fee >= 0 ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
    return tt(QStringLiteral("服务费")) + way;
}

void BM::autoAllocWriteTotal()
{
    const BillEdit edit(this);
    double received = cash().sumMoney;
    if (received != 0)
        received += getPreferential();
    QList<BillMath::OpenAmount> open;
    open.reserve(writeOffBills.size());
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
