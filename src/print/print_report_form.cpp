/*
 * Lays out a report as a paged table, writes it to PDF bytes, and runs the preview window that
 * shows and prints it. The grid is first turned into plain texts, widths and alignments;
 * ReportLayout then measures them in points and splits the rows over pages, and draws only
 * afterwards, because each footer needs the final page count. The window keeps the table and
 * rebuilds the document from it when paper or fonts change, reading the grid again after a column
 * change. loadData() feeds the result to the preview, while the print buttons ask for a fresh
 * build.
 */
#include "print/print_report_form.h"

#include "model/firm.h"
#include "print/desktop_other_print_set.h"
#include "print/desktop_print_button.h"
#include "print/pdf_fonts.h"
#include "print/pdf_preview.h"
#include "print/select_desktop_printer.h"
#include "print/select_print_paper.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_column_group.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// ---- the document

constexpr double kCellPadding = 3;
constexpr double kHeaderLinePadding = 2;
constexpr double kGap = 5;
constexpr double kLineWidth = 1;
// The sizes above are in points, while the scales multiply the page's font size: a body of 10
// gives a title of 20 and header lines of 12.
constexpr double kTitleScale = 2;
constexpr double kHeaderLineScale = 1.2;
constexpr int kHeaderLineMaxLines = 2;
constexpr double kHeaderShade = 0.933;
// Room the footer keeps between its three texts when they share one line.
constexpr double kFooterGap = 10;
// The document is written at this resolution and laid out in points: at 72 dots per inch the
// toolkit would round every font to whole points.
constexpr int kDpi = 720;
// Layout values in points become device units through this factor, 720 / 72 = 10, so a padding of
// 3 points is drawn as 30.
constexpr double kDotsPerPoint = kDpi / 72.0;

QPointF dots(double x, double y)
{
    return QPointF(x * kDotsPerPoint, y * kDotsPerPoint);
}

QRectF dots(const QRectF &r)
{
    return QRectF(dots(r.left(), r.top()), QSizeF(r.width() * kDotsPerPoint, r.height() * kDotsPerPoint));
}

// One line of a cell and its width.
struct LaidLine
{
    QString text;
    double width = 0;
};

// A cell as laid out: its text on one line (the common case, nothing copied), or its lines.
struct LaidCell
{
    double width = 0; // of the one line
    // Empty for a cell on one line or without text; drawRow then takes the text straight from the
    // table, which must stay unchanged between lay() and draw().
    std::vector<LaidLine> lines;

    int lineCount() const { return lines.empty() ? 1 : int(lines.size()); }
};

struct LaidRow
{
    int index = 0; // in the table's rows; -1 the header row
    double top = 0;
    double height = 0;
    std::vector<LaidCell> cells;
};

struct LaidPage
{
    // False for a page holding only the title and header lines, when the table has no columns or
    // begins on the next page.
    bool hasTable = false;
    double tableTop = 0;
    LaidRow header;
    std::vector<LaidRow> rows;
};

// Where a text lies in its box.
struct CellAlign
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    bool vCentre = false;
};

// A print font and its measures in points.
class Font
{
public:
    // metrics is built from font, so font must stay declared before it. Measuring against the PDF
    // device instead of the screen keeps the measured widths in step with those drawn.
    Font(double size, QPaintDevice *device) : font(PdfFonts::font(size)), metrics(font, device)
    {
        lineHeight = metrics.height() / kDotsPerPoint;
        ascent = metrics.ascent() / kDotsPerPoint;
    }
    double advance(const QString &text) const { return metrics.horizontalAdvance(text) / kDotsPerPoint; }
    QString elided(const QString &text, double width) const
    {
        return metrics.elidedText(text, Qt::ElideRight, width * kDotsPerPoint);
    }

    QFont font;
    QFontMetricsF metrics;
    double lineHeight = 0;
    double ascent = 0;
};

// Breaks text into lines no wider than width (at least one character each), at most maxLines
// (0: no limit); line breaks of the text are kept.
std::vector<LaidLine> wrapText(const QString &text, const Font &font, double width, int maxLines, QPaintDevice *device)
{
    QString flat = text;
    flat.remove(QLatin1Char('\r'));
    // QTextLayout does not break at a plain newline, so each becomes a line separator; one
    // character replaces one, and the positions a line reports still index flat.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font.font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<LaidLine> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A column narrower than its padding gives a negative width: 4 points less twice 3 is -2,
        // raised here to 1, so that the layout still has a positive width to break at.
        line.setLineWidth(std::max(1.0, width) * kDotsPerPoint);
        QString part = flat.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.push_back({part, line.naturalTextWidth() / kDotsPerPoint});
        if (maxLines > 0 && int(lines.size()) == maxLines)
            break;
    }
    layout.endLayout();
    if (lines.empty())
        lines.push_back({});
    return lines;
}

