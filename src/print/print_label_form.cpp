/*
 * Runs the label printing window: the choices on the left, scaled label cards on the right, and
 * the print run that sends rendered labels to the chosen printer. The choices live in members;
 * refreshGoodsQty recounts the labels, redraw writes the members into the widgets, and
 * rebuildPreview makes the cards together with the keys that printLabels renders later. Template
 * and frame may be ready in either order, so redraw, rebuildPreview and placePreview return early
 * until what they need exists. Coroutines that go on after a wait first check that the window is
 * still there.
 */
#include "print/print_label_form.h"

#include "model/common_model.h"
#include "model/firm.h"
#include "print/desktop_other_print_set.h"
#include "print/label_select_goods_page.h"
#include "print/label_select_template_page.h"
#include "print/label_template_page.h"
#include "print/pdf_preview.h"
#include "print/tsc_command.h"
#include "services/image_utils.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

using namespace Layouting;

namespace {

// The names under which the choices are stored between runs. A changed name would no longer find
// the value a user stored before.
const QString kPrinterKey = QStringLiteral("desktopLabelPrinter");
const QString kExpandKey = QStringLiteral("expandLabelQty");
const QString kThresholdKey = QStringLiteral("labelPrintThreshold");
const QString kTemplateKey = QStringLiteral("LabelTemplateId");
// Encloses the numbers to be emphasised in the count text. The text set in redraw spells the same
// character out, so the two must change together.
const QString kMark = QStringLiteral("┋");

constexpr int kBackGlyph = 0xE7BA;
constexpr int kCloseGlyph = 0xE620;
constexpr qreal kTitleSize = 15.6;
constexpr qreal kTextSize = 14.2;
constexpr qreal kHeaderSize = 15;
constexpr qreal kHintSize = 12;
constexpr qreal kChangeTextSize = 12;
// The left column is 260 wide; with 10 of padding on both sides its rows have 240 left.
constexpr int kColumnWidth = 260;
constexpr int kColumnPadding = 10;
constexpr int kHeaderHeight = 44;
constexpr int kRowHeight = 44;
constexpr int kButtonHeight = 40;
// The margin on the left and right of the cards. placePreview adds it twice to the list's width,
// so the cards keep the full width of the label.
constexpr int kListSide = 10;

// The loading notice of a print run, over the window until the toasts are dismissed.
void showNotice(const QString &caption)
{
    ToastHost::showWidget(new LoadingDialog(caption), ToastPosition::Center, 1000 * 1000, true, ToastAnimation::Fade);
}

QLabel *heading(const QString &text)
{
    QLabel *label = plainLabel(text, kHeaderSize, currentTheme().page.text, QFont::Bold);
    label->setFixedHeight(kHeaderHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The package, colour and size of a label, and its batch, as one text.
QString skuText(const LabelGoods &label)
{
    // Empty parts are left out, so no doubled or trailing slash appears: a package "box", no
    // colour, size "XL" and no batch give "box/XL".
    QStringList parts;
    for (const QString &part : {label.specName, label.colorName, label.sizeName, label.batchCode.value_or(QString())})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('/'));
}

// The stored printer: an object that names its printer; anything else is none.
std::optional<UsbPrinter> storedPrinter()
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(kPrinterKey);
    // The order matters: the member is read only once the value is known to be an object that has
    // it.
    if (!stored || !stored->is_object() || stored->empty() || !stored->contains("productName"))
        return std::nullopt;
    const QString name = jsonMemberText(*stored, "productName");
    // An empty name could address no printer, so it counts as none stored and the user is asked
    // when printing.
    if (name.isEmpty())
        return std::nullopt;
    return UsbPrinter{name};
}

} // namespace

// Reads the route's arguments. Missing or null labels give an empty list, which is valid; a value
// of another type is an error, so a caller's mistake is not taken for an empty list.
Result<PrintLabelForm::Args> PrintLabelForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariant labels = arguments.toMap().value(QStringLiteral("labels"));
    if (!labels.isValid() || labels.isNull())
        return Args{};
    // The type must match exactly: a QVariantList holding labels is refused as well, not
    // converted.
    if (labels.metaType() != QMetaType::fromType<QList<LabelGoods>>())
        return Error{QStringLiteral("labels is no list of labels")};
    return Args{labels.value<QList<LabelGoods>>()};
}

