#pragma once

#include "entity/base/module_entity.h"
#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QVariant>

// The checklist of the modules a staff member may open, grouped by module group, with a whole
// group at once and presets by role. Opened with the modules chosen so far; closes with the
// ticked modules (a QList<ModuleData>) on "保存", with nothing when left. Shows its title until
// its own work lands.
class OwnerModulePage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerModulePage";
    struct Args
    {
        QList<ModuleData> chosen;
        // Reads a QList<ModuleData>; nothing is an empty choice.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit OwnerModulePage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
