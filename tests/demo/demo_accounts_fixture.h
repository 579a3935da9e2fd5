#pragma once

#include "demo/demo_accounts.h"
#include "demo/demo_service.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "model/model_fixture.h"
#include "network/auth_tokens.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>

// The real client against the demo service on 127.0.0.1, on a fresh database file in a temporary
// folder. The service checks the signatures itself (the stand-in's own check is off).
class DemoAccountsFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        server.setGate({});
        openService();
    }

    void TearDown() override
    {
        closeService();
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        Prefs::getInstance().remove(QStringLiteral("refreshToken"));
        ModelFixture::TearDown();
    }

    // The database the service opens: a file, so that a test can reopen it.
    virtual QString dbFile() const { return m_dir.filePath(QStringLiteral("demo.sqlite")); }

    void openService()
    {
        auto opened = DemoDb::open(dbFile());
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        m_db = std::move(opened).value();
        const DeployConfig &cfg = DeployConfig::current();
        m_service = std::make_unique<DemoService>(*m_db, m_signKey, cfg.aesKey.toUtf8(), cfg.aesIv.toUtf8());
        m_service->install(server);
    }

    void closeService()
    {
        server.setFallback({});
        m_service.reset();
        m_db.reset();
    }

    // Logs in through the real login model; the answer as the login screens get it.
    LoginResult login(const QString &account, const QString &password)
    {
        return QCoro::waitFor(LoginModel::loginApp(account, password));
    }

    // Logs in and keeps the token pair as a completed login does (without loading the firm).
    void loginAndKeep(const QString &account, const QString &password = QLatin1String(DemoAccounts::kDemoPassword))
    {
        const LoginResult r = login(account, password);
        ASSERT_EQ(r.retCode, 1) << r.msg.value_or(QString()).toStdString();
        ASSERT_TRUE(r.data && r.data->data);
        const FirmData record = *r.data->data;
        Firm::login(record);
        Prefs::getInstance().putString(QStringLiteral("accessToken"), Firm::accessToken().value_or(QString()));
        Prefs::getInstance().putString(QStringLiteral("refreshToken"),
                                       record.token ? record.token->refreshToken.value_or(QString()) : QString());
    }

    // The time a request is signed at: now, and after the one before, as the client does, so that
    // no two requests are signed alike.
    static qint64 signingTime()
    {
        static qint64 last = 0;
        last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
        return last;
    }

    // A request as the server hands it to the service, signed with the client's constant unless
    // told otherwise; with the token as "Authorization" when one is given.
    StandinServer::Request request(const QString &method, const QString &path,
                                   const QList<QPair<QString, QString>> &query = {}, const QByteArray &body = {},
                                   const QString &token = QString(), bool sign = true) const
    {
        StandinServer::Request r;
        r.method = method;
        r.path = path;
        r.queryItems = query;
        r.queryItems.append({QStringLiteral("timestamp"), QString::number(signingTime())});
        r.body = body;
        if (!token.isEmpty())
            r.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()});
        if (sign)
            r.queryItems.append({QStringLiteral("sign"), SignatureCheck::expected(r, m_signKey)});
        for (const auto &[k, v] : r.queryItems)
            r.query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(k)),
                                 QString::fromUtf8(QUrl::toPercentEncoding(v)));
        return r;
    }

    // The answer's JSON; null when the body is none.
    static Json answerJson(const StandinServer::Reply &reply)
    {
        return Json::parse(reply.body.constData(), reply.body.constData() + reply.body.size(), nullptr, false);
    }

    // An access token of a fresh session of the user, made as a login makes it.
    QString tokenOf(qint64 userId)
    {
        const std::optional<DemoUser> user = DemoAccounts::userById(*m_db, userId);
        if (!user)
            return QString();
        const Json record = DemoAccounts::loginRecord(*m_db, *user);
        return QString::fromStdString(record["token"]["token"].get<std::string>());
    }

    DemoDb &db() { return *m_db; }
    DemoService &service() { return *m_service; }

    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> m_db;
    std::unique_ptr<DemoService> m_service;
};

// Every row of every table, as text, for telling whether anything changed.
inline QString dumpTables(DemoDb &db)
{
    QStringList tables;
    QSqlQuery names = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (names.next())
        tables << names.value(0).toString();
    QString out;
    for (const QString &table : tables) {
        out += QStringLiteral("== %1\n").arg(table);
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        QStringList lines;
        while (rows.next()) {
            QStringList cells;
            for (int i = 0; i < rows.record().count(); ++i)
                cells << rows.value(i).toString();
            lines << cells.join(QLatin1Char('|'));
        }
        lines.sort();
        out += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out;
}