// The labels are held by a shared pointer because the goods page and buildPrintData work on the
// same list as this window. The stored choices are read before the count, which depends on
// m_expand. No widget exists yet, so the redraw inside refreshGoodsQty returns at once.
PrintLabelForm::PrintLabelForm(QList<LabelGoods> labels, QWidget *parent)
    : WindowState(parent), m_labels(std::make_shared<QList<LabelGoods>>(std::move(labels)))
{
    setObjectName(QStringLiteral("PrintLabelForm"));
    const Prefs &prefs = Prefs::getInstance();
    m_printer = storedPrinter();
    m_expand = prefs.getBool(kExpandKey, true);
    // A stored value outside the slider's range is brought inside it.
    m_threshold =
        int(std::clamp<qint64>(prefs.getInt(kThresholdKey).value_or(kDefaultThreshold), kMinThreshold, kMaxThreshold));
    refreshGoodsQty();
}

QCoro::Task<void> PrintLabelForm::initData()
{
    co_await loadTemplate();
}

// Loads the template, has the print data of the labels built for it, and then recounts and draws
// the preview. It runs at the start and again after a saved edit.
QCoro::Task<void> PrintLabelForm::loadTemplate()
{
    QPointer<PrintLabelForm> self(this);
    std::optional<LabelTemplateData> loaded = co_await PrintLabelModel::loadTemplate();
    if (!self)
        co_return;
    // A failed load clears the template held before, so redraw hides the cards and shows the
    // loading text instead.
    m_template = loaded ? std::make_shared<LabelTemplateData>(std::move(*loaded)) : nullptr;
    if (!m_template) {
        redraw();
        co_return;
    }
    // The print data has to be built before the preview, whose cards are made from these labels.
    co_await PrintLabelModel::buildPrintData(m_labels, m_template);
    if (!self)
        co_return;
    refreshGoodsQty();
    rebuildPreview();
}

// Recounts the labels to print and the different goods, then shows both. It must run after each
// change of m_labels or m_expand; it does not rebuild the cards, which is left to the caller.
void PrintLabelForm::refreshGoodsQty()
{
    m_count = 0;
    m_goodsIds.clear();
    for (const LabelGoods &label : std::as_const(*m_labels)) {
        // Expanded, a quantity is rounded up and its sign dropped: 2.3 gives 3 labels, -2.5 gives
        // 2, and 0 gives none. Otherwise each entry counts as one label whatever its quantity.
        m_count += m_expand ? std::abs(std::ceil(label.qty)) : 1;
        // Entries of the same goods share an id and count once: three sizes of one article are
        // three entries but one of the goods.
        m_goodsIds.insert(label.id);
    }
    redraw();
}

// The sample handed to the template pages. An empty list gives a default label, since first() must
// not be called on an empty list.
LabelGoods PrintLabelForm::firstLabel() const
{
    return m_labels->isEmpty() ? LabelGoods{} : m_labels->first();
}

void PrintLabelForm::onWindowClose()
{
    Routes::inst().back();
}

// ---- choices -----------------------------------------------------------------------------------

QCoro::Task<void> PrintLabelForm::chooseTemplate()
{
    QPointer<PrintLabelForm> self(this);
    const QVariant picked =
        co_await Routes::inst().to<LabelSelectTemplateWidget>(LabelSelectTemplateWidget::Args{.goods = firstLabel()});
    // Leaving the page without a choice gives a variant of another type; the current template then
    // stays.
    if (!self || picked.metaType() != QMetaType::fromType<LabelTemplateData>())
        co_return;
    auto chosen = std::make_shared<LabelTemplateData>(picked.value<LabelTemplateData>());
    // Only a template with an id can be remembered; one without is used for this window alone.
    if (chosen->id)
        Prefs::getInstance().putInt(kTemplateKey, *chosen->id);
    m_template = chosen;
    co_await PrintLabelModel::buildPrintData(m_labels, chosen);
    if (!self)
        co_return;
    redraw();
    rebuildPreview();
}

