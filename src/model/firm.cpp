/*
 * Keeps what the program knows about the signed-in firm: its record, settings, modules, bill types
 * and the defaults for new bills and goods. login() stores the record and hands the access token
 * to the session; initConfigData() then loads the firm information and the configuration before
 * the loaders that build on them. A loader replaces its values after a good answer, so a failed
 * request leaves the earlier ones in use. Whenever the record or the configuration changes,
 * publishSession() copies the needed parts into the session. Route permissions are answered from
 * the loaded module list.
 */
#include "model/firm.h"

#include "entity/other/default_goods_entity.h"
#include "entity/other/firm_info_entity.h"
#include "model/base_field.h"
#include "model/common_model.h"
#include "model/module_model.h"
#include "model/price_level_model.h"
#include "model/warehouse_model.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_config_access.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDebug>
#include <QStringList>

// Replacing a module keeps its place, and a new id goes to the end. This order matters, since
// findModule takes the first module that fits.
void ModuleMap::insert(qint64 id, ModuleData module)
{
    for (auto &item : m_items) {
        if (item.first == id) {
            item.second = std::move(module);
            return;
        }
    }
    m_items.append({id, std::move(module)});
}

// The pointer leads into the map's own storage: a later insert may move the items, so it must not
// be kept across one. An unknown id gives nullptr.
const ModuleData *ModuleMap::find(qint64 id) const
{
    for (const auto &item : m_items) {
        if (item.first == id)
            return &item.second;
    }
    return nullptr;
}

// Callers need no test for a missing configuration, as they get a constant default record until
// one is loaded. A reference taken at that time goes on showing the defaults, so ask again after a
// co_await instead of keeping it.
const FirmDataConfig &Firm::cfg()
{
    static const FirmDataConfig defaults{};
    return config ? *config : defaults;
}

namespace {

bool listsRoute(const QString &names, const QString &route)
{
    // Compares whole names, with case and spaces counting: "bill,goods" lists "goods" but not
    // "good", and "bill, goods" does not list "goods".
    const QStringList parts = names.split(u',');
    return parts.contains(route);
}

// Every given argument must be held, equal, by the module's map; a key the map lacks counts as
// no value (null).
bool holdsArguments(const std::optional<Json> &moduleArguments, const Json &given)
{
    // A module without an argument map matches no request that brings arguments, not even an empty
    // object.
    if (!moduleArguments || !moduleArguments->is_object())
        return false;
    // Given arguments that are not an object, such as null, ask for nothing and so are held.
    if (!given.is_object())
        return true;
    for (auto it = given.begin(); it != given.end(); ++it) {
        // Asking for {"type": null} fits a map without "type", while {"type": 1} does not. Keys
        // that the map holds beyond the given ones are ignored.
        const auto found = moduleArguments->find(it.key());
        const Json held = found == moduleArguments->end() ? Json() : *found;
        if (held != it.value())
            return false;
    }
    return true;
}

} // namespace

// Returns a copy of the first module that lists the route and, when arguments are given, holds
// them. Without arguments the first one listing the route wins, whatever arguments it has.
ModuleData Firm::findModule(const QString &route, const std::optional<Json> &arguments)
{
    for (const auto &[id, module] : moduleList) {
        const bool onPage = listsRoute(module.pageNames, route);
        const bool onForm = listsRoute(module.formNames, route);
        if (!onPage && !onForm)
            continue;
        if (!arguments)
            return module;
        // A route listed both as page and as form is judged by the page arguments alone;
        // formArguments count for modules that list it as a form only.
        if (onPage ? holdsArguments(module.arguments, *arguments) : holdsArguments(module.formArguments, *arguments))
            return module;
    }
    // The empty record has no id, which is how modulePower recognises that nothing was found.
    return ModuleData{};
}

// Not a silent query: a refusal also shows a toast, so call it when the user really tries to open
// the route.
bool Firm::modulePower(const QString &route, const std::optional<Json> &arguments)
{
    const ModuleData module = findModule(route, arguments);
    // No id means findModule met no fitting module, so there is no permission to look up and the
    // route is open.
    if (!module.id)
        return true;
    // A power the server left unset counts as not granted.
    if (module.power.optional().value_or(false))
        return true;
    uiToast(tt(QStringLiteral("你没有权限进入此模块！")));
    return false;
}

