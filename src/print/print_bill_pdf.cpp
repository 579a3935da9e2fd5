/*
 * Turns the laid-out rows of one bill into pages, drawn either into a PDF held in memory or into a
 * column of page widgets for the screen. Both entry points run a PageBuilder once: it takes the
 * bill's rows from the shared print model, sets aside the rows that the template repeats on every
 * page, fills pages until the next row would not fit, and closes the table's grid at the breaks.
 * The result is a list of page records, so the PDF and the preview break pages by the same rules.
 * The rows must be in the model under the bill's id beforehand, and a run writes the custom height
 * back into the paper it was given.
 */
#include "print/print_bill_pdf.h"

#include "print/pdf_fonts.h"
#include "print/print_widgets.h"
#include "services/image_utils.h"
#include "util/font_util.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/translate.h"
#include "widgets/toast/toast.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Compared with the style stored in the template data, so it must stay this exact text and, unlike
// the messages below, is not passed through tt().
const QString kGridLine = QStringLiteral("网格线");
const QString kPictureStyle = QStringLiteral("?imageMogr2/format/webp");

bool isTableRow(const PrintRow &row)
{
    return row.row.rowType.value_or(QString()) == QLatin1String("table");
}

// 0 is a table without lines, 1 has plain horizontal runs, 2 and 3 have grid characters with
// column junctions; 3 also gets a line between the blank rows that fill the last page.
int borderOf(const PrintRow &row)
{
    return int(row.row.rowTableBorder);
}

bool hasTotals(const PrintRow &row)
{
    return row.row.total.has_value() && !row.row.total->isEmpty();
}

// The text of the first cell, empty when there is none. The grid code tells a top, middle or
// bottom line by the character this text starts with.
QString firstValue(const PrintRow &row)
{
    return row.cells.isEmpty() || !row.cells.first() ? QString() : row.cells.first()->value;
}

// Goes by the style of the first cell, not by its text, so a goods row that happens to start with
// a line character is not taken for a grid line.
bool isGridLineRow(const PrintRow &row)
{
    return !row.cells.isEmpty() && row.cells.first() && row.cells.first()->field.style.value_or(QString()) == kGridLine;
}

// One layout run: the rows of one bill on one paper, for the PDF or the screen.
class PageBuilder
{
public:
    // Keeps references to the template and the paper, so both must outlive the builder, including
    // the time build() is suspended.
    PageBuilder(const PrtTemplateData &tmpl, PrintPageType &paper, bool forPdf)
        : m_tmpl(tmpl), m_paper(paper), m_forPdf(forPdf), m_model(PrintModel::instance()),
          m_s(PrintModel::printFontSize())
    {
        // A character takes half a square of the font size: 48 characters at size 10 give 240
        // points.
        m_contentWidth = m_model.maxCharLength * m_s / 2;
        // A sheet can be divided into several equal pages: a height of 840 with a pageDiv of 2
        // gives pages of 420. Zero or less counts as undivided, which also avoids a division by
        // zero.
        const int parts = paper.pageDiv > 0 ? paper.pageDiv : 1;
        m_pageHeight = (paper.landscape ? paper.width : paper.height) / parts;
    }

    // Runs once per builder, since the row lists and heights below are not reset at its start. It
    // reads the shared model's character width and table cells between suspensions too, so these
    // have to belong to this bill until it ends.
    QCoro::Task<QList<PrintPageRecord>> build(qint64 billId);

private:
    double calcRowHeight(const PrintRow &row) const;
    double calcAddHeight(const PrintRow &row, bool lastPage) const;
    QCoro::Task<PrintPageElement> buildCellWidgets(PrintRow row);
    void addRowWidgets(const PrintRow &row, PrintPageElement drawn);
    QCoro::Task<QList<PrintPageElement>> buildPrintPage(double top, double bottom, bool lastPage);
    void packageGridLine(int printType, QList<PrintPageElement> &entries, bool notFirstPage, bool notLastPage);
    std::optional<PrintPageElement> buildGridCenterLine(const PrintRow &row) const;
    PrintPageElement lineElement(const PrintRow &row, const QString &line, double width, double height) const;
    QCoro::Task<void> subtotal(QList<PrintPageElement> &entries);
    QCoro::Task<void> lastPageFill(QList<PrintPageElement> &entries, double top, double bottom);
    PrintPageMargins margins() const { return {m_paper.mLeft, m_paper.mRight, m_paper.mTop, m_paper.mBottom}; }

