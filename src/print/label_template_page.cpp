/*
 * Edits one label template on a scaled canvas, where elements are tapped to select, dragged to
 * move and changed in a panel below. Changes go straight into the shared m_args.tmpl, and
 * m_selected is an index into its fields, -1 for none. Places are kept in millimetres and
 * multiplied by m_canvas.scale for the screen, so calcTemplateSize() has to run before a redraw
 * whenever the body or the label changes size. redraw() then places the canvas, makes the elements
 * again and rebuilds the panel. Saving stores new local pictures under fresh names and answers
 * true to the caller.
 */
#include "print/label_template_page.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "print/print_widgets.h"
#include "services/image_utils.h"
#include "services/permission_util.h"
#include "services/tencent_cos.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kAmber = QColor::fromRgb(0xEE, 0xA3, 0x00);
const QColor kCaptionLine = QColor::fromRgb(0xBB, 0xBB, 0xBB);
const QColor kHintText = QColor::fromRgb(0xA5, 0xA5, 0xA5);

constexpr int kGlyphAdd = 59104;
constexpr int kGlyphDelete = 0xE872;
constexpr int kGlyphBarcode = 0xE8F3;
constexpr int kGlyphQrCode = 0xEF6B;
constexpr int kGlyphImage = 0xE3F4;
constexpr int kGlyphText = 0xE262;

// The sample every barcode shows on the canvas.
const QString kSampleBarcode = QStringLiteral("690123456787");

bool isType(const LabelTemplateDataFields &f, const char *type)
{
    // A missing type counts as an empty string and so matches none of the types asked for here.
    return f.type.value_or(QString()) == QLatin1String(type);
}

// What an element shows on the canvas.
QString canvasData(const LabelTemplateDataFields &f)
{
    if (isType(f, "text"))
        return f.value;
    if (isType(f, "barcode"))
        return kSampleBarcode;
    // The title stands before the dashes, or fieldTitle when the title is empty: "货号：" is shown as
    // "货号：-----".
    return (f.title.isEmpty() ? f.fieldTitle : f.title) + QStringLiteral("-----");
}

// A caption of the label's size: a thin dimension line with its text; a tap runs onTap.
class SizeCaption : public QWidget
{
public:
    enum Kind
    {
        Width,
        Height,
        Gap
    };
    SizeCaption(Kind kind, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_kind(kind), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }
    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    const QString &text() const { return m_text; }

protected:
    // Accepting the press brings the release here and keeps the press from climbing to the draw
    // area, where eventFilter would clear the selection.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        // A release outside the caption calls the tap off.
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeData &theme = currentTheme();
        QFont f = sysFont(12);
        p.setFont(f);
        const QFontMetricsF fm(f);
        p.setPen(QPen(kCaptionLine, 1));
        if (m_kind == Width) {
            const double y = height() / 2.0;
            p.drawLine(QPointF(0, y), QPointF(width(), y));
            const double w = fm.horizontalAdvance(m_text);
            const QRectF box((width() - w) / 2, 0, w, height());
            // The line was drawn across the whole width; filling the text's box with the card
            // colour breaks it around the text.
            p.fillRect(box, theme.general.card);
            p.setPen(theme.components.textColor);
            p.drawText(box, Qt::AlignCenter, m_text);
        } else if (m_kind == Height) {
            const double x = width() / 2.0;
            p.drawLine(QPointF(x, 0), QPointF(x, height()));
            // One character a line in a column 14 wide, so the text reads downwards.
            const double lineH = fm.height();
            // The text is centred by its total height: five characters 15 high take 75, so in a
            // caption 175 high the first starts at 50.
            const double total = lineH * m_text.size();
            double y = (height() - total) / 2;
            const QRectF column(x - 7, y, 14, total);
            p.fillRect(column, theme.general.card);
            p.setPen(theme.components.textColor);
            for (const QChar c : m_text) {
                // The cell is 3 pixels wider than the column on each side, giving a wide character
                // room.
                p.drawText(QRectF(column.left() - 3, y, column.width() + 6, lineH), Qt::AlignCenter, QString(c));
                y += lineH;
            }
        } else {
            // Fixed to the 30 pixel height placeCanvas() gives this caption, with the text
            // starting to the right of the line.
            p.drawLine(QPointF(15, 0), QPointF(15, 30));
            p.setPen(theme.components.textColor);
            p.drawText(QRectF(30, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
        }
    }

private:
    Kind m_kind;
    std::function<void()> m_onTap;
    QString m_text;
};

// The label's face: a rounded box in the theme's highlight colour.
class CanvasFace : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 9, 9);
        p.fillPath(path, currentTheme().general.highlight);
    }
};

} // namespace

// The layer over the page on which the copy of a dragged element follows the pointer: drawn
// without its QR caption over a translucent amber box. It takes no input and stays in place, so a
// drag changes no widgets under the pointer.
class LabelDragLayer : public QWidget
{
public:
    explicit LabelDragLayer(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("labelDragLayer"));
    }
    // topLeft is in the page's coordinates. It can be used for painting as it is because the page
    // keeps this layer over its whole area.
    void showCopy(LabelElementDraw draw, QPoint topLeft)
    {
        draw.showTitle = false;
        m_draw = std::move(draw);
        m_topLeft = topLeft;
        update();
    }
    void clear()
    {
        m_draw.reset();
        update();
    }
    // Holds a value only between showCopy() and clear(), which tells the release handler whether a
    // copy was ever drawn.
    const std::optional<LabelElementDraw> &copy() const { return m_draw; }
    QPoint copyAt() const { return m_topLeft; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_draw)
            return;
        QPainter p(this);
        QColor c = kAmber;
        c.setAlphaF(0.5);
        p.fillRect(QRectF(m_topLeft, labelElementSize(*m_draw)), c);
        paintLabelElement(p, m_topLeft, *m_draw);
    }

private:
    std::optional<LabelElementDraw> m_draw;
    QPoint m_topLeft;
};

namespace {

// A catalogue cell: 2.8 times as wide as high.
class CatalogueCell : public QPushButton
{
public:
    using QPushButton::QPushButton;
    bool hasHeightForWidth() const override { return true; }
    // A cell 140 wide becomes 50 high. addLabel() uses the same 2.8 for the height of the
    // catalogue, so both have to change together.
    int heightForWidth(int width) const override { return qRound(width / 2.8); }
    QSize sizeHint() const override
    {
        const QSize s = QPushButton::sizeHint();
        return {s.width(), heightForWidth(s.width())};
    }
};

QWidget *captionButton(int glyph, const QString &text, std::function<void()> onPressed)
{
    return new ExIconButton({.icon = glyph,
                             .text = plainLabel(text, 11),
                             .onPressed = std::move(onPressed),
                             .iconSize = 28,
                             .infoStyle = ButtonInfoStyle::CIT});
}

} // namespace

