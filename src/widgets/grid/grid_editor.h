#pragma once

#include "widgets/grid/grid_editor_controller.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class MousePanScroll;
class QScrollArea;
class TextEditor;

namespace grid_editor_detail {
class TitleColumn;
class Body;
} // namespace grid_editor_detail

// A small matrix editor: a fixed first column of row titles, a row of column titles, and one
// number per other cell, typed into a text field that only the edited cell shows. It draws its own
// cells; the data lives in the owner's controller, which outlives it. Columns that do not fit at
// 80 wide scroll sideways behind the fixed first column: by a drag, the wheel, Page Up and Page
// Down in a cell, and to a cell that Tab or Enter reaches.
class GridEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTitleHeight = 45;
    static constexpr int kCornerHeight = 47; // the title cell with its lines above and below
    static constexpr int kCellHeight = 45;
    static constexpr int kMinColumnWidth = 80;
    static constexpr int kMaxInputLength = 10;
    // How far Page Up and Page Down turn the columns.
    static constexpr int kPageStep = 500;

    struct Params
    {
        GridEditorController *controller = nullptr;
        TextStyle valueStyle; // non-zero values and the cell editor
        QColor lineColor;
        QWidget *corner = nullptr; // shown in the first column's title cell; owned by the editor
        std::function<void(int column)> onTitleTap;
        std::function<void(int column)> onTitleIconTap;
        // Column key, row key, row index, the text, the values and a function that redraws the editor.
        std::function<void(const QString &, const QString &, int, const QString &, GridValues &,
                           const std::function<void()> &)>
            onChanged;
        int inputDecimals = 2;
        // A value as its cell shows it and its editor starts with; none: the price form.
        std::function<QString(double)> valueText;
        std::function<void(const GridRow &, const GridColumn &)> onRowTitleTap;
    };

    explicit GridEditor(Params params, QWidget *parent = nullptr);
    ~GridEditor() override;

    // Takes a matrix the owner rebuilt and redraws.
    void refresh();

    // The width every column has now (-1 before the first layout).
    double columnWidth() const { return m_columnWidth; }
    // The edited cell's keys ("" when none) and the text of its editor.
    const QString &editColumnKey() const { return m_columnKey; }
    const QString &editRowKey() const { return m_rowKey; }
    const QString &editorText() const { return m_text; }
    // The cell editor while a cell is edited, else nullptr.
    TextEditor *cellEditor() const;
    // The values when the editor started.
    const GridValues &oldValues() const { return m_oldValues; }

    QWidget *titleColumn() const;
    QWidget *body() const;
    QScrollArea *scrollArea() const { return m_area; }
    MousePanScroll *panScroll() const { return m_pan; }
    // Where a cell lies in body() (column from 1, row from 1) or, for column 0, in titleColumn().
    QRect cellRect(int column, int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class grid_editor_detail::TitleColumn;
    friend class grid_editor_detail::Body;

    const GridEditorController &ctl() const { return *m_params.controller; }
    int dataRowCount() const;
    int totalHeight() const;
    int columnEdge(int index) const;
    int rowTop(int row) const;
    // The row under a y of the matrix: 0 the title row, -1 below the last row.
    int rowAt(int y) const;
    void layoutParts();
    QString valueText(double value) const;
    // The data rows (from 1) that meet the band between y0 and y1 of the matrix; empty when none.
    std::pair<int, int> rowsBetween(int y0, int y1) const;

    void tapCell(int column, int row);
    void tapTitle(int column, bool onIcon);
    void tapRowTitle(int row);
    void commitEdit();
    void startEdit(int column, int row);
    void textChanged(const QString &text);
    void editingComplete();
    // Tab and Shift+Tab in the cell editor: the next or previous typed cell in reading order;
    // false at either end, where the focus leaves the matrix.
    bool stepEdit(bool forward);
    // Turns the columns so that the edited cell is in view.
    void revealEdited();
    void showEditor(bool focus);
    void dropEditor();
    int editColumn() const;
    int editRow() const;

    Params m_params;
    std::unique_ptr<GridEditorController> m_ownController; // only when the owner gave none
    grid_editor_detail::TitleColumn *m_titleColumn = nullptr;
    grid_editor_detail::Body *m_body = nullptr;
    QScrollArea *m_area = nullptr;
    MousePanScroll *m_pan = nullptr;
    QPointer<TextEditor> m_editor;

    QString m_text;
    QString m_columnKey;
    QString m_rowKey;
    // The user typed into the edited cell: only then does leaving it write the text back, so a
    // value with more decimals than the editor shows survives a tap through.
    bool m_typed = false;
    GridValues m_oldValues;
    double m_columnWidth = -1;
    bool m_focusTaken = false;
};
