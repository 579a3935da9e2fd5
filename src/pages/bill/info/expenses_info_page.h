#pragma once

#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

class BM;

// The fee and income lines of a bill. Until its own work lands it shows its title and closes
// with nothing, which leaves the bill as it is.
class ExpensesInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpensesInfoPage";
    struct Args
    {
        BM *bm = nullptr;
        // A goods bill chooses who bears each fee.
        bool goodsBill = false;
        // The page works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ExpensesInfoPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
