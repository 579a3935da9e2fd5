#pragma once

#include "entity/report/goods_jxc_list_entity.h"
#include "forms/report/report_detail_form.h"
#include "model/goods_total_model.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

class DateScopeCombo;

// One goods' purchase-sale-stock figures over the period of the report that opened it, over a
// paged grid of the bills that moved the goods, each of which opens its bill. The header first
// shows the opener's record; a period chosen here asks the goods' sums again, which then take its
// place. The filter is the opener's own (the model is shared), so a period chosen here is the
// opener's next one and back. The closing figures are the opening and the four movements added
// up; amounts are stock values at cost and show "***" without the cost right.
class GoodsJxcInfoForm : public ReportDetailForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcInfoForm";
    static inline const QString kGridKey = QStringLiteral("goods_jxc_info_form");
    static constexpr int kPageSize = 50;

    struct Args
    {
        GoodsJxcListData record;
        std::shared_ptr<GoodsTotalModel> model;
        // Reads a map {"record": a GoodsJxcListData, "model": a std::shared_ptr<GoodsTotalModel>}.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsJxcInfoForm(Args args, QWidget *parent = nullptr);
    ~GoodsJxcInfoForm() override;

    const Args &args() const { return m_args; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_args.model; }
    // The figures the header shows now.
    const GoodsJxcListData &totalItem() const { return m_totalItem; }
    DateScopeCombo *periodPicker() const { return m_picker; }

    static std::vector<DataColumnPtr> columns();

    // What a period change does: the shared filter takes the period (an open end as the picker's
    // whole time is sent: 1 January 1900 to now), the grid reloads from page 1, and the goods'
    // sums for it become the header's figures.
    QCoro::Task<void> changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);

private:
    void buildHeader();
    // The header's twelve figures are keyed by their place.
    QString figureValue(const QString &key) const override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize) override;

    Args m_args;
    GoodsJxcListData m_totalItem;
    // Counts the sums asked: only the latest answer is shown.
    int m_sumsAsked = 0;
    DateScopeCombo *m_picker = nullptr;
    LifeGuard m_life;
};
