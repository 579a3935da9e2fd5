/*
 * Shows a page for picking records from a paged server list, with a search box, recent searches
 * and recent visits above the rows. A search or a scroll to the end goes through getList, which
 * asks PagedLoad whether a request may start, then hands the answer to appendRecords. That keeps
 * the records and the list's row views in step, so a row index coming back from a tap finds its
 * record. The list paints and hit-tests rows itself from one table of row tops. After a change of
 * state the page calls redraw, which derives visibility, texts and the footer afresh. A choice
 * ends in close, whose result select hands to the waiting caller.
 */
#include "widgets/list/super_selector.h"

#include "network/api_request.h"
#include "services/permission_util.h"
#include "util/prefs.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/list_footer.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kScanGlyph = 0xE645;
constexpr int kCheckGlyph = 0xE61A;
// The padding inside a row's button (sideways, up and down) and the gap between two buttons.
const QSize kButtonPadding{12, 5};
constexpr int kButtonSpacing = 10;
constexpr int kBinGlyph = 0xE70A;
const QString kSearchSuffix = QStringLiteral("_searchStr");

QString memberText(const Json &record, const QString &key)
{
    return key.isEmpty() || !record.is_object() ? QString() : jsonMemberText(record, key.toStdString());
}

// The pointer leads into record itself: it holds only while that record lives and is not changed.
const Json *memberOf(const Json &record, const QString &key)
{
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key.toStdString());
    return it == record.end() ? nullptr : &*it;
}

// Two records that both lack the key count as the same, because both pointers are null; when just
// one lacks it they differ.
bool sameMember(const Json &a, const Json &b, const QString &key)
{
    const Json *x = memberOf(a, key);
    const Json *y = memberOf(b, key);
    return x && y ? *x == *y : x == y;
}

// The marker pairs a row's text may hold: markHits wraps search hits in the first one. Measuring,
// painting and plain text all split with this same list; a marker known to just one of them would
// make button widths and drawn text disagree.
QList<MarkerText> rowMarkers(const SuperSelectorStyle &s)
{
    return {MarkerText(QStringLiteral("┋"), RichTextStyle{s.textSize, 700, s.hit}),
            MarkerText(QStringLiteral("‡"), RichTextStyle{s.captionSize, std::nullopt, s.caption})};
}

QLabel *styledLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color)
{
    return buttonLabel(text, TextStyle{size, weight, color});
}

// A child widget paints its palette's window colour only with autoFillBackground on, so both
// settings are needed for the line to show.
QWidget *divider(const QColor &color)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    return line;
}

// The search box in the centre of the title bar takes what room the bar leaves it.
class WideTitle : public QWidget
{
public:
    WideTitle(QWidget *child, int height)
    {
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(child);
        setFixedHeight(height);
    }
    QSize sizeHint() const override { return {4000, height()}; }
};

} // namespace

// Takes the colours from the theme as it is at this call; fields not set here keep the struct's
// own defaults.
SuperSelectorStyle SuperSelectorStyle::fromTheme()
{
    const ThemeData &t = currentTheme();
    SuperSelectorStyle s;
    s.text = t.components.textColor;
    s.primary = t.primary;
    s.card = t.page.card;
    s.divider = t.components.dividerLine;
    s.overlay = t.page.rowOverlay;
    s.chip = t.page.pageBackground;
    return s;
}

// The list.

SuperSelectorList::SuperSelectorList(const SuperSelectorStyle &style, QWidget *parent)
    : QAbstractScrollArea(parent), m_style(style)
{
    // Measured once: the row heights, and through them m_tops, are built on this value.
    m_lineHeight = QFontMetrics(sysFont(m_style.textSize)).lineSpacing();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, m_style.card);
    viewport()->setPalette(pal);
    ListFooterOptions footer;
    footer.height = m_style.footerHeight;
    // The footer is a real child of the viewport while the rows are only painted, so
    // updateGeometry and scrollContentsBy have to move it by hand.
    m_footer = new ListFooter(footer, viewport());
    // m_tops holds one entry more than there are rows: entry i is the top of row i and the last is
    // the bottom of the rows. Rows 41 and 61 high give 0, 41, 102. The leading 0 must be there
    // even without rows, as last() is read unconditionally.
    m_tops = {0};
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(currentTheme().page.longPressMs);
    // The press may have lost its row by now, as clearRows sets m_pressed to -1. The flag is set
    // before the signal, so that the release which follows is not taken for a tap as well.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_pressed < 0)
            return;
        m_longPressed = true;
        Q_EMIT rowLongPressed(m_pressed);
    });
    // This also fires when a shrinking range pulls the value down, for example when a scrolled
    // list is cleared. A receiver must therefore expect reachedEnd in the middle of clearRows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= verticalScrollBar()->maximum())
            Q_EMIT reachedEnd();
    });
    updateGeometry();
}

void SuperSelectorList::clearRows()
{
    // Rows and tops are reset together before updateGeometry, because changing the scroll range
    // there can emit signals and the list must be consistent by then. The three row indices go
    // too, since they would point at rows that no longer exist.
    m_rows.clear();
    m_tops = {0};
    m_current = m_hover = m_pressed = -1;
    updateGeometry();
}

int SuperSelectorList::rowHeight(const SelectorRowView &row) const
{
    // Lines are cut, not wrapped: a row's height is known without laying it out, so appending a
    // page measures only the page.
    if (!row.shown.buttons.isEmpty())
        return 2 * m_style.rowPadding + m_lineHeight + 2 * kButtonPadding.height() + 1;
    // Text of three lines under a maxLines of 2 counts as 2, and an empty text still takes one
    // line.
    const int lines = qBound(1, int(row.shown.text.count(QLatin1Char('\n'))) + 1, m_style.maxLines);
    // The extra pixel at the bottom is the divider's. Painting and hit boxes centre on the height
    // less one for that reason.
    return 2 * m_style.rowPadding + lines * m_lineHeight + 1;
}

void SuperSelectorList::appendRows(const QList<SelectorRowView> &rows)
{
    for (const SelectorRowView &row : rows) {
        m_rows.push_back(row);
        // Each top builds on the one before, so the rows already there keep their positions and
        // the scroll offset stays true while pages are added.
        m_tops.append(m_tops.last() + rowHeight(row));
    }
    updateGeometry();
}

