/*
 * Fills in the PromoteViewPage::Kind record for the reach editor and hands it to the shared base
 * class; the constructor itself adds only the object name.
 */
#include "pages/mall/widgets/reach_view_page.h"

#include "model/mall_model.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "util/translate.h"

namespace {

// Built anew for each page, so the tt() texts are looked up when the page opens and not once at
// program start.
PromoteViewPage::Kind kind()
{
    PromoteViewPage::Kind k;
    k.title = tt(QStringLiteral("满额促销"));
    k.choosePrompt = tt(QStringLiteral("选择满额促销方案"));
    k.path = QStringLiteral("mall/reach");
    k.previewType = 11;
    k.markDisabled = false;
    k.valueTile = true;
    k.wholeDayTimes = true;
    k.oneCard = true;
    k.addClose = PromoteViewPage::AddClose::never;
    k.loadList = loadPromoteHeads<&MallModel::getReachList>;
    k.newInfoPage = [] { return new ReachInfoPage; };
    k.savedPromotion = savedPromoteHead<ReachInfoData>;
    return k;
}

} // namespace

ReachViewPage::ReachViewPage(MallReachEntity promotion, std::optional<MallHomeData> row)
    : PromoteViewPage(kind(), promoteWidgetHead(promotion), std::move(row))
{
    setObjectName(QStringLiteral("ReachViewPage"));
}
