/*
 * Lays out, paints and hit-tests the box of a column title: text or custom widget, check-all box,
 * filter mark, sort icon and resize handle. geometry() computes all the parts from a box, and
 * place, zoneAt, paint and shownTitle all go through it, so a click lands on what was drawn. The
 * title and its two small watchers each follow a piece of grid state and ask the host to repaint
 * m_rect when it changes. Fonts are shared through the host.
 */
#include "widgets/grid/data_grid/ui/data_column_title.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/grid/data_grid/ui/data_scaled_checkbox.h"
#include "widgets/theme/icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

// Rebuilds the fonts and metrics only when a size or the weight differs, and answers whether it
// did. The first call always builds, as m_source is still unset. The text colour plays no part
// here: paint reads it from the style.
bool DataTitleFonts::refresh(const DataGridStyleConfig &style)
{
    const DataTextStyle &s = style.columnTextStyle;
    if (m_source && m_source->fontSize == s.fontSize && m_source->fontWeight == s.fontWeight &&
        m_iconSize == style.iconSize)
        return false;
    m_source = s;
    m_iconSize = style.iconSize;
    title = dataTextFont(s);
    titleMetrics = QFontMetricsF(title);
    icon = IconFont::font(style.iconSize);
    iconMetrics = QFontMetricsF(icon);
    DataTextStyle small = s;
    // The drag image's text keeps this size whatever the title's size is; the other attributes
    // follow the title.
    small.fontSize = 12;
    dragImage = dataTextFont(small);
    return true;
}

// One glyph serves both directions: drawn as it is for descending, turned by 180 degrees for
// ascending.
void DataGridColumnIcon::paint(QPainter &p, const QRectF &iconBox, DataColumnSort sort, const QFont &iconFont)
{
    if (sort == DataColumnSort::None)
        return;
    p.save();
    p.setFont(iconFont);
    const bool ascending = sort == DataColumnSort::Ascending;
    p.setPen(QColor::fromRgba(ascending ? kAscendingColor : kDescendingColor));
    if (ascending) {
        const QPointF c = iconBox.center();
        // Moving the origin to the centre and back makes the icon turn in place; rotating alone
        // would swing it around the painter's origin. The restore at the end keeps the turn from
        // the caller's later drawing.
        p.translate(c);
        p.rotate(180);
        p.translate(-c);
    }
    p.drawText(iconBox, Qt::AlignCenter, IconFont::glyph(kSortGlyph));
    p.restore();
}

namespace {
// A strip of a box at its start or end edge in a text direction.
QRectF startStrip(const QRectF &r, double w, bool ltr)
{
    return ltr ? QRectF(r.left(), r.top(), w, r.height()) : QRectF(r.right() - w, r.top(), w, r.height());
}
// The end edge in one direction is the start edge in the other. For a box from 0 to 100 and a
// width of 20, left-to-right gives 80 to 100 and right-to-left 0 to 20.
QRectF endStrip(const QRectF &r, double w, bool ltr)
{
    return startStrip(r, w, !ltr);
}
QRectF cutStart(const QRectF &r, double w, bool ltr)
{
    // Capped so that the rest never gets a negative width: cutting 16 from a box 10 wide leaves 0,
    // not -6.
    w = std::min(w, r.width());
    return ltr ? r.adjusted(w, 0, 0, 0) : r.adjusted(0, 0, -w, 0);
}
QRectF cutEnd(const QRectF &r, double w, bool ltr)
{
    return cutStart(r, w, !ltr);
}

DataScaledCheckbox::Colors checkBoxColors(const DataGridStyleConfig &style)
{
    return {style.iconColor, style.activatedBorderColor, style.checkedColor};
}
} // namespace

// The title text's watched value: whether the column is filtered (the filter mark follows it).
class DataColumnTitle::Text : public DataStateWithChange
{
public:
    // Runs while the title is still being constructed. That works because the title's column and
    // host are initialised before its constructor body creates this watcher.
    Text(DataColumnTitle &title) : DataStateWithChange(title.stateManager()), m_title(title) { initState(); }
    ~Text() override { dispose(); }
    bool filtered() const { return m_filtered; }

protected:
    void updateState() override
    {
        m_filtered = update(m_filtered, stateManager().filteringRowState().isFilteredColumn(*m_title.column()));
    }
    void rebuild() override { m_title.m_host.repaintContent(m_title.m_rect); }

private:
    DataColumnTitle &m_title;
    bool m_filtered = false;
};