// One element on the canvas: drawn by the renderer, selected by a tap, moved by a drag.
class LabelCanvasItem : public QWidget
{
public:
    // m_draw takes its copy before draw is moved into the renderer below; the drag layer needs
    // that copy later. The index stays right because the items are made again whenever the list of
    // fields changes.
    LabelCanvasItem(LabelTemplatePage *page, qsizetype index, LabelElementDraw draw, QWidget *parent)
        : QWidget(parent), m_page(page), m_index(index), m_draw(draw)
    {
        setObjectName(QStringLiteral("labelElement"));
        m_element = new LabelPrtWidget(std::move(draw), {}, this);
        // The renderer covers the item completely, so it has to let presses through for the
        // handlers below to see them.
        m_element->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize size = m_element->sizeHint();
        m_element->resize(size);
        resize(size);
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (e->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        // Where inside the element it was grabbed. Pressed at (12, 5) with the pointer now at
        // (212, 105) on the page, the element's corner belongs at (200, 100), so it does not jump
        // to the pointer.
        m_grabOffset = e->position().toPoint();
        m_pressAt = mapTo(m_page, e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        e->accept();
        if (!m_pressed)
            return;
        const QPoint at = mapTo(m_page, e->position().toPoint());
        // Below the platform's drag distance the press still counts as a tap. Once a drag has
        // begun, small moves count too.
        if (!m_dragging && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        LabelDragLayer *layer = m_page->m_dragLayer;
        if (!layer)
            return;
        if (!m_dragging) {
            // The element's place stays empty while its copy follows the pointer.
            m_dragging = true;
            m_element->hide();
            layer->raise();
        }
        layer->showCopy(m_draw, at - m_grabOffset);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (!m_pressed || e->button() != Qt::LeftButton)
            return;
        // The flags are reset and the element shown again before the page is called, since both
        // calls below can lead to a redraw that replaces this item.
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            m_element->show();
            LabelDragLayer *layer = m_page->m_dragLayer;
            QPoint corner = mapTo(m_page, e->position().toPoint()) - m_grabOffset;
            if (layer) {
                // Where the copy was last drawn is where the user let it go.
                if (layer->copy())
                    corner = layer->copyAt();
                layer->clear();
            }
            // A finished drag only moves the element; it neither selects it nor opens its text,
            // which is what tapElement() does.
            m_page->dropElement(m_index, corner);
        } else {
            m_page->tapElement(m_index);
        }
    }

private:
    LabelTemplatePage *m_page;
    qsizetype m_index;
    LabelElementDraw m_draw;
    LabelPrtWidget *m_element = nullptr;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_grabOffset;
    QPoint m_pressAt; // in the page's coordinates
};

LabelCanvasSize labelCanvasSize(double formWidth, double formHeight, qint64 width, qint64 height)
{
    LabelCanvasSize s;
    // A label without a width or height returns the default-made size, which avoids the divisions
    // by w and h below.
    if (width <= 0 || height <= 0)
        return s;
    const double w = double(width);
    const double h = double(height);
    // A label higher than wide fills the form's width less 40 unless that makes it higher than two
    // thirds of the form. In a form of 400 × 900 a 30 × 60 mm label would be 360 × 720, over the
    // limit of 600. It becomes 600 high and 600 * 30 / 60 - 5 = 295 wide, at scale 10.
    if (h > w) {
        s.tempWidth = formWidth - 40;
        s.tempHeight = s.tempWidth * h / w;
        if (s.tempHeight > formHeight / 1.5) {
            s.tempHeight = formHeight / 1.5;
            s.tempWidth = s.tempHeight * w / h - 5;
        }
        // Taken from the height, because the width may have lost 5 pixels above and would give a
        // slightly smaller scale.
        s.scale = s.tempHeight / h;
    } else {
        // Square and wide labels go by the width alone: in a form 445 wide a 40 × 30 mm label
        // becomes 400 × 300 at scale 10. The form's height sets no limit here, and the page
        // scrolls instead.
        s.tempWidth = formWidth - 45;
        s.tempHeight = s.tempWidth * (h / w);
        s.scale = s.tempWidth / w;
    }
    return s;
}

QPoint labelDropPosition(QPointF offset, double scale, qint64 width, qint64 height)
{
    // Without a scale there is no way back to millimetres, so the element goes to the top left
    // corner.
    if (scale <= 0)
        return {};
    auto place = [scale](double px, qint64 size) {
        qint64 mm = qint64(std::round(px / scale));
        // An element dropped past the far edge or within its last 2 mm goes to the middle, so that
        // it can still be grabbed. At scale 10 on a 40 mm width, 123 pixels give 12 mm; 385 pixels
        // round to 39 mm, which is over 38 and becomes 20. A drop 8 pixels before the edge rounds
        // to -1 and becomes 0.
        if (mm > size - 2)
            mm = size / 2;
        if (mm < 0)
            mm = 0;
        return int(mm);
    };
    return {place(offset.x(), width), place(offset.y(), height)};
}

Result<LabelTemplatePage::Args> LabelTemplatePage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<Args>())
        return makeError(QStringLiteral("the label template editor takes its template and goods"));
    Args args = arguments.value<Args>();
    // The editor changes the caller's template in place, so a missing one is refused here rather
    // than found at the first access.
    if (!args.tmpl)
        return makeError(QStringLiteral("the label template editor needs a template"));
    return args;
}

LabelTemplatePage::LabelTemplatePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("LabelTemplatePage"));
    // The constructor can be reached without fromVariant(). The other methods use m_args.tmpl
    // without a check, so it is never left null.
    if (!m_args.tmpl)
        m_args.tmpl = std::make_shared<LabelTemplateData>();
    m_dragLayer = new LabelDragLayer(this);
}

LabelTemplatePage::~LabelTemplatePage() = default;

const QStringList &LabelTemplatePage::barcodeTypes()
{
    static const QStringList types{QStringLiteral("CODE128"), QStringLiteral("EAN13"), QStringLiteral("39"),
                                   QStringLiteral("93"),      QStringLiteral("UPCA"),  QStringLiteral("ITF")};
    return types;
}

