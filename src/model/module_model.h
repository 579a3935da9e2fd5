#pragma once

#include "entity/base/module_entity.h"
#include "entity/base/role_entity.h"
#include "model/firm.h"

#include <QList>

#include <qcoro/qcorotask.h>

// The firm's modules with the user's rights, the preset staff roles and the user's frequently
// used modules.
class ModuleModel
{
public:
    ModuleModel() = delete;

    // Module id -> module in the answer's order, names prepared for display; empty on failure.
    static QCoro::Task<ModuleMap> loadModuleList();
    // As loadModuleList, but none after a failure (the login state then keeps its map).
    static QCoro::Task<std::optional<ModuleMap>> tryModuleList();
    static QCoro::Task<QList<RoleData>> loadRoleList();
    // Adds the module to (often true) or removes it from the frequently used modules.
    static QCoro::Task<bool> moveToOften(qint64 moduleId, bool often);
    // Stores the frequently used modules in the given order.
    static QCoro::Task<bool> saveOftenModule(QList<qint64> moduleIds);

    // The user's often-used modules of the login state (those with a sort_id), in sort_id order.
    static QList<ModuleData> oftenModules();

    // The displayed name of a module: the firm's own SKU type names for the colour (105) and
    // size (106) modules, the translation of the server's name for every other.
    static QString displayName(const ModuleData &module);
};
