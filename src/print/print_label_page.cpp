/*
 * Runs the phone page that prints goods labels: it loads a template, previews the labels as cards
 * and sends them over Bluetooth to a TSC printer. Labels and template sit behind shared pointers,
 * so the pickers and the editor work on the same objects, and a change to either leads to a fresh
 * preview and a redraw. A print takes one of two paths to a list of PrintLineData: printer
 * commands built from the elements, or pictures captured from the preview cards. Connection state
 * lives in the MobilePrinter singleton and is mirrored here through Bluetooth signals. Coroutines
 * hold a QPointer to the page and test it after an await, since the page can close meanwhile.
 */
#include "print/print_label_page.h"

#include "model/firm.h"
#include "platform/bluetooth_printer.h"
#include "print/label_select_goods_page.h"
#include "print/label_select_template_page.h"
#include "print/label_template_page.h"
#include "print/print_label_form.h"
#include "print/print_scan_page.h"
#include "print/receipt_output.h"
#include "services/image_utils.h"
#include "services/mobile_printer.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Layouting;

namespace {

// These names are the keys the settings are stored under, so renaming one makes the page forget
// what the user saved. The threshold key is also meaningful by its absence: choosing the graphic
// mode with the threshold off removes it.
const QString kExpandKey = QStringLiteral("expandLabelQty");
const QString kModeKey = QStringLiteral("labelPrintMode");
const QString kPixelRatioKey = QStringLiteral("labelPrintPixelRatio");
const QString kThresholdKey = QStringLiteral("labelPrintThreshold");
const QString kTemplateKey = QStringLiteral("LabelTemplateId");
// Sets off the numbers in the count text. The same character is written out in the text that
// redraw() passes to m_countText, so the two have to change together or the figures lose their
// bold primary colour.
const QString kMark = QStringLiteral("┋");

// The tick of the mode in force.
constexpr int kTickGlyph = 58906;
// The dark ground the label cards lie on.
const QColor kPreviewGround = QColor(0x55, 0x55, 0x55);
// Dots a wrapped text line takes per unit of its horizontal factor, and its height per unit of
// its vertical factor.
constexpr int kWrapUnitDots = 12;
constexpr int kWrapLineDots = 24;
// How far a press may move and still be a tap.
constexpr int kTapSlop = 10;

// Runs a tap's action after its own event: the action may redraw what was tapped.
std::function<void()> later(QObject *context, std::function<void()> action)
{
    // The context is guarded twice: the QPointer covers a button that outlives the page, and
    // handing the context to singleShot drops the call if the page dies before the timer fires.
    return [context = QPointer<QObject>(context), action = std::move(action)] {
        if (context)
            QTimer::singleShot(0, context, action);
    };
}

// The loading notice of a print run: one at a time, until it times out or the toasts are closed.
void showNotice(const QString &caption, int durationMs = 1000 * 1000)
{
    // The default lasts 1000 seconds, in effect until something else takes the notice down. A
    // print run that ends early therefore has to call ToastHost::dismissAll() itself, as
    // printLabel() does on its failure paths.
    ToastHost::showWidget(new LoadingDialog(caption), ToastPosition::Center, durationMs, true, ToastAnimation::Fade);
}

// These three types carry their text in the element's value and are printed alike; commandLines()
// handles barcode, image and qrcode each in its own way.
bool isTextLike(const QString &type)
{
    return type == QLatin1String("text") || type == QLatin1String("field") || type == QLatin1String("total");
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, where a plain int() cast would cut
// both down to 2 and -2.
int roundHalfAway(double v)
{
    return int(std::round(v));
}

// Width units of a text on the printer's font: a character beyond Latin-1 is twice as wide.
int textUnits(const QString &text)
{
    // Counts per QChar, which is the measure wrapLines() compares with a line's capacity: "标签A1"
    // gives 2 + 2 + 1 + 1 = 6 units.
    int units = 0;
    for (const QChar c : text)
        units += c.unicode() > 255 ? 2 : 1;
    return units;
}

// Works on a copy of the label's palette, so colours other than the text colour stay as they were.
// A null label is passed over, which lets callers walk a list without checking each entry.
void paint(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace

// Borrowing the form's reader keeps both windows accepting the same route arguments. Its error is
// handed on unchanged, and on success just the labels are taken over.
Result<PrintLabelPage::Args> PrintLabelPage::Args::fromVariant(const QVariant &arguments)
{
    // The desktop form reads the same arguments.
    Result<PrintLabelForm::Args> read = PrintLabelForm::Args::fromVariant(arguments);
    if (!read)
        return read.error();
    return Args{read->labels};
}

// The labels are copied into a list of the page's own, and the template starts as an empty object,
// not a null pointer. Later code assigns into that object, so m_template can be dereferenced
// before a template has loaded.
PrintLabelPage::PrintLabelPage(const Args &args, QWidget *parent)
    : ScreenState(parent), m_labels(std::make_shared<QList<LabelGoods>>(args.labels)),
      m_template(std::make_shared<LabelTemplateData>())
{
    setObjectName(QStringLiteral("PrintLabelPage"));
    const Prefs &prefs = Prefs::getInstance();
    m_expand = prefs.getBool(kExpandKey, true);
    // Without a stored value the member keeps its initial state, so a missing key is not turned
    // into a number here.
    if (const std::optional<qint64> t = prefs.getInt(kThresholdKey))
        m_threshold = int(*t);
}

// The listeners go first, so that a connection change caused by the disconnect below cannot call
// back into a page that is already being taken apart.
PrintLabelPage::~PrintLabelPage()
{
    for (const auto &c : std::as_const(m_bluetooth))
        disconnect(c);
    m_bluetooth.clear();
    MobilePrinter::inst().disconnectBlueDevice(); // not awaited
}

// Read from the preferences at the first call and kept in the member afterwards; with nothing
// stored it is 0, printing by commands. Code that changes the mode has to update the member as
// well as the preference, as eventFilter() does.
int PrintLabelPage::printMode()
{
    if (!m_printMode)
        m_printMode = int(Prefs::getInstance().getInt(kModeKey).value_or(0));
    return *m_printMode;
}

// Cached like the mode, with 10 when nothing is stored. The slider of the mode sheet writes the
// member alone, so a moved slider takes effect at the next graphic print even before the value is
// saved.
int PrintLabelPage::pixelRatio()
{
    if (!m_pixelRatio)
        m_pixelRatio = int(Prefs::getInstance().getInt(kPixelRatioKey).value_or(10));
    return *m_pixelRatio;
}

// ---- opening and loading -------------------------------------------------------------------

QCoro::Task<void> PrintLabelPage::initData()
{
    MobilePrinter &printer = MobilePrinter::inst();
    printer.connectStorageDevice(PrinterTypes::TSC);
    // The Bluetooth signals are followed when a device is already set at this moment; otherwise
    // this method leaves the page without listeners.
    if (printer.bluetoothDevice)
        initBluetoothListen();
    // Opening does not wait for the template. Until it arrives the page works with the empty one,
    // and loadTemplate() brings the counts, cards and texts up to date itself.
    loadTemplate(); // not awaited
    co_return;
}

// Called at opening and after the editor saved. When no template comes back the method stops
// early, leaving the template, the counts and the cards as they were.
QCoro::Task<void> PrintLabelPage::loadTemplate()
{
    const QPointer<PrintLabelPage> self(this);
    std::optional<LabelTemplateData> loaded = co_await PrintLabelModel::loadTemplate();
    if (!self || !loaded)
        co_return;
    // The same object stays shared with whoever holds it.
    *m_template = std::move(*loaded);
    // Takes both the labels and the template, so it has to run again after each template change
    // and before the cards are built. Its result is awaited because the preview and the command
    // lines read the elements of the labels.
    co_await PrintLabelModel::buildPrintData(m_labels, m_template);
    if (!self)
        co_return;
    refreshGoodsQty();
    // Before the page is mounted there is no list to put cards in; buildFrame() calls
    // rebuildPreview() itself once the list exists.
    if (isMounted())
        rebuildPreview();
    redraw();
}

// Recounts from scratch, so it may be called at any time. Quantities 2.3, 0 and -2 give 3 + 2 = 5
// labels with the expansion on and 2 with it off. The ids go into a set, so goods listed twice add
// to the labels twice but count as one kind.
void PrintLabelPage::refreshGoodsQty()
{
    m_count = 0;
    m_ids.clear();
    for (const LabelGoods &label : std::as_const(*m_labels)) {
        if (label.qty == 0)
            continue;
        m_count += m_expand ? std::abs(std::ceil(label.qty)) : 1;
        m_ids.insert(label.id);
    }
    redraw();
}

// The choice is saved at once. The flag has to be set before the recount and the rebuild, because
// both read m_expand, as does the command path when printing.
void PrintLabelPage::setExpand(bool on)
{
    m_expand = on;
    Prefs::getInstance().putBool(kExpandKey, on);
    refreshGoodsQty();
    if (isMounted())
        rebuildPreview();
}

// Cards and print keys come from the same build and are replaced together, since graphicLines()
// captures through the keys while scrolling the cards. Called without a frame it just stores them,
// and the call in buildFrame() later replaces them with a set that goes into the list.
void PrintLabelPage::rebuildPreview()
{
    LabelPreview preview = buildLabelPreviewList(kScale, *m_template, *m_labels, m_expand);
    // Old cards leave the layout and are hidden right away but deleted from the event loop, so an
    // event still being delivered to one of them does not find it destroyed.
    for (QWidget *card : std::as_const(m_cards)) {
        if (card) {
            if (m_listColumn)
                m_listColumn->removeWidget(card);
            card->hide();
            card->deleteLater();
        }
    }
    m_cards = std::move(preview.cards);
    m_keys = std::move(preview.keys);
    if (!m_listColumn) {
        // No frame yet: the cards wait for it.
        return;
    }
    // A card is as tall as the label and its gap together, and the column has no spacing of its
    // own. graphicLines() works out its scroll step with the same height formula, so the two must
    // stay equal.
    const int width = int(std::lround(double(m_template->width) * kScale));
    const int height = int(std::lround(double(m_template->height + m_template->gap) * kScale));
    for (int i = 0; i < m_cards.size(); ++i) {
        QWidget *card = m_cards[i];
        card->setFixedSize(width, height);
        // Inserting at index i puts the card before the stretch that ends the column; appending
        // would place it after the stretch.
        m_listColumn->insertWidget(i, card);
        card->show();
    }
    // The extra 16 pixels are the 8 on the left and 8 on the right that buildFrame() gives the
    // column as margins; without them the cards would be cut off, as the horizontal scroll bar is
    // switched off.
    if (m_list)
        m_list->setFixedWidth(width + 16);
}

// Copies the link and adapter states into MobilePrinter, which pressPrint() and redrawPrinter()
// read. The flags are written even while the page is not mounted; only the redraw waits for that.
// Both connections are kept in m_bluetooth for the destructor.
void PrintLabelPage::initBluetoothListen()
{
    BluetoothPrinter &bt = BluetoothPrinter::instance();
    m_bluetooth << connect(&bt, &BluetoothPrinter::connectionChanged, this, [this](BluetoothPrinter::Connection s) {
        MobilePrinter &printer = MobilePrinter::inst();
        // Being connected ends the connecting phase. Other states clear just isConnected, so a
        // connection attempt in progress keeps its "正在连接" text.
        if (s == BluetoothPrinter::Connection::connected) {
            printer.isConnecting = false;
            printer.isConnected = true;
        } else {
            printer.isConnected = false;
        }
        if (isMounted())
            redrawPrinter();
    });
    m_bluetooth << connect(&bt, &BluetoothPrinter::adapterChanged, this, [this](BluetoothPrinter::Adapter s) {
        // Nothing needs doing only if both the signal and the adapter's present state say on. If
        // they disagree, the adapter is treated as unavailable and both flags are cleared.
        if (s == BluetoothPrinter::Adapter::on &&
            BluetoothPrinter::instance().adapterState() == BluetoothPrinter::Adapter::on)
            return;
        MobilePrinter &printer = MobilePrinter::inst();
        printer.isConnecting = false;
        printer.isConnected = false;
        // An adapter that went away altogether is no adapter to switch on.
        const bool gone = BluetoothPrinter::instance().adapterState() == BluetoothPrinter::Adapter::none;
        // The reason is fixed when the change arrives, while the toast follows after a delay. With
        // the page as the timer's context, closing the page in between cancels the toast.
        QTimer::singleShot(kBluetoothOffToastMs, this, [gone] {
            uiToast(gone ? tt(QStringLiteral("本机不支持蓝牙打印")) : tt(QStringLiteral("蓝牙没有打开")));
        });
        if (isMounted())
            redrawPrinter();
    });
}

// ---- the pickers and the editor --------------------------------------------------------------

QCoro::Task<void> PrintLabelPage::chooseTemplate()
{
    // The picker gets the first label as its sample, or an empty one if there are none. Coming
    // back without a choice changes nothing. The label counts are not recomputed, as they depend
    // on the labels and the expansion and not on the template.
    const QPointer<PrintLabelPage> self(this);
    LabelSelectTemplateWidget::Args args;
    args.goods = m_labels->isEmpty() ? LabelGoods{} : m_labels->first();
    const QVariant chosen = co_await Routes::inst().to<LabelSelectTemplateWidget>(args);
    std::optional<LabelTemplateData> picked = routeResult<LabelTemplateData>(chosen);
    if (!self || !picked)
        co_return;
    LabelTemplateData tmpl = std::move(*picked);
    // A template without an id is used for this page but not remembered.
    if (tmpl.id)
        Prefs::getInstance().putInt(kTemplateKey, *tmpl.id);
    *m_template = std::move(tmpl);
    co_await PrintLabelModel::buildPrintData(m_labels, m_template);
    if (!self)
        co_return;
    if (isMounted())
        rebuildPreview();
    redraw();
}

// The picker is given the shared list itself, not a copy, so what it changes there is already in
// m_labels on return. The boolean result just tells whether to count again and rebuild the cards;
// a result of any other type counts as not saved.
QCoro::Task<void> PrintLabelPage::chooseGoods()
{
    const QPointer<PrintLabelPage> self(this);
    LabelSelectGoodsWidget::Args args;
    args.goodsList = m_labels;
    const QVariant saved = co_await Routes::inst().to<LabelSelectGoodsWidget>(args);
    if (!self || saved.typeId() != QMetaType::Bool || !saved.toBool())
        co_return;
    refreshGoodsQty();
    if (isMounted())
        rebuildPreview();
}

QCoro::Task<void> PrintLabelPage::editTemplate()
{
    const QPointer<PrintLabelPage> self(this);
    // A right that is not set counts as not granted, so the editor opens only on an explicit true.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    LabelTemplatePage::Args args;
    args.tmpl = m_template;
    args.goods = m_labels->isEmpty() ? LabelGoods{} : m_labels->first();
    const QVariant saved = co_await Routes::inst().to<LabelTemplatePage>(args);
    // After a save the template is loaded anew, which also rebuilds the print data, the counts and
    // the cards; leaving without saving keeps them all.
    if (self && saved.typeId() == QMetaType::Bool && saved.toBool())
        co_await loadTemplate();
}

// ---- the print button --------------------------------------------------------------------------

QCoro::Task<void> PrintLabelPage::pressPrint()
{
    // The button has two uses: with a printer connected it prints, otherwise it hands the press to
    // pressWithoutPrinter() together with the page's tap counter.
    const QPointer<PrintLabelPage> self(this);
    MobilePrinter &printer = MobilePrinter::inst();
    if (printer.isConnected) {
        // Asks only above the limit; exactly kQuietLabels labels print without a question.
        // Declining ends the press before any rendering starts.
        if (m_count > kQuietLabels) {
            const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("标签较多...\n确认一次性打印%s张标签？"),
                                                       {QString::number(qint64(std::llround(m_count)))}));
            if (!self || !yes)
                co_return;
        }
        co_await printLabel();
        co_return;
    }
    // The page pointer is tested after the await and not before it, because the page may have
    // closed while the user was busy with the printer.
    if (co_await pressWithoutPrinter(PrinterTypes::TSC, m_connectTaps) && self)
        redraw();
}

QCoro::Task<void> PrintLabelPage::goSearchPrint()
{
    const QPointer<PrintLabelPage> self(this);
    if (co_await searchPrinter(PrinterTypes::TSC) && self)
        redraw();
}

// ---- the label job -----------------------------------------------------------------------------

Json PrintLabelPage::labelConfig(const LabelTemplateData &tmpl)
{
    // The sizes go out in the template's own millimetres, unlike the line data, whose positions
    // are already in dots. The gap is passed apart from the height.
    Json config = Json::object();
    config["width"] = tmpl.width;
    config["height"] = tmpl.height;
    config["gap"] = tmpl.gap;
    return config;
}

// Rounds as refreshGoodsQty() does, so the number shown and the number printed agree: 2.3 gives 3
// copies and -2.5 gives 2. A quantity of -0.5 rounds to zero and yields no line, and neither do
// infinite or undefined values, which could not be cast to int. With the expansion off the
// quantity is ignored and one copy is printed.
std::optional<PrintLineData> PrintLabelPage::copyLine(double qty, bool expand)
{
    if (!expand)
        return PrintLineData(QStringLiteral("copy"), {.size = 1});
    const double c = std::ceil(qty);
    if (c == 0 || !std::isfinite(c))
        return std::nullopt;
    return PrintLineData(QStringLiteral("copy"), {.size = int(std::abs(c))});
}

// Gives the left edge in whole millimetres. The alignment applies just to elements with
// spaceBetween 1 and a known labelWidth; others keep their own x, cut to a whole number. On a 40
// mm template a text drawn 15.4 mm wide starts at floor(12.3) = 12 when centred and at round(24.6)
// = 25 when set right.
int PrintLabelPage::alignedX(const LabelTemplateDataFields &field, qint64 templateWidth)
{
    if (field.spaceBetween != 1 || !field.labelWidth)
        return int(field.x);
    const double drawn = *field.labelWidth * roundHalfAway(field.width) / kScale;
    switch (field.align) {
    case 0:
        return 0;
    case 1:
        return int(std::floor((double(templateWidth) - drawn) / 2));
    case 2:
        return roundHalfAway(double(templateWidth) - drawn);
    default:
        return int(field.x);
    }
}

// Cuts the text by width units, then emits one text line per piece, each lower than the last. An
// empty value gives no lines. With a capacity of 5, "ABCDEFG" becomes "ABCD" and "EFG": the fifth
// unit would reach the capacity, so the cut comes before it.
QList<PrintLineData> PrintLabelPage::wrapLines(const LabelTemplateDataFields &field, const QString &value, int x,
                                               qint64 templateWidth)
{
    const int factor = roundHalfAway(field.width);
    const int heightFactor = roundHalfAway(field.height);
    // A factor below 1 would leave the line without a capacity; it prints at 1.
    const int unitFactor = std::max(factor, 1);
    // The capacity is how many width units fit between x and the right edge, after one unit is
    // held back. With 320 dots left, factor 1 gives ceil(308 / 12) = 26 units and factor 2 gives
    // ceil(308 / 24) = 13.
    const int capacity =
        int(std::ceil((double(templateWidth - x) * kDotsPerMm - kWrapUnitDots) / double(kWrapUnitDots * unitFactor)));
    QStringList parts;
    const qsizetype n = value.size();
    // A single character is handled apart because the loop below looks one character ahead and
    // would not run for it.
    if (n == 1) {
        parts << value;
    } else {
        QString current;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            current += value[i];
            // The last character joins the piece being built without a check of its own, so a text
            // of two or more characters does not end in a line holding just one.
            if (i + 1 == n - 1) {
                parts << current + value[n - 1];
                break;
            }
            if (textUnits(current + value[i + 1]) >= capacity) {
                parts << current;
                current.clear();
            }
        }
    }
    QList<PrintLineData> lines;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        QString text = parts[k];
        const int units = textUnits(text);
        // Alignment is done with leading spaces, as the lines share one x. With a capacity of 26,
        // a piece of 10 units gets 8 spaces on each side when centred and 16 in front when set
        // right. The test also keeps the number of spaces from going negative.
        if (units < capacity) {
            if (field.align == 1) {
                const QString pad((capacity - units) / 2, QLatin1Char(' '));
                text = pad + text + pad;
            } else if (field.align == 2) {
                text = QString(capacity - units, QLatin1Char(' ')) + text;
            }
        }
        // Each further line lies 24 dots times the height factor lower, so at factor 2 the second
        // line starts 48 dots below the first.
        lines << PrintLineData(QStringLiteral("text"),
                               {.content = text,
                                .width = factor,
                                .height = heightFactor,
                                .x = x * kDotsPerMm,
                                .y = int(field.y) * kDotsPerMm + int(k) * kWrapLineDots * heightFactor});
    }
    return lines;
}