// Returns a pointer into the list of fields, or nullptr when nothing valid is selected. Adding or
// removing a field can invalidate it, so callers look it up again after a wait instead of keeping
// it.
LabelTemplateDataFields *LabelTemplatePage::selectedField() const
{
    QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    if (m_selected < 0 || m_selected >= fields.size())
        return nullptr;
    return &fields[m_selected];
}

QList<QWidget *> LabelTemplatePage::elementWidgets() const
{
    QList<QWidget *> out;
    // Items can be destroyed apart from this list, so the guarded pointers that became null are
    // left out.
    for (const QPointer<QWidget> &w : m_items)
        if (w)
            out << w.data();
    return out;
}

// The index is not checked here; redraw() drops a selection that lies past the end of the fields.
void LabelTemplatePage::selectElement(qsizetype index)
{
    m_selected = index;
    scheduleRedraw();
}

QWidget *LabelTemplatePage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品标签编辑器")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Puts the canvas, the name and the help text in one scrolling column and the property panel below
// it, outside the scroll, so that the panel stays in view. The filters on the body, content, area
// and canvas feed eventFilter(), which follows the size and clears the selection.
QWidget *LabelTemplatePage::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("labelEditorBody"));
    m_bodyBox = body;
    body->installEventFilter(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *content = new QWidget;
    m_content = content;
    content->installEventFilter(this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);

    // Its children have no layout. placeCanvas() sets their geometry by hand, because it depends
    // on the label's scale.
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("labelDrawArea"));
    m_drawArea = area;
    area->installEventFilter(this);
    contentColumn->addWidget(area, 0, Qt::AlignLeft);

    // The captions call editSize() with 0 for the width, 1 for the height and 2 for the gap.
    m_widthCaption = new SizeCaption(
        SizeCaption::Width, [this] { editSize(0); }, area);
    m_widthCaption->setObjectName(QStringLiteral("labelWidthCaption"));
    m_heightCaption = new SizeCaption(
        SizeCaption::Height, [this] { editSize(1); }, area);
    m_heightCaption->setObjectName(QStringLiteral("labelHeightCaption"));
    m_gapCaption = new SizeCaption(
        SizeCaption::Gap, [this] { editSize(2); }, area);
    m_gapCaption->setObjectName(QStringLiteral("labelGapCaption"));
    m_canvasBox = new CanvasFace(area);
    m_canvasBox->setObjectName(QStringLiteral("labelCanvas"));
    m_canvasBox->installEventFilter(this);
    // Drags on the canvas move its elements, not the page.
    m_canvasBox->setProperty(MousePanScroll::kOwnsDrag, true);

    const TextStyle addStyle{13, QFont::Bold, kAmber};
    m_addButton = new ExIconButton({.icon = kGlyphAdd,
                                    .text = buttonLabel(tt(QStringLiteral("添加")), addStyle),
                                    .onPressed = [this] { addLabel(); },
                                    .iconSize = 18,
                                    .color = kAmber,
                                    .infoStyle = ButtonInfoStyle::RIT},
                                   area);
    m_addButton->setObjectName(QStringLiteral("labelAddButton"));
    m_deleteButton = new ExIconButton({.icon = kGlyphDelete,
                                       .text = buttonLabel(tt(QStringLiteral("删除"))),
                                       .onPressed = [this] { deleteSelected(); },
                                       .iconSize = 18,
                                       .infoStyle = ButtonInfoStyle::RIT},
                                      area);
    m_deleteButton->setObjectName(QStringLiteral("labelDeleteButton"));

    // The name row.
    auto *nameRow = new QWidget;
    auto *nameBox = new QHBoxLayout(nameRow);
    nameBox->setContentsMargins(10, 5, 10, 5);
    QLabel *nameTitle = plainLabel(tt(QStringLiteral("标签名称")), 14);
    nameTitle->setFixedWidth(80);
    nameBox->addWidget(nameTitle);
    // What is typed here reaches the template only in saveLabelTemplate().
    m_nameEditor = new QLineEdit(m_args.tmpl->name);
    m_nameEditor->setObjectName(QStringLiteral("labelNameEditor"));
    nameBox->addWidget(m_nameEditor, 1);
    contentColumn->addWidget(nameRow);

    const QString help =
        tt(QStringLiteral("操作提示")) + QStringLiteral(": \n\n") +
        tt(QStringLiteral("1、点击右上角【加号】可进行增加条码，文字，二维码等内容。")) + QStringLiteral("\n\n") +
        tt(QStringLiteral("2、点击文字或图片选中后。可在底部进行编辑。设置大小，拖动可调整位置，右下角可点"
                          "击【删除】。")) +
        QStringLiteral("\n\n") +
        tt(QStringLiteral("3、点击顶部【标签宽度】和左侧【标签高度】和底部【标签间隔】文字可设置标签的大"
                          "小尺寸及间隔。")) +
        QStringLiteral("\n\n") + tt(QStringLiteral("4、调整好以后，点击右上角勾选保存")) + QStringLiteral("\n");
    QLabel *helpText = plainLabel(help, 12, kHintText);
    helpText->setObjectName(QStringLiteral("labelHelpText"));
    helpText->setWordWrap(true);
    helpText->setContentsMargins(10, 5, 10, 5);
    contentColumn->addWidget(helpText);
    contentColumn->addStretch(1);

    auto *scroll = new MousePanScrollView(content);
    column->addWidget(scroll, 1);

    auto *panelHolder = new QWidget;
    m_panelBox = new QVBoxLayout(panelHolder);
    m_panelBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panelHolder, 0);

    // The new body has not been laid out yet, so this uses the form size last known. The body's
    // resize brings the real one through eventFilter(). The size is calculated first because
    // redraw() depends on it.
    calcTemplateSize();
    redraw();
    return body;
}

void LabelTemplatePage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
    if (m_dragLayer) {
        // Covering the page exactly makes the layer's coordinates the page's own, which the drag
        // handlers rely on; raising it keeps the copy above the other widgets.
        m_dragLayer->setGeometry(rect());
        m_dragLayer->raise();
    }
}

bool LabelTemplatePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bodyBox && event->type() == QEvent::Resize) {
        // The filter runs before the body handles its resize, but size() already holds the new
        // value. Comparing it with the stored one avoids a redraw when nothing changed.
        const QSize size = m_bodyBox->size();
        if (size.width() != m_formWidth || size.height() != m_formHeight) {
            m_formWidth = size.width();
            m_formHeight = size.height();
            calcTemplateSize();
            scheduleRedraw();
        }
    }
    // A press that no element or button took clears the selection.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_content || watched == m_drawArea || watched == m_canvasBox)) {
        // An unaccepted press climbs from the canvas to the area and on to the content, passing
        // this filter each time. The first pass clears the selection and the later ones find
        // nothing to do.
        if (m_selected >= 0) {
            m_selected = -1;
            scheduleRedraw();
        }
    }
    // The events are only observed here; the base class decides whether they go on.
    return InfoPageState::eventFilter(watched, event);
}

