#pragma once

#include "widgets/grid/data_grid/manager/data_grid_callbacks.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class DataGrid;
class DataGridStateManager;
class ExIconButton;
class FilterPopupState;
class GridScheduler;

// The filter popup's header over its grid: add a filter row, remove the selected (or current)
// rows, clear them all — and, with none left, close the popup.
class DataGridFilterPopupHeader : public QScrollArea
{
public:
    static constexpr int kAddGlyph = 59104;
    static constexpr int kRemoveGlyph = 58883;
    static constexpr int kClearGlyph = 0xE5CD;
    static constexpr QRgb kClearColor = 0xFFF44336;

    DataGridFilterPopupHeader(FilterPopupState &state, const DataGridStyleConfig &style, std::function<void()> close,
                              QWidget *parent = nullptr);
    ExIconButton *addButton() const { return m_add; }
    ExIconButton *removeButton() const { return m_remove; }
    ExIconButton *clearButton() const { return m_clear; }
    QSize sizeHint() const override;

private:
    ExIconButton *m_add = nullptr;
    ExIconButton *m_remove = nullptr;
    ExIconButton *m_clear = nullptr;
};

// A dialog holding a grid: its box is one pixel wider than the grid at each side. It owns what
// the grid's callbacks talk to, and takes the grid down before it.
class DataGridPopup : public QWidget
{
public:
    struct Params
    {
        std::vector<DataColumnPtr> columns;
        std::vector<DataRowPtr> rows;
        DataGridConfiguration configuration;
        DataGridCallbacks callbacks;
        double width = 600;
        double height = 450;
        GridScheduler *scheduler = nullptr;
    };

    // keep: whatever the callbacks use; it lives as long as the grid and goes after it.
    DataGridPopup(Params params, std::shared_ptr<void> keep, QWidget *parent = nullptr);
    ~DataGridPopup() override;

    DataGrid *grid() const { return m_grid; }
    // Takes the grid down now (its owner went away); the popup only waits to close.
    void dropGrid();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<DataGrid> m_grid;
    std::shared_ptr<void> m_keep;
    double m_radius = 0;
};

// Opens the filter popup of a grid: a dialog with a small grid of filter rows, every change of
// which filters the owner grid at once. context: the widget it opens from (a title, the grid),
// whose text direction the popup takes. One popup is open at a time.
void openDataGridFilterPopup(DataGridStateManager &owner, QWidget *context, const DataColumnPtr &column);
// The filter popup open now, if any.
DataGridPopup *currentDataGridFilterPopup();
