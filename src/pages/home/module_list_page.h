#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

// Every module of the login state, grouped by type, where the user gives modules names of their
// own. A name confirmed in the rename dialog is an entry of the translation table at once, so the
// page and every text equal to the module's server name show it for the rest of the run; "保存"
// stores the names under "moduleNameTrans" (read again whenever a language table loads) and
// offers to log in again, after which they take full effect.
class ModuleListPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ModuleListPage";
    using Args = NoRouteArgs;
    // The page presents itself as this module: its title and its note.
    static constexpr qint64 kModuleId = 609;
    static constexpr int kMaxNameLength = 50;

    ModuleListPage();

    // The group names: the modules' type names in list order, a missing one as "".
    const QStringList &groupNames() const { return m_groupNames; }
    // The rename dialog for a module's server name.
    QCoro::Task<void> updateModuleName(QString sourceName);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> saveNames();
    QWidget *getModuleList(const QString &typeName);

    QStringList m_groupNames;
};