// Tries the cheap way first: a text without line breaks that fits is only measured. A text 40
// points wide in a space of 60 leaves lines empty and width at 40; one of 70 points is wrapped
// instead, and the width stored before no longer counts, since drawRow looks at lines first.
LaidCell layCell(const QString &text, const Font &font, double width, int maxLines, QPaintDevice *device)
{
    LaidCell cell;
    if (text.isEmpty())
        return cell;
    const bool breaks = text.contains(QLatin1Char('\n'));
    if (!breaks) {
        cell.width = font.advance(text);
        if (cell.width <= width)
            return cell;
    }
    cell.lines = wrapText(text, font, width, maxLines, device);
    return cell;
}

// The text on one line, cut with an ellipsis when wider than width.
LaidLine oneLine(const QString &text, const Font &font, double width)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.remove(QLatin1Char('\r'));
    if (font.advance(flat) > width)
        flat = font.elided(flat, width);
    // Measured again after the cut, because centring and right alignment place the text by its
    // real width.
    return {flat, font.advance(flat)};
}

// A column with a recorded alignment uses it for header and data cells alike and is centred
// vertically. The defaults apply to a column without an entry, as when tableOf() met no rows.
CellAlign alignOf(const ReportTable &table, int column, bool header)
{
    const auto it = table.cellAlignments.constFind(column);
    if (it == table.cellAlignments.constEnd())
        return header ? CellAlign{Qt::AlignHCenter, true} : CellAlign{Qt::AlignLeft, false};
    return {it.value() & Qt::AlignHorizontal_Mask, true};
}

double lineX(const QRectF &box, Qt::Alignment horizontal, double width)
{
    if (horizontal & Qt::AlignRight)
        return box.right() - width;
    if (horizontal & Qt::AlignHCenter)
        return box.left() + (box.width() - width) / 2;
    return box.left();
}

// Works in two passes: the constructor fixes the columns and the footer, lay() fills m_pages, and
// draw() replays them without wrapping the rows again. It holds references to the page and the
// table, so both must outlive it, and lay() must run once, before draw().
class ReportLayout
{
public:
    ReportLayout(const ReportPage &page, const ReportTable &table, QPaintDevice *device)
        : m_page(page), m_table(table), m_device(device), m_body(page.fontSize, device),
          m_title(page.fontSize * kTitleScale, device), m_headerLine(page.fontSize * kHeaderLineScale, device)
    {
        const PrintPageFormat &f = page.format;
        m_contentLeft = f.marginLeft;
        m_contentWidth = std::max(0.0, f.width - f.marginLeft - f.marginRight);
        m_bodyTop = f.marginTop;
        // The footer comes before m_bodyBottom, which subtracts the height found for it: a page
        // 842 high with a bottom margin of 20 and a footer of 14 leaves a body down to 808.
        layFooter();
        m_bodyBottom = f.height - f.marginBottom - m_footerHeight;
        layColumns();
    }

