#pragma once

#include "util/json.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class BM;

// One money line: an account, or an income or expense subject, with its amount.
class SubjectItem
{
public:
    QString name;
    QString code;
    double money = 0;
    std::optional<qint64> linkId;
    qint64 type = 0; // who pays: 0 we advanced it, 1 the other party did, 2 we bear it
    bool isSelect = false;
    QString comment;
    QString shopName;
    double balance = 0;
    double newBalance = 0;
    std::optional<qint64> sortId;

    // The translated name of a payer type.
    static QString typeName(qint64 type);
    static std::shared_ptr<SubjectItem> fromJson(const Json &json); // none unless an object
};

// The money lines of one kind on a bill, with their sum, their effect on the bill total and a
// one-line text. Items are shared records: a copy of the subject edits the same items.
class BillSubject
{
public:
    explicit BillSubject(BM *bm);

    BM *bm = nullptr;
    QString parCode;
    QString tips;
    double sumMoney = 0;
    double billAdjust = 0;
    QList<std::shared_ptr<SubjectItem>> itemList;

    void refreshMoney();
    // The item with that code (and link id when one is given), appended when missing. An
    // existing item keeps its name and payer type. Not re-summed.
    SubjectItem *findAddItem(const QString &code, qint64 type, std::optional<double> balance = std::nullopt,
                             std::optional<qint64> linkId = std::nullopt, std::optional<double> money = std::nullopt,
                             std::optional<QString> name = std::nullopt,
                             std::optional<QString> shopName = std::nullopt);
    void setMoney(qsizetype index, double amount);
    // Selects one account with the rest of what is to be paid, or clears it; then the bill's
    // totals are recomputed.
    void setSelect(qsizetype index, bool selected, double amount, BM &bill);
    void copyFrom(const BillSubject &other);
    void init();
    QCoro::Task<void> loadSubjectList(QString parCode);

    // --- lost-bill cache and readers ----------------------------------------------------------
    // A subject of the bill read from its cached form: sum and tips as stored, an empty parent
    // code; an empty subject when the value is not an object.
    static BillSubject fromJson(const Json &json, BM *bm);

    // --- partner, prices, allocation, phone checks -------------------------------------------
    // Sets the item's amount, selects it when the amount is not 0 and re-sums.
    void setItemMoney(SubjectItem *item, double amount);
    // The first item with an amount, or none.
    SubjectItem *firstCashItem() const;

    SubjectItem *findItem(const QString &code) const;

private:
    LifeGuard m_life;
};
