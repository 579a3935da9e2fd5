#include "demo/demo_service.h"

#include "demo/demo_input.h"
#include "demo/demo_json.h"
#include "demo/demo_mall.h"
#include "demo/demo_rights.h"

#include "support/signature_check.h"

#include <QDateTime>
#include <QDebug>

#include <nlohmann/json.hpp>

using Reply = StandinServer::Reply;

bool DemoUser::may(const char *right) const
{
    if (admin)
        return true;
    return rights.is_object() && rights.contains(right) && rights[right].is_boolean() && rights[right].get<bool>();
}

QList<qint64> DemoUser::scope(const char *key) const
{
    const Json *v = DemoJson::memberOf(staff, key);
    if (!v || !v->is_string())
        return {};
    QList<qint64> out;
    for (const QString &part : QString::fromStdString(v->get<std::string>()).split(u',', Qt::SkipEmptyParts)) {
        bool okay = false;
        const qint64 id = part.trimmed().toLongLong(&okay);
        if (okay)
            out << id;
    }
    return out;
}

void refuse(qint64 code, const QString &message)
{
    throw DemoFailure(code, message);
}

QString DemoCall::text(const char *key, const QString &fallback) const
{
    const QString k = QLatin1String(key);
    if (!request.query.hasQueryItem(k))
        return fallback;
    const QString v = request.query.queryItemValue(k, QUrl::FullyDecoded);
    return v.isEmpty() ? fallback : v;
}

bool DemoCall::has(const char *key) const
{
    return !text(key).isEmpty();
}

qint64 DemoCall::integer(const char *key, qint64 fallback) const
{
    const QString v = text(key);
    if (v.isEmpty())
        return fallback;
    bool okay = false;
    const qint64 n = v.toLongLong(&okay);
    if (!okay)
        DemoJson::badMember(key);
    return n;
}

double DemoCall::real(const char *key, double fallback) const
{
    const QString v = text(key);
    if (v.isEmpty())
        return fallback;
    bool okay = false;
    const double n = v.toDouble(&okay);
    if (!okay)
        DemoJson::badMember(key);
    return n;
}

int DemoCall::page() const
{
    const qint64 p = integer("page", 1);
    if (p < 1 || p > 1000000)
        refuse(-1, QStringLiteral("参数错误：page"));
    return int(p);
}

int DemoCall::pageSize(int fallback) const
{
    const qint64 s = integer("page_size", fallback);
    if (s < 1 || s > 500)
        refuse(-1, QStringLiteral("参数错误：page_size"));
    return int(s);
}

const Json &DemoCall::body() const
{
    if (!m_body) {
        if (request.body.trimmed().isEmpty()) {
            m_body = Json::object();
        } else {
            Json parsed =
                Json::parse(request.body.constData(), request.body.constData() + request.body.size(), nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                refuse(-1, QStringLiteral("参数错误：请求内容不是 JSON 对象"));
            m_body = std::move(parsed);
        }
    }
    return *m_body;
}

const DemoUser &DemoCall::who() const
{
    if (!user)
        refuse(-1, QStringLiteral("登录已失效，请重新登录"));
    return *user;
}

std::optional<QByteArray> DemoCall::formPart(const char *name) const
{
    const QByteArray type = request.header("Content-Type");
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    QByteArray boundary;
    for (const QByteArray &param : type.split(';')) {
        const QByteArray p = param.trimmed();
        if (p.toLower().startsWith("boundary="))
            boundary = p.mid(9);
    }
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray &body = request.body;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            return std::nullopt; // the closing delimiter
        if (body.mid(start, 2) == "\r\n")
            start += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", start);
        if (headersEnd < 0)
            return std::nullopt;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0)
            return std::nullopt;
        // The part's name is the Content-Disposition's name parameter (filename is another).
        bool named = false;
        for (const QByteArray &line : body.mid(start, headersEnd - start).split('\n')) {
            const QByteArray header = line.trimmed();
            if (!header.toLower().startsWith("content-disposition:"))
                continue;
            for (const QByteArray &param : header.split(';')) {
                const QByteArray p = param.trimmed();
                if (p.startsWith("name=")) {
                    QByteArray value = p.mid(5);
                    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                        value = value.mid(1, value.size() - 2);
                    named = value == name;
                }
            }
        }
        if (named)
            return body.mid(headersEnd + 4, next - headersEnd - 4);
        at = next + 2;
    }
    return std::nullopt;
}

DemoAnswer pageOf(const QList<Json> &rows, const DemoCall &call, int fallbackSize)
{
    const int size = call.pageSize(fallbackSize);
    Json out = Json::array();
    for (const Json &row : pageRows(rows, call.page(), size))
        out.push_back(row);
    return ok(std::move(out));
}

DemoService::DemoService(DemoDb &db, QString signKey, QByteArray aesKey, QByteArray aesIv)
    : m_db(db), m_signKey(std::move(signKey)), m_aesKey(std::move(aesKey)), m_aesIv(std::move(aesIv))
{
    m_firms.append(&m_db);
    DemoAccounts::install(*this);
    DemoParties::install(*this);
    DemoBase::install(*this);
    DemoBills::install(*this);
    DemoTemplates::install(*this);
    DemoMall::install(*this);
    DemoExcelUpload::install(*this);
}

void DemoService::route(const QString &method, const QString &path, DemoAccess access, DemoHandler handler)
{
    const QString key = method.toUpper() + u' ' + path;
    // Two areas answering one path: the later would win unnoticed.
    if (m_routes.contains(key))
        qWarning().noquote() << "demo service: path installed twice:" << key;
    m_routes.insert(key, Route{access, std::move(handler)});
}

