/*
 * Loads one partner's statement from a single report endpoint and shapes it as appended pages, as
 * flat grid rows or as a spreadsheet. loadList keeps its place in page, noMore and loading, while
 * loadDesktopList takes its page from the caller; both rebuild params and store the totals through
 * applyTotals. exportExcel runs loadList to the end on a second StatementModel and turns that
 * copy's billList into rows with excelRows. After awaiting a page, the loaders check that the
 * model still exists before touching its members. A mini-program card for sharing the statement is
 * built here too.
 */
#include "model/statement_model.h"

#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/report_model.h"
#include "network/api_request.h"
#include "network/server_area.h"
#include "services/image_utils.h"
#include "util/picture_suffix.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QSet>
#include <QStringList>
#include <QUuid>

namespace {

// "group" marks the entries that gather bills by period. setSortType copies it into the model, and
// loadList then sends the entry's key as "group_key" instead of as the sort field.
Json entry(const QString &title, const QString &tips, const char *key, bool group)
{
    return Json{{"title", title.toStdString()}, {"tips", tips.toStdString()}, {"key", key}, {"group", group}};
}

// The bill's period label under the chosen grouping.
QString periodLabel(const QString &sortKey, const QString &date, const QString &groupKey)
{
    // The bill's date supplies what stands before the server's group key. Grouped by week, a bill
    // of 2024-03-05 with key 10 is labelled "2024第10周".
    QString pattern;
    QString suffix;
    if (sortKey == u"day") {
        pattern = QStringLiteral("yyyy-MM");
        suffix = QStringLiteral("日");
    } else if (sortKey == u"week") {
        pattern = QStringLiteral("yyyy第");
        suffix = QStringLiteral("周");
    } else if (sortKey == u"month") {
        pattern = QStringLiteral("yyyy");
        suffix = QStringLiteral("月");
    } else if (sortKey == u"quarter") {
        pattern = QStringLiteral("yyyy第");
        suffix = QStringLiteral("季");
    } else if (sortKey == u"year") {
        // The key alone names the year, so the bill's date is not needed: 2024 gives "2024年".
        return groupKey + QStringLiteral("年");
    } else {
        // An ungrouped load passes an empty sortKey and ends here. Its bills get an empty label,
        // for which excelRows writes no group row.
        return {};
    }
    QString prefix;
    // An empty or unreadable date only drops the prefix, leaving for example "10周".
    const auto read = strToDate(date);
    if (read && read.value())
        prefix = formatDate(*read.value(), pattern);
    return prefix + groupKey + suffix;
}

// A date text rewritten in a pattern; empty when missing, empty or unreadable.
QString rewritten(const std::optional<QString> &text, const QString &pattern)
{
    if (!text || text->isEmpty())
        return {};
    const auto out = timeStrToDate(*text, pattern);
    return out ? out.value() : QString();
}

ExcelCell numberCell(const std::optional<double> &value)
{
    if (!value)
        return {};
    return *value;
}

} // namespace

StatementModel::StatementModel(qint64 id, QString partnerName) : tpId(id), name(std::move(partnerName))
{
    // The first entry matches the field defaults (index 0, key "date", not grouped), so no
    // setSortType call is needed here. Calling it with 0 would flip the direction to ascending.
    sortList = {
        entry(tt("排序-日期"), tt("按单据业务日期排序"), "date", false),
        entry(tt("排序-金额"), tt("按单据交易总额排序"), "total", false),
        entry(tt("排序-欠款"), tt("按单据应收总额-已收金额排序"), "debt", false),
        entry(tt("分期-日"), tt("按单据业务日期分组统计"), "day", true),
        entry(tt("分期-周"), tt("按单据业务周分组统计"), "week", true),
        entry(tt("分期-月"), tt("按单据业务月分组统计"), "month", true),
        entry(tt("分期-季"), tt("按单据业务季分组统计"), "quarter", true),
        entry(tt("分期-年"), tt("按单据业务年分组统计"), "year", true),
    };
}

void StatementModel::setSortType(int index)
{
    // An index outside the table changes nothing. A valid one leaves the loaded bills and the
    // paging alone, so the caller has to follow with loadList(true); otherwise pages in the new
    // order are appended to bills in the old one.
    if (index < 0 || index >= sortList.size())
        return;
    // Reads the old sortIndex, so it must precede the assignment. From the initial state, choosing
    // 0 gives ascending dates, and choosing 3 afterwards gives day groups, descending.
    sortAsc = index == sortIndex ? !sortAsc : false;
    sortIndex = index;
    sortKey = QString::fromStdString(sortList[index].value("key", std::string()));
    group = sortList[index].value("group", false);
}

