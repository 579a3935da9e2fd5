/*
 * Flattens the picks into bill lines in one pass. Lines are merged within a run of equal goods ids
 * in one pick, and nothing is merged across picks.
 */
#include "entity/base/combo_bill_lines.h"

QList<ComboBillLine> comboBillLines(const QList<ComboPick> &picks)
{
    QList<ComboBillLine> out;
    for (const ComboPick &pick : picks) {
        const double count = pick.combo.inputQty;
        // Written as a negated test so that a NaN count is skipped as well.
        if (!(count > 0))
            continue;
        // Starting a line on the first pass covers a goods id of 0, which equals the initial
        // previousGoods, and keeps out.last() below from picking up the previous pick's line.
        bool first = true;
        qint64 previousGoods = 0;
        for (const ComboGoodsDetailData &line : pick.lines) {
            const qint64 goods = line.id.get();
            if (first || goods != previousGoods) {
                ComboBillLine bill;
                bill.goodsId = goods;
                bill.lineType = line.type == 1 ? kComboServiceLine : kComboGoodsLine;
                out.append(bill);
            }
            first = false;
            previousGoods = goods;

            ComboBillLine &bill = out.last();
            const qint64 spec = line.specId.value_or(0);
            const qint64 color = line.colorId.value_or(0);
            const qint64 size = line.sizeId.value_or(0);
            // With a count of 2, two lines of one SKU with qty 3 and 1 add 6 and 2, so the SKU
            // ends at 8.
            const double qty = count * line.qty;
            ComboBillSku *sku = nullptr;
            for (ComboBillSku &s : bill.skus)
                if (s.specId == spec && s.colorId == color && s.sizeId == size)
                    sku = &s;
            if (sku) {
                sku->qty += qty;
            } else {
                bill.skus.append(ComboBillSku{spec, color, size, line.specName, line.colorName, line.sizeName, qty});
            }
        }
    }
    return out;
}
