/*
 * Turns report requests into GET queries and their answers into lists or records. The subject
 * totals are the one stateful part: getFinanceTotal stores the chosen institution and period,
 * reads the pages one after another and hands the collected rows to sortTotals, which replaces the
 * four lists, their sums, the profit and the equity, then emits changed(). The other operations
 * are static, so they touch no object state and hand their result straight to the caller. Optional
 * filters are left out of a query when not given, except for the trend dates, which travel as
 * null.
 */
#include "model/finance_model.h"

#include "model/bill/bill_math.h"
#include "network/api_request.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QStringList>

namespace {

// Day start of the start and day end of the end, each only when given.
void addDayRange(Json &query, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    if (start)
        query["start_time"] = queryTime(TimeUtils::dayStart(*start));
    // An end that holds midnight at the start of a day still covers that whole day, because it is
    // moved to the day's end here.
    if (end)
        query["end_time"] = queryTime(TimeUtils::dayEnd(*end));
}

// a - b in exact decimal arithmetic; the binary difference if either is not finite.
double exactDifference(double a, double b)
{
    // In binary 0.3 - 0.1 comes out as 0.19999999999999998; decimal arithmetic gives 0.2, which is
    // what a statement has to show.
    const Result<double> d = NumUtil::subtract(a, b);
    return d.ok() ? *d : a - b;
}

// The statement's lines come a page of this many at a time.
constexpr qsizetype kTotalPageSize = 40;

// The same subjects of the same institutions in the same order.
bool samePage(const QList<FinanceTotalData> &a, const QList<FinanceTotalData> &b)
{
    // Equal sizes are settled first, so the loop can index both lists with one counter. Two empty
    // pages count as the same.
    if (a.size() != b.size())
        return false;
    // Amounts are left out of the comparison: a figure that moved between two requests must not
    // make a repeated page look new.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].subjectCode != b[i].subjectCode || a[i].shopId != b[i].shopId)
            return false;
    return true;
}

} // namespace

// A shopId of 0 lifts the restriction to one institution, while none keeps the stored one. The
// dates are sent with the time of day they hold, not widened to whole days as the cash reports do.
QCoro::Task<void> FinanceModel::getFinanceTotal(bool noDate, std::optional<QDateTime> end,
                                                std::optional<qint64> shopId, std::optional<QDateTime> start)
{
    // Stored before the first request goes out, so the getters already tell the new selection
    // while the lists still hold the earlier figures.
    if (shopId)
        m_shopId = *shopId;
    if (start)
        m_startTime = start;
    if (end)
        m_endTime = end;

    Json query = Json::object();
    query["type"] = m_type.toStdString();
    query["page"] = 1;
    query["page_size"] = kTotalPageSize;
    if (m_shopId != 0)
        query["shop_id"] = m_shopId;
    if (!noDate) {
        if (m_startTime)
            query["start_time"] = queryTime(*m_startTime);
        if (m_endTime)
            query["end_time"] = queryTime(*m_endTime);
    }
    // Taken before the first co_await, because the object may be destroyed while an answer is
    // awaited. After each wait the loop checks it before going on; from the last check to
    // sortTotals there is no further wait, so the members can be used there.
    const Alive alive = m_life.watch();
    // Every page is read before anything is summed: totals of the first page alone would be
    // plainly wrong for a firm with more subjects. A page shorter than asked is the last.
    QList<FinanceTotalData> rows;
    QList<FinanceTotalData> previous;
    // With 95 subjects the pages hold 40, 40 and 15 lines and the third ends the loop. With
    // exactly 80 a third request is needed, whose empty page is the short one.
    for (qint64 page = 1;; ++page) {
        query["page"] = page;
        const auto answer =
            co_await apiRequest<FinanceTotalEntity>(Method::GET, QStringLiteral("report/finance/total"), query);
        if (!alive)
            co_return;
        // A failed page keeps the figures as they were: a part of the lines would sum wrong.
        if (!answer.ok)
            co_return;
        // The comparison has to come before the append, or a repeated page would be summed twice.
        QList<FinanceTotalData> lines = dataList(answer);
        // A server that ignores the page answers the same lines again: they are in already.
        if (page > 1 && samePage(lines, previous))
            break;
        // Measured before the lines are moved into previous, which leaves the list without
        // dependable content.
        const bool last = lines.size() < kTotalPageSize;
        rows.append(lines);
        if (last)
            break;
        previous = std::move(lines);
    }
    sortTotals(std::move(rows));
}

