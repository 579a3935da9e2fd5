#pragma once

#include "entity/mall/mall_selection_entity.h"
#include "util/deferred_call.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QStringView>

#include <qcoro/qcorotask.h>

// The design of the shop's category page: its layout style and the ordered groups (goods classes,
// attribute values, system classes) buyers browse by. Everything stays on the page until "保存".
class MallSelectionDesignPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallSelectionDesignPage";
    using Args = NoRouteArgs;
    MallSelectionDesignPage();

    const MallSelectionData &selection() const { return m_selection; }
    // The design has been asked for (and shown when there was one).
    bool loaded() const { return m_loaded; }

    // The style descriptions the page shows under the buttons; any style but 0 and 2 is the
    // one-column layout.
    static QString styleDescription(qint64 style);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QWidget *styleRow();
    QWidget *groupHead();
    QWidget *groupCard();
    void setStyle(qint64 style);
    QCoro::Task<void> pickGroups();
    QCoro::Task<void> openGroupMenu(int index);
    QCoro::Task<void> save();
    // Asks when there is nothing to save, sends the design; true once the server took it.
    QCoro::Task<bool> saveSelectionInfo();

    MallSelectionData m_selection;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_busy = false; // a sheet, the picker or the rename dialog is open
    DeferredCall m_redraw;
};
