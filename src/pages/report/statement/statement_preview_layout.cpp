/*
 * Turns a statement model and the chosen columns into the statement image, measured and drawn
 * without a widget. Settings come from the preferences through read and go back through store.
 * From them build measures the fonts and fixes the column positions, the row list and the vertical
 * offsets, which paint later only reads. Columns are matched by index, so flags, widths, cell
 * lists and totals must keep one order. Rows share one height, which lets paint work out from the
 * clip which of them to draw.
 */
#include "pages/report/statement/statement_preview_layout.h"

#include "model/firm.h"
#include "model/statement_model.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// With a changed key, settings already saved under the old one are no longer found and the
// defaults take their place.
const QString kConfigKey = QStringLiteral("statementConfig");
const QString kWidthKey = QStringLiteral("statementColumnWidth");
const QString kOtherKey = QStringLiteral("statementOtherConfig");
// Nine flags, so usedFlags lengthens it like an older stored text, to 1111111100. That shows
// columns 0 to 7 and hides 8 and 9; column 10 gets no flag and keeps its built-in value, hidden.
const QString kDefaultFlags = QStringLiteral("111111100");

// Goods lines of one bill drawn one by one; the rest become one note.
constexpr int kShownGoodsLines = 99;
// A list this long is a full first page: older bills may be missing.
constexpr int kFullPage = 100;

// Reading can fail or succeed without a date. In both cases the text comes back as it was, so an
// odd date stays visible in its cell.
QString monthDay(const QString &date)
{
    const auto read = strToDate(date);
    if (!read || !read.value())
        return date;
    return formatDate(*read.value(), TimeUtils::birthdayFormat());
}

// Unlike monthDay, this gives an empty cell for a time that cannot be read, not the raw text.
QString orderDay(const std::optional<QString> &time)
{
    if (!time || time->isEmpty())
        return {};
    const auto read = strToTime(*time);
    if (!read || !read.value())
        return {};
    return formatDate(*read.value(), QStringLiteral("MM-dd"));
}

// The order must be that of builtInColumns, since the painter pairs cells and columns by index
// alone.
QStringList billCells(const StatementDetailDataBillList &bill, bool simpleMode)
{
    const qint64 typeId = bill.typeId.optional().value_or(0);
    // For a bill of 100 with cashMoney 30 and writeMoney 10, simple mode shows 10 as money and 60
    // as debt; otherwise the cells read 30 and 70.
    const double money = simpleMode ? bill.writeMoney : bill.cashMoney;
    const double debt = bill.finalTotal - bill.cashMoney - (simpleMode ? bill.writeMoney : 0.0);
    return {monthDay(bill.date),
            billTypeName(typeId),
            bill.code.value_or(QString()),
            orderDay(bill.accountTime),
            roundToQty(bill.qty),
            roundToTotal(bill.finalTotal),
            roundToTotal(money),
            roundToTotal(debt, {.sign = true}),
            billSettleName(typeId, bill.billSettle),
            bill.comment,
            bill.summary};
}

// Goods fields borrow the bill columns by position: the code stands under the type, the name under
// the bill number and the specification under the order time. Hiding a column therefore hides the
// goods field in it too. The empty texts keep the later indexes in step with a bill's cells.
QStringList goodsCells(const StatementDetailDataBillListDetail &line)
{
    return {QString(),
            line.code,
            line.name,
            line.specName,
            roundToQty(line.qty) + line.unitName,
            roundToTotal(line.total),
            roundToTotal(line.cash),
            QString(),
            QString(),
            QString(),
            QString()};
}

// A broken stored width (negative, not a number) is no width at all.
double usableWidth(double w)
{
    // The finite test is there for infinity; the comparison with 0 alone already turns away NaN.
    return std::isfinite(w) && w > 0 ? w : 0;
}

} // namespace

// The flags and widths here last only where the stored texts do not reach, because read overwrites
// the others. In simple mode column 6 is hidden here, yet the default flags show it.
QList<StatementColumn> StatementPreviewSettings::builtInColumns(bool simpleMode, const QString &moneyTitle)
{
    return {
        {tt(QStringLiteral("日期")), true, 45},
        {tt(QStringLiteral("类型")), true, 60},
        {tt(QStringLiteral("单据编号")), true, 100},
        {tt(QStringLiteral("下单时间")), true, 60},
        {tt(QStringLiteral("数量")), true, 55},
        {tt(QStringLiteral("金额")), true, 60},
        simpleMode ? StatementColumn{tt(QStringLiteral("核销")), false, 80}
                   : StatementColumn{Language::trans(moneyTitle), true, 60},
        {tt(QStringLiteral("欠款")), true, 60},
        {tt(QStringLiteral("状态")), false, 80},
        {tt(QStringLiteral("备注")), false, 80},
        {tt(QStringLiteral("摘要")), false, 80},
    };
}