namespace {

// A record read from a key of an answer's data; none when the key is absent or unreadable.
template <class T> std::optional<T> recordAt(const Json &data, const char *key)
{
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return std::nullopt;
    return JsonConvert::fromJsonAsT<T>(*it);
}

// Unlike recordAt, this logs why a record could not be read before giving none, so callers can
// simply keep their earlier value.
template <class T> std::optional<T> readRecord(const Json &value)
{
    auto read = T::fromJson(value);
    if (!read.ok()) {
        qDebug().noquote() << "record not readable:" << read.error().message;
        return std::nullopt;
    }
    return std::move(read).value();
}

// Copies a value the firm information may lack: a record that was never given it keeps its own.
template <class T> void copyIfSet(Required<T> &to, const Required<T> &from)
{
    if (from.isSet())
        to = from.get();
}
// Serves targets that are plain values. For a Required target T would be deduced in two different
// ways here, so such a call takes the overload above.
template <class T> void copyIfSet(T &to, const Required<T> &from)
{
    if (from.isSet())
        to = from.get();
}

// Comma-separated ids of a scope; empty for no restriction, a piece that is no number gives 0.
QList<qint64> scopeList(const QString &text)
{
    QList<qint64> ids;
    // Splitting an empty text would yield one empty piece, thus the list [0], and turn "no
    // restriction" into a restriction to id 0. "3,8" gives [3, 8].
    if (text.isEmpty())
        return ids;
    for (const QString &piece : text.split(u','))
        ids.append(strToInt(piece));
    return ids;
}

// The shown names of a bill type, from the server's texts kept beside them.
void translateBillConfig(BillConfigData &config)
{
    // Each shown name is derived from its key and never from the name shown before, so the
    // function can run again after every change of language.
    if (config.typeNameKey)
        config.typeName = Language::trans(*config.typeNameKey);
    if (config.classNameKey)
        config.className = Language::trans(*config.classNameKey);
    if (config.shortNameKey)
        config.shortName = Language::trans(*config.shortNameKey);
    // The status names are translated piece by piece and joined in the same order, so a position
    // in statusName matches the one in statusNameKey.
    QStringList names = config.statusNameKey.split(u',');
    for (QString &name : names)
        name = Language::trans(name);
    config.statusName = names.join(u',');
}

// The opening-balance entry the client adds under bill type 0.
BillConfigData openingBalanceConfig()
{
    // The name is already translated when it is stored, also under typeNameKey. After a change of
    // language the entry therefore has to be built anew instead of going through
    // translateBillConfig.
    const QString name = tt(QStringLiteral("期初"));
    BillConfigData config;
    config.typeId = 0;
    config.typeName = name;
    config.typeNameKey = name;
    config.className = name;
    config.shortName = name;
    config.prefix = QStringLiteral("QC");
    config.modId = 111;
    return config;
}

// Whether the entry under 0 is the client's own (not one the server sent).
bool s_openingIsOwn = false;

} // namespace