// The order carries meaning: a label's elements come first and its copy line closes them. Labels
// with quantity 0 and missing elements are left out, as are elements with an empty value.
// Positions are cut to whole millimetres before they become dots.
QList<PrintLineData> PrintLabelPage::commandLines(const LabelTemplateData &tmpl, const QList<LabelGoods> &labels,
                                                  bool expand)
{
    QList<PrintLineData> lines;
    for (const LabelGoods &label : labels) {
        if (label.qty == 0)
            continue;
        for (const auto &element : label.printFields) {
            if (!element)
                continue;
            const LabelTemplateDataFields &f = *element;
            const QString type = f.type.value_or(QString());
            const int x = int(f.x) * kDotsPerMm;
            const int y = int(f.y) * kDotsPerMm;
            if (isTextLike(type)) {
                const int mm = alignedX(f, tmpl.width);
                if (f.wrap == 1)
                    lines << wrapLines(f, f.value, mm, tmpl.width);
                else if (!f.value.isEmpty())
                    lines << PrintLineData(QStringLiteral("text"), {.content = f.value,
                                                                    .width = roundHalfAway(f.width),
                                                                    .height = roundHalfAway(f.height),
                                                                    .x = mm * kDotsPerMm,
                                                                    .y = y});
            } else if (type == QLatin1String("barcode")) {
                // The element's own filled value, as the preview draws it: an element bound to the
                // code, the batch or the serial numbers prints those, not the goods barcode.
                if (f.value.isEmpty())
                    continue;
                // Turns the element's width into a bar width in whole steps of 14: 28 gives 2 and
                // 45 gives 3. Widths below 14 come out as 0, which would draw no bars, and use 2
                // instead.
                const int width = int(std::floor(f.width / 14));
                const QString kind = f.exValue.value_or(QString());
                lines << PrintLineData(QStringLiteral("barcode"),
                                       {.content = f.value,
                                        .weight = int(f.bold),
                                        .width = width == 0 ? 2 : width,
                                        .height = roundHalfAway(f.height * kDotsPerMm),
                                        .x = x,
                                        .y = y,
                                        .barcodeType = kind.isEmpty() ? QStringLiteral("CODE128") : kind});
            } else if (type == QLatin1String("image")) {
                const std::optional<QByteArray> bytes = labelImageBytes(f);
                if (f.value.isEmpty() || !bytes || bytes->isEmpty())
                    continue;
                lines << PrintLineData(QStringLiteral("image"), {.content = QString::fromLatin1(bytes->toBase64()),
                                                                 .width = roundHalfAway(f.width * kDotsPerMm),
                                                                 .height = roundHalfAway(f.height * kDotsPerMm),
                                                                 .x = x,
                                                                 .y = y});
            } else if (type == QLatin1String("qrcode")) {
                if (f.value.isEmpty())
                    continue;
                // Scales the element's width to a size of at most 10: 36 and above give 10, 18
                // gives 5, and 20 gives 5.56, rounded to 6.
                lines << PrintLineData(
                    QStringLiteral("qrcode"),
                    {.content = f.value, .width = roundHalfAway(std::min(f.width, 36.0) / 36 * 10), .x = x, .y = y});
            }
        }
        if (std::optional<PrintLineData> copies = copyLine(label.qty, expand))
            lines << *copies;
    }
    return lines;
}

