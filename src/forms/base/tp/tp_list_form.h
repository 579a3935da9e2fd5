#pragma once

#include "entity/base/customer_label_entity.h"
#include "forms/list_form_base.h"
#include "forms/ticked_ids.h"
#include "util/life_guard.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/list/tp_label_tree_panel.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>


// What the customer and the supplier list share: the toolbar, the label tree beside the grid
// with its remembered width, the search, the ticked ids, the row menu, the sort mapping, and the
// "删" / "改" / "新增" flows. Each list names its kind and fills in the steps that differ.
class TpListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr double kDefaultClassWidth = 260;
    // The label tree leaves the grid at least this much of the form's width.
    static constexpr int kGridRoom = 400;
    static constexpr int kNoTickToastMs = 2000;
    static inline const QString kClassWidthKey = QStringLiteral("TpListFormClassWidth");

    // The texts (translated) and numbers of one kind of partner list.
    struct Kind
    {
        qint64 module = 0;
        QString gridKey;
        int pageSize = 40;
        QString prefix;         // of the object names: "customerList", "supplierList"
        QString title;          // print and export title: "客户资料"
        QString importArgument; // the import's route argument "title", untranslated: "客户"
        QString importTabTitle; // the import tab's title, untranslated: "客户"
        QString importTooltip;  // "客户导入"
        qint64 goodsBillType = 0;
        qint64 moneyBillType = 0;
        QString goodsBillEntry;                                 // "去销售"
        QString moneyBillEntry;                                 // "去收款"
        QString noTickToast;                                    // "请选择客户后修改"
        std::function<QString(qsizetype)> batchDeleteQuestion;  // "确认删除%s个客户吗?"
        std::function<QString(const QString &)> deleteQuestion; // "确认删除【%s】"
        qint64 partnerType = 1;                                 // of the statement: 1 customer, 0 supplier
    };

    ~TpListForm() override;

    TpLabelTreePanel *labelPanel() const { return m_labelPanel; }
    double classWidth() const { return m_classWidth; }
    // The ticked rows' ids, in tick order, each once.
    const QList<qint64> &tickedIds() const { return m_tickedIds.ids(); }
    const Kind &kind() const { return m_kind; }

    // The label id the list is filtered by: the selected node's key when it has no children (0
    // for a key that is no number); none for a label group or no selection.
    std::optional<qint64> labelId() const;
    // The selected label, as a new partner's first label: none unless a node without children.
    std::optional<CustomerLabelData> selectedLabel() const;
    // The server's sort field of a column: the level and the salesman sort by their ids.
    static QString serverSortField(const QString &field);

    // Loads page 1 again.
    void reload();
    // The grid row's values as the record's JSON (the action columns left out).
    static Json rowJson(const DataRow &row);

protected:
    TpListForm(Kind kind, QWidget *parent = nullptr);

    // Builds the toolbar; the list adds its own tools between the search box and "打印".
    void buildToolbar(const std::function<void(ListFormToolbar &)> &ownTools);
    void setColumns(std::vector<DataColumnPtr> columns) { m_tabCols = std::move(columns); }

    // The records of one page as grid rows; page 1 empties the ticked ids first.
    virtual QCoro::Task<FormGridPage> loadRows(int page, int pageSize, std::optional<QString> sortField,
                                               std::optional<bool> ascending) = 0;
    // Opens the editor for the row ("改" or double tap) and writes its answer back.
    virtual QCoro::Task<void> openRow(DataRowPtr row) = 0;
    // Opens the editor for a new partner and takes its answer.
    virtual QCoro::Task<void> addNew() = 0;
    // Opens the batch edit of the ticked ids; true when it saved.
    virtual QCoro::Task<bool> openBatchEdit(QList<qint64> ids) = 0;
    // Whether "删" may ask about this row at all (the list explains a refusal itself).
    virtual QCoro::Task<bool> mayDelete(DataRowPtr row);
    // The list's own entries after the shared ones.
    virtual void addMenuEntries(const DataRowPtr &row, QList<QWidget *> &items);
    // The text style of a row; none for the grid's own.
    virtual std::optional<DataTextStyle> rowStyle(const DataRow &row) const;

    // Called by loadRows for page 1: the reloaded rows come unticked.
    void clearTicked() { m_tickedIds.clear(); }
    // One of the form's entries of the row menu: closes the menu, then runs action while the form
    // lives.
    QWidget *menuEntry(const QString &title, const char *name, std::function<void(TpListForm &)> action);
    QCoro::Task<void> reloadToTop();
    void repaint();

    LifeGuard m_life;

private:
    // Puts the label tree left of the grid and fills in the grid's loader and actions.
    void setUpGrid(FormGrid::Params &p) override;
    void onRowChecked(const DataRowPtr &row, bool checked);
    QList<QWidget *> rowMenu(const DataRowPtr &row);
    void openStatement(const DataRowPtr &row);
    void openPriceTrack(const DataRowPtr &row);
    void openBill(const DataRowPtr &row, qint64 type);
    QCoro::Task<void> batchEdit();
    QCoro::Task<void> batchDelete();
    QCoro::Task<void> deleteOne(DataRowPtr row);

    Kind m_kind;
    double m_classWidth = kDefaultClassWidth;
    std::optional<TpLabelNode> m_selectedNode;
    TickedIds m_tickedIds;

    QWidget *m_body = nullptr;
    TpLabelTreePanel *m_labelPanel = nullptr;
};

// Helpers of the two lists' column tables.
namespace tp_list {
DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width,
                     bool serverSort = true);
// "启用" when 1, else "停用"; not printed.
DataColumnPtr statusColumn();
// A money column with the firm's total decimals, zero shown empty.
DataColumnPtr moneyColumn(const char *title, const char *field, double width);
} // namespace tp_list