// The result tells whether the server accepted the values. The record in data is not touched, so
// new values show up here after the next loadFirmInfo.
QCoro::Task<bool> Firm::updateFirm(FirmUpdate values)
{
    // Only the given values travel, in the order the server documents.
    Json body = Json::object();
    if (values.logo)
        body["logo"] = jsonOf(*values.logo);
    if (values.name)
        body["name"] = jsonOf(*values.name);
    if (values.tel)
        body["tel"] = jsonOf(*values.tel);
    if (values.userName)
        body["user_name"] = jsonOf(*values.userName);
    if (values.email)
        body["email"] = jsonOf(*values.email);
    if (values.smtpHost)
        body["smtp_host"] = jsonOf(*values.smtpHost);
    if (values.smtpPort)
        body["smtp_port"] = *values.smtpPort;
    if (values.smtpPassword)
        body["smtp_password"] = jsonOf(*values.smtpPassword);
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/firm/update"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> Firm::updateFirmTrade(qint64 tradeId)
{
    Json body{{"trade_id", tradeId}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/firm/trade"), Json::object(), std::move(body));
    co_return answer.ok;
}

namespace {

FirmConfigValues configValues(const FirmDataConfig &c)
{
    // An unset number stays none instead of becoming 0, so that "no decimals" and "not configured"
    // remain different for readers of the session.
    auto asInt = [](const Required<qint64> &v) -> std::optional<int> {
        return v.isSet() ? std::optional<int>(int(v.get())) : std::nullopt;
    };
    FirmConfigValues values;
    values.decimalQty = asInt(c.decimalQty);
    values.decimalPrice = asInt(c.decimalPrice);
    values.decimalTotal = asInt(c.decimalTotal);
    values.decimalDiscount = asInt(c.decimalDiscount);
    values.zeroPadding = c.zeroPadding;
    values.currency = c.currency;
    values.currencyStyle = int(c.currencyStyle);
    values.currencyPosition = int(c.currencyPosition);
    values.dateFormat = c.dateFormat;
    values.timeFormat = c.timeFormat;
    return values;
}

} // namespace

// Starts from a copy of the current session and replaces the firm id, the configuration and the
// mail settings. The access token is carried over untouched. Call it after changing data or
// config, or the session keeps the old values.
void Firm::publishSession()
{
    Session next = session();
    next.firmId = data.firmId;
    next.config = config ? std::optional<FirmConfigValues>(configValues(*config)) : std::nullopt;
    next.mail = EmailSettings{data.email, data.smtpHost, data.smtpPort, data.smtpPassword, data.firmName};
    setSession(std::move(next));
}

void Firm::login(FirmData record)
{
    data = std::move(record);
    Session next = session();
    // The session keeps the access token from here on (the transport renews it there), so the
    // record holds no second copy that could fall behind.
    next.accessToken = data.token ? std::exchange(data.token->token, std::nullopt) : std::nullopt;
    // Has to be set before publishSession, which builds on the session it finds and so keeps this
    // token. A record without a token clears the one of an earlier login.
    setSession(std::move(next));
    publishSession();
}

// Reads the session because login() empties the token in the record.
std::optional<QString> Firm::accessToken()
{
    return session().accessToken;
}

void Firm::retranslateBillConfigs()
{
    for (auto it = billConfigList.begin(); it != billConfigList.end(); ++it) {
        // Only the client's own entry is rebuilt; one the server sent under 0 has proper keys and
        // is translated like the rest.
        if (it.key() == 0 && s_openingIsOwn)
            it.value() = openingBalanceConfig();
        else
            translateBillConfig(it.value());
    }
}

void Firm::retranslateModules()
{
    // The loop sees the modules as constant, so a second map is filled with changed copies. The
    // ids go in in the same order, which keeps the order findModule depends on.
    ModuleMap modules;
    for (const auto &[id, module] : moduleList) {
        ModuleData shown = module;
        shown.name = ModuleModel::displayName(shown);
        modules.insert(id, std::move(shown));
    }
    moduleList = std::move(modules);
}

// Call it after login(), since the requests need the session. When it returns, the loaders that
// were started without co_await may still be running.
QCoro::Task<void> Firm::initConfigData()
{
    publishSession();
    // These two are awaited first because loadBillDefaultInfo and loadGoodsDefaultInfo build their
    // queries from them: the owner and the warehouse scope come from the information, the default
    // ids from the configuration.
    co_await loadFirmInfo();
    co_await loadFirmConfig();
    // A failed list leaves the one of the previous login in place.
    if (auto help = co_await CommonModel::tryHelpList())
        helpList = std::move(*help);
    if (auto modules = co_await ModuleModel::tryModuleList())
        moduleList = std::move(*modules);

    // Started and left running: screens opened meanwhile see the earlier values.
    WarehouseModel::reloadFirmList();
    PriceLevelModel::loadPriceLevel();
    loadGoodsDefaultInfo();
    loadBillDefaultInfo();
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    initAttrType();
    loadMallConfig();
    // In desktop mode the bill types are in place, or their failure shown, before this returns.
    // Otherwise they load in the background together with the receipt settings, which are not
    // requested in desktop mode.
    if (ENV::desktopMode) {
        co_await loadBillConfig();
    } else {
        loadBillConfig();
        loadReceiptConfig();
    }
    BaseField::loadBaseGoodsFieldConfig();
}

QCoro::Task<void> Firm::refreshConfig()
{
    publishSession();
    // The default loaders below read their ids from the configuration, so it must arrive first.
    // The firm information is merely started, and loadBillDefaultInfo forms its query with the
    // owner held at that moment.
    co_await loadFirmConfig();
    loadFirmInfo();
    loadBillDefaultInfo();
    loadGoodsDefaultInfo();
    if (auto modules = co_await ModuleModel::tryModuleList())
        moduleList = std::move(*modules);
}

QCoro::Task<bool> Firm::loadFirmInfo()
{
    const auto answer = co_await apiRequest<FirmInfoEntity>(Method::GET, QStringLiteral("sys/firm/info"));
    const std::optional<FirmInfoData> info = dataRecord(answer);
    // An answer without a record changes nothing, neither in data nor in the session.
    if (!info)
        co_return false;
    FirmData &d = data;
    // Fields copied through copyIfSet keep their value when the answer lacks them; those assigned
    // directly take over whatever came, none included.
    copyIfSet(d.shopId, info->shopId);
    copyIfSet(d.shopName, info->shopName);
    d.openId = info->openId;
    d.ownerId = info->ownerId;
    d.nickName = info->nickName;
    d.avatar = info->avatar;
    d.userName = info->userName;
    d.logo = info->logo;
    d.firmName = info->firmName;
    d.tel = info->tel;
    d.profile = info->profile;
    copyIfSet(d.admin, info->admin);
    copyIfSet(d.login, info->login);
    copyIfSet(d.viewCostPrice, info->viewCostPrice);
    copyIfSet(d.modifySalePrice, info->modifySalePrice);
    copyIfSet(d.modifyBill, info->modifyBill);
    copyIfSet(d.viewOtherBill, info->viewOtherBill);
    d.pushMsg = info->pushMsg;
    copyIfSet(d.deleteBill, info->deleteBill);
    copyIfSet(d.receiptBill, info->receiptBill);
    copyIfSet(d.placeBill, info->placeBill);
    copyIfSet(d.modifyTemplate, info->modifyTemplate);
    copyIfSet(d.modifyGoods, info->modifyGoods);
    copyIfSet(d.modifyTp, info->modifyTp);
    d.language = info->language;
    d.email = info->email;
    d.smtpHost = info->smtpHost;
    d.smtpPassword = info->smtpPassword;
    d.smtpPort = info->smtpPort;

    // The scopes are replaced on every load, so an empty text lifts a restriction set earlier.
    d.attrIdList = scopeList(info->attrList);
    d.tpLabelIdList = scopeList(info->tpLabelList);
    d.splLabelIdList = scopeList(info->splLabelList);
    d.whseIdList = scopeList(info->whseList);
    d.shopIdList = scopeList(info->shopList);
    // Firm name and mail settings are part of the session, so it is published once all fields are
    // in.
    publishSession();
    co_return true;
}

QCoro::Task<void> Firm::loadFirmConfig()
{
    publishSession();
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("other/config/system"));
    const std::optional<Json> object = dataObject(answer);
    if (!object)
        co_return;
    // The new record is read completely before config is replaced; an unreadable one leaves the
    // old configuration, formats and session as they are.
    std::optional<FirmDataConfig> read = readRecord<FirmDataConfig>(*object);
    if (!read)
        co_return;
    config = std::move(read);
    // The session receives the new values before the number and date styles are set up and
    // listeners are told, so whoever reads it during these steps finds the new configuration. A
    // number style that cannot be applied is logged and does not stop the rest.
    publishSession();
    if (const auto formatted = Currency::init(); !formatted.ok())
        qDebug().noquote() << "number style not applied:" << formatted.error().message;
    TimeUtils::init();
    notifyFirmConfigLoaded();
}

QCoro::Task<void> Firm::loadMallConfig()
{
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("other/config/mall"));
    if (const std::optional<Json> object = dataObject(answer)) {
        // Settings that cannot be read leave the previous ones in place.
        if (auto read = readRecord<FirmDataMallConfig>(*object))
            mallConfig = std::move(read);
    }
}

