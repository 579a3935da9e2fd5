/*
 * Lays the rows of a print template out as lines of fixed-width text for a chosen paper.
 * initTemplate or setPrintPage must come first: they turn the paper's width and the font size into
 * maxCharLength, the budget that buildRowData shares out among a row's cells. Each cell's text is
 * then cut and padded to its width; the first line stays in the cell and further ones go to
 * pendingLines. A row of data fields must be laid out before the totals under it, because these
 * read their widths from lastFieldCells. All of this is state of one shared model, so coroutine
 * runs queue for a PrintLayoutTurn, which passes the model on when it is released or destroyed.
 */
#include "model/print_model.h"

#include "services/image_utils.h"
#include "util/chinese_capital.h"
#include "util/device_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

std::optional<double> &fontSizeSetting()
{
    static std::optional<double> size;
    return size;
}

std::optional<double> &charScaleSetting()
{
    static std::optional<double> scale;
    return scale;
}

bool chineseInterface()
{
    return Language::currLan().code.startsWith(QLatin1String("zh"));
}

QString fieldType(const PrtTemplateDataRowField &field)
{
    return field.type.value_or(QString());
}
QString fieldStyle(const PrtTemplateDataRowField &field)
{
    return field.style.value_or(QString());
}

bool isPicture(const QString &type)
{
    return type == QLatin1String("image") || type == QLatin1String("qrcode");
}

bool isTextLike(const QString &type)
{
    return type == QLatin1String("text") || type == QLatin1String("field") || type == QLatin1String("total");
}

// Other non-zero borders draw no bars, yet buildRowData still rounds their cell widths to even
// numbers.
bool hasBars(qint64 border)
{
    return border == qint64(TableBorderStyle::HEAD) || border == qint64(TableBorderStyle::FULL);
}

// The bar's code unit is above 255, so it takes 2 units at normal width; buildRowData reserves
// that much for each bar.
const QString kBar = QStringLiteral("┃");

// The words of a capital cell from the plain digits of its amount, which is already rounded to
// the decimals the cell prints with. No amount (a masked or unreadable value) gives none.
Result<QString> capitalWords(const std::optional<double> &amount)
{
    if (!amount)
        return makeError(QStringLiteral("No amount"));
    constexpr int kMostDecimals = 15; // past this a double holds no more digits
    return ConvertNumberToChineseMoneyWords::toChinese(NumArg(*amount), std::min(digitLen(*amount), kMostDecimals));
}

// Units of one half-width character: 2 for a double-width field. A width below 0 from a damaged
// template counts as normal.
int unitOf(const PrtTemplateDataRowField &field)
{
    return field.width > 0 ? int(field.width) + 1 : 1;
}

// The units of the space that keeps a cell apart from the one before it: one space of the
// cell's own width; none for a picture, which holds no text.
int leadOf(const PrintCell &cell)
{
    return isPicture(fieldType(cell.field)) ? 0 : unitOf(cell.field);
}

// A code unit above 255 is full width; the others take the desktop's scale, read at each layout.
struct CharWidths
{
    // On the desktop with a scale of 1.2, "4.25" sums to 4 x 1.2 = 4.8 units, while two full-width
    // characters take 4.
    explicit CharWidths(const PrtTemplateDataRowField &field)
        : wide(2.0 * unitOf(field)),
          narrow(DeviceUtils::isDesktop() ? PrintModel::englishCharScale() * unitOf(field) : unitOf(field))
    {
    }
    // Counts UTF-16 code units, so a character stored as a surrogate pair is measured as two wide
    // ones.
    double of(QChar c) const { return c.unicode() > 255 ? wide : narrow; }
    double wide;
    double narrow;
};

} // namespace

// --- Paper ------------------------------------------------------------------------------------

PrintPageType::PrintPageType(QString title, bool isRoll, double width, double pixelWidth, double height, int paperWidth,
                             int printType, PrintPageMargins margins)
    : isRoll(isRoll), width(width), pixelWidth(pixelWidth), height(height), mLeft(margins.mLeft),
      mRight(margins.mRight), mTop(margins.mTop), mBottom(margins.mBottom), paperWidth(paperWidth),
      printType(printType), m_title(std::move(title))
{
}

QString PrintPageType::title() const
{
    return Language::trans(m_title);
}

