#pragma once

#include "entity/report/finance_total_entity.h"
#include "forms/list_form_base.h"
#include "forms/report/report_columns.h"
#include "util/result.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The ledger of one account subject: the bills that moved it, one line each with its amount, for
// an optional period and institution. The finance forms open it as a work-area tab; it has no
// route of its own. The header shows the amount the opener handed over, the footer the sum of
// the loaded lines.
class FinanceDetailForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceDetailForm";
    // Shared with the overdue receivables detail of the customer statements: one column layout.
    static inline const QString kGridKey = QStringLiteral("finance_detail_form");
    static constexpr int kPageSize = 50;

    struct Args
    {
        FinanceTotalData line;           // the subject asked for, its name and its amount
        std::optional<QDateTime> start;  // sent as given; none: no start
        std::optional<QDateTime> end;    // none: no end
        std::optional<qint64> shopId;    // none: every institution; 0 is sent as 0
        // Opened by name: a map with "line" (the record, required), "start" and "end"
        // (date-times) and "shopId" (an integer), each of the last three optional.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // The colours of a signed amount; zero keeps the grid's text colour.
    using AmountColors = ReportColumns::AmountColors;

    explicit FinanceDetailForm(Args args, QWidget *parent = nullptr);
    // Opens the ledger as a work-area tab, under the rights of its route, titled subjectName
    // followed by "明细账".
    static void openTab(Args args, const QString &subjectName);
    ~FinanceDetailForm() override;

    const Args &args() const { return m_args; }
    // The header's title, also the export's and the print's: the subject's name and "明细账".
    QString headerTitle() const;

    static std::vector<DataColumnPtr> columns();

private:
    void setUpGrid(FormGrid::Params &p) override;
    QWidget *buildTitle();
    QWidget *buildTotal();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void openBill(const DataRowPtr &row);

    Args m_args;
};
