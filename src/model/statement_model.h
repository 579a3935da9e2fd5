#pragma once

#include "entity/report/statement_detail_entity.h"
#include "model/excel_model.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the statement card shared to WeChat shows.
struct StatementShareCard
{
    QString title;
    QString description;
    QString pagePath;
    QString imageUrl; // thumbnail and high-resolution image
};

// The statement of one trading partner for a range: the debt before it, the range's totals and
// the partner's bills, optionally with their goods lines and grouped by period. The phone page
// and the preview load it page by page into billList; the desktop grid asks for flat pages in
// which goods lines follow their bill. Paged loads never overlap: a call made while one runs
// returns at once.
class StatementModel
{
public:
    StatementModel(qint64 tpId, QString name);

    qint64 tpId = 0;
    QString name;
    std::optional<QString> email;
    int page = 1;
    int pageSize = 20;
    bool noMore = false;
    bool loading = false;
    bool sortAsc = false;
    bool containDetail = false; // "has_goods"
    bool hasSpec = false;       // "has_spec"
    bool simpleMode = false;    // "simple_mode": write-off column shown, no debt on goods lines
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString moneyTitle; // "收款" for customers, "付款" for suppliers
    QString totalTitle; // "销售"/"进货" on the desktop, "应收"/"应付" on the phone
    QString q;
    QString sortKey = QStringLiteral("date");
    bool group = false;
    QList<Json> sortList; // {"title", "tips", "key", "group"}
    int sortIndex = 0;
    double prevDebt = 0.0;
    double currTotal = 0.0;
    double currMoney = 0.0;
    double currDebt = 0.0;
    double writeMoneySum = 0.0;
    QList<StatementDetailDataBillList> billList;
    Json params = Json::object(); // query of the last request

    // The same option again flips the direction; a new one starts descending. Loads nothing.
    void setSortType(int index);
    // "全部时间" without a full range, else the two dates in the firm's date format.
    QString timeScopeStr() const;

    struct LoadOptions
    {
        std::optional<bool> containDetail; // replaces the field when given
        std::optional<int> pageSize;       // this call only
        std::optional<QString> q;          // replaces the field when given
    };
    // Loads the next page into billList (the first again with refresh).
    QCoro::Task<void> loadList(bool refresh, LoadOptions options = {});
    // One desktop grid page; with containDetail, goods lines follow their bill.
    QCoro::Task<QList<StatementDetailDataBillList>> loadDesktopList(std::optional<bool> asc,
                                                                    std::optional<QString> sortField, int page,
                                                                    int pageSize, QString searchText);
    // Loads every bill of the statement on its own (pages of 9999 until a shorter one) and writes
    // the spreadsheet of them; this statement's bills, paging and period stay as they are. A page
    // that fails writes nothing.
    QCoro::Task<void> exportExcel();
    // The spreadsheet rows of the loaded bills; the range becomes the bills' earliest to latest date.
    QList<ExcelRow> excelRows();

    static constexpr int kExportPageSize = 9999;
    // The mini-program card of this statement.
    StatementShareCard shareCard() const;
    // Hands the card to WeChat; where WeChat cannot take it the user is told so.
    QCoro::Task<void> shareWechat();

private:
    void applyTotals(const StatementDetailData &data);
    void addPagingFlags();
    void addRangeAndPartner();

    // The spreadsheet's own copy of a statement, which leaves the screen's toasts alone.
    bool m_sheetCopy = false;
    LifeGuard m_life;
};