// Landscape swaps the sides of a sheet: A4 becomes 841.89 wide and 595.28 high, and with pageDiv 2
// each part is 297.64 high. An upright roll keeps its infinite height whatever the division.
// Continuous forms ignore pageDiv and orientation for their height and take customHeight when it
// is set.
PrintPageFormat PrintPageType::getFormat() const
{
    PrintPageFormat format;
    format.width = landscape && std::isfinite(height) ? height : width;
    const int parts = pageDiv > 0 ? pageDiv : 1;
    if (isRoll || printType > 0)
        format.height = (landscape ? width : height) / parts;
    else
        format.height = customHeight != 0 ? customHeight : height;
    format.marginTop = mTop;
    format.marginBottom = mBottom;
    format.marginLeft = mLeft;
    format.marginRight = mRight;
    return format;
}

// Writes into this entry for good. A margin the template does not name keeps the value the entry
// has at that moment, which may come from a template applied earlier.
void PrintPageType::applyTemplate(const PrtTemplateData &tmpl)
{
    pageDiv = std::max(1, int(tmpl.pageDiv));
    printType = int(tmpl.printType);
    landscape = tmpl.landscape;
    pageNo = int(tmpl.pageNo);
    if (tmpl.marginBottom)
        mBottom = *tmpl.marginBottom;
    if (tmpl.marginTop)
        mTop = *tmpl.marginTop;
    if (tmpl.marginRight)
        mRight = *tmpl.marginRight;
    if (tmpl.marginLeft)
        mLeft = *tmpl.marginLeft;
}

// The list is shared and writable, so a change to an entry is seen by every later caller. The
// order is part of the stored data: templates keep an index into it, and initTemplate relies on 0,
// 1 and 2 being the 58, 80 and 110 mm rolls. Append new papers at the end.
QList<PrintPageType> &PAGE_TYPES()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    static QList<PrintPageType> types{
        {QStringLiteral("58mm热敏小票打印纸"), true, 136.06299212598427, 384, inf, 58, 0},
        {QStringLiteral("80mm热敏小票打印纸"), true, 204.0944881889764, 576, inf, 80, 0},
        {QStringLiteral("110mm宽幅热敏打印纸"), true, 294.80314960629926, 832, inf, 110, 0},
        {QStringLiteral("148mm×210mm（A5单页)"),
         false,
         419.52755905511816,
         1024,
         595.2755905511812,
         148,
         1,
         {10, 10, 10, 10}},
        {QStringLiteral("210mm×297mm（A4单页）"),
         false,
         595.2755905511812,
         1440,
         841.8897637795277,
         210,
         2,
         {20, 20, 20, 20}},
        {QStringLiteral("241mm针式多联单连续打印纸"),
         false,
         595.2755905511812,
         1440,
         790.8661417322835,
         241,
         0,
         {20, 20, 20, 20}},
        {QStringLiteral("190mm针式多联单连续打印纸"),
         false,
         481.8897637795276,
         1280,
         790.8661417322835,
         190,
         0,
         {20, 20, 20, 20}},
        {QStringLiteral("120mm针式多联单连续打印纸"),
         false,
         283.46456692913387,
         860,
         790.8661417322835,
         120,
         0,
         {10, 10, 20, 20}},
        {QStringLiteral("297mm×420mm（A3)单页"),
         false,
         841.8897637795277,
         1920,
         1190.5511811023623,
         297,
         2,
         {30, 30, 30, 30}},
    };
    return types;
}

// --- Cells ------------------------------------------------------------------------------------

PrintCell::PrintCell(std::optional<QString> value, PrtTemplateDataRowField field, QList<int> tCols)
    : field(std::move(field)), value(value.value_or(QString())), tCols(std::move(tCols))
{
}

// The fraction is dropped once, from the sum and not per character: 4.8 units count as 4.
int PrintCell::getValueLength(const QString &text) const
{
    const CharWidths widths(field);
    double sum = 0;
    for (const QChar c : text)
        sum += widths.of(c);
    return int(sum);
}

QString PrintCell::subStrValue(const QString &text) const
{
    const CharWidths widths(field);
    // Caps the number of code units as well as their width; a negative charWidth yields an empty
    // text.
    const qsizetype most = std::min<qsizetype>(std::max(charWidth, 0), text.size());
    double sum = 0;
    qsizetype taken = 0;
    while (taken < most) {
        sum += widths.of(text.at(taken));
        // Compares the truncated sum, as getValueLength does, so 4.8 units still fit a width of 4.
        // Both must round alike, or a text cut here could measure too wide in fillSpaceChar.
        if (int(sum) > charWidth)
            break;
        ++taken;
    }
    return text.left(taken);
}

