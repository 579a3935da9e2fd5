// The goods share paths: the share prices of goods at a price level, the mini-program code of a
// share (which opens a share scene), saving a share scene and the code of a mini-program page,
// kept in the object store's "mall_object" table so that the picture host serves it.
// A scene is a "share_scene" record: id, goods ids, tips, code_image, and the saved goods_list
// of {goods_id, spec_id, price, level_price, price_level_id}.
#include "demo/demo_goods.h"
#include "demo/demo_json.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QStringList>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace DemoGoods {

// A QR code of the text as PNG bytes, one module of quiet zone (the poster around it is white),
// 8 pixels a module, the highest error correction (a logo covers its middle); empty when the
// writer refuses the text.
QByteArray qrPng(const QString &text)
{
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0);
        writer.setEccLevel(8);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        const int n = matrix.width();
        if (n <= 0)
            return {};
        const int quiet = 1, scale = 8, size = (n + 2 * quiet) * scale;
        QImage image(size, size, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (matrix.get(x, y))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, qRgb(0, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    } catch (const std::exception &) {
        return {};
    }
}

namespace {

const QString kScene = QStringLiteral("share_scene");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The goods' packagings as {id, name}: the goods' own list, or its default one.
QList<std::pair<qint64, QString>> specsOf(const Json &goods)
{
    QList<std::pair<qint64, QString>> specs;
    for (const Json &s : goods.value("spec", Json::array()))
        specs.append({intOf(s, "id"), textOf(s, "name")});
    if (specs.isEmpty())
        specs.append({intOf(goods, "unit_default_spec_id"), textOf(goods, "unit_name")});
    return specs;
}

// The share row of a goods at a level; a saved scene's prices replace the level's.
Json shareRow(const Json &goods, qint64 levelId, const Json &saved)
{
    const qint64 id = intOf(goods, "id");
    const qint64 defSpec = intOf(goods, "unit_default_spec_id");
    Json priceList = Json::array();
    std::optional<double> defPrice;
    for (const auto &[specId, specName] : specsOf(goods)) {
        const double level = levelPrice(goods, levelId, specId);
        double price = level;
        for (const Json &line : saved)
            if (intOf(line, "goods_id") == id && intOf(line, "spec_id") == specId)
                price = realOf(line, "price");
        if (specId == defSpec || !defPrice)
            defPrice = price;
        priceList.push_back(
            Json{{"spec_id", specId}, {"spec_name", utf8(specName)}, {"price", price}, {"level_price", level}});
    }
    return Json{{"id", id},
                {"code", utf8(textOf(goods, "code"))},
                {"name", utf8(textOf(goods, "name"))},
                {"photo", utf8(textOf(goods, "photo"))},
                {"unit_name", utf8(textOf(goods, "unit_name"))},
                {"def_price", realOf(goods, "def_price")},
                {"def_spec_id", defSpec},
                {"price", defPrice.value_or(0)},
                {"price_list", std::move(priceList)}};
}

} // namespace

void installSharePaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route("GET", "mina/share/price", in, [](DemoCall &call) {
        qint64 levelId = call.integer("level_id");
        Json saved = Json::array();
        if (call.has("scene_id") && !call.has("level_id")) {
            const std::optional<Json> scene = call.db.record(kScene, call.integer("scene_id"));
            if (!scene)
                refuse(-1, QStringLiteral("分享场景不存在"));
            saved = scene->value("goods_list", Json::array());
            if (!saved.empty())
                levelId = intOf(saved.front(), "price_level_id");
        }
        Json rows = Json::array();
        for (const qint64 id : idsOfText(call.text("id_list")))
            if (const std::optional<Json> goods = call.db.record(QStringLiteral("goods"), id))
                rows.push_back(shareRow(*goods, levelId, saved));
        return ok(std::move(rows));
    });
    service.route("POST", "mina/share/goods", in, [](DemoCall &call) {
        QList<qint64> ids = call.has("goods_id") ? QList<qint64>{call.integer("goods_id")}
                                                 : idsOfText(call.text("goods_id_list"));
        if (ids.isEmpty())
            refuse(-1, QStringLiteral("请选择分享的货品"));
        for (const qint64 id : ids)
            goodsOrRefuse(call.db, id);
        qint64 sceneId = call.integer("scene_id");
        if (sceneId <= 0 || !call.db.record(kScene, sceneId)) {
            Json ids_ = Json::array();
            for (const qint64 id : ids)
                ids_.push_back(id);
            sceneId = call.db.putRecord(kScene, Json{{"goods_ids", std::move(ids_)}, {"goods_list", Json::array()}});
        }
        const QByteArray png = qrPng(QStringLiteral("scene=%1").arg(sceneId));
        return ok(Json{{"stream", png.toBase64().toStdString()}, {"id", std::to_string(sceneId)}});
    });
    service.route("POST", "mina/share/save", in, [](DemoCall &call) {
        const Json &body = call.body();
        // A share is saved under the scene its code made.
        const qint64 sceneId = intOf(body, "scene_id");
        std::optional<Json> scene = sceneId > 0 ? call.db.record(kScene, sceneId) : std::nullopt;
        if (!scene)
            refuse(-1, QStringLiteral("分享场景不存在"));
        const Json given = body.value("goods_list", Json::array());
        if (!given.is_array())
            refuse(-1, QStringLiteral("goods_list 必须是列表"));
        Json lines = Json::array();
        for (const Json &line : given) {
            if (!line.is_object())
                refuse(-1, QStringLiteral("goods_list 的每一项必须是对象"));
            lines.push_back(Json{{"goods_id", intOf(line, "goods_id")},
                                 {"spec_id", intOf(line, "spec_id")},
                                 {"price", realOf(line, "price")},
                                 {"level_price", realOf(line, "level_price")},
                                 {"price_level_id", intOf(line, "price_level_id")}});
        }
        Json kept = *scene;
        kept["id"] = sceneId;
        kept["tips"] = utf8(textOf(body, "tips"));
        kept["code_image"] = utf8(textOf(body, "code_image"));
        kept["goods_list"] = std::move(lines);
        call.db.putRecord(kScene, std::move(kept));
        return ok(sceneId);
    });
    service.route("POST", "mina/share/page", in, [](DemoCall &call) {
        const Json &body = call.body();
        const QString page = textOf(body, "page_path");
        if (page.isEmpty())
            refuse(-1, QStringLiteral("缺少页面"));
        // A code credited to a salesperson names one of the firm's.
        if (body.contains("owner_id") && !body["owner_id"].is_null()) {
            const std::optional<qint64> owner = DemoJson::integerOf(body, "owner_id");
            if (!owner || !call.db.record(QStringLiteral("owner"), *owner))
                refuse(-1, QStringLiteral("业务员不存在"));
        }
        // One stored picture per page path: the code of the path, which the picture host serves.
        const QByteArray png = qrPng(page);
        if (png.isEmpty())
            refuse(-1, QStringLiteral("页面路径过长"));
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(page.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
        const QString name = QStringLiteral("mall/%1/page_code_%2.png").arg(call.who().firmId).arg(digest);
        call.db.exec(QStringLiteral("INSERT OR REPLACE INTO mall_object (name, bytes) VALUES (?, ?)"), {name, png});
        return ok(utf8(name));
    });
}

} // namespace DemoGoods