// Needed after a change of the form's size or of the label's width or height. It only calculates,
// so a redraw has to follow.
void LabelTemplatePage::calcTemplateSize()
{
    m_canvas = labelCanvasSize(m_formWidth, m_formHeight, m_args.tmpl->width, m_args.tmpl->height);
}

void LabelTemplatePage::scheduleRedraw()
{
    m_redraw.schedule();
}

void LabelTemplatePage::redraw()
{
    // Before the first buildBody() there is nothing to draw on.
    if (!m_drawArea)
        return;
    // Done before the three steps below, which all depend on m_selected: the delete button, the
    // marked element and the panel.
    if (m_selected >= m_args.tmpl->fields.size())
        m_selected = -1;
    placeCanvas();
    drawElements();
    rebuildPanel();
}

void LabelTemplatePage::placeCanvas()
{
    const LabelTemplateData &t = *m_args.tmpl;
    const double tw = m_canvas.tempWidth;
    const double th = m_canvas.tempHeight;
    const int areaWidth = qMax(0, int(m_formWidth) - 4);
    // The 56 extra pixels are the 30 above the canvas, where the width caption stands, and room
    // below it for the gap caption, which takes the last 30 rows of the area.
    const int areaHeight = int(std::ceil(th)) + 56;
    m_drawArea->setFixedSize(areaWidth, areaHeight);
    // Centres the canvas in the form's width less 40 and then shifts it by 30, the strip of the
    // height caption. With a form of 445 and a canvas of 400 the left edge is at 32.5.
    const double left = (m_formWidth - 40 - tw) / 2 + 30;
    // A form narrower than the margins taken from it gives a negative canvas width, so the size is
    // held at 0 or more.
    m_canvasBox->setGeometry(QRectF(left, 30, qMax(0.0, tw), qMax(0.0, th)).toRect());

    // The cast is valid because buildBody() puts nothing but SizeCaption objects into the three
    // caption members.
    auto *widthCaption = static_cast<SizeCaption *>(m_widthCaption.data());
    widthCaption->setText(QStringLiteral(" ") + tt(QStringLiteral("宽度")) + QStringLiteral(" ") +
                          QString::number(t.width) + QStringLiteral(" mm "));
    widthCaption->setGeometry(QRectF(left, 0, tw, 30).toRect());
    auto *heightCaption = static_cast<SizeCaption *>(m_heightCaption.data());
    heightCaption->setText(tt(QStringLiteral("高度")) + QStringLiteral(" ") + QString::number(t.height) +
                           QStringLiteral(" mm"));
    heightCaption->setGeometry(QRectF(0, 30, 30, th).toRect());
    auto *gapCaption = static_cast<SizeCaption *>(m_gapCaption.data());
    gapCaption->setText(tt(QStringLiteral("标签间距")) + QStringLiteral(" ") + QString::number(t.gap) +
                        QStringLiteral(" mm"));
    gapCaption->setGeometry(0, areaHeight - 30, areaWidth, 30);

    const QSize addSize = m_addButton->sizeHint();
    m_addButton->setGeometry(areaWidth - 5 - addSize.width(), 25, addSize.width(), addSize.height());
    // The buttons share the area with the canvas and can overlap it, so they are kept on top.
    m_addButton->raise();
    const QSize deleteSize = m_deleteButton->sizeHint();
    m_deleteButton->setGeometry(areaWidth - 7 - deleteSize.width(), 70, deleteSize.width(), deleteSize.height());
    m_deleteButton->setVisible(m_selected >= 0);
    m_deleteButton->raise();
}

// Makes the items from scratch in the order of the fields, so a later field lies above an earlier
// one. The list itself is only read, which keeps the panel's pointer to the selected field valid
// when this runs alone.
void LabelTemplatePage::drawElements()
{
    for (const QPointer<QWidget> &w : std::as_const(m_items))
        if (w) {
            // Hidden at once, so the old drawing does not show beside the new one until the
            // deferred deletion takes place.
            w->hide();
            w->deleteLater();
        }
    m_items.clear();
    const QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const LabelTemplateDataFields &f = fields[i];
        LabelElementDraw draw{f, m_canvas.scale, m_canvas.tempWidth, i == m_selected, canvasData(f), true};
        auto *item = new LabelCanvasItem(this, i, draw, m_canvasBox);
        // An element with spaceBetween set starts at the left edge whatever its x, which stays
        // stored. Otherwise an x of 5 mm at scale 10 gives 50 pixels.
        const double left = f.spaceBetween != 0 ? 0 : f.x * m_canvas.scale;
        item->move(QPointF(left, f.y * m_canvas.scale).toPoint());
        item->show();
        m_items << item;
    }
}

void LabelTemplatePage::rebuildPanel()
{
    // Deleted later rather than here, because the change that led to this rebuild may come from
    // one of the panel's own controls.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    LabelTemplateDataFields *field = selectedField();
    if (!field || !m_panelBox)
        return;
    QPointer<LabelTemplatePage> self(this);
    LabelTemplatePanel::Params params;
    // The panel edits the field through this pointer into the template's list. Whatever adds or
    // removes fields has to ask for a redraw, so that the panel is made again with a valid
    // pointer.
    params.field = field;
    params.labelWidth = m_args.tmpl->width;
    params.labelHeight = m_args.tmpl->height;
    params.barcodeTypes = barcodeTypes();
    params.onChanged = [self](bool panelToo) {
        if (!self)
            return;
        if (panelToo) {
            self->scheduleRedraw();
        } else {
            // A held slider keeps its panel; the canvas follows it.
            self->drawElements();
        }
    };
    params.onEditText = [self](const QString &initial) {
        if (self)
            self->inputTextPrefix(initial);
    };
    params.onChooseData = [self] {
        if (self)
            self->chooseData();
    };
    params.onPickImage = [self] {
        // The selection is read when the button is pressed, not when the panel is made.
        if (self)
            self->selectImage(self->m_selected);
    };
    params.onScan = [self] {
        if (self)
            self->scanQrValue();
    };
    m_panel = new LabelTemplatePanel(std::move(params));
    m_panel->setObjectName(QStringLiteral("labelPropertyPanel"));
    m_panelBox->addWidget(m_panel);
}

