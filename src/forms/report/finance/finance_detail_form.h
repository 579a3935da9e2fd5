#pragma once

#include "entity/report/finance_total_entity.h"
#include "widgets/screen/pending_screen.h"

#include <QDateTime>

#include <optional>

// The ledger of one account subject, opened as a work-area tab by the finance forms. Shows its
// title until its own work lands.
class FinanceDetailForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceDetailForm";
    struct Args
    {
        FinanceTotalData line;           // the subject asked for, its name and its amount
        std::optional<QDateTime> start;  // sent as given; none: no start
        std::optional<QDateTime> end;    // none: no end
        std::optional<qint64> shopId;    // none: every institution; 0 is sent as 0
    };
    explicit FinanceDetailForm(Args args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
