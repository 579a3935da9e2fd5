#pragma once

#include "forms/report/report_form_base.h"
#include "model/goods_total_model.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class ExCheckBox;

// What each goods was bought or sold for over a period: one row per goods (or per SKU line with
// "明细" ticked) with its bills, quantities, price and amount and, on sales, cost and profit; the
// footer shows the sums of the whole query that come with each page. A double click opens the
// goods' detail as a tab of its own that shares this form's model, so it keeps its period and
// conditions. One class serves both reports: "进货" is the purchase report, anything else sales.
class GoodsTotalListForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalListForm";
    struct Args
    {
        QString totalType; // "进货" purchases, anything else sales
        // Reads "totalType", a required text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr qint64 kPurchaseModule = GoodsTotalReport::kPurchaseModule;
    static constexpr qint64 kSaleModule = GoodsTotalReport::kSaleModule;
    static inline const QString kSkuKey = QStringLiteral("goodsTotalCheckMap");
    // Followed by 0 for purchases, 1 for sales.
    static inline const QString kGridKeyPrefix = QStringLiteral("goods_total_list_form_");

    explicit GoodsTotalListForm(const Args &args);
    ~GoodsTotalListForm() override;

    const QString &totalType() const { return m_args.totalType; }
    bool purchase() const { return m_purchase; }
    // The report model the detail tabs share.
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    bool skuLines() const { return m_sku; }
    ExCheckBox *skuBox() const { return m_skuBox; }
    // The latest page answer as the server sent it; none before the first and after a failed one.
    const std::optional<Json> &lastAnswer() const { return m_last; }

    static QString gridKey(bool purchase);
    static QString filterKey(bool purchase);
    // The columns "明细" shows, and the ones it hides.
    static QStringList skuFields();
    static QStringList costFields();
    // The columns of one report for the SKU switch as it is at opening.
    static std::vector<DataColumnPtr> columns(bool purchase, bool sku);
    // The tab title of a goods' detail.
    static QString detailTitle(const QString &name, const QString &totalType);

    // Ticks or clears "明细": the SKU columns against the cost columns, then page 1 again.
    void setSkuLines(bool on);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;

private:
    GoodsTotalListForm(const Args &args, bool purchase, std::shared_ptr<GoodsTotalModel> model);

    Args m_args;
    bool m_purchase = false;
    std::shared_ptr<GoodsTotalModel> m_model;
    bool m_sku = false;
    std::optional<Json> m_last;
    ExCheckBox *m_skuBox = nullptr;
};
