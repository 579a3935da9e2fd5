#pragma once

#include "forms/report/report_form_base.h"
#include "model/goods_total_model.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CheckBoxList;

// The stock-flow analysis: over the filter's period, the opening and closing stock, the
// movements and the stock indicators (average stock, stock-to-sales ratio, goods in stock and
// sold, sell-through, turnover, sold-out rate, daily sales, days of stock left) summed by the
// groupings the user ticks, in tick order: day, month, shop, warehouse, goods, class and the
// firm's attribute types. The server computes every figure; each indicator's title explains it.
// The ticks are remembered when the form closes, the filter only by the filter panel.
class StockAnalysisForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockAnalysisForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 421;
    static constexpr int kPageSize = 50;
    static inline const QString kFilterKey = QStringLiteral("goodJxcAnalysisFilter");
    static inline const QString kGroupKey = QStringLiteral("StockAnalysis");
    static inline const QString kGridKey = QStringLiteral("stock_analysis_form");

    // The grouping codes; firstAttr + i is the firm's i-th attribute type.
    enum Group
    {
        byDay = 0,
        byMonth = 1,
        byShop = 2,
        byWhse = 3,
        byGoods = 4,
        byClass = 5,
        firstAttr = 6
    };

    StockAnalysisForm();
    // Remembers the ticked groupings.
    ~StockAnalysisForm() override;

    GoodsTotalModel &model() const { return *m_model; }
    // The ticked groupings in tick order; a remembered code past the boxes stays among them.
    const QList<int> &groups() const { return m_groups; }
    CheckBoxList *groupBoxes() const { return m_groupBoxes; }

    // The ticked groupings too, beside the report's filter.
    void takeOver(TabForm &old) override;

    // The remembered groupings: the stored text split at "," and read as integers, each once;
    // none for nothing stored or the empty text.
    static QList<int> storedGroups();
    static void storeGroups(const QList<int> &groups);
    // The box captions in code order: the six groupings, then each attribute type's name.
    static QStringList groupLabels();
    // The columns as they stand before the first answer, the group columns shown as ticked.
    static std::vector<DataColumnPtr> columns(const QList<int> &groups = {});
    // Each group column's field with whether the ticks show it, in column order.
    static QList<std::pair<QString, bool>> groupColumnsShown(const QList<int> &groups);

    // Where pages and totals come from instead of the server (measurements); the column work
    // stays the form's.
    using RowSource = std::function<QCoro::Task<QList<Json>>(int page, int pageSize)>;
    using TotalsSource = std::function<Json()>;
    void setSource(RowSource rows, TotalsSource totals)
    {
        m_rowSource = std::move(rows);
        m_totalsSource = std::move(totals);
    }

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;

private:
    explicit StockAnalysisForm(std::shared_ptr<GoodsTotalModel> model);
    // Shows the group columns of the ticked groupings, in one pass; what the user hid stays hidden.
    void showGroupColumns();

    std::shared_ptr<GoodsTotalModel> m_model;
    QList<int> m_groups;
    CheckBoxList *m_groupBoxes = nullptr;
    RowSource m_rowSource;
    TotalsSource m_totalsSource;
};
