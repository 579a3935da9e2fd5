/*
 * Shows one grid cell inside a host widget shared with other cells: values, frames and buttons are
 * painted, while editors, pictures and the column's extra widget are real child widgets.
 * updateState takes a snapshot of the grid's state, rebuild brings the child widgets in line with
 * it and requests a repaint, and the geometry methods and paint follow its frame and button. Most
 * input becomes gesture events for the event manager; the check box and the picker buttons act
 * directly.
 */
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "widgets/grid/data_grid/manager/data_grid_event.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/grid/data_grid/ui/data_column_pickers_view.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/grid/data_grid/ui/data_scaled_checkbox.h"
#include "widgets/media/load_image.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QPainter>
#include <QUuid>
#include <QWidget>

#include <algorithm>

namespace {
// An unset style colour paints nothing, as a colour the owner left out.
void fillIf(QPainter &p, const QRectF &r, const QColor &c)
{
    if (c.isValid())
        p.fillRect(r, c);
}

void frameIf(QPainter &p, const QRectF &r, const QColor &c)
{
    if (!c.isValid())
        return;
    for (DataEdge e : {DataEdge::Left, DataEdge::Top, DataEdge::Right, DataEdge::Bottom})
        drawDataEdge(p, r, e, c);
}

QMarginsF cellPadding(const DataColumn &column, const DataGridStyleConfig &style)
{
    // The column's own padding wins over the style's default.
    return column.cellPadding.value_or(style.defaultCellPadding);
}
} // namespace

DataBaseCell::DataBaseCell(DataRowsHost &host, DataRowPtr row, DataColumnPtr column, int rowIdx, int columnIndex)
    : DataStateWithChange(host.grid()), m_host(host), m_row(std::move(row)), m_column(std::move(column)),
      m_fieldId(m_column->fieldId), m_rowIdx(rowIdx), m_columnIndex(columnIndex)
{
    if (m_column->additionalWidget) {
        if (DataCell *c = cell()) {
            m_additional = m_column->additionalWidget(*c, host.grid());
            if (m_additional) {
                // setParent hides a widget, so show has to follow it.
                m_additional->setParent(host.hostWidget());
                m_additional->show();
            }
        }
    }
    // syncWidgets works from m_look, so the state is initialised before it.
    initState();
    syncWidgets();
}

// dropEditor may still ask the grid's focus node to take the focus, so the state manager has to
// outlive its cells.
DataBaseCell::~DataBaseCell()
{
    dispose();
    dropEditor();
    dropImage();
    retireWidget(m_additional);
}

DataCell *DataBaseCell::cell() const
{
    // The cell is looked up on each call instead of being kept as a pointer, which would dangle
    // once the row's cells change. The index of the last hit serves as the hint, so the usual
    // lookup is a single comparison.
    DataCell *c = m_row->cellById(m_fieldId, m_cellHint);
    if (c)
        m_cellHint = int(c - m_row->cells().data());
    return c;
}

void DataBaseCell::setRowIdx(int rowIdx)
{
    // Rows move only with a change of the row list, whose notification reaches this cell after
    // its list has placed it: the look that depends on the position is re-read then.
    m_rowIdx = rowIdx;
}

// The column must not be null, as its field id is read at once.
void DataBaseCell::setColumn(DataColumnPtr column)
{
    if (column == m_column)
        return;
    m_column = std::move(column);
    m_fieldId = m_column->fieldId;
    // The old hint belonged to the previous field. cellById checks the field id anyway, so a stale
    // hint could cost time but not return the wrong cell.
    m_cellHint = -1;
}

QRectF DataBaseCell::rect() const
{
    const double h = stateManager().layoutState().rowHeight();
    const QPointF origin = m_host.contentOrigin();
    // Rows stand one pixel further apart than they are high: with a height of 45, row 2 starts 92
    // pixels below the origin.
    return QRectF(origin.x() + m_host.columnX(m_columnIndex), origin.y() + m_rowIdx * (h + 1), m_column->width, h);
}