QString StatementPreviewSettings::usedFlags(const std::optional<QString> &stored)
{
    // A text too short to hold the first three flags is not one this program wrote.
    QString flags = stored && stored->size() >= kOrderTimeColumn ? *stored : kDefaultFlags;
    // A 10-character text grows to one flag per column, while the 11 characters that flagText
    // writes for the full table pass unchanged, so saving again does not shift them. The minimum
    // length of three above keeps the insert position inside the text; QString would otherwise pad
    // the gap with spaces.
    if (flags.size() <= 10)
        flags.insert(kOrderTimeColumn, u'1');
    return flags;
}

// Each preference is taken on its own, so a missing or misshapen one leaves just its own part at
// the default.
StatementPreviewSettings StatementPreviewSettings::read(bool simpleMode, const QString &moneyTitle)
{
    const Prefs &prefs = Prefs::getInstance();
    StatementPreviewSettings s;
    if (const std::optional<Json> other = prefs.getObject(kOtherKey); other && other->is_object()) {
        // The type is tested before the value is taken, so an entry of the wrong kind is passed
        // over and the default stays.
        if (const auto it = other->find("show_firm"); it != other->end() && it->is_boolean())
            s.showFirm = it->get<bool>();
        if (const auto it = other->find("align"); it != other->end() && it->is_number())
            s.align = int(it->get<double>());
    }
    const QString flags = usedFlags(prefs.getString(kConfigKey));
    QList<double> widths;
    if (const std::optional<QString> stored = prefs.getString(kWidthKey); stored && !stored->isEmpty())
        for (const QString &part : stored->split(u','))
            widths << usableWidth(strToDouble(part));
    s.columns = builtInColumns(simpleMode, moneyTitle);
    // Stored lists may be shorter or longer than the table: columns past their end keep the
    // built-in values and surplus entries are ignored. A broken width has become 0 by now, so it
    // replaces the built-in width and does not fall back to it.
    for (int i = 0; i < s.columns.size(); ++i) {
        if (i < flags.size())
            s.columns[i].shown = flags.at(i) == u'1';
        if (i < widths.size())
            s.columns[i].width = widths.at(i);
    }
    return s;
}

QString StatementPreviewSettings::flagText() const
{
    QString out;
    for (const StatementColumn &c : columns)
        out += c.shown ? u'1' : u'0';
    return out;
}

// Widths are written as they stand in the table, unfiltered, which is why read has to pass them
// through usableWidth.
QString StatementPreviewSettings::widthText() const
{
    QStringList parts;
    for (const StatementColumn &c : columns)
        parts << numToStr(c.width);
    return parts.join(u',');
}

Json StatementPreviewSettings::otherConfig() const
{
    return Json{{"show_firm", showFirm}, {"align", align}};
}

// Hidden columns are stored with their widths too, so a column that is shown again later gets its
// old width back.
void StatementPreviewSettings::store() const
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putString(kConfigKey, flagText());
    prefs.putObject(kOtherKey, otherConfig());
    prefs.putString(kWidthKey, widthText());
}

// The width is filtered here as well as in read, because the configuration panel puts typed
// numbers straight into the table.
double StatementPreviewSettings::shownWidth(int column) const
{
    if (column < 0 || column >= columns.size() || !columns.at(column).shown)
        return 0;
    return usableWidth(columns.at(column).width);
}

double StatementPreviewSettings::imageWidth() const
{
    // The 20 is a margin of 10 on either side of the grid, and the 1 per column is the line at its
    // right. The eight columns shown by the built-in table outside simple mode add up to 500, so
    // the image is 500 + 8 + 20 = 528 wide. With no column shown it is 20.
    double w = 20;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).shown)
            w += shownWidth(i) + 1;
    return w;
}

StatementImageStyle StatementImageStyle::make()
{
    // Only the fonts are set here; the colours, the row height and the padding keep their member
    // defaults.
    StatementImageStyle s;
    s.title = sysFont(16, QFont::Bold);
    s.period = sysFont(12);
    s.caption = sysFont(12);
    s.amount = sysFont(14, QFont::DemiBold);
    s.debtAmount = sysFont(14, QFont::Bold);
    s.cell = sysFont(10);
    s.firm = sysFont(12);
    return s;
}

