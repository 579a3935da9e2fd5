#pragma once

#include "entity/report/cust_sale_list_entity.h"
#include "forms/report/report_form_base.h"
#include "model/cust_total_model.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

// The customer sales report: one row per customer with its sales bills, quantities, average
// price, amount and profit over the filter's period, the totals of the whole query in the footer
// (they come with every page), a search by phone or name, and a double click that opens the
// customer's sales detail as a tab of its own.
class CustTotalListForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustTotalListForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 313;
    static inline const QString kFilterKey = QStringLiteral("custTotalFilter");
    static inline const QString kGridKey = QStringLiteral("cust_total_list_form");

    CustTotalListForm();
    ~CustTotalListForm() override;

    // The report model the detail tabs share.
    const std::shared_ptr<CustTotalModel> &model() const { return m_model; }
    // The latest page answer; none before the first and after a failed one.
    const std::optional<CustSaleListData> &lastAnswer() const { return m_last; }

    static std::vector<DataColumnPtr> columns();
    // The tab title of a customer's detail.
    static QString detailTitle(const QString &name);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;

private:
    explicit CustTotalListForm(std::shared_ptr<CustTotalModel> model);

    std::shared_ptr<CustTotalModel> m_model;
    std::optional<CustSaleListData> m_last;
};
