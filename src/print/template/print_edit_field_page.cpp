#include "print/template/print_edit_field_page.h"

#include "print/print_qr.h"
#include "print/print_widgets.h"
#include "print/template/template_picture_dialog.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/route/routes.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Field = PrtTemplateDataRowField;

constexpr int kItemHeight = 60;
constexpr double kItemTextSize = 14.2;
constexpr int kPictureHeight = 48;
constexpr int kQrHeight = 100;
constexpr int kHeightStep = 4;
constexpr int kMinFloatingHeight = 4;
constexpr int kInputWidth = 600;
constexpr int kScaleWidth = 300;
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 3.0;
constexpr int kScaleSteps = 25;
constexpr int kToolIconSize = 20;
constexpr int kToolbarHeight = 48;
constexpr int kBadgeSize = 16;
constexpr int kCatalogueButtonHeight = 32;

// Glyphs of the tool bar.
constexpr int kDeleteGlyph = 0xE70A;
constexpr int kTallGlyph = 0xE240;
constexpr int kWideGlyph = 0xE256;
constexpr int kLeftGlyph = 0xE236;
constexpr int kCentreGlyph = 0xE234;
constexpr int kRightGlyph = 0xE237;
constexpr int kEarlierGlyph = 0xE5CB;
constexpr int kLaterGlyph = 59148;
constexpr int kNarrowGlyph = 58883;
constexpr int kWidenGlyph = 59104;
constexpr int kPrefixGlyph = 58945;
constexpr int kCutGlyph = 0xE14E;
constexpr int kWrapGlyph = 0xE25B;
constexpr int kWidthScaleGlyph = 0xE245;
constexpr int kHeightScaleGlyph = 0xE262;
constexpr int kResetGlyph = 0xE8BA;
constexpr int kFloatingGlyph = 0xE3F4;

const QString kPlain = QStringLiteral("普通文本");
const QString kRepeat = QStringLiteral("循环字符");
const QString kBlank = QStringLiteral("空白文本");
const QString kCapitals = QStringLiteral("中文大写");
const QString kFloatingPicture = QStringLiteral("浮动图片");
const QString kQrStyle = QStringLiteral("一级明细");

QString typeOf(const Field &f)
{
    return f.type.value_or(QString());
}

bool isFloating(const Field &f)
{
    const QString t = typeOf(f);
    return t == QLatin1String("image") || t == QLatin1String("qrcode");
}

bool isTextType(const Field &f)
{
    const QString t = typeOf(f);
    return t == QLatin1String("text") || t == QLatin1String("field") || t == QLatin1String("total");
}

QString newFileKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
}

QColor selectedColor()
{
    return PrintDrawStyle::screen().selectedColor;
}