    // The template's printType decides what is repeated and closed on each page; the paper's own
    // printType, a different setting, decides whether pages are broken at all.
    const PrtTemplateData &m_tmpl;
    PrintPageType &m_paper;
    const bool m_forPdf;
    PrintModel &m_model;
    const double m_s;
    double m_contentWidth = 0;
    double m_pageHeight = 0;

    QList<PrintRow> m_headRows;
    QList<PrintRow> m_tableRows;
    QList<PrintRow> m_tailRows;
    // Height of the head and tail rows, which take their room on every page; stays 0 when all rows
    // flow as one list.
    double m_fixedHeight = 0;
    // The table's title rows, drawn once and copied to the top of the table on every page.
    QList<PrintPageElement> m_header;
    std::optional<PrintRow> m_firstTableRow;
    QList<PrintRow> m_pageRows;
    QList<PrintPageElement> m_pageElements;
    // Height of the rows in m_pageRows only. Head and tail rows, title and added lines are counted
    // through m_fixedHeight and calcAddHeight().
    double m_usedHeight = 0;
    // Height of the row measured last. buildCellWidgets() overwrites it as a side effect, and
    // calcAddHeight() reads it, so it must be set for the right row before each height check.
    double m_rowHeight = 0;
    int m_pageIndex = 0;
};

// Text rows are one square high, or two when the row or any of its cells is tall, times the
// largest height scale, which never goes below 1. At size 10 a tall row with scale 1.5 is 30
// points as a table row and 32 otherwise; table rows get no gap because their vertical lines have
// to join.
double PageBuilder::calcRowHeight(const PrintRow &row) const
{
    if (row.row.rowType.value_or(QString()) == QLatin1String("image") && !row.row.field.isEmpty()) {
        // A picture row is measured against the printable line, which on landscape paper runs
        // along the sheet's height. A roll's endless height cannot serve as a line, so the width
        // is used there.
        const double line = m_paper.landscape && std::isfinite(m_paper.height) ? m_paper.height : m_paper.width;
        return row.getRowImageHeight(line - m_paper.mLeft - m_paper.mRight);
    }
    bool tall = row.rowHeight == 1;
    double scale = 1;
    for (const PrintCellPtr &cell : row.cells) {
        if (!cell)
            continue;
        if (cell->field.height > 0)
            tall = true;
        scale = std::max(scale, cell->field.heightScale);
    }
    const double h = m_s * (tall ? 2 : 1) * scale;
    return isTableRow(row) ? h : h + 2;
}

// Room to keep free for what a page adds around its own rows: title, border lines and subtotal,
// counted in rows of the current height. With a shown title, a border, printType 3 and totals, a
// page that is not the last keeps 5 + 2 = 7 rows, which is 70 points for rows of 10.
double PageBuilder::calcAddHeight(const PrintRow &row, bool lastPage) const
{
    const double h = m_rowHeight;
    if (!isTableRow(row))
        return 0;
    if (row.cells.isEmpty())
        return h;
    const bool titleShown = row.row.rowTableHideTitle == false;
    const int border = borderOf(row);
    const qint64 printType = m_tmpl.printType;
    double extra = 0;
    // Without a title a bordered table needs one row more from the second page on, where
    // packageGridLine() puts a new top line above the rows.
    if (!titleShown)
        extra = border != 0 ? (m_pageIndex == 0 ? 2 * h : 3 * h) : h;
    else if (border != 0)
        extra = printType == 0 ? h : (printType == 1 ? 2 * h : 5 * h);
    else
        extra = 2 * h;
    if (!lastPage && printType == 3 && hasTotals(row))
        extra += 2 * h;
    else if (lastPage && hasTotals(row) && m_pageIndex > 0)
        extra += h;
    return extra;
}