QString StatementModel::timeScopeStr() const
{
    if (!startDate || !endDate)
        return tt(QStringLiteral("全部时间"));
    return timeToDate(startDate) + QStringLiteral(" ~ ") + timeToDate(endDate);
}

void StatementModel::addPagingFlags()
{
    // Flags are sent only when set, and nothing here removes one, so params must have been
    // assigned afresh by the caller.
    if (containDetail)
        params["has_goods"] = true;
    if (hasSpec)
        params["has_spec"] = true;
    if (simpleMode)
        params["simple_mode"] = true;
}

void StatementModel::addRangeAndPartner()
{
    // Both bounds always travel; one not set goes as the key without a value.
    params["start_date"] = queryTime(startDate);
    params["end_date"] = queryTime(endDate);
    params["tp_id"] = tpId;
}

void StatementModel::applyTotals(const StatementDetailData &data)
{
    // An answer without a figure counts it as 0.
    prevDebt = data.prevDebt.value_or(0.0);
    currTotal = data.currTotal.value_or(0.0);
    currMoney = data.currMoney.value_or(0.0);
    // Only the accumulated debt is rounded on arrival: with two decimals 12.3456 is kept as 12.35.
    // The other three figures stay as the server sent them.
    currDebt = roundTo(data.currDebt.value_or(0.0), ReportQuery::totalDecimals());
}

QCoro::Task<void> StatementModel::loadList(bool refresh, LoadOptions options)
{
    // This comes before the refresh handling, so a refresh asked for during a running load is
    // dropped, not queued.
    if (loading)
        co_return;
    if (noMore && !refresh)
        co_return;
    // The list is emptied before the request goes out. If that request fails, the list stays empty
    // at page 1 and the next call asks for the first page again.
    if (refresh) {
        billList.clear();
        page = 1;
        noMore = false;
    }
    loading = true;
    params = Json{{"page", page}, {"page_size", options.pageSize.value_or(pageSize)}};
    // Stored in the field so that the following pages ask for the same detail without being told
    // again.
    if (options.containDetail)
        containDetail = *options.containDetail;
    addPagingFlags();
    addRangeAndPartner();
    if (options.q)
        q = *options.q;
    if (!q.isEmpty())
        params["q"] = q.toStdString();
    // Picking weeks sends "group_key" as "week" and sorts by "date"; picking amounts sends "none"
    // and sorts by "total". An empty sortKey sends neither.
    if (!sortKey.isEmpty()) {
        // Grouped, the key names the groups and the bills within them go by date.
        addSort(params, sortAsc, group ? QStringLiteral("date") : sortKey);
        params["group_key"] = group ? sortKey.toStdString() : "none";
    }
    // The labels follow the grouping this page was asked with, whatever the user picks meanwhile.
    const QString groupedBy = group ? sortKey : QString();
    // Depends on the option of this call, not on the containDetail field, so later pages that
    // merely inherit the setting open no waiting box.
    const bool showsLoading = options.containDetail.value_or(false);
    if (showsLoading)
        uiShowLoading();

    // Taken before the wait, because the model can be destroyed while the request is out and no
    // member may be touched after that. The watch itself lives in the coroutine frame and can
    // still be asked.
    const Alive alive = m_life.watch();
    const auto answer = co_await apiRequest<StatementDetailEntity>(
        Method::GET, QStringLiteral("report/statement/detail"), params, std::nullopt, {.limitTimeOut = false});
    if (!alive) {
        // The waiting box is the window's, not the statement's: it must not stay up for a
        // statement that has gone.
        if (showsLoading)
            uiDismissToasts();
        co_return;
    }
    if (answer.ok && answer.data) {
        const StatementDetailData data = dataRecord(answer).value_or(StatementDetailData{});
        applyTotals(data);
        QList<StatementDetailDataBillList> bills = data.billList.value_or(QList<StatementDetailDataBillList>{});
        writeMoneySum = 0;
        for (StatementDetailDataBillList &bill : bills) {
            writeMoneySum += bill.writeMoney;
            // Replaces the server's key with the display label. Each bill must pass through here
            // only once, before it joins billList, since a second pass would put the prefix on
            // again.
            bill.groupKey = periodLabel(groupedBy, bill.date, bill.groupKey.value_or(QString()));
        }
        billList.append(bills);
        // Moves on only after a successful answer, so a failed page is asked for again by the next
        // call, and exportExcel recognises a failure by the unchanged number. With 20 per page and
        // 40 bills, two full pages leave noMore false and the empty third sets it.
        ++page;
        // Measured against the field: a call with its own page size still ends on a short page.
        if (bills.size() < pageSize)
            noMore = true;
    }
    // The export's own list opened no waiting box and closes none of the screen's.
    if (!m_sheetCopy || showsLoading)
        uiDismissToasts();
    // Also reached after a failed request; left set, it would turn every later call away at the
    // top.
    loading = false;
}

