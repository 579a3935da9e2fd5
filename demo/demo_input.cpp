#include "demo/demo_input.h"

#include "demo/demo_bills.h"
#include "demo/demo_json.h"

#include <QSet>

#include <cmath>
#include <vector>

namespace DemoInput {

namespace {

// Members that are texts wherever they are sent.
const QSet<QString> &textKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("comment"),       QStringLiteral("summary"), QStringLiteral("remark"),
        QStringLiteral("bill_code"),     QStringLiteral("memo"),    QStringLiteral("name"),
        QStringLiteral("delivery_name"), QStringLiteral("address"), QStringLiteral("contact")};
    return keys;
}

// The amounts and quantities of a bill, at its head and in its SKU lines and batches: numbers, or
// texts of numbers as the editors send them. A goods line's own members are what it shows (its
// price may be the range of its SKUs' prices) unless it has no SKU lines and so stands for one.
const QSet<QString> &numberKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("qty"),          QStringLiteral("price"),       QStringLiteral("cart_price"),
        QStringLiteral("total"),        QStringLiteral("cart_total"),  QStringLiteral("final_total"),
        QStringLiteral("cash_money"),   QStringLiteral("order_money"), QStringLiteral("expenses_money"),
        QStringLiteral("discount"),     QStringLiteral("round"),       QStringLiteral("unit_rate"),
        QStringLiteral("cost_price"),   QStringLiteral("money")};
    return keys;
}

[[noreturn]] void bad(const std::string &key)
{
    DemoJson::badMember(key.c_str());
}

void checkNumber(const std::string &key, const Json &v)
{
    double n = 0;
    if (v.is_null() || v.is_boolean())
        return;
    if (v.is_number()) {
        n = v.get<double>();
    } else if (v.is_string()) {
        const QString text = QString::fromStdString(v.get<std::string>()).trimmed();
        if (text.isEmpty())
            return;
        bool okay = false;
        n = text.toDouble(&okay);
        if (!okay)
            bad(key);
    } else {
        bad(key);
    }
    if (!std::isfinite(n) || std::abs(n) > kMaxNumber)
        bad(key);
}

// The texts of every object of the body, without recursion.
void checkTexts(const Json &body)
{
    std::vector<const Json *> pending{&body};
    while (!pending.empty()) {
        const Json *v = pending.back();
        pending.pop_back();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                const QString key = QString::fromStdString(it.key());
                // A customer's address is sent as the object that holds it: its own text is
                // checked when that object is.
                const bool wrapper = key == u"address" && it->is_object();
                if (textKeys().contains(key) && !it->is_null() && !it->is_string() && !wrapper)
                    bad(it.key());
                if (it->is_structured())
                    pending.push_back(&*it);
            }
        } else if (v->is_array()) {
            for (const Json &e : *v)
                if (e.is_structured())
                    pending.push_back(&e);
        }
    }
}

void checkNumbers(const Json &object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (numberKeys().contains(QString::fromStdString(it.key())))
            checkNumber(it.key(), *it);
}

void checkBillNumbers(const Json &doc)
{
    checkNumbers(doc);
    for (const Json &line : DemoBills::list(doc, "goods")) {
        const Json &items = DemoBills::list(line, "item_list");
        if (items.empty())
            checkNumbers(line);
        for (const Json &item : items) {
            checkNumbers(item);
            for (const Json &batch : DemoBills::list(item, "batchs"))
                checkNumbers(batch);
        }
    }
}

// A negative quantity takes stock back in a stock adjustment (type 19) and in the exchange-in
// lines (cart state 2) of a sale; anywhere else it turns a bill inside out.
void checkBillQuantities(const Json &doc)
{
    const qint64 type = DemoBills::whole(doc, "type_id");
    if (type == 19)
        return;
    for (const Json &line : DemoBills::list(doc, "goods")) {
        const Json &items = DemoBills::list(line, "item_list");
        if (items.empty() && DemoBills::num(line, "qty") < 0)
            refuse(-1, QStringLiteral("%1 数量不能为负数").arg(DemoBills::text(line, "name")));
        for (const Json &item : items) {
            const bool exchangeIn = type == 4 && DemoBills::whole(item, "cart_state") == 2;
            if (!exchangeIn && DemoBills::num(item, "qty") < 0)
                refuse(-1, QStringLiteral("%1 数量不能为负数").arg(DemoBills::text(line, "name")));
            for (const Json &batch : DemoBills::list(item, "batchs"))
                if (!exchangeIn && DemoBills::num(batch, "qty") < 0)
                    refuse(-1, QStringLiteral("%1 数量不能为负数").arg(DemoBills::text(line, "name")));
        }
    }
}

} // namespace

void check(const DemoCall &call)
{
    if (!call.request.body.trimmed().startsWith('{'))
        return; // no body, or a form or a file: its handler reads it
    const Json &body = call.body();
    checkTexts(body);
    const QString &path = call.request.path;
    if (path == u"bill/info" && (call.request.method == u"POST" || call.request.method == u"PUT")) {
        checkBillNumbers(body);
        checkBillQuantities(body);
    }
}

} // namespace DemoInput