QRectF DataBaseCell::contentBox() const
{
    const DataGridStyleConfig &style = stateManager().gridState().style();
    const QMarginsF pad = cellPadding(*m_column, style);
    const bool ltr = stateManager().layoutState().isLTR();
    QRectF box = rect();
    double h = pad.left();
    switch (m_look.frame) {
    case DataCellFrame::Current:
    case DataCellFrame::CurrentEditing:
        // One pixel of margin at the right, a border all round, one pixel less padding: the value
        // stays where it stood before the cell became current.
        box.adjust(1, 1, -2, -1);
        // With a padding of 10 in left-to-right text, the value starts 1 + 9 = 10 pixels in and
        // ends 2 + 9 = 11 before the right edge. A plain cell gives the same 0 + 10 and 1 + 10.
        h = std::max(0.0, pad.left() - 1);
        break;
    case DataCellFrame::Selected:
    case DataCellFrame::SelectedWithoutFocus:
        box.adjust(1, 1, -1, -1);
        break;
    case DataCellFrame::Plain:
        // The pixel left out lies on the end side, right in left-to-right text, where paint draws
        // the line between columns.
        box.adjust(ltr ? 0 : 1, 0, ltr ? -1 : 0, 0);
        break;
    }
    box.adjust(h, pad.top(), -h, -pad.top());
    // A narrow column can be used up by its padding: a plain cell 15 wide with a padding of 10
    // gives 14 - 20 = -6, which becomes 0.
    if (box.width() < 0)
        box.setWidth(0);
    if (box.height() < 0)
        box.setHeight(0);
    return box;
}

bool DataBaseCell::keepAlive() const
{
    // The current cell is the one that can hold an open editor, which would be lost with the cell.
    return stateManager().cellState().isCurrentCell(cell());
}

bool DataBaseCell::isReadOnly() const
{
    return m_column->readOnly || m_column->checkReadOnly(m_row.get(), cell());
}

DataBaseCell::Look DataBaseCell::readLook() const
{
    const DataGridStateManager &g = stateManager();
    const DataCell *c = cell();
    Look l;
    l.current = g.cellState().isCurrentCell(c);
    l.focus = g.focusState().hasFocus();
    const bool editing = g.editingState().isEditing();
    // Being current wins over being selected, so a cell that is both gets the frame of the current
    // one.
    if (l.current)
        l.frame = editing && !m_column->checkReadOnly(m_row.get(), c) ? DataCellFrame::CurrentEditing
                                                                      : DataCellFrame::Current;
    else if (g.selectingState().isSelectedCell(*m_column, m_rowIdx))
        l.frame = l.focus ? DataCellFrame::Selected : DataCellFrame::SelectedWithoutFocus;
    // This says only that the grid is editing and stands here; wantsEditor adds the column's and
    // the cell's own permission.
    l.showEditor = editing && l.current;
    l.value = c ? c->value() : QVariant();
    // Recorded only for columns with a check box, so checking the row leaves the look of its other
    // cells unchanged.
    if (m_column->enableRowChecked)
        l.checked = m_row->checked;
    // The pickers' buttons are for the user who may change the value here and now.
    if (g.gridState().mode() == DataGridMode::Normal && !isReadOnly()) {
        const DataColumnKind kind = m_column->type->kind();
        if (kind == DataColumnKind::Date)
            l.button = Area::DateButton;
        else if (kind == DataColumnKind::Select)
            l.button = Area::SelectButton;
    }
    return l;
}

void DataBaseCell::updateState()
{
    m_look = update(m_look, readLook());
}

void DataBaseCell::rebuild()
{
    // The widgets come first, since paint leaves out the value when an editor is open. The
    // repainted area is rounded outwards to cover partly filled pixels at fractional positions.
    syncWidgets();
    if (QWidget *host = m_host.hostWidget())
        host->update(rect().toAlignedRect());
}

// syncWidgets, showsImage and hitTest all ask here, so they agree on whether the cell is being
// edited.
bool DataBaseCell::wantsEditor() const
{
    return m_look.showEditor && m_column->enableEditingMode && !isReadOnly();
}

bool DataBaseCell::showsImage() const
{
    // A renderer draws the cell itself, even in an image column, and an editor takes the picture's
    // place.
    if (m_column->type->kind() != DataColumnKind::Image || m_column->renderer || wantsEditor())
        return false;
    // An empty text is no picture at all; an absent value shows the placeholder.
    const QVariant &v = m_look.value;
    return !(v.isValid() && !v.isNull() && v.toString().isEmpty());
}

