#pragma once

#include "util/result.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/route/form_tab_controller.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class FormGrid;

// The bill centre tab: the firm's bills, of all types or of the types given, one page at a time.
// A bill opens in its bill form with the list's bills to step through; when the form reports
// back the list reloads (saved) or drops the bill's row (deleted). Filters, sums, search and the
// batch actions come with the bill list model.
class BillListForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillListForm";
    struct Args
    {
        QList<qint64> typeIdList;
        std::optional<qint64> billStatus;
        std::optional<qint64> billSource;
        std::optional<qint64> billSettle;
        // "billStatus", "billSource" and "billSettle" of a route's map; none at all is no filter.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit BillListForm(Args args, QWidget *parent = nullptr);
    ~BillListForm() override;

    const Args &args() const { return m_args; }
    FormGridController &gridCtrl() { return *m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    // The loaded bills in grid order, as a bill form steps through them.
    BillList billList() const;
    // Opens the bill of a loaded row in its bill form.
    void openBill(const DataRowPtr &row);

    void tabAdded() override;

private:
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    void onBillFormEnded(qint64 billId, int code);

    Args m_args;
    std::unique_ptr<FormGridController> m_gridCtrl;
    FormGrid *m_grid = nullptr;
};
