// Who uses a label, the recogniser of a pasted address, and the points of customers.
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace DemoParties {

namespace {

const QString kLabelKind = QStringLiteral("tp_label");
constexpr qint64 kSaleType = 4;
constexpr qint64 kSaleReturnType = 5;
constexpr int kLongestAddressText = 500;

// The first partner (by id) that carries the label: {"tp_name", "type"}; no data when none does.
DemoAnswer labelUser(DemoCall &call)
{
    const qint64 id = call.integer("label_id");
    // An unknown label is refused, which keeps it distinct from a known label that nobody carries:
    // that one gets an answer without data.
    if (id <= 0 || !call.db.record(kLabelKind, id))
        refuse(-1, QStringLiteral("属性不存在：%1").arg(id));
    for (const Json &tp : call.db.records(kPartnerKind)) {
        // Looks before indexing, since a const Json must not be indexed by a key it lacks.
        // Partners without labels yield null and are passed over below.
        const Json &labels = tp.contains("label_ids") ? tp["label_ids"] : Json();
        if (!labels.is_array())
            continue;
        const bool carries = std::any_of(labels.begin(), labels.end(), [id](const Json &l) {
            return l.is_number_integer() && l.get<qint64>() == id;
        });
        if (carries)
            return ok(Json{{"tp_name", tp.value("name", std::string())}, {"type", sideOf(tp)}});
    }
    return ok();
}

// A simple recogniser: phone numbers wherever they stand, short words of letters as names, the
// rest (in its order) as the address. The words that name a field ("收货人：") are dropped.
DemoAnswer recogniseAddress(DemoCall &call)
{
    QString text = call.text("address").trimmed();
    if (text.isEmpty())
        refuse(-1, QStringLiteral("请输入要识别的地址"));
    if (text.size() > kLongestAddressText)
        refuse(-1, QStringLiteral("参数错误：address 过长"));

    // Takes mobile numbers of 11 digits, or an area code of 3 or 4 digits with an optional hyphen
    // and 7 or 8 more. The guards at both ends keep it from cutting a number out of a longer run:
    // 13 digits in a row match nothing.
    static const QRegularExpression phone(QStringLiteral(R"((?<!\d)(1[3-9]\d{9}|0\d{2,3}-?\d{7,8})(?!\d))"));
    // Alternatives are tried from left to right, so the longer words must stand before their own
    // beginnings: with 手机 ahead of 手机号码, the rest 号码 would stay in the text.
    static const QRegularExpression fieldWord(QStringLiteral(
        "(收货人|收件人|联系人|姓名|联系电话|手机号码|手机号|手机|电话|收货地址|详细地址|所在地区|地址)[:：]?"));
    static const QRegularExpression separators(QStringLiteral(R"([\s,，;；、|]+)"));
    static const QRegularExpression nameWord(QStringLiteral(R"(^[\p{L}·]{2,4}$)"));
    // Sends short words that look like places to the address: 浙江省 fits nameWord with its 3
    // letters, but holds 省 and so is no name.
    static const QRegularExpression placeChar(QStringLiteral("[省市区县镇乡村路街道巷弄号楼栋室幢座层]"));

    Json tels = Json::array();
    QRegularExpressionMatchIterator found = phone.globalMatch(text);
    while (found.hasNext())
        tels.push_back(found.next().captured(1).toStdString());
    // Phones are collected above before they are cut out here. The space left behind separates a
    // name and an address that had only a number between them; the field words below are replaced
    // the same way.
    text.replace(phone, QStringLiteral(" "));
    text.replace(fieldWord, QStringLiteral(" "));

    Json names = Json::array();
    QStringList rest;
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        if (nameWord.match(word).hasMatch() && !placeChar.match(word).hasMatch())
            names.push_back(word.toStdString());
        else
            rest << word;
    }
    // The address words are joined by single spaces, so the commas and line breaks of the pasted
    // text are not kept.
    return ok(Json{{"names", names}, {"tels", tels}, {"address", rest.join(u' ').toStdString()}});
}

// A customer's points: every sales bill grants its whole amount in points; the customer's returns
// take points back from the oldest grants first. Newest grants first.
DemoAnswer pointsList(DemoCall &call)
{
    const qint64 tpId = call.integer("tp_id");
    const std::optional<Json> tp = partner(call.db, tpId);
    // A supplier's id is refused like an unknown one, because partners of both sides share the id
    // space.
    if (!tp || sideOf(*tp) != kCustomerSide)
        refuse(-1, QStringLiteral("客户不存在：%1").arg(tpId));
    // granted keeps what the bill gave, while left shrinks as returns are set against it.
    struct Grant
    {
        DemoBills::Saved bill;
        qint64 granted = 0;
        qint64 left = 0;
    };
    QList<Grant> grants;
    qint64 returned = 0;
    for (const DemoBills::Saved &bill : DemoBills::savedBills(call.db)) {
        if (bill.tpId != tpId)
            continue;
        // Whole points only: a total of 99.8 counts as 99. The absolute value lets a return count
        // the same whether its total is kept as negative or positive.
        const qint64 points = qint64(std::floor(std::abs(bill.finalTotal)));
        if (bill.typeId == kSaleType && points > 0)
            grants << Grant{bill, points, points};
        else if (bill.typeId == kSaleReturnType)
            returned += points;
    }
    // Oldest first, as the deduction below depends on this order; the bill id decides between
    // equal times.
    std::stable_sort(grants.begin(), grants.end(), [](const Grant &a, const Grant &b) {
        return a.bill.createTime != b.bill.createTime ? a.bill.createTime < b.bill.createTime : a.bill.id < b.bill.id;
    });
    // With grants of 100 and 50 and returns of 120, the first grant gives up 100 and the second
    // 20, leaving 0 and 30. Returns beyond the sum of all grants take nothing further, so left
    // does not fall below 0.
    for (Grant &g : grants) {
        const qint64 taken = std::min(g.left, returned);
        g.left -= taken;
        returned -= taken;
    }
    QList<Json> rows;
    // Walks backwards to list the newest first. Grants that are used up stay in the list with 0
    // points.
    for (auto g = grants.crbegin(); g != grants.crend(); ++g)
        rows << Json{{"bill_code", g->bill.code.toStdString()},
                     {"bill_id", g->bill.id},
                     {"bill_type_name", "销售单"},
                     {"create_points", g->granted},
                     {"create_time", g->bill.createTime.toStdString()},
                     {"create_type", 1},
                     {"id", g->bill.id},
                     {"points", g->left},
                     {"type_id", g->bill.typeId}};
    return pageOf(rows, call);
}

} // namespace

void installLabelPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("base/customer/search_label"), in, labelUser);
    service.route(QStringLiteral("GET"), QStringLiteral("base/cloud/address"), in, recogniseAddress);
    service.route(QStringLiteral("GET"), QStringLiteral("mall/points/list"), in, pointsList);
}

} // namespace DemoParties