// One text item of the preview: its text scaled by its double size and font scales, anchored at
// its alignment, clipped to its share of the line.
class FieldItemCell : public QWidget
{
public:
    FieldItemCell(Field field, bool selected, std::function<void()> onTap)
        : m_field(std::move(field)), m_selected(selected), m_onTap(std::move(onTap))
    {
        setFixedHeight(kItemHeight);
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const PrintDrawStyle style = PrintDrawStyle::screen();
        const QString itemStyle = m_field.style.value_or(QString());
        if (itemStyle == kBlank) {
            p.setPen(QPen(m_selected ? style.selectedColor : currentTheme().general.divider, 1));
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        p.setClipRect(rect());

        QString text;
        QString grey; // a caption drawn in grey before the text
        if (itemStyle == kRepeat) {
            text = m_field.value.repeated(std::max(0, 2 * PrintModel::instance().maxCharLength));
        } else if (typeOf(m_field) == QLatin1String("field")) {
            if (m_field.exValue.isEmpty())
                grey = m_field.title.value_or(QString());
            else
                text = m_field.exValue;
            text += QStringLiteral("------");
        } else {
            text = m_field.value.trimmed();
        }
        const QString whole = grey + text;
        if (whole.isEmpty())
            return;

        const int align = int(m_field.align.value_or(0));
        const Qt::Alignment horz = align == 0 ? Qt::AlignLeft : align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        const double sx = double(m_field.width + 1) * m_field.widthScale;
        const double sy = double(m_field.height + 1) * m_field.heightScale;
        if (sx <= 0 || sy <= 0)
            return;
        const double w = width();
        const double h = height();
        const double anchor = align == 0 ? 0 : align == 1 ? w / 2 : w;
        p.translate(anchor, h / 2);
        p.scale(sx, sy);
        const QRectF box(-anchor / sx, -h / 2 / sy, w / sx, h / sy);

        QTextLayout layout(whole, style.font(kItemTextSize, m_field.weight == 1, this));
        QTextOption option(horz);
        const bool oneLine = itemStyle == kRepeat || m_field.wrap == 1;
        option.setWrapMode(oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        if (!grey.isEmpty()) {
            QTextLayout::FormatRange range;
            range.start = 0;
            range.length = int(grey.size());
            range.format.setForeground(currentTheme().general.hint);
            layout.setFormats({range});
        }
        double y = 0;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(box.width());
            // A line that would not fit is left out, except the first.
            if (y > 0 && y + line.height() > box.height()) {
                line.setPosition(QPointF(0, box.height() * 2));
                break;
            }
            line.setPosition(QPointF(0, y));
            y += line.height();
            if (oneLine)
                break;
        }
        layout.endLayout();
        const double top = box.top() + std::max(0.0, (box.height() - y) / 2);
        p.setPen(m_selected ? style.selectedColor : style.textColor);
        layout.draw(&p, QPointF(box.left(), top));
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    Field m_field;
    bool m_selected = false;
    std::function<void()> m_onTap;
};

// The orange frame of a selected floating item, over its content.
class SelectionFrame : public QWidget
{
public:
    explicit SelectionFrame(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(selectedColor(), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// A picture or QR code floating over the preview. A press and release in place taps it; moved in
// between, it is dropped at its new top-left corner.
class FloatingItem : public QWidget
{
public:
    FloatingItem(const Field &field, const PrintCellPtr &cell, bool selected, std::function<void()> onTap,
                 std::function<void(QPointF)> onDrop, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap)), m_onDrop(std::move(onDrop))
    {
        setObjectName(QStringLiteral("floatingItem"));
        setCursor(Qt::SizeAllCursor);
        // Its drags move the item, not the page.
        setProperty(MousePanScroll::kOwnsDrag, true);
        const int h = std::max(1, int(field.height));
        if (typeOf(field) == QLatin1String("qrcode")) {
            m_qr = std::make_unique<PrintQr>(field.value);
            resize(h, h);
        } else {
            const std::optional<QByteArray> bytes = cell ? cell->bytes : std::nullopt;
            QSize natural;
            if (bytes && !bytes->isEmpty())
                natural = printPicture(bytes).size();
            else if (!field.exValue.isEmpty())
                natural = QImageReader(field.exValue).size();
            const int w = natural.isValid() && natural.height() > 0
                              ? std::max(1, int(std::lround(double(h) * natural.width() / natural.height())))
                              : h;
            resize(w, h);
            auto *image = new PrtTemplateImage(field.exValue, w, h, bytes, Qt::AlignCenter, this);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_origin = QPointF(field.x.value_or(0), field.y.value_or(0));
        move(m_origin.toPoint());
        if (selected)
            new SelectionFrame(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_qr || !m_qr->isValid())
            return;
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        m_qr->paint(p, QRectF(rect()));
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_dragging = false;
        // In the preview's coordinates: the item itself moves under the pointer.
        m_pressAt = mapToParent(e->position());
        m_start = pos();
        raise();
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_pressed)
            return;
        const QPointF delta = mapToParent(e->position()) - m_pressAt;
        if (!m_dragging && delta.manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging)
            move(m_start + delta.toPoint());
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        const QPointF delta = mapToParent(e->position()) - m_pressAt;
        if (m_dragging || delta.manhattanLength() >= QApplication::startDragDistance()) {
            if (m_onDrop)
                m_onDrop(m_origin + delta);
        } else if (m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    std::function<void(QPointF)> m_onDrop;
    std::unique_ptr<PrintQr> m_qr;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPoint m_start;
    QPointF m_origin; // the item's place as stored, between whole pixels
};

// The preview line of text items with the floating items over it. The items may reach below the
// line, so the stage is as tall as they need, the line at its top-left corner: positions on the
// stage are positions on the line.
class PreviewStage : public QWidget
{
public:
    explicit PreviewStage(QWidget *line) : m_line(line)
    {
        m_line->setParent(this);
        m_line->setFixedHeight(kItemHeight);
        setObjectName(QStringLiteral("fieldRowStage"));
    }

    QSize sizeHint() const override { return QSize(m_line->sizeHint().width(), minimumHeight()); }

protected:
    void resizeEvent(QResizeEvent *) override { m_line->setGeometry(0, 0, width(), kItemHeight); }

private:
    QWidget *m_line;
};

// The round badge on a catalogue button: the place of the field's first copy in the row.
class PlaceBadge : public QWidget
{
public:
    PlaceBadge(int place, QWidget *parent) : QWidget(parent), m_place(place)
    {
        setObjectName(QStringLiteral("fieldBadge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kBadgeSize, kBadgeSize);
    }
    int place() const { return m_place; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(selectedColor());
        p.drawEllipse(QRectF(rect()));
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_place));
    }

private:
    int m_place = 0;
};

// A catalogue button with room for its badge at the top-right corner.
QWidget *badged(QWidget *button, int place)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, kBadgeSize / 2, kBadgeSize / 2, 0);
    layout->addWidget(button);
    if (place > 0) {
        auto *badge = new PlaceBadge(place, box);
        box->adjustSize();
        badge->move(box->sizeHint().width() - kBadgeSize, 0);
        badge->raise();
        button->setProperty("badge", place);
    }
    return box;
}

QLabel *heading(const QString &text)
{
    QLabel *label = plainLabel(text, 14.2, currentTheme().components.textColor, QFont::Bold);
    label->setContentsMargins(0, 10, 0, 4);
    return label;
}

} // namespace

PrintEditFieldPage::PrintEditFieldPage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditFieldPage"));
    m_row = m_args.row ? m_args.row : &m_newRow;
    m_row->row.rowOrder = m_args.rowOrder;
    if (!m_row->row.field.isEmpty())
        m_row->row.selectField = m_row->row.field.first();
    // The catalogue may arrive while the page is open; the engine's notice draws it. Once the page
    // hands its row to the engine, the row may be gone, so the notices are no longer followed.
    connect(&PrintModel::instance(), &PrintModel::changed, this, [this] {
        if (!m_leaving)
            refresh();
    });
}

QWidget *PrintEditFieldPage::title()
{
    // The frame's title strip moves the floating window when dragged.
    return new QLabel(tt(QStringLiteral("打印文本编辑")));
}

QWidget *PrintEditFieldPage::preview() const
{
    return m_preview;
}

QWidget *PrintEditFieldPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    QLabel *hint = plainLabel(tt(QStringLiteral("请在下部点选添加或取消的数据项, 添加后，可点击顶部内容区编辑细节."
                                                "点击下面橙色文字，可修改前缀等。")),
                              13, currentTheme().general.hint);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_previewHolder = new QWidget;
    m_toolbarHolder = new QWidget;
    m_catalogueHolder = new QWidget;
    for (QWidget *holder : {m_previewHolder.data(), m_toolbarHolder.data(), m_catalogueHolder.data()}) {
        auto *l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        column->addWidget(holder);
    }
    column->addStretch(1);
    refresh();
    return body;
}

void PrintEditFieldPage::fill(QWidget *holder, QWidget *content)
{
    if (!holder)
        return;
    // The old content may be the very widget whose event is being handled: it goes later.
    while (QLayoutItem *item = holder->layout()->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    holder->layout()->addWidget(content);
    content->show();
    holder->layout()->activate();
}

void PrintEditFieldPage::refresh()
{
    if (!m_previewHolder)
        return;
    const int selected = selectedIndex();
    const QList<Field> &fields = m_row->row.field;

    QWidget *shown = nullptr;
    if (fields.isEmpty()) {
        QLabel *empty = plainLabel(tt(QStringLiteral("空")), 14.2, currentTheme().general.hint);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(kItemHeight);
        shown = new DashedContainer(empty, {.color = currentTheme().general.divider});
        m_preview = shown;
    } else {
        auto *line = new QWidget;
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, Qt::white);
        line->setPalette(pal);
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        for (int i = 0; i < fields.size(); ++i) {
            const Field &f = fields.at(i);
            if (isFloating(f))
                continue;
            auto *cell = new FieldItemCell(f, i == selected, [this, i] { tapItem(i); });
            cell->setObjectName(QStringLiteral("previewCell"));
            cell->setProperty("fieldIndex", i);
            cells->addWidget(cell, int(std::max<qint64>(1, f.flexValue)));
        }
        auto *stage = new PreviewStage(line);
        int bottom = kItemHeight;
        for (int i = 0; i < fields.size(); ++i) {
            const Field &f = fields.at(i);
            if (!isFloating(f))
                continue;
            PrintCellPtr cell;
            for (const PrintCellPtr &c : std::as_const(m_row->cells))
                if (c && c->field == f)
                    cell = c;
            auto *item = new FloatingItem(
                f, cell, i == selected, [this, i] { tapItem(i); }, [this, i](QPointF at) { dropItem(i, at); }, stage);
            item->setProperty("fieldIndex", i);
            item->raise();
            bottom = std::max(bottom, item->geometry().bottom() + 1);
        }
        stage->setMinimumHeight(bottom);
        shown = stage;
        m_preview = line;
    }
    m_preview->setObjectName(QStringLiteral("fieldRowPreview"));
    fill(m_previewHolder, shown);
    fill(m_toolbarHolder, buildToolbar());
    fill(m_catalogueHolder, buildCatalogue());
}

int PrintEditFieldPage::selectedIndex() const
{
    const PrintRow &r = *m_row;
    if (!r.row.selectField)
        return -1;
    const Field &sel = *r.row.selectField;
    const qsizetype exact = r.row.field.indexOf(sel);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < r.row.field.size(); ++i) {
        const Field &f = r.row.field.at(i);
        if (sel.colOrder && sel.colOrder == f.colOrder && sel.fieldId == f.fieldId && sel.type == f.type)
            return int(i);
    }
    return -1;
}

