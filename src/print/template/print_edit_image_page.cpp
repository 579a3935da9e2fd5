/*
 * Edits a row of pictures and QR codes in a bill print template and, on saving, turns the whole
 * row into one PNG that the row then carries. Tool buttons and dialogs change the row behind
 * m_row, and redraw() rebuilds the visible row from it, so the widgets hold no state that has to
 * be written back. Saving clears the selection, redraws, waits a moment, captures the drawn row,
 * stores the file and only then closes. Dialogs, pickers and the capture suspend their method, so
 * each one checks on return that the page still exists and that m_closed is not set.
 */
#include "print/template/print_edit_image_page.h"

#include "platform/scanner.h"
#include "print/print_qr.h"
#include "print/print_widgets.h"
#include "print/template/template_picture_dialog.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

using Field = PrtTemplateDataRowField;

// The item types as the row stores them; nearly every choice between the two kinds of item
// compares against these. kPicture also serves as the row type of a newly inserted row.
const QString kPicture = QStringLiteral("image");
const QString kQrCode = QStringLiteral("qrcode");
const QString kWholeRow = QStringLiteral("整行图片");

// Height of the first item of a row, and the number the height dialog starts from when the row has
// no height yet.
constexpr int kNewItemHeight = 200;
// The border is drawn inside the item, so the content loses twice this width both across and down.
constexpr int kBorderWidth = 2;
// Stands in for a stored text size of 0, and is what resetting an item writes back.
constexpr int kDefaultTextSize = 16;
constexpr int kMinTextSize = 10;
constexpr int kMaxTextSize = 30;
// 24 steps over the range 10 to 30 are about 0.83 apart, so slider values can be fractions;
// inputText() cuts them to whole sizes.
constexpr int kTextSizeSteps = 24;
// Also the smallest scale zoom() accepts, so shrinking stops at 0.02.
constexpr double kZoomStep = 0.02;
constexpr double kTextSize = 14.2;
constexpr int kToolIconSize = 22;
constexpr int kToolBox = 34;

// Icon code points of the tool bar.
constexpr int kDeleteGlyph = 0xE70A;
constexpr int kHeightGlyph = 0xE240;
constexpr int kForwardGlyph = 0xE5CB;
constexpr int kBackGlyph = 59148;
constexpr int kAlignLeftGlyph = 0xE236;
constexpr int kAlignCenterGlyph = 0xE234;
constexpr int kAlignRightGlyph = 0xE237;
constexpr int kNarrowerGlyph = 58883;
constexpr int kWiderGlyph = 59104;
constexpr int kZoomInGlyph = 0xE8FF;
constexpr int kZoomOutGlyph = 0xE900;
constexpr int kBottomTextGlyph = 0xE262;
constexpr int kResetGlyph = 0xE8BA;
constexpr int kAddGlyph = 59049;
constexpr int kPlaceholderGlyph = 0xE3F4;

// The colour comes from the print drawing's screen style and not from the theme, so a change there
// shows here too.
QColor selectedBorder()
{
    return PrintDrawStyle::screen().selectedColor;
}

// The bottom text of an item. A QR code keeps it in "ex_value"; a picture keeps its source there
// (the local file until the template is saved, then the stored name the save uploads to), so its
// bottom text lives in "title", which a picture item has no other use for.
QString bottomText(const Field &f)
{
    return f.type == kQrCode ? f.exValue : f.title.value_or(QString());
}

// Must choose the same member as bottomText() for each type. Writing a picture's text to exValue
// would overwrite its source path.
void setBottomText(Field &f, const QString &text)
{
    if (f.type == kQrCode)
        f.exValue = text;
    else
        f.title = text;
}

// A random name, so neither a picked picture nor a rendered row collides with a file stored
// before. The braces a UUID normally carries are left out of the file name.
QString newPngName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
}

// The body reports its width at every layout: new items take it, and the row is laid out on it.
class ImageBody : public QWidget
{
public:
    explicit ImageBody(std::function<void(int)> onWidth) : m_onWidth(std::move(onWidth)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Reports zero and repeated widths too; bodyResized() filters them.
        if (m_onWidth)
            m_onWidth(width());
    }

private:
    std::function<void(int)> m_onWidth;
};