// Reduces a captured card to the template's width in dots and wraps it as a base64 PNG. A missing
// threshold is passed on as missing, not replaced by the default. Failures of the reduction and of
// the encoding both come back as errors, so no empty picture reaches the printer.
Result<PrintLineData> PrintLabelPage::imageLine(const QByteArray &png, const LabelTemplateData &tmpl,
                                                std::optional<int> threshold)
{
    const Result<QImage> reduced = ImageUtils::optimizeForReceiptPrint(png, int(tmpl.width) * kDotsPerMm, threshold);
    if (!reduced.ok())
        return reduced.error();
    const QByteArray encoded = ReceiptOutput::pngBytes(*reduced);
    if (encoded.isEmpty())
        return makeError(tt(QStringLiteral("标签图片生成失败")));
    return PrintLineData(QStringLiteral("image"), {.content = QString::fromLatin1(encoded.toBase64()),
                                                   .width = int(tmpl.width) * kDotsPerMm,
                                                   .height = int(tmpl.height) * kDotsPerMm});
}

// Captures one picture per print key and lets the printer repeat it by the copies that follow it,
// so a label with many copies is rendered once. The cards are live widgets, which is why the list
// is scrolled along and the method pauses between captures. The first picture that cannot be
// converted ends the whole run with its error.
QCoro::Task<Result<QList<PrintLineData>>> PrintLabelPage::graphicLines()
{
    const QPointer<PrintLabelPage> self(this);
    // The keys and the template as they were when the print began: a rebuild meanwhile replaces
    // the page's own.
    const QList<LabelPrintKey> keys = m_keys;
    const LabelTemplateData tmpl = *m_template;
    const int ratio = pixelRatio();
    const std::optional<int> threshold = m_threshold;
    // One card's height in the list, by the same formula as in rebuildPreview(); times a key's
    // copies it gives the distance to the next label's first card.
    const int step = int(std::lround(double(tmpl.height + tmpl.gap) * kScale));
    if (m_list)
        m_list->verticalScrollBar()->setValue(0);
    QList<PrintLineData> lines;
    for (qsizetype n = 0; n < keys.size(); ++n) {
        const LabelPrintKey &key = keys[n];
        const std::optional<QByteArray> png =
            key.controller ? co_await key.controller->capture(ratio) : std::optional<QByteArray>();
        // The empty message is not shown to anyone: printLabel() tests the page pointer before it
        // looks at the result.
        if (!self)
            co_return makeError(QString());
        // A key without a picture is skipped along with its copy line, as a copy line alone would
        // have nothing of its own to repeat.
        if (png && !png->isEmpty()) {
            Result<PrintLineData> picture = imageLine(*png, tmpl, threshold);
            if (!picture.ok())
                co_return picture.error();
            lines << *picture << PrintLineData(QStringLiteral("copy"), {.size = key.copies});
        }
        showNotice(ttArgs(QStringLiteral("正在渲染第(%s)份打印数据..."), {QString::number(n + 1)}));
        if (n + 1 < keys.size()) {
            if (m_list) {
                QScrollBar *bar = m_list->verticalScrollBar();
                bar->setValue(bar->value() + key.copies * step);
            }
            // The pause hands control back to the event loop, so the scrolled list can be laid out
            // and painted before the next capture. The page may close during it, hence the second
            // check. After the last key there is nothing left to wait for.
            co_await QCoro::sleepFor(std::chrono::milliseconds(kScrollPauseMs));
            if (!self)
                co_return makeError(QString());
        }
    }
    co_return lines;
}