// The result holds texts and numbers of its own and no reference to the model. It stays valid when
// the model changes, but has to be built again to show the change.
StatementPreviewLayout StatementPreviewLayout::build(const StatementModel &model,
                                                     const StatementPreviewSettings &settings, const Firm &firm)
{
    StatementPreviewLayout l;
    l.m_style = StatementImageStyle::make();
    const StatementImageStyle &st = l.m_style;
    const bool simple = model.simpleMode;

    l.m_width = settings.imageWidth();
    l.m_gridLeft = 10;
    l.m_gridWidth = l.m_width - 20;
    // The eight columns of the 528 wide example start at 10, 56, 117, 218, 279, 335, 396 and 457.
    // A hidden column still gets an entry, at the x where the next shown one starts, so that these
    // lists keep the same indexes as the cells.
    double x = l.m_gridLeft;
    for (int i = 0; i < settings.columns.size(); ++i) {
        const double w = settings.shownWidth(i);
        l.m_columnX << x;
        l.m_columnW << w;
        l.m_columnShown << settings.columns.at(i).shown;
        if (settings.columns.at(i).shown)
            x += w + 1;
    }

    l.m_title = model.name + tt(QStringLiteral("对账单"));
    l.m_period = tt(QStringLiteral("账期")) + tt(QStringLiteral("：")) + model.timeScopeStr();
    const QString trade = Language::trans(model.totalTitle);
    const QString money = Language::trans(model.moneyTitle);
    // The order matters: paint gives the fourth entry the debt font and colour.
    l.m_summary = {
        {tt(QStringLiteral("上期欠款")), roundToCurrency(model.prevDebt)},
        {tt(QStringLiteral("本期")) + u' ' + trade, roundToCurrency(model.currTotal)},
        {tt(QStringLiteral("本期")) + u' ' + money, roundToCurrency(model.currMoney)},
        {tt(QStringLiteral("本期欠款")), roundToCurrency(model.currDebt)},
    };

    // A row's position in this list is its place in the image, so rows have to be appended in the
    // order they are drawn.
    StatementGridRow header{StatementRowKind::Header, {}, {}, false};
    for (const StatementColumn &c : settings.columns)
        header.cells << c.title;
    l.m_rows << header;
    for (const StatementDetailDataBillList &bill : model.billList) {
        l.m_rows << StatementGridRow{StatementRowKind::Bill, billCells(bill, simple), {}, false};
        const int lines = int(bill.detail.size());
        // With 99 goods lines all are drawn and the last one closes the block. With 100, the first
        // 99 are drawn, none is marked as last, and the note row below draws the closing line
        // instead.
        for (int i = 0; i < lines && i < kShownGoodsLines; ++i)
            l.m_rows << StatementGridRow{StatementRowKind::Goods, goodsCells(bill.detail.at(i)), {}, i == lines - 1};
        if (lines > kShownGoodsLines)
            l.m_rows << StatementGridRow{
                StatementRowKind::GoodsNote, {}, tt(QStringLiteral("本单明细超过100行,超出部分已省略")), true};
    }
    // Exactly 100 bills also bring the note, since the count alone cannot tell whether older ones
    // exist.
    if (model.billList.size() >= kFullPage)
        l.m_rows << StatementGridRow{
            StatementRowKind::CountNote,
            {},
            ttArgs(QStringLiteral("提示：最多只能显示近期 %s 张历史单据数据..."), {QString::number(kFullPage)}),
            true};
    // One empty text per column, then the sums at the indexes of amount, money and debt. In simple
    // mode index 6 sums writeMoney, to agree with the bill cells above it.
    QStringList totals(StatementPreviewSettings::kColumnCount);
    totals[0] = tt(QStringLiteral("合计"));
    totals[5] = roundToTotal(model.currTotal);
    totals[6] = roundToTotal(simple ? model.writeMoneySum : model.currMoney);
    totals[7] = roundToTotal(model.currDebt);
    l.m_rows << StatementGridRow{StatementRowKind::Totals, totals, {}, true};

    // These have to be the fonts that paint draws with, or the texts would not fit their boxes.
    // The bold debt font sets the height for all four amounts.
    const QFontMetricsF title(st.title), period(st.period), caption(st.caption), amount(st.debtAmount), firmFm(st.firm);
    double y = 20;
    l.m_titleTop = y;
    l.m_titleHeight = title.height();
    y += l.m_titleHeight + 5;
    l.m_periodTop = y;
    l.m_periodHeight = period.height();
    y += l.m_periodHeight + 20;
    l.m_summaryTop = y;
    l.m_captionHeight = caption.height();
    l.m_summaryHeight = caption.height() + amount.height();
    y += l.m_summaryHeight + 20;
    l.m_gridTop = y;
    y += l.m_rows.size() * st.rowHeight;
    l.m_firm = firm;
    if (settings.showFirm) {
        // A gap of 10 above two lines of text; paint skips the same 10 before the first line.
        const double h = 10 + 2 * firmFm.height();
        l.m_firmRect = QRectF(l.m_gridLeft, y, l.m_gridWidth, h);
        l.m_firmAlign = settings.align == 0 ? Qt::AlignLeft : settings.align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        y += h;
    }
    l.m_height = y + 20;
    return l;
}

