#pragma once

#include "demo/demo_db.h"
#include "support/standin_server.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Who sent a request: the user its access token was given to.
struct DemoUser
{
    qint64 userId = 0;
    qint64 firmId = 0;
    QString code; // the account ("13800000001")
    QString name;
    bool admin = false;
    Json rights = Json::object(); // the firm record's right flags ("view_cost_price", ...)
    bool may(const char *right) const;
    // The firm's own main account (its staff record's "sys").
    bool main = false;
    // The user's staff record: the five data scopes ("attr_list", "tp_label_list",
    // "spl_label_list", "whse_list", "shop_list"), ids joined by ","; an empty list means all.
    qint64 staffId = 0;
    Json staff = Json::object();
    // The ids of one scope; empty when the scope is all.
    QList<qint64> scope(const char *key) const;
};

// One request as a handler sees it.
struct DemoCall
{
    DemoCall(const StandinServer::Request &r, DemoDb &d) : request(r), db(d) {}
    const StandinServer::Request &request;
    DemoDb &db;
    std::optional<DemoUser> user; // set on every path but the open ones

    // Query values; a missing or empty value gives the fallback, one that is no number refuses
    // the request with the parameter's name.
    QString text(const char *key, const QString &fallback = QString()) const;
    bool has(const char *key) const;
    qint64 integer(const char *key, qint64 fallback = 0) const;
    double real(const char *key, double fallback = 0) const;
    // "page" (from 1) and "page_size" (1..500); anything else refuses the request.
    int page() const;
    int pageSize(int fallback = 20) const;
    // The body as JSON: an object, or {} without a body; a body that is no JSON object refuses.
    const Json &body() const;
    // The signed-in user (every path but the open ones has one).
    const DemoUser &who() const;
    // The content of the named part of a multipart form body; none when the body is no multipart
    // form or has no such part.
    std::optional<QByteArray> formPart(const char *name) const;

private:
    mutable std::optional<Json> m_body;
};

// What a handler answers: the envelope {"retCode": code, "msg": msg, "data": data} plus any
// members of extra at its top level. A refusal is thrown as DemoFailure instead.
struct DemoAnswer
{
    Json data = nullptr;
    qint64 code = 0;
    QString msg = QStringLiteral("ok");
    Json extra = Json::object();
};

inline DemoAnswer ok(Json data = nullptr, qint64 code = 0)
{
    return DemoAnswer{std::move(data), code};
}
[[noreturn]] void refuse(qint64 code, const QString &message);

// The rows of one page (pages count from 1).
template <class T> QList<T> pageRows(const QList<T> &rows, int page, int size)
{
    const qint64 from = qint64(page - 1) * size;
    return from < 0 || from >= rows.size() ? QList<T>() : rows.mid(from, size);
}

// One page of rows as the list paths answer it: data is the page's rows.
DemoAnswer pageOf(const QList<Json> &rows, const DemoCall &call, int fallbackSize = 20);

enum class DemoAccess
{
    Open,     // no token needed (login, trades, token refresh)
    SignedIn, // a valid access token
};

using DemoHandler = std::function<DemoAnswer(DemoCall &)>;

// The demo service: installs its paths on an HTTP server, checks each request's signature, its
// time and its access token as the cloud does, checks the signed-in user's rights (demo_rights.h)
// and what is sent (demo_input.h), and runs each request's handler in one transaction of the
// database of the user's firm: a refusal or a failure leaves the database as it was.
//
// Each firm has a database of its own, so that no record of one firm can reach another: the
// first one given is the main firm, addFirm() adds others (signed in to by their own accounts),
// and the trial firm is the one the demo-trade login signs in to.
class DemoService
{
public:
    // signKey: the signing constant requests must match (empty: signatures are not checked).
    // aesKey, aesIv: what the client enciphers account codes and passwords with.
    DemoService(DemoDb &db, QString signKey, QByteArray aesKey, QByteArray aesIv);

    void install(StandinServer &server);

    void route(const QString &method, const QString &path, DemoAccess access, DemoHandler handler);

