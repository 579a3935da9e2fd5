/*
 * Keeps the money lines of a bill and derives their sum, their effect on the bill total and a
 * one-line text from them. Amounts change through setMoney, setSelect, copyFrom and init, which
 * end in refreshMoney, while findAddItem and loadSubjectList leave the derived values to a later
 * call. The BM accessors at the end create the separate subjects of a bill on demand.
 */
#include "model/bill/bill_subject.h"

#include "entity/base/subject_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "network/api_request.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"

#include <QStringList>

QString SubjectItem::typeName(qint64 type)
{
    switch (type) {
    case 0:
        return tt(QStringLiteral("我方垫付"));
    case 1:
        return tt(QStringLiteral("对方垫付"));
    case 2:
        return tt(QStringLiteral("我方自付"));
    default:
        return {};
    }
}

BillSubject::BillSubject(BM *bill) : bm(bill) {}

// Rebuilds sumMoney, billAdjust and tips from the items, so earlier values never carry over. Lines
// with amount 0 are left out of the text as well as the sums.
void BillSubject::refreshMoney()
{
    const BillEdit edit(bm);
    sumMoney = 0;
    billAdjust = 0;
    QStringList parts;
    const qint64 billType = bm ? bm->typeId : 0;
    for (const auto &item : itemList) {
        if (item->money == 0)
            continue;
        sumMoney += item->money;
        // Only codes starting with 60 or 64 move the bill total. A line with code 6003 adds its
        // effect to billAdjust, while one with code 1001 counts in sumMoney alone.
        if (item->code.startsWith(QStringLiteral("60")) || item->code.startsWith(QStringLiteral("64"))) {
            const BillMath::ExpenseEffect e = BillMath::expenseEffect(item->type, billType, item->money);
            billAdjust += e.effect;
            parts << item->name + roundToTotal(e.shown);
        } else {
            parts << item->name + QStringLiteral(":") + roundToTotal(item->money);
        }
    }
    // Rounded once after the loop, so that rounding differences of single lines do not add up.
    sumMoney = roundTo(sumMoney, BillMath::totalDecimals());
    tips = parts.join(QStringLiteral(", "));
}

SubjectItem *BillSubject::findItem(const QString &code) const
{
    for (const auto &item : itemList) {
        if (item->code == code)
            return item.get();
    }
    return nullptr;
}

SubjectItem *BillSubject::findAddItem(const QString &code, qint64 type, std::optional<double> balance,
                                      std::optional<qint64> linkId, std::optional<double> money,
                                      std::optional<QString> name, std::optional<QString> shopName)
{
    const BillEdit edit(bm);
    for (const auto &item : itemList) {
        // Without a link id the first item with the code matches, whatever its link. With one, an
        // item that has no link or another link is passed over, so one code can have several
        // lines.
        if (item->code != code || (linkId && item->linkId != linkId))
            continue;
        // An existing item keeps its name and payer type; only the values given replace.
        if (money)
            item->money = *money;
        if (balance)
            item->balance = *balance;
        if (linkId)
            item->linkId = linkId;
        if (shopName)
            item->shopName = *shopName;
        return item.get();
    }
    auto item = std::make_shared<SubjectItem>();
    item->name = name.value_or(QString());
    item->code = code;
    item->type = type;
    item->shopName = shopName.value_or(QString());
    item->money = money.value_or(0);
    item->balance = balance.value_or(0);
    item->linkId = linkId;
    itemList.append(item);
    return item.get();
}

// An index outside the list is ignored. Amount 0 also deselects the item. The bill's refreshTotal
// is not called here, unlike in setSelect.
void BillSubject::setMoney(qsizetype index, double amount)
{
    if (index < 0 || index >= itemList.size())
        return;
    const BillEdit edit(bm);
    itemList[index]->money = amount;
    itemList[index]->isSelect = amount != 0;
    refreshMoney();
}

