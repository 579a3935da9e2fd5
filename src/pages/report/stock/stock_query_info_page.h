#pragma once

#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "util/deferred_call.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

// The phone layout's stock of one goods: a head card with the goods and its stock totals, a card
// per warehouse (a tap narrows the page to it), the stock per SKU as a drawn table, the
// stock-limit warning, and under them the bills that moved the stock, paged by scrolling, each
// opening its bill. From a price cell a user with the cost right forces a new cost price.
class StockQueryInfoPage : public ListPageState<StockHistoryData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryInfoPage";
    static constexpr int kPageSize = 20;

    struct Args
    {
        qint64 goodsId = 0;
        qint64 whseId = 0; // 0: every warehouse
        // Reads "goodsId" (required) and "whseId" (optional), both integers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit StockQueryInfoPage(const Args &args);
    ~StockQueryInfoPage() override;

    // The lines of every warehouse as one list: for goods without batches or shelf life, lines of
    // the same variant, colour and size become one line whose quantity, amount, secondary and
    // order quantities are the sums and whose price is amount / quantity. Every line is a copy
    // made through the record's JSON form, so the detail itself never changes.
    static QList<StockInfoDataWhseListDetail> mergeWarehouseLines(const StockInfoData &info, QList<Json> &variantUnits);
    // Sorted by variant, then colour, then size, ascending.
    static void sortSkuLines(QList<StockInfoDataWhseListDetail> &lines);
    // Whole days from today to the production date plus the shelf-life days; 0 without shelf-life
    // days; none for an empty or unreadable production date, which gets no expiry colour.
    static std::optional<qint64> remainingDays(const std::optional<QString> &prodDate, std::optional<qint64> expDays,
                                               const QDate &today);
    // The expiry date's colour for the days left; none: the plain style.
    static std::optional<QColor> expiryColor(std::optional<qint64> days, qint64 warnDays);

    const Args &args() const { return m_args; }
    const StockInfoData &stockInfo() const { return m_info; }
    bool infoLoaded() const { return m_infoLoaded; }
    const QList<StockInfoDataWhseListDetail> &skuList() const { return m_skuList; }
    std::optional<double> avgPrice() const { return m_avgPrice; }
    std::optional<int> whseIndex() const { return m_whseIndex; }
    qint64 whseId() const { return m_whseId; }
    const QString &whseName() const { return m_whseName; }
    const QString &searchStr() const { return m_searchStr; }

    // A tap on warehouse card i: the card is chosen, or the choice cleared when it was chosen.
    void tapCard(int index);
    // A tap in the warehouse section beside the cards: clears the choice.
    void tapDistribution();
    // The search dialog; its answer (empty when cancelled) filters the ledger.
    QCoro::Task<void> search();
    // The forced cost adjustment of a grid line.
    QCoro::Task<void> adjustCost(StockInfoDataWhseListDetail line);

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StockHistoryData>>> loadPageData(int page) override;
    QWidget *title() override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListLastWidget() override;
    QWidget *buildListItem(int index, const StockHistoryData &row) override;
    void onPressedItem(const StockHistoryData &row) override;

private:
    QCoro::Task<void> loadStockInfo();
    // False when the warehouse holds no stock of the goods and the page closes.
    bool buildSkuList(qint64 whseId);
    void clearChoice();
    void changeWarehouse();
    void closePage(const QString &message);
    QWidget *buildWarehouses();
    QWidget *buildDetailGrid();
    QWidget *buildWarning();
    QWidget *buildLedgerTitle();

    Args m_args;
    StockInfoData m_info;
    bool m_infoLoaded = false;
    bool m_closing = false;
    QList<StockInfoDataWhseListDetail> m_skuList;
    QList<StockInfoDataWhseListDetail> m_allSkuList;
    std::optional<double> m_avgPrice = 0.0;
    std::optional<int> m_whseIndex;
    qint64 m_whseId = 0;
    QString m_whseName;
    QString m_searchStr;
    QList<Json> m_variantUnits;
    // Taps redraw once the event loop is back: the tapped widget goes with the redraw.
    DeferredCall m_redraw;
};