void LabelTemplatePage::tapElement(qsizetype index)
{
    QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    if (index < 0 || index >= fields.size())
        return;
    // The first tap only selects. A second tap on the same element opens its text: the prefix of a
    // field or the content of a text. Other types have nothing to type here, so the second tap
    // does nothing.
    if (index != m_selected) {
        selectElement(index);
        return;
    }
    const LabelTemplateDataFields &f = fields[index];
    if (isType(f, "field"))
        inputTextPrefix(f.title);
    else if (isType(f, "text"))
        inputTextPrefix(f.value);
}

void LabelTemplatePage::dropElement(qsizetype index, QPoint topLeft)
{
    QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    if (!m_canvasBox || !m_canvasBox->isVisible()) {
        uiToast(tt(QStringLiteral("模版渲染组件没有找到!")));
        return;
    }
    if (index < 0 || index >= fields.size())
        return;
    // topLeft and this corner are both in the page's coordinates, so their difference is the place
    // on the canvas. With the canvas at (32, 130), an element dropped at (182, 230) is 150 and 100
    // pixels in, which at scale 10 is 15 and 10 mm.
    const QPoint corner = m_canvasBox->mapTo(this, QPoint(0, 0));
    const QPoint mm =
        labelDropPosition(QPointF(topLeft - corner), m_canvas.scale, m_args.tmpl->width, m_args.tmpl->height);
    fields[index].x = mm.x();
    fields[index].y = mm.y();
    scheduleRedraw();
}

void LabelTemplatePage::deleteSelected()
{
    QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    if (m_selected < 0 || m_selected >= fields.size())
        return;
    const LabelTemplateDataFields &f = fields[m_selected];
    // Only the firm's own stored pictures; the shipped ones stay. The stored template names the
    // picture until it is saved without it, so it goes after that save.
    if (isType(f, "image") && f.value.startsWith(QLatin1String("template/")))
        m_removedPictures << f.value;
    // f refers into the list, so the picture's name had to be copied out before this line.
    fields.removeAt(m_selected);
    m_selected = -1;
    scheduleRedraw();
}

// Gives the values shared by new elements, placed 2 mm from the top and left edges. The caller
// still has to set the type, the content and the size.
LabelTemplateDataFields LabelTemplatePage::newElement() const
{
    LabelTemplateDataFields f;
    f.templateId = m_args.tmpl->id;
    f.align = 0;
    f.spaceBetween = 0;
    f.wrap = 0;
    f.bold = 0;
    f.x = 2;
    f.y = 2;
    return f;
}

// Pointers from selectedField() may not survive the append. With select the new last element
// becomes the selected one, so the next redraw opens its panel.
void LabelTemplatePage::appendElement(LabelTemplateDataFields field, bool select)
{
    m_args.tmpl->fields.append(std::move(field));
    if (select)
        m_selected = m_args.tmpl->fields.size() - 1;
    scheduleRedraw();
}

// Fetches the server's fields and builds the catalogue from them, the price levels and four fixed
// entries. On failure it returns false with both lists untouched, so callers that go on regardless
// still offer what was loaded before.
QCoro::Task<bool> LabelTemplatePage::loadFieldList()
{
    QPointer<LabelTemplatePage> self(this);
    const auto answer =
        co_await apiRequest<LabelFieldEntity>(Method::GET, QStringLiteral("other/template/label/field"));
    if (!self || !answer.ok)
        co_return false;
    m_serverFieldList = dataList(answer);
    m_fieldList.clear();
    // Each item is a copy: its title is translated for the catalogue, while m_serverFieldList
    // keeps the titles as received for the QR code dialog.
    for (LabelFieldData item : std::as_const(m_serverFieldList)) {
        item.title = Language::trans(item.sourceTitle.isEmpty() ? item.title : item.sourceTitle);
        m_fieldList << item;
    }
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList)) {
        LabelFieldData item;
        item.title = level.name;
        // The level's id travels as text beside the entity "priceType", so level 3 is stored with
        // exValue "3".
        item.exValue = QString::number(level.id);
        item.entity = QStringLiteral("priceType");
        m_fieldList << item;
    }
    const struct
    {
        const char *title;
        const char *exValue;
        const char *entity;
    } fixed[] = {{"商品图片", "photo", "photo"},
                 {"单据自定义1", "custom", "custom1"},
                 {"单据自定义2", "custom", "custom2"},
                 {"单据自定义3", "custom", "custom3"}};
    // The exValue "photo" is what later makes addLabel() create a picture instead of a text field.
    for (const auto &row : fixed) {
        LabelFieldData item;
        item.title = tt(QString::fromUtf8(row.title));
        item.exValue = QString::fromLatin1(row.exValue);
        item.entity = QString::fromLatin1(row.entity);
        m_fieldList << item;
    }
    co_return true;
}

QCoro::Task<void> LabelTemplatePage::editSize(int which)
{
    QPointer<LabelTemplatePage> self(this);
    LabelTemplateData &t = *m_args.tmpl;
    static const char *const prompts[] = {"请输入新的标签宽度\n(单位:毫米)", "请输入新的标签高度\n(单位:毫米)",
                                          "请输入新的标签间隔距离\n(单位:毫米)"};
    // Used only to fill the dialog. After the wait the new number is written through m_args.tmpl,
    // once the page is known to exist.
    qint64 &value = which == 0 ? t.width : which == 1 ? t.height : t.gap;
    QLabel *header = plainLabel(tt(QString::fromUtf8(prompts[which])), 14.2);
    header->setAlignment(Qt::AlignCenter);
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number();
    args.iniValue = QString::number(value);
    const std::optional<QString> typed = co_await showInputDialog(header, args);
    if (!self || !typed)
        co_return;
    const qint64 mm = strToInt(*typed);
    // The canvas divides by the width and the height; a gap may be 0 (continuous labels).
    if (mm < (which == 2 ? 0 : 1)) {
        uiToast(which == 2 ? tt(QStringLiteral("标签间隔不能小于0毫米")) : tt(QStringLiteral("标签尺寸不能小于1毫米")));
        co_return;
    }
    (which == 0 ? m_args.tmpl->width : which == 1 ? m_args.tmpl->height : m_args.tmpl->gap) = mm;
    // A new width or height changes the scale, so it is calculated before the redraw. The elements
    // keep their places in millimetres, even where a smaller label no longer reaches them.
    calcTemplateSize();
    scheduleRedraw();
}

