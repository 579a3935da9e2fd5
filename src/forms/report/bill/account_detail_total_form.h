#pragma once

#include "forms/report/bill/detail_report_parts.h"
#include "forms/report/report_columns.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>

#include <memory>

class SearchEditor;

// The account detail report: one row per subject line of the bills in the period and filter,
// searchable by subject and by bill, with the sum of the signed amounts in the footer. A double
// click opens the line's bill, able to step through the grid's other bills.
class AccountDetailTotalForm : public BillLineReportForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountDetailTotalForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 513;
    static inline const QString kFilterKey = QStringLiteral("accountDetailTotalFilter");
    static inline const QString kGridKey = QStringLiteral("account_detail_total_form");

    // The colours of a signed amount.
    using AmountColors = ReportColumns::AmountColors;

    AccountDetailTotalForm();
    ~AccountDetailTotalForm() override;

    SearchEditor *subjectSearchBox() const { return m_subjectBox; }
    SearchEditor *billSearchBox() const { return m_billBox; }
    const QString &subjectSearch() const { return m_subjectSearch; }
    const QString &billSearch() const { return m_billSearch; }

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;

private:
    explicit AccountDetailTotalForm(std::shared_ptr<BillTotalModel> model);
    static std::vector<DataColumnPtr> columns();
    void addSearchRow();

    QString m_subjectSearch;
    QString m_billSearch;
    SearchEditor *m_subjectBox = nullptr;
    SearchEditor *m_billBox = nullptr;
};