    void lay(ReportPdf &out)
    {
        double y = m_bodyTop;
        if (!m_page.title.isEmpty()) {
            m_titleLine = oneLine(m_page.title, m_title, m_contentWidth);
            m_titleTop = y;
            y += m_title.lineHeight;
        }
        y += kGap;
        if (m_page.headerLines) {
            const double width = m_contentWidth - 2 * kHeaderLinePadding;
            for (const QString &text : *m_page.headerLines) {
                HeaderLine line{y + kHeaderLinePadding,
                                wrapText(text, m_headerLine, width, kHeaderLineMaxLines, m_device)};
                y += 2 * kHeaderLinePadding + double(line.lines.size()) * m_headerLine.lineHeight;
                m_headerLines.push_back(std::move(line));
            }
        }
        y += kGap;

        const LaidRow header = layRow(-1, m_table.titles, 0);
        const double fresh = m_bodyBottom - m_bodyTop - header.height;
        // A row may not be taller than a fresh page under the header row: with 700 points free and
        // lines of 12, (700 - 6) / 12 gives 57 lines. The limit is set before the first data row
        // is laid, since layRow() reads it.
        m_maxRowLines = std::max(1, int(std::floor((fresh - 2 * kCellPadding) / m_body.lineHeight)));

        m_pages.emplace_back();
        // Without a printed column there is no table, however many rows there are.
        if (m_table.titles.isEmpty()) {
            out.pageCount = 1;
            return;
        }
        const int count = int(m_table.textRows.size());
        double rowTop = 0;
        // The table starts on the first page unless its header row and first row fit only on a new
        // page.
        {
            // Keeps the header row from standing alone at the foot of the page: with the body
            // ending at 800, y at 770, and a header and first row of 18 each, 806 does not fit and
            // the table opens on page two.
            const double first = count > 0 ? layRow(0, m_table.textRows[0], 0).height : 0;
            if (y + header.height + first > m_bodyBottom && y > m_bodyTop)
                m_pages.emplace_back();
            LaidPage &page = m_pages.back();
            page.hasTable = true;
            page.tableTop = m_pages.size() == 1 ? y : m_bodyTop;
            page.header = header;
            page.header.top = page.tableTop;
            rowTop = page.tableTop + header.height;
        }
        for (int r = 0; r < count; ++r) {
            LaidRow row = layRow(r, m_table.textRows[r], rowTop);
            // A page that has no rows yet takes the row whatever its height; otherwise a row too
            // tall for one page would leave an empty table behind it.
            if (row.top + row.height > m_bodyBottom && !m_pages.back().rows.empty()) {
                // The limit is tested before a page is added; from the row at hand onward nothing
                // more is laid, and cutAt() records what is missing.
                if (int(m_pages.size()) >= PrintReportPdf::kMaxPages) {
                    cutAt(r, out);
                    break;
                }
                LaidPage &page = m_pages.emplace_back();
                page.hasTable = true;
                page.tableTop = m_bodyTop;
                page.header = header;
                page.header.top = m_bodyTop;
                row.top = m_bodyTop + header.height;
            }
            rowTop = row.top + row.height;
            m_pages.back().rows.push_back(std::move(row));
        }
        out.pageCount = int(m_pages.size());
    }

    void draw(QPainter &p, QPdfWriter &writer) const
    {
        const int total = int(m_pages.size());
        for (int i = 0; i < total; ++i) {
            if (i > 0)
                writer.newPage();
            // Rows and footer draw with whatever font is set; drawHead() switches it and puts the
            // body font back.
            p.setFont(m_body.font);
            if (i == 0)
                drawHead(p);
            const LaidPage &page = m_pages[size_t(i)];
            if (page.hasTable)
                drawTable(p, page);
            drawFooter(p, i + 1, total);
        }
    }

private:
    struct HeaderLine
    {
        double top = 0;
        std::vector<LaidLine> lines;
    };
    struct FooterText
    {
        LaidLine line;
        double x = 0;
        double top = 0;
    };

    void layColumns()
    {
        double sum = 0;
        for (double w : m_table.columnWidths)
            sum += std::max(0.0, w);
        // Columns wider together than the page are narrowed in proportion, so none is lost.
        const double scale = sum > m_contentWidth && sum > 0 ? m_contentWidth / sum : 1.0;
        m_tableWidth = 0;
        for (int i = 0; i < m_table.titles.size(); ++i) {
            // Widths of 300, 200 and 300 on a content width of 400 are halved to 150, 100 and 150.
            // A title without a width gets a column of 0, which keeps m_columnWidths parallel to
            // the titles.
            const double w = i < m_table.columnWidths.size() ? std::max(0.0, m_table.columnWidths[i]) * scale : 0;
            m_columnWidths.push_back(w);
            m_tableWidth += w;
        }
        // A table narrower than the content is centred: 300 on 500 begins 100 points right of the
        // margin. The lower bound catches a width that rounding left slightly above the content's.
        double x = m_contentLeft + std::max(0.0, (m_contentWidth - m_tableWidth) / 2);
        for (double w : m_columnWidths) {
            m_columnLefts.push_back(x);
            x += w;
        }
    }

