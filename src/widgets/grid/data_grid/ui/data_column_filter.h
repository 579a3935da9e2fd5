#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"
#include "widgets/grid/data_grid/ui/widget_focus_node.h"

#include <QLineEdit>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <vector>

class DataTitleHost;
class DataColumnFilter;
class DataGridEvent;
class ExIconButton;
class QPainter;

// The text field of a column filter: keys it keeps go to its text and stop there, keys that
// belong to the grid (moving into the rows, along the filter row, F3) it turns into the grid's
// actions itself; nothing it takes travels on to the grid.
class DataColumnFilterField : public QLineEdit
{
public:
    DataColumnFilterField(DataColumnFilter &owner, QWidget *parent);
    ExIconButton *clearButton() const { return m_clear; }
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void placeClearButton();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DataColumnFilter &m_owner;
    ExIconButton *m_clear = nullptr;
    QColor m_fill;
};

// The filter field under a column title while the grid shows its filter row. Typing filters the
// rows by the column (the grid applies the last text of a burst, 300 ms after it); Arrow Up on
// the first row comes here, Enter, Arrow Down and Esc go back to the rows, Tab and the side arrows
// walk the filter row, F3 opens the filter popup. A column filtered from the popup by several
// conditions, or any filter over all columns, leaves the field disabled.
class DataColumnFilter : public DataStateWithChange
{
public:
    static constexpr double kFieldHeight = 24;
    static constexpr double kInnerPadding = 5;
    static constexpr int kClearGlyph = 0xE700;
    static constexpr double kClearGlyphSize = 16;
    static constexpr double kClearButtonWidth = 20;

    DataColumnFilter(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host);
    ~DataColumnFilter() override;

    const DataColumnPtr &column() const { return m_column; }
    QString key() const;
    DataColumnFilterField *field() const { return m_field; }
    // The filter box in the strip's content coordinates.
    void setRect(const QRectF &contentRect);
    QRectF rect() const { return m_rect; }
    // Moves the field to where its box now is on the strip.
    void place();
    void paint(QPainter &painter, const QRectF &box) const;
    bool isFieldEnabled() const { return m_enabled; }
    bool hasFocus() const { return m_focusNode.hasFocus(); }

    // The field's key handling; answers whether the key was the grid's (else the text's).
    bool handleKeyPress(QKeyEvent *event);
    void handleTab(bool reversed);
    void handleTap();
    void handleFocus(bool in);
    void handleEdited(const QString &text);
    void clearText();

protected:
    void updateState() override;
    void rebuild() override;

private:
    static QString filterValue(const std::vector<DataRowPtr> &rows);
    bool hasCompositeFilter() const;
    DataFilterKind filterType() const;
    void applyEnabled();
    void moveDown(bool escape);
    // Walks the filter row; a field the walk scrolled into view was built only then and takes
    // the focus once it is there.
    void focusNeighbour(bool reversed);
    void openPopup();
    void onGridEvent(const std::shared_ptr<DataGridEvent> &event);

    DataColumnPtr m_column;
    DataTitleHost &m_host;
    QRectF m_rect;
    QPointer<DataColumnFilterField> m_field;
    WidgetFocusNode m_focusNode;
    int m_listener = 0;
    std::vector<DataRowPtr> m_filterRows;
    QString m_text;
    bool m_enabled = false;
};