void PrintEditFieldPage::changeField(int index, const std::function<void(Field &)> &change)
{
    PrintRow &r = *m_row;
    if (index < 0 || index >= r.row.field.size())
        return;
    const Field before = r.row.field.at(index);
    change(r.row.field[index]);
    const Field &now = r.row.field.at(index);
    for (const PrintCellPtr &cell : std::as_const(r.cells))
        if (cell && cell->field == before) {
            cell->field = now;
            break;
        }
    if (r.row.selectField && *r.row.selectField == before)
        r.row.selectField = now;
    r.changed = true;
}

QWidget *PrintEditFieldPage::buildToolbar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("fieldToolbar"));
    // One height whatever tools the selection shows, so the catalogue below stays in place.
    bar->setFixedHeight(kToolbarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(2);
    const int selected = selectedIndex();
    const Field *sel = selected >= 0 ? &m_row->row.field.at(selected) : nullptr;
    const bool textTools = sel && isTextType(*sel);
    const QColor normal = currentTheme().components.textColor;

    const auto tool = [&](int glyph, const QString &tip, std::function<void()> action, bool lit = false,
                          QWidget *text = nullptr) {
        ExIconButton::Params p;
        if (!text)
            p.icon = glyph;
        p.text = text;
        p.iconSize = kToolIconSize;
        p.iconColor = lit ? selectedColor() : normal;
        p.tooltip = tip;
        p.onPressed = [this, action] {
            if (!m_busy)
                action();
        };
        auto *button = new ExIconButton(std::move(p));
        button->setToolTip(tip);
        row->addWidget(button);
    };
    const auto done = [this] { refresh(); };

    tool(kDeleteGlyph, tt(QStringLiteral("删除上面选择的字段，最后删除整行")), [this] { deleteSelected(); });
    if (textTools) {
        tool(kTallGlyph, tt(QStringLiteral("对上面选择的字符拉高一倍")), [this, done] {
            m_row->toggleSelectFieldDoubleHeight();
            m_row->changed = true;
            done();
        });
        tool(kWideGlyph, tt(QStringLiteral("对上面选择的字符拉宽一倍")), [this, done] {
            m_row->toggleSelectFieldDoubleWidth();
            m_row->changed = true;
            done();
        });
        tool(kLeftGlyph, tt(QStringLiteral("选择字符居左显示")), [this, done] {
            m_row->setSelectFieldAlign(0);
            done();
        });
        tool(kCentreGlyph, tt(QStringLiteral("选择字符居中显示")), [this, done] {
            m_row->setSelectFieldAlign(1);
            done();
        });
        tool(kRightGlyph, tt(QStringLiteral("选择字符居右显示")), [this, done] {
            m_row->setSelectFieldAlign(2);
            done();
        });
        tool(kEarlierGlyph, tt(QStringLiteral("存在多个字段的情况下，将上面选择字段前移一个位置")), [this, done] {
            m_row->moveSelectField(true);
            done();
        });
        tool(kLaterGlyph, tt(QStringLiteral("存在多个字段的情况下，将上面选择字段后移一个位置")), [this, done] {
            m_row->moveSelectField(false);
            done();
        });
    }
    tool(kNarrowGlyph, tt(QStringLiteral("存在多个字段的情况下，将选择字段宽度比减少")),
         [this] { narrowOrWiden(false); });
    tool(kWidenGlyph, tt(QStringLiteral("存在多个字段的情况下，将选择字段宽度比增加")),
         [this] { narrowOrWiden(true); });
    if (textTools) {
        tool(kPrefixGlyph, tt(QStringLiteral("修改文字前导内容")), [this] {
            if (m_row->setSelectField())
                updateExValue(selectedIndex());
        });
        tool(
            kCutGlyph, tt(QStringLiteral("字段内容文本过长，截断处理")),
            [this, done] {
                m_row->setSelectFieldWrap(WrapType::cut);
                done();
            },
            sel->wrap == 1);
        tool(
            kWrapGlyph, tt(QStringLiteral("字段内容文本过长，自动换行处理")),
            [this, done] {
                m_row->setSelectFieldWrap(WrapType::wrap);
                done();
            },
            sel->wrap == 0);
        tool(kWidthScaleGlyph, tt(QStringLiteral("字体宽度比")), [this] { editScale(true); });
        tool(kHeightScaleGlyph, tt(QStringLiteral("字体高度比")), [this] { editScale(false); });
        if (ENV::desktopMode)
            tool(kResetGlyph, tt(QStringLiteral("重置大小")), [this] { resetSize(); });
        const bool capitals = sel->style.value_or(QString()) == kCapitals;
        QLabel *label = plainLabel(tt(QStringLiteral("中文")) + QLatin1Char('\n') + tt(QStringLiteral("大写")), 11,
                                   capitals ? selectedColor() : normal);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("capitalsLabel"));
        tool(
            0, tt(QStringLiteral("常用于金额显示为中文大写")), [this] { toggleCapitals(); }, capitals, label);
    }
    tool(kFloatingGlyph, tt(QStringLiteral("添加浮动图片，可以拖拽调整任意位置")), [this] { addFloatingItem(); });
    row->addStretch(1);
    return bar;
}