int SuperSelectorList::contentHeight() const
{
    return m_tops.last() + m_style.footerHeight;
}

// Hides QWidget::updateGeometry, which does something else: this one refits the scroll range and
// the footer to the rows and the viewport. It has to run after any change to m_tops or to the
// viewport's size.
void SuperSelectorList::updateGeometry()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(page);
    bar->setSingleStep(50);
    // Content 1000 high in a viewport of 600 scrolls from 0 to 400; content that fits gets the
    // range 0 to 0. The footer is placed after this line because setRange may clamp the value it
    // is placed by.
    bar->setRange(0, qMax(0, contentHeight() - page));
    m_footer->setGeometry(0, m_tops.last() - bar->value(), viewport()->width(), m_style.footerHeight);
    viewport()->update();
}

void SuperSelectorList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometry();
}

// The deltas are not needed: positions are worked out from the bar's value, so the footer is set
// absolutely and the rows are painted anew.
void SuperSelectorList::scrollContentsBy(int, int)
{
    m_footer->move(0, m_tops.last() - verticalScrollBar()->value());
    viewport()->update();
}

// In viewport coordinates, so a row scrolled out above has a negative top. An index outside the
// rows gives a null rectangle, which the callers test for; a valid one can read m_tops[row + 1]
// because of the extra last entry.
QRect SuperSelectorList::rowRect(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const int top = m_tops[row] - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), m_tops[row + 1] - m_tops[row]);
}

int SuperSelectorList::rowAt(QPoint pos) const
{
    if (!viewport()->rect().contains(pos))
        return -1;
    const int y = pos.y() + verticalScrollBar()->value();
    // Finds the first top beyond y and steps back one. With tops 0, 41, 82 a y of 41 stops at 82,
    // index 2, so the row is 1. A y of 90, in the footer, runs to the end and gives 2, which is no
    // row and becomes -1.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    const int row = int(it - m_tops.begin()) - 1;
    return row >= 0 && row < int(m_rows.size()) ? row : -1;
}

// The boxes of a row's buttons in viewport coordinates, used both to paint them and to find the
// tapped one, so the two cannot drift apart. Empty for a row out of range or without buttons.
QList<QRect> SuperSelectorList::buttonRects(int row) const
{
    QList<QRect> out;
    const QRect box = rowRect(row);
    if (box.isNull())
        return out;
    const QFontMetrics metrics(sysFont(m_style.textSize));
    const int height = m_lineHeight + 2 * kButtonPadding.height();
    const int top = box.top() + (box.height() - 1 - height) / 2;
    int left = box.left() + m_style.rowPadding;
    for (const QString &button : m_rows[row].shown.buttons) {
        QString plain;
        // The width is measured on the text without its markers, as those are not drawn. A plain
        // text 30 wide makes a button of 30 + 2 * 12 = 54, and the next one starts 64 further
        // right.
        for (const MarkedSpan &span : splitMarked(button, rowMarkers(m_style)))
            plain += span.text;
        const int width = metrics.horizontalAdvance(plain) + 2 * kButtonPadding.width();
        out << QRect(left, top, width, height);
        left += width + kButtonSpacing;
    }
    return out;
}

// The index of the button under pos, or -1 in the gaps and the padding around the buttons.
int SuperSelectorList::buttonAt(int row, QPoint pos) const
{
    const QList<QRect> boxes = buttonRects(row);
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i).contains(pos))
            return i;
    return -1;
}

// The row's content as one plain string with the markers taken out, in the order buttons, text,
// stopped note, trailing text, tag; empty for an index out of range.
QString SuperSelectorList::rowText(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const SelectorRowView &r = m_rows[row];
    QString text;
    for (const QString &button : r.shown.buttons) {
        if (!text.isEmpty())
            text += QStringLiteral(" | ");
        for (const MarkedSpan &span : splitMarked(button, rowMarkers(m_style)))
            text += span.text;
    }
    for (const MarkedSpan &span : splitMarked(r.shown.text, rowMarkers(m_style)))
        text += span.text;
    if (r.stopped)
        text += QStringLiteral(" | ") + tt(QStringLiteral("停用"));
    if (!r.shown.trailing.isEmpty())
        text += QStringLiteral(" | ") + r.shown.trailing;
    if (r.marks.tag)
        text += QStringLiteral(" | ") + r.marks.tag->text;
    return text;
}

void SuperSelectorList::setCurrentRow(int row)
{
    if (m_rows.empty())
        return;
    // Clamping lets the arrow keys pass m_current + 1 or - 1 unchecked: with no current row yet,
    // -1, both Down and Up end on row 0, and at either end of the list the current row stays.
    m_current = qBound(0, row, int(m_rows.size()) - 1);
    const QRect box = rowRect(m_current);
    QScrollBar *bar = verticalScrollBar();
    // Scrolls by just what is hidden. In a viewport 600 high, a row whose bottom is at 620 moves
    // the bar by 620 - 600 + 1 = 21, which puts its last pixel at 599, the last visible one.
    if (box.top() < 0)
        bar->setValue(bar->value() + box.top());
    else if (box.bottom() >= viewport()->height())
        bar->setValue(bar->value() + box.bottom() - viewport()->height() + 1);
    viewport()->update();
}

void SuperSelectorList::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect dirty = event->rect();
    const int scroll = verticalScrollBar()->value();
    // Only the rows that meet the dirty area are laid out and drawn.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end(), dirty.top() + scroll);
    // Starts at the row that holds the top of the dirty area, found as in rowAt, and stops at the
    // first row below it. The cost therefore follows the visible rows and not the length of the
    // list.
    for (int row = qMax(0, int(first - m_tops.begin()) - 1); row < int(m_rows.size()); ++row) {
        const QRect box = rowRect(row);
        if (box.top() > dirty.bottom())
            break;
        paintRow(p, row, box);
    }
}

