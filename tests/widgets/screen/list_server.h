#pragma once

#include "network/api_request.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "support/standin_server.h"
#include "util/ui_seam.h"

#include <gtest/gtest.h>

#include <QTest>
#include "support/test_paths.h"

// A row of the test lists: its name and the goods it belongs to.
struct TestRow
{
    QString name;
    qint64 goodsId = 0;
};

// The stand-in answers "test/rows" with a page of rows of the asked filter. How many rows each
// (filter, page) gives and how late the answers come is up to the test.
class ListServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto cfg = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
        ASSERT_TRUE(cfg.ok());
        DeployConfig::install(*cfg);
        ASSERT_TRUE(server.start());
        HttpUtils::instance().setBaseUrl(server.root());
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
        server.on(QStringLiteral("GET"), QStringLiteral("test/rows"), [this](const StandinServer::Request &r) {
            const QString filter = r.query.queryItemValue(QStringLiteral("filter"));
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            const int count = rowsFor ? rowsFor(filter, page) : 0;
            Json list = Json::array();
            for (int i = 0; i < count; ++i)
                list.push_back(Json{{"name", QStringLiteral("%1-%2-%3").arg(filter).arg(page).arg(i).toStdString()},
                                    {"goods_id", goodsIdFor ? goodsIdFor(page, i) : i}});
            auto reply = StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", list}});
            reply.delayMs = delayMs;
            return reply;
        });
    }
    void TearDown() override { uiSeam() = UiSeam{}; }

    // Requests to "test/rows" as "filter/page", in the order they came.
    QStringList asked() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("test/rows")))
            out << r.query.queryItemValue(QStringLiteral("filter")) + '/' +
                       r.query.queryItemValue(QStringLiteral("page"));
        return out;
    }

public:
    // One page of rows from the stand-in; an empty list after a failure, as loaders report it.
    static QCoro::Task<std::optional<QList<TestRow>>> fetchRows(QString filter, int page, int pageSize)
    {
        Json query = Json::object();
        query["filter"] = filter.toStdString();
        query["page"] = page;
        query["page_size"] = pageSize;
        return fetchQuery(std::move(query));
    }
    static QCoro::Task<std::optional<QList<TestRow>>> fetchQuery(Json query)
    {
        const ApiAnswer<Json> answer =
            co_await apiRequest<Json>(Method::GET, QString::fromLatin1("test/rows"), std::move(query));
        // The answer's record is the whole envelope; its rows are under "data".
        QList<TestRow> rows;
        for (const Json &j : dataRows(answer))
            rows.append(
                TestRow{QString::fromStdString(j.value("name", std::string())), j.value("goods_id", qint64(0))});
        co_return rows;
    }

protected:
    StandinServer server;
    std::function<int(const QString &filter, int page)> rowsFor;
    std::function<qint64(int page, int index)> goodsIdFor;
    int delayMs = 0;
    QStringList toasts;
};