void BillSubject::setSelect(qsizetype index, bool selected, double amount, BM &bill)
{
    if (index < 0 || index >= itemList.size())
        return;
    const BillEdit edit(&bill);
    // Exact decimal differences: the rest lands in an amount field as typed money.
    auto minus = [](double a, double b) { return NumUtil::subtract(a, b).valueOr(a - b); };
    // sumMoney must be up to date here, since the rest is what the lines of this subject do not
    // cover yet. Types 13 and 14 settle the given amount, or the partner's debt when it is 0;
    // other types settle finalTotal.
    double rest = 0;
    if (bill.typeId == 14 || bill.typeId == 13) {
        double toSettle = amount;
        if (toSettle == 0)
            toSettle = bill.tpAccount ? bill.tpAccount->debt : 0;
        rest = minus(toSettle, sumMoney);
    } else {
        rest = minus(bill.finalTotal, sumMoney);
    }
    // With finalTotal 100, sumMoney 30, orderMoney 10 and a preferential of 5, the rest is 55. A
    // rest of 0 leaves a selected item as it was.
    rest = minus(minus(rest, bill.orderMoney), bill.getPreferential());
    SubjectItem &item = *itemList[index];
    if (selected && rest != 0) {
        item.money = rest;
        item.isSelect = true;
    } else if (!selected) {
        item.money = 0;
        item.isSelect = false;
    }
    refreshMoney();
    bill.refreshTotal();
}

void BillSubject::copyFrom(const BillSubject &other)
{
    const BillEdit edit(bm);
    parCode = other.parCode;
    // The items are shared with the other subject, so a later init on either one zeroes the
    // amounts of both. The sums are recomputed because billAdjust depends on the type of this
    // subject's own bill.
    itemList = other.itemList;
    refreshMoney();
}

// Keeps the items with their codes and names, so a new bill can reuse a loaded list without
// another request.
void BillSubject::init()
{
    const BillEdit edit(bm);
    parCode.clear();
    for (const auto &item : itemList) {
        item->money = 0;
        item->isSelect = false;
    }
    refreshMoney();
}

QCoro::Task<void> BillSubject::loadSubjectList(QString code)
{
    const Alive alive = m_life.watch();
    BillEdit edit(bm);
    QList<SubjectDataLs> subjects;
    Json query{{"par_code", code.toStdString()}};
    const std::optional<Json> data = dataValue(
        co_await edit.wait(apiRequest<Json>(Method::GET, QStringLiteral("base/subject/list"), std::move(query))));
    // The subjects come as "data"."ls"; a bare list under "data" is read the same way.
    const Json *list = data && data->is_array() ? &*data : nullptr;
    if (data && data->is_object() && data->contains("ls") && (*data)["ls"].is_array())
        list = &(*data)["ls"];
    if (list) {
        for (const Json &row : *list) {
            auto s = SubjectDataLs::fromJson(row);
            if (s.ok())
                subjects.append(s.value());
        }
    }
    // Nothing of this object may be touched after the wait until this check has passed. Without
    // usable data the list becomes empty, and rows that fail to parse are skipped one by one.
    if (!alive)
        co_return;
    parCode = code;
    itemList.clear();
    for (const SubjectDataLs &s : subjects) {
        auto item = std::make_shared<SubjectItem>();
        item->code = s.code;
        item->name = s.name;
        item->sortId = s.sortId;
        item->linkId = s.linkId;
        itemList.append(item);
    }
}

// The bill's money subjects are made on first use, owned by the bill.
BillSubject &BM::cash() const
{
    // The cast is needed because the subject keeps a non-const pointer back to the bill, which it
    // edits.
    if (!m_cash)
        m_cash = std::make_shared<BillSubject>(const_cast<BM *>(this));
    return *m_cash;
}

BillSubject &BM::expenses() const
{
    if (!m_expenses)
        m_expenses = std::make_shared<BillSubject>(const_cast<BM *>(this));
    return *m_expenses;
}

BillSubject &BM::expCash() const
{
    if (!m_expCash)
        m_expCash = std::make_shared<BillSubject>(const_cast<BM *>(this));
    return *m_expCash;
}

BillSubject &BM::account() const
{
    if (!m_account)
        m_account = std::make_shared<BillSubject>(const_cast<BM *>(this));
    return *m_account;
}