// Works inwards from both sides: the check mark and the icon move left forward, the tag and the
// notes pull right back, and the text gets what remains between them. The order of these steps is
// thus the order on screen.
void SuperSelectorList::paintRow(QPainter &p, int row, const QRect &box) const
{
    const SelectorRowView &r = m_rows[row];
    const bool chosen = m_wrap && m_selected && m_selected(row);
    // A row shows the overlay while pressed, hovered, or current with the keyboard focus here. The
    // fill leaves out the bottom pixel, which belongs to the divider.
    if (m_wrap && (row == m_pressed || row == m_hover || (row == m_current && hasFocus())))
        p.fillRect(box.adjusted(0, 0, 0, -1), m_style.overlay);
    int left = box.left() + m_style.rowPadding;
    int right = box.right() - m_style.rowPadding;
    const int middle = box.top() + (box.height() - 1) / 2;
    if (m_showCheck && chosen) {
        p.setFont(IconFont::font(m_style.checkSize));
        p.setPen(m_style.primary);
        p.drawText(QRect(left, middle - m_style.checkSize / 2, m_style.checkSize, m_style.checkSize), Qt::AlignCenter,
                   IconFont::glyph(kCheckGlyph));
        // iconRect adds the same width under the same condition; change both together or the icon
        // will lie over the check mark.
        left += m_style.checkSize + 6;
    }
    const QFont noteFont = sysFont(m_style.trailingSize);
    const QFontMetrics notes(noteFont);
    // Draws a note against the right edge and moves that edge, captured by reference, for the next
    // one. With right at 300 a note 40 wide is drawn from 260, and right becomes 252. The first
    // call is therefore the rightmost note.
    auto note = [&](const QString &text, const QColor &color) {
        const int w = notes.horizontalAdvance(text);
        p.setFont(noteFont);
        p.setPen(color);
        p.drawText(QRect(right - w, box.top(), w, box.height() - 1), Qt::AlignVCenter | Qt::AlignRight, text);
        right -= w + 8;
    };
    if (r.marks.tag) {
        const QRect tag = tagRect(row);
        paintTag(p, *r.marks.tag, tag);
        right = tag.left() - 8;
    }
    if (!r.shown.trailing.isEmpty())
        note(r.shown.trailing, m_style.caption);
    if (r.stopped)
        note(tt(QStringLiteral("停用")), m_style.stopped);
    if (const QRect icon = iconRect(row); !icon.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(icon, r.icon);
        p.restore();
        // QRect::right() is the last pixel inside the rectangle, so one is added before the gap.
        left = icon.right() + 1 + m_style.iconGap;
    }

    // A row with buttons shows them in place of the text, and iconRect gives such a row no icon.
    // The branch returns early, so it has to draw its own divider.
    if (!r.shown.buttons.isEmpty()) {
        const QList<QRect> boxes = buttonRects(row);
        for (int i = 0; i < boxes.size(); ++i) {
            const QRect &b = boxes.at(i);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(m_style.primary, 1));
            p.setBrush(m_style.chip);
            // A pen one pixel wide straddles the outline. Half a pixel of inset puts the stroke on
            // whole pixels and keeps it within the button's box.
            p.drawRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            MarkedTextLayout label;
            label.setContent(r.shown.buttons.at(i), rowMarkers(m_style), RichTextStyle{m_style.textSize, 400, m_style.text});
            const QSizeF size = label.layout(b.width());
            label.draw(&p, QPointF(b.left() + (b.width() - size.width()) / 2, b.top() + (b.height() - size.height()) / 2));
            p.restore();
        }
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), m_style.divider);
        return;
    }

    MarkedTextLayout text;
    const RichTextStyle base{m_style.textSize, chosen ? 700 : 400, chosen ? m_style.primary : m_style.text};
    text.setContent(r.shown.text, rowMarkers(m_style), base);
    MarkedTextLayout::Wrapping wrapping;
    // Without soft wrapping a line breaks only where the text holds a newline. rowHeight counts on
    // this when it takes the height from the number of newlines.
    wrapping.softWrap = false;
    wrapping.maxLines = m_style.maxLines;
    wrapping.overflow = TextOverflow::Ellipsis;
    text.setWrapping(wrapping);
    // Wide notes can leave no room or even push right past left, so the layout gets a width of at
    // least 1. The clip below then has width 0 and nothing of the text is drawn.
    const QSizeF size = text.layout(qMax(1, right - left));
    p.save();
    p.setClipRect(QRect(left, box.top(), qMax(0, right - left), box.height()));
    text.draw(&p, QPointF(left, middle - size.height() / 2));
    p.restore();
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), m_style.divider);
}

// Flush with the right padding and centred above the divider; null for a row without a tag.
// paintRow takes the left edge of this box as the new limit for the notes and the text.
QRect SuperSelectorList::tagRect(int row) const
{
    const QRect box = rowRect(row);
    if (box.isNull() || !m_rows[row].marks.tag)
        return {};
    const QFontMetrics metrics(sysFont(m_style.tagTextSize));
    const QSize pad = m_style.tagPadding;
    const int w = metrics.horizontalAdvance(m_rows[row].marks.tag->text) + 2 * pad.width();
    const int h = metrics.height() + 2 * pad.height();
    return QRect(box.right() - m_style.rowPadding - w, box.top() + (box.height() - 1 - h) / 2, w, h);
}

// Null for a row that is out of range, has no picture, or shows buttons. The left edge has to
// follow what paintRow does before it draws the icon.
QRect SuperSelectorList::iconRect(int row) const
{
    const QRect box = rowRect(row);
    if (box.isNull() || m_rows[row].icon.isNull() || !m_rows[row].shown.buttons.isEmpty())
        return {};
    const QPixmap &icon = m_rows[row].icon;
    int left = box.left() + m_style.rowPadding;
    if (m_showCheck && m_wrap && m_selected && m_selected(row))
        left += m_style.checkSize + 6;
    // The picture keeps its proportions at the icon's width.
    const int w = m_style.iconSize;
    // A picture of 40 by 20 at an icon size of 24 becomes 24 * 20 / 40 = 12 high. A very flat
    // picture still gets one pixel.
    const int h = icon.width() > 0 ? qMax(1, w * icon.height() / icon.width()) : w;
    const int middle = box.top() + (box.height() - 1) / 2;
    return QRect(left, middle - h / 2, w, h);
}