// Renders the lines in the chosen mode, converts them to JSON and sends them in one call. The
// paths that stop before sending close the loading notice, which would otherwise stay up for
// minutes. After a successful send the shorter printing notice runs out by itself.
QCoro::Task<void> PrintLabelPage::printLabel()
{
    const QPointer<PrintLabelPage> self(this);
    showNotice(tt(QStringLiteral("正在渲染打印数据...")));
    const Json config = labelConfig(*m_template);
    Result<QList<PrintLineData>> lines = QList<PrintLineData>();
    if (printMode() == 1)
        lines = co_await graphicLines();
    else
        lines = commandLines(*m_template, *m_labels, m_expand);
    if (!self) {
        ToastHost::dismissAll();
        co_return;
    }
    if (!lines.ok()) {
        ToastHost::dismissAll();
        co_await uiTips(lines.error().message);
        co_return;
    }
    QList<Json> maps;
    maps.reserve(lines->size());
    for (const PrintLineData &line : std::as_const(*lines))
        maps << line.toJson();
    showNotice(tt(QStringLiteral("正在打印...")), kPrintingNoticeMs);
    // The printer never answers; a refusal is the system's, told at once.
    const Result<void> sent = BluetoothPrinter::instance().printLabel(config, maps);
    if (!sent.ok()) {
        ToastHost::dismissAll();
        co_await uiTips(sent.error().message);
    }
}

