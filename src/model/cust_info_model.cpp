/*
 * Holds the customer editor's data from loading to saving. copyCustomerInfo fills the fields from
 * the record at once, then awaits totals, labels, addresses and points in turn. The flags
 * m_partsLoading, m_labelsRead and m_addressesRead record how far that got, and saveCustomerInfo
 * refuses to send until labels and addresses are in, because it sends both lists whole.
 * reloadFailedParts fetches what is still missing. After an await, m_life tells whether the model
 * still exists before its members are touched.
 */
#include "model/cust_info_model.h"

#include "model/cust_address_model.h"
#include "model/cust_label_model.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/pub_function.h"
#include "util/translate.h"

#include <QStringList>

#include <cmath>

namespace {

// The limit applies to the absolute amount, so a negative opening debt is bounded as well; exactly
// 9999999999 still passes.
constexpr double kMaxIniDebt = 9999999999.0;

} // namespace

// A new customer starts with the firm's default price level; copyCustomerInfo replaces it when a
// record is loaded.
CustInfoModel::CustInfoModel(QObject *parent) : QObject(parent), priceLevel(Firm::defaultPriceLevel)
{
}

QCoro::Task<std::optional<CustomerData>> CustInfoModel::loadCustomerInfo(qint64 id)
{
    Json query{{"id", id}, {"page", 1}, {"page_size", 1}};
    const QList<CustomerData> found = dataList(
        co_await apiRequest<CustomerEntity>(Method::GET, QStringLiteral("base/customer/list"), std::move(query)));
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first();
}

QCoro::Task<void> CustInfoModel::copyCustomerInfo(std::optional<CustomerData> customer)
{
    if (!customer)
        co_return;
    const CustomerData &c = *customer;
    nameText = c.name;
    telText = c.tel;
    emailText = c.email;
    iniDebtText = roundToTotal(NumArg(c.iniDebt));
    commentText = c.comment;
    // A discount of 1 is shown as an empty field, and the save turns an empty field back into 1.0.
    // The two places have to agree.
    discountText = c.discount != 1 ? roundToDiscount(c.discount) : QString();
    settleDaysText = toIntStr(NumArg(c.settleDays));
    birthday = c.birthday.value_or(QString());
    image = ImgData::net(c.img.value_or(QString()));

    // A level the firm no longer lists leaves no entry chosen; the customer keeps it when saved.
    priceLevel.reset();
    // Both are cleared first, so nothing of an earlier record survives. With firm levels 1 and 2
    // and a customer on level 7, priceLevel stays empty, m_unlistedLevelId becomes 7 and the save
    // sends 7 again unless the user picks a level.
    m_unlistedLevelId.reset();
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (c.levelId && level.id.optional() == c.levelId) {
            priceLevel = level;
            break;
        }
    }
    if (!priceLevel)
        m_unlistedLevelId = c.levelId;

    ownerName = c.ownerName.value_or(QString());
    ownerId = c.ownerId;
    status = c.status == 1;
    sys = c.sys;

    const std::optional<qint64> id = c.id.optional();
    if (!id)
        co_return;
    const Alive alive = m_life.watch();
    // The flags are set before the first await, so a save started while the parts are still coming
    // in is turned away instead of sending incomplete lists.
    m_partsLoading = true;
    m_labelsRead = false;
    m_addressesRead = false;
    auto total = co_await TpModel::loadAccountTotal(*id);
    // The editor may be closed during any of these awaits, destroying the model. The answer is
    // kept in a local until this test, since writing to a member before it could touch freed
    // memory.
    if (!alive)
        co_return;
    accountTotal = std::move(total);
    std::optional<QList<CustomerLabelData>> labels = co_await CustLabelModel::loadCustLabel(*id);
    if (!alive)
        co_return;
    // On failure the list stays as it was and the flag stays false, which makes partsFailed() true
    // and stops the save later.
    if (labels) {
        labelList = std::move(*labels);
        m_labelsRead = true;
    }
    std::optional<QList<CustomerAddressData>> addresses = co_await CustAddressModel::loadAddressList(*id);
    if (!alive)
        co_return;
    if (addresses) {
        addrList = std::move(*addresses);
        m_addressesRead = true;
    }
    const qint64 earned = co_await TpModel::getPoints(*id);
    if (!alive)
        co_return;
    points = earned;
    m_partsLoading = false;
}

