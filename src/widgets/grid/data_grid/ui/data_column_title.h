#pragma once

#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_grid_configuration.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class QPainter;
class QWidget;

// The fonts the title strips paint with, made again only when the configuration's text styles
// or icon size change.
struct DataTitleFonts
{
    QFont title;
    QFontMetricsF titleMetrics{QFont()};
    QFont icon;
    QFontMetricsF iconMetrics{QFont()};
    // The drag image's title: the title's style at size 12.
    QFont dragImage;
    // Refreshes the fonts from the style; answers whether anything changed.
    bool refresh(const DataGridStyleConfig &style);

private:
    std::optional<DataTextStyle> m_source;
    double m_iconSize = -1;
};

// What a title strip offers the parts it holds: they keep their boxes in the strip's content
// coordinates (before scrolling) and ask the strip where that is on the widget.
class DataTitleHost
{
public:
    virtual ~DataTitleHost() = default;
    virtual QWidget *hostWidget() = 0;
    // Where a box of the content lies on the strip widget now.
    virtual QRectF toHost(const QRectF &contentRect) const = 0;
    // Repaints that box only.
    virtual void repaintContent(const QRectF &contentRect) = 0;
    // A part built or dropped something that takes room: the strip lays its parts out again.
    virtual void partsChanged() = 0;
    virtual const DataTitleFonts &fonts() const = 0;
    // The title a dragged column is over and would be dropped on, for its highlight.
    virtual bool isDropTarget(const DataColumn &column) const = 0;
    // The sortable title held down by the pointer, for its press feedback.
    virtual bool isPressed(const DataColumn &column) const = 0;
    // A part's wish to stay built while scrolled away changed (its filter field took or lost the
    // keyboard focus).
    virtual void keepAliveChanged(bool keepAlive) = 0;
};

// The sort mark at a title's end: the sort glyph in red when descending, turned a half turn in
// green when ascending, nothing when unsorted.
struct DataGridColumnIcon
{
    static constexpr int kSortGlyph = 0xE164;
    static constexpr QRgb kDescendingColor = 0xFFF44336;
    static constexpr QRgb kAscendingColor = 0xFF4CAF50;
    static void paint(QPainter &painter, const QRectF &iconBox, DataColumnSort sort, const QFont &iconFont);
};

// The boxes of one title, in the strip widget's coordinates.
struct DataColumnTitleGeometry
{
    QRectF box;
    // The right-hand area over the end edge (22 wide while resizing is on), when the title shows
    // its sort mark or resize handle.
    std::optional<QRectF> handle;
    QRectF sortIcon;
    std::optional<QRectF> checkBox;
    // Where the title text (or the owner's title widget) goes.
    QRectF text;
    std::optional<QRectF> filterMark;
};

// The title of one column in the header: its text, an optional check-all box, a filter mark
// while the column is filtered, and at its end edge the sort mark and the resize handle. It is
// painted by its strip; the strip turns the pointer into sorting, moving and resizing.
class DataColumnTitle : public DataStateWithChange
{
public:
    static constexpr double kResizeHandleWidth = 22;
    static constexpr double kSortIconEndPadding = 3;
    static constexpr double kCheckBoxGap = 4;
    static constexpr double kFilterMarkPadding = 3;
    static constexpr int kFilterGlyph = 0xEF4F;
    // Pressing a sortable title tints it, the ink of a button.
    static constexpr QRgb kPressedTint = 0x14000000;

    DataColumnTitle(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host);
    ~DataColumnTitle() override;

    const DataColumnPtr &column() const { return m_column; }
    QString key() const;
    // The title's box in the strip's content coordinates.
    void setRect(const QRectF &contentRect);
    QRectF rect() const { return m_rect; }
    // Moves the owner's title widget, if any, to where the title now is.
    void place();

    // The right-hand area shows while the column can be resized or is sorted.
    bool showContextIcon() const { return m_column->isShowRightIcon(); }
    DataColumnTitleGeometry geometry(const QRectF &box) const;
    enum class Zone
    {
        None,
        Body,
        Handle,
        CheckAll,
        FilterMark
    };
    Zone zoneAt(const QRectF &box, const QPointF &point) const;
    void paint(QPainter &painter, const QRectF &box) const;
    // The title text as painted in that box: whole when it fits, else cut with an ellipsis, since
    // the column's width is not the title's to choose.
    QString shownTitle(const QRectF &box) const;
    bool titleElided(const QRectF &box) const { return shownTitle(box) != m_column->title; }

    // What the title shows now.
    DataColumnSort shownSort() const { return m_sort; }
    bool shownFiltered() const;
    std::optional<bool> shownCheckAll() const;
    QWidget *titleWidget() const { return m_titleWidget; }

    // A click on the check-all box: every shown row takes the box's next value.
    void toggleCheckAll();

protected:
    void updateState() override;
    void rebuild() override;

private:
    QString shownTitleIn(const QRectF &textBox) const;
    class Text;
    class CheckAll;
    DataColumnPtr m_column;
    DataTitleHost &m_host;
    QRectF m_rect;
    DataColumnSort m_sort = DataColumnSort::None;
    std::unique_ptr<Text> m_text;
    std::unique_ptr<CheckAll> m_checkAll;
    QPointer<QWidget> m_titleWidget;
};