// Fetches the pictures a row needs before it is drawn, as painting cannot wait for the network.
// The row is taken by value because the coroutine suspends while the caller's row may change. A
// failed download leaves the picture unset and the row is still returned.
QCoro::Task<PrintPageElement> PageBuilder::buildCellWidgets(PrintRow row)
{
    m_rowHeight = calcRowHeight(row);
    const double height = m_rowHeight;
    bool picture = false;
    for (const PrintCellPtr &cell : row.cells) {
        if (!cell)
            continue;
        const QString type = cell->field.type.value_or(QString());
        if (type == QLatin1String("image") && !cell->field.exValue.isEmpty()) {
            // Cells are shared between copies of a row, so a picture fetched once is found here
            // again when the same row is drawn later.
            if (!cell->pdfImage) {
                const std::optional<QByteArray> bytes =
                    co_await ImageUtils::getNetImageBytes(cell->field.exValue, kPictureStyle);
                if (bytes)
                    cell->pdfImage = bytes;
            }
            picture = picture || cell->pdfImage.has_value();
        } else if (type == QLatin1String("qrcode") && !cell->field.value.isEmpty()) {
            picture = true;
        } else if (cell->field.key == QLatin1String("photo") && !cell->imageUrl.isEmpty() && cell->bytes) {
            cell->pdfImage = cell->bytes;
            picture = true;
        }
    }
    // The row's own picture address wins over the one from the template, and it is fetched only
    // when no cell has given the row a picture.
    const QString rowImage = !row.rowImage.isEmpty() ? row.rowImage : row.row.rowImage.value_or(QString());
    if (!picture && row.row.rowType.value_or(QString()) == QLatin1String("image") && !rowImage.isEmpty() &&
        !row.imageBytes) {
        const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(rowImage, kPictureStyle);
        if (bytes)
            row.imageBytes = bytes;
    }
    co_return PrintPageElement{std::move(row), m_contentWidth, height, 1};
}

// For head and tail rows, which bypass the table entries: a row height of 1 is drawn with a
// vertical scale of 2, matching the doubled height of calcRowHeight().
void PageBuilder::addRowWidgets(const PrintRow &row, PrintPageElement drawn)
{
    drawn.vScale = row.rowHeight + 1;
    m_pageElements.append(std::move(drawn));
}

PrintPageElement PageBuilder::lineElement(const PrintRow &row, const QString &line, double width, double height) const
{
    // The line copies its neighbour's row settings, so it still counts as a table row with the
    // same border when packageGridLine() looks at the first and last entries.
    PrintRow drawn = row;
    drawn.cells = {PrintModel::tabCharCell(line)};
    return PrintPageElement{std::move(drawn), width, height, 1};
}

// The line between two table rows. Border 1 gives a plain run of double-width signs, 24 of them
// for 48 characters; 2 and 3 give a line with a junction at each column; other borders have none.
std::optional<PrintPageElement> PageBuilder::buildGridCenterLine(const PrintRow &row) const
{
    QString line;
    switch (borderOf(row)) {
    case 1:
        line = QStringLiteral("━").repeated(m_model.maxCharLength / 2);
        break;
    case 2:
    case 3:
        line = PrintModel::getHorzTableChar(m_model.tableCells, QStringLiteral("┣"), QStringLiteral("━"),
                                            QStringLiteral("┫"), QStringLiteral("╋"));
        break;
    default:
        return std::nullopt;
    }
    if (line.isEmpty())
        return std::nullopt;
    return lineElement(row, line, m_contentWidth, m_rowHeight);
}

