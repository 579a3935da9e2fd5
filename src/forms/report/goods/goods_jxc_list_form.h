#pragma once

#include "entity/report/goods_jxc_list_entity.h"
#include "forms/report/report_form_base.h"
#include "model/goods_total_model.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DateScopeCombo;

// Each goods' opening stock, purchases, sales, transfers, adjustments and closing stock over the
// filter's period, each as a quantity and an amount, a page of 50 at a time sorted on the server,
// with a search by code and name. The totals row reads the sums of the whole query, asked after
// each reload from page 1 that is not a title click; the closing totals are the other five
// added up, never the server's. A double click opens the goods' detail as a tab sharing this
// form's model. Every amount is a stock value at cost: without the cost right it shows "***".
class GoodsJxcListForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcListForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 411;
    static constexpr int kPageSize = 50;
    static inline const QString kFilterKey = QStringLiteral("goodJxcListFilter");
    static inline const QString kGridKey = QStringLiteral("goods_jxc_list_form");

    GoodsJxcListForm();
    ~GoodsJxcListForm() override;

    // The model the detail tabs share.
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    DateScopeCombo *periodPicker() const { return m_picker; }

    static std::vector<DataColumnPtr> columns();
    static std::vector<DataColumnGroupPtr> columnGroups();
    // The figures of a row, as (quantity, amount) field pairs: opening, the four movements, closing.
    static const QList<std::pair<QString, QString>> &figurePairs();
    // The totals row's value under field from the sums answer: the closing figures are the sum of
    // the opening and the four movements; anything missing or null counts 0.
    static double totalOf(const Json &sums, const QString &field);
    // A period the picker gives as it is sent: no start is 1 January 1900, no end the present.
    static std::pair<QDateTime, QDateTime> sentPeriod(const std::optional<QDateTime> &start,
                                                      const std::optional<QDateTime> &end);
    // The tab title of a goods' detail.
    static QString detailTitle(const QString &goodsName);

    // Where the pages and the sums come from in place of the model (the benchmarks' ready pages).
    struct Source
    {
        std::function<QCoro::Task<QList<GoodsJxcListData>>(int page, int pageSize)> rows;
        std::function<Json()> sums;
    };
    void setSource(Source source) { m_source = std::move(source); }

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;
    void redraw() override;

private:
    explicit GoodsJxcListForm(std::shared_ptr<GoodsTotalModel> model);
    void addPicker();

    std::shared_ptr<GoodsTotalModel> m_model;
    std::vector<DataColumnGroupPtr> m_groups;
    DateScopeCombo *m_picker = nullptr;
    Source m_source;
};
