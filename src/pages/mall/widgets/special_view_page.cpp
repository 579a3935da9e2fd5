/*
 * Supplies the special-price settings to PromoteViewPage: texts, path, switches and three hooks,
 * which list the promotions, make the page for a new one and take back what was saved. The class
 * itself adds only its object name.
 */
#include "pages/mall/widgets/special_view_page.h"

#include "model/mall_model.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "util/translate.h"

namespace {

PromoteViewPage::Kind kind()
{
    PromoteViewPage::Kind k;
    k.title = tt(QStringLiteral("特价促销"));
    k.choosePrompt = tt(QStringLiteral("选择特价促销方案"));
    k.path = QStringLiteral("mall/special");
    k.previewType = 9;
    k.markDisabled = false;
    // This switch and the next two are off here, while the reach editor turns all three on.
    k.valueTile = false;
    k.wholeDayTimes = false;
    k.oneCard = false;
    k.addClose = PromoteViewPage::AddClose::whenSaved;
    k.loadList = loadPromoteHeads<&MallModel::getSpecialList>;
    k.newInfoPage = [] { return new SpecialInfoPage; };
    k.savedPromotion = savedPromoteHead<SpecialInfoData>;
    return k;
}

} // namespace

SpecialViewPage::SpecialViewPage(MallSpecialEntity promotion, std::optional<MallHomeData> row)
    : PromoteViewPage(kind(), promoteWidgetHead(promotion), std::move(row))
{
    setObjectName(QStringLiteral("SpecialViewPage"));
}
