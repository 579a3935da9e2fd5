#pragma once

// The demo service on a database file in a temporary folder, installed on the stand-in server,
// with the real client signed in to it as the firm's administrator.

#include "demo/demo_db.h"
#include "demo/demo_service.h"
#include "model/firm.h"
#include "model/model_fixture.h"
#include "network/api_request.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DemoAdminFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        openService();
        Session s = session();
        s.accessToken = QStringLiteral("demo-token");
        s.firmId = 1;
        setSession(std::move(s));
        // The program checks the goods right itself before it sends a goods write.
        Firm::data.modifyGoods = true;
    }

    void TearDown() override
    {
        service.reset();
        db.reset();
        ModelFixture::TearDown();
    }

    // Opens the database file (seeding it the first time) and puts the service behind the server.
    void openService()
    {
        service.reset();
        db.reset();
        auto opened = DemoDb::open(dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, m_signKey, QByteArray(), QByteArray());
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token != u"demo-token")
                return std::nullopt;
            DemoUser u;
            u.userId = 1;
            u.firmId = 1;
            u.admin = true;
            return u;
        };
        service->install(server);
    }

    // The answer's data, or none when refused (lastMessage says why).
    std::optional<Json> send(Method method, const QString &path, std::optional<Json> body = std::nullopt)
    {
        const auto answer = QCoro::waitFor(apiRequest<Json>(method, path, Json::object(), std::move(body),
                                                            RequestOptions{.failure = FailureShown::ByCaller}));
        lastMessage = answer.msg.value_or(QString());
        if (!answer.ok)
            return std::nullopt;
        return dataValue(answer).value_or(Json());
    }
    QString lastMessage;

    QTemporaryDir dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};
