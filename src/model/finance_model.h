#pragma once

#include "entity/home/sale_trend_entity.h"
#include "entity/report/sale_trend_detail_entity.h"
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_list_entity.h"
#include "entity/report/cash_total_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "entity/report/finance_detail_entity.h"
#include "entity/report/finance_total_entity.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The finance reports. An object holds the subject totals of one period behind the profit
// statement and balance sheet; the static operations serve the ledger, cash and trend reports.
// A failed request has been shown by the HTTP client and gives the empty result.
class FinanceModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString &type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    double profit() const { return m_profit; }
    double equity() const { return m_equity; }
    double incomeTotal() const { return m_incomeTotal; }
    double expenseTotal() const { return m_expenseTotal; }
    double assetTotal() const { return m_assetTotal; }
    double liabilityTotal() const { return m_liabilityTotal; }
    const QList<FinanceTotalData> &incomeList() const { return m_incomeList; }
    const QList<FinanceTotalData> &expenseList() const { return m_expenseList; }
    const QList<FinanceTotalData> &assetList() const { return m_assetList; }
    const QList<FinanceTotalData> &liabilityList() const { return m_liabilityList; }
    qint64 shopId() const { return m_shopId; }
    const std::optional<QDateTime> &startTime() const { return m_startTime; }
    const std::optional<QDateTime> &endTime() const { return m_endTime; }

    // Asks for the subject totals of the period, every page of them, and sorts them in; given
    // values replace the stored ones first. noDate leaves the dates out of the request. Listeners
    // hear changed() once every page has come; a failed page keeps everything as it was.
    QCoro::Task<void> getFinanceTotal(bool noDate = false, std::optional<QDateTime> end = std::nullopt,
                                      std::optional<qint64> shopId = std::nullopt,
                                      std::optional<QDateTime> start = std::nullopt);
    // Replaces both stored dates, none included: a period with one open side must not keep the
    // other side of an earlier one, as a none given to getFinanceTotal does.
    void setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
    {
        m_startTime = std::move(start);
        m_endTime = std::move(end);
    }
    // The sorting step of an answer's rows (public for the grid forms that reuse an answer).
    void sortTotals(QList<FinanceTotalData> rows);

    static QCoro::Task<QList<FinanceDetailData>> getFinanceDetail(qint64 page, qint64 pageSize, QString subjectCode,
                                                                  std::optional<QDateTime> start,
                                                                  std::optional<QDateTime> end,
                                                                  std::optional<qint64> shopId);
    static QCoro::Task<std::optional<CashTotalData>> getCashTotal(std::optional<QDateTime> end,
                                                                  std::optional<QDateTime> start,
                                                                  std::optional<qint64> shopId = std::nullopt);
    // shopId 0 means every institution.
    static QCoro::Task<QList<CashAccountData>> getCashAccount(std::optional<QDateTime> end, qint64 shopId,
                                                              std::optional<QDateTime> start);

    struct CashListQuery
    {
        std::optional<QDateTime> end;
        std::optional<bool> sortAsc;
        std::optional<QString> sortKey;
        bool grpDate = false;
        bool grpDetail = false;
        bool grpShop = false;
        bool grpSub = false;
        qint64 page = 1;
        qint64 pageSize = 50;
        std::optional<qint64> shopId;
        std::optional<QDateTime> start;
        std::optional<QString> subjectCode;
    };
    static QCoro::Task<QList<CashListData>> getCashList(CashListQuery query);
    // The totals row of the journal; an empty map on failure.
    static QCoro::Task<Json> getCashListSum(std::optional<QDateTime> end, std::optional<QDateTime> start);
    static QCoro::Task<QList<FinanceBalanceData>> getFinanceBalance(std::optional<QDateTime> end,
                                                                    std::optional<bool> sortAsc,
                                                                    std::optional<QString> sortKey,
                                                                    std::optional<qint64> shopId,
                                                                    std::optional<QDateTime> start);
    // dateType is "day" or "month"; absent dates go as bare keys.
    static QCoro::Task<QList<SaleTrendData>> getSaleTrend(QString dateType, qint64 page, qint64 pageSize,
                                                          std::optional<QDateTime> start = std::nullopt,
                                                          std::optional<QDateTime> end = std::nullopt);
    // Every line of the period, newest first as the server lists them, read a page of pageSize
    // at a time until a shorter page; none when a page failed (the client has shown why).
    static QCoro::Task<std::optional<QList<SaleTrendData>>> getSaleTrendPeriod(QString dateType, qint64 pageSize,
                                                                               std::optional<QDateTime> start,
                                                                               std::optional<QDateTime> end);
    // The bills behind one day or month of the trend (type "day" or "month"), a page at a time.
    static QCoro::Task<QList<SaleTrendDetailData>> getSaleTrendDetail(int page, int pageSize, QDateTime start,
                                                                      QDateTime end, QString type);

Q_SIGNALS:
    void changed();

private:
    QString m_type = QStringLiteral("profit");
    double m_profit = 0;
    double m_equity = 0;
    double m_incomeTotal = 0;
    QList<FinanceTotalData> m_incomeList;
    double m_expenseTotal = 0;
    QList<FinanceTotalData> m_expenseList;
    double m_assetTotal = 0;
    QList<FinanceTotalData> m_assetList;
    double m_liabilityTotal = 0;
    QList<FinanceTotalData> m_liabilityList;
    qint64 m_shopId = 0;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    LifeGuard m_life;
};
