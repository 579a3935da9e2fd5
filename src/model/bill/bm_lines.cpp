// Removing and finding the goods lines and SKU lines of a bill.
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"

#include <algorithm>

// Finds the line by address, not by id, so a second line of the same goods stays in goodsList.
// When no line matches, as with null, the tips are still cleared and the total refreshed.
void BM::deleteCartGoods(CartGoods *line)
{
    const BillEdit edit(this);
    // Shares ownership until the method returns: goodsList may hold the last reference, and
    // line->id is still read after removeAt.
    std::shared_ptr<CartGoods> keep;
    for (qsizetype i = 0; i < goodsList.size(); ++i) {
        if (goodsList[i].get() == line) {
            keep = goodsList[i];
            goodsList.removeAt(i);
            break;
        }
    }
    if (line) {
        const std::optional<qint64> goodsId = line->id;
        goodsDataList.removeIf([&goodsId](const BillGoodsData &d) { return d.id.optional() == goodsId; });
    }
    promoteTips.clear();
    refreshTotal();
}

// Works on goodsList alone and leaves goodsDataList as it is; an id that no line carries only
// clears the tips and refreshes the total.
void BM::deleteCartGoodsFromAutoId(qint64 lineAutoId)
{
    const BillEdit edit(this);
    for (qsizetype i = 0; i < goodsList.size(); ++i) {
        if (goodsList[i]->autoId == lineAutoId) {
            const std::shared_ptr<CartGoods> keep = goodsList[i];
            keep->itemList.clear();
            goodsList.removeAt(i);
            break;
        }
    }
    promoteTips.clear();
    refreshTotal();
}

// The search ends at the first line with goodsAutoId, so a SKU line under another goods line gives
// null. The pointer stays owned by the line's itemList and must not be kept past its removal.
GoodsSku *BM::findSkuFromId(qint64 goodsAutoId, qint64 skuAutoId) const
{
    for (const auto &line : goodsList) {
        if (line->autoId != goodsAutoId)
            continue;
        for (const auto &sku : line->itemList) {
            if (sku->autoId == skuAutoId)
                return sku.get();
        }
        return nullptr;
    }
    return nullptr;
}

void BM::deleteAllGoods()
{
    const BillEdit edit(this);
    goodsList.clear();
    goodsDataList.clear();
    promoteTips.clear();
    refreshTotal();
}

void BM::clearCache()
{
    const BillEdit edit(this);
    clearData();
    goodsList.clear();
    goodsDataList.clear();
    cash().itemList.clear();
    // Comes after the clear, so the money is recounted over an empty list.
    cash().refreshMoney();
    expenses().itemList.clear();
    expenses().refreshMoney();
    imageFiles.clear();
    oldImageFiles.clear();
    writeOffList.clear();
    writeOffBills.clear();
    addressList.clear();
    orderIdList.clear();
    topGoodsList.clear();
    maxAutoId = 0;
    m_warehouse = WhseData{};
    m_warehouseEx = WhseData{};
    owner = OwnerData{};
    customer = TpData{};
    customer.name = QString();
    customer.debt = 0;
    selectAddr = CustomerAddressData{};
    tpAccount.reset();
    headJson = Json::object();
    isSaved = false;
    // Whatever the screen holds next is another bill; the stored entry of this one stays.
    renewClientKey();
}