QWidget *PrintEditFieldPage::buildCatalogue()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("fieldCatalogue"));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto flow = [column] {
        auto *box = new QWidget;
        auto *wrap = new WrapLayout(8, 4, box);
        wrap->setContentsMargins(0, 0, 0, 0);
        column->addWidget(box);
        return wrap;
    };
    const auto button = [](const QString &text, std::function<void()> onTap) {
        return new SelectButton({.text = text, .onTap = std::move(onTap), .height = kCatalogueButtonHeight});
    };

    column->addWidget(heading(tt(QStringLiteral("特殊"))));
    WrapLayout *special = flow();
    SelectButton *blank = button(tt(QStringLiteral("空白项")), [this] { addSpecial(kBlank, QString(), 0); });
    blank->setObjectName(QStringLiteral("addBlank"));
    blank->setToolTip(tt(QStringLiteral("添加一个空白占位区域")));
    special->addWidget(badged(blank, 0));
    SelectButton *dashes =
        button(tt(QStringLiteral("横线---")), [this] { addSpecial(kRepeat, QStringLiteral("-"), 1); });
    dashes->setObjectName(QStringLiteral("addDashLine"));
    special->addWidget(badged(dashes, 0));
    SelectButton *rule = button(tt(QStringLiteral("横线━━")), [this] { addSpecial(kRepeat, QStringLiteral("━"), 1); });
    rule->setObjectName(QStringLiteral("addRule"));
    special->addWidget(badged(rule, 0));
    SelectButton *text = button(tt(QStringLiteral("文字")), [this] {
        if (!m_busy)
            addFreeText();
    });
    text->setObjectName(QStringLiteral("addText"));
    text->setToolTip(tt(QStringLiteral("可输入任意文字，直接打印")));
    special->addWidget(badged(text, 0));

    const QList<PrtFieldData> groups = m_args.groups ? *m_args.groups : QList<PrtFieldData>{};
    const QList<Field> &fields = m_row->row.field;
    for (const PrtFieldData &group : groups) {
        column->addWidget(heading(group.typeName.value_or(QString())));
        WrapLayout *wrap = flow();
        for (const PrtFieldDataFieldList &entry : group.fieldList) {
            int place = 0;
            if (entry.id)
                for (qsizetype i = 0; i < fields.size(); ++i)
                    if (fields.at(i).fieldId == entry.id) {
                        place = int(i) + 1;
                        break;
                    }
            auto *b = new SelectButton({.text = entry.title.value_or(QString()),
                                        .selected = place > 0,
                                        .onTap = [this, entry] { addCatalogueField(entry); },
                                        .height = kCatalogueButtonHeight});
            b->setObjectName(QStringLiteral("catalogueField%1").arg(entry.id.value_or(0)));
            wrap->addWidget(badged(b, place));
        }
    }
    return area;
}

