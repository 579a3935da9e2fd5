#pragma once

#include "entity/other/base_field_config_entity.h"
#include "util/deferred_call.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

class FSwitch;
class QLabel;

// The firm's goods fields: their titles, order and visibility. The page holds the firm's own
// records, so a rename or a switch reaches every screen at once, saved or not, until the user
// restores the built-in fields; the order changes only with a save. The first four rows are
// renamed by a tap on their title and reordered by dragging their title or handle, and may only
// change places among themselves. A save the server accepted makes the page's list the firm's
// (titles entered into the translation table, flags recomputed) and closes with true; leaving it
// any other way closes it with nothing.
class GoodsFieldConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsFieldConfigPage";
    using Args = NoRouteArgs;
    // Rows from this position on can be neither renamed nor moved.
    static constexpr qsizetype kMovableRows = 4;

    explicit GoodsFieldConfigPage(QWidget *parent = nullptr);

    const QList<std::shared_ptr<BaseFieldConfigData>> &fields() const { return m_fields; }
    // Applies a drop of the row at `from` into the gap `to` (0 above the first row, size() below
    // the last), counted before the row leaves its place; false when the drop is refused.
    bool reorder(qsizetype from, qsizetype to);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> rename(std::shared_ptr<BaseFieldConfigData> field);
    void restoreDefaults();
    QCoro::Task<void> save();

    QList<std::shared_ptr<BaseFieldConfigData>> m_fields;
    bool m_saving = false;
    // Redraws once the event that changed the list is over.
    DeferredCall m_redraw{this, [this] { rebuild(); }};
};
