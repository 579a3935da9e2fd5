#include "pages/mall/widgets/reach_view_page.h"

#include "model/mall_model.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "util/translate.h"

namespace {

PromoteHead headOf(const MallReachEntity &promotion)
{
    PromoteHead head;
    head.id = promotion.id;
    head.name = promotion.name.value_or(QString());
    head.beginDate = promotion.beginDate.value_or(QString());
    head.endDate = promotion.endDate.value_or(QString());
    head.status = promotion.status;
    for (const auto &g : promotion.goodsList.value_or(QList<std::optional<MallReachGoodsList>>{}))
        if (g)
            head.goods << g->toJson();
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
    k.title = tt(QStringLiteral("满额促销"));
    k.choosePrompt = tt(QStringLiteral("选择满额促销方案"));
    k.path = QStringLiteral("mall/reach");
    k.previewType = 11;
    k.markDisabled = false;
    k.valueTile = true;
    k.wholeDayTimes = true;
    k.oneCard = true;
    k.addClose = PromoteViewPage::AddClose::never;
    k.loadList = []() -> QCoro::Task<QList<PromoteHead>> {
        QList<PromoteHead> out;
        for (const auto &r : co_await MallModel::getReachList(1, 100))
            out << rowHead(r);
        co_return out;
    };
    k.newInfoPage = [] { return new ReachInfoPage; };
    k.savedPromotion = [](const QVariant &answer) -> std::optional<PromoteHead> {
        if (!answer.canConvert<ReachInfoData>())
            return std::nullopt;
        const auto saved = answer.value<ReachInfoData>();
        if (!saved.id)
            return std::nullopt;
        return rowHead(saved);
    };
    return k;
}

} // namespace

ReachViewPage::ReachViewPage(MallReachEntity promotion, std::optional<MallHomeData> row)
    : PromoteViewPage(kind(), headOf(promotion), std::move(row))
{
    setObjectName(QStringLiteral("ReachViewPage"));
}
