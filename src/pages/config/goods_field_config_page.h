#pragma once

#include "entity/other/base_field_config_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>

#include <qcoro/qcorotask.h>

// The firm's goods fields, in a small form until the full settings page lands: one row per
// field with its title, a switch that shows or hides it and a button that moves it up. It edits a
// copy of the firm's list; a save the server accepted makes the copy the firm's list (titles
// entered into the translation table, flags recomputed) and closes with true. Leaving it any
// other way closes it with nothing and changes nothing.
class GoodsFieldConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsFieldConfigPage";
    using Args = NoRouteArgs;

    explicit GoodsFieldConfigPage(QWidget *parent = nullptr);

    const QList<BaseFieldConfigData> &fields() const { return m_fields; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    void moveUp(qsizetype row);

    QList<BaseFieldConfigData> m_fields;
    bool m_saving = false;
};
