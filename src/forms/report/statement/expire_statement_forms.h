#pragma once

#include "entity/report/statement_expire_entity.h"
#include "forms/list_form_base.h"
#include "forms/report/report_form_base.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class ExCheckBox;
class QLabel;

// The customers whose debts are past their settlement period (or past a number of days the user
// sets for all of them): their overdue bills, trade, expenses, receipts and overdue debt, with the
// totals of the whole query. A row opens the customer's overdue bills as a tab of its own.
class ExpireStatementListForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementListForm";
    using Args = NoRouteArgs;

    // Shared with the statement list: one column layout.
    static inline const QString kGridKey = QStringLiteral("statement_list_form");
    static constexpr int kPageSize = 50;

    ExpireStatementListForm();
    ~ExpireStatementListForm() override;

    // None: each customer's own settlement days.
    std::optional<int> expireDays() const { return m_expireDays; }
    ExCheckBox *overrideBox() const { return m_box; }
    static QString title();
    std::vector<DataColumnPtr> columns();

    // The tick of the override box: asks the days when ticked, clears them when unticked, then
    // redraws and reloads.
    QCoro::Task<void> overrideTicked(bool ticked);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;
    void redraw() override;

private:
    QWidget *buildTitle();
    QWidget *buildOverride();
    void openBills(const DataRowPtr &row);

    std::optional<int> m_expireDays;
    ExCheckBox *m_box = nullptr;
    QLabel *m_boxLabel = nullptr;
};

// The overdue bills of one customer, opened from the list with the list's overdue-days override,
// which it keeps. The header shows the customer's overdue debt as the list had it, the footer the
// sums of the loaded bills; a bill opens in its bill form with the loaded bills to step through.
class ExpireStatementDetailForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementDetailForm";
    struct Args
    {
        StatementExpireData data;
        std::optional<int> expireDays;
    };

    static constexpr int kPageSize = 50;

    explicit ExpireStatementDetailForm(const Args &args);
    ~ExpireStatementDetailForm() override;

    const Args &args() const { return m_args; }
    // The tab's, the export's and the print's title: the name followed by "超期明细".
    static QString titleOf(const QString &name);
    static std::vector<DataColumnPtr> columns();

private:
    void setUpGrid(FormGrid::Params &p) override;
    QWidget *buildTitle();
    QWidget *buildDebt();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);

    Args m_args;
};
