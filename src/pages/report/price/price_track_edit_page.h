#pragma once

#include "entity/base/tp_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "util/life_guard.h"
#include "util/result.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

// The tracked price of one goods for one trading partner, shown inside its opener's dialog: the
// price and discount of each package at the partner's price level, and the bills the price came
// from, newest first. A click on a bill closes the dialog and opens the bill. Gives no result.
class PriceTrackEditPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackEditPage";
    struct Args
    {
        PriceTrackDetailData trackData;
        TpData tpData; // its id must be present
        qint64 goodsId = 0;
        bool canOpenBill = true;
        // Reads "trackData" (a tracked price record), "tpData" (a partner record), "goodsId" (an
        // integer) and "canOpenBill" (optional, true when absent).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit PriceTrackEditPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    // The bills behind the price, as the server listed them.
    const QList<PriceTrackBillData> &bills() const { return m_bills; }
    bool billsLoaded() const { return m_loaded; }
    // Closes the dialog that holds the page and opens the bill at index of bills(); nothing when
    // the page may not open bills.
    void openBill(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadBillList();
    void rebuildBills();

    Args m_args;
    QList<PriceTrackBillData> m_bills;
    bool m_loaded = false;
    bool m_started = false;
    QVBoxLayout *m_billLayout = nullptr;
    QWidget *m_billBox = nullptr;
    LifeGuard m_life;
};
