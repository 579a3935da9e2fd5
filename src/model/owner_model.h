#pragma once

#include "entity/base/owner_entity.h"
#include "entity/base/user_entity.h"
#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The firm's staff: employees, the users among them and their performance.
class OwnerModel
{
public:
    OwnerModel() = delete;

    struct ListArgs
    {
        std::optional<qint64> id;
        int page = 1;
        int pageSize = 40;
        QString q;
    };
    static QCoro::Task<QList<OwnerData>> loadList(ListArgs args);
    static QCoro::Task<QList<OwnerData>> loadList();
    // Sales figures per employee, sorted by sortField ("desc" unless sortASC).
    static QCoro::Task<QList<PerformanceData>> performanceList(std::optional<QDateTime> endTime, QString sortField,
                                                               std::optional<QDateTime> startTime,
                                                               std::optional<qint64> ownerId = std::nullopt,
                                                               bool sortASC = false);
    // One page of an employee's bills with his top goods and customers; none on failure. An
    // absent end of the period travels as its key alone.
    static QCoro::Task<std::optional<PerformanceInfoData>> performanceInfo(int page, int pageSize,
                                                                         std::optional<QDateTime> startTime,
                                                                         std::optional<QDateTime> endTime,
                                                                         std::optional<qint64> ownerId);
    static QCoro::Task<QList<UserData>> loadUserList();
    static QCoro::Task<QList<UserData>> updatePushMsg(qint64 userId, bool pushMsg);
    static QCoro::Task<bool> deleteData(qint64 id);

    struct OwnerArgs
    {
        std::optional<qint64> id;
        bool status = true;
        QString tel;
        // The institution the salesman belongs to, as loaded; none for a new one.
        std::optional<qint64> shopId;
    };
    // A quick employee without login: a stored one stays in its own institution, a new one joins
    // the default employee's; none when the name is empty, refused or failed.
    static QCoro::Task<std::optional<OwnerData>> saveOwnerInfo(QString name, OwnerArgs args);

    // An employee with login and rights, as the staff editor passes it (lists as ids joined by ",").
    struct UserInfo
    {
        std::optional<qint64> id;
        std::optional<qint64> shopId;
        QString name;
        QString code;
        QString tel;
        bool admin = false;
        bool login = false;
        bool viewCostPrice = false;
        bool modifySalePrice = false;
        bool modifyBill = false;
        bool viewOtherBill = false;
        QString moduleList;
        QString blockList;
        QString attrList;
        QString tpLabelList;
        QString splLabelList;
        QString whseList;
        QString shopList;
        std::optional<qint64> userId;
        bool deleteBill = false;
        bool receiptBill = false;
        bool placeBill = false;
        bool modifyTemplate = false;
        bool modifyGoods = false;
        bool modifyTp = false;
    };
    // True when saved; a refusal is shown in a tips dialog.
    static QCoro::Task<bool> saveUserInfo(UserInfo info);
};