QCoro::Task<void> Firm::loadReceiptConfig()
{
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("other/config/receipt"));
    if (const std::optional<Json> object = dataObject(answer)) {
        if (auto read = readRecord<ReceiptConfigEntity>(*object))
            receiptConfig = std::move(read);
    }
}

QCoro::Task<bool> Firm::loadBillConfig()
{
    // Asks the client to leave the failure message to this function, which shows its own toast
    // with the server's text for 4000 ms.
    const auto answer =
        co_await apiRequest<BillConfigEntity>(Method::GET, QStringLiteral("other/config/bill"), Json::object(),
                                              std::nullopt, {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        uiToast(ttArgs(QStringLiteral("单据配置信息加载失败,%s"), {answer.msg.value_or(QString())}), 4000);
        co_return false;
    }
    // The client's entry goes in first so that a bill type 0 from the server can overwrite it. The
    // flag follows along and tells retranslateBillConfigs which of the two is there. Types missing
    // from the answer keep the entries they had.
    billConfigList.insert(0, openingBalanceConfig());
    s_openingIsOwn = true;
    for (BillConfigData config : dataList(answer)) {
        // A configuration without its bill type cannot be filed.
        if (!config.typeId)
            continue;
        translateBillConfig(config);
        if (*config.typeId == 0)
            s_openingIsOwn = false;
        billConfigList.insert(*config.typeId, std::move(config));
    }
    co_return true;
}

QCoro::Task<void> Firm::initAttrType()
{
    const auto answer = co_await apiRequest<AttrTypeEntity>(Method::GET, QStringLiteral("base/attr/type"));
    // Tested because a failure must not empty the list; a good answer without lines does.
    if (answer.ok)
        attrTypeList = dataList(answer);
}

QCoro::Task<void> Firm::loadTradeList()
{
    // The lines of business stay for the run once they arrived.
    if (!tradeList.isEmpty())
        co_return;
    const auto answer = co_await apiRequest<SysTradeEntity>(Method::GET, QStringLiteral("sys/login/trade"));
    // An empty answer is stored too, but the list then still counts as not loaded and the next
    // call asks again.
    if (answer.ok)
        tradeList = dataList(answer);
}

QCoro::Task<void> Firm::loadBillDefaultInfo()
{
    const FirmDataConfig &c = cfg();
    // The user's own owner goes before the firm's default: with 7 in the record and 3 in the
    // configuration, 7 is asked for.
    const std::optional<qint64> ownerId = data.ownerId ? data.ownerId : c.defaultOwnerId.optional();
    Json query = Json::object();
    query["default_cust_id"] = jsonOf(c.defaultCustId);
    query["default_spl_id"] = jsonOf(c.defaultSplId.optional());
    query["default_whse_id"] = jsonOf(c.defaultWhseId.optional());
    query["default_owner_id"] = jsonOf(ownerId);
    const auto answer =
        co_await apiRequest<Json>(Method::GET, QStringLiteral("other/config/default_bill_info"), std::move(query));
    const std::optional<Json> object = dataObject(answer);
    if (!object)
        co_return;
    const Json defaults = *object;
    // A record missing from the answer becomes an empty one rather than none, so the defaults can
    // be dereferenced, as the warehouse check below does.
    defaultCustomer = recordAt<TpData>(defaults, "customer").value_or(TpData());
    defaultSupplier = recordAt<TpData>(defaults, "supplier").value_or(TpData());
    defaultWarehouse = recordAt<WhseData>(defaults, "warehouse").value_or(WhseData());

    // A user limited to some warehouses starts bills in the first of them.
    const QList<qint64> scope = data.whseIdList;
    // An administrator or an empty scope means no limit. With the scope 5, 8 a default of 8 stays,
    // while a default of 3, or one without an id, makes the function fetch warehouse 5.
    if (!data.admin && !scope.isEmpty() && !(defaultWarehouse->id && scope.contains(*defaultWarehouse->id))) {
        WarehouseModel::ListArgs args;
        args.id = scope.front();
        const QList<WhseData> listed = co_await WarehouseModel::loadList(args);
        if (!listed.isEmpty())
            defaultWarehouse = listed.front();
    }
    // Set after the possible wait above, so the earlier default owner stays visible while a
    // warehouse is being fetched.
    defaultOwner = recordAt<OwnerData>(defaults, "owner").value_or(OwnerData());
}

QCoro::Task<void> Firm::loadGoodsDefaultInfo()
{
    const FirmDataConfig &c = cfg();
    Json query = Json::object();
    query["default_unit_id"] = jsonOf(c.defaultUnitId.optional());
    query["default_class_id"] = jsonOf(c.defaultClassId.optional());
    const auto answer = co_await apiRequest<DefaultGoodsEntity>(
        Method::GET, QStringLiteral("other/config/default_goods_info"), std::move(query));
    const std::optional<DefaultGoodsData> defaults = dataRecord(answer);
    // Unit and class are needed together: if either is missing, both defaults stay as they were.
    if (!defaults || !defaults->unit.isSet() || !defaults->goodsClass.isSet())
        co_return;
    // The unit carries over through the keys the two records share.
    if (auto unit = readRecord<UnitData>(defaults->unit.get().toJson()))
        defaultUnit = std::move(unit);
    const DefaultGoodsDataGoodsClass &cls = defaults->goodsClass.get();
    // Built field by field, since the nested class record is a type of its own. An id or name the
    // server left out keeps the initial value of GoodsClassData.
    GoodsClassData goodsClass;
    if (cls.id.isSet())
        goodsClass.id = cls.id.get();
    if (cls.name.isSet())
        goodsClass.name = cls.name.get();
    goodsClass.parId = cls.parId.optional();
    defaultGoodsClass = std::move(goodsClass);
}

QCoro::Task<QList<SysGoodsClassData>> Firm::loadSysClassType()
{
    const auto answer = co_await apiRequest<SysGoodsClassEntity>(Method::GET, QStringLiteral("sys/firm/goods_class"));
    QList<SysGoodsClassData> classes = dataList(answer);
    // Name and tips are filled from the source texts in the current language. The list is not kept
    // here, so after a change of language it has to be loaded again.
    for (SysGoodsClassData &cls : classes) {
        cls.name = Language::trans(cls.sourceName);
        cls.tips = Language::trans(cls.sourceTips);
    }
    co_return classes;
}

QCoro::Task<std::optional<FirmLicenseData>> Firm::loadLicense()
{
    const auto answer = co_await apiRequest<FirmLicenseEntity>(Method::GET, QStringLiteral("sys/firm/license"));
    const auto license = dataRecord(answer);
    // A licence without a state says nothing usable and is treated like a failed request.
    if (!license || !license->state)
        co_return std::nullopt;
    co_return *license;
}

QCoro::Task<void> Firm::saveBlockList(const QList<qint64> &idList)
{
    // The ids are copied into the body before the first suspension, so the caller's list need not
    // outlive the call. The answer is not looked at, and the caller does not learn of a failure.
    Json body{{"id_list", jsonOf(idList)}};
    co_await apiRequest<Json>(Method::POST, QStringLiteral("home/block/list"), Json::object(), std::move(body));
}

// Gives true only when the server confirms the reset; a cipher failure, a failed request and an
// unexpected answer all give false.
QCoro::Task<bool> Firm::initFirm(const QString &code, InitFlags flags)
{
    // The account code never travels in the clear: without the cipher nothing is sent.
    const Result<QString> enciphered = encryptStr(code);
    if (!enciphered.ok()) {
        qDebug().noquote() << "account code not enciphered:" << enciphered.error().message;
        co_return false;
    }
    Json body = Json::object();
    body["code"] = jsonOf(enciphered.value());
    body["del_goods"] = flags.delGoods;
    body["del_unit"] = flags.delUnit;
    body["del_class"] = flags.delClass;
    body["del_sku"] = flags.delSku;
    body["del_attr"] = flags.delAttr;
    body["del_whse"] = flags.delWhse;
    body["del_tp"] = flags.delTp;
    body["del_subject"] = flags.delSubject;
    // Resetting an account may take long: no time-out.
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/firm/init"), Json::object(),
                                                  std::move(body), {.limitTimeOut = false});
    if (!answer.ok || !answer.data)
        co_return false;
    const auto it = answer.data->find("retCode");
    // An ok answer is not enough: retCode must be present, an integer and 0. A missing key or the
    // text "0" counts as failure.
    co_return it != answer.data->end() && it->is_number_integer() && it->get<qint64>() == 0;
}

bool Firm::isTestAccount()
{
    const QString &demo = DeployConfig::current().demoAccountCode;
    // A deployment that names no demo account has no test account, and a record whose code was
    // never set is not one either.
    return !demo.isEmpty() && data.code.isSet() && data.code.get() == demo;
}