// The row is not checked here; cellRect checks it first, and paint passes only rows within the
// list.
QRectF StatementPreviewLayout::rowRect(int row) const
{
    return QRectF(m_gridLeft, m_gridTop + row * m_style.rowHeight, m_gridWidth, m_style.rowHeight);
}

QRectF StatementPreviewLayout::cellRect(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columnX.size())
        return {};
    const QRectF r = rowRect(row);
    const StatementRowKind kind = m_rows.at(row).kind;
    // A note row answers for column 0 even when that column is hidden. Its cell stops one pixel
    // short of the grid's right edge, where paintRow draws the vertical line.
    if (kind == StatementRowKind::GoodsNote || kind == StatementRowKind::CountNote)
        return column == 0 ? QRectF(r.left(), r.top(), qMax(0.0, r.width() - 1), r.height()) : QRectF();
    return QRectF(m_columnX.at(column), r.top(), m_columnW.at(column), r.height());
}

// Uses the given font for measuring only. The painter must already have the same font set, or
// centring and cutting would not match the drawn text.
void StatementPreviewLayout::paintCellText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font,
                                           const QColor &color) const
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const QFontMetricsF fm(font);
    const double avail = rect.width() - 2 * m_style.cellPadding;
    const double advance = fm.horizontalAdvance(text);
    p.setPen(color);
    // Text is placed by its baseline, which lies this far below the centre of the line: with
    // ascent 10 and descent 3 it is 3.5.
    const double centreShift = (fm.ascent() - fm.descent()) / 2;
    if (advance <= avail) {
        p.drawText(QPointF(rect.center().x() - advance / 2, rect.center().y() + centreShift), text);
        return;
    }
    // Two lines at most: the first as far as it wraps, the rest cut with an ellipsis.
    QTextLayout wrap(text, font);
    QTextOption option;
    // Breaking anywhere as a fallback lets a long bill number without spaces fill the first line
    // as well.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrap.setTextOption(option);
    wrap.beginLayout();
    QTextLine first = wrap.createLine();
    first.setLineWidth(qMax(1.0, avail));
    wrap.endLayout();
    const int split = first.textStart() + first.textLength();
    const QString line1 = text.left(split).trimmed();
    const QString line2 = fm.elidedText(text.mid(split).trimmed(), Qt::ElideRight, qMax(1.0, avail));
    // In a bill cell 25 high the step is at most 11.5, less than the font height when the font is
    // taller. The two lines then move closer together so that both stay in the cell.
    const double step = qMin(fm.height(), (rect.height() - 2) / 2);
    const double top = rect.top() + (rect.height() - 2 * step) / 2;
    const QStringList lines{fm.elidedText(line1, Qt::ElideRight, qMax(1.0, avail)), line2};
    p.save();
    // Tightened lines can reach past the cell, so drawing is clipped to it. Intersecting keeps the
    // caller's clip in force, and restore removes this one for the next cell.
    p.setClipRect(rect, Qt::IntersectClip);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const double w = fm.horizontalAdvance(lines.at(i));
        p.drawText(QPointF(rect.center().x() - w / 2, top + i * step + step / 2 + centreShift), lines.at(i));
    }
    p.restore();
}

