// The shop's promotions as the home page's promotion widgets pick them, and the category bar.
//
// Kept records: "mall_limit", "mall_reach", "mall_special", each the promotion's own record as
// the lists answer it, plus the service's member "goods_ids" (the goods it applies to).

#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <QDate>
#include <QSet>

namespace DemoMall {

namespace {

using DemoJson::integerOf;

// Json values here are built from std::string, so each QString becomes UTF-8 through this before
// it is stored; toStdString encodes as UTF-8, which keeps the Chinese names intact.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Ties a route prefix to the record kind behind it and the widget type its saves produce. It holds
// only pointers to string literals and a number, so a copy in a handler stays valid for the whole
// run.
struct PromoteKind
{
    const char *path;  // "mall/limit"
    const char *kind;  // the kept records
    qint64 widgetType; // of the home page row
};

// installPromotePaths gives each entry a list path and two save paths, nine routes for these
// three. The widget types must stay distinct from those the other editors store: 1, 2, 4, 5 and
// 12.
const PromoteKind kKinds[] = {
    {"mall/limit", "mall_limit", 10},
    {"mall/reach", "mall_reach", 11},
    {"mall/special", "mall_special", 9},
};

// A kept promotion as the client reads it: without the service's own member.
Json shownPromotion(Json record)
{
    // The record came in by value, so only this copy loses the member; saveWidgetInfo still reads
    // "goods_ids" from its own record afterwards.
    record.erase("goods_ids");
    return record;
}

// The goods a widget shows: the ones of the ids that still exist, as the previews read them.
Json widgetGoods(DemoDb &db, const QList<qint64> &ids)
{
    // Starting from an explicit array makes an empty id list answer [] and not null.
    Json out = Json::array();
    for (const qint64 id : ids) {
        // An id whose goods are gone is passed over silently and the order of the rest is kept:
        // with 4 removed, ids 3, 4, 5 give the goods 3 and 5.
        const std::optional<Json> g = db.record(QStringLiteral("goods"), id);
        if (!g)
            continue;
        out.push_back(Json{{"code", utf8(DemoGoods::textOf(*g, "code"))},
                           {"id", id},
                           {"name", utf8(DemoGoods::textOf(*g, "name"))},
                           {"photo", utf8(DemoGoods::textOf(*g, "photo"))},
                           {"def_price", DemoGoods::realOf(*g, "def_price")}});
    }
    return out;
}

// The member of a body that must be a whole number within bounds.
qint64 boundedOf(const Json &body, const char *key, qint64 low, qint64 high)
{
    // Both bounds are allowed values: "goods_cols" with 1 and 3 takes 1, 2 and 3 and refuses 0 and
    // 4. A member that integerOf cannot read is refused the same way, and reading *v below relies
    // on badMember not returning.
    const std::optional<qint64> v = integerOf(body, key);
    if (!v || *v < low || *v > high)
        DemoJson::badMember(key);
    return *v;
}

// Builds the widget from the kept promotion, not from what the client sends about it: the body
// supplies just the promotion's id, the grid size and the home page row. Every check comes before
// putWidget, so a refused request stores nothing.
DemoAnswer saveWidgetInfo(DemoCall &call, const PromoteKind &kind)
{
    const Json &body = call.body();
    const std::optional<qint64> id = integerOf(body, "id");
    if (!id)
        refuse(-1, QStringLiteral("请先选择促销方案"));
    // The id is looked up within this path's own record kind, so the id of a "mall_reach" record
    // means nothing to the "mall/limit" path.
    const std::optional<Json> promotion = call.db.record(QString::fromLatin1(kind.kind), *id);
    if (!promotion)
        refuse(-1, QStringLiteral("促销方案不存在：%1").arg(*id));
    const qint64 cols = boundedOf(body, "goods_cols", 1, 3);
    const qint64 rows = boundedOf(body, "goods_rows", 1, 6);
    Json widget = shownPromotion(*promotion);
    // The ids must come from the promotion, since shownPromotion has already dropped them from the
    // widget. A promotion without the member gets an empty goods list.
    widget["goods_list"] = widgetGoods(call.db, DemoGoods::idsOf(promotion->value("goods_ids", Json::array())));
    // "home_id" decides between the two uses of the save: with it the named row is passed on,
    // without it no row is named and one is added.
    const qint64 rowId = putWidget(call.db, kind.widgetType, integerOf(body, "home_id"), std::move(widget), cols, rows);
    return ok(rowId);
}

// The goods of a category: a goods class with the classes under it, an attribute value (or every
// value of an attribute type), or a system class (the demo files no goods under one).
QList<Json> categoryGoods(DemoDb &db, qint64 categoryId, qint64 categoryType)
{
    QList<Json> out;
    if (categoryType == 0) {
        // Checking the class first turns an unknown id into a refusal; otherwise it would look
        // like a class that merely has no goods.
        if (!db.record(QStringLiteral("goods_class"), categoryId))
            refuse(-1, QStringLiteral("货品分类不存在：%1").arg(categoryId));
        // The loop runs over the goods and tests each against the set, so each goods record is
        // added at most once however deep the class tree goes.
        const QSet<qint64> classes = DemoGoods::classAndBelow(db, categoryId);
        for (const Json &g : db.records(QStringLiteral("goods")))
            if (classes.contains(DemoGoods::intOf(g, "class_id")))
                out << g;
        return out;
    }
    if (categoryType == 1) {
        // A type without values is chosen by its own id.
        QSet<qint64> values;
        // Values are tried before types, so an id that exists as both counts as the value: if 7 is
        // in both kinds, goods with value 7 match and the other values of type 7 play no part.
        if (db.record(QStringLiteral("attr"), categoryId)) {
            values << categoryId;
        } else if (db.record(QStringLiteral("attr_type"), categoryId)) {
            // Collects the ids of every value under the type. If there are none, the set stays
            // empty and the answer is an empty list, not a refusal.
            for (const Json &a : db.records(QStringLiteral("attr")))
                if (DemoGoods::intOf(a, "type_id") == categoryId)
                    values << DemoGoods::intOf(a, "id");
        } else {
            refuse(-1, QStringLiteral("辅助属性不存在：%1").arg(categoryId));
        }
        for (const Json &g : db.records(QStringLiteral("goods"))) {
            // One flag for the whole record, so goods carrying two of the wanted values are still
            // listed once.
            bool has = false;
            // Goods keep their attributes in two levels, a list of types each with its
            // "attr_list"; a missing level counts as empty.
            for (const Json &type : g.value("attr", Json::array()))
                for (const Json &a : type.value("attr_list", Json::array()))
                    has = has || values.contains(DemoGoods::intOf(a, "id"));
            if (has)
                out << g;
        }
        return out;
    }
    // Ids 1 to 6 are accepted and yield no goods, so a bar for a system class can be saved with an
    // empty list.
    if (categoryType == 2) {
        if (categoryId < 1 || categoryId > 6)
            refuse(-1, QStringLiteral("系统分类不存在：%1").arg(categoryId));
        return out;
    }
    // Reached by any type other than 0, 1 and 2. There is no return after it because badMember
    // does not come back.
    DemoJson::badMember("category_type");
}

// Tells whether the category holds goods that are off the shelves, the ones "force_shelves" would
// put back in saveCategoryInfo. It changes nothing, stops at the first such goods, and answers
// false for an empty category.
DemoAnswer unShelvesGoods(DemoCall &call)
{
    if (!call.has("category_id"))
        DemoJson::badMember("category_id");
    const QList<Json> goods = categoryGoods(call.db, call.integer("category_id"), call.integer("category_type"));
    for (const Json &g : goods)
        if (!DemoGoods::boolOf(g, "on_shelves"))
            return ok(true);
    return ok(false);
}

// Serves both POST and PUT. It resolves the category to goods, puts them on the shelves if asked,
// then stores the bar with a copy of their preview data; a new bar needs a second write to learn
// its own id.
DemoAnswer saveCategoryInfo(DemoCall &call)
{
    const Json &body = call.body();
    const std::optional<qint64> categoryId = integerOf(body, "category_id");
    if (!categoryId)
        refuse(-1, QStringLiteral("请选择一个分类"));
    const qint64 categoryType = boundedOf(body, "category_type", 0, 2);
    const qint64 cols = boundedOf(body, "goods_cols", 1, 3);
    const qint64 rows = boundedOf(body, "goods_rows", 1, 6);
    const QString name = DemoJson::textOf(body, "name").value_or(QString());
    // Without the flag, goods off the shelves stay as they are and are still listed in the widget.
    const bool force = DemoJson::flagOf(body, "force_shelves").value_or(false);
    QList<Json> goods = categoryGoods(call.db, *categoryId, categoryType);
    QList<qint64> ids;
    for (Json &g : goods) {
        // Goods already on the shelves are not rewritten, so they keep their earlier
        // "shelves_time".
        if (force && !DemoGoods::boolOf(g, "on_shelves")) {
            g["on_shelves"] = true;
            g["shelves_time"] = utf8(DemoJson::nowText());
            call.db.putRecord(QStringLiteral("goods"), g);
        }
        ids << DemoGoods::intOf(g, "id");
    }
    Json widget{{"category_id", *categoryId},
                {"category_type", categoryType},
                {"goods_list", widgetGoods(call.db, ids)},
                {"id", integerOf(body, "id") ? Json(*integerOf(body, "id")) : Json(nullptr)},
                {"name", utf8(name)}};
    // The widget is passed without a move because the step below still reads and completes it.
    const qint64 rowId = putWidget(call.db, 4, integerOf(body, "home_id"), widget, cols, rows);
    // A new bar is known by its row's widget id from now on.
    if (widget["id"].is_null()) {
        // putWidget returns the row's id, not the widget's, so the row is read back for its
        // "widget_id". That value goes into the widget, and the whole row is then stored again.
        Json row = call.db.record(kWidgetKind, rowId).value_or(Json::object());
        widget["id"] = row.value("widget_id", Json(nullptr));
        row["widget"] = widget;
        call.db.putRecord(kWidgetKind, row, "type_name");
    }
    // The answer is the home page row's id, which a later save sends as "home_id"; the widget's
    // own id travels as "id".
    return ok(rowId);
}

} // namespace

// Puts in two promotions of each kind, with dates counted from the day of seeding so that the
// samples cover running, finished and coming ones whenever the demo is set up.
void seedPromotions(DemoDb &db)
{
    const QDate today = QDate::currentDate();
    // Turns an offset in days into date text: on the 15th of a month, day(-10) is the 5th and
    // day(1) the 16th.
    const auto day = [&](int offset) { return utf8(today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"))); };
    const auto idList = [](std::initializer_list<qint64> ids) {
        Json out = Json::array();
        for (const qint64 id : ids)
            out.push_back(id);
        return out;
    };
    db.putRecord(QStringLiteral("mall_limit"), Json{{"begin_date", day(-10)},
                                                    {"day_begin_time", "09:00:00"},
                                                    {"day_end_time", "21:00:00"},
                                                    {"end_date", day(30)},
                                                    {"name", "春季限时折扣"},
                                                    {"repeat_type", "每天"},
                                                    {"select_goods_type", 1},
                                                    {"status", 1},
                                                    {"goods_ids", idList({3, 4, 5, 6})}});
    // The finished sample: its period closed 30 days before seeding, and it is the one record here
    // with "status" 0.
    db.putRecord(QStringLiteral("mall_limit"), Json{{"begin_date", day(-60)},
                                                    {"day_begin_time", "00:00:00"},
                                                    {"day_end_time", "23:59:59"},
                                                    {"end_date", day(-30)},
                                                    {"name", "清仓限时折扣"},
                                                    {"repeat_type", "每天"},
                                                    {"select_goods_type", 1},
                                                    {"status", 0},
                                                    {"goods_ids", idList({9, 10})}});
    // A threshold by amount: as the name says, a purchase of 200 is reduced by 20.
    db.putRecord(QStringLiteral("mall_reach"), Json{{"begin_date", day(-5)},
                                                    {"end_date", day(25)},
                                                    {"name", "满200减20"},
                                                    {"reach", Json::array({Json{{"reach", 200},
                                                                                {"reach_type", "y"},
                                                                                {"reduce", 20},
                                                                                {"reduce_type", "y"}}})},
                                                    {"repeat_other_promote", false},
                                                    {"select_goods_type", 0},
                                                    {"status", 1},
                                                    {"goods_ids", idList({1, 2})}});
    // A threshold by count: three pieces at "9折", so 9 means paying nine tenths of the price, not
    // taking 9 off. It begins the day after seeding although "status" is already 1, so that status
    // alone does not mean a promotion is running.
    db.putRecord(QStringLiteral("mall_reach"), Json{{"begin_date", day(1)},
                                                    {"end_date", day(15)},
                                                    {"name", "满3件9折"},
                                                    {"reach", Json::array({Json{{"reach", 3},
                                                                                {"reach_type", "j"},
                                                                                {"reduce", 9},
                                                                                {"reduce_type", "d"}}})},
                                                    {"repeat_other_promote", true},
                                                    {"select_goods_type", 0},
                                                    {"status", 1},
                                                    {"goods_ids", idList({21, 22, 23})}});
    db.putRecord(QStringLiteral("mall_special"), Json{{"begin_date", day(0)},
                                                      {"day_begin_time", "10:00:00"},
                                                      {"day_end_time", "22:00:00"},
                                                      {"end_date", day(7)},
                                                      {"name", "周末特价"},
                                                      {"repeat_type", "每天"},
                                                      {"status", 1},
                                                      {"goods_ids", idList({12, 13, 14})}});
    db.putRecord(QStringLiteral("mall_special"), Json{{"begin_date", day(3)},
                                                      {"day_begin_time", "00:00:00"},
                                                      {"day_end_time", "23:59:59"},
                                                      {"end_date", day(33)},
                                                      {"name", "会员特价"},
                                                      {"repeat_type", "每天"},
                                                      {"status", 1},
                                                      {"goods_ids", idList({30, 31})}});
}

void installPromotePaths(DemoService &service)
{
    const DemoAccess in = DemoAccess::SignedIn;
    for (const PromoteKind &kind : kKinds) {
        const QString path = QString::fromLatin1(kind.path);
        // The handler is called long after this loop has ended, so it captures its own copy of the
        // string.
        const QString recordKind = QString::fromLatin1(kind.kind);
        // Newest first, as the promotion lists show them.
        service.route(QStringLiteral("GET"), path + QStringLiteral("/list"), in, [recordKind](DemoCall &call) {
            QList<Json> rows;
            const QList<Json> kept = call.db.records(recordKind);
            // Walking backwards gives newest first only as long as records() returns the oldest
            // first. The reversal comes before pageOf, so the first page holds the newest.
            for (auto it = kept.crbegin(); it != kept.crend(); ++it)
                rows << shownPromotion(*it);
            return pageOf(rows, call, 20);
        });
        // Both methods share one handler, since "home_id" in the body and not the method picks the
        // row. The shop, carousel and coupon editors differ: there the method decides.
        for (const char *method : {"POST", "PUT"})
            service.route(QString::fromLatin1(method), path + QStringLiteral("/widget_info"), in,
                          [kind](DemoCall &call) { return saveWidgetInfo(call, kind); });
    }
    service.route(QStringLiteral("GET"), QStringLiteral("mall/category/un_shelves_goods"), in, unShelvesGoods);
    service.route(QStringLiteral("POST"), QStringLiteral("mall/category/info"), in, saveCategoryInfo);
    service.route(QStringLiteral("PUT"), QStringLiteral("mall/category/info"), in, saveCategoryInfo);
}

} // namespace DemoMall
