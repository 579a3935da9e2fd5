/*
 * Runs a rename as a chain of awaited steps: ask, compare, confirm, change the local
 * configuration, tell the server, reload the modules. Each exit before the configuration is
 * touched answers none and leaves everything as it was.
 */
#include "widgets/dialog/sku_type_rename.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "model/sku_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"

QCoro::Task<std::optional<QString>> renameSkuType(qint64 typeId, QString current)
{
    takeFocusAway();
    InputDialogArgs args;
    args.iniValue = current;
    args.maxLength = 20;
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("请修改SKU类型名称")), std::move(args));
    if (!typed)
        co_return std::nullopt;
    const QString name = typed->trimmed();
    // Compared after trimming, so typing " Red " over "Red" counts as no change.
    if (name.isEmpty() || name == current)
        co_return std::nullopt;
    const bool go =
        co_await uiConfirm(ttArgs(QStringLiteral("系统所有涉及该SKU的类型名称都将改为【%s】，确认进行吗？"), {name}));
    if (!go)
        co_return std::nullopt;
    if (Firm::config) {
        // Every id other than 2 writes the size name. The assignment precedes the server call, so
        // code that runs during that wait already reads the new name.
        if (typeId == 2)
            Firm::config->colorTypeName = name;
        else
            Firm::config->sizeTypeName = name;
    }
    co_await SkuModel::updateSkuTypeName(typeId, name);
    // A failed reload keeps the module map the firm has rather than none.
    if (std::optional<ModuleMap> modules = co_await ModuleModel::tryModuleList())
        Firm::moduleList = std::move(*modules);
    co_return name;
}
