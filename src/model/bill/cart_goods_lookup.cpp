// The small figures and lookups of goods lines, SKU lines and batches that the bill screens ask
// for while goods are entered: finding SKU lines and dimensions, removing SKU lines and batches,
// serials from text, the SKU-sheet tests, cost and quantity figures and the cart-state colours.
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/theme_argb.h"
#include "util/time_utils.h"

#include <QChar>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr quint32 kGiftColor = 0xFF59B21E;
constexpr quint32 kExchangeInColor = 0xFFF13D92;

bool oneOf(qint64 value, std::initializer_list<qint64> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool sameName(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

// The kind is tested before the bill's status, so gift and exchange-in lines keep their colour on
// saved bills too. Without a bill, a normal line is coloured like one of a draft.
std::optional<quint32> colorOfState(qint64 state, const BM *bm)
{
    if (state == 1)
        return kGiftColor;
    if (state == 2)
        return kExchangeInColor;
    // Saved bills show their normal lines in the plain text colour.
    if (bm && bm->status != 0)
        return std::nullopt;
    return ThemeArgb::primary;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// --- lookups -----------------------------------------------------------------------------------

GoodsSku *CartGoods::findSkuFromId(qint64 colorId, qint64 sizeId, qint64 specId) const
{
    SkuKey key{{0, specId}, {1, sizeId}, {2, colorId}};
    return findSku(key);
}

GoodsSku *CartGoods::findSkuFromAutoId(qint64 skuAutoId) const
{
    for (const auto &sku : itemList) {
        if (sku->autoId == skuAutoId)
            return sku.get();
    }
    return nullptr;
}

// Takes the names by value, so completing the missing dimensions leaves the caller's map alone.
// The cart state test picks the SKU line of the line's present kind when a normal and a gift line
// share the same names.
GoodsSku *CartGoods::findSkuByName(SkuNames names) const
{
    expandMap(names);
    for (const auto &sku : itemList) {
        if (compareMap(sku->skuNames, names) && sku->cartState == cartState)
            return sku.get();
    }
    return nullptr;
}

std::optional<BillGoodsDataSpec> CartGoods::findAddSpec(const QString &specName)
{
    const BillEdit edit(bm);
    if (!specName.isEmpty()) {
        for (const BillGoodsDataSpec &s : specList) {
            if (sameName(s.name, specName))
                return s;
        }
        BillGoodsDataSpec spec;
        // Counts down, so from 0 the new ids are -1, -2 and so on. The entry is returned as a
        // copy: changing it does not change the one in specList.
        spec.id = --maxSpecId;
        spec.name = specName;
        spec.price = 0;
        spec.discount = 1;
        spec.unitRate = 1;
        specList.append(spec);
        return spec;
    }
    // Without a name only goods of a single variant leave no doubt; goods typed in as new
    // have no variant of their own yet.
    if (!newGoods && std::max<qint64>(specCount, specList.size()) == 1 && !specList.isEmpty())
        return specList.first();
    // Also reached when the goods declares more variants than are loaded: a specCount of 3 with
    // one entry in specList gives a maximum of 3, so the choice stays open.
    return std::nullopt;
}

namespace {

// The size or colour of that name, ignoring letter case, else a new one appended with the next
// client-made id of its counter.
template <typename Entry>
std::optional<Entry> findAddNamed(QList<Entry> &list, qint64 &maxId, const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    for (const Entry &e : list) {
        if (sameName(e.name, *name))
            return e;
    }
    Entry entry;
    entry.id = --maxId;
    entry.name = *name;
    list.append(entry);
    return entry;
}

} // namespace

std::optional<BillGoodsDataSize> CartGoods::findAddSize(const std::optional<QString> &sizeName)
{
    const BillEdit edit(bm);
    return findAddNamed(sizeList, maxSizeId, sizeName);
}

std::optional<BillGoodsDataColor> CartGoods::findAddColor(const std::optional<QString> &colorName)
{
    const BillEdit edit(bm);
    return findAddNamed(colorList, maxColorId, colorName);
}

// --- changes -----------------------------------------------------------------------------------

void CartGoods::removeSku(GoodsSku *sku)
{
    const BillEdit edit(bm);
    // A SKU line that is not in the list gives a negative index and changes nothing. The list
    // holds shared pointers, so the removal may end the SKU line's life unless something else owns
    // it.
    const qsizetype at = indexOfSku(sku);
    if (at >= 0)
        itemList.removeAt(at);
}

// findSku completes the key in place, hence the copy taken by value. deleteSku can take the whole
// goods line off the bill, so nothing follows it here.
void CartGoods::deleteSkuMap(SkuKey ids)
{
    if (GoodsSku *sku = findSku(ids))
        deleteSku(sku);
}

void GoodsSku::removeBatchCode(const QString &code, const QString &date)
{
    const BillEdit edit(goods);
    batchs.removeIf([&](const std::shared_ptr<GoodsBatch> &b) { return b->code == code && b->prodDateText() == date; });
}

void GoodsSku::removeBatch(const QString &code, const QString &date)
{
    const BillEdit edit(goods);
    // The size before the removal tells whether a batch matched. Without a match the function must
    // stop: a SKU line that never had batches would otherwise look emptied and be deleted.
    const qsizetype before = batchs.size();
    removeBatchCode(code, date);
    if (batchs.size() == before)
        return;
    if (batchs.isEmpty()) {
        // May end this SKU line's life: nothing of it is touched afterwards.
        if (goods)
            goods->deleteSku(this);
        return;
    }
    setQty(sumBatchQty());
}

// Rebuilds the serial list from text and takes the quantity from its length. Carriage returns win
// over commas: A, carriage return, B,C gives the two serials "A" and "B,C", while "A,B,,C" gives
// three because blank pieces are left out. Spaces around a serial stay.
void GoodsSku::updateSnListStr(const QString &input)
{
    const BillEdit edit(goods);
    QString text = input;
    text.replace(QChar(0xFF0C), u',');
    // Line feeds go without splitting: only carriage returns and commas part serials.
    text.remove(u'\n');
    QStringList pieces;
    if (text.contains(u'\r'))
        pieces = text.split(u'\r');
    else if (text.contains(u','))
        pieces = text.split(u',');
    else
        pieces = {text};
    pieces.removeIf([](const QString &p) { return isBlank(p); });
    if (!pieces.isEmpty())
        snList = pieces;
    else if (!isBlank(text))
        snList = {text};
    else
        snList.clear();
    // For goods typed in as new, entering serials switches serial tracking on and clearing them
    // switches it off; other goods keep their setting.
    if (goods && goods->newGoods)
        goods->snState = !snList.isEmpty();
    setQty(double(snList.size()));
    // Exchange-in lines carry negative quantities: three serials set 3 first and then -3.
    if (cartState == 2)
        setQty(-qty);
}

// --- tests and figures -------------------------------------------------------------------------

bool CartGoods::isMultiSpec() const
{
    if (unitType == 2 || unitType == 3)
        return true;
    // The larger of the declared count and the loaded list is taken, so a colour just added by
    // findAddColor counts although colorCount is still 0.
    if (std::max<qint64>(colorCount, colorList.size()) > 0 || std::max<qint64>(sizeCount, sizeList.size()) > 0)
        return true;
    if (batchState || expState)
        return true;
    return snState;
}

bool CartGoods::needSelectSku(qint64 billTypeId, bool isSecond) const
{
    if (isMultiSpec())
        return true;
    if (snState && billTypeId != 12)
        return true;
    if (unitType == 1)
        return true;
    const bool tracked = batchState || expState;
    if (tracked && BT::inStockType(billTypeId, isSecond))
        return true;
    return tracked && oneOf(billTypeId, {4, 2, 9, 7, 6}) && Firm::cfg().batchGoodsFlow.optional().value_or(0) == 1;
}

QString CartGoods::getSkuTypeName(int dimension)
{
    const FirmDataConfig &cfg = Firm::cfg();
    switch (dimension) {
    case 0:
        return cfg.specTypeName.optional().value_or(QString());
    case 1:
        return cfg.sizeTypeName.optional().value_or(QString());
    case 2:
        return cfg.colorTypeName.optional().value_or(QString());
    default:
        return {};
    }
}

// Compares the present moment with the production date plus expDays times 24 hours; that very
// moment itself is not yet expired. A missing or unreadable date counts as not expired.
bool GoodsBatch::isExpire() const
{
    const QString written = prodDateText();
    if (written.isEmpty())
        return false;
    const auto read = strToDate(written);
    if (!read.ok() || !read.value() || !read.value()->isValid())
        return false;
    const qint64 days = sku && sku->goods ? sku->goods->expDays : 0;
    const QDateTime end = read.value()->addSecs(days * 24 * 60 * 60);
    return TimeUtils::now() > end;
}

// Once there are batches, the SKU line's own cost price is ignored: 2 at 5 and 3 at 4 make 22. The
// result is not yet multiplied by unitRate; CartGoods::costTotal does that.
double GoodsSku::costTotal() const
{
    if (batchs.isEmpty())
        return billCostPrice * qty;
    double sum = 0;
    for (const auto &b : batchs)
        sum += b->billCostPrice * b->qty;
    return sum;
}

double CartGoods::costTotal() const
{
    double sum = 0;
    for (const auto &sku : itemList)
        sum += sku->costTotal() * sku->unitRate;
    return sum;
}

// Two packs of 12 at a cost of 5 per base unit total 120, and divided by the line's 24 base units
// give 5 again. This relies on the stored qty being up to date with the SKU lines. A quantity of 0
// gives 0 instead of a division by zero.
double CartGoods::costPrice() const
{
    if (qty == 0)
        return 0;
    return costTotal() / qty;
}

bool CartGoods::hasCartState(qint64 state) const
{
    return std::any_of(itemList.cbegin(), itemList.cend(),
                       [state](const std::shared_ptr<GoodsSku> &s) { return s->cartState == state; });
}

double CartGoods::stateQty(qint64 state) const
{
    double sum = 0;
    for (const auto &sku : itemList) {
        if (sku->cartState == state)
            sum += sku->qty * sku->unitRate;
    }
    return sum;
}

// Adds up lines of different cart states and of both grids, since one goods may have several
// lines. Lines without a goods id never match.
double BM::getGoodsSumCartQty(qint64 goodsId) const
{
    double sum = 0;
    for (const auto &line : goodsList) {
        if (line->id == goodsId)
            sum += line->qty;
    }
    return sum;
}

std::optional<quint32> GoodsSku::stateColor() const
{
    return colorOfState(cartState, goods ? goods->bm : nullptr);
}

std::optional<quint32> CartGoods::stateColor() const
{
    return colorOfState(cartState, bm);
}
