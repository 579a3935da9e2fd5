#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/data_grid/ui/data_base_column.h"
#include "widgets/grid/data_grid/ui/data_column_title.h"
#include "widgets/grid/data_grid/ui/data_grid_part.h"
#include "widgets/grid/data_grid/ui/data_shadow_container.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"
#include "widgets/grid/data_grid/ui/data_visibility_layout.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class DataGridStateManager;
class DataScrollPosition;
class LinkedScrollController;

// A strip of column titles (with the group band and the filter row while shown) of one part of
// the grid. The titles and group blocks are painted parts; only the filter fields and owner title
// widgets are child widgets. The strip turns the pointer into the title gestures: a click sorts, a
// drag past the start distance moves the column onto another title (of any strip of the grid),
// a drag of the end handle resizes it.
class DataColumnsStrip : public DataGridPart, public DataTitleHost, public DataStateWithChange
{
public:
    enum class Side
    {
        Body,
        LeftFrozen,
        RightFrozen
    };

    DataColumnsStrip(DataGridStateManager &stateManager, Side side, QWidget *parent);
    ~DataColumnsStrip() override;

    Side side() const { return m_side; }
    QSizeF measure(const QSizeF &maxSize) const override;
    void relayout() override;

    // The part's columns in visual order (reversed in right-to-left grids).
    const std::vector<DataColumnPtr> &columns() const { return m_columns; }
    // Ids of the built titles or group blocks, in visual order.
    std::vector<QString> builtIds() const;
    // The header cell of a column, when it is built.
    DataBaseColumn *cellOf(const QString &field) const;
    // Where a built title lies on this widget; empty when it is not built.
    QRect titleRect(const QString &field) const;
    // The horizontal offset the strip paints at.
    double scrollOffset() const;
    // The drag image while a title is being dragged.
    DataShadowContainer *dragImage() const { return m_drag ? m_drag->image.data() : nullptr; }
    bool isDragging() const { return m_drag.has_value(); }

    // DataTitleHost
    QWidget *hostWidget() override { return this; }
    QRectF toHost(const QRectF &contentRect) const override;
    void repaintContent(const QRectF &contentRect) override;
    void partsChanged() override;
    const DataTitleFonts &fonts() const override { return m_fonts; }
    bool isDropTarget(const DataColumn &column) const override;
    bool isPressed(const DataColumn &column) const override;
    void keepAliveChanged(bool keepAlive) override;

protected:
    void updateState() override;
    void rebuild() override;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Hit
    {
        DataColumnPtr column;
        DataColumnTitle::Zone zone = DataColumnTitle::Zone::None;
        QRectF box;
    };
    struct Press
    {
        DataColumnPtr column;
        DataColumnTitle::Zone zone;
        QPoint globalStart;
        bool travelled = false;
    };
    struct Resize
    {
        DataColumnPtr column;
        double lastX = 0;
        bool moved = false;
    };
    struct Drag
    {
        DataColumnPtr column;
        QPointer<DataShadowContainer> image;
    };

    std::vector<DataColumnPtr> partColumns() const;
    std::vector<DataVisibilityChild> visibilityChildren() const;
    std::unique_ptr<DataHeaderPart> buildChild(int index);
    // Brings kept parts up to date with the columns and pairs they stand for.
    void refreshBuilt();
    void layoutChildren();
    void placeChildren();
    void onScrolled();
    double contentWidth() const;
    Hit hitTest(const QPointF &local) const;
    DataColumnTitle *titleOf(const DataColumn &column) const;
    std::vector<DataColumnsStrip *> peers() const;
    void setDropTarget(const DataColumnPtr &column);
    bool accepts(const DataColumn &dragged, const DataColumn &target) const;
    // The title of any strip of the grid under a global position, with whether it takes the drop.
    std::pair<DataColumnPtr, bool> dropTargetAt(const QPoint &global) const;
    void startDrag(const QPoint &global);
    void endDrag();
    void setPressed(const DataColumnPtr &column);

    Side m_side;
    DataTitleFonts m_fonts;
    // The body strip's controller in the grid's horizontal group and its position.
    std::unique_ptr<LinkedScrollController> m_scroll;
    DataScrollPosition *m_position = nullptr;
    std::vector<DataColumnPtr> m_columns;
    bool m_showGroups = false;
    std::vector<DataColumnGroupPair> m_pairs;
    int m_itemCount = 0;
    std::unique_ptr<DataVisibilityLayout<DataHeaderPart>> m_layout;

    std::optional<Press> m_press;
    std::optional<Resize> m_resize;
    std::optional<Drag> m_drag;
    DataColumnPtr m_dropTarget;
    DataColumnPtr m_pressed;
    // Until the grid has laid the strip out, its window is as wide as the window it is shown in.
    bool m_laidOut = false;
};

// The column titles (with the group band and the filter row while shown) of the columns that
// scroll sideways. Only the titles meeting the visible window are built.
class DataBodyColumns : public DataColumnsStrip
{
public:
    DataBodyColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr)
        : DataColumnsStrip(stateManager, Side::Body, parent)
    {
    }
};

// The titles of the columns frozen at the start; all are built.
class DataLeftFrozenColumns : public DataColumnsStrip
{
public:
    DataLeftFrozenColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr)
        : DataColumnsStrip(stateManager, Side::LeftFrozen, parent)
    {
    }
};

// The titles of the columns frozen at the end; all are built.
class DataRightFrozenColumns : public DataColumnsStrip
{
public:
    DataRightFrozenColumns(DataGridStateManager &stateManager, QWidget *parent = nullptr)
        : DataColumnsStrip(stateManager, Side::RightFrozen, parent)
    {
    }
};