// Can run any number of times: it creates what is missing, drops what is no longer wanted and
// keeps an editor that is already open, so a rebuild does not replace it in the middle of typing.
void DataBaseCell::syncWidgets()
{
    QWidget *host = m_host.hostWidget();
    DataGridStateManager &g = stateManager();
    if (wantsEditor()) {
        DataCell *c = cell();
        if (!m_editor && c) {
            switch (m_column->type->kind()) {
            case DataColumnKind::Int:
                m_editor = new DataIntCell(g, c, m_column, m_row, host);
                break;
            case DataColumnKind::Double:
                m_editor = new DataDoubleCell(g, c, m_column, m_row, host);
                break;
            // Kinds other than Int and Double, dates and selections included, are typed as text.
            default:
                m_editor = new DataTextCell(g, c, m_column, m_row, host);
                break;
            }
            // In its place before it shows: showing, it takes the focus and tells the owner where
            // on the screen it is.
            m_editor->setGeometry(valueBox().toAlignedRect());
            m_editor->show();
            // The column's own widget stays over the cell while it is edited, as over its value.
            if (m_additional)
                m_additional->raise();
        }
    } else {
        dropEditor();
    }
    if (showsImage()) {
        // The picture is loaded again only when the value differs from the one it was made for;
        // other rebuilds keep it.
        if (m_image && m_imageValue != m_look.value)
            dropImage();
        if (!m_image) {
            LoadImageArgs args;
            args.path = m_look.value.isValid() ? m_look.value.toString() : QString();
            args.source = ImgSource::net;
            args.width = m_column->width;
            args.height = g.layoutState().rowHeight();
            args.fit = ImageFit::cover;
            args.cosStyle = QStringLiteral("?imageMogr2/crop/50x50/gravity/center");
            args.ext = QStringLiteral("png");
            args.showDefault = true;
            args.hoverPreview = true;
            args.saveFileName = imageSaveFileName(*m_row);
            // The picture keeps its own size; the box cuts it to the cell.
            m_imageBox = new QWidget(host);
            m_image = new LoadImage(args, m_imageBox);
            m_imageValue = m_look.value;
            m_imageBox->show();
        }
    } else {
        dropImage();
    }
    // Runs even when no widget was created or dropped, because the cell may have moved or changed
    // its size.
    place();
}

void DataBaseCell::dropEditor()
{
    if (!m_editor)
        return;
    // The keyboard focus goes back to the grid rather than to whatever widget Qt picks next,
    // which may lie outside the grid and make it lose its focus.
    if (m_editor->hasFocus() || m_editor->isAncestorOf(QApplication::focusWidget())) {
        if (DataFocusNode *node = stateManager().focusState().gridFocusNode())
            node->requestFocus();
    }
    // Retired only after the focus check above, which needs the editor still in place. The pointer
    // is cleared so that the next edit creates a new editor.
    retireWidget(m_editor);
    m_editor = nullptr;
}

void DataBaseCell::dropImage()
{
    // The picture is a child of the box, so retiring the box is enough, but both pointers have to
    // be cleared.
    retireWidget(m_imageBox);
    m_imageBox = nullptr;
    m_image = nullptr;
    m_imageValue = QVariant();
}

QRectF DataBaseCell::buttonBox() const
{
    // An empty rectangle contains no point, so a cell without a button cannot be hit there.
    if (m_look.button == Area::None)
        return QRectF();
    const QRectF r = rect();
    const double w = kButtonIconSize + 2 * kButtonPadding;
    // The strip stands at the right in both text directions, which is why valueBox cuts its right
    // side for it. It takes the full row height, so a click above or below the icon counts.
    return QRectF(r.right() - w, r.top(), w, r.height());
}

QRectF DataBaseCell::checkBoxSlot() const
{
    if (!m_column->enableRowChecked)
        return QRectF();
    const QRectF box = contentBox();
    const double w = DataScaledCheckbox::side() + kCheckBoxGap;
    const bool ltr = stateManager().layoutState().isLTR();
    const QRectF r = rect();
    // Across, the slot starts where the content starts; down, it takes the whole row height, so
    // the check box need not be hit exactly.
    return QRectF(ltr ? box.left() : box.right() - w, r.top(), std::min(w, box.width()), r.height());
}

QRectF DataBaseCell::valueBox() const
{
    QRectF box = contentBox();
    const bool ltr = stateManager().layoutState().isLTR();
    if (m_column->enableRowChecked) {
        // The value gives up the width of the check box slot, but its box never turns inside out:
        // content from 10 to 30 with a slot of 40 gets its left edge at min(30, 50) = 30 and a
        // width of 0.
        const double w = DataScaledCheckbox::side() + kCheckBoxGap;
        if (ltr)
            box.setLeft(std::min(box.right(), box.left() + w));
        else
            box.setRight(std::max(box.left(), box.right() - w));
    }
    // The value does not run under the picker button.
    if (m_look.button != Area::None)
        box.setRight(std::max(box.left(), std::min(box.right(), buttonBox().left())));
    return box;
}

