#pragma once

#include "entity/report/stock_info_entity.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

// The stock of one goods, a tab of the work area: the goods with its stock figures, a card per
// warehouse that holds it (a click selects the warehouse the rest follows), the stock-limit
// warning, the stock lines (per warehouse, SKU, batch and serial number) beside the goods' stock
// movements, and the forced cost adjustment from a double click on a cost price. Costs show as
// "***" to a user without the cost right.
class StockQueryInfoForm : public ScreenState, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryInfoForm";
    static inline const QString kStockGridKey = QStringLiteral("stock_query_info_form_stock");
    static inline const QString kHistoryGridKey = QStringLiteral("stock_query_info_form_bill");
    static inline const QString kWidthPref = QStringLiteral("stockGridWidth");
    static constexpr double kDefaultWidth = 680;
    static constexpr double kMinSide = 200;
    static constexpr int kStockPageSize = 1000;
    static constexpr int kHistoryPageSize = 50;

    // The phone page's: "goodsId" (required) and "whseId" (0: every warehouse).
    using Args = StockQueryInfoPage::Args;

    // The stock lines of a record and the columns they show.
    struct StockRows
    {
        QList<Json> rows;
        bool serial = false;
        bool color = false;
        bool size = false;
        std::optional<bool> batchCode; // none: left as it is
        std::optional<bool> expiry;    // the production date, expiry date and state
    };
    // One row per batch of a SKU line, else one per serial number, else the line itself, for the
    // warehouse whseId (0: every warehouse). today: the start of today, for the expiry days.
    static StockRows buildStockRows(const StockInfoData &info, qint64 whseId, const QDateTime &today);
    // Whole days from today to the expiry date, truncated toward zero; a missing date counts 0,
    // an empty or unreadable one gives none.
    static std::optional<qint64> expiryDays(const std::optional<QString> &expDate, const QDateTime &today);
    // The header's cost price: the selected warehouse's, or the mean over all.
    static double headerCostPrice(const StockInfoData &info, qint64 whseId);

    explicit StockQueryInfoForm(const Args &args);
    ~StockQueryInfoForm() override;

    // Opens the stock of one goods as a work-area tab, under the rights of its route; the tab is
    // titled goodsName followed by "库存详情", or "库存详情" alone for an empty name.
    static void openTab(const Args &args, const QString &goodsName = QString());

    const Args &args() const { return m_args; }
    // The stock as the server last answered it; an empty record before and after a failure.
    const std::optional<StockInfoData> &stockInfo() const { return m_info; }
    bool loaded() const { return m_loaded; }

    qint64 selectedWhseId() const { return m_whseId; }
    const QString &selectedWhseName() const { return m_whseName; }
    std::optional<int> selectedCard() const { return m_card; }
    double costPrice() const { return m_costPrice; }
    double leftWidth() const { return m_leftWidth; }
    const Json &historyTotals() const { return m_totals; }

    FormGrid *stockGrid() const { return m_stockGrid; }
    FormGrid *historyGrid() const { return m_historyGrid; }
    FormGridController &stockCtrl() const { return *m_stockCtrl; }
    FormGridController &historyCtrl() const { return *m_historyCtrl; }

    // Reloads the history, then the stock (which fetches the record again).
    QCoro::Task<void> reloadBoth();
    // A click on the card of the index; clicking the selected card goes back to all warehouses.
    void clickCard(int index);
    // A click in the stock distribution outside the cards.
    void clickDistribution();
    // Sets the left width by a drag of dx, kept 200 from either side.
    void dragHandle(double dx);

    void tabAdded() override;

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrids();
    std::vector<DataColumnPtr> stockColumns();
    std::vector<DataColumnPtr> historyColumns();
    QCoro::Task<FormGridPage> loadStock(int page);
    QCoro::Task<FormGridPage> loadHistory(int page, int pageSize);
    QCoro::Task<void> loadTotals();
    void clearSelection();
    void redraw();
    void fillHeader();
    void fillCards();
    void fillWarning();
    void openHistoryRow(const DataRowPtr &row);
    QCoro::Task<void> adjustCost(DataRowPtr row);
    void openGoods();
    void saveWidth();

    Args m_args;
    std::optional<StockInfoData> m_info;
    bool m_loaded = false;
    qint64 m_whseId = 0;
    std::optional<int> m_card;
    QString m_whseName;
    double m_costPrice = 0;
    double m_leftWidth = kDefaultWidth;
    bool m_widthSaved = false;
    Json m_totals = Json::object();

    std::unique_ptr<FormGridController> m_stockCtrl;
    std::unique_ptr<FormGridController> m_historyCtrl;
    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_cards = nullptr;
    QWidget *m_warning = nullptr;
    QWidget *m_left = nullptr;
    FormGrid *m_stockGrid = nullptr;
    FormGrid *m_historyGrid = nullptr;
    LifeGuard m_life;
};
