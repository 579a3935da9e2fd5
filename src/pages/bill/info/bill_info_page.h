#pragma once

#include "entity/bill/bill_list_item.h"
#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's page of one bill: an existing bill by its id, or a new one for a partner,
// with the bills that its previous and next buttons step through. Shows its title until its own
// work lands.
class BillInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillInfoPage";
    struct Args
    {
        qint64 typeId = 0;
        std::optional<qint64> billId; // none for a new bill
        std::optional<qint64> tpId;   // the partner of a new bill
        BillList nextBillList;
        // Reads "typeId" (required), "billId", "tpId" and "nextBillList" (maps of "billId", "typeId").
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillInfoPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
