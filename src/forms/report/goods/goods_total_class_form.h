#pragma once

#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/report_class_drill.h"
#include "forms/report/report_form_base.h"
#include "model/goods_total_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

// Purchase or sales totals per goods class over the filter's period, walked down the class tree:
// each level lists its sub-classes with their summed figures, then the goods filed directly
// under it. A double click on a class goes down into it; Escape or the button over the first
// column goes back up and selects the class left. A goods row opens the goods' purchase or sales
// detail, which shares this report's model. The footer sums the loaded rows.
class GoodsTotalClassForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalClassForm";
    // The goods report's arguments: the class report opens on the same "totalType".
    using Args = GoodsTotalListForm::Args;

    static constexpr qint64 kPurchaseModule = 210;
    static constexpr qint64 kSalesModule = 316;
    static constexpr int kPageSize = 1000;
    static inline const QString kPurchase = QStringLiteral("进货");
    // One filter and one layout for the purchase and the sales report.
    static inline const QString kFilterKey = QStringLiteral("goodsTotalClassFilter");
    static inline const QString kGridKey = QStringLiteral("goods_class_list_form");

    explicit GoodsTotalClassForm(const Args &args);
    ~GoodsTotalClassForm() override;

    const QString &totalType() const { return m_args.totalType; }
    bool isPurchase() const { return m_args.totalType == kPurchase; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const ReportClassDrill &drill() const { return m_drill; }
    ReportClassDrill &drill() { return m_drill; }

    // The tab title of a goods' detail: its name, the total type as it is, a blank and "详情".
    static QString detailTitle(const QString &name, const QString &totalType);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;

private:
    GoodsTotalClassForm(const Args &args, std::shared_ptr<GoodsTotalModel> model);
    std::vector<DataColumnPtr> columns();

    Args m_args;
    std::shared_ptr<GoodsTotalModel> m_model;
    ReportClassDrill m_drill;
};