// ---- the mode sheet ----------------------------------------------------------------------------

QCoro::Task<void> PrintLabelPage::showModeSheet()
{
    // m_sheet exists just while the sheet is open. It is reset after closing, so that
    // redrawModeSheet() and the option branch of eventFilter() do not reach for widgets that are
    // gone; the redraw then shows the mode chosen.
    const QPointer<PrintLabelPage> self(this);
    QWidget *sheet = buildModeSheet();
    co_await showBottomWidget(sheet);
    if (!self)
        co_return;
    m_sheet.reset();
    redraw();
}

QWidget *PrintLabelPage::buildModeSheet()
{
    const ThemeData &t = currentTheme();
    // Has to exist before anything is built, as the helpers below and the callbacks enter and find
    // their widgets through it.
    m_sheet = std::make_unique<ModeSheet>();
    ModeSheet &s = *m_sheet;

    auto option = [&](int i, const QString &title, const QString &description) {
        auto *name = plainLabel(title, 16, {}, QFont::Bold);
        auto *text = plainLabel(description, 13, {});
        text->setWordWrap(true);
        auto *tick = new ExIcon(kTickGlyph, 20, t.primary);
        tick->setObjectName(QStringLiteral("modeTick%1").arg(i));
        QSizePolicy keep = tick->sizePolicy();
        // The hidden tick keeps its place, so the title row does not change height when the choice
        // moves from one option to the other.
        keep.setRetainSizeWhenHidden(true);
        tick->setSizePolicy(keep);
        s.titles[i] = {name, text};
        s.ticks[i] = tick;
        return std::make_pair(name, text);
    };
    const auto [defaultName, defaultText] =
        option(0, tt(QStringLiteral("默认")),
               tt(QStringLiteral("按指令打印，字体更清晰，打印较快，但字体大小，页面配置及多语言字体不一定支持。")));
    const auto [graphicName, graphicText] =
        option(1, tt(QStringLiteral("图形")),
               tt(QStringLiteral("字体大小任意调节，支持多语言打印，和预览效果一致。但清晰度越高，打印越慢。")));

    auto sliderTitle = [&](const QString &title) {
        auto *label = plainLabel(title, 14, {});
        label->setFixedWidth(56);
        // Adds the slider's title to the texts of the graphic option, so that it changes colour
        // with them. This relies on option(1) having run before, since that call assigns the list
        // afresh and would drop titles added earlier.
        s.titles[1] << label;
        return label;
    };
    // One division per whole number between the limits matches the cut to int in the callback. The
    // callback keeps the value in memory; saving waits for a tap on the graphic option.
    s.pixelRatio = new SliderBarVert({.title = sliderTitle(tt(QStringLiteral("清晰度"))),
                                      .onChanged = [this](double v) { m_pixelRatio = int(std::trunc(v)); },
                                      .value = double(pixelRatio()),
                                      .min = kMinPixelRatio,
                                      .max = kMaxPixelRatio,
                                      .padding = QMargins(0, 2, 0, 2),
                                      .divisions = kMaxPixelRatio - kMinPixelRatio,
                                      .valueWidth = 48,
                                      .decimals = 1});
    s.pixelRatio->setObjectName(QStringLiteral("pixelRatioSlider"));
    // Sharpness is always applied; its box only keeps the two rows alike.
    s.pixelRatioBox = new ExCheckBox({.value = true, .onChanged = [](bool) {}});
    s.pixelRatioBox->setObjectName(QStringLiteral("pixelRatioBox"));
    s.threshold = new SliderBarVert({.title = sliderTitle(tt(QStringLiteral("浓度"))),
                                     .onChanged =
                                         [this](double v) {
                                             // Moving the slider gives the threshold a value, so
                                             // it also switches a cleared threshold back on; the
                                             // redraw then ticks the box to match.
                                             m_threshold = int(std::trunc(v));
                                             redrawModeSheet();
                                         },
                                     .value = double(m_threshold.value_or(kDefaultThreshold)),
                                     .min = kMinThreshold,
                                     .max = kMaxThreshold,
                                     .padding = QMargins(0, 2, 0, 2),
                                     .divisions = kMaxThreshold - kMinThreshold,
                                     .valueWidth = 48,
                                     .decimals = 1});
    s.threshold->setObjectName(QStringLiteral("thresholdSlider"));
    // The box tells whether there is a threshold at all. Ticking it starts again from the default
    // and not from the value held before; clearing it makes graphic printing pass no threshold to
    // the image reduction.
    s.thresholdBox = new ExCheckBox({.value = m_threshold.has_value(), .onChanged = [this](bool on) {
                                         if (on)
                                             m_threshold = kDefaultThreshold;
                                         else
                                             m_threshold.reset();
                                         redrawModeSheet();
                                     }});
    s.thresholdBox->setObjectName(QStringLiteral("thresholdBox"));

    auto *defaultOption =
        Column{Margins{15, 12, 15, 12}, Row{defaultName, Stretch{}, s.ticks[0]}, Space{6}, defaultText}.emerge();
    defaultOption->setObjectName(QStringLiteral("modeOption0"));
    auto *graphicOption = Column{
        Margins{15, 12, 15, 12},
        Row{graphicName, Stretch{}, s.ticks[1]},
        Space{6},
        graphicText,
        Space{8},
        Row{flex(1, s.pixelRatio), s.pixelRatioBox},
        Row{flex(1, s.threshold),
            s.thresholdBox}}.emerge();
    graphicOption->setObjectName(QStringLiteral("modeOption1"));
    // Both options share the page's event filter, which tells them apart by the object names given
    // above. Renaming one there without changing eventFilter() would leave its taps without
    // effect.
    for (QWidget *o : {defaultOption, graphicOption}) {
        o->installEventFilter(this);
        o->setCursor(Qt::PointingHandCursor);
    }
    auto *sheet = Column{defaultOption, graphicOption, Space{10}}.emerge();
    sheet->setObjectName(QStringLiteral("labelModeSheet"));
    redrawModeSheet();
    return sheet;
}