// The missing units are divided by the width of one space in this field: 4 units of text in a
// double-width cell of 10 leave 6 units, which is 3 spaces. An odd unit left over is not filled.
QString PrintCell::fillSpaceChar(const QString &text) const
{
    const int gap = std::max(0, int((charWidth - getValueLength(text)) / unitOf(field)));
    // A field without an alignment, or with a value other than 0 and 1, is aligned right.
    switch (field.align.value_or(-1)) {
    case 0:
        return text + QString(gap, QLatin1Char(' '));
    case 1: {
        // A gap of 5 gives 3 spaces on the left and 2 on the right.
        const int left = (gap + 1) / 2; // half a space rounds away from zero
        return QString(left, QLatin1Char(' ')) + text + QString(gap - left, QLatin1Char(' '));
    }
    default:
        return QString(gap, QLatin1Char(' ')) + text;
    }
}

// The url is taken by value because the coroutine still needs it after suspending; the cell itself
// must stay alive until the download ends.
QCoro::Task<void> PrintCell::initImageInfo(QString url)
{
    imageUrl = url;
    if (url.trimmed().isEmpty())
        co_return;
    bytes = co_await ImageUtils::getNetImageBytes(url, QStringLiteral("?imageMogr2/thumbnail/240x"));
    if (!bytes)
        co_return;
    // With wrap the real shape counts, so a 240 x 180 picture gives 0.75; with expand the photo is
    // treated as square without being decoded. Other modes leave imageRatio alone, and
    // buildRowData then reserves no photo lines.
    if (field.wrap == qint64(WrapType::wrap)) {
        const QImage image = QImage::fromData(*bytes);
        if (!image.isNull() && image.width() > 0)
            imageRatio = double(image.height()) / image.width();
    } else if (field.wrap == qint64(WrapType::expand)) {
        imageRatio = 1.0;
    }
}

// --- Rows -------------------------------------------------------------------------------------

PrintRow::PrintRow()
{
    row.rowType = QStringLiteral("text");
    row.rowTableStyle = qint64(TableStyle::DETAIL);
    row.rowTableBorder = 0;
    row.rowTableShowRepeat = 0;
    row.firstRowHeight = 0;
    row.rowTableHideTitle = false;
}

// Keeps the proportions of the first cell's field, with 800 standing in for a width of 0: an 800 x
// 300 field drawn 400 wide gives 400 x 300 / 800 + 2 = 152. A row without a first cell gets 200.
double PrintRow::getRowImageHeight(double width) const
{
    if (cells.isEmpty() || !cells.first())
        return 200;
    const PrtTemplateDataRowField &field = cells.first()->field;
    const double fieldWidth = field.width == 0 ? 800.0 : double(field.width);
    return width * double(field.height) / fieldWidth + 2;
}

// --- Model ------------------------------------------------------------------------------------

PrintModel &PrintModel::instance()
{
    static PrintModel model;
    return model;
}

double PrintModel::printFontSize()
{
    return fontSizeSetting().value_or(chineseInterface() ? 10.0 : 8.5);
}

void PrintModel::setPrintFontSize(double size)
{
    // Zero must not get through, since applyLineWidth divides by this size. A new size does not
    // alter maxCharLength until initTemplate or setPrintPage runs again.
    ERP_ASSERT(size > 0 && std::isfinite(size), return );
    fontSizeSetting() = size;
}

double PrintModel::englishCharScale()
{
    return charScaleSetting().value_or(chineseInterface() ? 1.2 : 1.0);
}

void PrintModel::setEnglishCharScale(double scale)
{
    ERP_ASSERT(scale > 0 && std::isfinite(scale), return );
    charScaleSetting() = scale;
}