QCoro::Task<QList<StatementDetailDataBillList>> StatementModel::loadDesktopList(std::optional<bool> asc,
                                                                                std::optional<QString> sortField,
                                                                                int pageNo, int size,
                                                                                QString searchText)
{
    // The page is the caller's and the rows are returned, so billList, page and noMore are not
    // touched. Sort, search and totals in the model are overwritten.
    params = Json{{"page", pageNo}, {"page_size", size}, {"group_key", "none"}};
    addPagingFlags();
    // The grid is flat. Clearing this matters beyond the request: exportExcel copies group and
    // sortKey, and a grid column left marked as a group would go out as a "group_key".
    group = false;
    // Field and direction count only together; otherwise the newest dates come first. The outcome
    // is kept in the fields so that an export follows the grid's order.
    if (asc && sortField) {
        sortKey = *sortField;
        sortAsc = *asc;
        addSort(params, asc, sortField);
    } else {
        sortKey = QStringLiteral("date");
        sortAsc = false;
        addSort(params, false, sortKey);
    }
    addRangeAndPartner();
    // Remembered for the export as well. An empty text clears the former search.
    q = searchText;
    if (!q.isEmpty())
        params["q"] = q.toStdString();

    const Alive alive = m_life.watch();
    const auto answer = co_await apiRequest<StatementDetailEntity>(
        Method::GET, QStringLiteral("report/statement/detail"), params, std::nullopt, {.limitTimeOut = false});
    if (!alive)
        co_return QList<StatementDetailDataBillList>{};
    // A failed request gives an empty page, just like a statement without bills, and leaves the
    // earlier totals standing.
    if (!answer.ok || !answer.data)
        co_return QList<StatementDetailDataBillList>{};
    const StatementDetailData data = dataRecord(answer).value_or(StatementDetailData{});
    applyTotals(data);
    QList<StatementDetailDataBillList> bills = data.billList.value_or(QList<StatementDetailDataBillList>{});
    const QString dateFormat = TimeUtils::dateFormat();
    const QString dateTimeFormat = TimeUtils::dateTimeFormat();
    for (StatementDetailDataBillList &bill : bills) {
        // From here on the dates are display text in the configured formats; one that cannot be
        // read becomes blank.
        bill.date = rewritten(bill.date, dateFormat);
        bill.accountTime = rewritten(bill.accountTime, dateTimeFormat);
    }
    if (!containDetail)
        co_return bills;

    const bool codeBeforeName = BaseField::codeBeforeName();
    QList<StatementDetailDataBillList> rows;
    for (const StatementDetailDataBillList &bill : bills) {
        rows.append(bill);
        const qint64 typeId = bill.typeId.optional().value_or(0);
        const bool noDebt = typeId == 3 || typeId == 6 || simpleMode;
        for (const StatementDetailDataBillListDetail &line : bill.detail) {
            // A goods line borrows the bill's row type so that the grid shows both in the same
            // columns. Its date holds the name or the code and its accountTime the specification,
            // so neither may be parsed as a time.
            StatementDetailDataBillList row;
            row.code = codeBeforeName ? line.code : line.name;
            row.date = codeBeforeName ? line.name : line.code;
            row.accountTime = line.specName;
            row.unitName = line.unitName;
            row.qty = line.qty;
            row.price = line.price;
            row.finalTotal = line.total.value_or(0.0);
            row.cashMoney = line.cash.value_or(0.0);
            row.typeId = typeId;
            // A line of 100 with 30 paid shows 70, or 0 where noDebt holds.
            row.debtMoney = noDebt ? 0.0 : line.total.value_or(0.0) - line.cash.value_or(0.0);
            row.writeMoney = 0;
            row.billSettle = 0;
            rows.append(row);
        }
        // The server sends at most 99 lines of a bill; a full set means some were left out.
        if (bill.detail.size() == 99) {
            // The note sits in the date column, among the names or codes of the lines above it.
            StatementDetailDataBillList note;
            note.typeId = typeId;
            note.date = tt(QStringLiteral("已省略超过100行的数据...."));
            note.debtMoney = 0.0;
            note.qty = 0.0;
            note.price = 0.0;
            rows.append(note);
        }
    }
    // There can be more rows than the page size: a bill with three goods lines takes four. The
    // number of rows therefore does not tell whether this was the last page.
    co_return rows;
}

