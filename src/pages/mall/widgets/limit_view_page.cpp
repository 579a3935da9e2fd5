/*
 * Supplies the limited-time discount's texts, path, options and calls to the shared promotion
 * editor, which does all the rest.
 */
#include "pages/mall/widgets/limit_view_page.h"

#include "model/mall_model.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "util/translate.h"

namespace {

// The texts are looked up through tt() on each call, so they are not fixed at program start.
PromoteViewPage::Kind kind()
{
    PromoteViewPage::Kind k;
    k.title = tt(QStringLiteral("限时折扣"));
    k.choosePrompt = tt(QStringLiteral("选择限时折扣方案"));
    k.path = QStringLiteral("mall/limit");
    k.previewType = 10;
    k.markDisabled = true;
    k.valueTile = false;
    k.wholeDayTimes = false;
    k.oneCard = false;
    k.addClose = PromoteViewPage::AddClose::always;
    k.loadList = loadPromoteHeads<&MallModel::getLimitList>;
    k.newInfoPage = [] { return new LimitInfoPage; };
    // The record type must match what the page made by newInfoPage answers; an answer that does
    // not convert to it counts as nothing saved.
    k.savedPromotion = savedPromoteHead<LimitInfoData>;
    return k;
}

} // namespace

LimitViewPage::LimitViewPage(MallLimitEntity promotion, std::optional<MallHomeData> row)
    : PromoteViewPage(kind(), promoteWidgetHead(promotion), std::move(row))
{
    setObjectName(QStringLiteral("LimitViewPage"));
}
