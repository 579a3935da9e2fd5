#pragma once


#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/multi_select_goods_page.h"
#include "support/goods_catalogue.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"

#include <QDir>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// A phone page of the shop over the stand-in's goods: "base/goods/list" and "base/goods/count"
// over the catalogue (searched by "q"), "base/goods/raw_goods_list" by the ids sent, in the
// catalogue's order, and an empty class list for the side bar.
class MallGoodsFixture : public PhoneScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };

    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.on("GET", "base/goods/list", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r)));
        });
        server.on("GET", "base/goods/count", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue("q");
            qint64 count = 0;
            for (const Json &g : catalogue)
                if (q.isEmpty() || QString::fromStdString(g["code"].get<std::string>() + g["name"].get<std::string>())
                                       .contains(q))
                    ++count;
            return StandinServer::Reply::json(ok(Json{{"count", count}}));
        });
        server.on("POST", "base/goods/raw_goods_list", [this](const StandinServer::Request &r) {
            QSet<qint64> wanted;
            for (const Json &id : r.bodyJson().value("goods_id_list", Json::array()))
                wanted.insert(id.get<qint64>());
            Json rows = Json::array();
            for (const Json &g : catalogue)
                if (wanted.contains(g["id"].get<qint64>()))
                    rows.push_back(Json{{"id", g["id"]},
                                        {"code", g["code"]},
                                        {"name", g["name"]},
                                        {"photo", ""},
                                        {"price", g["def_price"]}});
            return StandinServer::Reply::json(ok(rows));
        });
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
    }

    // Goods 1..n, "G<id>" named "货品<id>".
    void addGoods(int n, qint64 first = 1)
    {
        for (qint64 id = first; id < first + n; ++id)
            catalogue.push_back(goodsRow(id, "货品" + std::to_string(id)));
    }

    static Json goodsRow(qint64 id, const std::string &name, bool onShelves = false)
    {
        return Json{{"id", id},
                    {"code", "G" + std::to_string(id)},
                    {"name", name},
                    {"photo", ""},
                    {"def_price", 9.5},
                    {"on_shelves", onShelves}};
    }

    // Opens the screen over the phone home and waits until it is on top.
    template <class Screen> Screen *open(Screen *screen)
    {
        outcome = std::make_shared<Outcome>();
        run(screen, outcome);
        Screen *shown = nullptr;
        EXPECT_EVENTUALLY((shown = qobject_cast<Screen *>(phoneTop())) != nullptr && shown->isVisible());
        return shown;
    }

    // The parts a redraw put in are shown on the next turns of the event loop.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // On the multi-select page just opened over the page, once it shows loadedRows rows: ticks the
    // rows at the indexes with the mouse and confirms.
    void pickInPicker(int loadedRows, const QList<int> &indexes)
    {
        MultiSelectGoodsPage *picker = nullptr;
        EXPECT_EVENTUALLY((picker = qobject_cast<MultiSelectGoodsPage *>(phoneTop())) != nullptr && !picker->loading &&
                          picker->rowWidgets().size() == loadedRows);
        ASSERT_NE(picker, nullptr);
        settle();
        for (int index : indexes)
            click(picker->rowWidgets().at(index));
        EXPECT_EVENTUALLY(picker->model().selectedCount == indexes.size());
        click(picker->confirmButton());
    }

    static QCoro::Task<void> run(QWidget *screen, std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to(screen);
        out->closed = true;
    }

    // Keeps a picture of the phone window when ERP_SHOT_DIR is set.
    void phoneShot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        saveShot(*root(), name);
    }

    std::vector<Json> catalogue;
    std::shared_ptr<Outcome> outcome;
};