// The check-all box's watched value: the check state of all shown rows.
class DataColumnTitle::CheckAll : public DataStateWithChange
{
public:
    CheckAll(DataColumnTitle &title) : DataStateWithChange(title.stateManager()), m_title(title) { initState(); }
    ~CheckAll() override { dispose(); }
    std::optional<bool> value() const { return m_value; }
    // Stores the value without going through update(), so the caller has to repaint, as
    // toggleCheckAll does.
    void setShown(std::optional<bool> value) { m_value = value; }

protected:
    void updateState() override
    {
        // An unset value is a value of its own here, not an unknown one.
        const std::optional<bool> now = stateManager().rowState().tristateCheckedRow();
        m_value =
            update(m_value, now, [](const std::optional<bool> &a, const std::optional<bool> &b) { return a == b; });
    }
    void rebuild() override { m_title.m_host.repaintContent(m_title.m_rect); }

private:
    DataColumnTitle &m_title;
    std::optional<bool> m_value = false;
};

// The text watcher comes first because shownFiltered, and through it geometry, dereferences it
// without a check. The check-all watcher exists only for columns with row checking, so its users
// test for null.
DataColumnTitle::DataColumnTitle(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host)
    : DataStateWithChange(stateManager), m_column(std::move(column)), m_host(host)
{
    m_text = std::make_unique<Text>(*this);
    if (m_column->enableRowChecked)
        m_checkAll = std::make_unique<CheckAll>(*this);
    if (m_column->titleWidget) {
        // A builder may return null; the title is then painted as text. A returned widget is
        // reparented to the host's widget and has to be shown explicitly, since setParent hides
        // it.
        if (QWidget *w = m_column->titleWidget(*m_column)) {
            w->setParent(host.hostWidget());
            w->show();
            m_titleWidget = w;
        }
    }
    initState();
}

DataColumnTitle::~DataColumnTitle()
{
    dispose();
    retireWidget(m_titleWidget);
}

QString DataColumnTitle::key() const
{
    return QStringLiteral("column_title_") + QString::number(m_column->key);
}

void DataColumnTitle::setRect(const QRectF &contentRect)
{
    m_rect = contentRect;
}

// With a custom widget, geometry leaves out the filter mark, so the widget gets all of the content
// area.
void DataColumnTitle::place()
{
    if (!m_titleWidget)
        return;
    const QRectF text = geometry(m_host.toHost(m_rect)).text;
    m_titleWidget->setGeometry(text.toAlignedRect());
}

bool DataColumnTitle::shownFiltered() const
{
    return m_text->filtered();
}

std::optional<bool> DataColumnTitle::shownCheckAll() const
{
    // No watcher reports false and not an unset value, because unset stands for a mix of checked
    // and unchecked rows.
    return m_checkAll ? m_checkAll->value() : std::optional<bool>(false);
}

void DataColumnTitle::updateState()
{
    // paint draws the sort icon from this copy and not from the column, so the icon changes
    // together with the repaint that rebuild asks for.
    m_sort = update(m_sort, m_column->sort);
}

void DataColumnTitle::rebuild()
{
    m_host.repaintContent(m_rect);
}