    // The three footer texts on one line spread across the width, or one under the other when
    // the paper is too narrow for them side by side.
    void layFooter()
    {
        const QString maker = tt(QStringLiteral("制单人")) + tt(QStringLiteral("：")) + m_page.maker;
        const QString time = tt(QStringLiteral("打印时间")) + tt(QStringLiteral("：")) + m_page.printTime;
        m_pageLabel = tt(QStringLiteral("页码")) + tt(QStringLiteral("："));
        // The widest page number the document can have holds the place of every page's.
        const QString widestPage = m_pageLabel + QStringLiteral("%1/%1").arg(PrintReportPdf::kMaxPages);
        const double makerWidth = m_body.advance(maker);
        const double timeWidth = m_body.advance(time);
        const double pageWidth = m_body.advance(widestPage);
        // Texts of 60, 110 and 70 points plus two gaps of 10 come to 260, so on a content width of
        // 250 the footer takes three lines. The choice is made once for the document, which gives
        // all pages the same body height.
        m_footerStacked = makerWidth + timeWidth + pageWidth + 2 * kFooterGap > m_contentWidth;
        m_footerHeight = m_body.lineHeight * (m_footerStacked ? 3 : 1);
        const double top = m_page.format.height - m_page.format.marginBottom - m_footerHeight;
        m_footerMaker = {oneLine(maker, m_body, m_contentWidth), m_contentLeft, top};
        m_footerTime = {oneLine(time, m_body, m_contentWidth), 0, top};
        if (m_footerStacked) {
            m_footerTime.x = m_contentLeft;
            m_footerTime.top = top + m_body.lineHeight;
            m_footerPageTop = top + 2 * m_body.lineHeight;
        } else {
            m_footerTime.x = m_contentLeft + (m_contentWidth - m_footerTime.line.width) / 2;
            m_footerPageTop = top;
        }
    }

    LaidRow layRow(int index, const QStringList &texts, double top) const
    {
        LaidRow row;
        row.index = index;
        row.top = top;
        // The index -1 marks the header row, which wraps without limit; data rows and the total
        // row stop at m_maxRowLines.
        const int lineLimit = index < 0 ? 0 : m_maxRowLines;
        int lines = 1;
        row.cells.reserve(m_columnWidths.size());
        // Walks the columns, not the texts, so a row with too few texts gets empty cells and each
        // cell matches the column at its index.
        for (size_t c = 0; c < m_columnWidths.size(); ++c) {
            const QString &text = int(c) < texts.size() ? texts[int(c)] : QString();
            LaidCell cell = layCell(text, m_body, m_columnWidths[c] - 2 * kCellPadding, lineLimit, m_device);
            lines = std::max(lines, cell.lineCount());
            row.cells.push_back(std::move(cell));
        }
        // The tallest cell sets the height for the whole row: three lines of 12 with a padding of
        // 3 above and below make 42.
        row.height = lines * m_body.lineHeight + 2 * kCellPadding;
        return row;
    }

    // Takes the 0-based index of the first row not placed. Of 1200 data rows cut at 1000, 200 are
    // left out, beginning with row 1001 as counted for the user. An index equal to the data count
    // means that only the total row is missing.
    void cutAt(int row, ReportPdf &out) const
    {
        const int data = m_table.dataRowCount();
        if (row < data) {
            out.leftOutRows = data - row;
            out.firstLeftOut = row + 1;
        }
        // No test of row is needed: the total row is the last one, so a cut at any place loses it.
        out.totalLeftOut = m_table.hasTotalRow;
    }

    void drawLines(QPainter &p, const std::vector<LaidLine> &lines, const Font &font, double top,
                   Qt::Alignment horizontal, const QRectF &box) const
    {
        double y = top + font.ascent;
        for (const LaidLine &line : lines) {
            p.drawText(dots(lineX(box, horizontal, line.width), y), line.text);
            y += font.lineHeight;
        }
    }

    void drawHead(QPainter &p) const
    {
        const QRectF content(m_contentLeft, 0, m_contentWidth, 0);
        if (!m_page.title.isEmpty()) {
            p.setFont(m_title.font);
            drawLines(p, {m_titleLine}, m_title, m_titleTop, Qt::AlignHCenter, content);
        }
        if (!m_headerLines.empty()) {
            p.setFont(m_headerLine.font);
            for (const HeaderLine &line : m_headerLines)
                drawLines(p, line.lines, m_headerLine, line.top, Qt::AlignHCenter, content);
        }
        p.setFont(m_body.font);
    }

