// The shop's share history: the share scenes ("share_scene", the records the goods share page
// saves and opens again), newest first. A seeded scene also keeps what the history shows of it:
// "share_type", "owner_id", "owner_name", "create_time"; a scene the share page made has none of
// these and shows as a share of one or several goods by nobody in particular.

#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <QDate>
#include <QStringList>

namespace DemoMall {

namespace {

const QString kSceneKind = QStringLiteral("share_scene");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// A scene as the history lists it; the goods names are the goods' current ones.
Json historyRow(DemoDb &db, const Json &scene)
{
    const QList<qint64> ids = DemoGoods::idsOf(scene.value("goods_ids", Json::array()));
    QStringList idTexts;
    QStringList names;
    for (const qint64 id : ids) {
        idTexts << QString::number(id);
        if (const std::optional<Json> goods = db.record(QStringLiteral("goods"), id))
            names << DemoGoods::textOf(*goods, "name");
    }
    const qint64 type = DemoGoods::intOf(scene, "share_type", ids.size() == 1 ? 1 : 2);
    return Json{{"id", DemoGoods::intOf(scene, "id")},
                {"share_type", type},
                {"ids", utf8(idTexts.join(u','))},
                {"names", utf8(names.join(u','))},
                {"count", qint64(ids.size())},
                {"code_image", utf8(DemoGoods::textOf(scene, "code_image"))},
                {"owner_id", DemoGoods::intOf(scene, "owner_id")},
                {"owner_name", utf8(DemoGoods::textOf(scene, "owner_name"))},
                {"create_time", utf8(DemoGoods::textOf(scene, "create_time"))},
                {"tips", utf8(DemoGoods::textOf(scene, "tips"))}};
}

DemoAnswer shareHistory(DemoCall &call)
{
    QList<Json> rows;
    const QList<Json> kept = call.db.records(kSceneKind);
    for (auto it = kept.crbegin(); it != kept.crend(); ++it)
        rows << historyRow(call.db, *it);
    return pageOf(rows, call, 20);
}

} // namespace

void seedShares(DemoDb &db)
{
    struct Seed
    {
        qint64 type;
        std::initializer_list<qint64> goods;
        const char *owner;
        int daysAgo;
        const char *tips;
    };
    const Seed seeds[] = {
        {1, {3}, "张经理", 12, "新品推荐"},
        {2, {12, 7}, "李店长", 5, "周末特价，欢迎选购"},
        {0, {}, "张经理", 1, ""},
    };
    for (const Seed &s : seeds) {
        Json ids = Json::array();
        for (const qint64 id : s.goods)
            ids.push_back(id);
        const QString created = QDate::currentDate().addDays(-s.daysAgo).toString(QStringLiteral("yyyy-MM-dd")) +
                                QStringLiteral(" 10:30:00");
        const qint64 id = db.putRecord(kSceneKind, Json{{"goods_ids", std::move(ids)},
                                                        {"goods_list", Json::array()},
                                                        {"share_type", s.type},
                                                        {"owner_id", 1},
                                                        {"owner_name", s.owner},
                                                        {"create_time", utf8(created)},
                                                        {"tips", s.tips}});
        // The scene's code, stored where the picture host serves it.
        const QString name = QStringLiteral("mall/1/share_code_%1.png").arg(id);
        db.exec(QStringLiteral("INSERT OR REPLACE INTO mall_object (name, bytes) VALUES (?, ?)"),
                {name, DemoGoods::qrPng(QStringLiteral("scene=%1").arg(id))});
        Json scene = db.record(kSceneKind, id).value_or(Json::object());
        scene["code_image"] = utf8(name);
        db.putRecord(kSceneKind, std::move(scene));
    }
}

void installShareHistoryPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("mina/share/scene"), DemoAccess::SignedIn, shareHistory);
}

} // namespace DemoMall