// Switches between one label per entry and one per piece. The new state is stored and shown first,
// because the question below needs the new count; the cards, which are the slow part, are rebuilt
// only after the user agrees.
QCoro::Task<void> PrintLabelForm::expandChanged(bool on)
{
    QPointer<PrintLabelForm> self(this);
    m_expand = on;
    Prefs::getInstance().putBool(kExpandKey, on);
    refreshGoodsQty();
    if (on && m_count > kAskAbove) {
        const bool go =
            co_await uiConfirm(ttArgs(QStringLiteral("一次打印的标签超过%s张，加载标签内容会很慢，确认继续吗?"),
                                      {QString::number(qint64(m_count))}));
        if (!self)
            co_return;
        if (!go) {
            // Switched back, so that what shows is what prints.
            m_expand = false;
            Prefs::getInstance().putBool(kExpandKey, false);
            // The cards need no rebuilding here: they were not touched since the switch was turned
            // on, so they still show the state returned to.
            refreshGoodsQty();
            co_return;
        }
    }
    rebuildPreview();
}

// The page gets the shared list itself, so a saved change is already in m_labels on return. Only
// the count and the cards have to follow.
QCoro::Task<void> PrintLabelForm::chooseGoods()
{
    QPointer<PrintLabelForm> self(this);
    const QVariant saved =
        co_await Routes::inst().to<LabelSelectGoodsWidget>(LabelSelectGoodsWidget::Args{.goodsList = m_labels});
    if (!self || !saved.toBool())
        co_return;
    refreshGoodsQty();
    rebuildPreview();
}

// Passes the current printer's name along to the selection. Dismissing it keeps the current
// printer, and the stored one is left as it was.
QCoro::Task<void> PrintLabelForm::choosePrinter()
{
    QPointer<PrintLabelForm> self(this);
    const std::optional<UsbPrinter> chosen = co_await CommonModel::selectWindowsUsbPrinter(
        this, m_printer ? std::optional<QString>(m_printer->productName) : std::nullopt);
    if (!self || !chosen)
        co_return;
    m_printer = chosen;
    rememberPrinter();
    redraw();
}

// Stores the printer as the object that storedPrinter reads back. With no printer chosen, the
// stored one is not overwritten.
void PrintLabelForm::rememberPrinter()
{
    if (m_printer)
        Prefs::getInstance().putObject(kPrinterKey, m_printer->toJson());
}

// The slider gives a double; its fraction is cut before clamping, so 100.9 becomes 100 when that
// is within the range. The preview is not rebuilt, as the threshold is applied only when a label
// is turned into black and white for printing.
void PrintLabelForm::thresholdChanged(double value)
{
    m_threshold = std::clamp(int(value), kMinThreshold, kMaxThreshold);
    Prefs::getInstance().putInt(kThresholdKey, m_threshold);
}

// Opens the editor on the current template and loads the template anew after a save, so that the
// print data and the cards are built from the stored state.
QCoro::Task<void> PrintLabelForm::editTemplate()
{
    // A permission that is not set counts as refused.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    if (!m_template)
        co_return;
    QPointer<PrintLabelForm> self(this);
    // The editor works on a copy: an edit left unsaved never reaches the labels printed here.
    auto edited = std::make_shared<LabelTemplateData>(*m_template);
    const QVariant saved =
        co_await Routes::inst().to<LabelTemplatePage>(LabelTemplatePage::Args{.tmpl = edited, .goods = firstLabel()});
    if (!self || !saved.toBool())
        co_return;
    co_await loadTemplate();
}

// ---- printing ----------------------------------------------------------------------------------