// Rebuilds all figures from the given rows alone; nothing of an earlier call is added to. The rows
// come by value because missing totals are filled in on the way.
void FinanceModel::sortTotals(QList<FinanceTotalData> rows)
{
    m_incomeList.clear();
    m_expenseList.clear();
    m_assetList.clear();
    m_liabilityList.clear();
    double income = 0;
    double expense = 0;
    double asset = 0;
    double liability = 0;
    for (FinanceTotalData &row : rows) {
        // A missing total becomes 0, so the listed row shows a number and the dereference below
        // has a value.
        if (!row.total)
            row.total = 0.0;
        const QString code = row.subjectCode.value_or(QString());
        const double total = *row.total;
        // The code's leading digits choose the group: 6001 is income, 6401 expense, 1001 an asset
        // and 2202 a liability. A code that fits none of the four, an absent one included, enters
        // neither a list nor a sum.
        if (code.startsWith(QLatin1String("60"))) {
            m_incomeList.append(row);
            income += total;
        } else if (code.startsWith(QLatin1String("64"))) {
            m_expenseList.append(row);
            expense += total;
        } else if (code.startsWith(u'1')) {
            m_assetList.append(row);
            asset += total;
        } else if (code.startsWith(u'2')) {
            m_liabilityList.append(row);
            liability += total;
        }
    }
    m_incomeTotal = BillMath::roundTotal(income);
    m_expenseTotal = BillMath::roundTotal(expense);
    m_assetTotal = BillMath::roundTotal(asset);
    m_liabilityTotal = BillMath::roundTotal(liability);
    // Both differences start from the unrounded sums, so the rounding of two totals cannot add up
    // in them.
    m_profit = exactDifference(income, expense);
    m_equity = exactDifference(asset, liability);
    // Comes last, so that a listener reading the getters finds lists, totals and differences of
    // the same rows.
    Q_EMIT changed();
}

// The parameters are taken by value, as in the other coroutines here: a reference could dangle
// once the call is suspended. Dates keep their time of day, and a shopId of 0 is sent like any
// other; none is what drops the key.
QCoro::Task<QList<FinanceDetailData>> FinanceModel::getFinanceDetail(qint64 page, qint64 pageSize,
                                                                     QString subjectCode,
                                                                     std::optional<QDateTime> start,
                                                                     std::optional<QDateTime> end,
                                                                     std::optional<qint64> shopId)
{
    Json query{{"page", page}, {"page_size", pageSize}, {"subject_code", subjectCode.toStdString()}};
    if (start)
        query["start_time"] = queryTime(*start);
    if (end)
        query["end_time"] = queryTime(*end);
    if (shopId)
        query["shop_id"] = *shopId;
    co_return dataList(
        co_await apiRequest<FinanceDetailEntity>(Method::GET, QStringLiteral("report/finance/detail"), query));
}

QCoro::Task<std::optional<CashTotalData>> FinanceModel::getCashTotal(std::optional<QDateTime> end,
                                                                     std::optional<QDateTime> start,
                                                                     std::optional<qint64> shopId)
{
    Json query = Json::object();
    addDayRange(query, start, end);
    if (shopId)
        query["shop_id"] = *shopId;
    const auto answer = co_await apiRequest<CashTotalEntity>(Method::GET, QStringLiteral("report/cash/total"), query);
    co_return dataRecord(answer);
}

QCoro::Task<QList<CashAccountData>> FinanceModel::getCashAccount(std::optional<QDateTime> end, qint64 shopId,
                                                                 std::optional<QDateTime> start)
{
    Json query = Json::object();
    addDayRange(query, start, end);
    // The institution is a plain number here, so 0 rather than none stands for no restriction and
    // keeps the key out.
    if (shopId != 0)
        query["shop_id"] = shopId;
    co_return dataList(
        co_await apiRequest<CashAccountEntity>(Method::GET, QStringLiteral("report/cash/account"), query));
}

QCoro::Task<QList<CashListData>> FinanceModel::getCashList(CashListQuery q)
{
    Json query{{"page", q.page}, {"page_size", q.pageSize}};
    addDayRange(query, q.start, q.end);
    // A grouping flag travels only when it is on; an unset one is absent from the query, not sent
    // as false.
    if (q.grpShop)
        query["grp_shop"] = true;
    if (q.grpSub)
        query["grp_sub"] = true;
    if (q.grpDate)
        query["grp_date"] = true;
    if (q.grpDetail)
        query["grp_detail"] = true;
    if (q.shopId)
        query["shop_id"] = *q.shopId;
    addSort(query, q.sortAsc, q.sortKey);
    if (q.subjectCode)
        query["subject_code"] = q.subjectCode->toStdString();
    co_return dataList(co_await apiRequest<CashListEntity>(Method::GET, QStringLiteral("report/cash/list"), query));
}

