#pragma once

#include "model/bill_list_drawer_data.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/route/form_tab_controller.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class BillListModel;
class QLabel;
class SearchEditor;

// The bill centre tab: the firm's bills, of all types or of the types given, a page at a time,
// with the search box, the search by bill lines, the filter, the server's sums of the filtered
// set in the footer, and the batch actions on the checked bills. All list state and requests are
// its bill list model's. A bill opens in its bill form with the list's bills to step through;
// when the form reports back its row is read again (saved) or leaves (deleted).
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
        // An opener's own filter, used instead of the remembered one (and never remembered).
        std::optional<BillListDrawerData> drawerData;
        // "billStatus", "billSource", "billSettle" and "typeIdList" of a route's map; none at all
        // is no filter.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit BillListForm(Args args, QWidget *parent = nullptr);
    ~BillListForm() override;

    const Args &args() const { return m_args; }
    FormGridController &gridCtrl() { return *m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    BillListModel &model() const { return *m_model; }
    // The preferences key the filter is remembered under; empty when the opener gave the filter.
    const QString &filterKey() const { return m_filterKey; }
    // The name of the one bill type listed; empty for several types or all.
    const QString &typeName() const { return m_typeName; }
    // The sums of the filtered set, as the last reload that was not a column sort read them.
    const Json &sumData() const { return m_sumData; }
    QLabel *titleLabel() const { return m_title; }
    // None when the list offers no new bill.
    QWidget *addButton() const { return m_addButton; }
    SearchEditor *searchEditor() const { return m_search; }

    // The loaded bills in grid order, as a bill form steps through them.
    BillList billList() const;
    // Opens the bill of a loaded row in its bill form.
    void openBill(const DataRowPtr &row);

    // The 30 columns of the list, in their order.
    static std::vector<DataColumnPtr> listColumns();

    void tabAdded() override;
    // The search text, the filter and the grid's place.
    void takeOver(TabForm &old) override;

private:
    QWidget *buildHeader();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    QCoro::Task<void> loadSums();
    void reload();
    void onBillFormEnded(qint64 billId, int code);
    QCoro::Task<void> refreshRow(qint64 billId);
    void removeBill(qint64 billId);
    std::optional<int> modelIndexOf(qint64 billId) const;
    DataRowPtr rowOf(qint64 billId) const;
    void onRowChecked(const DataRowPtr &row, bool checked);
    QCoro::Task<void> deleteOne(DataRowPtr row);
    QList<QWidget *> rightMenu(const DataRowPtr &row);
    QCoro::Task<void> batchProcess(int dstStatus);
    QCoro::Task<void> mergeBills();
    QCoro::Task<void> deleteDrafts();
    void clearSelection();
    QCoro::Task<void> addBill();
    QCoro::Task<void> openFilter();
    QCoro::Task<void> searchByLines();

    Args m_args;
    std::unique_ptr<BillListModel> m_model;
    std::unique_ptr<FormGridController> m_gridCtrl;
    FormGrid *m_grid = nullptr;
    Json m_sumData = Json::object();
    QString m_typeName;
    QString m_filterKey;
    QLabel *m_title = nullptr;
    QWidget *m_addButton = nullptr;
    SearchEditor *m_search = nullptr;
    std::optional<FormGrid::Place> m_startPlace;
    LifeGuard m_life;
};
