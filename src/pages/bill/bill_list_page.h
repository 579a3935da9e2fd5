#pragma once

#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's bill centre: the firm's bills page by page, of the types given or of all.
// Shows its title until its own work lands.
class BillListPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillListPage";
    struct Args
    {
        // The bill types the list starts with; none: the remembered filter's.
        std::optional<QList<qint64>> typeIdList;
        // Reads "typeIdList" (a list of ids) or "typeId" (one id).
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillListPage(const Args &args = {});

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