// Waits in the model's queue. A newcomer never overtakes a waiter: the model is free only when
// nobody waits, and a release hands the turn to the first waiter without freeing the model.
class PrintModel::LayoutTurnAwait
{
public:
    explicit LayoutTurnAwait(PrintModel *model) : m_model(model) {}
    LayoutTurnAwait(const LayoutTurnAwait &) = delete;
    LayoutTurnAwait &operator=(const LayoutTurnAwait &) = delete;
    ~LayoutTurnAwait()
    {
        // The waiting run was destroyed before it resumed: it leaves the queue, and a turn
        // already handed to it goes on to the next.
        if (!m_waiter)
            return;
        // The entry itself stays in the queue; with its handle cleared, releaseLayout skips it and
        // an already queued resumption does nothing.
        m_waiter->handle = nullptr;
        if (m_waiter->granted)
            m_model->releaseLayout();
    }

    bool await_ready() const
    {
        if (m_model->m_layoutBusy || !m_model->m_layoutWaiters.empty())
            return false;
        // Test and claim happen without a suspension between them, so the next run that asks finds
        // the model busy.
        m_model->m_layoutBusy = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Shared between this awaiter, the queue and the queued resumption, because any of them
        // may be the last to look at it.
        m_waiter = std::make_shared<LayoutWaiter>();
        m_waiter->handle = handle;
        m_model->m_layoutWaiters.push_back(m_waiter);
    }
    // From here the PrintLayoutTurn holds the model; dropping the waiter keeps the destructor from
    // releasing it a second time.
    void await_resume() { m_waiter.reset(); }

private:
    PrintModel *m_model;
    std::shared_ptr<LayoutWaiter> m_waiter;
};

QCoro::Task<PrintLayoutTurn> PrintModel::takeLayoutTurn()
{
    co_await LayoutTurnAwait(this);
    co_return PrintLayoutTurn(this);
}

// If A holds the model while B and C wait, A's release grants B the turn with m_layoutBusy still
// set, so a newcomer D queues behind C. There is no locking: turns must be asked for and released
// on one thread.
void PrintModel::releaseLayout()
{
    while (!m_layoutWaiters.empty()) {
        std::shared_ptr<LayoutWaiter> next = std::move(m_layoutWaiters.front());
        m_layoutWaiters.pop_front();
        if (!next->handle)
            continue;
        // The model stays busy: the turn is the waiter's from now on. It resumes on the next turn
        // of the event loop, never inside the releasing run's own unwinding.
        next->granted = true;
        QMetaObject::invokeMethod(
            this,
            [next] {
                // The handle is cleared before resuming, so the coroutine cannot be resumed twice
                // through this entry.
                if (const std::coroutine_handle<> h = std::exchange(next->handle, nullptr))
                    h.resume();
            },
            Qt::QueuedConnection);
        return;
    }
    // Cleared before the signal, so that a directly connected slot sees the model free and can
    // take a turn at once. The signal is not sent when the turn passes to a waiter.
    m_layoutBusy = false;
    emit layoutReleased();
}

PrintLayoutTurn::PrintLayoutTurn(PrintLayoutTurn &&other) noexcept : m_model(std::exchange(other.m_model, nullptr))
{
}

PrintLayoutTurn &PrintLayoutTurn::operator=(PrintLayoutTurn &&other) noexcept
{
    if (this != &other) {
        // The turn held so far is given back first; overwriting m_model would leave the model busy
        // for good.
        release();
        m_model = std::exchange(other.m_model, nullptr);
    }
    return *this;
}

PrintLayoutTurn::~PrintLayoutTurn()
{
    release();
}

void PrintLayoutTurn::release()
{
    // The pointer is cleared before the call, which makes a second release, or the destructor
    // after one, do nothing.
    if (PrintModel *model = std::exchange(m_model, nullptr))
        model->releaseLayout();
}

PrtTemplateData &PrintModel::printTemplate()
{
    if (!m_template)
        m_template = PrtTemplateData{};
    return *m_template;
}

// lastFieldCells and tableCells are not emptied here.
void PrintModel::clearBillPrintData()
{
    printRows.clear();
    tableRows.clear();
    templateRows.clear();
    pendingLines.clear();
    for (QList<PrintRow> &rows : billPrintRows)
        rows.clear();
    billPrintRows.clear();
}

// A full-width character is as wide as the font size and counts 2 units, so the line length is
// always even. The 58 mm roll at size 8.5 holds int(136.06 / 8.5) = 16 of them, hence 32 units and
// a preview width of 32 x 8.5 x 0.5 + 10 = 146.
void PrintModel::applyLineWidth(const PrintPageType &paper, double lineWidth)
{
    const int n = int((lineWidth - paper.mLeft - paper.mRight) / printFontSize());
    maxCharLength = 2 * n;
    maxImageWidth = paper.pixelWidth - (paper.mLeft + paper.mRight);
    previewWidth = 2 * n * printFontSize() * 0.5 + 10;
}

