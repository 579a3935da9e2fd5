#pragma once

#include "entity/base/module_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// Chooses and orders the user's often-used modules (at most kMaxChosen). The chosen ones stand in
// a strip at the top, where a tap takes one out; below, the modules the user may open are grouped
// by kind, and a tap on one not chosen yet appends it. Saving stores the order on the server,
// reloads the login state's module list (their sort ids changed) and closes with true; leaving
// any other way closes without a value.
class HomeSelectModulePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeSelectModulePage";
    static constexpr int kMaxChosen = 15;

    struct Args
    {
        QList<ModuleData> modules; // the often-used modules, in order
        // Opened by name, the page starts from the login state's often-used modules.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit HomeSelectModulePage(const Args &args);

    QList<qint64> chosenIds() const;
    // The modules that may be chosen, in list order.
    const QList<ModuleData> &selectable() const { return m_selectable; }

    // What a tap on a module does: out of the strip, or into it.
    void removeChosen(qint64 id);
    void addChosen(qint64 id);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    void redrawLater();
    QWidget *chosenStrip();
    QWidget *groups();

    QList<ModuleData> m_chosen;
    QList<ModuleData> m_selectable;
    bool m_saving = false;
};