// Closes the table where a page break cuts it: a top line on pages after the first and a bottom
// line on pages before the last. A middle line found at the cut is replaced rather than doubled.
// Runs after the subtotal has been added, so that the bottom line comes below it.
void PageBuilder::packageGridLine(int printType, QList<PrintPageElement> &entries, bool notFirstPage, bool notLastPage)
{
    if (printType == 0 || entries.isEmpty())
        return;
    // An added line is one cell text; the PDF gives it a box one square wider than the rows.
    const double lineWidth = m_forPdf ? m_contentWidth + m_s : m_contentWidth;
    const QString run = QStringLiteral("━").repeated(m_model.maxCharLength / 2);

    // A copy, because the entry it comes from may be removed below while its settings are still
    // needed for the new line.
    const PrintRow head = entries.first().row;
    if (head.cells.isEmpty() || (isTableRow(head) && borderOf(head) == 0))
        return;
    if (notFirstPage && isTableRow(head) && !firstValue(head).startsWith(QStringLiteral("┏"))) {
        const QString first = firstValue(entries.first().row);
        if (borderOf(head) == 1) {
            if (first.startsWith(QStringLiteral("━")))
                entries.removeFirst();
            entries.prepend(lineElement(head, run, lineWidth, m_s));
        } else if (first.startsWith(QStringLiteral("┗"))) {
            entries.removeFirst();
            entries.prepend(lineElement(head, QString(), lineWidth, m_s));
        } else {
            if (first.startsWith(QStringLiteral("┣")))
                entries.removeFirst();
            entries.prepend(
                lineElement(head,
                            PrintModel::getHorzTableChar(m_model.tableCells, QStringLiteral("┏"), QStringLiteral("━"),
                                                         QStringLiteral("┓"), QStringLiteral("┳")),
                            lineWidth, m_s));
        }
    }

    if (entries.isEmpty())
        return;
    // Read only now, since the last entry may be the line just put in at the top.
    const PrintRow foot = entries.last().row;
    if (foot.cells.isEmpty() || (isTableRow(foot) && borderOf(foot) == 0) || !notLastPage || !isTableRow(foot) ||
        firstValue(foot).startsWith(QStringLiteral("┗")))
        return;
    const QString last = firstValue(foot);
    if (borderOf(foot) == 1) {
        if (last.startsWith(QStringLiteral("━")))
            entries.removeLast();
        entries.append(lineElement(foot, run, lineWidth, m_s));
    } else {
        if (last.startsWith(QStringLiteral("┣")))
            entries.removeLast();
        entries.append(
            lineElement(foot,
                        PrintModel::getHorzTableChar(m_model.tableCells, QStringLiteral("┗"), QStringLiteral("━"),
                                                     QStringLiteral("┛"), QStringLiteral("┻")),
                        lineWidth, m_s));
    }
}

// Adds a row with the sums of this page's goods rows. The caller makes sure that there is a first
// table row and that it has totals.
QCoro::Task<void> PageBuilder::subtotal(QList<PrintPageElement> &entries)
{
    const PrintRow &first = *m_firstTableRow;
    const QList<TmpDataRowTotal> totals = first.row.total.value_or(QList<TmpDataRowTotal>());
    const int decimals = session().config ? session().config->decimalTotal.value_or(2) : 2;
    QList<PrintCellPtr> cells;
    for (qsizetype i = 0; i < m_model.tableCells.size(); ++i) {
        const PrintCellPtr &c = m_model.tableCells.at(i);
        QString text = i == 0 ? tt(QStringLiteral("小计")) : QString();
        bool summed = false;
        for (const TmpDataRowTotal &total : totals) {
            const QStringList cols = total.cols.split(QLatin1Char(','));
            // Only totals of a single column are summed: "3" sums the column with index 3, while
            // "3,4" is passed over. The check for empty text keeps a blank entry from standing for
            // column 0.
            if (cols.size() == 1 && strToInt(cols.first().trimmed()) == i && !cols.first().trimmed().isEmpty())
                summed = true;
        }
        if (summed) {
            double sum = 0;
            for (const PrintRow &row : std::as_const(m_pageRows)) {
                if (row.cells.size() <= i || !row.cells.at(i))
                    continue;
                const PrintCell &cell = *row.cells.at(i);
                // Adds up the text as printed, and only from cells marked as sums, so titles,
                // lines and plain numbers in the same column do not count.
                if (cell.field.pivotKey == QLatin1String("sum"))
                    sum += strToDouble(cell.text.trimmed());
            }
            // The sum is rounded to the printed decimals so that many small amounts add up as printed.
            text = numToStr(roundTo(sum, decimals), {.len = decimals, .emptyZero = true});
        }
        auto cell = std::make_shared<PrintCell>(text, c ? c->field : PrtTemplateDataRowField());
        cell->charWidth = c ? c->charWidth : 1;
        cells.append(std::move(cell));
    }
    // A line separates the subtotal from the goods, unless the page's rows already end with one.
    if (!m_pageRows.isEmpty() && !isGridLineRow(m_pageRows.last()))
        if (std::optional<PrintPageElement> line = buildGridCenterLine(first))
            entries.append(std::move(*line));
    PrintRow row = m_model.addTableRow(std::move(cells), first);
    entries.append(co_await buildCellWidgets(std::move(row)));
}