void DemoService::addFirm(DemoDb &db)
{
    if (!m_firms.contains(&db))
        m_firms.append(&db);
}

QStringList DemoService::paths() const
{
    QStringList out = m_routes.keys();
    out.sort();
    return out;
}

void DemoService::install(StandinServer &server)
{
    server.setPathPrefix(QStringLiteral("globle_zone/v1/"));
    // The object store takes pictures and videos; the API takes JSON and filled templates.
    server.setBodyLimit([](const QString &path) {
        return path.startsWith(QLatin1String("cos/")) ? kObjectStoreBodyLimit : StandinServer::kDefaultBodyLimit;
    });
    server.setFallback([this](const StandinServer::Request &r) { return answer(r); });
}

namespace {

Reply envelope(qint64 code, const QString &msg, const Json &data = nullptr, const Json &extra = Json::object(),
               int status = 200)
{
    Json out{{"retCode", code}, {"msg", msg.toStdString()}};
    if (!data.is_null())
        out["data"] = data;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out[it.key()] = it.value();
    return Reply::json(out, status);
}

} // namespace

std::optional<Reply> DemoService::replayRefusal(const StandinServer::Request &request, qint64 nowMs)
{
    bool okay = false;
    const qint64 sent = request.query.queryItemValue(QStringLiteral("timestamp")).toLongLong(&okay);
    if (!okay || std::abs(nowMs - sent) > kSignedWindowMs)
        return envelope(-403, QStringLiteral("请求时间与服务器相差太大，请校准电脑时间"), nullptr, Json::object(), 403);
    const QByteArray sign = request.query.queryItemValue(QStringLiteral("sign")).toLatin1();
    const auto seen = m_seenSignatures.constFind(sign);
    if (seen != m_seenSignatures.constEnd() && nowMs - *seen <= kSignedWindowMs)
        return envelope(-403, QStringLiteral("重复的请求已被拒绝"), nullptr, Json::object(), 403);
    return std::nullopt;
}

void DemoService::keepSignature(const StandinServer::Request &request, qint64 nowMs)
{
    // What is older than the window is refused by its time already.
    for (auto it = m_seenSignatures.begin(); it != m_seenSignatures.end();)
        it = nowMs - *it > kSignedWindowMs ? m_seenSignatures.erase(it) : std::next(it);
    m_seenSignatures.insert(request.query.queryItemValue(QStringLiteral("sign")).toLatin1(), nowMs);
}

Reply DemoService::answer(const StandinServer::Request &request)
{
    if (objectStore && request.path.startsWith(QLatin1String("cos/"))) {
        m_db.begin();
        try {
            Reply reply = objectStore(request, m_db);
            m_db.commit();
            return reply;
        } catch (...) {
            m_db.rollback();
            return Reply::raw("object store failure", 500, "text/plain");
        }
    }
    const bool signedRequests = !m_signKey.isEmpty();
    if (signedRequests && !SignatureCheck::matches(request, m_signKey))
        return envelope(-403, QStringLiteral("sign error"), nullptr, Json::object(), 403);
    const auto it = m_routes.constFind(request.method + u' ' + request.path);
    if (it == m_routes.constEnd()) {
        // Said on the console too, so that a screen calling a path the service lacks is found.
        qWarning().noquote() << "demo service: no path" << request.method << request.path;
        return envelope(-404, QStringLiteral("演示服务没有这个接口：%1 %2").arg(request.method, request.path), nullptr,
                        Json::object(), 404);
    }
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    if (signedRequests) {
        if (auto refusal = replayRefusal(request, nowMs))
            return *refusal;
    }
    DemoDb *db = &m_db;
    std::optional<DemoUser> user;
    if (it->access == DemoAccess::SignedIn) {
        const QByteArray bearer = request.header("Authorization");
        const QString token = bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString();
        QList<DemoDb *> places = m_firms;
        if (m_trial)
            places.append(m_trial);
        for (DemoDb *firm : places) {
            if (token.isEmpty() || !userOfToken)
                break;
            user = userOfToken(*firm, token);
            if (user) {
                db = firm;
                break;
            }
        }
        // An unknown or expired token is what the client's refresh answers; the repeat after the
        // refresh carries this signature again, so a refused request does not use it up.
        if (!user)
            return envelope(-401, QStringLiteral("登录已失效，请重新登录"), nullptr, Json::object(), 401);
    } else if (firmOfOpenRequest) {
        // What is sent badly is the handler's to refuse, on the main firm.
        try {
            if (DemoDb *firm = firmOfOpenRequest(request))
                db = firm;
        } catch (const DemoFailure &) {
        } catch (const std::exception &) {
        }
    }
    if (signedRequests)
        keepSignature(request, nowMs);
    DemoCall call(request, *db);
    call.user = std::move(user);
    try {
        db->begin();
        if (call.user)
            DemoRights::check(call);
        DemoInput::check(call);
        DemoAnswer a = it->handler(call);
        if (call.user)
            DemoRights::shape(call, a.data);
        db->commit();
        return envelope(a.code, a.msg, a.data, a.extra);
    } catch (const DemoFailure &f) {
        if (db->inTransaction())
            db->rollback();
        return envelope(f.code, f.message, nullptr, Json::object(), f.status);
    } catch (const std::exception &e) {
        // A member of the wrong type in what was sent (nlohmann's type errors) and the like.
        if (db->inTransaction())
            db->rollback();
        return envelope(-1, QStringLiteral("参数错误：%1").arg(QString::fromUtf8(e.what())));
    }
}
