#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/base/user_entity.h"
#include "util/json.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The online shop's firm-wide settings: opening, visitors, price levels, ordering style,
// warehouse, stock control, trade and freight, and which staff receive the shop's messages.
// Everything but the staff switches is edited on the page's own copy and sent by the save.
class MallConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallConfigPage";
    using Args = NoRouteArgs;
    MallConfigPage();

    // The page's copy of the saved keys, before the configuration arrives as shown.
    struct Settings
    {
        std::optional<qint64> onlineWhseId;
        int onlineBillFlow = 0;
        double onlineBillLowTotal = 0;
        int freightType = 0;
        double freight = 0;
        bool open = true;
        int newCustIn = 0;
        std::optional<qint64> newCustUserId;
        std::optional<qint64> newCustPriceLevel;
        std::optional<qint64> visitorPriceLevel;
        int selectSkuStyle = 0;
        int billDebt = 0;
        int onlinePay = 0;
        int insufficient = 0;

        // The fourteen keys in the order the save sends them, empty ids as null.
        Json toJson() const;
    };

    const Settings &settings() const { return m_settings; }
    const QString &whseName() const { return m_whseName; }
    const QList<PriceLevelData> &priceLevels() const { return m_levels; }
    const QList<UserData> &users() const { return m_users; }
    // The configuration (with the staff list) and the warehouse have been asked for.
    bool configLoaded() const { return m_configLoaded; }
    bool whseLoaded() const { return m_whseLoaded; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> loadMallConfig();
    QCoro::Task<void> loadWhse();
    QCoro::Task<void> save();
    void redraw();

    QWidget *controlCard();
    QWidget *tradeCard();
    QWidget *messageCard();

    QCoro::Task<void> chooseVisitorEntry();
    QCoro::Task<void> chooseSkuStyle();
    QCoro::Task<void> chooseWhse();
    QCoro::Task<void> inputLowTotal();
    QCoro::Task<void> chooseBillDebt(int index);
    QCoro::Task<void> switchOnlinePay(bool on);
    QCoro::Task<void> checkFreight(bool checked);
    QCoro::Task<void> switchPush(qint64 userId, bool on);

    Settings m_settings;
    QString m_whseName;
    QList<PriceLevelData> m_levels;
    QList<UserData> m_users;
    bool m_configLoaded = false;
    bool m_whseLoaded = false;
    bool m_saving = false;

    // The option texts, translated once.
    QStringList m_entryTexts, m_billFlowTexts, m_billDebtTexts, m_insufficientTexts, m_styleTexts;
};