// ---- Adding items

void PrintEditFieldPage::addCatalogueField(const PrtFieldDataFieldList &entry)
{
    const QString title = entry.title.value_or(QString());
    m_row->addField(QStringLiteral("field"), {.exValue = title + QStringLiteral("："), .field = entry, .value = title});
    refresh();
}

QCoro::Task<void> PrintEditFieldPage::addFreeText()
{
    QPointer<PrintEditFieldPage> self(this);
    ++m_busy;
    const QString text = co_await inputText(QString(), true);
    if (!self)
        co_return;
    --m_busy;
    if (text.isEmpty())
        co_return;
    m_row->addField(QStringLiteral("text"), {.style = kPlain, .value = text});
    refresh();
}

void PrintEditFieldPage::addSpecial(const QString &style, const QString &value, int align)
{
    m_row->addField(QStringLiteral("text"), {.align = align, .style = style, .value = value});
    refresh();
}

QCoro::Task<void> PrintEditFieldPage::addFloatingItem()
{
    QPointer<PrintEditFieldPage> self(this);
    ++m_busy;
    QList<TemplatePictureAction> actions;
    actions.append({tt(QStringLiteral("直接上传本机图片")), QString(), [self] {
                        if (self)
                            self->pickPicture();
                    }});
    const TemplatePictureChoice choice = co_await showTemplatePictureDialog(actions, m_qrText);
    if (!self)
        co_return;
    --m_busy;
    m_qrText = choice.text;
    if (!choice.confirmed)
        co_return;
    m_row->addField(QStringLiteral("qrcode"), {.align = 1,
                                               .fileKey = newFileKey(),
                                               .flexValue = 0,
                                               .height = kQrHeight,
                                               .style = kQrStyle,
                                               .value = choice.text.trimmed()});
    refresh();
}