    void drawRow(QPainter &p, const LaidRow &row) const
    {
        const QStringList &texts = row.index < 0 ? m_table.titles : m_table.textRows[row.index];
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const LaidCell &cell = row.cells[c];
            const QRectF box = QRectF(m_columnLefts[c], row.top, m_columnWidths[c], row.height)
                                   .adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
            const CellAlign align = alignOf(m_table, int(c), row.index < 0);
            const int lines = cell.lineCount();
            const double blockHeight = lines * m_body.lineHeight;
            // With vCentre, a short cell sits in the middle beside a taller one: a row 42 high has
            // an inner box of 36, so one line of 12 starts 12 points below the box's top.
            const double top = align.vCentre ? box.top() + (box.height() - blockHeight) / 2 : box.top();
            if (cell.lines.empty()) {
                const QString &text = int(c) < texts.size() ? texts[int(c)] : QString();
                if (!text.isEmpty())
                    p.drawText(dots(lineX(box, align.horizontal, cell.width), top + m_body.ascent), text);
            } else {
                drawLines(p, cell.lines, m_body, top, align.horizontal, box);
            }
        }
    }

    void drawTable(QPainter &p, const LaidPage &page) const
    {
        const double left = m_columnLefts.empty() ? m_contentLeft : m_columnLefts.front();
        const QRectF headerBox(left, page.header.top, m_tableWidth, page.header.height);
        // The shade goes down first and the lines last, so the text lies on the shade and the
        // borders are not painted over.
        p.fillRect(dots(headerBox), QColor::fromRgbF(kHeaderShade, kHeaderShade, kHeaderShade));
        p.setPen(Qt::black);
        drawRow(p, page.header);
        for (const LaidRow &row : page.rows)
            drawRow(p, row);

        // The lines around every cell.
        QPen pen(Qt::black, kLineWidth * kDotsPerPoint);
        // Square caps extend each line by half its width, which closes the corners where two lines
        // meet.
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        const double top = page.header.top;
        const double bottom =
            page.rows.empty() ? top + page.header.height : page.rows.back().top + page.rows.back().height;
        const double right = left + m_tableWidth;
        p.drawLine(dots(left, top), dots(right, top));
        p.drawLine(dots(left, top + page.header.height), dots(right, top + page.header.height));
        for (const LaidRow &row : page.rows)
            p.drawLine(dots(left, row.top + row.height), dots(right, row.top + row.height));
        for (double x : m_columnLefts)
            p.drawLine(dots(x, top), dots(x, bottom));
        p.drawLine(dots(right, top), dots(right, bottom));
        p.setPen(Qt::black);
    }

    void drawFooter(QPainter &p, int number, int total) const
    {
        p.setPen(Qt::black);
        for (const FooterText *t : {&m_footerMaker, &m_footerTime})
            p.drawText(dots(t->x, t->top + m_body.ascent), t->line.text);
        const LaidLine page = oneLine(m_pageLabel + QString::number(number) + QLatin1Char('/') + QString::number(total),
                                      m_body, m_contentWidth);
        const double x = m_footerStacked ? m_contentLeft : m_contentLeft + m_contentWidth - page.width;
        p.drawText(dots(x, m_footerPageTop + m_body.ascent), page.text);
    }

    const ReportPage &m_page;
    const ReportTable &m_table;
    QPaintDevice *m_device;
    Font m_body;
    Font m_title;
    Font m_headerLine;
    double m_contentLeft = 0;
    double m_contentWidth = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_tableWidth = 0;
    std::vector<double> m_columnWidths;
    std::vector<double> m_columnLefts;
    int m_maxRowLines = 0;
    LaidLine m_titleLine;
    double m_titleTop = 0;
    std::vector<HeaderLine> m_headerLines;
    bool m_footerStacked = false;
    double m_footerHeight = 0;
    FooterText m_footerMaker;
    FooterText m_footerTime;
    QString m_pageLabel;
    double m_footerPageTop = 0;
    std::vector<LaidPage> m_pages;
};

// ---- the window

constexpr int kBackGlyph = 0xE7BA;
constexpr qreal kTitleSize = 15.6;
constexpr int kPanelWidth = 320;
constexpr int kPanelTop = 40;
constexpr int kFootPadding = 10;
constexpr int kPrinterPadding = 12;
constexpr qreal kNoticeSize = 13;

// Start counts as left whatever the reading direction, and a value not listed here goes to the
// right.
Qt::Alignment alignmentOf(DataColumnTextAlign align)
{
    switch (align) {
    case DataColumnTextAlign::Left:
    case DataColumnTextAlign::Start:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case DataColumnTextAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

} // namespace

// ---- PrintReportPdf

std::optional<ReportPdf> PrintReportPdf::build(const ReportPage &page, const ReportTable &table)
{
    // The one case with an empty result: no print font is available, which generatePdf() reports
    // to the user.
    if (PdfFonts::families().isEmpty())
        return std::nullopt;
    ReportPdf out;
    // The buffer writes straight into out.bytes, so out must not be moved until the painter has
    // ended and the buffer is closed.
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(page.title);
    writer.setResolution(kDpi);
    const PrintPageFormat &f = page.format;
    // A page size is named upright; a page wider than high is that size turned.
    const bool wide = f.width > f.height;
    const QSizeF upright = wide ? QSizeF(f.height, f.width) : QSizeF(f.width, f.height);
    // A page of 842 by 595 is passed as 595 by 842 turned to landscape. ExactMatch keeps a size
    // close to a standard one from being replaced by it. The margins are zero because ReportLayout
    // applies the format's own.
    writer.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Point));
    ReportLayout layout(page, table, &writer);
    layout.lay(out);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    layout.draw(painter, writer);
    // Ending the painter completes the PDF in the buffer, so it must come before close().
    painter.end();
    buffer.close();
    return out;
}

