#pragma once

#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_grid_part.h"
#include "widgets/grid/data_grid/widgets/data_scrollbar.h"
#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"
#include "widgets/mouse/mouse_extra_click.h"
#include "widgets/paint/spinner.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class DataGridStateManager;

// A list of the grid's shown rows (the body's or a frozen part's), scrolling vertically with its
// own controller of the grid's vertical group (the body also sideways in the horizontal group). Rows are built only
// where they can be seen, at a fixed pitch of the row height plus their bottom line, and kept while one of them holds
// the current cell; they are told apart by their row, so scrolling and row changes keep every row that stays in view.
// The list watches its columns and its rows by count and the row list's revision, never by a copy. It paints its rows
// and turns the pointer's presses, drags and wheel turns into the grid's gestures and scrolling.
class DataRowsPart : public DataGridPart, public DataStateWithChange, public DataRowsHost
{
public:
    enum class Side
    {
        Body,
        LeftFrozen,
        RightFrozen,
    };
    // Presses closer than this after a press on one cell are a double click.
    static constexpr int kDoubleClickMs = MousePressTracker::doubleClickMs;
    // A wheel step of one line scrolls this far.
    static constexpr double kWheelLinePixels = 20;

    ~DataRowsPart() override;

    Side side() const { return m_side; }
    // The row pitch: a row and its bottom line.
    double rowExtent() const;
    // The built rows in the order of their index; a row kept for the current cell is among them.
    std::vector<DataBaseRow *> builtRows() const;
    DataBaseRow *rowPart(int rowIdx) const;
    DataBaseRow *rowAt(const QPointF &pos) const;
    DataBaseCell *cellAt(const QPointF &pos) const;
    // How many row parts this list has made since it was built.
    int rowsMade() const { return m_rowsMade; }
    double verticalOffset() const;
    double horizontalOffset() const;

    QSizeF measure(const QSizeF &maxSize) const override { return maxSize; }
    void relayout() override;

    // DataRowsHost
    DataGridStateManager &grid() const override { return m_g; }
    QWidget *hostWidget() override { return this; }
    const std::vector<DataColumnPtr> &partColumns() const override { return m_layoutColumns; }
    double columnX(int index) const override;
    double contentWidth() const override { return m_contentWidth; }
    QPointF contentOrigin() const override;
    DataVisibilityWindow cellsWindow() const override;
    double viewportWidth() const override { return width(); }
    const QFont &cellFont() const override { return m_cellFont; }
    void keepAliveReleased() override;

protected:
    DataRowsPart(DataGridStateManager &stateManager, Side side, QWidget *parent);

    void updateState() override;
    void rebuild() override;
    // A list the grid took out (hidden until it is deleted) keeps what it saw until it is back.
    bool isAttached() const override { return !isHidden(); }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

    // The trailing item after the last row: its height, what it paints and its widgets.
    virtual void paintTrailing(QPainter &, const QRectF &) {}
    virtual void placeTrailing(const QRectF &) {}
    // Re-reads, through update(), what the trailing item shows.
    virtual void readTrailing() {}
    // Lets a widget laid over the rows take the pointer first (the scrollbar).
    virtual bool pointerTakenByOverlay(QMouseEvent *) { return false; }
    // Whether a press there would be the overlay's, not a cell's.
    virtual bool overlayAt(const QPointF &) const { return false; }
    virtual void raiseOverlays() {}
    // The trailing item in the host widget.
    QRectF trailingRect() const;
    const QFontMetricsF &cellMetrics() const { return *m_cellMetrics; }
    LinkedScrollController *verticalController() const { return m_vertical.get(); }
    LinkedScrollController *horizontalController() const { return m_horizontal.get(); }

    DataGridStateManager &m_g;

private:
    struct RowsWatch
    {
        const void *list = nullptr;
        quint64 revision = 0;
        int length = 0;
        bool operator==(const RowsWatch &) const = default;
    };
    struct Press
    {
        bool active = false;
        bool panning = false;
        bool longPressed = false;
        QPointF pos, lastPos;
        DataKey rowKey = 0;
        int fieldId = -1;
        DataBaseCell::Area area = DataBaseCell::Area::None;
        int longPressTimer = 0;
        struct Sample
        {
            qint64 ms;
            QPointF at;
        };
        std::vector<Sample> samples;
    };

