/*
 * Works out the latest price of a goods per partner, level and package, and serves it to the
 * reports and to new bill lines. Nothing is stored per bill: trackedPrices rebuilds the whole map
 * on request by replaying the sales and purchases from old to new and then laying the users' kept
 * changes over them. The lists group and sort that map, billTrackPrices looks single keys up in
 * it, and saveDetail and deleteDetail alter later results by writing a kept change through keep.
 * trackBills reads the bills directly instead, without the map.
 */
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"
#include "demo/demo_parties.h"

#include <QMap>

#include <algorithm>
#include <tuple>

namespace DemoBills {

namespace {

// The prices a user changed or deleted, one record per goods, partner, level and package; each
// stands over what the bills before it gave.
const QString kKind = QStringLiteral("price_track");
// Purchases are tracked at the purchase price, a level of its own.
constexpr qint64 kPurchaseLevel = 0;

using Key = std::tuple<qint64, qint64, qint64, qint64>; // goods, partner, level, package

// One price with the moment it was set. The discount is a factor, so 1 means none, and finalPrice
// is the price after it. For a bill it is computed, for a user's change it is the value that was
// sent.
struct Tracked
{
    qint64 goods = 0, tp = 0, level = 0, spec = 0;
    int side = 0;
    double price = 0, discount = 1, finalPrice = 0;
    QString time; // "yyyy-MM-dd HH:mm:ss"
    // Within one second a user's change comes after the bills, and a later change after an
    // earlier one: 0 for a bill, the kept record's id for a change.
    qint64 order = 0;
    // The member order here must match the Key alias, as the map is sorted by it and the lists
    // rely on that order.
    Key key() const { return {goods, tp, level, spec}; }
    // Pairs compare the time first and the order second. The time format puts larger units first
    // with fixed widths, so comparing the strings compares the moments.
    std::pair<QString, qint64> when() const { return {time, order}; }
};

// Rows with the moment of their newest change, newest first.
using Dated = QList<std::pair<std::pair<QString, qint64>, Json>>;
// Takes the rows by value so that their JSON can be moved out once sorted. The sort is stable:
// rows with an equal moment keep the order the caller built them in, which listGoods uses to
// switch the sorting off.
QList<Json> newestFirst(Dated rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Json> out;
    for (auto &row : rows)
        out.append(std::move(row.second));
    return out;
}

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// The moment a bill counts from: its account time, else its creation time, else midnight of its
// date. A bill with just a date therefore sorts before the bills of the same day that carry a
// later time.
QString billTime(const Saved &b)
{
    if (!b.accountTime.isEmpty())
        return b.accountTime;
    if (!b.createTime.isEmpty())
        return b.createTime;
    return b.date + QStringLiteral(" 00:00:00");
}

// Bills below status 1 or without a partner set no tracked price. Type 1 is tracked as a purchase
// and type 4 as a sale; other types are left out.
bool tracksPrices(const Saved &b)
{
    return b.status >= 1 && b.tpId > 0 && (b.typeId == 1 || b.typeId == 4);
}

// The level a sale's line was priced at: its own, the bill's, the customer's, the firm's default.
qint64 saleLevel(const Json &line, const Json &doc, const std::optional<Json> &tp)
{
    // A level of 0 or less counts as not set and passes the question on. With 0 on the line, 0 on
    // the bill and 3 on the customer the result is 3; without the customer's 3 it is 1. The result
    // is thus above 0 and can't collide with kPurchaseLevel.
    qint64 level = whole(line, "level_id");
    if (level <= 0)
        level = whole(doc, "level_id");
    if (level <= 0 && tp)
        level = DemoGoods::intOf(*tp, "level_id");
    return level > 0 ? level : 1;
}

// Every tracked price: the last one the placed sales and purchases gave, then the kept changes
// made after them.
QMap<Key, Tracked> trackedPrices(DemoDb &db)
{
    QList<Saved> bills = savedBills(db);
    // Must come before the loop below, which treats a bill that isn't of type 1 as a sale.
    bills.removeIf([](const Saved &b) { return !tracksPrices(b); });
    // Oldest first, so that a later insert replaces an earlier price of the same key. The id
    // decides between bills of the same second: of bills 7 and 8, the price of 8 stays.
    std::stable_sort(bills.begin(), bills.end(), [](const Saved &a, const Saved &b) {
        return std::make_pair(billTime(a), a.id) < std::make_pair(billTime(b), b.id);
    });
    QMap<Key, Tracked> out;
    for (const Saved &b : std::as_const(bills)) {
        const std::optional<Json> tp = partnerOf(db, b.typeId, b.tpId);
        // A bill whose partner can't be found gives no price.
        if (!tp)
            continue;
        for (const Json &line : list(b.doc, "goods")) {
            Tracked t;
            t.goods = whole(line, "id");
            t.tp = b.tpId;
            t.side = partnerSide(b.typeId);
            t.level = b.typeId == 1 ? kPurchaseLevel : saleLevel(line, b.doc, tp);
            t.time = billTime(b);
            for (const Json &item : list(line, "item_list")) {
                t.spec = whole(item, "spec_id");
                t.price = num(item, "price");
                // The package's own discount goes first, then the line's, then 1. A package at
                // 12.5 without a discount, on a line with 0.8, ends at a final price of 10.
                t.discount = num(item, "discount", num(line, "discount", 1));
                t.finalPrice = DemoJson::roundMoney(t.price * t.discount);
                // QMap::insert overwrites, and this is what makes the newest bill win. A package
                // that stands twice in a bill keeps its last price.
                out.insert(t.key(), t);
            }
        }
    }
    // Runs after the bills because a change has to be compared with the final bill price of its
    // key, not with one that a later bill would still replace.
    for (const Json &kept : db.records(kKind)) {
        Tracked t;
        t.goods = whole(kept, "goods_id");
        t.tp = whole(kept, "tp_id");
        t.level = whole(kept, "level_id");
        t.spec = whole(kept, "spec_id");
        t.side = int(whole(kept, "tp_type"));
        t.time = text(kept, "update_time");
        // Lifts the change above a bill of the same second in when(), since bills leave the order
        // at 0.
        t.order = whole(kept, "id");
        const auto it = out.constFind(t.key());
        // Strictly later, so a tie goes to the user: a change at 10:00:05 beats a bill of 10:00:05
        // but loses to one of 10:00:06.
        if (it != out.constEnd() && it->time > t.time)
            continue; // a later bill gave a newer price
        // A deletion hides what the bills gave up to its moment. A bill placed later was already
        // let through by the check above, so the price comes back with it.
        if (kept.value("deleted", false)) {
            out.remove(t.key());
            continue;
        }
        t.price = num(kept, "price");
        t.discount = num(kept, "discount", 1);
        t.finalPrice = num(kept, "final_price");
        out.insert(t.key(), t);
    }
    return out;
}

// Keeps a change of one tracked price in place of an earlier change of the same one.
void keep(DemoDb &db, const Tracked &t, bool deleted)
{
    Json record{{"goods_id", t.goods},
                {"tp_id", t.tp},
                {"tp_type", t.side},
                {"level_id", t.level},
                {"spec_id", t.spec},
                {"price", t.price},
                {"discount", t.discount},
                {"final_price", t.finalPrice},
                {"update_time", utf8(DemoJson::nowText())},
                {"deleted", deleted},
                {"name", ""}};
    // Looks for a record of the same goods, partner, level and package and takes over its id, so
    // that putRecord replaces it and a key doesn't gather several changes. Without a match the
    // record has no id and is stored as a new one.
    for (const Json &kept : db.records(kKind))
        if (Key{whole(kept, "goods_id"), whole(kept, "tp_id"), whole(kept, "level_id"), whole(kept, "spec_id")} ==
            t.key())
            record["id"] = whole(kept, "id");
    db.putRecord(kKind, std::move(record));
}

// Looks up the texts that go with ids and remembers goods and partners for one request, since the
// same ones recur over many rows. A record that wasn't found is remembered as well, as an empty
// optional, and isn't searched for again.
struct Names
{
    DemoDb &db;
    QMap<qint64, std::optional<Json>> goods, partners;