PrintPageFormat PrintReportPdf::formatOf(const PrintPageType &paper)
{
    PrintPageFormat f = paper.getFormat();
    // A paper of infinite height would give the writer no page size and the layout no place to
    // break; it gets a height in proportion to its width instead.
    if (!std::isfinite(f.height))
        f.height = f.width * kRollHeightByWidth;
    return f;
}

QString PrintReportPdf::cutText(const ReportPdf &pdf)
{
    const QString pages = QString::number(kMaxPages);
    // The most specific case comes first, and each later test relies on the earlier ones having
    // returned. Nothing left out gives an empty string, which callers use to hide the notice.
    if (pdf.leftOutRows > 0 && pdf.totalLeftOut)
        return ttArgs(QStringLiteral("打印内容超过%s页，第%s行起的%s行及合计行未打印"),
                      {pages, QString::number(pdf.firstLeftOut), QString::number(pdf.leftOutRows)});
    if (pdf.leftOutRows > 0)
        return ttArgs(QStringLiteral("打印内容超过%s页，第%s行起的%s行未打印"),
                      {pages, QString::number(pdf.firstLeftOut), QString::number(pdf.leftOutRows)});
    if (pdf.totalLeftOut)
        return ttArgs(QStringLiteral("打印内容超过%s页，合计行未打印"), {pages});
    return QString();
}

// ---- PrintReportForm

PrintReportForm::PrintReportForm(Params params, QWidget *parent) : WindowState(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("PrintReportForm"));
    // Points into the list PAGE_TYPES() returns; the form does not own the type and reads its
    // format afresh for each build.
    m_pageType = &PAGE_TYPES()[kStartPaper];
    if (const std::optional<Json> stored = Prefs::getInstance().getObject(printerKey.toString());
        stored && stored->is_object() && !stored->empty()) {
        if (Result<SystemPrinter> printer = SystemPrinter::fromJson(*stored))
            m_printer = printer.value();
    }
    // Taken once here: the preview and each print use this copy of the grid until configColumns()
    // reads it again.
    initTableList();
}

PrintReportForm::~PrintReportForm() = default;

PdfPreviewCustom *PrintReportForm::preview() const
{
    return m_preview;
}

DesktopPrintButton *PrintReportForm::printButtons() const
{
    return m_buttons;
}

SelectPrintPaper *PrintReportForm::paperPanel() const
{
    return m_paper;
}

SelectDeskTopPrinter *PrintReportForm::printerPanel() const
{
    return m_printerPanel;
}

QLabel *PrintReportForm::cutNotice() const
{
    return m_cutNotice;
}

ReportTable PrintReportForm::tableOf(const FormGridController &grid, const std::optional<std::vector<DataRowPtr>> &rows)
{
    ReportTable table;
    // Given rows replace the grid's, but columns, group titles and totals still come from the
    // grid.
    const std::vector<DataRowPtr> shown = rows ? *rows : grid.rows();
    std::vector<DataColumnPtr> printed;
    for (const DataColumnPtr &c : *grid.columns) {
        if (c && c->print && !c->hide && c->type->kind() != DataColumnKind::Image)
            printed.push_back(c);
    }
    std::vector<DataColumnGroupPtr> groups;
    bool totals = false;
    if (grid.stateManager) {
        groups = grid.stateManager->columnGroupState().columnGroups();
        totals = grid.stateManager->gridState().configuration().enableSumFooter;
    }
    for (const DataColumnPtr &c : printed) {
        QString title = c->title;
        for (const DataColumnGroupPtr &g : groups) {
            // The first group that holds the field gives its title as a prefix: a group "Stock"
            // over a column "Qty" prints as "StockQty".
            if (g && g->fields.contains(c->field)) {
                title = g->title + title;
                break;
            }
        }
        table.titles.append(title);
        table.columnWidths.append(c->width);
    }
    table.textRows.reserve(qsizetype(shown.size()) + 1);
    for (const DataRowPtr &row : shown) {
        // Skipped rows are not counted, so the row numbers in cutText() refer to printed rows, not
        // to positions in the grid.
        if (!row)
            continue;
        QStringList line;
        line.reserve(qsizetype(printed.size()));
        for (size_t i = 0; i < printed.size(); ++i) {
            const DataColumn &c = *printed[i];
            const DataCell *cell = row->cellById(c.fieldId);
            QVariant value;
            if (c.formatter && cell)
                value = c.formatter(*cell);
            else if (cell)
                value = cell->value();
            // A formatter's text is the cell's own (a share's "40%"), which a number column's type
            // would read as no number and print blank.
            const bool ownText = c.formatter && cell && value.typeId() == QMetaType::QString;
            line.append(ownText ? value.toString() : c.formattedValueForType(value));
            table.cellAlignments.insert(int(i), alignmentOf(c.textAlign));
        }
        table.textRows.append(std::move(line));
    }
    if (totals && !printed.empty()) {
        QStringList line;
        // The totals are the values held by the columns, not sums made here. The label then takes
        // the first column's place, so no total is printed there.
        for (const DataColumnPtr &c : printed)
            line.append(numToStr(roundTo(c->totalValue, 2), {.emptyZero = true}));
        line[0] = tt(QStringLiteral("合计"));
        table.textRows.append(std::move(line));
        table.hasTotalRow = true;
    }
    return table;
}

