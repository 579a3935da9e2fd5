#pragma once

#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's bill list, of one bill type or of all. Shows its title until its own work
// lands.
class BillListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillListPage";
    struct Args
    {
        std::optional<qint64> typeId; // none: every type
        // Reads "typeId".
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillListPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