void SuperSelectorList::paintTag(QPainter &p, const SelectorTag &tag, const QRect &at) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tag.border ? QPen(*tag.border, 1) : QPen(Qt::NoPen));
    p.setBrush(tag.fill ? QBrush(*tag.fill) : QBrush(Qt::NoBrush));
    // A corner can be no rounder than a half circle: a tag 16 high with a tagRadius of 20 is drawn
    // with 8.
    const qreal radius = qMin(m_style.tagRadius, at.height() / 2.0);
    const QRectF shape = tag.border ? QRectF(at).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(at);
    p.drawRoundedRect(shape, radius, radius);
    p.setFont(sysFont(m_style.tagTextSize));
    p.setPen(tag.color);
    p.drawText(at, Qt::AlignCenter, tag.text);
    p.restore();
}

// Turns mouse events on the viewport into row signals. A case that returns true has used the event
// up; one that breaks lets the base class have it too. With wrapping off, presses are left to the
// base class and no row reacts.
bool SuperSelectorList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !m_wrap)
            break;
        // A press beside the rows gives -1 and is still used up here, but starts no long press and
        // leads to no tap on release.
        m_pressed = rowAt(me->position().toPoint());
        m_pressPos = me->position().toPoint();
        m_longPressed = false;
        if (m_pressed >= 0)
            m_longPress.start();
        viewport()->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || m_pressed < 0)
            break;
        // Cleared before a signal goes out, so that a slot which rebuilds the list finds no press
        // under way.
        const int pressed = std::exchange(m_pressed, -1);
        m_longPress.stop();
        viewport()->update();
        // A tap needs press and release on the same row: pressed on row 3 and released over row 4
        // does nothing. A press that already counted as a long press does nothing more either.
        if (!m_longPressed && rowAt(me->position().toPoint()) == pressed) {
            // A row of buttons answers only a tap on one of them.
            if (!m_rows[pressed].shown.buttons.isEmpty()) {
                if (const int button = buttonAt(pressed, me->position().toPoint()); button >= 0)
                    Q_EMIT buttonTapped(pressed, button);
            } else {
                Q_EMIT rowTapped(pressed);
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const int hover = m_wrap ? rowAt(me->position().toPoint()) : -1;
        // Moving as far as a drag ends the wait for a long press only; releasing on the same row
        // is still a tap.
        if (m_pressed >= 0 &&
            (me->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_longPress.stop();
        if (hover != m_hover) {
            m_hover = hover;
            viewport()->update();
        }
        break;
    }
    case QEvent::Leave:
        m_hover = -1;
        viewport()->update();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Moves the current row with Up and Down and taps it with Enter. On a row of buttons Enter stands
// for the first button, as the keyboard cannot point at one. Without a current row, or with
// wrapping off, Enter goes on to the base class.
void SuperSelectorList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        setCurrentRow(m_current + 1);
        return;
    case Qt::Key_Up:
        setCurrentRow(m_current - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_wrap && m_current >= 0 && m_current < int(m_rows.size())) {
            if (m_rows[m_current].shown.buttons.isEmpty())
                Q_EMIT rowTapped(m_current);
            else
                Q_EMIT buttonTapped(m_current, 0);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// The page.

QString SuperSelector::markHits(const QString &text, const QString &search)
{
    // An empty search would be found at every position with length 0, so the loop below would
    // never move on.
    if (search.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(search, from, Qt::CaseInsensitive)) {
        // The hit is cut from the text and not from the search, so its own letter case survives:
        // "Abcab" searched for "ab" becomes "┋Ab┋c┋ab┋". The next search starts behind the hit, so
        // hits never overlap.
        out += text.mid(from, at - from) + QStringLiteral("┋") + text.mid(at, search.size()) + QStringLiteral("┋");
        from = at + search.size();
    }
    return out + text.mid(from);
}

// The page size is raised to at least 1, because PagedLoad treats 0 as a list without pages:
// keepPage would cut nothing, and advance would never find an answer too short.
SuperSelector::SuperSelector(UiSelectorOptions options, RowMarks marks, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_marks(std::move(marks)),
      m_style(SuperSelectorStyle::fromTheme()), m_paging(qMax(1, m_options.pageSize))
{
    setObjectName(QStringLiteral("superSelector"));
    setWindowTitle(m_options.title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_style.card);
    setPalette(pal);
    // Must come before the list is made, as the list is given m_style in its constructor.
    if (m_options.hitColor)
        m_style.hit = QColor::fromRgba(*m_options.hitColor);
    if (m_options.selectedItems)
        m_selectItemList = *m_options.selectedItems;

    // Without a recentKey nothing is read from the preferences or written to them by the save
    // functions, and both recent lists start empty.
    if (!m_options.recentKey.isEmpty()) {
        Prefs &prefs = Prefs::getInstance();
        m_recentVisits = prefs.getObjectList(m_options.recentKey).value_or(QList<Json>());
        // Split at every comma: a search that held one comes back as several. An empty piece
        // would be a chip without text.
        m_recentSearches = prefs.getString(m_options.recentKey + kSearchSuffix)
                               .value_or(QString())
                               .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildTitleBar(root);
    root->addWidget(buildRecentSearches());
    root->addWidget(buildRecentVisits());
    root->addWidget(divider(m_style.divider));

    m_list = new SuperSelectorList(m_style);
    m_list->setObjectName(QStringLiteral("selectorList"));
    m_list->setWrapItem(m_options.wrapItem);
    m_list->setShowCheck(m_options.multiple);
    // The list asks by row index while it paints. The bound matters because getList empties
    // m_records a step before the list's own rows.
    m_list->setSelectedTest([this](int row) { return row < int(m_records.size()) && isSelected(m_records[row]); });
    connect(m_list, &SuperSelectorList::rowTapped, this, [this](int row) {
        if (row < int(m_records.size()))
            chooseRow(m_records[row]);
    });
    connect(m_list, &SuperSelectorList::buttonTapped, this, [this](int row, int button) {
        if (row < int(m_records.size()))
            chooseButton(m_records[row], button); // not awaited
    });
    connect(m_list, &SuperSelectorList::rowLongPressed, this, [this](int row) {
        // A copy: the caller may reload the list from its callback.
        if (row < int(m_records.size()) && m_options.onItemLongPress)
            m_options.onItemLongPress(Json(m_records[row]));
    });
    // The signal can come repeatedly at the end of the list; while a load runs PagedLoad::start
    // turns the extra requests down.
    connect(m_list, &SuperSelectorList::reachedEnd, this, [this] {
        if (!m_paging.noMore)
            getList(false);
    });
    m_body = new QStackedWidget;
    // The order fixes the indices redraw uses: 0 is the list, 1 the page for nothing found.
    m_body->addWidget(new MousePanScroll(m_list, m_list));
    m_body->addWidget(buildNotFound());
    root->addWidget(m_body, 1);

    // redraw reads the search box, both recent sections, the list, the stack and the add label, so
    // it can run only once all of them are built.
    redraw();
    // Runs as far as the request and returns here; the rows come in later through the event loop.
    // With autoLoad off the list stays empty until something asks for rows.
    if (m_options.autoLoad)
        getList(true);
}

SuperSelector::~SuperSelector() = default;

// Opens the page as a route and resumes when that route ends. Leaving without a choice yields an
// invalid result and so none. With multiple set, a confirmed choice is one JSON array of the
// chosen records.
QCoro::Task<std::optional<Json>> SuperSelector::select(UiSelectorOptions options, RowMarks marks)
{
    const QVariant result = co_await Routes::inst().to(new SuperSelector(std::move(options), std::move(marks)));
    if (!result.isValid() || !result.canConvert<Json>())
        co_return std::nullopt;
    co_return result.value<Json>();
}

void SuperSelector::buildTitleBar(QVBoxLayout *root)
{
    auto *bar = new statepage::AppBar(this);
    m_appBar = bar;
    TextEditor::Params p;
    p.hintText = m_options.hint.value_or(
        ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("编号")), tt(QStringLiteral("名称"))}));
    p.font = sysFont(14.2);
    p.textAlign = Qt::AlignHCenter;
    p.showClear = true;
    p.selectAllOnFocus = true;
    p.textInputAction = TextInputAction::Next;
    p.height = m_style.searchHeight;
    p.onChange = [this](const QString &text) { onTextChanged(text); };
    m_searchBox = new TextEditor(std::move(p));
    m_searchBox->setObjectName(QStringLiteral("selectorSearch"));
    // Lets eventFilter see the Down key before the text field uses it.
    m_searchBox->field()->installEventFilter(this);

    QList<QWidget *> actions;
    ExIconButton::Params scan;
    scan.icon = kScanGlyph;
    scan.iconSize = 24;
    scan.color = m_style.text;
    scan.onPressed = [this] { scanCode(); };
    auto *scanButton = new ExIconButton(std::move(scan));
    scanButton->setObjectName(QStringLiteral("selectorScan"));
    actions << scanButton;
    if (m_options.multiple) {
        ExIconButton::Params confirm;
        confirm.icon = kCheckGlyph;
        confirm.color = m_style.primary;
        // The button shows this label, but the page keeps the pointer so that redraw can write the
        // number chosen. Pages for a single choice have no such label, which is why redraw tests
        // it.
        m_confirmText = styledLabel(QString(), 13, QFont::Bold, m_style.primary);
        confirm.text = m_confirmText;
        confirm.infoStyle = ButtonInfoStyle::RIT;
        confirm.onPressed = [this] { confirmMultiple(); };
        confirm.onLongPress = [this] { clearSelection(); };
        m_confirm = new ExIconButton(std::move(confirm));
        m_confirm->setObjectName(QStringLiteral("selectorConfirm"));
        actions << m_confirm;
    }
    bar->setContent(new WideTitle(m_searchBox, m_style.searchHeight), actions, true, 0);
    connect(bar, &statepage::AppBar::backRequested, this, [this] { close(QVariant()); });
    root->addWidget(bar);
}

// The layout is returned without a parent. The caller adds it to its own column, which also hands
// the title and the button to that column's widget.
QHBoxLayout *SuperSelector::sectionHeader(const QString &title, const QString &binName, std::function<void()> onClear)
{
    auto *header = new QHBoxLayout;
    header->addWidget(styledLabel(title, 14.2, QFont::Bold, m_style.text));
    header->addStretch(1);
    ExIconButton::Params bin;
    bin.icon = kBinGlyph;
    bin.color = m_style.caption;
    bin.onPressed = std::move(onClear);
    auto *binButton = new ExIconButton(std::move(bin));
    binButton->setObjectName(binName);
    header->addWidget(binButton);
    return header;
}

QWidget *SuperSelector::buildRecentSearches()
{
    m_searchSection = new QWidget;
    m_searchSection->setObjectName(QStringLiteral("recentSearches"));
    auto *col = new QVBoxLayout(m_searchSection);
    col->setContentsMargins(m_style.rowPadding, 8, m_style.rowPadding, 8);
    col->setSpacing(6);
    // The stored list is overwritten with the empty one as well, otherwise the searches would be
    // back the next time the page opens. redraw then hides the section.
    col->addLayout(sectionHeader(tt(QStringLiteral("最近搜索")), QStringLiteral("clearRecentSearches"), [this] {
        m_recentSearches.clear();
        storeSearches();
        redraw();
    }));
    m_searchChips = new QWidget;
    auto *row = new QHBoxLayout(m_searchChips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_style.chipSpacing);
    MousePanScrollViewOptions o;
    o.scrollDirection = Qt::Horizontal;
    auto *scroll = new MousePanScrollView(m_searchChips, o);
    scroll->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(m_style.chipHeight);
    col->addWidget(scroll);
    return m_searchSection;
}

QWidget *SuperSelector::buildRecentVisits()
{
    m_visitSection = new QWidget;
    m_visitSection->setObjectName(QStringLiteral("recentVisits"));
    auto *col = new QVBoxLayout(m_visitSection);
    col->setContentsMargins(m_style.rowPadding, 8, m_style.rowPadding, 10);
    col->setSpacing(6);
    col->addLayout(sectionHeader(tt(QStringLiteral("最近访问")), QStringLiteral("clearRecentVisits"), [this] {
        m_recentVisits.clear();
        Prefs::getInstance().putObjectList(m_options.recentKey, {});
        redraw();
    }));
    m_visitChips = new QWidget;
    // rebuildVisitChips reaches this layout through m_visitChips->layout(), so no pointer to it is
    // kept.
    new WrapLayout(m_style.chipSpacing, m_style.chipSpacing, m_visitChips);
    col->addWidget(m_visitChips);
    return m_visitSection;
}

QWidget *SuperSelector::buildNotFound()
{
    m_notFound = new QWidget;
    m_notFound->setObjectName(QStringLiteral("selectorNotFound"));
    auto *col = new QVBoxLayout(m_notFound);
    col->setContentsMargins(20, 40, 20, 20);
    col->setSpacing(12);
    auto *none = styledLabel(tt(QStringLiteral("没有找到")), 14.2, QFont::Normal, m_style.caption);
    col->addWidget(none, 0, Qt::AlignHCenter);
    ExIconButton::Params add;
    m_addText = styledLabel(QString(), 14.2, QFont::Normal, m_style.primary);
    add.text = m_addText;
    add.padding = QMargins(10, 6, 10, 6);
    // Hands over the text as it stands in the box when pressed, which may be newer than the last
    // search. redraw shows this page only when onAdd is set.
    add.onPressed = [this] {
        if (m_options.onAdd)
            m_options.onAdd(m_searchBox->text());
    };
    auto *button = new ExIconButton(std::move(add));
    button->setObjectName(QStringLiteral("selectorAdd"));
    col->addWidget(button, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return m_notFound;
}

void SuperSelector::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Decided on showing and not in the constructor, since the page gets its navigator as parent
    // only when it is opened. As the sole route it has nothing to go back to, so the button is
    // hidden.
    if (auto *nav = qobject_cast<RouteNavigator *>(parentWidget()))
        m_appBar->setBackVisible(nav->depth() > 1);
}

void SuperSelector::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(QVariant());
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SuperSelector::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search box walks into the list.
    if (watched == m_searchBox->field() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_list->rowCount() > 0) {
        // Focus comes first so that the row is painted as current, which paintRow does only for a
        // focused list. Returning true keeps the key from the text field.
        m_list->setFocus();
        m_list->setCurrentRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SuperSelector::onTextChanged(const QString &text)
{
    // Every change waits its own pause; only the change that ends the last pending one searches.
    ++m_pendingChanges;
    // Typing "a", "ab", "abc" quickly makes the count 3. The pauses end one by one and take it to
    // 2, 1 and 0, so only the one carrying "abc" searches. The guarded pointer covers a page that
    // is gone before its pause ends.
    const QPointer<SuperSelector> self(this);
    auto ended = [self, text] {
        if (!self)
            return;
        if (--self->m_pendingChanges == 0 && !text.isEmpty())
            self->getList(true, text);
    };
    // When startPause is set it takes the place of the timer, and has to call the function it is
    // given exactly once, or the count never returns to 0.
    if (startPause)
        startPause(kSearchPauseMs, this, std::move(ended));
    else
        QTimer::singleShot(kSearchPauseMs, this, std::move(ended));
    // An emptied box reloads at once. Its own pause still runs and is counted, but ends without a
    // second load because its text is empty.
    if (text.isEmpty())
        getList(true, QString());
    redraw();
}

// Loads the next page, or starts again from page 1 with reset. Leaving searchStr out keeps the
// search in force, which further pages and held resets rely on; an empty string ends the search.
QCoro::Task<void> SuperSelector::getList(bool reset, std::optional<QString> searchStr)
{
    // Stored before start() may turn the call down: a reset held back by a running load carries no
    // text of its own and later uses what stands here.
    if (searchStr)
        m_searchText = *searchStr;
    const std::optional<int> page = m_paging.start(reset);
    if (!page) {
        redraw();
        co_return;
    }
    // The old rows go only once a new load may really start. start() has already set loading, so a
    // reachedEnd set off by clearing the list finds a load running and sends no request.
    if (reset) {
        m_records.clear();
        m_list->clearRows();
    }
    redraw();
    // The caller's parameters are copied first and the page's own fields written over them, so
    // page, page_size and, with a search, q win over equal names. Parameters that are no JSON
    // object are dropped.
    Json query = m_options.extraParams.is_object() ? m_options.extraParams : Json::object();
    query["page"] = *page;
    query["page_size"] = m_paging.pageSize;
    if (!m_searchText.isEmpty())
        query["q"] = m_searchText.toStdString();
    // The page may be destroyed while the request runs; no member may be touched after the wait
    // before this pointer is tested.
    const QPointer<SuperSelector> self(this);
    const ApiAnswer<Json> answer = co_await apiRequest<Json>(Method::GET, m_options.apiPath, std::move(query));
    if (!self)
        co_return;
    // A reset asked for meanwhile overtakes this answer: nothing of it is shown.
    if (m_paging.arrived()) {
        QList<Json> received = dataRows(answer);
        m_paging.keepPage(received);
        if (received.isEmpty()) {
            m_paging.noMore = true; // a failure too: scrolling asks no more until the next reset
            redraw();
        } else {
            appendRecords(received);
        }
    } else {
        redraw();
    }
    // Takes the held reset once and loads for the latest text. With "ab" loading and "abc" then
    // "abcd" typed and due meanwhile, one request follows, for "abcd". arrived() has cleared
    // loading by now, or start() would hold the reset again.
    if (m_paging.takeReset())
        co_await getList(true);
}

void SuperSelector::appendRecords(const QList<Json> &received)
{
    // Counts what was received, not what is shown: 20 entries on a page of 20, two of them no
    // records, are still a full page and the paging goes on.
    m_paging.advance(int(received.size()));
    QList<SelectorRowView> rows;
    rows.reserve(received.size());
    for (const Json &record : received) {
        // Only records can be drawn and chosen; anything else in the answer is passed over.
        if (!record.is_object())
            continue;
        // A record and its row view are always added as a pair, because the list reports rows by
        // index and that index is looked up in m_records.
        m_records.push_back(record);
        rows.append(viewOf(record));
    }
    m_list->appendRows(rows);
    redraw();
}

// Built once when the record arrives, with the search text of that moment. A new search clears the
// rows and builds them anew, so marked hits belong to the search shown.
SelectorRowView SuperSelector::viewOf(const Json &record) const
{
    SelectorRowView view;
    view.shown = m_options.itemBuilder ? m_options.itemBuilder(record, m_searchText)
                                       : UiSelectorRow{memberText(record, m_options.nameKey), QString()};
    if (!m_options.stateKey.isEmpty()) {
        const Json *state = memberOf(record, m_options.stateKey);
        // Only a number equal to 0 means stopped; a missing member, null or the text "0" does not.
        view.stopped = state && state->is_number() && *state == 0;
    }
    if (m_marks) {
        view.marks = m_marks(record);
        if (view.marks.iconType != 0)
            if (const std::optional<FoundPicture> picture = BillTypeIcon::pictureOf(view.marks.iconType))
                view.icon = picture->pixmap;
    }
    return view;
}

// Compares by idKey alone, so a record chosen earlier is recognised when another search or page
// brings it again with other fields changed.
bool SuperSelector::isSelected(const Json &record) const
{
    return std::any_of(m_selectItemList.begin(), m_selectItemList.end(),
                       [&](const Json &s) { return sameMember(s, record, m_options.idKey); });
}

// Brings what is on screen into line with the page's state. It changes none of that state, so it
// may be called as often as needed, and has to be called after the records, the choice, the search
// or the recent lists change.
void SuperSelector::redraw()
{
    const bool boxEmpty = m_searchBox->text().isEmpty();
    m_searchSection->setVisible(boxEmpty && !m_recentSearches.isEmpty());
    // The test of m_searchText is not covered by the empty box: a recent search chip starts a
    // search without filling the box. The visits then hide, while the search chips stay so that
    // the lit one can be tapped off.
    m_visitSection->setVisible(boxEmpty && m_options.showRecent && m_searchText.isEmpty() && !m_recentVisits.isEmpty());
    // isVisibleTo asks whether the section would show with the page. isVisible would be false
    // while the page itself is not yet shown, and the chips would be missing on opening.
    if (m_searchSection->isVisibleTo(this))
        rebuildSearchChips();
    if (m_visitSection->isVisibleTo(this))
        rebuildVisitChips();
    // An empty list stays up while a load runs, so the page for nothing found does not flash
    // between clearing the rows and the answer. Without onAdd there is nothing to offer there, and
    // the list's footer tells the state.
    const bool showList = !m_records.empty() || !m_options.onAdd || m_paging.loading;
    m_body->setCurrentIndex(showList ? 0 : 1);
    m_addText->setText(tt(QStringLiteral("新增")) + tt(QStringLiteral("：")) + m_searchBox->text());
    m_list->footer()->setState(m_paging.noMore, m_paging.loading, int(m_records.size()));
    if (m_confirmText)
        m_confirmText->setText(ttArgs(QStringLiteral("已选%s个"), {QString::number(m_selectItemList.size())}));
    // The list asks isSelected while painting, so a changed choice shows only after a repaint.
    m_list->viewport()->update();
}

void SuperSelector::rebuildSearchChips()
{
    statepage::clearLayout(m_searchChips->layout());
    auto *row = static_cast<QHBoxLayout *>(m_searchChips->layout());
    for (const QString &text : std::as_const(m_recentSearches)) {
        // The chip of the search in force is lit, and tapping it searches for nothing, which
        // brings back the full list.
        const bool lit = text == m_searchText;
        ExIconButton::Params chip;
        chip.text = styledLabel(text, m_style.chipTextSize, QFont::Normal, lit ? QColor(Qt::white) : m_style.text);
        chip.backgroundColor = lit ? m_style.primary : m_style.chip;
        chip.borderRadius = CornerRadii::all(m_style.chipHeight / 2.0);
        chip.padding = QMargins(5, 0, 5, 0);
        chip.height = m_style.chipHeight;
        chip.onPressed = [this, text, lit] { getList(true, lit ? QString() : text); };
        auto *button = new ExIconButton(std::move(chip));
        button->setObjectName(QStringLiteral("searchChip"));
        row->addWidget(button);
    }
    row->addStretch(1);
    m_searchChips->adjustSize();
}

void SuperSelector::rebuildVisitChips()
{
    statepage::clearLayout(m_visitChips->layout());
    for (const Json &visit : std::as_const(m_recentVisits)) {
        const bool chosen = isSelected(visit);
        ExIconButton::Params chip;
        const QString name = memberText(visit, m_options.nameKey) + (chosen ? QStringLiteral(" √") : QString());
        chip.text = styledLabel(name, m_style.chipTextSize, chosen ? QFont::Bold : QFont::Normal,
                                chosen ? m_style.primary : m_style.text);
        chip.backgroundColor = m_style.chip;
        chip.borderRadius = CornerRadii::all(m_style.chipHeight / 2.0);
        chip.padding = QMargins(5, 0, 5, 0);
        chip.height = m_style.chipHeight;
        // The chip keeps its own copy of the visit, since the recent list may change or be rebuilt
        // while chooseRecentVisit waits for the server.
        chip.onPressed = [this, visit] { chooseRecentVisit(visit); };
        auto *button = new ExIconButton(std::move(chip));
        button->setObjectName(QStringLiteral("visitChip"));
        m_visitChips->layout()->addWidget(button);
    }
}

void SuperSelector::storeSearches()
{
    if (!m_options.recentKey.isEmpty())
        Prefs::getInstance().putString(m_options.recentKey + kSearchSuffix, m_recentSearches.join(QLatin1Char(',')));
}

// Puts the search and the record at the front of their lists, dropping an older entry of the same
// and whatever passes maxRecent. With room for 3, a search for b turns a, b, c into b, a, c; a new
// d then gives d, b, a.
void SuperSelector::saveRecentList(const Json &record, const QString &search)
{
    if (!record.is_object())
        return;
    const int keep = qMax(1, m_options.maxRecent);
    if (!search.isEmpty()) {
        m_recentSearches.removeAll(search);
        m_recentSearches.prepend(search);
        if (m_recentSearches.size() > keep)
            m_recentSearches.removeLast();
        storeSearches();
    }
    // Visits are told apart by "id", whatever identifies the records of the list.
    const QString id = QStringLiteral("id");
    const auto same = std::find_if(m_recentVisits.begin(), m_recentVisits.end(),
                                   [&](const Json &v) { return sameMember(v, record, id); });
    if (same != m_recentVisits.end())
        m_recentVisits.erase(same);
    // The new record replaces the older copy whole, so a later chip shows its current name.
    m_recentVisits.prepend(record);
    if (m_recentVisits.size() > keep)
        m_recentVisits.resize(keep);
    if (!m_options.recentKey.isEmpty())
        Prefs::getInstance().putObjectList(m_options.recentKey, m_recentVisits);
}

// Takes the record by value, because onSelect may reload the list and free the one in m_records.
// With onSelect the page stays open and the callback decides what follows; with multiple the tap
// toggles the record; otherwise it is saved and returned as the result.
void SuperSelector::chooseRow(Json record)
{
    if (m_closed)
        return;
    if (m_options.onSelect) {
        saveRecentList(record, m_searchText);
        m_options.onSelect(record, records());
        return;
    }
    if (m_options.multiple) {
        const auto it = std::find_if(m_selectItemList.begin(), m_selectItemList.end(),
                                     [&](const Json &s) { return sameMember(s, record, m_options.idKey); });
        if (it == m_selectItemList.end())
            m_selectItemList.append(record);
        else
            m_selectItemList.erase(it);
        // Updates the count on the confirm button and the check marks. In this mode nothing goes
        // into the recent lists until confirmMultiple.
        redraw();
        return;
    }
    saveRecentList(record, m_searchText);
    close(QVariant::fromValue(record));
}

QCoro::Task<void> SuperSelector::chooseButton(Json record, int button)
{
    if (m_closed || !m_options.onButton)
        co_return;
    const QPointer<SuperSelector> self(this);
    const std::optional<Json> answer = co_await m_options.onButton(record, button);
    // The answer may have come after the page was left, or over a screen opened on it.
    if (!self || m_closed || Routes::inst().navigatorKey()->top() != this)
        co_return;
    // No answer closes the page too, as left without a choice.
    close(answer ? QVariant::fromValue(*answer) : QVariant());
}

// Asks the list's own address for the one row with this id, under the same extra parameters, so a
// record outside their scope is not found either. No row, or one that is no object, gives none.
QCoro::Task<std::optional<Json>> SuperSelector::getRecentInfo(qint64 id)
{
    Json query = m_options.extraParams.is_object() ? m_options.extraParams : Json::object();
    query[m_options.idKey.toStdString()] = id;
    query["page"] = 1;
    query["page_size"] = 1;
    const ApiAnswer<Json> answer = co_await apiRequest<Json>(Method::GET, m_options.apiPath, std::move(query));
    const QList<Json> rows = dataRows(answer);
    if (rows.isEmpty() || !rows.first().is_object())
        co_return std::nullopt;
    co_return rows.first();
}

// A remembered visit can be out of date, so the record is asked for again and the fresh one is
// chosen. One that is gone or has status 0 is answered with a notice, and the page stays as it is.
QCoro::Task<void> SuperSelector::chooseRecentVisit(Json visit)
{
    // Points into this coroutine's own copy of the visit, so it outlives the chip that was
    // pressed.
    const Json *id = memberOf(visit, m_options.idKey);
    // An id that is no integer cannot be asked for: the record counts as gone.
    std::optional<Json> fresh;
    if (id && id->is_number_integer()) {
        const QPointer<SuperSelector> self(this);
        fresh = co_await getRecentInfo(id->get<qint64>());
        if (!self)
            co_return;
    }
    if (!fresh) {
        uiToast(tt(QStringLiteral("所选项已删除或权限限制")));
        co_return;
    }
    const Json *status = memberOf(*fresh, QStringLiteral("status"));
    if (status && status->is_number() && *status == 0) {
        uiToast(tt(QStringLiteral("所选项已停用")));
        co_return;
    }
    chooseRow(*fresh);
}

QCoro::Task<void> SuperSelector::scanCode()
{
    const QPointer<SuperSelector> self(this);
    const QString code = co_await PermissionUtil::scan();
    if (!self)
        co_return;
    m_searchBox->setText(code);
    takeFocusAway();
    // Searches at once, without the pause that typing waits for.
    co_await getList(true, code);
}

void SuperSelector::confirmMultiple()
{
    if (m_closed)
        return;
    // With nothing chosen the result is an empty array, which is still a valid result and differs
    // from leaving the page.
    Json chosen = Json::array();
    for (const Json &record : std::as_const(m_selectItemList)) {
        // Each save goes to the front, so the record chosen last comes first: A, B, C with
        // maxRecent at 2 leaves the visits C, B.
        saveRecentList(record, m_searchText);
        chosen.push_back(record);
    }
    close(QVariant::fromValue(chosen));
}

QCoro::Task<void> SuperSelector::clearSelection()
{
    const QPointer<SuperSelector> self(this);
    // The question waits for an answer and the page may be gone by then, so it is tested before
    // the selection is touched.
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认清空当前所有选择吗?")));
    if (!self || !yes)
        co_return;
    m_selectItemList.clear();
    redraw();
}

// The one way out for the back button, Escape and a finished choice. An invalid result means
// nothing was chosen.
void SuperSelector::close(const QVariant &result)
{
    if (m_closed)
        return;
    // The page closes itself only while it is the top route (a pushed screen or a floating
    // window): never one opened over it.
    RouteNavigator *nav = Routes::inst().navigatorKey();
    ERP_ASSERT(nav && nav->top() == this, return );
    // Set before back(), so that another call while the page is leaving stops at the test above
    // and takes no further route away. When the check above fails it stays unset, and the page can
    // still be closed later.
    m_closed = true;
    Routes::inst().back(result);
}
