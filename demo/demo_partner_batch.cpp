/*
 * Applies one set of changes to many customers or suppliers in a single request. Each handler
 * first loads the chosen partners as copies, then edits those copies from the body, and hands them
 * to keepAll, which checks each one's references just before writing it. The path fixes the side,
 * so an id of the other side is refused. Customers take more members than suppliers; status,
 * labels and comment are shared by both.
 */
#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

namespace DemoParties {

namespace {

// The partners of one kind a batch edit names: every one with "edit_all", else those of
// "id_list", each of which must be one of the kind. Nothing is changed when one is refused.
QList<Json> batchPartners(DemoCall &call, int type)
{
    const Json &body = call.body();
    // With edit_all the id_list is not read at all, and a side without partners gives an empty
    // list, which ends as a successful edit of nothing.
    if (memberFlag(body, "edit_all").value_or(false)) {
        QList<Json> all;
        for (const Json &tp : call.db.records(kPartnerKind))
            if (idOf(tp, "type") == type)
                all << tp;
        return all;
    }
    const QList<qint64> ids = memberIds(body, "id_list");
    // An absent id_list also reads as empty, so it is refused here instead of passing as an edit
    // of nobody.
    if (ids.isEmpty())
        refuse(-1, QStringLiteral("参数错误：id_list"));
    QList<Json> out;
    for (const qint64 id : ids)
        out << partnerOrRefuse(call.db, id, type);
    return out;
}

// Changes the members the body carries; an absent one stays as it was.
void putStatusAndLabels(Json &tp, const Json &body)
{
    // Tests whether a status was sent, not its value, so 0 (disabled) is stored too.
    if (const auto status = memberStatus(body))
        tp["status"] = *status;
    // The list replaces the old labels as a whole; an empty array takes them all away.
    if (present(body, "label_list"))
        tp["label_ids"] = jsonOf(memberIds(body, "label_list"));
    if (const auto comment = memberText(body, "comment"))
        tp["comment"] = comment->trimmed().toStdString();
}

void keepAll(DemoDb &db, QList<Json> &partners)
{
    for (Json &tp : partners) {
        refuseUnknownRefs(db, tp);
        db.putRecord(kPartnerKind, tp, "name", "tel", "type");
    }
}

DemoAnswer batchEditCustomers(DemoCall &call)
{
    const Json &body = call.body();
    QList<Json> partners = batchPartners(call, kCustomerSide);
    const std::optional<double> discount = memberNumber(body, "discount");
    const std::optional<QString> birthday = memberText(body, "birthday");
    // Kept as optionals because memberId would turn an absent member into 0, and every chosen
    // customer would then lose the level or owner it has.
    const std::optional<qint64> levelId = DemoJson::integerOf(body, "level_id");
    const std::optional<qint64> ownerId = DemoJson::integerOf(body, "owner_id");
    const std::optional<qint64> settleDays = DemoJson::integerOf(body, "settle_days");
    if (settleDays && *settleDays < 0)
        badMember("settle_days");
    for (Json &tp : partners) {
        putStatusAndLabels(tp, body);
        if (discount)
            tp["discount"] = *discount;
        if (birthday)
            tp["birthday"] = birthday->trimmed().toStdString();
        if (levelId)
            tp["level_id"] = *levelId;
        if (ownerId)
            tp["owner_id"] = *ownerId;
        if (settleDays)
            tp["settle_days"] = *settleDays;
    }
    keepAll(call.db, partners);
    return ok();
}

DemoAnswer batchEditSuppliers(DemoCall &call)
{
    QList<Json> partners = batchPartners(call, kSupplierSide);
    for (Json &tp : partners)
        putStatusAndLabels(tp, call.body());
    keepAll(call.db, partners);
    return ok();
}

} // namespace

void installBatchPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("POST"), QStringLiteral("base/customer/batch_edit"), in, batchEditCustomers);
    service.route(QStringLiteral("POST"), QStringLiteral("base/supplier/batch_edit"), in, batchEditSuppliers);
}

} // namespace DemoParties
