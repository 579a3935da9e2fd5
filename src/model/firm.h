#pragma once

#include "entity/base/attr_type_entity.h"
#include "entity/base/block_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/module_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/unit_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_config_entity.h"
#include "model/bill_config_map.h"
#include "entity/home/block_sale_entity.h"
#include "entity/other/firm_entity.h"
#include "entity/other/firm_license_entity.h"
#include "entity/other/help_entity.h"
#include "entity/other/receipt_config_entity.h"
#include "entity/other/sys_goods_class_entity.h"
#include "entity/other/sys_trade_entity.h"
#include "util/json.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// Modules keyed by id (0 for a module without id) in the order the server listed them; a later
// module with an id already present replaces the earlier one in place.
class ModuleMap
{
public:
    void insert(qint64 id, ModuleData module);
    const ModuleData *find(qint64 id) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype size() const { return m_items.size(); }
    const QList<std::pair<qint64, ModuleData>> &items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QList<std::pair<qint64, ModuleData>> m_items;
};

// The login state of the whole run: the logged-in firm and user, and the firm-wide
// configurations, defaults and base lists that screens read without asking the server each
// time. What the layers below need of it is pushed into the session (util/session.h). Nothing is
// cleared at logout: a new login replaces `data` and the loaders replace the rest. Everything runs
// on the one event loop.
class Firm
{
public:
    Firm() = delete;

    static inline FirmData data{};
    static inline std::optional<FirmDataConfig> config;
    static inline std::optional<FirmDataMallConfig> mallConfig;
    static inline std::optional<ReceiptConfigEntity> receiptConfig;
    // Bill type id -> configuration, in the order first put in: the opening-balance entry (0), then
    // the server's order. Entries are only replaced.
    static inline BillConfigMap billConfigList;
    // The configuration of one bill type; none when the firm has none for it.
    static const BillConfigData *billConfig(qint64 type)
    {
        const auto it = billConfigList.constFind(type);
        return it == billConfigList.cend() ? nullptr : &*it;
    }
    static inline ModuleMap moduleList;
    static inline QList<HelpData> helpList;
    static inline QList<WhseData> warehouseList;
    static inline QList<PriceLevelData> priceLevelList;
    static inline std::optional<PriceLevelData> defaultPriceLevel;
    static inline QList<AttrTypeData> attrTypeList;
    static inline QList<SysTradeData> tradeList;
    static inline QList<BlockData> blockList;
    static inline BlockSaleData foreSaleData{};
    static inline std::optional<TpData> defaultCustomer;
    static inline std::optional<TpData> defaultSupplier;
    static inline std::optional<WhseData> defaultWarehouse;
    static inline std::optional<OwnerData> defaultOwner;
    static inline std::optional<UnitData> defaultUnit;
    static inline std::optional<GoodsClassData> defaultGoodsClass;

    // The system configuration, or the plain constructor's defaults while none has loaded
    // (a first login whose configuration request failed).
    static const FirmDataConfig &cfg();

    // Loads everything after a login, in its fixed order (some steps are awaited, the rest
    // started and left running).
    static QCoro::Task<void> initConfigData();
    // Reloads the system configuration and what depends on it (after the configuration page saved).
    static QCoro::Task<void> refreshConfig();

    static QCoro::Task<bool> loadFirmInfo();
    static QCoro::Task<void> loadFirmConfig();
    static QCoro::Task<void> loadMallConfig();
    static QCoro::Task<void> loadReceiptConfig();
    static QCoro::Task<bool> loadBillConfig();
    static QCoro::Task<void> initAttrType();
    static QCoro::Task<void> loadTradeList();
    static QCoro::Task<void> loadBillDefaultInfo();
    static QCoro::Task<void> loadGoodsDefaultInfo();
    static QCoro::Task<QList<SysGoodsClassData>> loadSysClassType();
    static QCoro::Task<std::optional<FirmLicenseData>> loadLicense();
    static QCoro::Task<void> saveBlockList(const QList<qint64> &idList);

    struct FirmUpdate
    {
        std::optional<QString> email;
        std::optional<QString> logo;
        std::optional<QString> name;
        std::optional<QString> smtpHost;
        std::optional<QString> smtpPassword;
        std::optional<qint64> smtpPort;
        std::optional<QString> tel;
        std::optional<QString> userName;
    };
    // True when the server accepted the change; `data` is left to the calling page.
    static QCoro::Task<bool> updateFirm(FirmUpdate values);
    // True when the server accepted the new trade; `data` is left to the calling page.
    static QCoro::Task<bool> updateFirmTrade(qint64 tradeId);

    struct InitFlags
    {
        bool delGoods = false;
        bool delUnit = false;
        bool delClass = false;
        bool delSku = false;
        bool delAttr = false;
        bool delWhse = false;
        bool delTp = false;
        bool delSubject = false;
    };
    // Resets the account; true only when the answer's "retCode" is exactly 0.
    static QCoro::Task<bool> initFirm(const QString &code, InitFlags flags);

    // The module that serves a route (a screen class name or a route name), or an empty one.
    static ModuleData findModule(const QString &route, const std::optional<Json> &arguments = std::nullopt);
    // Whether the user may open the route; a refusal shows "你没有权限进入此模块！".
    static bool modulePower(const QString &route, const std::optional<Json> &arguments = std::nullopt);
    // Whether the logged-in account is the service's demonstration account (a deployment setting).
    static bool isTestAccount();

    // Takes a login's firm record: `data` becomes it and its access token moves into the session,
    // which keeps it from then on (the transport renews it there); then writes the session.
    static void login(FirmData record);
    // The access token of the login, as the session holds it (renewed ones included).
    static std::optional<QString> accessToken();
    // Writes what the layers below read of the login state into the session: the firm id, the
    // configuration values and the sender mailbox; the token stays as the session holds it. The
    // loaders call it after each load; a page that changes those parts of `data` calls it after.
    static void publishSession();

    // The language switch's re-translation of the bill type and module names kept here.
    static void retranslateBillConfigs();
    static void retranslateModules();
};
