// The home search: the demo firm's bills, modules, stock, goods, partners, staff, warehouses,
// shops and account subjects whose code or name holds the text, grouped by kind.
#include "demo/demo_accounts.h"
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"

#include <QSqlQuery>

namespace DemoAccounts {

namespace {

// At most this many hits of one kind.
constexpr int kHitsPerKind = 20;

// Gives a text member as it stands and a whole number as its digits, so a code kept as 1001 is
// found by "100". A missing member, null, a fraction or a boolean gives an empty string, so an
// oddly shaped record finds no match instead of failing the search.
QString memberText(const Json &record, const char *key)
{
    // The const operator[] below needs an existing key, so this test must come first.
    if (!record.is_object() || !record.contains(key))
        return QString();
    const Json &v = record[key];
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    return QString();
}

// An empty text would match everything; homeSearch returns before it gets here with one.
bool holds(const QString &code, const QString &name, const QString &text)
{
    return code.contains(text, Qt::CaseInsensitive) || name.contains(text, Qt::CaseInsensitive);
}

// A hit of one kept record: its id, code and name, and the extra members named.
Json hitOf(const Json &record, std::initializer_list<const char *> extra = {})
{
    // value() throws on anything but an object. recordHits calls this only after a non-empty code
    // or name matched, which proves the record is one.
    Json hit{{"id", record.value("id", Json(0))},
             {"code", memberText(record, "code").toStdString()},
             {"name", memberText(record, "name").toStdString()}};
    for (const char *key : extra)
        if (record.contains(key))
            hit[key] = record[key];
    return hit;
}

void addKind(Json &out, const char *kind, const QList<Json> &hits)
{
    // A kind without hits gets no key at all, not an empty list.
    if (hits.isEmpty())
        return;
    Json list = Json::array();
    for (const Json &h : hits)
        list.push_back(h);
    out[kind] = std::move(list);
}

QList<Json> recordHits(DemoDb &db, const QString &kind, const QString &text,
                       std::initializer_list<const char *> extra = {})
{
    QList<Json> hits;
    for (const Json &r : db.records(kind)) {
        // The cap counts hits, not records looked at, so the first twenty matches in the order of
        // db.records() are kept.
        if (hits.size() >= kHitsPerKind)
            break;
        if (holds(memberText(r, "code"), memberText(r, "name"), text))
            hits << hitOf(r, extra);
    }
    return hits;
}

DemoAnswer homeSearch(DemoCall &call)
{
    // Spaces around the text don't count: " ab " searches for "ab", and blanks alone answer an
    // empty object.
    const QString text = call.text("str").trimmed();
    Json out = Json::object();
    if (text.isEmpty())
        return ok(out);
    DemoDb &db = call.db;

    QList<Json> bills;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db)) {
        if (bills.size() >= kHitsPerKind)
            break;
        // Bills match by code alone; the empty name gives their hits the same basic members as the
        // other kinds.
        if (b.code.contains(text, Qt::CaseInsensitive))
            bills << Json{{"id", b.id}, {"type_id", b.typeId}, {"code", b.code.toStdString()}, {"name", ""}};
    }
    addKind(out, "单据", bills);

    QList<Json> modules;
    for (const Json &m : moduleList(db, call.who())) {
        if (modules.size() >= kHitsPerKind)
            break;
        // A module without "power" counts as not permitted. The empty code leaves the match to the
        // name, so m["name"] exists here; m["id"] relies on moduleList giving one.
        if (m.value("power", false) && holds(QString(), memberText(m, "name"), text))
            modules << Json{{"id", m["id"]},
                            {"code", ""},
                            {"name", m["name"]},
                            {"page_names", m.value("page_names", Json(""))},
                            {"form_names", m.value("form_names", Json(""))},
                            {"arguments", m.value("formArguments", Json::object())}};
    }
    addKind(out, "功能模块", modules);

    const QList<Json> goods = recordHits(db, QStringLiteral("goods"), text);
    // One search serves both kinds, so the two lists hold the same goods.
    addKind(out, "库存", goods);
    addKind(out, "货品", goods);
    addKind(out, "往来单位", recordHits(db, DemoParties::kPartnerKind, text, {"type"}));
    addKind(out, "职员", recordHits(db, DemoParties::kStaffKind, text));
    addKind(out, "仓库", recordHits(db, QStringLiteral("warehouse"), text));
    addKind(out, "机构", recordHits(db, QStringLiteral("shop"), text));

    QList<Json> subjects;
    QSqlQuery q = db.exec(QStringLiteral("SELECT code, name FROM subject ORDER BY code"));
    while (q.next() && subjects.size() < kHitsPerKind) {
        const QString code = q.value(0).toString();
        const QString name = q.value(1).toString();
        // The id is the code read as a number: "1001" gives 1001, and a code that isn't all digits
        // gives 0.
        if (holds(code, name, text))
            subjects << Json{{"id", code.toLongLong()}, {"code", code.toStdString()}, {"name", name.toStdString()}};
    }
    addKind(out, "科目", subjects);
    return ok(out);
}

} // namespace

void installHomeSearchPaths(DemoService &service)
{
    service.route(QStringLiteral("GET"), QStringLiteral("home/search/list"), DemoAccess::SignedIn, homeSearch);
}

} // namespace DemoAccounts
