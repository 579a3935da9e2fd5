/*
 * Builds short translated name lists and looks up a bill's settlement name in one of them.
 */
#include "util/pub_value.h"

#include "util/translate.h"
#include "util/translate_fix.h"

QStringList ExpenseTypes()
{
    return {tt("我方垫付"), tt("对方垫付"), tt("我方自付")};
}

QStringList SETT_LIST()
{
    return {tt("未结算"), tt("部分结算"), tt("已结清"), tt("全部")};
}

QString billSettleName(qint64 typeId, qint64 settle)
{
    // State 3 is in the list but is no state of a single bill.
    if (typeId == 13 || typeId == 14 || settle < 0 || settle > 2)
        return {};
    return SETT_LIST().value(int(settle));
}

QStringList SRC_LIST()
{
    return {tt("线下"), tt("微商"), tt("全部")};
}

QString APP_NAME()
{
    return tFix("栎川进销存");
}