QCoro::Task<Json> FinanceModel::getCashListSum(std::optional<QDateTime> end, std::optional<QDateTime> start)
{
    Json query = Json::object();
    addDayRange(query, start, end);
    // The fallback is an empty object, so a caller can look up its keys without first testing for
    // a failure.
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/cash/list/sum"), std::move(query)))
        .value_or(Json::object());
}

QCoro::Task<QList<FinanceBalanceData>> FinanceModel::getFinanceBalance(std::optional<QDateTime> end,
                                                                       std::optional<bool> sortAsc,
                                                                       std::optional<QString> sortKey,
                                                                       std::optional<qint64> shopId,
                                                                       std::optional<QDateTime> start)
{
    Json query = Json::object();
    addDayRange(query, start, end);
    if (shopId)
        query["shop_id"] = *shopId;
    addSort(query, sortAsc, sortKey);
    co_return dataList(
        co_await apiRequest<FinanceBalanceEntity>(Method::GET, QStringLiteral("report/finance/account"), query));
}

namespace {

Json saleTrendQuery(const QString &dateType, qint64 page, qint64 pageSize, const std::optional<QDateTime> &start,
                    const std::optional<QDateTime> &end)
{
    Json query{{"date_type", dateType.toStdString()}, {"page", page}, {"page_size", pageSize}};
    // Both date keys are always present, null for an open side. They are named begin_date and
    // end_date, unlike the start_time and end_time of the other reports.
    query["begin_date"] = start ? queryTime(*start) : Json();
    query["end_date"] = end ? queryTime(*end) : Json();
    return query;
}

} // namespace

QCoro::Task<std::optional<QList<SaleTrendData>>> FinanceModel::getSaleTrend(QString dateType, qint64 page,
                                                                            qint64 pageSize,
                                                                            std::optional<QDateTime> start,
                                                                            std::optional<QDateTime> end)
{
    const auto answer = co_await apiRequest<SaleTrendEntity>(Method::GET, QStringLiteral("home/block/sale_trend"),
                                                             saleTrendQuery(dateType, page, pageSize, start, end));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

QCoro::Task<std::optional<QList<SaleTrendData>>>
FinanceModel::getSaleTrendPeriod(QString dateType, qint64 pageSize, std::optional<QDateTime> start,
                                 std::optional<QDateTime> end)
{
    QList<SaleTrendData> lines;
    QStringList previous;
    for (qint64 page = 1;; ++page) {
        const auto answer =
            co_await apiRequest<SaleTrendEntity>(Method::GET, QStringLiteral("home/block/sale_trend"),
                                                 saleTrendQuery(dateType, page, pageSize, start, end));
        // One failed page discards the lines gathered so far, so the caller never takes part of a
        // period for the whole.
        if (!answer.ok)
            co_return std::nullopt;
        const QList<SaleTrendData> got = dataList(answer);
        // The dates in their order identify a page; a line without one counts as empty text, which
        // keeps the positions comparable.
        QStringList dates;
        for (const SaleTrendData &line : got)
            dates << line.date.value_or(QString());
        // A server that ignores the page answers the same lines again: they are in already.
        if (page > 1 && dates == previous)
            co_return lines;
        lines.append(got);
        // With a pageSize of 30, 65 lines come as 30, 30 and 5. A size of 0 or less could never
        // give a shorter page, so the first answer is then taken as complete.
        if (got.size() < pageSize || pageSize <= 0)
            co_return lines;
        previous = std::move(dates);
    }
}

QCoro::Task<QList<SaleTrendDetailData>> FinanceModel::getSaleTrendDetail(int page, int pageSize, QDateTime start,
                                                                         QDateTime end, QString type)
{
    // Start and end are required here, so both keys are always sent, with the time of day the
    // caller gave.
    const Json query{{"page", page},
                     {"page_size", pageSize},
                     {"start_time", queryTime(start)},
                     {"end_time", queryTime(end)},
                     {"type", type.toStdString()}};
    co_return dataList(co_await apiRequest<SaleTrendDetailEntity>(Method::GET,
                                                                  QStringLiteral("report/sale_trend/detail"), query));
}
