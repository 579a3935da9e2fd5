/*
 * Builds the controls for one selected label element and writes each change straight into that
 * element. The constructor lays out an empty column, then picks a builder by the element's type,
 * and the builders fill that column with rows whose handlers hold the raw element pointer. The
 * element must therefore stay at the same address for as long as the panel can be used. Handlers
 * write the value first and then report through changed(), whose flag says whether the owner has
 * to draw the panel again. Dialogs, the image pick and the scan are left to the owner's callbacks,
 * each of which may be unset.
 */
#include "print/label_template_panel.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kAmber = QColor::fromRgb(0xEE, 0xA3, 0x00);
// Also the border of the prefix button, so a change here shows in both places.
const QColor kTopLine = QColor::fromRgb(0xCF, 0xCF, 0xCF);

constexpr int kGlyphFullWidth = 0xE8BE;
constexpr int kGlyphFree = 0xE89F;
constexpr int kGlyphLeft = 0xE236;
constexpr int kGlyphCentre = 0xE234;
constexpr int kGlyphRight = 0xE237;
constexpr int kGlyphWrap = 0xE25B;
constexpr int kGlyphBold = 0xE238;
constexpr int kGlyphEdit = 0xE3C9;
constexpr int kGlyphList = 0xE896;

// An element without a type compares as an empty string, so it matches none of the names tested
// here and gets no controls.
bool isType(const LabelTemplateDataFields &f, const char *type)
{
    return f.type.value_or(QString()) == QLatin1String(type);
}