void DataBaseCell::place()
{
    if (m_editor)
        m_editor->setGeometry(valueBox().toAlignedRect());
    if (m_imageBox) {
        const QRect box = contentBox().toAlignedRect();
        m_imageBox->setGeometry(box);
        // The picture is as wide as the column and as high as a row, centred on the box's height.
        const QSize size(qRound(m_column->width), qRound(stateManager().layoutState().rowHeight()));
        m_image->resize(size);
        // A picture higher than the box gets a negative top and is cut evenly: a box of 33 and a
        // picture of 45 give (33 - 45) / 2 = -6.
        m_image->move(0, (box.height() - m_image->height()) / 2);
    }
    if (m_additional) {
        const QRectF r = rect();
        // A plain widget without a layout has no valid size hint; it then fills the cell.
        QSize s = m_additional->sizeHint();
        if (!s.isValid())
            s = r.size().toSize();
        // Bounded to the cell, so a large widget does not cover its neighbours.
        s = s.boundedTo(r.size().toSize());
        const bool ltr = stateManager().layoutState().isLTR();
        const QPoint at(ltr ? qRound(r.left()) : qRound(r.right()) - s.width(), qRound(r.top()));
        m_additional->setGeometry(QRect(at, s));
    }
}

DataBaseCell::Area DataBaseCell::hitTest(const QPointF &pos) const
{
    const QRectF r = rect();
    if (!r.contains(pos))
        return Area::None;
    // The button is tested before the check box, so it wins where the two overlap in a narrow
    // column.
    if (m_look.button != Area::None && buttonBox().contains(pos))
        return m_look.button;
    // An open editor replaces the check box on screen, so clicks there count as content meanwhile.
    if (m_column->enableRowChecked && !wantsEditor() && checkBoxSlot().contains(pos))
        return Area::CheckBox;
    return Area::Content;
}

void DataBaseCell::paint(QPainter &p, const std::optional<DataTextStyle> &rowStyle) const
{
    const DataGridStateManager &g = stateManager();
    const DataGridStyleConfig &style = g.gridState().style();
    const Qt::LayoutDirection direction = g.layoutState().textDirection;
    const QRectF r = rect();
    switch (m_look.frame) {
    case DataCellFrame::CurrentEditing:
    case DataCellFrame::Current: {
        // The border stops one pixel short of the right edge; contentBox allows for the same
        // pixel.
        const QRectF border = r.adjusted(0, 0, -1, 0);
        if (m_look.frame == DataCellFrame::CurrentEditing)
            fillIf(p, border, style.editingCellColor);
        frameIf(p, border, style.activatedBorderColor);
        break;
    }
    case DataCellFrame::Selected:
    case DataCellFrame::SelectedWithoutFocus:
        fillIf(p, r, style.activatedColor);
        frameIf(p, r,
                m_look.frame == DataCellFrame::Selected ? style.activatedBorderColor : style.inactivatedBorderColor);
        break;
    case DataCellFrame::Plain:
        if (style.borderColor.isValid())
            drawDataEdge(p, r, dataEndEdge(direction), style.borderColor);
        break;
    }

    p.save();
    // Intersecting keeps the clip the caller has set and narrows it to this cell, so long texts
    // and custom painting stay inside. The restore at the end lifts it for the next cell.
    p.setClipRect(r, Qt::IntersectClip);
    DataCell *c = cell();
    // With an editor open, the check box and the value are left out, while the picker button below
    // is still drawn.
    if (!m_editor && c) {
        if (m_column->enableRowChecked) {
            const DataScaledCheckbox::Colors colors{style.iconColor, style.activatedBorderColor, style.checkedColor};
            const QRectF slot = checkBoxSlot();
            DataScaledCheckbox::paint(p, DataScaledCheckbox::boxIn(slot.adjusted(0, 0, 0, 0), direction),
                                      m_row->checked, colors);
        }
        // An image column without a renderer draws no text, since its picture is the child widget
        // made by syncWidgets.
        const bool image = m_column->type->kind() == DataColumnKind::Image;
        // A text style from the owner for the whole row colours every text of it.
        DataTextStyle ts = style.cellTextStyle;
        if (rowStyle && rowStyle->color.isValid())
            ts.color = rowStyle->color;
        const QRectF box = valueBox();
        if (m_column->renderer) {
            DataColumnRendererContext ctx{m_column.get(), m_rowIdx, m_row.get(), c};
            const DataCellView view = m_column->renderer(ctx);
            // A font is built only when the renderer or the row asks for something special;
            // otherwise the host's ready cell font is used.
            QFont font = view.fontSize || view.bold || view.italic || rowStyle ? dataTextFont(ts) : m_host.cellFont();
            // A pixel size must be above 0, so a size of 0.3, rounded to 0, is raised to 1.
            if (view.fontSize)
                font.setPixelSize(qMax(1, qRound(*view.fontSize)));
            if (view.bold)
                font.setWeight(QFont::Bold);
            font.setItalic(view.italic);
            // The renderer's colour comes first, then the row's, then that of the cell style.
            const QColor color = view.color.value_or(dataTextColor(ts));
            drawDataText(p, box, view.text, font, color,
                         dataTextAlignment(view.align.value_or(m_column->textAlign), direction));
            // Custom painting comes after the text and so lies on top of it.
            if (view.paint)
                view.paint(p, box);
        } else if (!image) {
            drawDataText(p, box, m_column->formattedValueForDisplay(c), rowStyle ? dataTextFont(ts) : m_host.cellFont(),
                         dataTextColor(ts), dataTextAlignment(m_column->textAlign, direction));
        }
    }
    if (m_look.button != Area::None) {
        const QColor color = style.iconColor.isValid() ? style.iconColor : currentTheme().components.textColor;
        p.setFont(IconFont::font(kButtonIconSize));
        p.setPen(color);
        p.drawText(buttonBox(), Qt::AlignCenter,
                   IconFont::glyph(m_look.button == Area::DateButton ? kDateGlyph : kSelectGlyph));
    }
    p.restore();
}

