// The firm's merchant payment data: one kept record (kind kLicenseKind, id 1) holding the thirteen
// keys the merchant form sends, the firm and the review state. A firm that never sent it answers
// "data" null. Every send goes back to review ("state" 0): the demo has nobody who approves.
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using namespace DemoJson;

const QString kLicenseKind = QStringLiteral("firm_license");
constexpr qint64 kLicenseId = 1;

// The keys of a send, in the order the form sends them; the pictures are stored names.
struct Key
{
    const char *name;
    bool picture;
    bool required;
};
constexpr Key kKeys[] = {
    {"license_image", true, true}, {"other_image", true, false},    {"card_image1", true, true},
    {"card_image2", true, true},   {"bank_code", false, true},      {"bank_name", false, true},
    {"branch_name", false, false}, {"link_name", false, true},      {"link_tel", false, true},
    {"link_email", false, true},   {"service_number", false, true}, {"simple_name", false, true},
};

DemoAnswer saveLicense(DemoCall &call)
{
    const Json &body = call.body();
    const std::optional<qint64> type = integerOf(body, "type");
    if (!type || (*type != 0 && *type != 1))
        badMember("type");
    const qint64 firmId = call.who().firmId;
    const QString folder = QStringLiteral("license/%1/").arg(firmId);
    Json kept = Json::object();
    kept["id"] = kLicenseId;
    kept["type"] = *type;
    for (const Key &key : kKeys) {
        const Json *member = memberOf(body, key.name);
        if (!member || !member->is_string())
            badMember(key.name);
        const QString text = QString::fromStdString(member->get<std::string>()).trimmed();
        if (key.required && text.isEmpty())
            badMember(key.name);
        // A picture is one of this firm's merchant pictures, nothing another firm stored.
        if (key.picture && !text.isEmpty() && (!text.startsWith(folder) || text.contains(QLatin1String(".."))))
            badMember(key.name);
        kept[key.name] = text.toStdString();
    }
    kept["firm_id"] = firmId;
    kept["state"] = 0;
    call.db.putRecord(kLicenseKind, std::move(kept));
    return ok();
}

} // namespace

void installLicensePaths(DemoService &service)
{
    const QString path = QStringLiteral("sys/firm/license");
    service.route(QStringLiteral("GET"), path, DemoAccess::SignedIn, [](DemoCall &call) {
        std::optional<Json> kept = call.db.record(kLicenseKind, kLicenseId);
        if (!kept)
            return ok(nullptr);
        kept->erase("id");
        return ok(std::move(*kept));
    });
    service.route(QStringLiteral("POST"), path, DemoAccess::SignedIn, [](DemoCall &call) { return saveLicense(call); });
}

} // namespace DemoMall
