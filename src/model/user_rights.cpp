/*
 * Answers what the signed-in user may see and change, from the rights in the shared Firm data. The
 * answers are read anew on each call, so they follow a change of that data at once.
 */
#include "model/user_rights.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/translate.h"
#include "util/ui_seam.h"

namespace UserRights {

bool viewCostPrice()
{
    // A login record without the right denies it.
    return Firm::data.viewCostPrice.optional().value_or(false);
}

bool masksCostOf(qint64 billType)
{
    return BT::hidesCostPrices(billType) && !viewCostPrice();
}

// A level without a type counts as an ordinary one and stays visible. The comparison is exact: "p"
// is not a cost level.
bool isCostLevel(const PriceLevelData &level)
{
    return isCostLevelType(level.type.optional().value_or(QString()));
}

bool isCostLevelType(const QString &type)
{
    return type == QStringLiteral("P");
}

QList<PriceLevelData> visibleLevels(const QList<PriceLevelData> &levels)
{
    if (viewCostPrice())
        return levels;
    QList<PriceLevelData> shown;
    for (const PriceLevelData &level : levels)
        if (!isCostLevel(level))
            shown.append(level);
    return shown;
}

bool modifyGoods()
{
    return Firm::data.modifyGoods.optional().value_or(false);
}

// Asking has a side effect, the toast, so modifyGoods is the one to call for merely enabling or
// hiding a control.
bool mayModifyGoods()
{
    if (modifyGoods())
        return true;
    uiToast(noGoodsRightText());
    return false;
}

QString noGoodsRightText()
{
    return tt(QStringLiteral("你没有权限修改商品"));
}

} // namespace UserRights
