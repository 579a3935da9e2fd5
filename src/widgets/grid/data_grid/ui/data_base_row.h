#pragma once

#include "widgets/grid/data_grid/helper/grid_animation.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_visibility_layout.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// One shown row of a row list: the row's cells side by side at their column widths, its
// background and bottom line in a colour that follows the current row, the row selection and the
// owner's row colour, and a light tint while the pointer is over it. In the body the cells are
// built only inside the visible sideways window (and the current cell); in the frozen parts all
// are. While the row holds the current cell it asks its list to keep it built.
class DataBaseRow : public DataStateWithKeepAlive
{
public:
    static constexpr QRgb kHoverTint = 0x15999999;
    static constexpr int kHoverFadeMs = 300;

    // keyPrefix: "body_row_", "left_frozen_row_" or "right_frozen_row_".
    DataBaseRow(DataRowsHost &host, DataRowPtr row, int rowIdx, bool lazyCells, QString keyPrefix);
    ~DataBaseRow() override;

    QString key() const;
    const DataRowPtr &row() const { return m_row; }
    int rowIdx() const { return m_rowIdx; }
    void setRowIdx(int rowIdx);
    // In the host widget: the row height plus the bottom line.
    QRectF rect() const;
    QColor decoration() const { return m_decoration; }
    bool isCurrentRow() const;

    bool isHovered() const { return m_hovered; }
    // How far the hover tint has faded in, 0 to 1.
    double hoverValue() const { return m_hover.value(); }
    void setHovered(bool hovered);

    // The host's columns changed (their list or their widths): cells are kept by field.
    void columnsChanged();
    // The body scrolled sideways: cells entering the window are built, leaving ones go.
    void scrollListener();
    // Moves the cells' widgets to where the row shows now.
    void place();

    // Built cells, in the part's column order.
    std::vector<DataBaseCell *> cells() const;
    DataBaseCell *cellAt(const QPointF &pos) const;
    DataBaseCell *cellByField(const QString &field) const;
    // How many cells this row has made since it was built.
    int cellsMade() const { return m_cellsMade; }

    void paint(QPainter &painter, const QRect &clip) const;

protected:
    void updateState() override;
    void rebuild() override;
    void keepAliveChanged() override;

private:
    QColor readDecoration() const;
    std::optional<int> readCurrentField() const;
    std::vector<DataVisibilityChild> visibilityChildren() const;
    std::unique_ptr<DataBaseCell> makeCell(int columnIndex);
    void afterCellsChanged();

    DataRowsHost &m_host;
    DataRowPtr m_row;
    int m_rowIdx;
    bool m_lazy;
    QString m_keyPrefix;
    QColor m_decoration;
    bool m_current = false;
    std::optional<int> m_currentField;
    std::optional<int> m_cellsCurrentField;
    bool m_hovered = false;
    GridAnimationController m_hover;
    std::unique_ptr<DataVisibilityLayout<DataBaseCell>> m_layout;
    std::vector<std::unique_ptr<DataBaseCell>> m_cells;
    int m_cellsMade = 0;
};