QLabel *rowTitle(const QString &text, int width)
{
    QLabel *l = plainLabel(text, 13.6);
    // A width of 0 leaves the label at its natural size; a positive one fixes it, so that the
    // controls of rows given the same width start at the same x.
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

// A row that runs onTap: its title, then the row's arrow.
QWidget *actionRow(const char *name, const QString &title, std::function<void()> onTap)
{
    ClickItem::Params p;
    p.title = title;
    p.onTap = std::move(onTap);
    p.value = QString();
    p.hint = QString();
    p.height = 44;
    p.padding = QMargins(10, 0, 10, 0);
    auto *row = new ClickItem(std::move(p));
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

LabelSliderRange labelSliderRange(double min, double max)
{
    // Keeps min <= max, which qBound needs in the builders below. A label 3 mm high with a least
    // value of 4 gives 4 to 4, a slider with a single position, instead of the reversed 4 to 3.
    return {min, max < min ? min : max};
}

LabelTemplatePanel::LabelTemplatePanel(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    // The builders dereference the field without a check, so this return is what makes a null
    // element allowed.
    if (!m_params.field)
        return;
    const LabelTemplateDataFields &f = *m_params.field;
    // The type is read once, here. An element whose type changes later needs a new panel.
    if (isType(f, "text") || isType(f, "field") || isType(f, "total"))
        buildTextLike();
    else if (isType(f, "barcode"))
        buildBarcode();
    else if (isType(f, "image"))
        buildImage(false);
    else if (isType(f, "qrcode"))
        buildImage(true);
}

// Handlers call this last, so the owner already finds the new value in the element. Pass true when
// something drawn at build time, such as a button's colour, depends on the value.
void LabelTemplatePanel::changed(bool panelToo)
{
    if (m_params.onChanged)
        m_params.onChanged(panelToo);
}

void LabelTemplatePanel::buildTextLike()
{
    // The cast relies on the constructor having installed a QVBoxLayout before it calls any
    // builder.
    auto *column = static_cast<QVBoxLayout *>(layout());
    LabelTemplateDataFields *f = m_params.field;
    // For text-like elements width and height are factors, not millimetres as in the other
    // builders. The range 0.5 to 3.0 in 25 divisions gives steps of 0.1, which matches the single
    // decimal shown.
    auto factor = [this, f](const char *name, const QString &title, bool width) {
        SliderBarVert::Params p;
        p.title = rowTitle(title, 40);
        p.value = width ? f->width : f->height;
        p.min = 0.5;
        p.max = 3.0;
        p.divisions = 25;
        p.decimals = 1;
        p.activeColor = kAmber;
        p.onChanged = [this, f, width](double v) {
            (width ? f->width : f->height) = v;
            // No panel redraw: replacing the panel now would destroy the slider while it is being
            // dragged.
            changed(false);
        };
        auto *slider = new SliderBarVert(std::move(p));
        slider->setObjectName(QString::fromLatin1(name));
        return slider;
    };
    column->addWidget(factor("textWidthSlider", tt(QStringLiteral("宽度")), true));
    column->addWidget(factor("textHeightSlider", tt(QStringLiteral("高度")), false));
    column->addWidget(positionRow());
    column->addWidget(prefixRow());
}

QWidget *LabelTemplatePanel::positionRow()
{
    LabelTemplateDataFields *f = m_params.field;
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(rowTitle(tt(QStringLiteral("位置")), 40));
    const QColor plain = currentTheme().components.textColor;
    // Captures by reference, which is fine only because it runs within this function; the handlers
    // passed as act outlive it and so capture by value. The colour is fixed here from the state at
    // build time.
    auto button = [&](const char *name, int glyph, bool on, const QString &tip, std::function<void()> act) {
        auto *b = new ExIconButton({.icon = glyph,
                                    .onPressed = std::move(act),
                                    .iconSize = 22,
                                    .color = on ? kAmber : plain,
                                    .width = 29,
                                    .tooltip = tip});
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(35);
        box->addWidget(b);
    };
    // Full width also moves the element to the left edge. Going back to free position leaves x at
    // 0, as the earlier x is not kept.
    button("fullWidthButton", kGlyphFullWidth, f->spaceBetween == 1, {}, [this, f] {
        f->spaceBetween = 1;
        f->x = 0;
        changed(true);
    });
    button("freePositionButton", kGlyphFree, f->spaceBetween == 0, {}, [this, f] {
        f->spaceBetween = 0;
        changed(true);
    });
    const int glyphs[] = {kGlyphLeft, kGlyphCentre, kGlyphRight};
    const char *names[] = {"alignLeftButton", "alignCentreButton", "alignRightButton"};
    // The loop index is itself the stored alignment: 0 left, 1 centre, 2 right. The order of both
    // arrays must follow it.
    for (int a = 0; a < 3; ++a)
        button(names[a], glyphs[a], f->align == a, {}, [this, f, a] {
            f->align = a;
            changed(true);
        });
    button("wrapButton", kGlyphWrap, f->wrap == 1, tt(QStringLiteral("字段内容文本过长，自动换行处理")), [this, f] {
        // Anything other than 1 counts as off, so the first press always gives 1.
        f->wrap = f->wrap == 1 ? 0 : 1;
        changed(true);
    });
    button("boldButton", kGlyphBold, false, tt(QStringLiteral("文字加粗，仅电脑版有效")), [this, f] {
        f->bold = f->bold == 1 ? 0 : 1;
        changed(true);
    });
    // The text offered depends on the type: a "field" element opens with its title, a "text"
    // element with its value, and a "total" element opens nothing. Nothing is written here, so
    // changed() is not called.
    button("editTextButton", kGlyphEdit, false, tt(QStringLiteral("修改文字前导内容")), [this, f] {
        if (!m_params.onEditText)
            return;
        if (isType(*f, "field"))
            m_params.onEditText(f->title);
        else if (isType(*f, "text"))
            m_params.onEditText(f->value);
    });
    box->addStretch(1);
    return row;
}

QWidget *LabelTemplatePanel::prefixRow()
{
    LabelTemplateDataFields *f = m_params.field;
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    box->addWidget(rowTitle(tt(QStringLiteral("前缀")), 50));
    // The caption is the title as it was at build time; a new prefix shows only once the panel is
    // built again.
    auto *prefix = new ExIconButton(
        {.text = buttonLabel(f->title, TextStyle{13.6, QFont::Bold, currentTheme().components.textColor}),
         .onPressed =
             [this, f] {
                 if (m_params.onEditText)
                     m_params.onEditText(f->title);
             },
         .borderColor = kTopLine});
    prefix->setObjectName(QStringLiteral("prefixButton"));
    prefix->setMinimumWidth(60);
    box->addWidget(prefix);
    box->addStretch(1);
    QLabel *data = rowTitle(tt(QStringLiteral("数据")) + tt(QStringLiteral("：")), 0);
    data->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(data);
    auto *chooser = new ExIconButton({.icon = kGlyphList,
                                      .text = buttonLabel(f->fieldTitle, TextStyle{13, QFont::Normal, kAmber}),
                                      .onPressed =
                                          [this] {
                                              if (m_params.onChooseData)
                                                  m_params.onChooseData();
                                          },
                                      .iconSize = 18,
                                      .color = kAmber});
    chooser->setObjectName(QStringLiteral("dataButton"));
    box->addWidget(chooser);
    return row;
}

void LabelTemplatePanel::buildBarcode()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    LabelTemplateDataFields *f = m_params.field;

    ClickSelectItem<QString>::Params type;
    type.title = tt(QStringLiteral("条码类型"));
    type.items = m_params.barcodeTypes;
    // A missing or empty type is shown as CODE128, but the element is not filled in until a row is
    // chosen. A stored type that is not in the list gives index -1.
    const QString current = f->exValue.value_or(QString()).isEmpty() ? QStringLiteral("CODE128") : *f->exValue;
    type.value = current;
    type.selectedIndex = int(m_params.barcodeTypes.indexOf(current));
    type.height = 44;
    type.padding = QMargins(0, 0, 0, 0);
    type.onSelected = [this, f](int index) {
        // Guards the list access below against an index that names no entry, such as -1 for no
        // selection.
        if (index < 0 || index >= m_params.barcodeTypes.size())
            return;
        f->exValue = m_params.barcodeTypes[index];
        changed(true);
    };
    auto *typeRow = new ClickSelectItem<QString>(std::move(type));
    typeRow->setObjectName(QStringLiteral("barcodeTypeRow"));
    column->addWidget(typeRow);

    // The bounded value goes to the slider only. On a label 30 mm high, a barcode height of 50 is
    // shown as 30 while the element keeps 50 until the slider reports a change.
    const LabelSliderRange heightRange = labelSliderRange(4, double(m_params.labelHeight));
    auto *height = new SliderBar({.title = rowTitle(tt(QStringLiteral("条码高度")), 0),
                                  .onChanged =
                                      [this, f](double v) {
                                          f->height = v;
                                          changed(false);
                                      },
                                  .value = qBound(heightRange.min, f->height, heightRange.max),
                                  .min = heightRange.min,
                                  .max = heightRange.max});
    height->setObjectName(QStringLiteral("barcodeHeightSlider"));
    column->addWidget(height);

    // A width of 0 is drawn 28 mm wide, and shown so.
    auto *width = new SliderBar({.title = rowTitle(tt(QStringLiteral("条码宽度")), 0),
                                 .onChanged =
                                     [this, f](double v) {
                                         // The limits are fixed here and do not follow the label's
                                         // width: a stored 10 is shown as 20, a stored 150 as 120.
                                         f->width = v;
                                         changed(false);
                                     },
                                 .value = qBound(20.0, f->width == 0 ? 28.0 : f->width, 120.0),
                                 .min = 20,
                                 .max = 120});
    width->setObjectName(QStringLiteral("barcodeWidthSlider"));
    column->addWidget(width);

    // For a barcode the bold flag means that the code's text is printed below the bars. Nothing
    // else in this panel is drawn from it, so no panel redraw is asked for.
    auto *text = new ItemSwitch({.title = rowTitle(tt(QStringLiteral("底部显示条码文字")), 0),
                                 .titleWidth = 160,
                                 .value = f->bold == 1,
                                 .onChanged = [this, f](bool on) {
                                     f->bold = on ? 1 : 0;
                                     changed(false);
                                 }});
    text->setObjectName(QStringLiteral("barcodeTextSwitch"));
    column->addWidget(text);
}

void LabelTemplatePanel::buildImage(bool qrcode)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    LabelTemplateDataFields *f = m_params.field;
    const LabelSliderRange range = labelSliderRange(4, double(m_params.labelWidth));
    // One slider sets the width alone; height is not touched. The top is the label's width, so on
    // a label 40 mm wide a stored 60 is shown as 40.
    auto *size = new SliderBar({.title = rowTitle(tt(QStringLiteral("图片大小")), 0),
                                .onChanged =
                                    [this, f](double v) {
                                        f->width = v;
                                        changed(false);
                                    },
                                .value = qBound(range.min, f->width, range.max),
                                .min = range.min,
                                .max = range.max});
    size->setObjectName(QStringLiteral("imageSizeSlider"));
    column->addWidget(size);
    // A QR code gets the scan row. An image gets the upload row unless its exValue is "photo",
    // which stands for the goods' own photo and leaves nothing to upload.
    if (qrcode) {
        column->addWidget(actionRow("scanRow", tt(QStringLiteral("扫码生成")), [this] {
            if (m_params.onScan)
                m_params.onScan();
        }));
    } else if (f->exValue.value_or(QString()) != QLatin1String("photo")) {
        column->addWidget(actionRow("uploadRow", tt(QStringLiteral("上传图片")), [this] {
            if (m_params.onPickImage)
                m_params.onPickImage();
        }));
    }
}

void LabelTemplatePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background goes first, since it covers the whole widget and would hide the one-pixel
    // line along the top edge.
    p.fillRect(rect(), currentTheme().general.card);
    p.fillRect(QRect(0, 0, width(), 1), kTopLine);
}
