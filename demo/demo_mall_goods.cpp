// The shop's goods paths: goods by id, shelving, and the brochure widget of the home page.
#include "demo/demo_goods.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

#include <QSet>

namespace DemoMall {

namespace {

using DemoGoods::boolOf;
using DemoGoods::idsOf;
using DemoGoods::intOf;
using DemoGoods::realOf;
using DemoGoods::textOf;

const QString kGoods = QStringLiteral("goods");
constexpr qint64 kAlbumType = 3;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The goods of the ids that exist, in the order asked, each once.
QList<Json> knownGoods(DemoDb &db, const QList<qint64> &ids)
{
    // Ids without a record are dropped silently: 7, 3, 7, 99 with no goods 99 gives 7, 3.
    QList<Json> out;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (std::optional<Json> g = db.record(kGoods, id))
            out << std::move(*g);
    }
    return out;
}

// Puts goods on the shelves: visible to the price levels of levels ("" for every customer), with
// the minimum order moq.
void shelve(DemoDb &db, QList<Json> goods, double moq, const QString &levels)
{
    for (Json &g : goods) {
        // The row is written back whole, so a stock figure on this copy is taken off first and
        // does not end up in the goods record.
        g.erase("stock_qty");
        g["on_shelves"] = true;
        g["moq"] = moq;
        // Set on every shelving, also for goods already on the shelves. The dashboard's
        // "goods_count" compares this text, so shelving old goods again makes them count as new.
        g["shelves_time"] = utf8(DemoJson::nowText());
        g["shelves_tp"] = utf8(levels);
        db.putRecord(kGoods, std::move(g));
    }
}

// The home-page row of a brochure, by the row id sent or else by the brochure's own id.
std::optional<Json> albumRow(DemoDb &db, std::optional<qint64> homeId, qint64 albumId)
{
    for (const Json &row : widgetRows(db)) {
        if (intOf(row, "type_id") != kAlbumType)
            continue;
        // A homeId that is set decides alone, and albumId is then ignored; the brochure's own id
        // counts only when homeId is absent.
        if (homeId ? intOf(row, "id") == *homeId : intOf(row.value("widget", Json::object()), "id") == albumId)
            return row;
    }
    return std::nullopt;
}

} // namespace

void installGoodsPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;

    service.route("POST", "base/goods/raw_goods_list", in, [](DemoCall &call) {
        Json rows = Json::array();
        // Unknown ids get no entry, so the answer can be shorter than the list sent and has to be
        // matched by "id", not by position.
        for (const Json &g : knownGoods(call.db, idsOf(call.body().value("goods_id_list", Json()))))
            rows.push_back(Json{{"id", intOf(g, "id")},
                                {"code", utf8(textOf(g, "code"))},
                                {"name", utf8(textOf(g, "name"))},
                                {"photo", utf8(textOf(g, "photo"))},
                                {"price", realOf(g, "def_price")}});
        return ok(rows);
    });

    service.route("POST", "mall/shelves/goods", in, [](DemoCall &call) {
        const Json &body = call.body();
        const QList<qint64> ids = idsOf(body.value("goods_id_list", Json()));
        if (ids.isEmpty())
            refuse(-1, QStringLiteral("没有要上架的货品"));
        const QString levels = textOf(body, "tp_list");
        for (qint64 id : DemoJson::idsOfText(levels, "tp_list"))
            if (!call.db.record(QStringLiteral("price_level"), id))
                refuse(-1, QStringLiteral("报价类型不存在"));
        // Every goods is looked up before the first one is written, so an unknown id refuses the
        // whole request with nothing shelved.
        QList<Json> goods;
        for (qint64 id : ids)
            goods << DemoGoods::goodsOrRefuse(call.db, id);
        shelve(call.db, std::move(goods), DemoJson::numberOf(body, "moq").value_or(0), levels);
        return ok();
    });

    service.route("GET", "mall/album/id_list", in, [](DemoCall &call) {
        const std::optional<Json> row = albumRow(call.db, std::nullopt, call.integer("id"));
        if (!row)
            refuse(-1, QStringLiteral("宣传册不存在"));
        Json ids = Json::array();
        // The ids come from the list stored with the brochure at its last save, not from the goods
        // records.
        for (const Json &g : row->value("widget", Json::object()).value("goods_list", Json::array()))
            ids.push_back(intOf(g, "id"));
        return ok(ids);
    });

    service.route("POST", "mall/album/un_shelves_goods", in, [](DemoCall &call) {
        // One known goods off the shelves is enough for true. Unknown ids are skipped, so a list
        // with no known goods answers false.
        for (const Json &g : knownGoods(call.db, idsOf(call.body().value("goods_id_list", Json()))))
            if (!boolOf(g, "on_shelves"))
                return ok(true);
        return ok(false);
    });

    // A brochure is kept as the widget of its home-page row, as the designer's preview reads it.
    const auto saveAlbum = [](DemoCall &call, bool isNew) {
        const Json &body = call.body();
        // The editor sends every member; a body without the goods list or a style is refused
        // before anything is kept.
        const Json *goodsIds = DemoJson::memberOf(body, "goods_id_list");
        if (!goodsIds || !goodsIds->is_array())
            refuse(-1, QStringLiteral("参数错误：goods_id_list"));
        const std::optional<qint64> style = DemoJson::integerOf(body, "style");
        if (!style || *style < 0 || *style > 2)
            refuse(-1, QStringLiteral("参数错误：style"));
        const QString name = textOf(body, "name");
        const QString caption = textOf(body, "caption");
        const QString image = textOf(body, "image");
        const std::optional<qint64> cols = DemoJson::integerOf(body, "goods_cols");
        const std::optional<qint64> rows = DemoJson::integerOf(body, "goods_rows");
        // Unknown and repeated ids are left out here without a refusal, and an empty list is
        // accepted.
        const QList<Json> goods = knownGoods(call.db, idsOf(*goodsIds));
        const std::optional<qint64> homeId = DemoJson::integerOf(body, "home_id");
        qint64 albumId = 0;
        // For a new brochure an absent or 0 row id goes on to putWidget, which then appends a row.
        std::optional<qint64> rowId = homeId;
        if (isNew) {
            // putWidget makes the same check, but only at the end. Making it here refuses a bad
            // row before a brochure id is taken or any goods are shelved.
            if (homeId && *homeId > 0) {
                const std::optional<Json> row = call.db.record(kWidgetKind, *homeId);
                if (!row || intOf(*row, "type_id") != kAlbumType)
                    refuse(-1, QStringLiteral("组件不存在：%1").arg(*homeId));
            }
            albumId = call.db.nextId(QStringLiteral("mall_album"));
        } else {
            albumId = DemoJson::integerOf(body, "id").value_or(0);
            const std::optional<Json> row = albumRow(call.db, homeId, albumId);
            if (albumId <= 0 || !row)
                refuse(-1, QStringLiteral("宣传册不存在"));
            // Uses the row actually found, since home_id may be absent and putWidget would then
            // append a second row. Brochure 4 on row 9, saved without home_id, gives 9.
            rowId = intOf(*row, "id");
        }
        if (boolOf(body, "force_shelves")) {
            // Only goods off the shelves are passed on, so those already on keep their minimum
            // order, price levels and shelving time.
            QList<Json> unshelved;
            for (const Json &g : goods)
                if (!boolOf(g, "on_shelves"))
                    unshelved << g;
            shelve(call.db, std::move(unshelved), 1, QString());
        }
        Json list = Json::array();
        // The brochure holds a copy of each goods' code, name, photo and price. A later change to
        // the goods record shows up here only after the brochure is saved again.
        for (const Json &g : goods)
            list.push_back(Json{{"code", utf8(textOf(g, "code"))},
                                {"id", intOf(g, "id")},
                                {"name", utf8(textOf(g, "name"))},
                                {"photo", utf8(textOf(g, "photo"))},
                                {"defPrice", realOf(g, "def_price")}});
        // Built from this request alone: nothing of the earlier widget is merged in, and only the
        // row around it survives an edit.
        Json widget{{"id", albumId},
                    {"name", utf8(name)},
                    {"caption", utf8(caption)},
                    {"image", utf8(image)},
                    {"style", *style},
                    {"goods_list", list}};
        putWidget(call.db, kAlbumType, rowId, std::move(widget), cols, rows);
        return ok();
    };
    // The handlers capture saveAlbum by value because they run after this function has returned,
    // when a reference to the local would dangle.
    service.route("POST", "mall/album/info", in, [saveAlbum](DemoCall &call) { return saveAlbum(call, true); });
    service.route("PUT", "mall/album/info", in, [saveAlbum](DemoCall &call) { return saveAlbum(call, false); });
}

} // namespace DemoMall