QCoro::Task<bool> CustInfoModel::reloadFailedParts(qint64 id)
{
    // Only one load runs at a time; a second call gives up rather than compete for the same lists
    // and flags.
    if (m_partsLoading)
        co_return false;
    const Alive alive = m_life.watch();
    m_partsLoading = true;
    if (!m_labelsRead) {
        std::optional<QList<CustomerLabelData>> labels = co_await CustLabelModel::loadCustLabel(id);
        if (!alive)
            co_return false;
        // The flag is tested again because setLabels may have run during the await. The user's
        // choice then stands and the labels just read are dropped.
        if (labels && !m_labelsRead) {
            labelList = std::move(*labels);
            m_labelsRead = true;
        }
    }
    if (!m_addressesRead) {
        std::optional<QList<CustomerAddressData>> addresses = co_await CustAddressModel::loadAddressList(id);
        if (!alive)
            co_return false;
        // Addresses need no second test of the flag, as setStoredAddresses merges the additions
        // made meanwhile.
        if (addresses)
            setStoredAddresses(std::move(*addresses));
    }
    m_partsLoading = false;
    co_return !partsFailed();
}

void CustInfoModel::setLabels(QList<CustomerLabelData> labels)
{
    labelList = std::move(labels);
    m_labelsRead = true;
}

void CustInfoModel::setStoredAddresses(QList<CustomerAddressData> addresses)
{
    // An address added here and not stored yet goes with the next save.
    for (const CustomerAddressData &added : std::as_const(addrList)) {
        // An address without an id has not been stored yet. If the server sends A and B while the
        // list holds A and a new C, the result is A, B, C; entries with an id come from the
        // server's list alone.
        if (!added.id)
            addresses.append(added);
    }
    addrList = std::move(addresses);
    m_addressesRead = true;
}

QCoro::Task<std::optional<QString>> CustInfoModel::checkDuplicate(std::optional<qint64> id)
{
    Json q = Json::object();
    q["id"] = jsonOf(id);
    q["tel"] = telText.trimmed().toStdString();
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("base/tp/duplicate_check"), std::move(q));
    // Three outcomes are kept apart: none for a failed check, which stops the save, an empty text
    // for a free number, and otherwise the holder's name for the question to the user.
    if (!answer.ok)
        co_return std::nullopt;
    const std::optional<Json> holder = dataValue(answer);
    if (!holder || !holder->is_string())
        co_return QString();
    co_return QString::fromStdString(holder->get<std::string>());
}

