#pragma once

#include "entity/bill/bill_config_entity.h"
#include "util/deferred_call.h"
#include "util/json.h"
#include "widgets/screen/info_page_state.h"

#include <QDate>
#include <QHash>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <optional>

class ClickItem;
class ItemSwitch;

// The settings of one bill type: its names, status names, number prefix and serial, and the
// switches of the bill screens' features. It edits the very record the firm's bill configuration
// holds, so every change reaches the bill screens at once, saved or not. Opened on the record and
// awaited: after the server took a save it closes with true, any other way out with no value.
class BillConfigInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillConfigInfoPage";
    struct Args
    {
        std::shared_ptr<BillConfigData> config;
        // The firm's record of the bill type; a record of the type alone when the firm has none.
        static Args forType(qint64 type);
    };

    explicit BillConfigInfoPage(Args args, QWidget *parent = nullptr);

    enum Field
    {
        TypeName,
        ShortName,
        StatusName,
        Prefix,
        MaxNumber,
    };
    ClickItem *row(Field f) const { return m_rows[size_t(f)]; }
    ClickItem *previewRow() const { return m_preview; }
    // The feature switch of a record key ("multi_stock", "show_debt", ...); none when not shown.
    ItemSwitch *featureSwitch(const QString &key) const { return m_switches.value(key); }
    const BillConfigData &config() const { return *m_config; }

    // The status names as they are kept: full-width commas become ",", empty pieces go.
    static QString normaliseStatusNames(const QString &text);
    // The first check the record fails, or none.
    static std::optional<QString> checkConfig(const BillConfigData &config);
    // The body of "other/config/bill", its keys in the server's order.
    static Json saveBody(const BillConfigData &config);
    // The number the next bill would take: prefix, month and day, serial padded to five digits.
    static QString numberPreview(const QString &prefix, const QDate &day, qint64 serial);
    // The record keys of the feature switches a bill type shows, in their order on the page.
    static QStringList switchKeys(qint64 type);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> editField(Field field);
    QCoro::Task<void> save();

    std::shared_ptr<BillConfigData> m_config;
    bool m_multiStockAtOpening = false;
    std::array<ClickItem *, 5> m_rows{};
    ClickItem *m_preview = nullptr;
    QHash<QString, ItemSwitch *> m_switches;
    bool m_saving = false;
    // Redraws once the event that changed the record is over: the row or switch that called is
    // still on the stack.
    DeferredCall m_redraw{this, [this] { rebuild(); }};
};