void PrintModel::initTemplate(PrtTemplateData tmpl)
{
    clearBillPrintData();
    m_template = std::move(tmpl);
    PrtTemplateData &t = *m_template;
    // A template without an id has no stored paper yet. Widths other than 80 and 110 fall to the
    // first roll, and pageWidth is then overwritten with that paper's: 100 becomes 58.
    if (!t.id) {
        switch (t.pageWidth) {
        case 80:
            t.pageType = 1;
            break;
        case 110:
            t.pageType = 2;
            break;
        default:
            t.pageType = 0;
        }
    }
    // A stored template names only papers of the table; anything else is laid out on the first.
    ERP_ASSERT(t.pageType >= 0 && t.pageType < PAGE_TYPES().size(), t.pageType = 0);
    const PrintPageType &paper = PAGE_TYPES().at(t.pageType);
    t.pageWidth = paper.paperWidth;
    // Orientation is read from the paper entry, not from the template just taken.
    applyLineWidth(paper, paper.landscape && std::isfinite(paper.height) ? paper.height : paper.width);
}

// Copies the entry's present settings, including what applyTemplate wrote there. An index out of
// range changes nothing, and rows already laid out keep their widths until they are laid out
// again.
void PrintModel::setPrintPage(int index)
{
    ERP_ASSERT(index >= 0 && index < PAGE_TYPES().size(), return );
    const PrintPageType &paper = PAGE_TYPES().at(index);
    PrtTemplateData &t = printTemplate();
    t.pageType = index;
    t.printType = paper.printType;
    t.pageDiv = paper.pageDiv;
    t.pageWidth = paper.paperWidth;
    t.marginLeft = paper.mLeft;
    t.marginRight = paper.mRight;
    t.marginTop = paper.mTop;
    t.marginBottom = paper.mBottom;
    applyLineWidth(paper, paper.width);
}

PrintRow &PrintModel::buildPrintRow(QList<PrintCellPtr> cells, PrintRow &printRow, int rowHeight)
{
    printRow.rowHeight = rowHeight;
    printRow.cells = buildRowData(std::move(cells), printRow);
    // Stores pointers to the very cells of the row, so a later change of their charWidth also
    // reaches the totals.
    if (!printRow.cells.isEmpty() && fieldType(printRow.cells.first()->field) == QLatin1String("field"))
        lastFieldCells = printRow.cells;
    return printRow;
}

// In the template editor a data field shows a placeholder after its caption: exValue "Tel: " gives
// "Tel: ------". Capital words come from cell.amount, not from value. Types other than field,
// total and pictures print the template's own text, trimmed.
QString PrintModel::cellText(const PrintCell &cell) const
{
    const PrtTemplateDataRowField &field = cell.field;
    const QString type = fieldType(field);
    if (type == QLatin1String("field") || type == QLatin1String("total")) {
        const QString style = fieldStyle(field);
        if (style == QStringLiteral("添加合计"))
            return templateMode ? field.value : QString();
        if (style == QStringLiteral("普通文本"))
            return field.exValue + (templateMode ? QStringLiteral("------") : field.value);
        if (style == QStringLiteral("中文大写")) {
            if (templateMode)
                return field.exValue + QStringLiteral("大写");
            return ConvertNumberToChineseMoneyWords::printText(field.exValue, capitalWords(cell.amount));
        }
        return cell.value;
    }
    if (isPicture(type))
        return QString();
    return field.value.trimmed();
}

