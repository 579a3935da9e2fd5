#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_grid_events.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/list/paged_load.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// A column's formula made ready for many rows: operand fields resolved once. Evaluates left to
// right without precedence, rounding each step to the column's decimals; operands that are not
// numbers are joined as text instead. Any failure gives the empty text.
class FormGridFormula
{
public:
    // columns: the row's column list, when given, tells where each operand's cell stands.
    explicit FormGridFormula(const DataColumn &column, const std::vector<DataColumnPtr> *columns = nullptr);
    QString valueFor(const DataRow &row) const;

private:
    struct Item
    {
        bool sign = false;
        QChar op;          // an operator's "+", "-", "*", "/"
        int fieldId = -1;  // an operand's column, -1 for a constant
        int cellHint = -1; // where the operand's cell usually stands in a row
        QVariant constant;
    };
    std::vector<Item> m_items;
    int m_decimals = 0;
    bool m_integer = false;
    QString m_error; // set when the formula cannot be read at all
};

// One page of a form grid as the form's loader answers it: the records of the page, as the
// service's list answers deliver them, or the failure (already shown to the user by whoever asked).
using FormGridPage = Result<QList<Json>>;
// (page from 1, page size, sort field, ascending: true, false, or none when unsorted)
using FormGridLoader = std::function<QCoro::Task<FormGridPage>(int page, int pageSize, std::optional<QString> sortField,
                                                               std::optional<bool> sortAscending)>;

// What the form grid hands the controller when its grid is ready.
struct FormGridBinding
{
    std::function<void(const std::vector<DataRowPtr> &)> onRowsLoaded;
    std::function<void()> afterRefresh;
    std::function<QCoro::Task<void>()> beforeRefresh;
    // The grid's full column list: the very object the engine keeps.
    std::shared_ptr<std::vector<DataColumnPtr>> columns;
    QWidget *context = nullptr;
    FormGridLoader loadGridData;
    int pageSize = 50;
    std::function<QList<QWidget *>(const DataRowPtr &)> rightMenuBuilder;
    QString saveConfigKey;
    DataGridStateManager *stateManager = nullptr;
};

// The form's handle on its grid: loads it page by page through the form's loader, turns records
// into rows, keeps the row numbers in step, evaluates calculated columns, applies and writes the
// user's stored column layout, and exports the rows. The form makes it before the grid exists;
// the grid binds it when it is ready. It lives as long as the form.
class FormGridController : public ExcelExporter
{
public:
    static inline const QString rowNumberField = QStringLiteral("grid_form_column_row_number");
    static inline const QString checkField = QStringLiteral("grid_form_column_check");
    static inline const QString topField = QStringLiteral("grid_form_column_top");
    static inline const QString delField = QStringLiteral("grid_form_column_del");
    static inline const QString modifyField = QStringLiteral("grid_form_column_modify");
    // The title of the modify, delete and top columns in the language in force; empty for any
    // other field.
    static QString actionTitle(const QString &field);

    FormGridController();
    ~FormGridController() override;

    // Binds the controller to a ready grid and applies the stored layout.
    void init(FormGridBinding binding);

    // Loads the first page again (refresh) or the next one. A further page asked for while a page
    // is in flight, or after the last one, does nothing; a refresh or a server sort asked for then
    // is remembered (the latest only) and runs when the load ends, and the answer it overtakes is
    // not shown. A sort's field and direction are taken at once. Answers the loader's failure; a
    // request remembered so answers at once, and the load it waits for answers for both.
    QCoro::Task<Result<void>> buildGridData(bool refresh = true, std::optional<QString> sortField = std::nullopt,
                                            std::optional<DataColumnSort> sort = std::nullopt);

    // Reads the layout stored under key and applies it to the columns.
    void buildConfigData(const QString &key);

    std::vector<DataRowPtr> buildRows(const QList<Json> &records);
    DataRowPtr buildRow(const Json &record, int number);

    // The grid's shown rows, in display order; empty while there are no columns.
    std::vector<DataRowPtr> rows() const;
    // Scrolls the grid back to its first row.
    void scrollToTop();

    // Writes values into row (the current row when none) and recomputes its formulas.
    void updateRow(const QVariantMap &values, DataRowPtr row = nullptr);
    std::vector<DataRowPtr> insertRows(const QList<Json> &records, int index = 0);
    std::vector<DataRowPtr> appendRows(const QList<Json> &records);
    DataRowPtr buildEmptyRow(const QVariantMap &values);
    void appendEmptyRow(const QVariantMap &values);
    void deleteRow(const std::vector<DataRowPtr> &rows);
    void clearSelected();

    void setFocus(std::optional<int> columnIndex = std::nullopt);
    void setFocusCell(const QString &field, const DataRowPtr &row);
    void moveToCell(DataCell *cell, int rowIndex);

