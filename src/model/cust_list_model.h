#pragma once

#include "entity/base/customer_entity.h"
#include "util/json.h"
#include "util/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The values of the customer list filter, remembered under "custListFilter" by the filter page.
struct CustomerListDrawerData
{
    QString minDebt;
    QString maxDebt;
    QString minTotal;
    QString maxTotal;
    QString minBillCount;
    QString maxBillCount;
    QString minRecentDays;
    QString maxRecentDays;
    QString minDiscount;
    QString maxDiscount;
    qint64 status = 2; // 0 stopped, 1 active, 2 all
    QList<qint64> labelList;
    QList<qint64> levelList;
    std::optional<QDateTime> begDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> begBirthday;
    std::optional<QDateTime> endBirthday;

    // Dates in the firm's date format, "" for none.
    Json toJson() const;
    // Fails when a bound or list is missing or mistyped, or a date does not read.
    static Result<CustomerListDrawerData> fromJson(const Json &json);
};

// The sort options of a partner list: "title", "tips" and "key" each.
struct TpSortOption
{
    QString title;
    QString tips;
    QString key;
};

// Named arguments of CustListModel::loadCustomerList.
struct CustListArgs
{
    std::optional<bool> gridSortAsc;
    std::optional<QString> gridSortField;
    std::optional<qint64> labelId;
    std::optional<qint64> status; // replaces the filter's status
};

// Sort, filter and query of one customer list.
class CustListModel : public QObject
{
    Q_OBJECT
public:
    explicit CustListModel(QObject *parent = nullptr);

    CustomerListDrawerData drawerData;
    Json query = Json::object();
    bool sortAsc = false;
    QList<TpSortOption> sortList;
    int sortIndex = 0;

    // GET "base/customer/list"; empty when the answer carries none, none when the request failed
    // (the client's toast said why).
    QCoro::Task<std::optional<QList<CustomerData>>> loadCustomerList(qint64 page, qint64 pageSize, QString searchStr,
                                                                     CustListArgs args = {});

Q_SIGNALS:
    void changed();
};

// The query's sort entry: the grid's column when both of its values are given, else the model's.
void putListSort(Json &query, const std::optional<bool> &gridSortAsc, const std::optional<QString> &gridSortField,
                 bool sortAsc, const QList<TpSortOption> &sortList, int sortIndex);
// The remembered sort object under key: index and direction, the defaults where unreadable.
void readListSort(const QString &key, qsizetype optionCount, int &sortIndex, bool &sortAsc);