// Changes the given cells through their shared pointers and returns the same ones; none may be
// null. The order is fixed: widths first, then texts cut to those widths, then bars, which are
// added outside the width of a cell.
QList<PrintCellPtr> PrintModel::buildRowData(QList<PrintCellPtr> cells, PrintRow &printRow)
{
    if (cells.isEmpty())
        return {};
    const qint64 border = printRow.row.rowTableBorder;
    const int lineWidth = maxCharLength;
    const int n = int(cells.size());
    PrintCell &first = *cells.first();
    const QString firstStyle = fieldStyle(first.field);
    // Cells side by side with no bar between them are kept apart by a space, so that a text
    // filling its cell never runs into the next one ("4.25" and "8.49", not "4.258.49").
    const bool spaced = !hasBars(border) && n > 1;
    QList<int> leads; // the units of that space per cell

    if (firstStyle == QStringLiteral("循环字符")) {
        // A hyphen takes 1 unit and any other pattern is taken as full width: a line of 32 units
        // gets 32 hyphens or 16 repeats.
        first.value = first.field.value == QLatin1String("-") ? QString(std::max(lineWidth, 0), QLatin1Char('-'))
                                                              : first.field.value.repeated(lineWidth / 2);
        first.charWidth = lineWidth;
    } else if (firstStyle == QStringLiteral("网格线")) {
        first.value = first.field.value;
        first.charWidth = lineWidth;
    } else {
        // Widths.
        qint64 sum = 0;
        // When the weights add up to 0 and the row is no total row, the cells keep the charWidth
        // they came with.
        for (const PrintCellPtr &cell : cells)
            sum += cell->field.flexValue;
        if (fieldType(first.field) == QLatin1String("total") && !lastFieldCells.isEmpty()) {
            for (const PrintCellPtr &cell : cells) {
                int width = 0;
                for (const int col : cell->tCols)
                    if (col >= 0 && col < lastFieldCells.size())
                        width += lastFieldCells.at(col)->charWidth;
                // A total spanning several columns also covers the bars between them, 2 units
                // each: columns of 6, 8 and 6 give 20 + 4 = 24. Without bars, the separating
                // spaces are already part of the column widths.
                if (cell->tCols.size() > 1 && hasBars(border))
                    width += 2 * int(cell->tCols.size() - 1);
                cell->charWidth = width;
            }
        } else if (sum > 0) {
            int spaces = 0;
            for (qsizetype i = 1; spaced && i < cells.size(); ++i)
                spaces += leadOf(*cells.at(i));
            // n cells have n + 1 bars of 2 units: 3 cells on 32 units share 32 - 8 = 24.
            const int share = hasBars(border) ? lineWidth - (2 * n + 2) : lineWidth - spaces;
            int adj = 0;
            int used = 0;
            for (const PrintCellPtr &cell : cells) {
                int d = int(std::floor(double(share) * double(cell->field.flexValue) / double(sum)));
                const double scale = cell->field.widthScale;
                // A scale of 2 halves the units of the cell and 0.5 doubles them: from 8, e is -4
                // or 8. adj collects these changes, so that the remainder step does not undo them
                // on the last cell.
                if (scale != 0 && scale != 1) {
                    const int e = int(std::floor(d / scale - d));
                    d += e;
                    adj += e;
                }
                // Even widths keep columns in step with full-width rule characters, so 7 becomes
                // 6. The lower bounds leave room for at least one character.
                if (border != 0)
                    d = std::max(2, 2 * int(std::floor(d / 2.0)));
                else
                    d = std::max(1, d);
                cell->charWidth = d;
                used += d;
            }
            // Rounding loss goes to the last cell. Two cells weighted 1 and 2 on 32 units without
            // bars share 31: they get 10 and 20, and the last takes the spare 1. The correction is
            // negative when the lower bounds used more than the share.
            if (share + adj != used)
                cells.last()->charWidth += share + adj - used;
            // The spaces were left out of the share, so they are added after the remainder is
            // settled: 10 and 21 become 10 and 22, which fills the 32 units.
            for (qsizetype i = 1; spaced && i < cells.size(); ++i)
                cells.at(i)->charWidth += leadOf(*cells.at(i));
        }

        // Texts and lines.
        int lineCount = 1;
        leads = QList<int>(cells.size(), 0);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            PrintCell &cell = *cells.at(c);
            // Removing carriage returns leaves a plain newline as the one line break to split at.
            cell.text = cellText(cell).remove(QLatin1Char('\r'));
            // Without this, each new layout would put one more space in front of the value.
            if (cell.spaced && cell.text.startsWith(QLatin1Char(' ')))
                cell.text.remove(0, 1);
            cell.spaced = false;
            const QStringList source = cell.text.split(QLatin1Char('\n'));
            cell.lines.clear();
            // The text of a spaced cell after the first keeps clear of its first unit: the space
            // before it goes in front of each of its printed lines.
            PrintCell inner = cell;
            // A cell too narrow to keep a unit for its text goes without the space. The lead is
            // counted in units, so a double-width field gives up 2 for its single space.
            if (spaced && c > 0 && isTextLike(fieldType(cell.field)) && cell.charWidth - leadOf(cell) >= 1)
                leads[c] = leadOf(cell);
            inner.charWidth = cell.charWidth - leads[c];
            int taken = 0;
            if (cell.field.key == QLatin1String("photo") && cell.imageRatio) {
                // One printed line stands for 2 units of photo height. A cell 9 wide with ratio
                // 0.75 gives 6.75, rounded up to 7, and 3.5 rounds up to 4 lines.
                cell.imageLines = int(std::ceil(std::ceil(cell.charWidth * *cell.imageRatio) / 2));
                taken = cell.imageLines;
            } else if (cell.field.wrap == qint64(WrapType::cut)) {
                // Cut keeps one printed line per source line and drops what does not fit.
                for (const QString &line : source)
                    cell.lines.append(inner.fillSpaceChar(inner.subStrValue(line)));
                taken = int(cell.lines.size());
            } else if (inner.charWidth > 0) {
                for (const QString &line : source) {
                    // As many printed lines as the text takes, so that none of it is lost where
                    // full-width characters do not fill a narrow cell evenly; a character wider
                    // than its cell still prints, on a line of its own.
                    QString rest = line;
                    // Runs at least once, so an empty source line still prints as a blank one.
                    // Left-aligned in 5 units, three full-width characters print as two and a
                    // space, then one and three spaces.
                    do {
                        QString part = inner.subStrValue(rest);
                        // Taking at least one code unit also guarantees that the loop ends.
                        if (part.isEmpty() && !rest.isEmpty())
                            part = rest.left(1);
                        rest = rest.mid(part.size());
                        cell.lines.append(inner.fillSpaceChar(part));
                        ++taken;
                    } while (!rest.isEmpty());
                }
            }
            // The tallest cell sets the height of the row; shorter ones are filled up with blank
            // lines below.
            lineCount = std::max(lineCount, taken);
        }
        printRow.lineCount = lineCount;

        // Continuation lines.
        for (int i = 0; i < lineCount; ++i) {
            QList<PrintCellPtr> more;
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const PrintCellPtr &cell = cells.at(c);
                if (isPicture(fieldType(cell->field)))
                    continue;
                const QString text = i < cell->lines.size()
                                         ? cell->lines.at(i)
                                         : QString(std::max(cell->charWidth - leads[c], 0), QLatin1Char(' '));
                // One space character is enough for a lead of 2, as it prints at the field's own
                // width.
                const QString line = leads[c] > 0 ? QLatin1Char(' ') + text : text;
                if (i == 0) {
                    cell->value = line;
                    cell->spaced = leads[c] > 0;
                    continue;
                }
                PrtTemplateDataRowField field = cell->field;
                // The value already holds the finished line, so a total keeps just what places it.
                // With its style gone, cellText would return that line instead of composing the
                // text anew.
                if (fieldType(cell->field) == QLatin1String("total")) {
                    field = PrtTemplateDataRowField{};
                    field.fieldId = cell->field.fieldId;
                    field.align = cell->field.align;
                    field.height = cell->field.height;
                    field.width = cell->field.width;
                    field.type = QStringLiteral("total");
                }
                auto next = std::make_shared<PrintCell>(line, std::move(field), cell->tCols);
                next->charWidth = cell->charWidth;
                next->spaced = leads[c] > 0;
                more.append(std::move(next));
            }
            // All lines of one row carry the same idx, so their order in pendingLines is their
            // printing order. Their cells have no bars: the step below treats the row's own cells
            // only. A row of pictures alone adds nothing.
            if (!more.isEmpty())
                pendingLines.append(PendingLine{int(tableRows.size()), std::move(more)});
        }
    }

    // Borders.
    if (hasBars(border)) {
        // A bar opens each text cell and one more closes the last, giving n + 1 for n text cells.
        // charWidth is left as it is, so totals can add up plain column widths. A grid line is
        // already a finished rule and gets none.
        for (const PrintCellPtr &cell : cells)
            if (isTextLike(fieldType(cell->field)) && fieldStyle(cell->field) != QStringLiteral("网格线"))
                cell->value.prepend(kBar);
        PrintCell &last = *cells.last();
        if (isTextLike(fieldType(last.field)) && fieldStyle(last.field) != QStringLiteral("网格线"))
            last.value.append(kBar);
    }
    return cells;
}