// Fills the rest of the last page with blank table rows so that the table reaches down to the tail
// rows. A roll has no finite height to fill and is left alone.
QCoro::Task<void> PageBuilder::lastPageFill(QList<PrintPageElement> &entries, double top, double bottom)
{
    if (m_pageRows.isEmpty() || !std::isfinite(m_pageHeight))
        co_return;
    const PrintRow last = m_pageRows.last();
    const int border = borderOf(last);
    // Blank rows go above the table's closing part: one entry for the bottom line, and two more
    // for the totals row and its line. With 20 entries, a border and totals they go in at 17.
    qsizetype index = entries.size();
    if (border != 0)
        index -= 1;
    if (hasTotals(last) && border != 0)
        index -= 2;
    if (index < 0)
        co_return;
    const PrintRow blank = m_model.addTableRow(PrintModel::copyEmptyCellList(m_model.tableCells), last);
    const double extra = calcAddHeight(last, true);
    // Each pass adds two lines; a page never takes more lines than fit, however small they are.
    for (int guard = 0; guard < 100000; ++guard) {
        // A row height of zero would never use up the page, so it ends the loop at once.
        if (m_usedHeight + m_rowHeight + m_fixedHeight + extra + top + bottom > m_pageHeight || m_rowHeight <= 0)
            break;
        m_usedHeight += 2 * m_rowHeight;
        PrintPageElement drawn = co_await buildCellWidgets(blank);
        entries.insert(index, drawn);
        if (border == 3) {
            // Inserted at the same index as the blank row, the line ends up above it, so lines and
            // rows alternate.
            if (std::optional<PrintPageElement> line = buildGridCenterLine(last))
                entries.insert(index, std::move(*line));
            else
                entries.insert(index, drawn);
        } else {
            entries.insert(index, std::move(drawn));
        }
    }
}

// Puts one page together from top to bottom: head rows, title, the rows collected in m_pageRows,
// subtotal or filling, tail rows. It overwrites m_rowHeight on the way.
QCoro::Task<QList<PrintPageElement>> PageBuilder::buildPrintPage(double top, double bottom, bool lastPage)
{
    for (const PrintRow &row : std::as_const(m_headRows))
        addRowWidgets(row, co_await buildCellWidgets(row));

    QList<PrintPageElement> entries = m_header;
    // A bill printed without a goods table (a receipt's head and foot rows) has something to
    // print all the same: only a page with no row at all is nothing.
    if (m_pageRows.isEmpty() && !m_tableRows.isEmpty()) {
        Toast::show(tt(QStringLiteral("上下页边距太大或表头表尾显示内容过多，无空间显示部分内容"
                                      "，请减少上下页边距或调整纸张方向为纵向")));
    } else if (m_pageRows.isEmpty() && m_headRows.isEmpty() && m_tailRows.isEmpty()) {
        Toast::show(tt(QStringLiteral("打印数据为空")));
    }
    for (const PrintRow &row : std::as_const(m_pageRows))
        entries.append(co_await buildCellWidgets(row));

    const qint64 printType = m_tmpl.printType;
    if (!lastPage && printType == 3 && m_firstTableRow && hasTotals(*m_firstTableRow) && !m_paper.isRoll)
        co_await subtotal(entries);
    if (lastPage && printType > 1 && !m_paper.isRoll)
        co_await lastPageFill(entries, top, bottom);
    packageGridLine(int(printType), entries, m_pageIndex > 0, !lastPage);

    m_pageElements.append(entries);
    for (const PrintRow &row : std::as_const(m_tailRows))
        addRowWidgets(row, co_await buildCellWidgets(row));
    // Hands the elements over and leaves the member empty, so the next page does not start with
    // this one's.
    co_return std::exchange(m_pageElements, {});
}

