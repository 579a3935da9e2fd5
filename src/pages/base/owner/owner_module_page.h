#pragma once

#include "entity/base/module_entity.h"
#include "entity/base/role_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

class ExCheckBox;
class ExIconButton;
class ClickItem;

// The checklist of the modules a staff member may open, grouped by module group, with a whole
// group at once and presets by role. Opened with the modules chosen so far; closes with the
// ticked modules (a QList<ModuleData>, in the order they were ticked) on "保存", with nothing
// when left. A tap re-marks its own button alone.
class OwnerModulePage : public InfoPageState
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

    explicit OwnerModulePage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    // The ticked modules in the order they were ticked.
    const QList<ModuleData> &ticked() const { return m_ticked; }
    bool isTicked(qint64 moduleId) const { return m_tickedIds.contains(moduleId); }
    // The group names in the order of the firm's module list.
    const QList<QString> &groups() const { return m_groups; }
    bool groupFlag(int group) const { return m_groupFlags.value(group); }
    const QList<RoleData> &roles() const { return m_roles; }
    bool rolesLoaded() const { return m_rolesLoaded; }
    int rolePosition() const { return m_rolePosition; }
    std::optional<int> appliedRole() const { return m_appliedRole; }

    // What the body shows now; nullptr before it is built.
    ExIconButton *moduleButton(qint64 moduleId) const { return m_buttons.value(moduleId); }
    ExCheckBox *groupBox(int group) const { return m_groupBoxes.value(group); }
    ClickItem *roleRow() const { return m_roleRow; }

    // A tap on a module's button: unticks a ticked module, ticks another at the end.
    void tapModule(qint64 moduleId);
    // The group's "全选" box set to on or off.
    void setGroup(int group, bool on);
    // The role at position chosen in the role sheet.
    void chooseRole(int position);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QWidget *buildRoleCard();
    QWidget *buildGroup(int group);
    void tick(const ModuleData &module);
    void untick(qint64 moduleId);
    void markButton(qint64 moduleId);
    void markAll();

    Args m_args;
    QList<QString> m_groups;
    QList<bool> m_groupFlags;
    QList<ModuleData> m_ticked;
    QSet<qint64> m_tickedIds;
    QList<RoleData> m_roles;
    bool m_rolesLoaded = false;
    int m_rolePosition = 0;
    std::optional<int> m_appliedRole;

    QHash<qint64, ExIconButton *> m_buttons;
    QList<ExCheckBox *> m_groupBoxes;
    ClickItem *m_roleRow = nullptr;
};
