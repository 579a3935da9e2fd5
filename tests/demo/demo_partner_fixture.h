#pragma once

// The demo service on a fresh database, installed on the stand-in server and signed in as the
// firm's administrator: the client's partner models talk to it over HTTP on 127.0.0.1.

#include "../model/partner_fixture.h"
#include "demo/demo_db.h"
#include "demo/demo_service.h"

#include <gtest/gtest.h>

#include <memory>

class DemoPartnerFixture : public PartnerFixture
{
protected:
    explicit DemoPartnerFixture(QString token) : m_token(std::move(token)) {}

    void SetUp() override
    {
        PartnerFixture::SetUp();
        openService(QStringLiteral(":memory:"));
        Session s = session();
        s.accessToken = m_token;
        setSession(std::move(s));
    }

    void TearDown() override
    {
        server.setFallback({});
        service.reset();
        db.reset();
        PartnerFixture::TearDown();
    }

    // Opens the database in file (":memory:" for a fresh one) and serves it in place of the
    // one before.
    void openService(const QString &file)
    {
        server.setFallback({});
        service.reset();
        db.reset();
        auto opened = DemoDb::open(file);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, m_signKey, QByteArray(), QByteArray());
        service->userOfToken = [token = m_token](DemoDb &, const QString &asked) -> std::optional<DemoUser> {
            if (asked != token)
                return std::nullopt;
            DemoUser u;
            u.userId = 1;
            u.firmId = 1;
            u.name = QStringLiteral("管理员");
            u.admin = true;
            return u;
        };
        service->install(server);
    }

    const QString m_token;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};