QList<ExcelRow> StatementModel::excelRows()
{
    QStringList dates;
    for (const StatementDetailDataBillList &bill : billList) {
        // A date that cannot be read counts as now, like an empty one.
        dates << (strToDate(bill.date).ok() ? bill.date : QString());
    }
    const auto minDate = TimeUtils::getBillMinDate(dates);
    const auto maxDate = TimeUtils::getBillMaxDate(dates);
    // Must be set before the title row calls timeScopeStr. A failed result and a missing date both
    // leave the bound empty, and the title then shows the text for all time.
    startDate = minDate ? minDate.value() : std::nullopt;
    endDate = maxDate ? maxDate.value() : std::nullopt;

    const QString money = tt(moneyTitle);
    const QString blank = QString();
    QList<ExcelRow> rows;
    rows << ExcelRow{name, timeScopeStr() + QStringLiteral(" ") + tt(QStringLiteral("对账单"))};
    rows << ExcelRow{blank};
    rows << ExcelRow{tt(QStringLiteral("上期欠款")), tt(QStringLiteral("本期")) + QStringLiteral(" ") + tt(totalTitle),
                     tt(QStringLiteral("本期")) + QStringLiteral(" ") + money, tt(QStringLiteral("累计欠款"))};
    rows << ExcelRow{roundToCurrency(prevDebt), roundToCurrency(currTotal), roundToCurrency(currMoney),
                     roundToCurrency(currDebt)};
    rows << ExcelRow{blank};

    ExcelRow titles{tt(QStringLiteral("日期")), tt(QStringLiteral("项目")),
                    tt(QStringLiteral("编号")), tt(QStringLiteral("下单时间")),
                    tt(QStringLiteral("数量")), tt(QStringLiteral("均价")),
                    tt(QStringLiteral("金额")), money};
    if (simpleMode)
        titles << QStringLiteral("核销");
    titles << tt(QStringLiteral("欠款")) << tt(QStringLiteral("摘要")) << tt(QStringLiteral("备注"));
    rows << titles;

    const qsizetype width = titles.size();
    // Columns count from 0: the eight fixed titles fill 0 to 7, so the debt stands at 8, or at 9
    // behind the extra simple-mode column. This and the fixed 6 and 7 of the group row must follow
    // any change to the title order.
    const qsizetype debtColumn = simpleMode ? 9 : 8;
    const int totalDecimals = ReportQuery::totalDecimals();
    const QString timeFormat = TimeUtils::timeFormat();
    QSet<QString> groupsSeen;
    for (const StatementDetailDataBillList &bill : billList) {
        const QString groupKey = bill.groupKey.value_or(QString());
        // A group's row goes in ahead of its first bill and takes its sums from that bill; nothing
        // is added up here. Later bills with the same label write no further group row.
        if (!groupKey.isEmpty() && !groupsSeen.contains(groupKey)) {
            groupsSeen.insert(groupKey);
            const double sumTotal = bill.sumFinalTotal.value_or(0.0);
            const double sumCash = bill.sumCashMoney.value_or(0.0);
            // Filled to the full width first, so that the cells below can be set by index.
            ExcelRow groupRow(width, ExcelCell(QString()));
            groupRow[0] = groupKey;
            groupRow[6] = sumTotal;
            groupRow[7] = sumCash;
            // Rounded because subtracting doubles leaves a remainder: 0.3 - 0.1 gives
            // 0.19999999999999998.
            groupRow[debtColumn] = roundTo(sumTotal - sumCash, totalDecimals);
            rows << ExcelRow{blank} << groupRow << ExcelRow{blank};
        }

        const qint64 typeId = bill.typeId.optional().value_or(0);
        // A type without a configuration leaves the name blank, and the constant lookup adds no
        // entry to the shared map.
        const auto config = Firm::billConfigList.constFind(typeId);
        const QString typeName =
            config != Firm::billConfigList.constEnd() ? config->typeName.value_or(QString()) : QString();
        ExcelRow row{bill.date,
                     typeName,
                     bill.code.value_or(QString()),
                     rewritten(bill.accountTime, timeFormat),
                     numberCell(bill.qty),
                     numberCell(bill.price),
                     bill.finalTotal,
                     bill.cashMoney};
        // Has to follow the same condition as the titles, or the debt, summary and comment cells
        // slip one column to the left.
        if (simpleMode)
            row << bill.writeMoney;
        row << numberCell(bill.debtMoney) << bill.summary << bill.comment;
        rows << row;

        if (!containDetail)
            continue;
        for (const StatementDetailDataBillListDetail &line : bill.detail) {
            // The four blanks put a finance line's figure in column 7, under the money title,
            // whereas the total of a goods line below lands in column 6, under the amount.
            if (BT::isFinanceBill(typeId)) {
                rows << ExcelRow{blank, line.code, line.name, blank, blank, blank, blank, numberCell(line.total)};
            } else {
                // Quantity and unit are joined into one text, so this cell is not a number, unlike
                // the quantity of the bill's own row.
                NumToStrOpts qtyText;
                qtyText.len = BillMath::qtyDecimals();
                rows << ExcelRow{blank,
                                 line.code,
                                 line.name,
                                 line.specName,
                                 numToStr(NumArg(line.qty), qtyText) + line.unitName,
                                 numberCell(line.price),
                                 numberCell(line.total)};
            }
        }
    }
    return rows;
}

