#pragma once

#include "entity/base/module_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <qcoro/qcorotask.h>

class QVariantAnimation;
class MousePanScrollView;

// Chooses and orders the user's often-used modules (at most kMaxChosen). The chosen ones stand in
// a strip at the top, where a tap hides one at once and takes it out a moment later; below, the
// modules the user may open are grouped by kind, and a tap on one not chosen yet sends a copy of
// it flying to the strip, where it joins the choice when the flight ends (or when the next tap
// cuts it short, so quick taps join in tap order). Saving stores the order on the server, reloads
// the login state's module list (their sort ids changed) and closes with true; leaving any other
// way closes without a value.
class HomeSelectModulePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeSelectModulePage";
    static constexpr int kMaxChosen = 15;
    static constexpr int kFlightMs = 200;
    static constexpr int kRemoveDelayMs = 100;
    static constexpr int kScrollDelayMs = 300;

    struct Args
    {
        QList<ModuleData> modules; // the often-used modules, in order
        // Opened by name, the page starts from the login state's often-used modules.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // The modules of one kind, in the order they came, each with an icon.
    struct ModuleGroup
    {
        QString typeName;
        QList<ModuleData> list;
    };
    // modules by their "type_name": the kinds in the order they first occur, each holding its
    // modules that have an icon (a kind whose modules all lack one stays, empty).
    static QList<ModuleGroup> groupedModuleList(const QList<ModuleData> &modules);

    explicit HomeSelectModulePage(const Args &args);
    ~HomeSelectModulePage() override;

    QList<qint64> chosenIds() const;
    // The modules that may be chosen, in list order.
    const QList<ModuleData> &selectable() const { return m_selectable; }
    // The groups shown under the strip: the selectable modules grouped at start-up.
    const QList<ModuleGroup> &moduleGroups() const { return m_groups; }

    // What a tap on a module does: out of the strip, or into it (from the group button `from`,
    // where the flight starts; none: from the strip's end).
    void removeChosen(qint64 id);
    void addChosen(qint64 id, QWidget *from = nullptr);
    // The modules waiting for their flight to end, in tap order.
    const QList<qint64> &waiting() const { return m_waiting; }
    // The flying copy while a flight runs.
    QWidget *flyer() const { return m_flyer; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    void redrawLater();
    QWidget *chosenStrip();
    QWidget *groups();
    // The flight ended or was cut short: the first waiting module joins the choice.
    void landFirst();
    void scrollStripToEnd();

    QList<ModuleData> m_chosen;
    QList<ModuleData> m_selectable;
    QList<ModuleGroup> m_groups;
    QList<qint64> m_waiting;
    qint64 m_removing = 0;
    bool m_saving = false;
    QVariantAnimation *m_flight = nullptr;
    QPointer<QWidget> m_flyer;
    QPointer<MousePanScrollView> m_strip;
    int m_stripOffset = 0;
};