namespace {
// What a new barcode can stand for. Kept out of the coroutine below: a table local to a coroutine
// that is read before its first wait is mis-scoped by the compiler's coroutine split.
struct BarcodeSource
{
    // The button's text, translated when shown; entity below is what the new element stores, and
    // it also ends the button's object name.
    const char *title;
    const char *entity;
};
constexpr BarcodeSource kBarcodeSources[] = {
    {"货品条码", "barcode"}, {"货号", "code"}, {"批号", "batch_code"}, {"序列号", "sn_list"}};
} // namespace

QCoro::Task<void> LabelTemplatePage::addLabel()
{
    QPointer<LabelTemplatePage> self(this);
    // Waited for because both the catalogue and the QR code dialog are filled from these lists.
    // The result is not looked at, so after a failed load the sheet still opens and barcodes,
    // pictures and texts can be added.
    co_await loadFieldList();
    if (!self)
        co_return;

    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("labelAddSheet"));
    sheet->setMaximumHeight(int(m_formHeight * 3 / 4));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(8, 8, 8, 8);
    QPointer<QWidget> sheetGuard(sheet);
    // Guarded because the dialogs opened from the sheet can finish after the sheet itself is gone.
    auto close = [sheetGuard] {
        if (sheetGuard)
            popDialog(sheetGuard);
    };

    auto *buttons = new QHBoxLayout;
    // Capturing by reference is sound because this is called only while the sheet is being built,
    // before the wait at the end.
    auto addButton = [&](int glyph, const char *text, const char *name, std::function<void()> onPressed) {
        QWidget *b = captionButton(glyph, tt(QString::fromUtf8(text)), std::move(onPressed));
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, 1);
    };
    addButton(kGlyphBarcode, "条码", "addBarcode", [self, close]() {
        // The inner coroutine captures nothing and takes the page and close as parameters.
        // Parameters are copied into the coroutine's frame, while captures would be gone with the
        // lambda object after the first wait.
        [](QPointer<LabelTemplatePage> self, std::function<void()> close) -> QCoro::Task<void> {
            auto *box = new QWidget;
            auto *col = new QVBoxLayout(box);
            for (const BarcodeSource &s : kBarcodeSources) {
                auto *b = new QPushButton(tt(QString::fromUtf8(s.title)));
                b->setObjectName(QStringLiteral("barcodeSource_") + QString::fromLatin1(s.entity));
                const QString entity = QString::fromLatin1(s.entity);
                QObject::connect(b, &QPushButton::clicked, box, [box, entity] { popDialog(box, entity); });
                col->addWidget(b);
            }
            const QVariant chosen = co_await showCustomDialog(box);
            // Closing the dialog without a choice gives an invalid answer; nothing is added and
            // the sheet stays open for another try.
            if (!self || !chosen.isValid())
                co_return;
            LabelTemplateDataFields f = self->newElement();
            f.type = QStringLiteral("barcode");
            // A filler only: canvasData() shows the sample barcode for this type and does not read
            // the value.
            f.value = QStringLiteral("---------");
            f.entity = chosen.toString();
            f.width = 0;
            f.height = 10;
            self->appendElement(std::move(f), true);
            close();
        }(self, close);
    });
    addButton(kGlyphQrCode, "二维码", "addQrCode", [self, close]() {
        [](QPointer<LabelTemplatePage> self, std::function<void()> close) -> QCoro::Task<void> {
            auto *box = new QWidget;
            auto *col = new QVBoxLayout(box);
            auto *scanOrType = new QPushButton(tt(QStringLiteral("扫描或输入")));
            scanOrType->setObjectName(QStringLiteral("qrScanOrType"));
            auto *choose = new QPushButton(tt(QStringLiteral("选择字段")));
            choose->setObjectName(QStringLiteral("qrChooseFields"));
            // The answers 1 and 2 are told apart below: 1 scans or types a fixed text, 2 chooses
            // fields.
            QObject::connect(scanOrType, &QPushButton::clicked, box, [box] { popDialog(box, 1); });
            QObject::connect(choose, &QPushButton::clicked, box, [box] { popDialog(box, 2); });
            col->addWidget(scanOrType);
            col->addWidget(choose);
            const QVariant how = co_await showCustomDialog(box);
            if (!self || !how.isValid())
                co_return;
            LabelTemplateDataFields f = self->newElement();
            f.type = QStringLiteral("qrcode");
            f.width = 20;
            f.height = 10;
            if (how.toInt() == 1) {
                QString text = co_await PermissionUtil::scan();
                if (!self)
                    co_return;
                // A scan without a result leads to typing instead. Cancelling that dialog as well
                // adds nothing.
                if (text.isEmpty()) {
                    const std::optional<QString> typed =
                        co_await showInputDialog(tt(QStringLiteral("请输入代表二维码的网址等")), InputDialogArgs{});
                    if (!self || !typed)
                        co_return;
                    text = *typed;
                }
                f.title = text;
                f.value = text;
            } else {
                // The fields the code holds, in the order they were chosen, at most five.
                auto chosen = std::make_shared<QList<qsizetype>>();
                auto *panel = new QWidget;
                panel->setObjectName(QStringLiteral("qrFieldsDialog"));
                panel->setFixedWidth(380);
                auto *pc = new QVBoxLayout(panel);
                auto *head = new QHBoxLayout;
                head->addWidget(plainLabel(tt(QStringLiteral("请选择二维码包含的字段")), 14.2), 1);
                auto *save = new QPushButton(tt(QStringLiteral("保存")));
                save->setObjectName(QStringLiteral("qrFieldsSave"));
                QObject::connect(save, &QPushButton::clicked, panel, [panel] { popDialog(panel, true); });
                head->addWidget(save);
                pc->addLayout(head);
                auto *wrap = new WrapLayout(5, 10);
                // A copy, so the positions kept in chosen still point to the same fields if the
                // page's list is loaded again while the dialog is open.
                const QList<LabelFieldData> items = self->m_serverFieldList;
                for (qsizetype i = 0; i < items.size(); ++i) {
                    auto *b = new QPushButton(items[i].title);
                    b->setObjectName(QStringLiteral("qrField"));
                    b->setCheckable(true);
                    b->setFixedSize(90, 40);
                    QObject::connect(b, &QPushButton::clicked, b, [b, i, chosen] {
                        if (chosen->contains(i)) {
                            chosen->removeAll(i);
                        } else if (chosen->size() >= 5) {
                            uiToast(tt(QStringLiteral("最多选择5个字段")));
                        } else {
                            chosen->append(i);
                        }
                        // A click has already toggled the checkable button. Setting it from chosen
                        // puts it back when a sixth field was refused.
                        b->setChecked(chosen->contains(i));
                    });
                    wrap->addWidget(b);
                }
                pc->addLayout(wrap);
                const QVariant saved = co_await showCustomDialog(panel);
                if (!self || !saved.isValid())
                    co_return;
                QStringList titles;
                QStringList entities;
                for (const qsizetype i : std::as_const(*chosen)) {
                    titles << items[i].title;
                    entities << items[i].entity.value_or(QString());
                }
                // Titles are joined by spaces and entities by commas, both in the order chosen:
                // fields A and B with entities a and b give "A B" and "a,b". A field without an
                // entity adds an empty part, so the positions in both lists still match.
                f.title = titles.join(QLatin1Char(' '));
                f.entity = entities.join(QLatin1Char(','));
            }
            self->appendElement(std::move(f), true);
            close();
        }(self, close);
    });
    addButton(kGlyphImage, "图片", "addImage", [self, close]() {
        // The sheet goes first, so the picture picker does not open over it; -1 asks for a new
        // element.
        close();
        if (self)
            self->selectImage(-1);
    });
    addButton(kGlyphText, "文字", "addText", [self, close]() {
        [](QPointer<LabelTemplatePage> self, std::function<void()> close) -> QCoro::Task<void> {
            InputDialogArgs args;
            args.maxLength = 100;
            args.maxLines = 1;
            const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("请输入文字内容")), args);
            // An empty text would leave an element with nothing to see on the canvas, so none is
            // made.
            if (!self || !typed || typed->isEmpty())
                co_return;
            LabelTemplateDataFields f = self->newElement();
            f.type = QStringLiteral("text");
            f.value = *typed;
            f.width = 1;
            f.height = 1;
            self->appendElement(std::move(f), true);
            close();
        }(self, close);
    });
    column->addLayout(buttons);

    // The caption over the catalogue: a thin line with the text in the middle.
    auto *divider = new QHBoxLayout;
    auto line = [] {
        auto *l = new QFrame;
        l->setFrameShape(QFrame::HLine);
        l->setStyleSheet(QStringLiteral("color: #CFCFCF"));
        return l;
    };
    divider->addWidget(line(), 1);
    divider->addWidget(plainLabel(QStringLiteral(" ") + tt(QStringLiteral("货品数据")) + QStringLiteral(" "), 13));
    divider->addWidget(line(), 1);
    column->addLayout(divider);

    // The catalogue scrolls with the sheet's room, so a long one stays reachable.
    auto *gridBox = new QWidget;
    auto *grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(5);
    const LabelGoods goods = m_args.goods;
    for (qsizetype i = 0; i < m_fieldList.size(); ++i) {
        const LabelFieldData item = m_fieldList[i];
        auto *cell = new CatalogueCell(item.title);
        cell->setObjectName(QStringLiteral("catalogueItem"));
        cell->setFont(sysFont(13.6));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Lets the grid ask the cell for its height at the width it gets; without it the cells
        // would not keep their proportions.
        policy.setHeightForWidth(true);
        cell->setSizePolicy(policy);
        QObject::connect(cell, &QPushButton::clicked, sheet, [self, close, item, goods] {
            if (!self)
                return;
            LabelTemplateDataFields e = self->newElement();
            // The photo entry becomes a picture of 10 × 10 showing the goods' photo. The others
            // become fields with the title and a colon as prefix and no value.
            const bool photo = item.exValue.value_or(QString()) == QLatin1String("photo");
            e.type = photo ? QStringLiteral("image") : QStringLiteral("field");
            e.title = item.title + QStringLiteral("：");
            e.value = photo ? goods.photo.value_or(QString()) : QString();
            e.entity = item.entity;
            e.fieldTitle = item.title;
            e.exValue = item.exValue;
            e.width = photo ? 10 : 1;
            e.height = photo ? 10 : 1;
            self->appendElement(std::move(e), true);
            close();
        });
        // Three cells to a row: the cell with index 7 stands in row 2, column 1.
        grid->addWidget(cell, int(i / 3), int(i % 3));
    }
    // As tall as the cells need across the sheet (the window's width less the padding), within
    // three quarters of the body less the buttons and the caption (about 100 px), scrolling beyond.
    auto *gridScroll = new MousePanScrollView(gridBox);
    // Rounded up, so 7 entries take 3 rows. In a window 446 wide a cell is (446 - 26) / 3 = 140
    // wide and 50 high; three rows with two gaps of 5 need 160.
    const int rows = int((m_fieldList.size() + 2) / 3);
    const double cellWidth = (window()->width() - 16 - 10) / 3.0;
    const int wanted = rows == 0 ? 0 : int(std::ceil(rows * cellWidth / 2.8 + (rows - 1) * 5));
    // The wanted height is cut to the room left, which is never taken as less than 100. A body 400
    // high leaves 300 - 100 = 200, while one 200 high would leave 50 and gets 100.
    gridScroll->setFixedHeight(qMin(wanted, qMax(100, int(m_formHeight * 3 / 4) - 100)));
    gridScroll->setObjectName(QStringLiteral("catalogueGrid"));
    column->addWidget(gridScroll, 1);
    co_await showBottomWidget(sheet);
}

