#pragma once

// The demo service on a database file in a temporary folder, installed on the stand-in server,
// with the real client signed in to it as the firm's administrator.

#include "demo/demo_db.h"
#include "demo/demo_service.h"
#include "model/model_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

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

    QTemporaryDir dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};
