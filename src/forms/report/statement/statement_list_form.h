#pragma once

#include "forms/report/report_form_base.h"
#include "model/statement_list_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// The partners' debts, customers or suppliers: one row per partner with its opening debt, trade,
// expenses, payments and the debt they leave, paged from the server with the totals of the whole
// query in the footer, narrowed by the statement filter remembered per partner kind. A row opens
// the partner's statement as a tab of its own.
class StatementListForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementListForm";
    struct Args
    {
        qint64 tpType = 0;
        // Reads "tpType", a required integer: 1 customers, otherwise suppliers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr qint64 kCustomerModule = 306;
    static constexpr qint64 kSupplierModule = 205;
    static inline const QString kGridKey = QStringLiteral("statement_list_form");
    static constexpr int kPageSize = 50;

    explicit StatementListForm(const Args &args);
    ~StatementListForm() override;

    qint64 tpType() const { return m_args.tpType; }
    bool customers() const { return m_args.tpType == 1; }
    StatementListModel &model() const { return *m_model; }

    // "statementListFilter" followed by the partner kind.
    static QString filterKeyOf(qint64 tpType);
    // The export's and the print's title: the partner kind's word, a blank and "对账".
    static QString titleOf(qint64 tpType);
    static std::vector<DataColumnPtr> columns(qint64 tpType);

    // Opens the filter panel on the form's filter; reloads when it answers with a result.
    QCoro::Task<bool> openStatementFilter();

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;

private:
    void openStatement(const DataRowPtr &row);

    Args m_args;
    std::shared_ptr<StatementListModel> m_model;
};