// Replaces the picture of the element at index, or adds a new picture element when index is
// negative. The element holds the path of the local file until the template is saved.
QCoro::Task<void> LabelTemplatePage::selectImage(qsizetype index)
{
    QPointer<LabelTemplatePage> self(this);
    const Result<std::optional<PickedImage>> picked = co_await MediaPicker::selectImage();
    if (!self)
        co_return;
    // A failed pick is reported, while a cancelled one, without an image or with an empty path,
    // ends silently below.
    if (!picked) {
        uiToast(picked.error().message);
        co_return;
    }
    if (!picked.value() || picked.value()->path.isEmpty())
        co_return;
    const QString path = picked.value()->path;
    QList<LabelTemplateDataFields> &fields = m_args.tmpl->fields;
    if (index < 0) {
        LabelTemplateDataFields f = newElement();
        f.type = QStringLiteral("image");
        f.value = path;
        f.width = 20;
        f.height = 20;
        // Not selected, unlike the elements made from the add sheet's other buttons, so no panel
        // opens for it.
        appendElement(std::move(f), false);
        co_return;
    }
    // The element may have been deleted while the picker was open.
    if (index >= fields.size())
        co_return;
    fields[index].value = path;
    // The bytes kept belong to the former picture and must not stand in for the new path.
    fields[index].imageBytes.reset();
    scheduleRedraw();
}