// Works inwards from the box: the handle strip at the end edge, then padding and check box cut
// from the content, and at last the rest shared between text and filter mark. Parts that do not
// apply stay unset, which is what paint and zoneAt test for.
DataColumnTitleGeometry DataColumnTitle::geometry(const QRectF &box) const
{
    const DataGridStateManager &g = stateManager();
    const DataGridStyleConfig &style = g.gridState().style();
    const bool ltr = g.layoutState().isLTR();
    const DataTitleFonts &fonts = m_host.fonts();
    DataColumnTitleGeometry out;
    out.box = box;

    if (showContextIcon()) {
        const double w = m_column->enableDropToResize ? kResizeHandleWidth : style.iconSize + kSortIconEndPadding;
        // In a column narrower than the handle, the handle takes the whole box and no more.
        const QRectF handle = endStrip(box, std::min(w, box.width()), ltr);
        out.handle = handle;
        // The padding sits on the right in either direction, as the mark was drawn.
        const QRectF area = handle.adjusted(0, 0, -kSortIconEndPadding, 0);
        out.sortIcon = QRectF(area.center().x() - style.iconSize / 2, area.center().y() - style.iconSize / 2,
                              style.iconSize, style.iconSize);
    }

    const QMarginsF pad = m_column->titlePadding.value_or(style.defaultColumnTitlePadding);
    QRectF content = box.adjusted(0, pad.top(), 0, -pad.bottom());
    // The left padding counts as the start padding and the right one as the end padding, so
    // right-to-left grids mirror them.
    content = cutStart(content, pad.left(), ltr);
    content = cutEnd(content, pad.right(), ltr);
    if (m_column->enableRowChecked) {
        const QRectF cb = DataScaledCheckbox::boxIn(content, ltr ? Qt::LeftToRight : Qt::RightToLeft);
        out.checkBox = cb;
        content = cutStart(content, cb.width() + kCheckBoxGap, ltr);
    }
    // Keeps end-aligned text (and all text in right-to-left grids) clear of the sort mark.
    const bool reserveIcon =
        m_column->isShowRightIcon() && (m_column->titleTextAlign == DataColumnTextAlign::Right || !ltr);
    if (reserveIcon)
        content = cutEnd(content, style.iconSize, ltr);

    // Without a mark to place, the text gets all the content and paint does the aligning.
    if (m_titleWidget || !shownFiltered()) {
        out.text = content;
        return out;
    }
    // The filter mark follows the text as one run; a long text is cut before the mark, so the
    // mark stays reachable.
    const double markW = std::min(style.iconSize + 2 * kFilterMarkPadding, content.width());
    // Rounded up so that the text box is never a fraction narrower than the title, which would put
    // an ellipsis on a title that fits.
    const double textW = std::ceil(fonts.titleMetrics.horizontalAdvance(m_column->title));
    // With a content width of 100 and a mark of 26, a text of 60 makes a run of 86 that is then
    // aligned as a whole. A text of 90 would need 116, so the run is held to 100 and the text
    // keeps 74.
    const double runW = std::min(textW + markW, content.width());
    const Qt::Alignment align = dataTextAlignment(m_column->titleTextAlign, g.layoutState().textDirection);
    double x = content.left();
    if (align & Qt::AlignRight)
        x = content.right() - runW;
    else if (align & Qt::AlignHCenter)
        x = content.center().x() - runW / 2;
    // The mark may reach one unit past the box above and below: in a box 20 high, a mark of 26 is
    // cut to 22.
    const double markH = std::min(box.height() + 2, style.iconSize + 2 * kFilterMarkPadding);
    const double markTop = box.center().y() - markH / 2;
    if (ltr) {
        out.text = QRectF(x, content.top(), runW - markW, content.height());
        out.filterMark = QRectF(x + runW - markW, markTop, markW, markH);
    } else {
        out.filterMark = QRectF(x, markTop, markW, markH);
        out.text = QRectF(x + markW, content.top(), runW - markW, content.height());
    }
    return out;
}

// The order decides overlaps. The handle is laid over the box without being cut from the content,
// so in a narrow column it can cover the check box or the mark, and it wins.
DataColumnTitle::Zone DataColumnTitle::zoneAt(const QRectF &box, const QPointF &point) const
{
    if (!box.contains(point))
        return Zone::None;
    const DataColumnTitleGeometry geo = geometry(box);
    if (geo.handle && geo.handle->contains(point))
        return Zone::Handle;
    if (geo.checkBox && geo.checkBox->contains(point))
        return Zone::CheckAll;
    if (geo.filterMark && geo.filterMark->contains(point))
        return Zone::FilterMark;
    return Zone::Body;
}

