#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"
#include "widgets/grid/data_grid/ui/data_visibility_layout.h"
#include "widgets/media/load_image.h"

#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <optional>
#include <vector>

enum class DataGridGestureType;
class DataGridStateManager;
class QPainter;
class QWidget;

// What the rows and cells of one row list (the body or a frozen part) need of the widget that
// shows them: the grid, where their content stands after scrolling, and the shared fonts.
class DataRowsHost
{
public:
    virtual ~DataRowsHost() = default;
    virtual DataGridStateManager &grid() const = 0;
    // The parent of the cells' widgets; repaints go through it.
    virtual QWidget *hostWidget() = 0;
    // The part's columns in its own order (reversed in right-to-left text).
    virtual const std::vector<DataColumnPtr> &partColumns() const = 0;
    // Where the column at that index of partColumns() starts, from the content's left edge.
    virtual double columnX(int index) const = 0;
    // The width of all of the part's columns.
    virtual double contentWidth() const = 0;
    // Where the content's top-left corner shows in the host widget, after scrolling.
    virtual QPointF contentOrigin() const = 0;
    // The sideways scroll window the body's rows build their cells in, and its width.
    virtual DataVisibilityWindow cellsWindow() const = 0;
    virtual double viewportWidth() const = 0;
    // The cells' text font of the grid style, kept until the configuration changes.
    virtual const QFont &cellFont() const = 0;
    // A row that stayed built while it held the current cell no longer needs to: the list may
    // drop it once the notification that released it is over.
    virtual void keepAliveReleased() = 0;
};

// How a cell's frame is drawn.
enum class DataCellFrame
{
    Plain,                // only the end edge, in the border colour
    Selected,             // selection colour, framed in the active border colour
    SelectedWithoutFocus, // selection colour, framed in the inactive border colour
    Current,              // framed in the active border colour
    CurrentEditing,       // editing colour, framed in the active border colour
};

// One cell of a row: its frame, its content (the formatted value or the column's renderer, the
// row's check box, a picture, or the inline editor while it is being edited), the small picker
// buttons of date and select columns, and the gestures on it, which it reports to the grid's
// event manager. It is painted by its host; only the editor, a picture and the column's
// additional widget are widgets of their own, laid over the cell.
class DataBaseCell : public DataStateWithChange
{
public:
    // Which part of the cell a point lies on.
    enum class Area
    {
        None,
        Content,
        CheckBox,
        DateButton,
        SelectButton,
    };
    static constexpr int kDateGlyph = 0xE7D4;
    static constexpr int kSelectGlyph = 0xE782;
    static constexpr double kButtonIconSize = 20;
    static constexpr double kButtonPadding = 3;
    // Room between the row's check box and the value.
    static constexpr double kCheckBoxGap = 6;

    DataBaseCell(DataRowsHost &host, DataRowPtr row, DataColumnPtr column, int rowIdx, int columnIndex);
    ~DataBaseCell() override;

    // The row's cell of the column, looked up each time: adding cells to a row moves them.
    DataCell *cell() const;
    const DataColumnPtr &column() const { return m_column; }
    const DataRowPtr &row() const { return m_row; }
    int rowIdx() const { return m_rowIdx; }
    void setRowIdx(int rowIdx);
    // A column of the same field took the place of the old one.
    void setColumn(DataColumnPtr column);
    int columnIndex() const { return m_columnIndex; }
    void setColumnIndex(int index) { m_columnIndex = index; }

    // The whole cell (column width by row height) in the host widget.
    QRectF rect() const;
    // Inside the frame and the padding: where the value, the editor and the picture go.
    QRectF contentBox() const;
    // Built even when scrolled out of view while it is the current cell, with its editor and focus.
    bool keepAlive() const;

    DataCellFrame frame() const { return m_look.frame; }
    // Grid editing and this is the current cell.
    bool showsEditorFlag() const { return m_look.showEditor; }
    QWidget *editor() const { return m_editor; }
    LoadImage *image() const { return m_image; }
    QWidget *additionalWidget() const { return m_additional; }
    // The picker button this cell shows, DateButton, SelectButton or None.
    Area button() const { return m_look.button; }

    Area hitTest(const QPointF &pos) const;
    // Moves the cell's widgets to where the cell shows now.
    void place();
    // rowStyle: the owner's text style for the whole row, when it gave one.
    void paint(QPainter &painter, const std::optional<DataTextStyle> &rowStyle) const;
    QString toolTip() const;

    // Gestures, sent to the grid's event manager; the long press, the double click and the right
    // click only when the owner gave the grid the callback they end in.
    void tapUp(const QPointF &globalPos);
    void longPress();
    void doubleTap(const QPointF &globalPos);
    void secondaryTap(const QPointF &globalPos);
    void toggleChecked();
    void openPicker(Area button);

    // A picture is saved as the row's code followed by its name, or a fresh random name.
    static QString imageSaveFileName(const DataRow &row);

protected:
    void updateState() override;
    void rebuild() override;

private:
    struct Look
    {
        DataCellFrame frame = DataCellFrame::Plain;
        bool showEditor = false;
        bool focus = false;
        bool current = false;
        QVariant value;
        std::optional<bool> checked;
        Area button = Area::None;
        bool operator==(const Look &) const = default;
    };
    Look readLook() const;
    bool isReadOnly() const;
    bool wantsEditor() const;
    bool showsImage() const;
    void syncWidgets();
    void dropEditor();
    void dropImage();
    QRectF buttonBox() const;
    QRectF checkBoxSlot() const;
    QRectF valueBox() const;
    void addGesture(DataGridGestureType type, const QPointF &globalPos);

    DataRowsHost &m_host;
    DataRowPtr m_row;
    DataColumnPtr m_column;
    int m_fieldId;
    mutable int m_cellHint = -1;
    int m_rowIdx;
    int m_columnIndex;
    Look m_look;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_imageBox;
    QPointer<LoadImage> m_image;
    QVariant m_imageValue;
    QPointer<QWidget> m_additional;
};