QCoro::Task<void> LabelTemplatePage::inputTextPrefix(QString initial)
{
    QPointer<LabelTemplatePage> self(this);
    const LabelTemplateDataFields *field = selectedField();
    // Kept as a plain bool because it is needed only for the prompt; the pointer itself is not
    // used after the wait.
    const bool text = field && isType(*field, "text");
    InputDialogArgs args;
    args.maxLength = 200;
    args.iniValue = initial;
    const std::optional<QString> typed = co_await showInputDialog(
        tt(text ? QStringLiteral("请输入新的文字内容") : QStringLiteral("请输入前缀文本")), args);
    if (!self || !typed)
        co_return;
    // Looked up again, since the selection or the list can have changed while the dialog was open.
    // The type found now decides whether the value or the title is set, and an empty input is
    // stored too.
    LabelTemplateDataFields *now = selectedField();
    if (!now)
        co_return;
    if (isType(*now, "text"))
        now->value = *typed;
    else
        now->title = *typed;
    scheduleRedraw();
}

QCoro::Task<void> LabelTemplatePage::chooseData()
{
    QPointer<LabelTemplatePage> self(this);
    co_await loadFieldList();
    if (!self)
        co_return;
    // The sheet answers with a row number, so the choice is read from this same copy even if the
    // list is loaded again meanwhile.
    const QList<LabelFieldData> items = m_fieldList;
    ListSheetArgs args;
    args.itemCount = int(items.size());
    args.maxHeight = m_formHeight * 2 / 3;
    QLabel *heading = plainLabel(tt(QStringLiteral("请选择添加的数据类型...")), 14.2);
    heading->setContentsMargins(10, 5, 10, 5);
    args.titleWidget = heading;
    args.builder = [items](int index) -> QWidget * {
        QLabel *row = plainLabel(items[index].title, 14.2, {}, QFont::Bold);
        row->setObjectName(QStringLiteral("dataChoice"));
        row->setFixedHeight(60);
        row->setContentsMargins(15, 0, 15, 0);
        return row;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, args);
    if (!self || !chosen || *chosen < 0 || *chosen >= items.size())
        co_return;
    LabelTemplateDataFields *f = selectedField();
    if (!f)
        co_return;
    const LabelFieldData &item = items[*chosen];
    // Turns the selected element into a field whatever it was before. Its title is overwritten, so
    // a prefix typed earlier is lost, while its place and size stay.
    f->type = QStringLiteral("field");
    f->fieldTitle = item.title;
    f->title = item.title;
    f->entity = item.entity;
    f->exValue = item.exValue;
    scheduleRedraw();
}

QCoro::Task<void> LabelTemplatePage::scanQrValue()
{
    QPointer<LabelTemplatePage> self(this);
    const QString text = co_await PermissionUtil::scan();
    if (!self)
        co_return;
    // The text goes to the element selected when the scan ends, and to none if the selection was
    // cleared meanwhile. Its title is not changed.
    if (LabelTemplateDataFields *f = selectedField()) {
        f->value = text;
        scheduleRedraw();
    }
}

void LabelTemplatePage::onSaveInfo()
{
    saveLabelTemplate();
}

QCoro::Task<void> LabelTemplatePage::saveLabelTemplate()
{
    // A second press while a save is under way is ignored. The flag is cleared after failure as
    // well as success, so a failed save can be repeated.
    if (m_saving)
        co_return;
    m_saving = true;
    QPointer<LabelTemplatePage> self(this);
    // Holding a share keeps the template alive through the waits even if the page is destroyed.
    std::shared_ptr<LabelTemplateData> tmpl = m_args.tmpl;
    const QString firmId = session().firmId ? QString::number(*session().firmId) : QString();

    // New stored names for the local pictures; the elements take them only once the server has
    // the template, so that a failed save can be tried again with the same files.
    struct Upload
    {
        qsizetype index;
        QString path;
        QString key;
    };
    QList<Upload> uploads;
    for (qsizetype i = 0; i < tmpl->fields.size(); ++i) {
        LabelTemplateDataFields &f = tmpl->fields[i];
        f.imageBytes.reset();
        // Left alone are elements that are not pictures, pictures already stored by the firm or
        // shipped, and the goods' photo, which is the goods' own. What remains is a local file
        // chosen in selectImage().
        if (!isType(f, "image") || f.value.startsWith(QLatin1String("template/")) ||
            f.value.startsWith(QLatin1String("sys/template/")) ||
            f.exValue.value_or(QString()) == QLatin1String("photo"))
            continue;
        // Only the part after the last slash is searched for a dot, so a folder such as "a.b" does
        // not supply the extension: "a.b/cat.png" gives "png".
        const QString last = f.value.section(QLatin1Char('/'), -1);
        const QString extension = last.contains(QLatin1Char('.')) ? last.section(QLatin1Char('.'), -1) : QString();
        const QString key = QStringLiteral("template/") + firmId + QLatin1Char('/') +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + extension;
        uploads << Upload{i, f.value, key};
    }
    tmpl->name = m_nameEditor ? m_nameEditor->text() : tmpl->name;
    // The request gets its own copy with the new names, while the template keeps the local paths.
    // No wait lies between collecting the indexes and using them on the copy, so they are in
    // range.
    LabelTemplateData body = *tmpl;
    for (const Upload &u : std::as_const(uploads))
        body.fields[u.index].value = u.key;

    // The pictures are stored before the template names them; removed ones go after it.
    UploadMap uploadMap;
    for (const Upload &u : std::as_const(uploads))
        uploadMap.insert(u.key, CosContent{u.path});
    // body is taken by reference, which holds because it lives in this coroutine until
    // saveWithPictures() has finished.
    auto write = [&body]() -> QCoro::Task<bool> {
        const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("other/template/label/list"),
                                                      Json::object(), body.toJson());
        co_return answer.ok;
    };
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, m_removedPictures, std::move(uploadMap));
    if (!self)
        co_return;
    m_saving = false;
    if (!stored.saved())
        co_return;
    // Cleared only after success; a failed save keeps the names, so the next attempt hands them
    // over again.
    m_removedPictures.clear();
    for (const Upload &u : std::as_const(uploads)) {
        // The fields could be edited during the save. The stored name is taken only where the same
        // local path still stands at that index, so a picture chosen meanwhile is not overwritten.
        if (u.index < tmpl->fields.size() && tmpl->fields[u.index].value == u.path)
            tmpl->fields[u.index].value = u.key;
    }
    uiToast(tt(QStringLiteral("模板保存成功!")));
    // The template picker loads its list again on this answer.
    Routes::inst().back(QVariant(true));
}