QCoro::Task<void> PrintEditFieldPage::pickPicture()
{
    QPointer<PrintEditFieldPage> self(this);
    ++m_busy;
    const Result<std::optional<PickedImage>> picked = co_await MediaPicker::selectImage();
    if (!self)
        co_return;
    --m_busy;
    if (!picked) {
        uiToast(picked.error().message);
        co_return;
    }
    if (!picked.value())
        co_return;
    m_row->addField(QStringLiteral("image"), {.align = 1,
                                              .exValue = picked.value()->path,
                                              .fileKey = newFileKey(),
                                              .flexValue = 0,
                                              .height = kPictureHeight,
                                              .style = kFloatingPicture});
    refresh();
}

// ---- The tool bar

QCoro::Task<void> PrintEditFieldPage::deleteSelected()
{
    QPointer<PrintEditFieldPage> self(this);
    PrintRow &r = *m_row;
    if (!r.row.field.isEmpty()) {
        int index = selectedIndex();
        if (index < 0 && r.row.field.size() == 1)
            index = 0;
        if (index < 0)
            co_return;
        const Field field = r.row.field.at(index);
        if (typeOf(field) == QLatin1String("image") && !field.exValue.isEmpty()) {
            ++m_busy;
            const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除图片吗？")));
            if (!self)
                co_return;
            --m_busy;
            if (!yes)
                co_return;
        }
        m_row->removeField(field);
        refresh();
        co_return;
    }
    ++m_busy;
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除本行模板吗？")));
    if (!self)
        co_return;
    --m_busy;
    if (!yes)
        co_return;
    m_leaving = true;
    // A new row never reached the template: there is nothing to take out of it.
    if (!isNewRow())
        PrintModel::instance().deletePrintRow(*m_row);
    Routes::inst().back();
}