void DataColumnTitle::paint(QPainter &p, const QRectF &box) const
{
    const DataGridStateManager &g = stateManager();
    const DataGridStyleConfig &style = g.gridState().style();
    const bool ltr = g.layoutState().isLTR();
    const DataTitleFonts &fonts = m_host.fonts();
    const DataColumnTitleGeometry geo = geometry(box);

    const QColor background =
        m_host.isDropTarget(*m_column) ? style.dragTargetColumnColor : style.columnBackgroundColor;
    if (background.isValid())
        p.fillRect(box, background);
    // Painted after the background, which would hide it otherwise; columns that cannot be sorted
    // show no press.
    if (m_column->enableSorting && m_host.isPressed(*m_column))
        p.fillRect(box, QColor::fromRgba(kPressedTint));
    drawDataEdge(p, box, dataEndEdge(ltr ? Qt::LeftToRight : Qt::RightToLeft), style.borderColor);

    if (geo.checkBox)
        DataScaledCheckbox::paint(p, *geo.checkBox, shownCheckAll(), checkBoxColors(style));

    if (!m_titleWidget && geo.text.width() > 0) {
        // One line, never wrapped; what does not fit ends in an ellipsis, and is cut at the box
        // only when not even that fits.
        const QString text = shownTitleIn(geo.text);
        p.save();
        // Intersecting keeps a clip the caller has set; replacing it would let the text paint
        // outside that area.
        p.setClipRect(geo.text, Qt::IntersectClip);
        p.setFont(fonts.title);
        p.setPen(dataTextColor(style.columnTextStyle));
        // With a filter mark, geometry has already placed the run by the column's alignment, so
        // the text only starts at the start edge of its box. AlignAbsolute keeps the layout
        // direction from swapping the sides again.
        const Qt::Alignment align =
            geo.filterMark ? ((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute)
                           : dataTextAlignment(m_column->titleTextAlign, g.layoutState().textDirection);
        QRectF textBox = geo.text;
        // A text wider than its box starts at the start edge and is cut at the end.
        const double textW = fonts.titleMetrics.horizontalAdvance(text);
        Qt::Alignment shown = align;
        if (textW > textBox.width())
            shown = (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        p.drawText(textBox, int(shown | Qt::TextSingleLine), text);
        p.restore();
    }

    if (geo.filterMark) {
        // The filter glyph drawn as an outline.
        const QString glyph = IconFont::glyph(kFilterGlyph);
        const double size = style.iconSize;
        const QRectF iconBox(geo.filterMark->center().x() - size / 2, geo.filterMark->center().y() - size / 2, size,
                             size);
        const QFontMetricsF &fm = fonts.iconMetrics;
        const double advance = fm.horizontalAdvance(glyph);
        // Centres the font's line and not the glyph's own outline. With ascent 12 and descent 4
        // the baseline lies 4 below the centre, so the line spans from 8 above to 8 below.
        const QPointF baseline(iconBox.center().x() - advance / 2,
                               iconBox.center().y() + (fm.ascent() - fm.descent()) / 2);
        QPainterPath path;
        path.addText(baseline, fonts.icon, glyph);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style.iconColor.isValid() ? style.iconColor : dataTextColor(style.columnTextStyle), 1));
        p.drawPath(path);
        p.restore();
    }

    // The sort icon's box is filled in only along with the handle, so the handle's presence guards
    // both.
    if (geo.handle)
        DataGridColumnIcon::paint(p, geo.sortIcon, m_sort, fonts.icon);
}

QString DataColumnTitle::shownTitle(const QRectF &box) const
{
    return shownTitleIn(geometry(box).text);
}

// The width is raised to at least 0 so that the loop runs once even for an empty box. If a box of
// 50 yields a run measuring 50.4, the next try gets room for 49. When nothing fits, the last
// attempt is returned and paint clips it.
QString DataColumnTitle::shownTitleIn(const QRectF &textBox) const
{
    const QFontMetricsF &fm = m_host.fonts().titleMetrics;
    const double width = std::max(textBox.width(), 0.0);
    if (fm.horizontalAdvance(m_column->title) <= width)
        return m_column->title;
    // The elision measures its pieces apart and may end a fraction of a pixel past the box; a
    // pixel less room each time keeps the painted run inside.
    QString shown;
    for (double room = width; room >= 0; room -= 1) {
        shown = fm.elidedText(m_column->title, Qt::ElideRight, room);
        if (fm.horizontalAdvance(shown) <= width)
            break;
    }
    return shown;
}

// Decides the new state, applies it to the rows and only then tells the owner, so that the
// callback finds the rows already changed. Without a check-all watcher it does nothing.
void DataColumnTitle::toggleCheckAll()
{
    if (!m_checkAll)
        return;
    DataGridStateManager &g = stateManager();
    const std::optional<bool> shown = m_checkAll->value();
    std::optional<bool> next = DataScaledCheckbox::next(shown, true);
    if (next == shown)
        return;
    // Some rows checked: the click checks them all.
    bool value = next.value_or(false);
    if (!shown)
        value = true;
    g.rowState().toggleAllRowChecked(value);
    // The null row tells the owner that the event is about all rows and not a single one.
    if (const auto &cb = g.gridState().callbacks().onRowChecked)
        cb(DataGridOnRowCheckedEvent{nullptr, value});
    // Shows the result at once without waiting for the watcher; its next update compares the rows'
    // real state with this value.
    m_checkAll->setShown(value);
    m_host.repaintContent(m_rect);
}