void PrintReportForm::initTableList()
{
    m_table = m_params.gridController ? tableOf(*m_params.gridController, m_params.reportRows) : ReportTable{};
}

// Builds from the current paper, font size, user and time, so a call at print time can differ from
// the preview's bytes. On success it updates m_lastPdf and the notice, but m_pdfBytes is left to
// loadData().
std::optional<QByteArray> PrintReportForm::generatePdf()
{
    ReportPage page;
    page.title = m_params.title;
    page.headerLines = m_params.headerLines;
    page.format = PrintReportPdf::formatOf(*m_pageType);
    page.fontSize = PrintModel::printFontSize();
    page.maker = Firm::data.userName;
    page.printTime = timeToDateTime(TimeUtils::now());
    std::optional<ReportPdf> pdf = PrintReportPdf::build(page, m_table);
    if (!pdf) {
        uiToast(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")));
        return std::nullopt;
    }
    if (m_cutNotice) {
        const QString cut = PrintReportPdf::cutText(*pdf);
        m_cutNotice->setText(cut);
        m_cutNotice->setVisible(!cut.isEmpty());
    }
    QByteArray bytes = pdf->bytes;
    m_lastPdf = std::move(pdf);
    return bytes;
}

// showPdf() does nothing before body() has made the preview area, and body() calls it at its end,
// so data and widgets may come in either order.
void PrintReportForm::loadData()
{
    m_pdfBytes = generatePdf();
    showPdf();
}

QCoro::Task<void> PrintReportForm::initData()
{
    loadData();
    co_return;
}

void PrintReportForm::showPdf()
{
    if (!m_previewHost)
        return;
    if (!m_pdfBytes) {
        // No document: the preview area stays empty.
        delete m_preview;
        return;
    }
    const PrintPageFormat format = PrintReportPdf::formatOf(*m_pageType);
    if (m_preview) {
        m_preview->setInputs(format, *m_pdfBytes);
        m_preview->raster();
        return;
    }
    PdfPreviewCustom::Params p;
    p.pageFormat = format;
    p.pdfBytes = *m_pdfBytes;
    p.onChange = [this] { configColumns(); }; // not awaited
    m_preview = new PdfPreviewCustom(std::move(p));
    m_previewHost->addWidget(m_preview, 1);
    // Shown for the first time, the preview rasterises on its own.
}

QCoro::Task<void> PrintReportForm::configColumns()
{
    // The form can be destroyed while the column settings are open, so alive has to be tested
    // before a member is touched after the wait.
    const Alive alive = m_life.watch();
    if (!m_params.gridController)
        co_return;
    const int answer = co_await m_params.gridController->configGridColumnData(true);
    if (!alive || answer <= 0)
        co_return;
    // The table is read again before the build, since generatePdf() works from m_table and not
    // from the grid.
    initTableList();
    loadData();
}

// Reached from the printer panel and from the print buttons alike, so both are refreshed. The
// choice is stored under printerKey, where the constructor looks for it the next time.
void PrintReportForm::setPrinter(const SystemPrinter &printer)
{
    m_printer = printer;
    Prefs::getInstance().putObject(printerKey.toString(), printer.toJson());
    if (m_printerPanel)
        m_printerPanel->setPrinterName(printer.name);
    updateButtons();
}

void PrintReportForm::paperChanged(PrintPageType &paper)
{
    m_pageType = &paper;
    if (m_paper)
        m_paper->setPageType(m_pageType);
    // Needed because updateButtons() passes landscape as a value, whereas the page format is a
    // function that reads m_pageType when called.
    updateButtons();
    loadData();
}

DesktopPrintButton *PrintReportForm::makeButtons()
{
    m_buttons = new DesktopPrintButton({});
    updateButtons();
    return m_buttons;
}

void PrintReportForm::updateButtons()
{
    if (!m_buttons)
        return;
    // The whole set is replaced, so each parameter has to be given here again, even those that did
    // not change.
    DesktopPrintButton::Params p;
    p.printer = m_printer;
    // Each call builds a new document rather than handing over the preview's bytes, which gives it
    // the current print time.
    p.buildPdf = [this]() -> QCoro::Task<std::optional<QByteArray>> { co_return generatePdf(); };
    p.title = m_params.title;
    p.landscape = m_pageType->landscape;
    p.printerKey = printerKey.toString();
    p.onSelectPrinter = [this](const SystemPrinter &printer) { setPrinter(printer); };
    p.pageFormat = [this] { return m_pageType->getFormat(); };
    p.email = m_params.email;
    m_buttons->setParams(std::move(p));
}

void PrintReportForm::onWindowClose()
{
    Routes::inst().back();
}

QWidget *PrintReportForm::title()
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = kBackGlyph;
    p.color = theme.page.text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.text = buttonLabel(tt(QStringLiteral("打印预览")), TextStyle{kTitleSize, QFont::Bold, theme.page.text});
    p.onPressed = [] { Routes::inst().back(); };
    auto *back = new ExIconButton(std::move(p));
    back->setObjectName(QStringLiteral("printReportBack"));
    // The title keeps to the left, over the panels, clear of the preview.
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(back);
    row->addStretch(1);
    return bar;
}