void PrintEditFieldPage::narrowOrWiden(bool wider)
{
    if (!m_row->setSelectField())
        return;
    const int index = selectedIndex();
    if (index >= 0 && isFloating(m_row->row.field.at(index))) {
        changeField(index, [wider](Field &f) {
            f.height = wider ? f.height + kHeightStep : std::max<qint64>(kMinFloatingHeight, f.height - kHeightStep);
        });
    } else {
        m_row->setSelectFiledWide(wider);
    }
    refresh();
}

QCoro::Task<void> PrintEditFieldPage::editScale(bool width)
{
    QPointer<PrintEditFieldPage> self(this);
    double start = 1;
    if (m_row->setSelectField()) {
        const int index = selectedIndex();
        if (index >= 0)
            start = width ? m_row->row.field.at(index).widthScale : m_row->row.field.at(index).heightScale;
    }
    ++m_busy;
    const std::optional<double> scale =
        co_await scaleDialog(start, width ? tt(QStringLiteral("宽度")) : tt(QStringLiteral("高度")));
    if (!self)
        co_return;
    --m_busy;
    if (!scale)
        co_return;
    if (width)
        m_row->setSelectFieldWidthScale(*scale);
    else
        m_row->setSelectFieldHeightScale(*scale);
    refresh();
}

void PrintEditFieldPage::resetSize()
{
    if (!m_row->setSelectField())
        return;
    const int index = selectedIndex();
    if (index >= 0 && m_row->row.field.at(index).height > 0)
        m_row->rowHeight = 0; // the tall mark goes with the double height
    changeField(index, [](Field &f) {
        f.heightScale = 1;
        f.widthScale = 1;
        f.flexValue = 1;
        f.height = 0;
        f.width = 0;
    });
    refresh();
}

void PrintEditFieldPage::toggleCapitals()
{
    if (!m_row->setSelectField())
        return;
    changeField(selectedIndex(), [](Field &f) {
        const QString title = f.title.value_or(QString());
        if (f.style.value_or(QString()) == kCapitals) {
            f.style = kPlain;
            f.exValue = title;
        } else {
            f.style = kCapitals;
            f.exValue = title + QStringLiteral("大写：");
        }
    });
    refresh();
}

QCoro::Task<void> PrintEditFieldPage::updateExValue(int index)
{
    if (index < 0 || index >= m_row->row.field.size())
        co_return;
    QPointer<PrintEditFieldPage> self(this);
    const Field field = m_row->row.field.at(index);
    const bool prefix = typeOf(field) == QLatin1String("field");
    const QString start =
        prefix ? (field.exValue.isEmpty() ? field.title.value_or(QString()) : field.exValue) : field.value;
    ++m_busy;
    const QString text = co_await inputText(start, !prefix);
    if (!self)
        co_return;
    --m_busy;
    // The dialog may have been answered after the row changed under it: find the field again.
    const qsizetype now = m_row->row.field.indexOf(field);
    if (now < 0)
        co_return;
    changeField(int(now), [prefix, text](Field &f) {
        if (prefix)
            f.exValue = text;
        else
            f.value = text;
    });
    refresh();
}