QCoro::Task<std::optional<CustomerData>> CustInfoModel::saveCustomerInfo(std::optional<qint64> id)
{
    // A permission that is not set counts as refused.
    if (!Firm::data.modifyTp.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改往来单位")));
        co_return std::nullopt;
    }
    const Alive alive = m_life.watch();
    // Sent now, the labels and addresses not yet read (or not readable) would replace the stored
    // ones with nothing.
    if (m_partsLoading) {
        uiToast(tt(QStringLiteral("客户资料正在加载，请稍后再保存")));
        co_return std::nullopt;
    }
    if (partsFailed()) {
        const bool again = co_await uiConfirm(
            tt(QStringLiteral("客户的属性或收货地址没有加载成功，需重新加载后才能保存，现在重新加载吗？")));
        if (!alive)
            co_return std::nullopt;
        // A new customer has no id and so nothing to reload. Even after a successful reload this
        // save ends, so that the user sees the fetched labels and addresses before sending them.
        if (again && id && co_await reloadFailedParts(*id))
            uiToast(tt(QStringLiteral("客户资料已重新加载，请核对后再保存")));
        co_return std::nullopt;
    }
    // A blank phone number skips the check, so customers without one never raise the question.
    if (!telText.trimmed().isEmpty()) {
        const std::optional<QString> holder = co_await checkDuplicate(id);
        if (!alive)
            co_return std::nullopt;
        if (!holder)
            co_return std::nullopt;
        if (!holder->isEmpty()) {
            const QString question =
                ttArgs(QStringLiteral("当前录入的客户电话与【%s】的电话重复，确认继续保存吗？"), QStringList{*holder});
            const bool go = co_await uiConfirm(question);
            if (!alive)
                co_return std::nullopt;
            if (!go)
                co_return std::nullopt;
        }
    }
    const double iniDebt = strToDouble(iniDebtText);
    if (std::fabs(iniDebt) > kMaxIniDebt) {
        uiToast(tt(QStringLiteral("期初欠款金额过大，无法保存！")));
        co_return std::nullopt;
    }

    // Prepared on a copy: a refused save leaves the editor's picture as it was.
    ImgData picture = image;
    QStringList deleteList;
    UploadMap uploadMap;
    // This has to run before the body is built, which takes the picture's fileKey from the same
    // copy.
    ImageUtils::getCosData(deleteList, picture, QStringLiteral("customer"), uploadMap);

    Json labelIds = Json::array();
    QStringList labelNames;
    for (const CustomerLabelData &label : labelList) {
        labelIds.push_back(jsonOf(label.id));
        labelNames << label.name.value_or(QString());
    }
    Json addresses = Json::array();
    for (const CustomerAddressData &a : addrList)
        addresses.push_back(a.toJson());
    // A level chosen in the editor wins over the unlisted one carried by the record.
    const std::optional<qint64> levelId = priceLevel ? priceLevel->id.optional() : m_unlistedLevelId;

    Json body = Json::object();
    body["id"] = jsonOf(id);
    body["name"] = nameText.trimmed().toStdString();
    body["tel"] = telText.trimmed().toStdString();
    body["ini_debt"] = iniDebt;
    body["discount"] = discountText.isEmpty() ? 1.0 : strToDouble(discountText);
    body["level_id"] = jsonOf(levelId);
    body["comment"] = commentText.trimmed().toStdString();
    body["birthday"] = birthday.toStdString();
    body["status"] = status ? 1 : 0;
    body["owner_id"] = jsonOf(ownerId);
    body["img"] = picture.fileKey.toStdString();
    body["label_list"] = std::move(labelIds);
    body["addr_list"] = std::move(addresses);
    body["settle_days"] = strToInt(settleDaysText);
    body["email"] = emailText.toStdString();

    // The picture is stored before the record names it; the replaced one goes after both.
    std::optional<CustomerData> result;
    // body and result are captured by reference and live in this coroutine's frame, which lasts
    // through the await below. alive is captured by value, and no member of the model is used. The
    // body is moved out, so it serves one call only.
    auto write = [&body, &result, alive]() -> QCoro::Task<bool> {
        const auto answer =
            co_await apiRequest<CustomerEntity>(Method::POST, QStringLiteral("base/customer/list"), Json::object(),
                                                std::move(body), {.failure = FailureShown::ByCaller});
        if (!answer.ok && alive)
            uiTips(answer.msg.value_or(QString())); // not awaited
        if (const QList<CustomerData> rows = dataList(answer); !rows.isEmpty())
            result = rows.first();
        co_return answer.ok;
    };
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploadMap));
    // The editor may have gone meanwhile: nothing of it is touched then.
    if (!alive || !stored.saved())
        co_return std::nullopt;
    // Only now does the editor take over the stored picture, so a later save starts from what the
    // record names.
    image = picture;
    if (result) {
        // Level name, owner name and labels are filled in from the editor, so the returned record
        // shows what was just chosen. The names are joined in the order of labelList.
        if (priceLevel)
            result->levelName = priceLevel->name.optional().value_or(QString());
        result->ownerName = ownerName;
        result->labels = labelNames.join(QLatin1Char(','));
    }
    co_return result;
}
