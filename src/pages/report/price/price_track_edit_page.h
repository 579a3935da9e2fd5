#pragma once

#include "entity/base/tp_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "model/price_track_model.h"
#include "util/life_guard.h"
#include "util/result.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class MenuButton;
class QVBoxLayout;

// The tracked price of one goods for one trading partner, shown inside its opener's dialog: the
// price and discount of each package at the partner's price level, where a new price can be typed
// and saved, and the bills the price came from, by date or by price. A click on a bill closes the
// dialog and opens the bill. Gives no result; it tells of a save through saved().
class PriceTrackEditPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackEditPage";
    struct Args
    {
        PriceTrackDetailData trackData; // typed prices are written into its lines
        TpData tpData;                  // its id must be present
        qint64 goodsId = 0;
        bool canOpenBill = true; // the phone layout opens a bill only with it
        // Reads "trackData" (a tracked price record), "tpData" (a partner record), "goodsId" (an
        // integer) and "canOpenBill" (optional, true when absent).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kPriceMaxLength = 10;
    static constexpr int kPriceDecimals = 4;

    explicit PriceTrackEditPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    // The bills behind the price, as the server listed them.
    const QList<PriceTrackBillData> &bills() const { return m_bills; }
    bool billsLoaded() const { return m_loaded; }
    const PriceTrackBillSort &billSort() const { return m_sort; }
    // Whether a save of the prices succeeded while the page was shown.
    bool hasSaved() const { return m_saved; }

    // Closes the dialog that holds the page and opens the bill at index of bills(); in the phone
    // layout nothing when the page may not open bills.
    void openBill(int index);
    // The dialog of new prices, one field per line; its save sends every line.
    QCoro::Task<void> editPrices();
    // The bills again with the sort option picked (0 by date, 1 by price); each pick reverses
    // the order.
    void pickSort(int option);

    // A line's price typed as text: the price as read (0 for nothing readable), the final price
    // from it and the line's discount at the firm's price decimals.
    static void applyTypedPrice(PriceTrackDetailDataDetail &line, const QString &text);

Q_SIGNALS:
    void saved();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadBillList();
    QWidget *buildPrices();
    void rebuildPrices();
    void rebuildBills();

    Args m_args;
    QList<PriceTrackBillData> m_bills;
    PriceTrackBillSort m_sort;
    bool m_loaded = false;
    bool m_started = false;
    bool m_saved = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_prices = nullptr;
    MenuButton *m_sortMenu = nullptr;
    QVBoxLayout *m_billLayout = nullptr;
    QWidget *m_billBox = nullptr;
    LifeGuard m_life;
};
