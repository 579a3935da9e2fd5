#pragma once

#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's price tracking of one goods, for one partner or for all. Shows its title
// until its own work lands.
class PriceTrackPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackPage";
    struct Args
    {
        qint64 goodsId = 0;
        std::optional<qint64> tpId;
        bool openBill = false; // history bills may be opened from the page
        // Reads "goodsId" (required), "tpId" and "openBill".
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PriceTrackPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
