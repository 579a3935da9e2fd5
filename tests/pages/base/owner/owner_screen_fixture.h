#pragma once

// The staff module's screens opened on the app's route table over a desktop window, against the
// stand-in: what a screen closes with is kept, and the staff editor the lists open is answered by
// the test itself (its own loads find empty lists).

#include "model/firm.h"
#include "pages/route_screen_fixture.h"
#include "sys_routes.h"
#include "widgets/route/routes.h"

#include <QVariant>

#include <memory>

class OwnerScreenFixture : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        for (const char *path : {"base/shop/list", "base/attr/package", "base/customer/label_group"})
            server.onJson("GET", path, ok(Json::array()));
    }

    // A staff member as the server lists it.
    static Json staff(qint64 id, const char *name, std::optional<const char *> code, bool login, bool rights,
                      bool sys = false)
    {
        Json j{{"id", id},         {"name", name},     {"login", login},     {"admin", false},
               {"sys", sys},       {"status", 1},      {"shop_id", 1},       {"shop_name", "总店"},
               {"tel", "1390000"}, {"user_id", id},    {"view_cost_price", rights}, {"modify_goods", rights},
               {"modify_tp", rights}, {"modify_template", rights}, {"modify_sale_price", rights},
               {"place_bill", rights}, {"receipt_bill", rights}, {"delete_bill", rights},
               {"modify_bill", rights}, {"view_other_bill", rights}};
        if (code)
            j["code"] = *code;
        return j;
    }

    // The stand-in's staff list: rows whose name or code holds "q", a page of "page_size" at a time.
    void serveStaff()
    {
        server.on("GET", "base/owner/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            const int number = std::max(1, r.query.queryItemValue(QStringLiteral("page")).toInt());
            const int size = std::max(1, r.query.queryItemValue(QStringLiteral("page_size")).toInt());
            std::vector<Json> hits;
            for (const Json &row : staffRows)
                if (q.isEmpty() || QString::fromStdString(row.value("name", std::string())).contains(q) ||
                    QString::fromStdString(row.value("code", std::string())).contains(q))
                    hits.push_back(row);
            Json out = Json::array();
            for (size_t i = size_t((number - 1) * size); i < hits.size() && i < size_t(number * size); ++i)
                out.push_back(hits[i]);
            return StandinServer::Reply::json(ok(out));
        });
    }

    std::vector<Json> staffRows;
};