    std::vector<DataColumnPtr> readColumns() const;
    RowsWatch readRows() const;
    bool syncColumns();
    void updateExtents();
    void reconcileRows();
    void placeAll();
    void refreshFonts();
    void onVerticalScrolled();
    void onHorizontalScrolled();
    bool widthsChanged() const;
    void updateHover(const std::optional<QPointF> &pos);
    bool onPointer(QObject *target, QEvent *event);
    bool isOnAdditionalWidget(QObject *target) const;
    DataBaseCell *findCell(DataKey rowKey, int fieldId) const;
    void cancelLongPress();
    static QPointF releaseVelocity(const std::vector<Press::Sample> &samples);
    void pan(const QPointF &delta);
    void fling(const QPointF &velocity);
    void rightPressBelowRows(const QPointF &pos, const QPointF &globalPos);

    double maxVertical() const;
    double maxHorizontal() const;
    void jumpVertical(double offset);
    void jumpHorizontal(double offset);
    void animateVertical(double offset, int durationMs);

    Side m_side;
    std::unique_ptr<LinkedScrollController> m_vertical;
    std::unique_ptr<LinkedScrollController> m_horizontal;
    QPointer<DataScrollPosition> m_verticalPosition;
    QPointer<DataScrollPosition> m_horizontalPosition;
    std::vector<QMetaObject::Connection> m_scrollConnections;
    std::vector<DataColumnPtr> m_columns;
    RowsWatch m_rowsWatch;
    std::vector<DataColumnPtr> m_layoutColumns;
    std::vector<double> m_columnX;
    double m_contentWidth = 0;
    std::vector<std::unique_ptr<DataBaseRow>> m_rows;
    int m_rowsMade = 0;
    QFont m_cellFont;
    std::optional<QFontMetricsF> m_cellMetrics;
    bool m_reconcilePosted = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    MousePressTracker m_presses;
    Press m_press;
    std::optional<QPointF> m_hoverPos;
};

// The rows of the columns that scroll sideways: scrolling both ways, with one trailing item after
// the last row (loading mark, row count, the owner's empty view, the close-filter button).
class DataBodyRows : public DataRowsPart
{
public:
    static constexpr QRgb kLoadingColor = 0xFFEEA300;
    static constexpr QRgb kCountColor = 0xFFA5A5A5;
    static constexpr int kSpinnerSize = 18;

    // emptyView: the owner's empty view (the grid keeps it); shown in the trailing item without rows.
    DataBodyRows(DataGridStateManager &stateManager, QWidget *emptyView, QWidget *parent = nullptr);
    ~DataBodyRows() override;

    // What the trailing item shows first.
    enum class Trailing
    {
        Nothing,
        Loading,
        Count,
        EmptyView,
    };
    Trailing trailing() const { return m_trailing.first; }
    // The texts of the trailing item as shown.
    QString loadingText() const;
    QString countText() const;
    Spinner *spinner() const { return m_spinner; }
    DataScrollbar *scrollbar() const { return m_scrollbar; }
    ExIconButton *closeFilterButton() const { return m_closeFilter; }
    QWidget *emptyView() const { return m_emptyView; }

    void relayout() override;

protected:
    void paintTrailing(QPainter &painter, const QRectF &item) override;
    void placeTrailing(const QRectF &item) override;
    void readTrailing() override;
    bool pointerTakenByOverlay(QMouseEvent *event) override;
    bool overlayAt(const QPointF &pos) const override;
    void raiseOverlays() override;

private:
    struct TrailingState
    {
        Trailing first = Trailing::Nothing;
        int count = 0;
        bool closeFilter = false;
        bool operator==(const TrailingState &) const = default;
    };
    double firstWidth() const;

    TrailingState m_trailing;
    QPointer<QWidget> m_emptyView;
    QPointer<Spinner> m_spinner;
    QPointer<ExIconButton> m_closeFilter;
    QPointer<DataScrollbar> m_scrollbar;
};

// The rows of the columns frozen at the start: they scroll only vertically; an add button follows
// the last row when the owner asked for one.
class DataLeftFrozenRows : public DataRowsPart
{
public:
    static constexpr int kAddGlyph = 0xE622;
    static constexpr double kAddIconSize = 18;

    DataLeftFrozenRows(DataGridStateManager &stateManager, QWidget *parent = nullptr);
    ExIconButton *addButton() const { return m_add; }

protected:
    void paintTrailing(QPainter &painter, const QRectF &item) override;
    void placeTrailing(const QRectF &item) override;

private:
    QRectF addBox(const QRectF &item) const;
    QPointer<ExIconButton> m_add;
};

// The rows of the columns frozen at the end; their trailing item is empty, so that all three
// lists scroll to the same extent.
class DataRightFrozenRows : public DataRowsPart
{
public:
    DataRightFrozenRows(DataGridStateManager &stateManager, QWidget *parent = nullptr);
};