// Brings the open sheet in line with the page's state and does nothing when no sheet is open, so
// callbacks may call it freely. The sliders turn grey in the default mode, where their values have
// no part in the printing.
void PrintLabelPage::redrawModeSheet()
{
    if (!m_sheet)
        return;
    const ThemeData &t = currentTheme();
    ModeSheet &s = *m_sheet;
    const int mode = printMode() == 0 ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
        const QColor color = i == mode ? t.page.text : t.page.secondaryText;
        for (QLabel *label : std::as_const(s.titles[i]))
            paint(label, color);
        if (s.ticks[i])
            s.ticks[i]->setVisible(i == mode);
    }
    const QColor sliderColor = mode == 1 ? t.primary : t.page.secondaryText;
    for (SliderBarVert *slider : {s.pixelRatio, s.threshold})
        if (slider)
            applySliderColors(*slider->slider(), sliderColor);
    // With the threshold off the slider rests at the default, the same value that ticking the box
    // would set.
    if (s.threshold)
        s.threshold->setValue(double(m_threshold.value_or(kDefaultThreshold)));
    if (s.thresholdBox)
        s.thresholdBox->setValue(m_threshold.has_value());
}

// ---- the frame ---------------------------------------------------------------------------------

QWidget *PrintLabelPage::title()
{
    return buttonLabel(tt(QStringLiteral("货品标签打印")), currentTheme().components.appBarTitle);
}

