#pragma once

#include "entity/base/owner_entity.h"
#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QVariant>

#include <optional>

// The editor of one staff member: a salesman, or an operator who logs in with an account, module
// rights, dashboard blocks, data scopes and action rights. Opened empty for a new member or on one;
// closes with true after a save, with nothing when left. Shows its title until its own work lands.
class OwnerInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerInfoPage";
    struct Args
    {
        std::optional<OwnerData> owner; // none: a new staff member
        // Reads an OwnerData, or nothing for a new staff member.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit OwnerInfoPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