    // Follows a form's own switch without overriding a column the user hid.
    void showOrHideColumn(const QString &field, bool show);
    // The same for several columns (field, shown), with one relayout of the grid for them all.
    void showOrHideColumns(const QList<std::pair<QString, bool>> &fields);
    void forceCurrentCellSubmit();
    void appendColumns(const std::vector<DataColumnPtr> &columns);
    // Takes the titles and tips of the columns of fresh that the grid holds (by field), as the form
    // makes them in the language now in force, and those of the action columns, and redraws the
    // titles.
    void retitleColumns(const std::vector<DataColumnPtr> &fresh);
    // Adds a hidden, inert column for each key of record that no column holds, as the first page
    // of a load does, so that the rows keep every key the server sent.
    void addRecordColumns(const Json &record);

    // Opens the column configuration dialog: 0 closed, 1 saved, 2 defaults restored.
    QCoro::Task<int> configGridColumnData(bool onlyPrintConfig = false);

    // A calculated column's value for a row, formatted by the column's type.
    QString getCalcColumnValue(const DataColumn &column, const DataRow &row) const;

    // The lines of a spreadsheet export: titles, one line per row, the totals line.
    QCoro::Task<QList<QVariantList>> buildDataRows();
    // ExcelExporter: the file is name_ followed by a random UUID unless uuid is false.
    void exportExcel(const QString &name, bool uuid = true) override;
    QCoro::Task<void> exportExcelTask(QString name, bool uuid = true);

    // Layout writers, called by the form grid after the user's own changes.
    void onColumnResized(const DataColumnPtr &column);
    void onColumnsMoved();
    void onSorted(const DataColumnPtr &column);
    // The menu's "hide column" on the current cell's column; false when there is no current cell.
    bool hideCurrentColumn();

    // The right-click (or long-press) menu.
    void onRightClickGrid(const DataGridOnRowSecondaryTapEvent &event);
    // One of the form's own entries of that menu, its text centred in color (none: the theme's
    // text colour): a press closes the menu first, then runs action.
    QWidget *formMenuEntry(const QString &text, const QString &objectName, std::function<void()> action,
                           QColor color = {}, int height = 40);

    // After a save of the column dialog: takes originColumns again as the next opening will take
    // it (the form's columns, the stored entries, the stored calculated columns) and writes a
    // stored display order again against it, so that the order survives the next opening.
    void retakeOriginColumns();

    DataGridStateManager *stateManager = nullptr;
    std::shared_ptr<std::vector<DataColumnPtr>> columns = std::make_shared<std::vector<DataColumnPtr>>();
    std::vector<DataColumnPtr> originColumns;
    Json configMap = Json::object();
    QString saveConfigKey;
    OverlayEntrySheet menuSheet;
    QPointer<QWidget> context;
    std::function<QList<QWidget *>(const DataRowPtr &)> rightMenuBuilder;
    std::function<QCoro::Task<void>()> beforeRefresh;
    std::function<void()> afterRefresh;
    std::function<void(const std::vector<DataRowPtr> &)> onRowsLoaded;
    // The form grid's handler of a dialog result 1 (reload and redraw); set by the form grid.
    std::function<QCoro::Task<void>()> afterConfigSaved;

    PagedLoad paging{50};
    bool recordColumnsAdded = false;
    bool isInit = false;
    std::optional<QString> sortField;
    std::optional<int> sortDir; // 1 ascending, 2 descending

    int page() const { return paging.pageNum; }
    int pageSize() const { return paging.pageSize; }
    bool isLastPage() const { return paging.noMore; }
    bool isLoading() const { return paging.loading; }

private:
    QCoro::Task<Result<void>> loadPage(bool refresh, bool gaveSortField);
    void takeSort(const std::optional<QString> &field, const std::optional<DataColumnSort> &sort);
    void clearAllRows();
    void sortLoadedRows();
    void evaluateFormulas(DataRow &row);
    void renumberFrom(int index);
    int rowIndexOf(const DataRow &row) const;
    void insertStoredCalcColumns(const QString &key);
    void applyStoredOrder(const QString &key);
    std::vector<DataColumnPtr> nextOpeningSnapshot() const;
    std::vector<int> displayPositions() const;

    FormGridLoader m_loadGridData;
    // The column list as the form gave it at the first binding, and the hidden record columns
    // made since: a later binding over the same list starts again from them.
    std::vector<DataColumnPtr> m_formColumns;
    std::vector<bool> m_formHidden; // the form's own hide flags, before any stored entry
    std::vector<DataColumnPtr> m_recordColumns;
    bool m_resetGaveSortField = false;
    // The rows and the paging a reload replaces, until its answer is in: a failed reload (its
    // loader answered an error) shows them again.
    struct ShownRows
    {
        std::vector<DataRowPtr> rows;
        int pageNum = 1;
        bool noMore = false;
    };
    std::optional<ShownRows> m_replaced;
    QPointer<DataGridStateManager> m_grid;
    LifeGuard m_life;
};

// Each field of the row's cells with the cell's value, in the row's cell order.
Json gridRowMap(const DataRow &row);