QList<QWidget *> PrintLabelPage::buildHeaderActions()
{
    const PrinterSwitch printer = printerSwitchButton(later(this, [this] { goSearchPrint(); }));
    // The label inside the button is kept so that redrawPrinter() can change the name without
    // building the header again.
    m_printerName = printer.name;
    return {printer.button};
}

// Builds the widgets empty and leaves their texts to redraw(), so the state is turned into words
// in one place. The list column has to exist before rebuildPreview() at the end, or the cards
// would have nowhere to go.
void PrintLabelPage::buildFrame(bool again)
{
    if (again) {
        // Deleting the area takes the list and its cards with it. The card and key lists are
        // therefore emptied here, before rebuildPreview() would try to remove cards that no longer
        // exist.
        delete m_settings;
        delete m_area;
        m_settings = nullptr;
        m_area = nullptr;
        m_cards.clear();
        m_keys.clear();
    }
    const ThemeData &t = currentTheme();
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    auto card = [&](QWidget *content) {
        auto *box = new QWidget;
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, t.page.card);
        box->setPalette(pal);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(12, 8, 12, 8);
        l->addWidget(content);
        return box;
    };
    auto smallButton = [&](const QString &text, const QString &name, std::function<void()> onPressed) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{13, QFont::Normal, t.primary};
        p.borderColor = t.primary;
        p.padding = QMargins(10, 4, 10, 4);
        p.radius = 4;
        p.onPressed = later(this, std::move(onPressed));
        auto *b = new ExButton(std::move(p));
        b->setObjectName(name);
        return b;
    };

    // The template.
    m_templateName = plainLabel(QString(), 15, t.page.text, QFont::Bold);
    m_templateName->setObjectName(QStringLiteral("templateName"));
    m_templateSize = plainLabel(QString(), 12, t.page.secondaryText);
    m_templateSize->setObjectName(QStringLiteral("templateSize"));
    auto *templateRow = Row{
        flex(1, Column{m_templateName, Space{2}, m_templateSize}.emerge()),
        smallButton(tt(QStringLiteral("更多模板")), QStringLiteral("moreTemplates"), [this] {
            chooseTemplate();
        })}.emerge();

    // The print mode.
    m_modeText = plainLabel(QString(), 12, t.page.secondaryText);
    m_modeText->setObjectName(QStringLiteral("modeText"));
    m_modeButtonText = plainLabel(QString(), 13, t.primary);
    m_modeButtonText->setObjectName(QStringLiteral("modeButtonText"));
    ExIconButton::Params mode;
    mode.text = m_modeButtonText;
    mode.borderColor = t.primary;
    mode.padding = QMargins(10, 4, 10, 4);
    mode.borderRadius = CornerRadii::all(4);
    mode.onPressed = later(this, [this] { showModeSheet(); });
    auto *modeButton = new ExIconButton(std::move(mode));
    modeButton->setObjectName(QStringLiteral("modeButton"));
    auto *modeRow = Row{flex(1, Column{plainLabel(tt(QStringLiteral("打印模式")), 15, t.page.text, QFont::Bold),
                                       Space{2}, m_modeText}
                                    .emerge()),
                        modeButton}
                        .emerge();

    // The quantity.
    auto *expandTitle = plainLabel(tt(QStringLiteral("数量展开")), 14, t.page.text);
    m_expandBox = new ExCheckBox({.title = expandTitle, .value = m_expand, .onChanged = [this](bool on) {
                                      // Put off until the check box has finished its own event,
                                      // because setExpand() sets this very box again through
                                      // redraw() and replaces all the cards.
                                      QTimer::singleShot(0, this, [this, on] { setExpand(on); });
                                  }});
    m_expandBox->setObjectName(QStringLiteral("expandBox"));
    auto *expandText = plainLabel(tt(QStringLiteral("展开即按货品数量打印标签张数，关闭则按货品款数打印张数")), 11,
                                  t.page.secondaryText);
    expandText->setWordWrap(true);
    SuperRichText::Options count;
    count.style = RichTextStyle{13, int(QFont::Normal), t.page.text};
    count.softWrap = false;
    m_countText = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, t.primary})}, QString(), count);
    m_countText->setObjectName(QStringLiteral("countText"));
    ExIconButton::Params countButton;
    countButton.text = m_countText;
    countButton.padding = QMargins(8, 4, 8, 4);
    countButton.borderColor = t.primary;
    countButton.onPressed = later(this, [this] { chooseGoods(); });
    auto *countBox = new ExIconButton(std::move(countButton));
    countBox->setObjectName(QStringLiteral("countButton"));
    auto *qtyRow = Row{flex(1, Column{m_expandBox, expandText}.emerge()), Space{8}, countBox}.emerge();

    m_settings = new QWidget;
    auto *settingsColumn = new QVBoxLayout(m_settings);
    settingsColumn->setContentsMargins(0, 6, 0, 6);
    settingsColumn->setSpacing(6);
    for (QWidget *w : {templateRow, modeRow, qtyRow})
        settingsColumn->addWidget(card(w));
    root->addWidget(m_settings);

    // The preview.
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("previewArea"));
    m_area->setAutoFillBackground(true);
    QPalette ground = m_area->palette();
    ground.setColor(QPalette::Window, kPreviewGround);
    m_area->setPalette(ground);
    // The filter watches for size changes, as the print button lies outside the layout and has to
    // be moved by hand.
    m_area->installEventFilter(this);
    auto *hint = plainLabel(tt(QStringLiteral("点击标签可修改细节")), 12, Qt::white);
    hint->setObjectName(QStringLiteral("previewHint"));
    hint->setWordWrap(true);
    hint->setFixedWidth(16);
    hint->setAlignment(Qt::AlignCenter);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("labelList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setPalette(ground);
    m_list->viewport()->setPalette(ground);
    // A scroll area receives mouse events on its viewport, so the filter goes there, and
    // eventFilter() compares against the viewport, not the list.
    m_list->viewport()->installEventFilter(this);
    auto *listBody = new QWidget;
    listBody->setPalette(ground);
    listBody->setAutoFillBackground(true);
    m_listColumn = new QVBoxLayout(listBody);
    m_listColumn->setContentsMargins(8, 0, 8, 0);
    m_listColumn->setSpacing(0);
    // Takes up the free height below the cards, so a few labels stay at the top and are not spread
    // over the list.
    m_listColumn->addStretch(1);
    m_list->setWidget(listBody);

    auto *areaRow = new QHBoxLayout(m_area);
    areaRow->setContentsMargins(6, 0, 0, 0);
    areaRow->setSpacing(0);
    areaRow->addWidget(hint, 0, Qt::AlignVCenter);
    // Together with the stretch after the list this centres the list, whose width rebuildPreview()
    // fixes to the card width.
    areaRow->addStretch(1);
    areaRow->addWidget(m_list);
    areaRow->addStretch(1);
    root->addWidget(m_area, 1);

    // The print button floats over the preview.
    const RoundPrintButton print = roundPrintButton(kPrintButtonSize, 16, later(this, [this] { pressPrint(); }));
    m_printText = print.text;
    m_printButton = print.button;
    // A child of the area without a place in its layout, so it can lie on top of the list; it is
    // also deleted with the area when the frame is built again.
    m_printButton->setParent(m_area);

    rebuildPreview();
    redraw();
}

