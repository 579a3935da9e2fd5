#pragma once

#include "entity/base/id_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "util/json.h"
#include "util/ui_seam.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Operations on one trading partner of either kind (type 1 customer, 0 supplier), all static.
// A failed request has shown the client's toast and gives the empty result.
class TpModel
{
public:
    TpModel() = delete;

    // GET "base/tp/list" for one id: the partner, or none.
    static QCoro::Task<std::optional<TpData>> loadTp(qint64 id);
    // A page of partners of the given types ([] for all).
    static QCoro::Task<QList<TpData>> loadPageList(qint64 page, qint64 pageSize, QString searchStr,
                                                   QList<qint64> typeList);
    // Pinned partners of one type, or of both for none.
    static QCoro::Task<QList<TpData>> loadTopList(std::optional<qint64> tpType = std::nullopt);
    static QCoro::Task<bool> setTopTp(qint64 id);
    // The integer of the answer's "data", or none.
    static QCoro::Task<std::optional<qint64>> removeTopTp(qint64 id);
    // Adds a customer by name alone; the new id, or none.
    static QCoro::Task<std::optional<qint64>> addTp(QString name);
    static QCoro::Task<bool> updateTp(QString email, qint64 id);
    // Asks for a missing e-mail address and stores it without waiting; the address or "".
    static QCoro::Task<QString> updateTpEmail(qint64 id, QString name);
    // The customer chosen to take over `name`'s data, once the user confirmed; else none.
    static QCoro::Task<std::optional<Json>> mergeTpSelect(QString name);
    // POST "base/tp/merge"; false without the right to change and delete partners (toast), and for
    // a partner merged into itself (tips); nothing is sent then.
    static QCoro::Task<bool> mergeTp(qint64 srcId, qint64 dstId);
    // DELETE "base/tp/list" with every id, customers and suppliers alike; false without the right
    // (shown in a toast) and, with nothing sent, for an empty list.
    static QCoro::Task<bool> deleteTpList(QList<qint64> ids);
    // The partner holding this phone number ("id", "name"), or none.
    static QCoro::Task<std::optional<Json>> searchBindTp(QString tel);
    // The points total of a customer; 0 when absent.
    static QCoro::Task<qint64> getPoints(qint64 tpId);
    static QCoro::Task<QList<TpAcntBillData>> loadAccountBill(qint64 tpId, qint64 cashOrPay,
                                                              std::optional<QDateTime> endTime,
                                                              std::optional<QDateTime> startTime);
    static QCoro::Task<std::optional<AcntTotalData>> loadAccountTotal(
        qint64 tpId, std::optional<QList<qint64>> typeIdList = std::nullopt);

    // The merge selector's row: phone and name with the search text marked, the debt at the end.
    static UiSelectorRow mergeRow(const Json &row, const QString &search);
    // The selector settings of the merge chooser.
    static UiSelectorOptions mergeSelectorOptions();
};