QCoro::Task<void> PrintLabelForm::printLabels()
{
    // The flag is set before the rendering loop first waits, so another tap while labels are being
    // rendered ends here.
    if (m_printing)
        co_return;
    QPointer<PrintLabelForm> self(this);
    if (!m_printer) {
        const std::optional<UsbPrinter> chosen = co_await CommonModel::selectWindowsUsbPrinter(this);
        if (!self)
            co_return;
        m_printer = chosen;
        redraw();
    }
    // Reached without a printer when the selection was dismissed. Leaving before m_printing is set
    // keeps the next tap working.
    if (!m_printer || !m_template)
        co_return;
    rememberPrinter();
    m_printing = true;

    // The loop below lets events through between labels, so the user can still change the choices.
    // The run works on its own copies, and all its labels share one template, printer and
    // threshold.
    const LabelTemplateData tmpl = *m_template;
    const QString printer = m_printer->productName;
    const int threshold = m_threshold;
    // The keys of the cards shown now, kept alive whatever happens to the preview meanwhile.
    const QList<LabelPrintKey> keys = m_keys;
    // The header comes first and once, then a bitmap and a print command for each label: three
    // rendered labels make 1 + 2 * 3 = 7 entries. The order is the order in which the printer gets
    // them.
    QList<QByteArray> documents{tscHeader(tmpl.width, tmpl.height, tmpl.gap)};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const LabelPrintKey &key = keys[i];
        showNotice(ttArgs(QStringLiteral("正在渲染第(%s)份打印数据..."),
                          {numToStr(NumArg(double(i + 1)), NumToStrOpts{.len = 0})}));
        // Drawn at the printer's own dots, not captured and scaled down: a barcode's modules stay
        // whole dots of one width, as a scanner needs them.
        const QImage label = renderLabel(tmpl, key.elements, kTscDotsPerMm);
        // A label that could not be rendered adds neither bitmap nor print command; the others are
        // still printed.
        if (!label.isNull())
            documents << tscBitmap(ImageUtils::blackAndWhite(label, threshold)) << tscPrint(key.copies);
        // The notice is drawn between labels.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self) {
            // Closed meanwhile: nothing is printed, and the notice goes with the window.
            ToastHost::dismissAll();
            co_return;
        }
    }
    // The documents go out together after the last label is rendered, which is why a run broken
    // off in the loop has sent nothing.
    showNotice(tt(QStringLiteral("正在打印...")));
    (void)RawPrinter::sendAll(printer, documents); // not awaited: the transfer runs on its own
    ToastHost::dismissAll();
    m_printing = false;
}

// ---- the frame ---------------------------------------------------------------------------------

QWidget *PrintLabelForm::title()
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = kBackGlyph;
    p.color = theme.page.text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.text = buttonLabel(tt(QStringLiteral("标签打印预览")), TextStyle{kTitleSize, QFont::Bold, theme.page.text});
    p.onPressed = [] { Routes::inst().back(); };
    auto *back = new ExIconButton(std::move(p));
    back->setObjectName(QStringLiteral("labelFormBack"));
    return back;
}

// Lays the labels out as a table of name, package text and quantity. Row 0 holds the headings, so
// the labels start at row 1; the empty row after the last takes the spare height and keeps the
// others together at the top.
QWidget *PrintLabelForm::labelTable(const QList<LabelGoods> &labels)
{
    const ThemeData &theme = currentTheme();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("labelList"));
    auto *grid = new QGridLayout(list);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(8);
    const QStringList heads{tt(QStringLiteral("货品")), tt(QStringLiteral("规格")), tt(QStringLiteral("数量"))};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(plainLabel(heads[c], kTextSize, theme.page.secondaryText, QFont::Bold), 0, c);
    int row = 1;
    for (const LabelGoods &label : labels) {
        grid->addWidget(plainLabel(label.name.value_or(QString()), kTextSize, theme.page.text), row, 0);
        grid->addWidget(plainLabel(skuText(label), kTextSize, theme.page.text), row, 1);
        QLabel *count = plainLabel(roundToQty(label.qty), kTextSize, theme.page.text);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(count, row, 2);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(row, 1);
    return list;
}

