#include "pages/mall/widgets/special_view_page.h"

#include "model/mall_model.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "util/translate.h"

namespace {

PromoteHead headOf(const MallSpecialEntity &promotion)
{
    PromoteHead head;
    head.id = promotion.id;
    head.name = promotion.name.value_or(QString());
    head.beginDate = promotion.beginDate.value_or(QString());
    head.endDate = promotion.endDate.value_or(QString());
    head.status = promotion.status;
    head.dayBeginTime = promotion.dayBeginTime.value_or(QString());
    head.dayEndTime = promotion.dayEndTime.value_or(QString());
    for (const auto &g : promotion.goodsList)
        head.goods << g.toJson();
    return head;
}

template <class Row> PromoteHead rowHead(const Row &r)
{
    PromoteHead h;
    h.id = r.id;
    h.name = r.name.value_or(QString());
    h.beginDate = r.beginDate.value_or(QString());
    h.endDate = r.endDate.value_or(QString());
    h.status = r.status;
    return h;
}

PromoteViewPage::Kind kind()
{
    PromoteViewPage::Kind k;
    k.title = tt(QStringLiteral("特价促销"));
    k.choosePrompt = tt(QStringLiteral("选择特价促销方案"));
    k.path = QStringLiteral("mall/special");
    k.previewType = 9;
    k.markDisabled = false;
    k.valueTile = false;
    k.wholeDayTimes = false;
    k.oneCard = false;
    k.addClose = PromoteViewPage::AddClose::whenSaved;
    k.loadList = []() -> QCoro::Task<QList<PromoteHead>> {
        QList<PromoteHead> out;
        for (const auto &r : co_await MallModel::getSpecialList(1, 100))
            out << rowHead(r);
        co_return out;
    };
    k.newInfoPage = [] { return new SpecialInfoPage; };
    k.savedPromotion = [](const QVariant &answer) -> std::optional<PromoteHead> {
        if (!answer.canConvert<SpecialInfoData>())
            return std::nullopt;
        const auto saved = answer.value<SpecialInfoData>();
        if (!saved.id)
            return std::nullopt;
        return rowHead(saved);
    };
    return k;
}

} // namespace

SpecialViewPage::SpecialViewPage(MallSpecialEntity promotion, std::optional<MallHomeData> row)
    : PromoteViewPage(kind(), headOf(promotion), std::move(row))
{
    setObjectName(QStringLiteral("SpecialViewPage"));
}