QWidget *PrintReportForm::body()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("printReportPanels"));
    left->setFixedWidth(kPanelWidth);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, kPanelTop, 0, kFootPadding);
    leftColumn->setSpacing(8);

    auto *panels = new QWidget;
    auto *panelColumn = new QVBoxLayout(panels);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(10);
    m_paper = new SelectPrintPaper(
        {.pageType = m_pageType, .showAll = false, .onChange = [this](PrintPageType &paper) { paperChanged(paper); }});
    panelColumn->addWidget(m_paper);
    m_printerPanel =
        new SelectDeskTopPrinter({.printerName = m_printer ? std::optional<QString>(m_printer->name) : std::nullopt,
                                  .printCount = std::nullopt,
                                  .onSelect = [this](const SystemPrinter &printer) { setPrinter(printer); }});
    // The other two panels keep their own padding; the printer panel has none.
    auto *printerBox = new QWidget;
    auto *printerRow = new QHBoxLayout(printerBox);
    printerRow->setContentsMargins(kPrinterPadding, 0, kPrinterPadding, 0);
    printerRow->addWidget(m_printerPanel);
    panelColumn->addWidget(printerBox);
    m_fonts = new DesktopOtherPrintSet({.onChange = [this] { loadData(); }, .fontOnly = false});
    panelColumn->addWidget(m_fonts);
    panelColumn->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("printReportScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panels);
    leftColumn->addWidget(scroll, 1);

    m_cutNotice = plainLabel(QString(), kNoticeSize, theme.dialog.amount);
    m_cutNotice->setObjectName(QStringLiteral("printReportCut"));
    m_cutNotice->setWordWrap(true);
    // The document may have been built before this label existed, so its notice is caught up here.
    if (m_lastPdf) {
        const QString cut = PrintReportPdf::cutText(*m_lastPdf);
        m_cutNotice->setText(cut);
        m_cutNotice->setVisible(!cut.isEmpty());
    } else {
        m_cutNotice->hide();
    }
    // Kept outside the scroll area, so the notice and the buttons do not scroll away with the
    // panels.
    auto *foot = new QVBoxLayout;
    foot->setContentsMargins(kFootPadding, 0, kFootPadding, 0);
    foot->setSpacing(8);
    foot->addWidget(m_cutNotice);
    foot->addWidget(makeButtons());
    leftColumn->addLayout(foot);
    row->addWidget(left);

    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("printReportPreviewArea"));
    m_previewHost = new QVBoxLayout(right);
    m_previewHost->setContentsMargins(0, 0, 0, 0);
    row->addWidget(right, 1);
    showPdf();
    return box;
}