QCoro::Task<QList<PrintPageRecord>> PageBuilder::build(qint64 billId)
{
    QList<PrintPageRecord> pages;
    if (!m_tmpl.id) {
        Toast::show(tt(QStringLiteral("没有选择打印模板！")));
        co_return pages;
    }
    if (!FontUtil::printFontBytes())
        co_await FontUtil::setFontPath();
    if (!FontUtil::printFontBytes() || (m_forPdf && PdfFonts::families().isEmpty())) {
        Toast::show(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")));
        co_return pages;
    }

    const QList<PrintRow> rows = m_model.billPrintRows.value(billId);
    // Cleared first because it is set again only for undivided printing at the end; otherwise the
    // height of an earlier bill would remain on the shared paper.
    m_paper.customHeight = 0;

    const qint64 printType = m_tmpl.printType;
    // Here all rows flow in their order and nothing is repeated. Otherwise rows before the table
    // become head rows and any non-table row after its start a tail row, even one standing between
    // two table rows.
    if (printType < 2 || m_paper.isRoll) {
        m_tableRows = rows;
    } else {
        bool seenTable = false;
        for (const PrintRow &row : rows) {
            if (isTableRow(row)) {
                m_tableRows.append(row);
                seenTable = true;
                continue;
            }
            (seenTable ? m_tailRows : m_headRows).append(row);
            m_fixedHeight += calcRowHeight(row);
        }
        if (seenTable)
            m_fixedHeight += m_s;
    }
    if (!m_tableRows.isEmpty())
        m_firstTableRow = m_tableRows.first();

    // Takes the title out of the flowing rows so it can be repeated: one row without a border, or
    // three with one, the title between its two lines. A table with fewer rows than that keeps
    // them in the flow.
    if (m_firstTableRow && m_firstTableRow->row.rowTableHideTitle == false && printType > 1) {
        const int border = borderOf(*m_firstTableRow);
        const qsizetype take = border == 0 ? 1 : 3;
        if (m_tableRows.size() >= take) {
            for (qsizetype i = 0; i < take; ++i)
                m_header.append(co_await buildCellWidgets(m_tableRows.takeFirst()));
        }
    }

    const double top = m_paper.mTop, bottom = m_paper.mBottom;
    for (const PrintRow &row : std::as_const(m_tableRows)) {
        m_rowHeight = calcRowHeight(row);
        const double extra = calcAddHeight(row, false);
        // A row that would just reach the page's end already moves on: 600 used + 20 for the row +
        // 80 fixed + 60 extra + 40 margins = 800 breaks a page of 800. An infinite height never
        // breaks.
        if (m_paper.printType > 0 &&
            m_usedHeight + m_rowHeight + m_fixedHeight + extra + top + bottom >= m_pageHeight) {
            pages.append({margins(), co_await buildPrintPage(top, bottom, false)});
            ++m_pageIndex;
            m_pageElements.clear();
            m_pageRows.clear();
            m_usedHeight = 0;
            // Building the page has measured other rows since, so the height is taken again for
            // the row that opens the new page.
            m_rowHeight = calcRowHeight(row);
            // A grid line does not open a page. Any other row is added without a second check, so
            // even a row too high for a page moves the loop on.
            if (isGridLineRow(row))
                continue;
        }
        m_pageRows.append(row);
        m_usedHeight += m_rowHeight;
    }
    // The rest always makes a page, even without rows, which is why both callers drop records that
    // have no elements.
    pages.append({margins(), co_await buildPrintPage(top, bottom, true)});

    // Printing without breaks gives one long page, rounded up to whole sheets: 900 used + 2 rows
    // of 20 + 40 margins = 980, which on sheets of 400 becomes 3 x 400 = 1200.
    if (m_paper.printType == 0 && !m_paper.isRoll && std::isfinite(m_pageHeight) && m_pageHeight > 0) {
        const double unit = m_pageHeight;
        m_paper.customHeight = unit * std::ceil((m_usedHeight + 2 * m_rowHeight + top + bottom) / unit);
    }
    co_return pages;
}

QString pageLabel(int page, int count)
{
    return tt(QStringLiteral("页")) + QStringLiteral(":%1/%2").arg(page).arg(count);
}

// The preview: the pages stacked top to bottom, drawn at the width the owner gives.
class PreviewColumn : public PrintPreviewColumn
{
public:
    explicit PreviewColumn(QList<PrintPageWidget *> pages) : m_pages(std::move(pages))
    {
        for (PrintPageWidget *page : m_pages) {
            // The column takes ownership of the pages, which are created without a parent.
            page->setParent(this);
            m_natural = std::max(m_natural, page->naturalSize().width());
        }
        setDisplayWidth(int(std::ceil(m_natural)));
    }

    double naturalWidth() const override { return m_natural; }

    // Scales all pages by one factor, so that narrower pages keep their proportion to the widest:
    // for a natural width of 200, a width of 300 scales each by 1.5. The pages are then stacked
    // again, as their heights have changed.
    void setDisplayWidth(int width) override
    {
        const double scale = m_natural > 0 ? width / m_natural : 1;
        int y = 0;
        int w = 0;
        for (PrintPageWidget *page : m_pages) {
            page->setScale(scale);
            page->move(0, y);
            y += page->height();
            w = std::max(w, page->width());
        }
        setFixedSize(std::max(w, width), y);
    }

    QList<QWidget *> pages() const override
    {
        QList<QWidget *> out;
        for (PrintPageWidget *page : m_pages)
            out.append(page);
        return out;
    }

private:
    QList<PrintPageWidget *> m_pages;
    double m_natural = 0;
};

} // namespace