// ---- The preview

void PrintEditFieldPage::tapItem(int index)
{
    if (m_busy || index < 0 || index >= m_row->row.field.size())
        return;
    if (index == selectedIndex()) {
        if (!isFloating(m_row->row.field.at(index)))
            updateExValue(index);
        return;
    }
    m_row->row.selectField = m_row->row.field.at(index);
    refresh();
}

void PrintEditFieldPage::dropItem(int index, QPointF topLeft)
{
    if (index < 0 || index >= m_row->row.field.size())
        return;
    if (!m_preview) {
        uiToast(tt(QStringLiteral("模版渲染组件没有找到!")));
        return;
    }
    const double h = double(m_row->row.field.at(index).height);
    const double w = m_preview->width();
    const double ph = m_preview->height();
    const double x = std::clamp(topLeft.x(), -0.8 * h, std::max(-0.8 * h, w - 0.2 * h));
    const double y = std::clamp(topLeft.y(), -0.8 * h, std::max(-0.8 * h, 0.8 * ph));
    changeField(index, [x, y](Field &f) {
        f.x = x;
        f.y = y;
    });
    m_row->row.selectField = m_row->row.field.at(index);
    refresh();
}

// ---- Save

void PrintEditFieldPage::onSaveInfo()
{
    if (m_busy)
        return;
    PrintModel &model = PrintModel::instance();
    m_leaving = true;
    if (isNewRow()) {
        m_newRow.row.rowType = QStringLiteral("text");
        const qint64 order = m_args.rowOrder;
        for (PrintRow &r : model.templateRows)
            if (r.row.rowOrder && *r.row.rowOrder >= order)
                r.row.rowOrder = *r.row.rowOrder + 1;
        model.insertTemplateRow(m_newRow.cells, m_newRow);
    } else {
        model.editTemplateRow(*m_row);
    }
    Routes::inst().back();
}

// ---- Dialogs

QCoro::Task<QString> PrintEditFieldPage::inputText(QString start, bool manyLines)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("fieldTextDialog"));
    panel->setFixedWidth(kInputWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 16, 10, 0);
    TextEditor::Params p;
    p.initialText = start;
    p.maxLines = manyLines ? 16 : 2;
    p.autofocus = true;
    p.height = manyLines ? 160 : 60;
    p.borderColor = currentTheme().general.divider;
    auto *editor = new TextEditor(std::move(p));
    editor->setObjectName(QStringLiteral("fieldTextInput"));
    column->addWidget(editor);
    SaveAndCancel::Params buttons;
    buttons.height = 36;
    buttons.onCancel = [panel] { popDialog(panel); };
    buttons.onSave = [panel, editor] { popDialog(panel, editor->text()); };
    column->addWidget(new SaveAndCancel(std::move(buttons)));
    const QVariant answer = co_await showCustomDialog(panel);
    co_return answer.isValid() ? answer.toString() : start;
}

QCoro::Task<std::optional<double>> PrintEditFieldPage::scaleDialog(double start, QString axis)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("fieldScaleDialog"));
    panel->setFixedWidth(kScaleWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 16, 10, 0);
    QLabel *message =
        plainLabel(ttArgs(QStringLiteral("设置字体%s缩放比例"), {axis}), 14.2, currentTheme().components.textColor);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto *slider = new SliderBarVert({.title = plainLabel(axis, 13, currentTheme().components.textColor),
                                      .value = std::clamp(start, kMinScale, kMaxScale),
                                      .min = kMinScale,
                                      .max = kMaxScale,
                                      .divisions = kScaleSteps,
                                      .decimals = 1});
    slider->setObjectName(QStringLiteral("fieldScaleSlider"));
    column->addWidget(slider);
    SaveAndCancel::Params buttons;
    buttons.height = 36;
    buttons.onCancel = [panel] { popDialog(panel); };
    buttons.onSave = [panel, slider] { popDialog(panel, slider->value()); };
    column->addWidget(new SaveAndCancel(std::move(buttons)));
    const QVariant answer = co_await showCustomDialog(panel);
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.toDouble();
}