// Builds the whole frame and keeps the widgets that change later in members. It runs again when
// the frame is drawn anew, so nothing may be kept only in a widget: the texts stay empty here and
// are filled by redraw from the members.
QWidget *PrintLabelForm::body()
{
    const ThemeData &theme = currentTheme();

    // The template.
    m_templateName = plainLabel(QString(), kTextSize, theme.page.text, QFont::Bold);
    m_templateName->setObjectName(QStringLiteral("labelTemplateName"));
    m_templateSize = plainLabel(QString(), kTextSize, theme.page.secondaryText);
    m_templateSize->setObjectName(QStringLiteral("labelTemplateSize"));
    // The size is never cut; the name takes the rest and is cut only when it must be.
    m_templateSize->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_templateName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this the label's own minimum would keep a long name from shrinking and push against
    // the size beside it.
    m_templateName->setMinimumWidth(0);
    m_templateRow = new ClickArea([this] { chooseTemplate(); }); // not awaited, as every tap below
    m_templateRow->setObjectName(QStringLiteral("labelTemplateRow"));
    m_templateRow->setCursor(Qt::PointingHandCursor);
    m_templateRow->setFixedHeight(kRowHeight);
    Row{align(Qt::AlignVCenter, m_templateName), Stretch{}, align(Qt::AlignVCenter, m_templateSize),
        align(Qt::AlignVCenter, new ExIcon(ClickItem::kArrowGlyph, ClickItem::kGlyphSize, theme.page.secondaryText)),
        Margins{0, 0, 0, 0}}
        .attachTo(m_templateRow);

    // The label count.
    ItemSwitch::Params expand;
    auto *expandTitle = Column{plainLabel(tt(QStringLiteral("数量展开")), kTextSize, theme.page.text),
                               plainLabel(tt(QStringLiteral("展开即按货品数量打印标签张数\n关闭则按货品款数打印张数")),
                                          kHintSize, theme.page.secondaryText)}
                            .emerge();
    expand.title = expandTitle;
    // 260 - 2 * 10 - 50 = 190 for the title, which leaves 50 of the row for the switch.
    expand.titleWidth = kColumnWidth - 2 * kColumnPadding - 50;
    expand.value = m_expand;
    expand.onChanged = [this](bool on) { expandChanged(on); };
    m_expandSwitch = new ItemSwitch(std::move(expand));
    m_expandSwitch->setObjectName(QStringLiteral("labelExpandSwitch"));

    SuperRichText::Options countStyle;
    countStyle.style = RichTextStyle{kTextSize, QFont::Normal, theme.page.text};
    countStyle.softWrap = false;
    // Text between two marks is drawn bold in the primary colour, the rest in the plain style.
    m_countText = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, theme.primary})},
                                    QString(), countStyle);
    m_countText->setObjectName(QStringLiteral("labelCountText"));
    ClickItem::Params countRow;
    countRow.titleWidth = 0;
    countRow.height = kRowHeight;
    countRow.valueWidget = Row{align(Qt::AlignVCenter, m_countText), Stretch{}}.emerge();
    countRow.onTap = [this] { chooseGoods(); };
    m_countRow = new ClickItem(std::move(countRow));
    m_countRow->setObjectName(QStringLiteral("labelCountRow"));

    // The printer.
    ClickItem::Params printer;
    printer.titleWidth = 0;
    printer.height = kButtonHeight;
    printer.hint = tt(QStringLiteral("点击选择打印机"));
    printer.valueStyle = TextStyle{kTextSize, QFont::Bold, theme.primary};
    printer.onTap = [this] { choosePrinter(); };
    m_printerButton = new ClickItem(std::move(printer));
    m_printerButton->setObjectName(QStringLiteral("labelPrinterButton"));

    // A changed font setting alters how labels are drawn but not how many there are, so only the
    // cards are rebuilt.
    m_fontPanel = new DesktopOtherPrintSet({.onChange = [this] { rebuildPreview(); }, .fontOnly = true});

    SliderBarVert::Params slider;
    slider.title = plainLabel(tt(QStringLiteral("浓度")), kTextSize, theme.page.text);
    slider.value = m_threshold;
    slider.min = kMinThreshold;
    slider.max = kMaxThreshold;
    // One division for each whole threshold value between the two ends.
    slider.divisions = kMaxThreshold - kMinThreshold;
    slider.decimals = 1;
    slider.onChanged = [this](double value) { thresholdChanged(value); };
    m_slider = new SliderBarVert(std::move(slider));
    m_slider->setObjectName(QStringLiteral("labelThresholdSlider"));

    // Gives a row the column's side padding and lets it fill the width between. The font panel is
    // added without it.
    const auto padded = [](QWidget *w) {
        return Row{Margins{kColumnPadding, 0, kColumnPadding, 0}, flex(1, w)}.emerge();
    };
    auto *scrolled = Column{
        padded(heading(tt(QStringLiteral("模板选择")))),
        padded(m_templateRow),
        padded(heading(tt(QStringLiteral("标签数量")))),
        padded(m_expandSwitch),
        padded(m_countRow),
        padded(heading(tt(QStringLiteral("选择打印机")) + QStringLiteral("（USB）"))),
        padded(m_printerButton),
        m_fontPanel,
        padded(m_slider),
        Stretch{}}.emerge();
    // Keeps the column from being squeezed below the size its rows need; a window that is too low
    // scrolls instead.
    scrolled->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    auto *leftScroll = new MousePanScrollView(scrolled);
    leftScroll->setObjectName(QStringLiteral("labelLeftColumn"));

    ExButton::Params print;
    print.text = tt(QStringLiteral("立即打印"));
    print.style = TST::primaryBold().withColor(Qt::white);
    print.color = theme.primary;
    print.borderColor = theme.primary;
    print.height = kButtonHeight;
    print.onPressed = [this] { printLabels(); };
    m_printButton = new ExButton(std::move(print));
    m_printButton->setObjectName(QStringLiteral("labelPrintButton"));
    m_printButton->setToolTip(tt(QStringLiteral("按选择的打印机及纸张立即打印")));

    // The print button stands below the scrolled part, so it stays in view however far the choices
    // are scrolled. The space on top keeps the column clear of the window's title area.
    auto *left =
        Column{Space{theme.page.windowTitleHeight}, flex(1, leftScroll),
               Row{Margins{kColumnPadding, kColumnPadding, kColumnPadding, kColumnPadding}, flex(1, m_printButton)}
                   .emerge()}
            .emerge();
    left->setFixedWidth(kColumnWidth);

    // The preview.
    auto *area = new PrintPreviewArea(QStringLiteral("labelPreviewArea"));
    m_area = area;
    const PdfPreviewStyle style = PdfPreviewStyle::fromTheme();
    m_loadingText = new QLabel(tt(QStringLiteral("正在加载模板打印信息...")), area);
    m_loadingText->setObjectName(QStringLiteral("labelLoadingText"));
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setFont(sysFont(style.loadingTextSize));
    QPalette loadingPal = m_loadingText->palette();
    loadingPal.setColor(QPalette::WindowText, style.loadingText);
    m_loadingText->setPalette(loadingPal);
    // Starts without content; rebuildPreview puts the column of cards in once there is a template.
    m_list = new MousePanScrollView(nullptr, MousePanScrollViewOptions{}, area);
    m_list->setObjectName(QStringLiteral("labelPreviewList"));
    m_list->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->loading = m_loadingText;
    area->column = m_list;

    m_closeButton = style.floatingButton(QStringLiteral("labelCloseButton"), kCloseGlyph, nullptr, style.closeButton,
                                         tt(QStringLiteral("关闭")), [] { Routes::inst().back(); });
    auto *changeText = buttonLabel(tt(QStringLiteral("修改\n模板")),
                                   TextStyle{kChangeTextSize, QFont::Normal, theme.components.textColor});
    changeText->setAlignment(Qt::AlignCenter);
    m_changeButton =
        style.floatingButton(QStringLiteral("labelChangeButton"), std::nullopt, changeText, style.changeButton,
                             tt(QStringLiteral("编辑打印模板")), [this] { editTemplate(); });
    // The buttons become children of the area, not of the scrolled list, so they stay in place
    // while the cards move. The area also needs them in its own list.
    for (ExIconButton *b : {m_closeButton, m_changeButton}) {
        b->setParent(area);
        area->buttons << b;
    }

    auto *box = Row{left, flex(1, area)}.emerge();
    m_cards.clear();
    // Must come after every widget above is made: redraw checks only the template row and then
    // uses the others unasked.
    redraw();
    // Drawn again (a theme change): the cards went with the old frame.
    if (m_template)
        rebuildPreview();
    return box;
}