QString DataBaseCell::toolTip() const
{
    // The renderer runs again here because paint keeps no result, so it is called for tool tips as
    // well as for painting.
    if (!m_column->renderer)
        return QString();
    DataColumnRendererContext ctx{m_column.get(), m_rowIdx, m_row.get(), cell()};
    return m_column->renderer(ctx).toolTip;
}

void DataBaseCell::addGesture(DataGridGestureType type, const QPointF &globalPos)
{
    DataCell *c = cell();
    DataGridEventManager *events = stateManager().eventManager();
    // Gestures end quietly here when the row has no cell for the column or the grid has no event
    // manager.
    if (!c || !events)
        return;
    events->addEvent(std::make_shared<DataGridCellGestureEvent>(type, globalPos, c, m_column, m_rowIdx));
}

void DataBaseCell::tapUp(const QPointF &globalPos)
{
    // Sent whether or not the owner has set a callback, unlike the other gestures.
    addGesture(DataGridGestureType::OnTapUp, globalPos);
}

void DataBaseCell::longPress()
{
    // A long press shares the callback of the secondary tap, so one handler serves both.
    if (!stateManager().gridState().callbacks().onRowSecondaryTap)
        return;
    // The owner's menu opens under the cell.
    QWidget *host = m_host.hostWidget();
    addGesture(DataGridGestureType::OnLongPressTap, host->mapToGlobal(rect().bottomLeft()));
}

void DataBaseCell::doubleTap(const QPointF &globalPos)
{
    // Without a callback no event is queued at all.
    if (stateManager().gridState().callbacks().onRowDoubleTap)
        addGesture(DataGridGestureType::OnDoubleTap, globalPos);
}

void DataBaseCell::secondaryTap(const QPointF &globalPos)
{
    if (stateManager().gridState().callbacks().onRowSecondaryTap)
        addGesture(DataGridGestureType::OnSecondaryTap, globalPos);
}

void DataBaseCell::toggleChecked()
{
    if (!m_column->enableRowChecked)
        return;
    // The change goes through the row state instead of setting the row's flag here.
    stateManager().rowState().setRowChecked(*m_row, !m_row->checked);
}

void DataBaseCell::openPicker(Area button)
{
    DataCell *c = cell();
    // The button must still be the one in the current look: a date button no longer opens its
    // dialog once the cell has become read-only and the look has been re-read.
    if (!c || button != m_look.button)
        return;
    if (button == Area::DateButton)
        DataColumnPickersView::popDateDialog(stateManager(), c, m_column, m_host.hostWidget());
    else if (button == Area::SelectButton)
        DataColumnPickersView::popSelectList(stateManager(), c, m_column, m_host.hostWidget(), rect().toAlignedRect());
}

QString DataBaseCell::imageSaveFileName(const DataRow &row)
{
    auto text = [&row](const char *field) {
        const DataCell *c = row.cellById(dataFieldId(QString::fromLatin1(field)));
        return c && c->value().isValid() && !c->value().isNull() ? c->value().toString() : QString();
    };
    // Code and name are joined without a separator, so "A1" and "Shoe" give "A1Shoe". A row with
    // neither gets a random name, which keeps saved pictures from sharing an empty one.
    const QString name = text("code") + text("name");
    return name.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : name;
}