QCoro::Task<void> StatementModel::exportExcel()
{
    // The sheet loads its own full list on a copy of the statement's choices, so that the screen's
    // paging, bills and period stay as they are, and a load of the screen running meanwhile
    // neither stops it nor leaves it with the bills loaded so far.
    StatementModel sheet(tpId, name);
    // A new field that affects the query or the rows has to be copied here too, or the sheet
    // silently uses its default. Paging state and billList are not copied, so the copy starts
    // empty at page 1.
    sheet.email = email;
    sheet.sortAsc = sortAsc;
    sheet.containDetail = containDetail;
    sheet.hasSpec = hasSpec;
    sheet.simpleMode = simpleMode;
    sheet.startDate = startDate;
    sheet.endDate = endDate;
    sheet.moneyTitle = moneyTitle;
    sheet.totalTitle = totalTitle;
    sheet.q = q;
    sheet.sortKey = sortKey;
    sheet.group = group;
    sheet.sortIndex = sortIndex;
    sheet.pageSize = kExportPageSize;
    sheet.m_sheetCopy = true;
    // Watches this model, not the copy: the copy lives in this coroutine's frame and outlasts its
    // own loads, while this one may vanish during any of them, and name is still read below.
    const Alive alive = m_life.watch();
    // 12000 bills come as 9999 and 2001, and the short second page ends the loop.
    while (!sheet.noMore) {
        const int before = sheet.page;
        co_await sheet.loadList(sheet.page == 1);
        if (!alive)
            co_return;
        // A page that did not come (the client has told why) writes no sheet of a part.
        if (sheet.page == before)
            co_return;
    }
    QList<ExcelRow> rows = sheet.excelRows();
    // The random id gives each export a file name of its own, so repeated exports of one partner
    // do not collide.
    const QString fileName = name + QStringLiteral(" ") + tt(QStringLiteral("对账单")) + QStringLiteral(" ") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces);
    // No member is used after this wait, so no further check of alive is needed.
    co_await ExcelModel::exportExcelFile(fileName, std::move(rows));
}

StatementShareCard StatementModel::shareCard() const
{
    StatementShareCard card;
    // An unset firm or owner id leaves its parameter empty, as in "firmId=&server=". The four
    // texts are filled in by a single arg call, so a percent sign inside one of them is not taken
    // for a placeholder.
    card.pagePath =
        QStringLiteral("pages/home/index?firmId=%1&server=%2&ownerId=%3&statementId=%4")
            .arg(Firm::data.firmId ? QString::number(*Firm::data.firmId) : QString(), ServerArea::currArea().server,
                 Firm::data.ownerId ? QString::number(*Firm::data.ownerId) : QString(), QString::number(tpId));
    card.imageUrl = ImageUtils::imageUrl(QStringLiteral("/sys/share/statement_share.jpg"), kLargeSuffix);
    card.title = Firm::data.firmName + tt(QStringLiteral("向你分享对账单"));
    card.description = tt(QStringLiteral("点击查看详情"));
    return card;
}

QCoro::Task<void> StatementModel::shareWechat()
{
    const StatementShareCard card = shareCard();
    co_await CommonModel::shareMiniProgramCard(card.title, card.description, card.pagePath, card.imageUrl);
}