// What an item shows inside its border: the picture or the QR code, scaled about its alignment.
class ItemContent : public QWidget
{
public:
    // A picture becomes a child widget that is already scaled, while a QR code gets no child and
    // is drawn in paintEvent(). The size is that of the item without its border.
    ItemContent(const Field &f, const PrintCellPtr &cell, QSize size, QWidget *parent)
        : QWidget(parent), m_field(f), m_qr(f.type == kQrCode ? f.value : QString())
    {
        setFixedSize(size);
        // Taps have to reach the ImageItemView around this widget, which does the selecting; the
        // picture child is made transparent to the mouse for the same reason.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (f.type == kQrCode)
            return;
        const double w = size.width() * f.widthScale;
        const double h = size.height() * f.heightScale;
        // The source in value wins; exValue is used only when value is empty.
        const QString source = !f.value.isEmpty() ? f.value : f.exValue;
        auto *picture =
            new PrtTemplateImage(source, w, h, cell ? cell->bytes : std::nullopt, alignment() | Qt::AlignVCenter, this);
        picture->setObjectName(QStringLiteral("imageItemPicture"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The anchor stays where it is: the picture grows from it across, and from the middle down.
        const double ax = anchorX();
        // Example: in a box 400 wide, a centred picture at scale 1.5 is 600 wide and the anchor is
        // 200, so it starts at 200 * (1 - 1.5) = -100 and ends at 500, still centred on 200.
        // Aligned right, the anchor is 400, it starts at -200 and ends at 400.
        picture->move(int(std::round(ax * (1 - f.widthScale))), int(std::round((size.height() - h) / 2)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_field.type != kQrCode)
            return;
        QPainter painter(this);
        // The squares of a QR code need hard edges; smoothing would put grey between black and
        // white and make the code harder to scan.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRectF box(0, 0, width(), height());
        // The code stays square by taking the shorter side. In a box of 400 by 200 it is 200 wide
        // and starts at 0, 100 or 200 for left, middle and right, before scaling.
        const double side = std::min(box.width(), box.height());
        const int align = int(m_field.align.value_or(1));
        double x = box.center().x() - side / 2;
        if (align == 0)
            x = 0;
        else if (align != 1)
            x = box.right() - side;
        // Moving to the anchor, scaling and moving back leaves the anchor in place, so the code
        // grows the same way as a picture does. The painter applies these in reverse order to the
        // drawn points.
        const QPointF anchor(anchorX(), box.center().y());
        painter.translate(anchor);
        painter.scale(m_field.widthScale, m_field.heightScale);
        painter.translate(-anchor);
        m_qr.paint(painter, QRectF(x, box.center().y() - side / 2, side, side));
    }

private:
    Qt::Alignment alignment() const
    {
        // 0 is left, 1 is middle and other values are right; an item without alignment counts as
        // middle. anchorX() and paintEvent() follow the same rule, and the three must agree or an
        // item would drift when scaled.
        switch (m_field.align.value_or(1)) {
        case 0:
            return Qt::AlignLeft;
        case 1:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignRight;
        }
    }

    // Where the scaling stays put across: the left edge, the middle or the right edge.
    double anchorX() const
    {
        switch (m_field.align.value_or(1)) {
        case 0:
            return 0;
        case 1:
            return width() / 2.0;
        default:
            return width();
        }
    }

    // A copy and not a reference: after a redraw the old view lives on until its deferred
    // deletion, while the row's list may already have changed.
    Field m_field;
    PrintQr m_qr;
};

// One item in its 2-wide border, orange when it is the row's selected field; a tap selects it.
class ImageItemView : public QWidget
{
public:
    ImageItemView(const Field &f, const PrintCellPtr &cell, QSize size, bool selected, std::function<void()> onTap,
                  QWidget *parent)
        : QWidget(parent), m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("imageItem"));
        setFixedSize(size);
        // An item with a tiny or zero share would get a negative inner size, for example 3 - 4 =
        // -1, so it is held at 0.
        const QSize inner(std::max(0, size.width() - 2 * kBorderWidth), std::max(0, size.height() - 2 * kBorderWidth));
        auto *content = new ItemContent(f, cell, inner, this);
        content->move(kBorderWidth, kBorderWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // White on the white row makes the border of an unselected item invisible, which also
        // keeps borders out of the captured picture.
        const QColor color = m_selected ? selectedBorder() : QColor(Qt::white);
        // A pen paints half its width on either side of the line. Moving the line in by 1 keeps
        // the whole 2-wide border inside the widget instead of having its outer half clipped.
        const QRectF r =
            QRectF(rect()).adjusted(kBorderWidth / 2.0, kBorderWidth / 2.0, -kBorderWidth / 2.0, -kBorderWidth / 2.0);
        painter.setPen(QPen(color, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the item and released outside does not count as a tap. The
        // callback redraws the row and so discards this very widget, which works because redraw()
        // defers the deletion.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_selected = false;
    std::function<void()> m_onTap;
};

// The grey picture of an empty row; a tap opens the add dialog.
class ImagePlaceholder : public QWidget
{
public:
    ImagePlaceholder(QSize size, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("imagePlaceholder"));
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor grey = currentTheme().page.secondaryText;
        // The same grey as the icon at an opacity of 40 out of 255, so the icon stands out from
        // its background.
        painter.fillRect(rect(), QColor(grey.red(), grey.green(), grey.blue(), 40));
        painter.setFont(IconFont::font(height() * 0.5));
        painter.setPen(grey);
        painter.drawText(rect(), Qt::AlignCenter, IconFont::glyph(kPlaceholderGlyph));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Builds the square button shared by the whole tool bar. An icon of 22 in a box of 34 leaves 6 on
// each side, which is why the padding is set to nothing.
ExIconButton *toolButton(const char *name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = kToolIconSize;
    p.color = theme.primary;
    p.borderColor = theme.primary;
    p.width = kToolBox;
    p.height = kToolBox;
    p.padding = QMargins();
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

PrintEditImagePage::PrintEditImagePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditImagePage"));
    // Everything below works through m_row, so a new row and a template entry are handled alike.
    // For an existing row this is the template's own entry, not a copy, and it must outlive the
    // page's use of it.
    m_row = m_args.row ? m_args.row : &m_newRow;
    m_row->row.rowOrder = m_args.rowOrder;
    // The page tells its own changes apart; a mark from an earlier, not yet saved edit comes back
    // when the page closes, so that the template save still uploads that edit's picture.
    m_changedBefore = m_row->changed;
    m_row->changed = false;
    // On the desktop the width is known beforehand; elsewhere it stays 0 until the body's first
    // layout reports it.
    m_bodyWidth = ENV::desktopMode ? kDesktopWidth : 0;
}

QWidget *PrintEditImagePage::title()
{
    return new QLabel(tt(QStringLiteral("打印图片编辑")));
}

double PrintEditImagePage::displayHeight() const
{
    // The desktop height is worked out from the fixed window width even if the body measures
    // differently; elsewhere it follows the measured width.
    const double w = ENV::desktopMode ? double(kDesktopWidth) : double(m_bodyWidth);
    return m_row->getRowImageHeight(w);
}

int PrintEditImagePage::bodyWidth() const
{
    return m_bodyWidth;
}

QWidget *PrintEditImagePage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new ImageBody([this](int w) { bodyResized(w); });
    body->setObjectName(QStringLiteral("imageEditBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);

    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconSize = 30;
    add.color = theme.primary;
    add.tooltip = tt(QStringLiteral("请添加二维码或图片"));
    add.onPressed = [this] { getImage(); };
    auto *addButton = new ExIconButton(std::move(add));
    addButton->setObjectName(QStringLiteral("addImageButton"));
    QLabel *hint = plainLabel(tt(QStringLiteral("请添加二维码或图片")), kTextSize, theme.page.secondaryText);
    CardPanel::Params card;
    card.children = {hint, addButton};
    card.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    card.padding = QMargins(15, 8, 15, 8);
    card.borderRadius = CornerRadii::all(8);
    card.margin = QMargins(10, 0, 10, 0);
    auto *cardPanel = new CardPanel(std::move(card));
    cardPanel->setObjectName(QStringLiteral("addImageCard"));
    cardPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(cardPanel);

    // The row is placed by hand inside its holder, so that its fixed width never holds the body.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("imageRowHolder"));
    m_rowHolder = holder;
    column->addWidget(holder);
    column->addWidget(buildToolBar());
    column->addStretch(1);
    // Needs m_rowHolder, because redraw() returns at once without it. Where the width is still 0
    // this draws a row 1 wide, which the first resize replaces.
    redraw();
    return body;
}

QWidget *PrintEditImagePage::buildToolBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("imageToolBar"));
    auto *wrap = new WrapLayout(8, 8, bar);
    wrap->setContentsMargins(10, 0, 10, 0);
    // Copied into the handlers, as this local is gone by the time a button is pressed. Handlers
    // that return early for lack of a selection skip it, so such a press does not mark the row.
    const auto changed = [this] {
        m_row->changed = true;
        redraw();
    };
    wrap->addWidget(toolButton("deleteImageButton", kDeleteGlyph, tt(QStringLiteral("删除选中图片")),
                               [this] { deleteSelected(); }));
    wrap->addWidget(toolButton("rowHeightButton", kHeightGlyph, tt(QStringLiteral("设置图片整行高度")),
                               [this] { askRowHeight(); }));
    wrap->addWidget(toolButton("moveForwardButton", kForwardGlyph, QString(), [this, changed] {
        if (selectedOrOnly() < 0)
            return;
        m_row->moveSelectField(true);
        changed();
    }));
    wrap->addWidget(toolButton("moveBackButton", kBackGlyph, QString(), [this, changed] {
        if (selectedOrOnly() < 0)
            return;
        m_row->moveSelectField(false);
        changed();
    }));
    const struct
    {
        const char *name;
        int glyph;
        int align;
    } aligns[] = {{"alignLeftButton", kAlignLeftGlyph, 0},
                  {"alignCenterButton", kAlignCenterGlyph, 1},
                  {"alignRightButton", kAlignRightGlyph, 2}};
    for (const auto &a : aligns) {
        // The handler runs long after this loop and its table are gone, so it takes the number by
        // value.
        const int align = a.align;
        wrap->addWidget(toolButton(a.name, a.glyph, QString(), [this, changed, align] {
            if (selectedOrOnly() < 0)
                return;
            m_row->setSelectFieldAlign(align);
            changed();
        }));
    }
    wrap->addWidget(toolButton("narrowerButton", kNarrowerGlyph, tt(QStringLiteral("减小宽度比")), [this, changed] {
        if (selectedOrOnly() < 0)
            return;
        m_row->setSelectFiledWide(false);
        changed();
    }));
    wrap->addWidget(toolButton("widerButton", kWiderGlyph, tt(QStringLiteral("增加宽度比")), [this] {
        if (selectedOrOnly() < 0)
            return;
        // At the limit the engine only tells the user; the row stays as it was.
        m_row->setSelectFiledWide(true);
        redraw();
    }));
    wrap->addWidget(toolButton("zoomInButton", kZoomInGlyph, tt(QStringLiteral("放大图片")), [this] { zoom(true); }));
    wrap->addWidget(
        toolButton("zoomOutButton", kZoomOutGlyph, tt(QStringLiteral("缩小图片")), [this] { zoom(false); }));
    wrap->addWidget(toolButton("bottomTextButton", kBottomTextGlyph, tt(QStringLiteral("设置图片底部文字")), [this] {
        const qsizetype i = selectedOrOnly();
        if (i < 0)
            return;
        // Opening the dialog counts as a change, whatever it ends with.
        m_row->changed = true;
        inputText(i);
    }));
    wrap->addWidget(
        toolButton("resetSizeButton", kResetGlyph, tt(QStringLiteral("重置大小")), [this] { resetSize(); }));
    return bar;
}

void PrintEditImagePage::bodyResized(int width)
{
    // The width check also stops a loop: redraw() sets the holder's height, which can resize the
    // body again, but with the same width.
    if (width <= 0 || width == m_bodyWidth)
        return;
    m_bodyWidth = width;
    redraw();
}

// Throws the drawn row away and builds it anew from m_row: the placeholder for an empty row,
// otherwise one view per field. Call it after each change to the row that should show; it does
// nothing once the page is closing, when the row may no longer exist.
void PrintEditImagePage::redraw()
{
    if (!m_rowHolder || m_closed)
        return;
    // Often this runs inside the mouse handler of an item within the old boundary, so deleting it
    // directly would destroy the object whose method is still running. Hiding it first keeps it
    // from showing over the new row until the event loop removes it.
    if (m_boundary) {
        m_boundary->hide();
        m_boundary->deleteLater();
    }
    const PrintRow &r = *m_row;
    const int rowWidth = std::max(1, m_bodyWidth);
    // Rounded up so that a fraction of a pixel does not cut the bottom off, and at least 1 so that
    // the capture area is never empty.
    const int height = std::max(1, int(std::ceil(displayHeight())));

    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("imageItemRow"));
    rowWidget->setFixedSize(rowWidth, height);
    if (r.row.field.isEmpty()) {
        new ImagePlaceholder(
            QSize(rowWidth, height), [this] { getImage(); }, rowWidget);
    } else {
        rowWidget->setAutoFillBackground(true);
        QPalette pal = rowWidget->palette();
        pal.setColor(QPalette::Window, Qt::white);
        rowWidget->setPalette(pal);
        // Items share the width by their flex values: 1 and 3 in a row 400 wide get 100 and 300.
        // Negative values count as 0, and when the sum is 0 the items get no width, which avoids a
        // division by zero.
        double flexSum = 0;
        for (const Field &f : r.row.field)
            flexSum += double(std::max<qint64>(0, f.flexValue));
        const qsizetype selected = selectedIndex();
        double x = 0;
        for (qsizetype i = 0; i < r.row.field.size(); ++i) {
            const Field &f = r.row.field.at(i);
            const double share = flexSum > 0 ? rowWidth * double(std::max<qint64>(0, f.flexValue)) / flexSum : 0;
            // Both edges are rounded from the running position, not the width itself, so
            // neighbours meet without a gap or overlap. Three equal items in a row 100 wide get
            // the edges 0, 33, 67 and 100, thus widths of 33, 34 and 33.
            const int left = int(std::round(x));
            const int right = int(std::round(x + share));
            x += share;
            // The cell of the item holds its picture's bytes, when it has some.
            PrintCellPtr cell;
            // Column order and type identify the cell, and the first match wins. An item without a
            // cell is drawn from its source alone.
            for (const PrintCellPtr &c : r.cells)
                if (!cell && c && c->field.colOrder == f.colOrder && c->field.type == f.type)
                    cell = c;
            // The tap handler keeps the index only, which stays right because the views are
            // rebuilt whenever the row is redrawn.
            auto *item = new ImageItemView(
                f, cell, QSize(right - left, height), i == selected, [this, i] { selectItem(i); }, rowWidget);
            item->move(left, 0);
        }
    }
    // m_capture is handed to a new boundary at every redraw, so what gets captured is the row as
    // last drawn.
    auto *boundary = new WidgetsToImage(rowWidget, m_capture, m_rowHolder);
    boundary->setObjectName(QStringLiteral("imageCapture"));
    boundary->setFixedSize(rowWidth, height);
    boundary->move(0, 0);
    boundary->show();
    m_boundary = boundary;
    // The holder has no layout, so it would not grow with the row by itself; this is what keeps
    // the tool bar below the row.
    m_rowHolder->setFixedHeight(height);
}

// The selection is a copy of a field, not a position, so it has to be searched for. Full equality
// is tried first; if the copy has fallen behind its field, column order and type decide. A
// selection without a column order finds nothing in the second pass, and of two equal fields the
// first is returned.
qsizetype PrintEditImagePage::selectedIndex() const
{
    const PrintRow &r = *m_row;
    if (!r.row.selectField)
        return -1;
    const Field &sel = *r.row.selectField;
    for (qsizetype i = 0; i < r.row.field.size(); ++i)
        if (r.row.field.at(i) == sel)
            return i;
    for (qsizetype i = 0; i < r.row.field.size(); ++i) {
        const Field &f = r.row.field.at(i);
        if (sel.colOrder && sel.colOrder == f.colOrder && sel.type == f.type)
            return i;
    }
    return -1;
}

qsizetype PrintEditImagePage::selectedOrOnly()
{
    // The row settles its selection first and may refuse, so the index is looked up only
    // afterwards. Callers treat -1 from either step as nothing to act on.
    if (!m_row->setSelectField())
        return -1;
    return selectedIndex();
}

void PrintEditImagePage::selectItem(qsizetype index)
{
    if (index < 0 || index >= m_row->row.field.size())
        return;
    m_row->row.selectField = m_row->row.field.at(index);
    redraw();
}

// Changes one field and carries the result over to its copies in the cell and the selection.
// Editing the field directly would leave those copies behind, and later lookups by equality would
// miss them. The row is marked even if the change made no difference; an index out of range does
// nothing.
void PrintEditImagePage::changeField(qsizetype index, const std::function<void(Field &)> &change)
{
    PrintRow &r = *m_row;
    if (index < 0 || index >= r.row.field.size())
        return;
    // Taken before the change, since the copies still hold the old values and can only be
    // recognised by them.
    const Field before = r.row.field.at(index);
    const auto sameItem = [&before](const Field &f) {
        return f == before || (f.colOrder == before.colOrder && f.type == before.type);
    };
    // The cell and the selection hold copies of the field; they follow it.
    PrintCellPtr cell;
    for (const PrintCellPtr &c : r.cells)
        if (c && c->field == before)
            cell = c;
    // An exact match is preferred; matching by column order and type is the fallback for a cell
    // that already differs from its field.
    if (!cell)
        for (const PrintCellPtr &c : r.cells)
            if (c && sameItem(c->field))
                cell = c;
    // Has to be decided before the change runs, for the same reason as the cell.
    const bool selected = r.row.selectField && sameItem(*r.row.selectField);
    change(r.row.field[index]);
    const Field &now = r.row.field.at(index);
    if (cell)
        cell->field = now;
    if (selected)
        r.row.selectField = now;
    r.changed = true;
}

void PrintEditImagePage::zoom(bool larger)
{
    const qsizetype i = selectedOrOnly();
    if (i < 0)
        return;
    const Field &f = m_row->row.field.at(i);
    // Hundredths, so that steps add up to the numbers the user sees (1.06, not 1.0600000000000003).
    const double z =
        std::round(((larger ? f.heightScale : f.widthScale) + (larger ? kZoomStep : -kZoomStep)) * 100) / 100;
    // A scale of nothing or less would hide the item or draw it mirrored.
    if (z < kZoomStep)
        return;
    m_row->setSelectFieldWidthScale(z);
    m_row->setSelectFieldHeightScale(z);
    redraw();
}

void PrintEditImagePage::resetSize()
{
    const qsizetype i = selectedOrOnly();
    if (i < 0)
        return;
    changeField(i, [](Field &f) {
        f.heightScale = 1;
        f.widthScale = 1;
        f.weight = kDefaultTextSize;
        f.flexValue = 1;
    });
    redraw();
}

QCoro::Task<void> PrintEditImagePage::getImage()
{
    // The page can be destroyed while the dialog is open. A QPointer turns null then, so self must
    // be tested before m_closed or any other member is read.
    QPointer<PrintEditImagePage> self(this);
    QList<TemplatePictureAction> actions;
    if (ENV::desktopMode) {
        actions << TemplatePictureAction{tt(QStringLiteral("直接上传本机图片")), QString(), [self] {
                                             if (self)
                                                 self->pickRowImage();
                                         }};
    } else {
        const auto picture = [self] {
            if (!self)
                return;
            // The mark is set before the picker opens, so it stays even if the user picks nothing.
            self->m_row->changed = true;
            self->pickRowImage();
        };
        // This machine has no camera of its own: taking a photo goes through the same picker.
        actions << TemplatePictureAction{tt(QStringLiteral("上传图片")), QString(), picture}
                << TemplatePictureAction{tt(QStringLiteral("拍照")), QString(), picture}
                << TemplatePictureAction{tt(QStringLiteral("扫码获图")), tt(QStringLiteral("推荐使用")), [self] {
                                             if (self)
                                                 self->scanRowCode();
                                         }};
    }
    const TemplatePictureChoice choice = co_await showTemplatePictureDialog(actions, m_qrText);
    if (!self || m_closed)
        co_return;
    // Kept even when the dialog was dropped, so that its next opening starts with the text typed
    // so far.
    m_qrText = choice.text;
    if (choice.confirmed)
        addQrCode(choice.text, ENV::desktopMode);
}

// Shared by the add dialog and the scanner. Only the desktop dialog asks for the whole-row style;
// a scanned code is added without one.
void PrintEditImagePage::addQrCode(const QString &text, bool wholeRowStyle)
{
    PrintRow::AddFieldOpts opts;
    opts.align = 1;
    opts.height = kNewItemHeight;
    opts.width = m_bodyWidth;
    opts.value = text;
    if (wholeRowStyle)
        opts.style = kWholeRow;
    m_row->addField(kQrCode, std::move(opts));
    redraw();
}

QCoro::Task<void> PrintEditImagePage::pickRowImage()
{
    QPointer<PrintEditImagePage> self(this);
    const Result<std::optional<PickedImage>> picked = co_await MediaPicker::selectImage();
    if (!self || m_closed)
        co_return;
    if (!picked) {
        uiToast(picked.error().message);
        co_return;
    }
    // An empty answer without an error means the user picked nothing, so it ends silently, unlike
    // a failure, which shows its message.
    if (!picked.value())
        co_return;
    const QString path = picked.value()->path;
    PrintRow::AddFieldOpts opts;
    opts.align = 1;
    // A row has one height for its items, so a further picture takes that of the first item; only
    // an empty row starts at 200.
    opts.height = m_row->row.field.isEmpty() ? kNewItemHeight : int(m_row->row.field.first().height);
    opts.width = m_bodyWidth;
    opts.style = kWholeRow;
    opts.value = path;
    // Both members get the local path: value is what ItemContent shows first, and exValue keeps
    // the source. fileKey is a fresh name, independent of the picked file's own.
    opts.exValue = path;
    opts.fileKey = newPngName();
    m_row->addField(kPicture, std::move(opts));
    redraw();
}

QCoro::Task<void> PrintEditImagePage::scanRowCode()
{
    QPointer<PrintEditImagePage> self(this);
    const BarcodeScanner::Outcome outcome = co_await BarcodeScanner::instance().scan({});
    if (!self || m_closed)
        co_return;
    if (outcome.platformError) {
        uiToast(*outcome.platformError);
        co_return;
    }
    if (outcome.rawContent.isEmpty())
        co_return;
    addQrCode(outcome.rawContent, false);
}

QCoro::Task<void> PrintEditImagePage::inputText(qsizetype index)
{
    QPointer<PrintEditImagePage> self(this);
    // A copy, since the row's list may change while the dialog is open and a reference into it
    // could dangle.
    const Field f = m_row->row.field.at(index);
    const ThemeData &theme = currentTheme();
    // The text and size are shared between the editing callbacks and this coroutine, so they stay
    // valid whichever of the two ends last. Nothing reaches the row until the dialog is confirmed.
    auto text = std::make_shared<QString>(bottomText(f));
    auto size = std::make_shared<int>(f.weight == 0 ? kDefaultTextSize : int(f.weight));

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("bottomTextDialog"));
    body->setFixedWidth(320);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(10);
    TextEditor::Params field;
    field.initialText = *text;
    field.textAlign = Qt::AlignCenter;
    field.maxLines = 2;
    // Two lines at the largest size.
    field.height = 2 * kMaxTextSize + 40;
    field.font.setPixelSize(*size);
    field.borderColor = theme.page.secondaryText;
    field.onChange = [text](const QString &t) { *text = t; };
    auto *editor = new TextEditor(std::move(field));
    editor->setObjectName(QStringLiteral("bottomTextField"));
    column->addWidget(editor);
    SliderBarVert::Params slider;
    QLabel *sizeTitle = plainLabel(tt(QStringLiteral("字体大小")), kTextSize, theme.page.text);
    sizeTitle->setFixedWidth(72);
    slider.title = sizeTitle;
    slider.value = *size;
    slider.min = kMinTextSize;
    slider.max = kMaxTextSize;
    slider.divisions = kTextSizeSteps;
    slider.valueWidth = 48;
    QPointer<TextEditor> shown(editor);
    slider.onChanged = [size, shown](double v) {
        *size = int(std::trunc(v));
        if (shown && shown->field()) {
            QFont font = shown->field()->font();
            font.setPixelSize(std::max(1, *size));
            shown->field()->setFont(font);
        }
    };
    auto *sizeSlider = new SliderBarVert(std::move(slider));
    sizeSlider->setObjectName(QStringLiteral("bottomTextSize"));
    column->addWidget(sizeSlider);

    QLabel *message =
        plainLabel(tt(QStringLiteral("请输入图片底部文字")) + tt(QStringLiteral("：")), kTextSize, theme.page.text);
    const QVariant answer = co_await showConfirmContentDialog(message, body);
    if (!self || m_closed)
        co_return;
    // The index was valid when the dialog opened; it is checked again because the row may have
    // become shorter since.
    if (answer.isValid() && answer.toBool() && index < m_row->row.field.size()) {
        const int chosen = *size == 0 ? kDefaultTextSize : *size;
        const QString bottom = *text;
        changeField(index, [chosen, bottom](Field &g) {
            g.weight = chosen;
            setBottomText(g, bottom);
        });
    }
    redraw();
}

QCoro::Task<void> PrintEditImagePage::askRowHeight()
{
    QPointer<PrintEditImagePage> self(this);
    const QList<Field> &fields = m_row->row.field;
    const qint64 first = fields.isEmpty() ? 0 : fields.first().height;
    InputDialogArgs args;
    args.iniValue = QString::number(first == 0 ? kNewItemHeight : first);
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入图片整行高度")), args);
    if (!self || m_closed || !typed)
        co_return;
    const qint64 height = strToInt(*typed);
    // Each item goes through changeField() so that its cell and the selection get the height as
    // well. For an empty row the loop does nothing, which is why the row is marked separately
    // below.
    for (qsizetype i = 0; i < m_row->row.field.size(); ++i)
        changeField(i, [height](Field &f) { f.height = height; });
    m_row->changed = true;
    redraw();
}

QCoro::Task<void> PrintEditImagePage::deleteSelected()
{
    QPointer<PrintEditImagePage> self(this);
    // With one item or none, deleting means giving up the whole row, so it asks first. With two or
    // more only the selected item goes, without a question.
    if (m_row->row.field.size() < 2) {
        const bool sure = co_await showConfirmDialog(tt(QStringLiteral("确认删除整行图片吗？")));
        if (!self || m_closed || !sure)
            co_return;
        // Set before the entry is deleted, so that a redraw triggered on the way returns before it
        // reads the row.
        m_closed = true;
        // The entry goes from the template's rows: nothing of it is touched from here on.
        if (m_args.row)
            PrintModel::instance().deletePrintRow(*m_args.row);
        // The old entry may be gone, so m_row is pointed at the page's own row; methods that still
        // run while the page closes then read valid memory.
        m_row = &m_newRow;
        Routes::inst().back();
        co_return;
    }
    const qsizetype i = selectedIndex();
    if (i < 0) {
        uiToast(tt(QStringLiteral("请先点选图片!")));
        co_return;
    }
    m_row->removeField(m_row->row.field.at(i));
    redraw();
}

// Only ever adds the mark and never clears one. It writes to the row, so it must not run after the
// row has left the template.
void PrintEditImagePage::keepEarlierChange()
{
    if (m_changedBefore)
        m_row->changed = true;
}

void PrintEditImagePage::onCancelInfo()
{
    // While a save is rendering, cancelling is ignored; otherwise the page could close under the
    // capture. m_closed also makes a second press harmless.
    if (m_saving || m_closed)
        return;
    m_closed = true;
    keepEarlierChange();
    InfoPageState::onCancelInfo();
}

void PrintEditImagePage::onSaveInfo()
{
    if (m_saving || m_closed)
        return;
    // An unchanged row already has its picture, so the page closes at once without rendering. A
    // new row that was never changed is therefore not added to the template.
    if (!m_row->changed) {
        m_closed = true;
        keepEarlierChange();
        Routes::inst().back(QVariant(true));
        return;
    }
    m_saving = true;
    // Without a selection the redraw shows no orange border, which would otherwise end up in the
    // printed picture.
    m_row->row.selectField.reset();
    redraw();
    // The redraw has just created new widgets; the delay gives them time to be laid out and
    // painted before the capture. Until then m_saving holds off a second save or a cancel.
    SeamTimer::singleShot(captureDelayMs, this, [this] { renderAndClose(); });
}

QCoro::Task<void> PrintEditImagePage::renderAndClose()
{
    QPointer<PrintEditImagePage> self(this);
    PrintModel &model = PrintModel::instance();
    // Remembers that the entry was handed back empty, so that keepEarlierChange() does not write
    // to it afterwards.
    bool rowGone = false;
    if (m_row->row.field.isEmpty()) {
        // Nothing to render: a new row is not added, an existing one leaves the template.
        if (m_args.row) {
            model.editTemplateRow(*m_args.row);
            rowGone = true;
        }
    } else {
        const std::optional<QByteArray> png = co_await m_capture.capture(2.0);
        if (!self || m_closed)
            co_return;
        if (png)
            storeRowImage(*png);
    }
    m_closed = true;
    if (m_args.row && !rowGone)
        keepEarlierChange();
    Routes::inst().back(QVariant(true));
}

void PrintEditImagePage::storeRowImage(const QByteArray &png)
{
    const QString name = newPngName();
    QDir().mkpath(ENV::tempImageDir);
    const QString path = QDir(ENV::tempImageDir).filePath(name);
    QFile file(path);
    // The size is compared because a full disk can lead to a short write, and the flush brings out
    // errors that buffering would hide. The row is touched only after all three succeed.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.flush();
    file.close();
    if (!written) {
        // As a failed capture: the row and the template stay as they were.
        QFile::remove(path);
        return;
    }
    PrintRow &r = *m_row;
    // imageFile gets the bare name, rowImage the full local path, and the bytes are kept as well.
    r.imageFile = name;
    r.imageBytes = png;
    r.row.rowImage = path;
    PrintModel &model = PrintModel::instance();
    if (m_args.row) {
        model.editTemplateRow(r);
        return;
    }
    r.row.rowType = kPicture;
    // The new row takes its order; the rows from there on move one down.
    const qint64 order = r.row.rowOrder.value_or(0);
    // This runs before the insertion, so the new row is not moved itself. Inserting at 2 among
    // rows 1, 2 and 3 turns them into 1, 3 and 4 and leaves 2 free; rows without an order stay as
    // they are.
    for (PrintRow &other : model.templateRows)
        if (other.row.rowOrder && *other.row.rowOrder >= order)
            other.row.rowOrder = *other.row.rowOrder + 1;
    model.insertTemplateRow(r.cells, r);
}