    DemoDb &db() { return m_db; }
    void addFirm(DemoDb &db);
    void setTrialFirm(DemoDb &db) { m_trial = &db; }
    // The firms whose accounts sign in with a code or password: the main one first.
    const QList<DemoDb *> &firms() const { return m_firms; }
    // The trial firm, or the main one when none was given.
    DemoDb &trialFirm() { return m_trial ? *m_trial : m_db; }
    // Every installed path as "METHOD path", sorted.
    QStringList paths() const;
    const QByteArray &aesKey() const { return m_aesKey; }
    const QByteArray &aesIv() const { return m_aesIv; }

    // The answer to one request (what install() wires to the server).
    StandinServer::Reply answer(const StandinServer::Request &request);

    // Looks up the user an access token was given to; none for an unknown or expired token.
    // Set by the accounts area.
    std::function<std::optional<DemoUser>(DemoDb &, const QString &token)> userOfToken;
    // The object store under "cos/": its transfers carry the store's own signature (issued by the
    // API), not the API's, so they are answered before the API's signature check. Set by the shop
    // area; each call runs in one transaction of the database.
    std::function<StandinServer::Reply(const StandinServer::Request &, DemoDb &)> objectStore;
    // The firm an open path (a login, a code, a reset, a token refresh) works on, from what it
    // sends; none gives the main firm. Set by the accounts area.
    std::function<DemoDb *(const StandinServer::Request &)> firmOfOpenRequest;

    // How far a signed request's "timestamp" may be from the service's clock, and so how long its
    // signature is remembered against a replay.
    static constexpr qint64 kSignedWindowMs = 5 * 60 * 1000;
    // The largest upload to the object store.
    static constexpr qint64 kObjectStoreBodyLimit = 100 * 1024 * 1024;

private:
    // Refuses a request whose time is outside the window or whose signature an accepted request
    // already used; none when it may go on.
    std::optional<StandinServer::Reply> replayRefusal(const StandinServer::Request &request, qint64 nowMs);
    void keepSignature(const StandinServer::Request &request, qint64 nowMs);

    struct Route
    {
        DemoAccess access;
        DemoHandler handler;
    };
    DemoDb &m_db;
    QString m_signKey;
    QByteArray m_aesKey;
    QByteArray m_aesIv;
    QHash<QString, Route> m_routes; // "METHOD path"
    QList<DemoDb *> m_firms;
    DemoDb *m_trial = nullptr;
    QHash<QByteArray, qint64> m_seenSignatures; // signature -> when it was accepted (ms)
};

// The areas of the service. Each makes its tables, seeds its part of the demo firm (in this
// order: accounts, parties (warehouses, partners, staff, shops, subjects, price levels), goods,
// bills) and installs its paths.
namespace DemoAccounts {
void schema(DemoDb &db);
void seed(DemoDb &db);
void install(DemoService &service);
} // namespace DemoAccounts

namespace DemoParties {
void schema(DemoDb &db);
void seed(DemoDb &db);
void install(DemoService &service);
} // namespace DemoParties

namespace DemoBase {
void schema(DemoDb &db);
void seed(DemoDb &db);
void install(DemoService &service);
} // namespace DemoBase

namespace DemoBills {
void schema(DemoDb &db);
void seed(DemoDb &db);
void install(DemoService &service);
} // namespace DemoBills

// The uploads of filled import templates: goods, customers and suppliers.
namespace DemoExcelUpload {
void install(DemoService &service);
} // namespace DemoExcelUpload

// The bill print templates and the gallery they are copied from; seeded in its schema step, so
// that a database kept from before gets them too.
namespace DemoTemplates {
void schema(DemoDb &db);
void install(DemoService &service);
// The goods label templates, per firm, and their field catalogue (demo_labels.cpp). The demo
// firm's standard template is seeded with the schema; a firm added later gets its own on its
// first request.
void seedLabelTemplates(DemoDb &db);
void installLabelPaths(DemoService &service);
} // namespace DemoTemplates
