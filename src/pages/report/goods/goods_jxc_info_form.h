#pragma once

#include "entity/report/goods_jxc_list_entity.h"
#include "util/result.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <memory>

class GoodsTotalModel;

// The in/out of one goods over the period of a statistics model, in a small form until the full
// report lands: the period, then the goods' opening, purchased, sold, transferred, adjusted and
// closing quantities as its in/out record gives them. Opened as a work-area tab; read only.
class GoodsJxcInfoForm : public InfoPageState, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcInfoForm";
    struct Args
    {
        GoodsJxcListData record;
        int startIndex = 0;
        // Carries the report filter whose period the record covers; shared with the opener.
        std::shared_ptr<GoodsTotalModel> model;
        // The record and the model are handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsJxcInfoForm(const Args &args);
    ~GoodsJxcInfoForm() override;

    const Args &args() const { return m_args; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