// Gives empty bytes when there is no paper or no page to draw. The template is a copy held by the
// coroutine, which the builder can refer to while suspended; the paper must outlive the call.
QCoro::Task<QByteArray> PrintBillPdf::buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper, qint64 billId)
{
    if (!paper)
        co_return QByteArray();
    // The message is given a long duration to cover the rendering, and both ways out from here
    // dismiss it.
    Toast::show(tt(QStringLiteral("正在渲染打印数据...")), {.durationMs = 100000});
    const QList<PrintPageRecord> records = co_await PageBuilder(tmpl, *paper, true).build(billId);
    // Points into records, which must stay unchanged until the last page is painted.
    QList<const PrintPageRecord *> pages;
    for (const PrintPageRecord &r : records)
        if (!r.elements.isEmpty())
            pages.append(&r);
    if (pages.isEmpty()) {
        // A document without pages is no document: the caller gets nothing to print or share.
        ToastHost::dismissAll();
        co_return QByteArray();
    }

    const PrintPageFormat format = paper->getFormat();
    const PrintDrawStyle style = PrintDrawStyle::pdf(tmpl);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(tt(QStringLiteral("单据打印")));
        writer.setCreator(QString());
        // At 72 dots per inch one painter unit is one point, so the row heights and margins can be
        // used without conversion.
        writer.setResolution(72);
        const auto pageSize = [&](const PrintPageRecord &page) {
            double height = format.height;
            // A roll has no length of its own: its one page is as long as what is printed on it.
            if (!std::isfinite(height) || height <= 0)
                height = page.contentHeight() + page.margins.mTop + page.margins.mBottom;
            // ExactMatch keeps the size as given instead of letting it snap to a standard paper
            // size close to it.
            return QPageSize(QSizeF(format.width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
        };
        // The writer gets no margins, because the content rectangle below already leaves out the
        // paper's own.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(pageSize(*pages.first()));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const int count = int(records.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const PrintPageRecord &page = *pages.at(i);
            if (i > 0) {
                // A new size applies to pages started after it, so it has to be set before
                // newPage().
                writer.setPageSize(pageSize(page));
                writer.newPage();
            }
            const double height = writer.pageLayout().fullRectPoints().height();
            const PrintPageMargins &m = page.margins;
            const QRectF content(m.mLeft, m.mTop, format.width - m.mLeft - m.mRight, height - m.mTop - m.mBottom);
            paintPrintPage(painter, page, content, tmpl.pageNo > 0 ? pageLabel(int(i) + 1, count) : QString(),
                           int(tmpl.pageNo), style);
        }
        // Ending the painter completes the document, so it comes before the buffer is closed and
        // the bytes are returned.
        painter.end();
    }
    buffer.close();
    ToastHost::dismissAll();
    co_return bytes;
}

// Returns a column even without a paper or any page; it then holds no widgets and has a natural
// width of 0.
QCoro::Task<std::unique_ptr<PrintPreviewColumn>> PrintBillPdf::buildPreviewWidgets(PrtTemplateData tmpl,
                                                                                   PrintPageType *paper, qint64 billId)
{
    QList<PrintPageRecord> records;
    if (paper)
        records = co_await PageBuilder(tmpl, *paper, false).build(billId);
    QList<PrintPageRecord> pages;
    for (PrintPageRecord &r : records)
        if (!r.elements.isEmpty())
            pages.append(std::move(r));
    // Moving records out above empties their contents but not the list, so its size still holds
    // the number of pages built.
    const int count = int(records.size());
    QList<PrintPageWidget *> widgets;
    for (qsizetype i = 0; i < pages.size(); ++i)
        widgets.append(new PrintPageWidget(std::move(pages[i]),
                                           tmpl.pageNo > 0 ? pageLabel(int(i) + 1, count) : QString(), int(tmpl.pageNo),
                                           i + 1 == pages.size()));
    co_return std::make_unique<PreviewColumn>(std::move(widgets));
}