    // The reference points into the map of this object, so it must not outlive it.
    const std::optional<Json> &goodsOf(qint64 id)
    {
        if (!goods.contains(id))
            goods.insert(id, db.record(QStringLiteral("goods"), id));
        return goods[id];
    }
    const std::optional<Json> &partnerOf(qint64 id)
    {
        if (!partners.contains(id))
            partners.insert(id, DemoParties::partner(db, id));
        return partners[id];
    }
    // Empty when the goods is gone or no longer has that package; the price is still listed, just
    // without a name.
    QString specName(qint64 goodsId, qint64 spec)
    {
        if (const auto &g = goodsOf(goodsId))
            for (const Json &s : g->value("spec", Json::array()))
                if (DemoGoods::intOf(s, "id") == spec)
                    return DemoGoods::textOf(s, "name");
        return {};
    }
    // Answers a level's name and type. The purchase level is answered from constants and never
    // looked up in the price_level records; an unknown level gives two empty texts.
    std::pair<QString, QString> level(qint64 id)
    {
        if (id == kPurchaseLevel)
            return {QStringLiteral("进货价"), QStringLiteral("P")};
        if (const auto l = db.record(QStringLiteral("price_level"), id))
            return {DemoGoods::textOf(*l, "name"), DemoGoods::textOf(*l, "type")};
        return {};
    }
    // Fills the goods' part of a row. For a goods that no longer exists the id stays and the texts
    // are empty, so old prices remain visible in the lists.
    void goodsKeys(Json &row, qint64 id)
    {
        const auto &g = goodsOf(id);
        row["goods_id"] = id;
        row["goods_code"] = utf8(g ? DemoGoods::textOf(*g, "code") : QString());
        row["goods_name"] = utf8(g ? DemoGoods::textOf(*g, "name") : QString());
        row["goods_photo"] = utf8(g ? DemoGoods::textOf(*g, "photo") : QString());
    }
};

// One row per goods with its latest purchase price and latest sale price over all partners and
// packages. A goods that was only sold shows a purchase price of 0.
DemoAnswer listGoods(DemoCall &call)
{
    const QMap<Key, Tracked> tracked = trackedPrices(call.db);
    using When = std::pair<QString, qint64>;
    struct Last
    {
        When when, purWhen, saleWhen;
        double pur = 0, sale = 0;
    };
    QMap<qint64, Last> byGoods;
    for (const Tracked &t : tracked) {
        // operator[] creates an empty entry for a new goods. Its default moments sort before any
        // real time, so the first price found is taken.
        Last &l = byGoods[t.goods];
        l.when = std::max(l.when, t.when());
        // With >= the last one in key order wins a tie. If one purchase sets packages 1 and 3 of a
        // goods, both have the same moment and the price of package 3 is shown.
        if (t.level == kPurchaseLevel && t.when() >= l.purWhen) {
            l.purWhen = t.when();
            l.pur = t.finalPrice;
        } else if (t.level != kPurchaseLevel && t.when() >= l.saleWhen) {
            l.saleWhen = t.when();
            l.sale = t.finalPrice;
        }
    }
    Names names{call.db, {}, {}};
    Dated rows;
    for (auto it = byGoods.cbegin(); it != byGoods.cend(); ++it) {
        Json row = Json::object();
        names.goodsKeys(row, it.key());
        row["pur_price"] = it->pur;
        row["sale_price"] = it->sale;
        row["update_time"] = utf8(it->when.first);
        // Unless sorting by update_time is asked for, the rows get the same empty moment and the
        // stable sort leaves them in the order of their goods ids.
        rows.append({call.text("desc") == u"update_time" ? it->when : When(), std::move(row)});
    }
    return pageOf(newestFirst(std::move(rows)), call);
}

// One row per partner, goods and level, with the packages' prices inside. A goods or partner id of
// 0 or less doesn't filter, while tp_type filters whenever it is sent, even as 0.
DemoAnswer listDetail(DemoCall &call)
{
    const qint64 goodsId = call.integer("goods_id");
    const qint64 tpId = call.integer("tp_id");
    const bool bySide = call.has("tp_type");
    const qint64 side = call.integer("tp_type");
    QMap<std::tuple<qint64, qint64, qint64>, QList<Tracked>> records; // partner, goods, level
    for (const Tracked &t : trackedPrices(call.db)) {
        if ((goodsId > 0 && t.goods != goodsId) || (tpId > 0 && t.tp != tpId) || (bySide && t.side != side))
            continue;
        // The tracked prices arrive in key order, so the packages within a list are ascending by
        // id. A list exists only once something is appended, which lets the loop below read its
        // first entry.
        records[{t.tp, t.goods, t.level}].append(t);
    }
    Names names{call.db, {}, {}};
    Dated rows;
    for (const QList<Tracked> &lines : std::as_const(records)) {
        const Tracked &first = lines.first();
        Json row = Json::object();
        names.goodsKeys(row, first.goods);
        const auto &tp = names.partnerOf(first.tp);
        row["tp_id"] = first.tp;
        row["tp_name"] = utf8(tp ? DemoGoods::textOf(*tp, "name") : QString());
        row["tp_tel"] = utf8(tp ? DemoGoods::textOf(*tp, "tel") : QString());
        row["tp_img"] = utf8(tp ? DemoGoods::textOf(*tp, "img") : QString());
        row["tp_type"] = first.side;
        const auto [levelName, levelType] = names.level(first.level);
        row["level_id"] = first.level;
        row["level_name"] = utf8(levelName);
        row["level_type"] = utf8(levelType);
        std::pair<QString, qint64> when;
        Json detail = Json::array();
        for (const Tracked &t : lines) {
            // The row is dated by its newest package: with packages changed on the 3rd and on the
            // 5th it sorts and shows as the 5th.
            when = std::max(when, t.when());
            detail.push_back(Json{{"spec_id", t.spec},
                                  {"spec_name", utf8(names.specName(t.goods, t.spec))},
                                  {"price", t.price},
                                  {"discount", t.discount},
                                  {"final_price", t.finalPrice}});
        }
        row["detail"] = std::move(detail);
        row["update_time"] = utf8(when.first);
        rows.append({when, std::move(row)});
    }
    return pageOf(newestFirst(std::move(rows)), call);
}

// Stores a user's prices for the packages of one goods, partner and level; the next trackedPrices
// puts them over the older bills.
DemoAnswer saveDetail(DemoCall &call)
{
    Tracked base;
    base.goods = call.integer("goods_id");
    base.tp = call.integer("tp_id");
    // The default of -1 tells a missing level from 0, which is the valid purchase level. Hence the
    // check below is < 0 and not <= 0.
    base.level = call.integer("level_id", -1);
    if (base.goods <= 0 || base.tp <= 0 || base.level < 0)
        refuse(-1, QStringLiteral("缺少货品、往来单位或报价类型"));
    DemoGoods::goodsOrRefuse(call.db, base.goods);
    const std::optional<Json> tp = DemoParties::partner(call.db, base.tp);
    if (!tp)
        refuse(-1, QStringLiteral("往来单位不存在：%1").arg(base.tp));
    // The side comes from the partner's record, not from the request, so the tp_type filter of
    // listDetail finds the change.
    base.side = DemoParties::sideOf(*tp);
    const Json &lines = list(call.body(), "track_data");
    if (lines.empty())
        refuse(-1, QStringLiteral("没有要修改的价格"));
    for (const Json &line : lines) {
        Tracked t = base;
        t.spec = whole(line, "spec_id");
        t.price = num(line, "price");
        t.discount = num(line, "discount", 1);
        t.finalPrice = num(line, "final_price");
        // A price of 0 is allowed; a package id must be above 0.
        if (t.spec <= 0 || t.price < 0)
            refuse(-1, QStringLiteral("价格不正确"));
        keep(call.db, t, false);
    }
    return ok();
}

// Deletes by keeping a change marked as deleted, as the price may come from a bill, which isn't
// touched.
DemoAnswer deleteDetail(DemoCall &call)
{
    const Json &body = call.body();
    // A missing level becomes -1, which no tracked price has, so it is refused as not found
    // instead of hitting the purchase level 0.
    const Key key{whole(body, "goods_id"), whole(body, "tp_id"), whole(body, "level_id", -1), whole(body, "spec_id")};
    const QMap<Key, Tracked> tracked = trackedPrices(call.db);
    const auto it = tracked.constFind(key);
    if (it == tracked.constEnd())
        refuse(-1, QStringLiteral("跟踪价不存在"));
    // Passes the found entry on whole, so the record keeps its side and last prices. A second
    // delete of the same price is refused above, since the price is no longer tracked.
    keep(call.db, *it, true);
    return ok();
}

// The bills of a partner that hold a goods, with the price of each of its packages there.
DemoAnswer trackBills(DemoCall &call)
{
    const qint64 goodsId = call.integer("goods_id");
    const qint64 tpId = call.integer("tp_id");
    const qint64 status = call.integer("status", 1);
    const bool byPrice = call.integer("sort_price") == 1;
    const bool ascending = call.integer("asc") == 1;
    Names names{call.db, {}, {}};
    QList<Json> rows;
    for (const Saved &b : savedBills(call.db)) {
        // The status is a lower bound, 1 unless sent: asking for 2 leaves out the bills at 1.
        if (b.tpId != tpId || b.status < status || (b.typeId != 1 && b.typeId != 4))
            continue;
        for (const Json &line : list(b.doc, "goods")) {
            if (whole(line, "id") != goodsId)
                continue;
            Json specs = Json::array();
            for (const Json &item : list(line, "item_list")) {
                const qint64 spec = whole(item, "spec_id");
                specs.push_back(Json{{"id", spec},
                                     {"name", utf8(names.specName(goodsId, spec))},
                                     {"price", num(item, "price")},
                                     {"discount", num(item, "discount", 1)}});
            }
            rows.append(Json{{"id", b.id},
                             {"type_id", b.typeId},
                             {"code", utf8(b.code)},
                             {"account_time", utf8(billTime(b))},
                             {"comment", utf8(text(b.doc, "comment"))},
                             {"date", utf8(b.date)},
                             {"discount", num(line, "discount", 1)},
                             {"final_total", b.finalTotal},
                             {"price", num(line, "price")},
                             {"spec_price", std::move(specs)}});
            // A bill gives one row, taken from the first line that holds the goods, even if the
            // goods stands on several lines.
            break;
        }
    }
    // Sorts by the line's price or by time and then id, descending unless asc is 1. Both
    // directions are spelled out because the sort needs a strict order: negating less would call
    // equal rows greater than each other.
    std::stable_sort(rows.begin(), rows.end(), [&](const Json &a, const Json &b) {
        const bool less = byPrice ? a["price"].get<double>() < b["price"].get<double>()
                                  : std::make_pair(a["account_time"].get<std::string>(), a["id"].get<qint64>()) <
                                        std::make_pair(b["account_time"].get<std::string>(), b["id"].get<qint64>());
        const bool greater = byPrice ? b["price"].get<double>() < a["price"].get<double>()
                                     : std::make_pair(b["account_time"].get<std::string>(), b["id"].get<qint64>()) <
                                           std::make_pair(a["account_time"].get<std::string>(), a["id"].get<qint64>());
        return ascending ? less : greater;
    });
    return ok(Json(rows));
}

// The prices a bill line of a goods starts from with a partner at a level, one per packaging: the
// tracked price when the partner has one (purchases are tracked at the purchase level), else the
// level's price at no discount.
DemoAnswer billTrackPrices(DemoCall &call)
{
    const Json g = DemoGoods::goodsOrRefuse(call.db, call.integer("goods_id"));
    const qint64 goods = DemoGoods::intOf(g, "id");
    const qint64 tp = call.integer("tp_id");
    const qint64 level = call.integer("tp_level_id");
    // Only the lookup uses the purchase level. For a purchase with level 2 the tracked price is
    // sought at level 0, and the fallback below still takes the price of level 2.
    const qint64 trackLevel = call.integer("bill_type_id") == 1 ? kPurchaseLevel : level;
    const QMap<Key, Tracked> tracked = trackedPrices(call.db);
    Json rows = Json::array();
    for (const Json &s : g.value("spec", Json::array())) {
        const qint64 spec = DemoGoods::intOf(s, "id");
        const auto it = tracked.constFind(Key{goods, tp, trackLevel, spec});
        // Gives price and discount apart, so the bill line can show both; the final price isn't
        // sent. Without a partner the level's price is used.
        if (tp > 0 && it != tracked.constEnd())
            rows.push_back({{"specId", spec}, {"price", it->price}, {"discount", it->discount}});
        else
            rows.push_back({{"specId", spec}, {"price", DemoGoods::levelPrice(g, level, spec)}, {"discount", 1.0}});
    }
    return ok(rows);
}

} // namespace

// The detail path is shared by three methods: GET lists, POST changes and DELETE removes a price.
void installPriceTrackPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("base/price/track"), DemoAccess::SignedIn, billTrackPrices);
    const QString list = QStringLiteral("report/price_track/list");
    const QString detail = QStringLiteral("report/price_track/detail");
    service.route(QStringLiteral("GET"), list, DemoAccess::SignedIn, listGoods);
    service.route(QStringLiteral("GET"), detail, DemoAccess::SignedIn, listDetail);
    service.route(QStringLiteral("POST"), detail, DemoAccess::SignedIn, saveDetail);
    service.route(QStringLiteral("DELETE"), detail, DemoAccess::SignedIn, deleteDetail);
    service.route(QStringLiteral("GET"), QStringLiteral("report/price_track/bill"), DemoAccess::SignedIn, trackBills);
}

} // namespace DemoBills