// Writes the page's state into the widgets and returns at once if there is no frame yet, so
// loading code can call it at any moment. It leaves the cards alone; a change that affects them
// needs rebuildPreview() too.
void PrintLabelPage::redraw()
{
    if (!m_area || !isMounted())
        return;
    m_templateName->setText(m_template->name);
    m_templateSize->setText(tt(QStringLiteral("宽")) + QStringLiteral(" ") + QString::number(m_template->width) +
                            QStringLiteral("mm ") + tt(QStringLiteral("高")) + QStringLiteral(" ") +
                            QString::number(m_template->height) + QStringLiteral("mm"));
    const bool graphic = printMode() != 0;
    m_modeText->setText(graphic ? tt(QStringLiteral("所见即所得打印")) : tt(QStringLiteral("按指令打印")));
    m_modeButtonText->setText(graphic ? tt(QStringLiteral("图形")) : tt(QStringLiteral("默认")));
    m_expandBox->setValue(m_expand);
    m_countText->setText(ttArgs(QStringLiteral("共 ┋%s┋ 款货品 ┋%s┋ 张标签"),
                                {QString::number(m_ids.size()), QString::number(qint64(std::ceil(m_count)))}));
    redrawPrinter();
    placePrintButton();
}

// Runs on its own when the Bluetooth state changes, without touching the template or count texts.
// A cloud printer's name takes precedence over a Bluetooth device's, and the connecting text
// replaces a name but does not appear without one. On the print button, connecting is tested
// before connected.
void PrintLabelPage::redrawPrinter()
{
    const MobilePrinter &printer = MobilePrinter::inst();
    if (m_printerName) {
        QString name;
        if (printer.cloudPrinter)
            name = printer.cloudPrinter->printerName;
        else if (printer.bluetoothDevice)
            name = printer.bluetoothDevice->name;
        if (!name.isEmpty() && printer.isConnecting)
            name = tt(QStringLiteral("正在连接"));
        m_printerName->setText(name);
        m_printerName->setVisible(!name.isEmpty());
    }
    if (m_printText) {
        m_printText->setText(printer.isConnecting  ? tt(QStringLiteral("正在\n连接..."))
                             : printer.isConnected ? tt(QStringLiteral("立即\n打印"))
                                                   : tt(QStringLiteral("选择\n打印机")));
    }
}

void PrintLabelPage::placePrintButton()
{
    if (!m_area || !m_printButton)
        return;
    // The size is settled first because the position depends on it and the text changes with the
    // printer's state. In an area of 400 by 600, a button of 80 by 80 lands at 300, 490, which
    // leaves 20 on the right and 30 below.
    m_printButton->adjustSize();
    m_printButton->move(m_area->width() - 20 - m_printButton->width(), m_area->height() - 30 - m_printButton->height());
    m_printButton->raise();
}

// Serves three watched kinds of widget: the area for its size, the list's viewport for taps that
// open the editor, and the two options of the mode sheet. It does not swallow events; each one
// goes on to the base class, so scrolling still works.
bool PrintLabelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        placePrintButton();
    } else if (event->type() == QEvent::MouseButtonPress && m_list && watched == m_list->viewport()) {
        // Remembered for presses on the list alone. That is why the mode options below test just
        // that the release lies inside them and leave the distance out.
        m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const bool inside = widget && widget->rect().contains(at);
        // A drag that scrolled the cards is no tap on them.
        const bool tap = (at - m_pressAt).manhattanLength() < kTapSlop;
        // The distance is the horizontal and vertical movement added up: from 50, 100 to 53, 106
        // makes 9 and is still a tap, while 55, 106 makes 11 and counts as a drag.
        if (inside && tap && m_list && watched == m_list->viewport()) {
            QTimer::singleShot(0, this, [this] { editTemplate(); });
        } else if (inside && m_sheet &&
                   (watched->objectName() == QLatin1String("modeOption0") ||
                    watched->objectName() == QLatin1String("modeOption1"))) {
            const bool graphic = watched->objectName() == QLatin1String("modeOption1");
            Prefs &prefs = Prefs::getInstance();
            m_printMode = graphic ? 1 : 0;
            // The member and the preference are set together, as printMode() does not read the
            // preference again once it has a value.
            prefs.putInt(kModeKey, *m_printMode);
            // Sharpness and threshold are saved with the graphic mode only. A cleared threshold
            // removes its key, so that the next opening does not find the old number.
            if (graphic) {
                prefs.putInt(kPixelRatioKey, pixelRatio());
                if (m_threshold)
                    prefs.putInt(kThresholdKey, *m_threshold);
                else
                    prefs.remove(kThresholdKey);
            }
            // The sheet is closed after this release event is done, since closing can delete the
            // widget the event belongs to. The QPointer covers a sheet that has gone by other
            // means in the meantime.
            QTimer::singleShot(0, this, [sheet = QPointer<QWidget>(widget)] {
                if (sheet)
                    popDialog(sheet);
            });
        }
    }
    return ScreenState::eventFilter(watched, event);
}
