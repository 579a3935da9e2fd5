#pragma once

#include "entity/report/statement_list_entity.h"
#include "util/result.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

// The statement of one trading partner, opened as a tab of the work area for a statement row
// that carries at least the partner's id, name and kind (type 1 customer, 0 supplier).
class StatementDetailForm : public InfoPageState, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementDetailForm";
    struct Args
    {
        StatementListData data;
        bool flag = false;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit StatementDetailForm(const Args &args);

    const Args &args() const { return m_args; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
