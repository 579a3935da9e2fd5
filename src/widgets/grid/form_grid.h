#pragma once

#include "widgets/grid/data_grid/manager/data_grid_callbacks.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/form_grid_controller.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataGrid;
class GridScheduler;

// The action columns a form grid can put in front of the form's columns.
enum class ActionColumn
{
    check,
    number,
    top,
    del,
    modify
};

// The grid of every desktop list, bill and report form: the data grid with the program's words,
// heights and colours, the action columns, a sum footer, the right-click menu, paging when the
// user scrolls to the end, and the writers that keep the user's column layout. Rows come only
// through the form's controller, which the grid binds when it is ready.
class FormGrid : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        // The form's columns; the action columns are put at its front, and the same list becomes
        // the grid's full column list and the controller's.
        std::shared_ptr<std::vector<DataColumnPtr>> columns;
        std::shared_ptr<std::vector<DataColumnGroupPtr>> columnGroups;
        FormGridController *controller = nullptr; // the form's; outlives the grid
        FormGridLoader loadGridData;
        QString saveConfigKey;
        int pageSize = 50; // 0: not paged
        DataGridMode mode = DataGridMode::Normal;
        QList<ActionColumn> actionColumns;
        bool showSumFooter = false;
        std::optional<DataTextStyle> cellTextStyle; // none: size 13 in the theme's text colour
        QMargins padding;
        std::optional<QString> totalLabel; // none: "合计："
        QWidget *cornerWidget = nullptr;   // taken over; lies over the bottom-left corner
        QWidget *emptyWidget = nullptr;    // taken over; shown in the body while there are no rows
        // Where the grid's timers and deferred work run; the event loop when not given.
        GridScheduler *scheduler = nullptr;

        std::function<void(const DataGridOnLoadedEvent &)> onLoaded;
        std::function<void(const DataGridOnChangedEvent &)> onChanged;
        std::function<void(const DataGridOnRowCheckedEvent &)> onRowChecked;
        std::function<void()> onAddRow;
        std::function<QColor(const DataRowColorContext &)> rowColorCallback;
        std::function<void(const std::vector<DataRowPtr> &)> onRowsLoaded;
        std::function<QCoro::Task<void>()> beforeRefresh;
        std::function<void()> afterRefresh;
        std::function<void()> afterColumnConfig;
        std::function<void(const DataRowPtr &, int)> onRowDoubleTap;
        std::function<void(const DataRowPtr &, int, const DataColumnPtr &)> onRowDoubleTapColumn;
        std::function<void(const DataRowPtr &, int)> onModifyRow;
        std::function<void(const DataRowPtr &)> onDeleteRow;
        std::function<QList<QWidget *>(const DataRowPtr &)> rightMenuBuilder;
        std::function<QCoro::Task<bool>(const DataKeyManagerEvent &)> onKeyPressed;
        std::function<void(const DataGridOnFocusedCellEvent &)> onFocusedCell;
        std::function<void(const DataGridOnCellTapEvent &)> onCellTap;
        std::function<void(const DataGridOnSelectedCellEvent &)> onSelectedCell;
        std::function<void(const DataGridOnCellSubmittedEvent &)> onCellSubmitted;
        std::function<std::optional<DataTextStyle>(const DataRow &)> rowTextStyleCallback;
        std::function<double(const DataColumn &)> columnTotalCallback;
        std::function<QCoro::Task<QList<QVariantMap>>(const DataColumnPtr &)> selectColumnListCallback;
    };

    static constexpr int kGearGlyph = 59309;
    static constexpr int kModifyGlyph = 58945;
    static constexpr int kDeleteGlyph = 59123;
    static constexpr int kTopGlyph = 59065;

    explicit FormGrid(Params params, QWidget *parent = nullptr);
    ~FormGrid() override;

    // Puts the action columns named in actions at the front of columns, each once: a column
    // whose field is already there is not added again.
    static void addActionColumns(std::vector<DataColumnPtr> &columns, const QList<ActionColumn> &actions);
    // The grid's configuration for these parameters: words, heights, colours and switches.
    static DataGridConfiguration configuration(const Params &params);

    DataGrid *grid() const { return m_grid; }
    DataGridStateManager *stateManager() const { return m_stateManager; }
    // The owner rebuilt the form with another mode: it goes straight to the grid.
    void setMode(DataGridMode mode);
    // The gear button of the row-number title, when it has been built.
    QWidget *gearButton() const;

    // Where the user has scrolled the rows to, and how many rows were loaded for it.
    struct Place
    {
        double top = 0;
        double left = 0;
        int rows = 0;
    };
    Place place() const;
    // Given before the first load: once it is in, the grid loads further pages until it holds
    // place.rows (or the last page is in) and scrolls there, as a grid made again in the place of
    // another one does.
    void startAt(Place place) { m_startPlace = place; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> onGridLoaded(DataGridOnLoadedEvent event);
    QCoro::Task<void> onGear();
    QCoro::Task<void> afterConfigSaved();
    void listenScroll();
    // The row's index among the rows shown, -1 when it is not among them.
    int shownIndex(const DataRowPtr &row) const;
    void onDoubleTap(const DataGridOnRowDoubleTapEvent &event);
    void onCellTap(const DataGridOnCellTapEvent &event);
    void placeCorner();
    DataGridCallbacks callbacks();

    Params m_params;
    FormGridController *m_controller;
    DataGrid *m_grid = nullptr;
    DataGridStateManager *m_stateManager = nullptr;
    QPointer<QWidget> m_corner;
    QMetaObject::Connection m_scrollListener;
    std::optional<Place> m_startPlace;
    LifeGuard m_life;
};