// Writes the current choices into the widgets, and is called after any change to them. The cards
// are only shown, hidden and placed here, not made.
void PrintLabelForm::redraw()
{
    // The template row stands for the whole frame: until body has run there is nothing to write
    // to, and body calls redraw itself at its end.
    if (!m_templateRow)
        return;
    const qint64 width = m_template ? m_template->width : 0;
    const qint64 height = m_template ? m_template->height : 0;
    m_templateName->setText(m_template ? m_template->name : QString());
    m_templateSize->setText(tt(QStringLiteral("宽")) + QLatin1Char(' ') + QString::number(width) +
                            QStringLiteral("mm ") + tt(QStringLiteral("高")) + QLatin1Char(' ') +
                            QString::number(height) + QStringLiteral("mm"));
    m_expandSwitch->setValue(m_expand);
    // With 2 goods and 5 labels the two numbers stand between marks and are emphasised as set up
    // in body.
    m_countText->setText(ttArgs(QStringLiteral("共 ┋%s┋ 款货品 ┋%s┋ 张标签"),
                                {QString::number(m_goodsIds.size()), toIntStr(NumArg(m_count))}));
    m_printerButton->setValue(m_printer ? std::optional<QString>(m_printer->productName) : std::nullopt);
    placePreview();
}

// Makes the cards anew from the template, the labels and the expand state, and replaces the old
// ones along with their print keys.
void PrintLabelForm::rebuildPreview()
{
    // Either the template or the frame may still be lacking. Whichever comes last leads back here,
    // from loadTemplate or from body.
    if (!m_template || !m_list)
        return;
    LabelPreview preview = buildLabelPreviewList(kScale, *m_template, *m_labels, m_expand);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("labelCards"));
    auto *layout = new QVBoxLayout(column);
    // The first card starts below the window's title area, which lies over the preview.
    layout->setContentsMargins(kListSide, currentTheme().page.windowTitleHeight, kListSide, 0);
    // No spacing, because the gap between two labels is already part of each card's height.
    layout->setSpacing(0);
    // A label 30 high with a gap of 2 takes 32 * kScale pixels, rounded to the nearest whole one.
    const int itemHeight = int(std::lround(double(m_template->height + m_template->gap) * kScale));
    for (QWidget *card : std::as_const(preview.cards)) {
        card->setFixedHeight(itemHeight);
        layout->addWidget(card);
    }
    layout->addStretch(1);
    m_list->setWidget(column); // the old cards go with the old column
    // The cards sit on the preview's own background, drawn at once rather than a turn later.
    column->setAutoFillBackground(false);
    column->show();
    m_cards = preview.cards;
    // Cards and keys are replaced together, so that a print run takes the same labels as the
    // preview shows.
    m_keys = preview.keys;
    placePreview();
}

// Shows either the cards with their buttons or the loading text, depending on whether there is a
// template, and then lets the area arrange them.
void PrintLabelForm::placePreview()
{
    if (!m_list)
        return;
    const bool shown = m_template != nullptr;
    m_loadingText->setVisible(!shown);
    m_list->setVisible(shown);
    // The close and edit buttons belong to the cards; the title's back button closes meanwhile.
    m_closeButton->setVisible(shown);
    m_changeButton->setVisible(shown);
    // The width follows the template, so it is set again whenever another one is chosen: the
    // scaled label plus 2 * 10 for the side margins.
    if (shown)
        m_list->setFixedWidth(int(std::lround(double(m_template->width) * kScale)) + 2 * kListSide);
    // The cast gives null when the area is already gone, and the placing is skipped.
    if (auto *area = dynamic_cast<PrintPreviewArea *>(m_area.data()))
        area->place();
}