void StatementPreviewLayout::paintRow(QPainter &p, int row) const
{
    const StatementImageStyle &st = m_style;
    const StatementGridRow &r = m_rows.at(row);
    const QRectF box = rowRect(row);
    if (r.kind == StatementRowKind::GoodsNote || r.kind == StatementRowKind::CountNote) {
        const QRectF cell = cellRect(row, 0);
        paintCellText(p, cell, r.note, st.cell, r.kind == StatementRowKind::GoodsNote ? st.note : st.secondaryText);
        // For QRectF the right and bottom are the true edges, so the vertical line lies in the
        // pixel the cell left free and the horizontal one in the last pixel of the row.
        p.fillRect(QRectF(cell.right(), box.top(), 1, box.height()), st.line);
        p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), st.line);
        return;
    }
    const bool header = r.kind == StatementRowKind::Header;
    // Goods lines before the last one have no line under them, so a bill's goods read as one
    // block.
    const bool greyBottom = r.kind != StatementRowKind::Goods || r.lastGoods;
    for (int c = 0; c < m_columnW.size(); ++c) {
        const double w = m_columnW.at(c);
        if (!m_columnShown.at(c))
            continue;
        const QRectF cell(m_columnX.at(c), box.top(), w, box.height());
        if (header) {
            p.fillRect(cell, st.headerFill);
            // Cells draw only their right and bottom edges, so the header adds the top edge of the
            // grid. The extra pixel of width covers the gap between columns and keeps the line
            // unbroken.
            p.fillRect(QRectF(cell.left(), cell.top(), w + 1, 1), st.line);
        }
        if (c < r.cells.size())
            paintCellText(p, cell.adjusted(0, header ? 1 : 0, 0, -1), r.cells.at(c), st.cell, st.text);
        p.fillRect(QRectF(cell.right(), cell.top(), 1, cell.height()), st.line);
        if (greyBottom)
            p.fillRect(QRectF(cell.left(), cell.bottom() - 1, w + 1, 1), st.line);
    }
}

void StatementPreviewLayout::paint(QPainter &p, const QRectF &clip) const
{
    const StatementImageStyle &st = m_style;
    const QRectF image(0, 0, m_width, m_height);
    // Limiting the clip to the image lets a caller pass a larger area without anything being
    // filled outside it.
    const QRectF area = clip.intersected(image);
    if (area.isEmpty())
        return;
    p.fillRect(area, st.background);

    const auto centred = [&](const QRectF &r, const QString &text, const QFont &font, const QColor &color,
                             Qt::Alignment align = Qt::AlignCenter) {
        if (!r.intersects(area))
            return;
        p.setFont(font);
        p.setPen(color);
        p.drawText(r, int(align) | Qt::TextSingleLine, text);
    };
    p.setFont(st.title);
    centred(QRectF(0, m_titleTop, m_width, m_titleHeight), m_title, st.title, st.text);
    centred(QRectF(0, m_periodTop, m_width, m_periodHeight), m_period, st.period, st.secondaryText);
    const double cellW = m_gridWidth / 4;
    for (int i = 0; i < m_summary.size(); ++i) {
        const double left = m_gridLeft + i * cellW;
        const bool debt = i == 3;
        centred(QRectF(left, m_summaryTop, cellW, m_captionHeight), m_summary.at(i).first, st.caption,
                st.secondaryText);
        centred(QRectF(left, m_summaryTop + m_captionHeight, cellW, m_summaryHeight - m_captionHeight),
                m_summary.at(i).second, debt ? st.debtAmount : st.amount, debt ? st.debt : st.text);
    }

    if (!m_rows.isEmpty()) {
        const double rowH = st.rowHeight;
        // Floor matters above the grid: an area ending 5 pixels over it gives -1 as the last row
        // and nothing is drawn, where plain truncation would give row 0. With the grid at 160, an
        // area from 200 to 300 draws rows 1 to 5.
        const int first = qMax(0, int(std::floor((area.top() - m_gridTop) / rowH)));
        const int last = qMin(int(m_rows.size()) - 1, int(std::floor((area.bottom() - m_gridTop) / rowH)));
        if (first <= last) {
            // paintCellText relies on this font being set for all the rows.
            p.setFont(st.cell);
            const double top = m_gridTop + first * rowH;
            // The left edge of the grid, which no cell draws, as one strip along the rows in view.
            p.fillRect(QRectF(m_gridLeft - 1, top, 1, (last - first + 1) * rowH), st.line);
            for (int row = first; row <= last; ++row)
                paintRow(p, row);
        }
    }

    // The rectangle stays empty when the firm block is switched off, so this test also stands for
    // that setting.
    if (!m_firmRect.isEmpty() && m_firmRect.intersects(area)) {
        const QFontMetricsF fm(st.firm);
        const QRectF lines = m_firmRect.adjusted(0, 10, 0, 0);
        centred(QRectF(lines.left(), lines.top(), lines.width(), fm.height()), m_firm.name, st.firm, st.text,
                m_firmAlign | Qt::AlignVCenter);
        centred(QRectF(lines.left(), lines.top() + fm.height(), lines.width(), fm.height()), m_firm.tel, st.firm,
                st.text, m_firmAlign | Qt::AlignVCenter);
    }
}
