/*
 * Reads, creates, changes and deletes money subjects through the base/subject endpoints and picks
 * a subject's icon by its code. postSubject and putSubject each build their own body and share
 * saveSubject, which sends it and joins the code from the answer with the name from the caller. A
 * failed read gives an empty list and a failed save gives nullopt; deleteSubject shows its failure
 * itself.
 */
#include "model/subject_model.h"

#include "entity/base/subject_info_entity.h"
#include "network/api_request.h"
#include "util/ui_seam.h"

namespace {

// Starting from an array makes an empty list go out as [] instead of null.
Json totalsJson(const QList<ShopInitAcntData> &totals)
{
    Json list = Json::array();
    for (const ShopInitAcntData &total : totals)
        list.push_back(total.toJson());
    return list;
}

QCoro::Task<std::optional<SavedSubject>> saveSubject(Method method, Json body, QString name)
{
    const auto answer = co_await apiRequest<SubjectInfoEntity>(method, QStringLiteral("base/subject/list"),
                                                               Json::object(), std::move(body));
    if (!answer.ok)
        co_return std::nullopt;
    // A successful answer may lack a record or a code; the save still counts and the code stays
    // empty, so an empty code does not mean failure.
    const std::optional<SubjectInfoData> info = dataRecord(answer);
    SavedSubject saved;
    saved.code = info && info->code ? *info->code : QString();
    saved.name = name;
    co_return saved;
}

} // namespace

// The whole code must match: 1001 gets its own icon, while 100101 falls through to the last one.
// The braces do not list size, which keeps its default of 26.
SubjectIcon SubjectModel::icon(const QString &code)
{
    if (code == QLatin1String("1001"))
        return {0xE784, qRgb(0xEE, 0xA3, 0x00)};
    if (code == QLatin1String("1002"))
        return {0xE63A, qRgb(0x59, 0xB2, 0x1E)};
    if (code == QLatin1String("1003"))
        return {0xE646, qRgb(0x2C, 0x9C, 0xFE)};
    return {0xE636, qRgb(0xA5, 0xA5, 0xA5)};
}

QCoro::Task<QList<SubjectDataLs>> SubjectModel::getSubjectList(QString parCode)
{
    Json query{{"par_code", jsonOf(parCode)}};
    const auto answer = co_await apiRequest<SubjectEntity>(Method::GET, QStringLiteral("base/subject/list"), query);
    const std::optional<SubjectData> data = dataRecord(answer);
    if (!data || !data->ls)
        co_return QList<SubjectDataLs>();
    co_return *data->ls;
}

QCoro::Task<QList<ShopInitAcntData>> SubjectModel::loadShopInitAccountList(QString code)
{
    Json query{{"code", jsonOf(code)}};
    const auto answer =
        co_await apiRequest<ShopInitAcntEntity>(Method::GET, QStringLiteral("base/subject/shop_init_acnt"), query);
    co_return dataList(answer);
}

// Not a coroutine itself: it passes on the task of the other overload, with parCode moved into
// that call's own parameter, and asks for page 1 with 40 rows across all institutions.
QCoro::Task<QList<SubjectAccountData>> SubjectModel::loadAccountList(QString parCode)
{
    return loadAccountList(std::move(parCode), AccountArgs{});
}

QCoro::Task<QList<SubjectAccountData>> SubjectModel::loadAccountList(QString parCode, AccountArgs args)
{
    Json query{{"par_code", jsonOf(parCode)}, {"page", args.page}, {"page_size", args.pageSize}};
    if (args.shopId != 0)
        query["shop_id"] = args.shopId;
    if (!args.searchStr.isEmpty())
        query["q"] = jsonOf(args.searchStr);
    const auto answer =
        co_await apiRequest<SubjectAccountEntity>(Method::GET, QStringLiteral("base/subject/account"), query);
    co_return dataList(answer);
}

QCoro::Task<bool> SubjectModel::deleteSubject(QString code)
{
    Json query{{"code", jsonOf(code)}};
    const auto answer = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/subject/list"), std::move(query),
                                                  std::nullopt, {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        co_await uiTips(answer.msg.value_or(QString()));
        co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<SavedSubject>> SubjectModel::postSubject(QString name, QString parCode,
                                                                   std::optional<QList<ShopInitAcntData>> initTotals,
                                                                   std::optional<qint64> sortId)
{
    Json body = Json::object();
    body["par_code"] = jsonOf(parCode);
    body["name"] = jsonOf(name);
    // Optional values that are not given leave their keys out, while a list of totals that is
    // present but empty is sent as [].
    if (sortId)
        body["sort_id"] = *sortId;
    if (initTotals)
        body["init_totals"] = totalsJson(*initTotals);
    co_return co_await saveSubject(Method::POST, std::move(body), name);
}

QCoro::Task<std::optional<SavedSubject>> SubjectModel::putSubject(QString name, QString code,
                                                                  QList<ShopInitAcntData> initTotals,
                                                                  std::optional<qint64> sortId)
{
    // Unlike in postSubject, sort_id and init_totals are written each time, so an empty list goes
    // out as [] rather than being left out. No par_code is sent.
    Json body = Json::object();
    body["code"] = jsonOf(code);
    body["name"] = jsonOf(name);
    body["sort_id"] = jsonOf(sortId);
    body["init_totals"] = totalsJson(initTotals);
    co_return co_await saveSubject(Method::PUT, std::move(body), name);
}
