#pragma once

#include "support/standin_server.h"

// The goods classes and attribute values the shop's class pickers browse, as the stand-in serves
// them: two top classes ("服装" (1) with the child "衬衫" (11), "食品" (2) without) and the values
// "春季" (5) and "夏季" (6) of the attribute type 1 (any other type has none).
inline void serveGoodsClasses(StandinServer &server)
{
    const auto reply = [](Json rows) {
        return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(rows)}});
    };
    server.on("GET", "base/goods_class/list", [reply](const StandinServer::Request &r) {
        const QString par = r.query.queryItemValue(QStringLiteral("par_id"));
        Json rows = Json::array();
        if (par == u"0") {
            rows.push_back(Json{{"id", 1}, {"name", "服装"}, {"par_id", 0}, {"son_count", 1}});
            rows.push_back(Json{{"id", 2}, {"name", "食品"}, {"par_id", 0}, {"son_count", 0}});
        } else if (par == u"1") {
            rows.push_back(Json{{"id", 11}, {"name", "衬衫"}, {"par_id", 1}, {"son_count", 0}});
        }
        return reply(std::move(rows));
    });
    server.on("GET", "base/attr/list", [reply](const StandinServer::Request &r) {
        Json rows = Json::array();
        if (r.query.queryItemValue(QStringLiteral("type_id")) == u"1") {
            rows.push_back(Json{{"id", 5}, {"name", "春季"}, {"type_id", 1}});
            rows.push_back(Json{{"id", 6}, {"name", "夏季"}, {"type_id", 1}});
        }
        return reply(std::move(rows));
    });
}
