#pragma once

#include "entity/report/goods_jxc_list_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <memory>

class GoodsTotalModel;

// The phone layout's in/out of one goods over the period of a statistics model, in a small page
// until the full one lands: the period, then the goods' opening, purchased, sold, transferred,
// adjusted and closing quantities as its in/out record gives them. Read only.
class GoodsJxcInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcInfoPage";
    struct Args
    {
        GoodsJxcListData record;
        int startIndex = 0;
        // Carries the report filter whose period the record covers; shared with the opener.
        std::shared_ptr<GoodsTotalModel> model;
        // The record and the model are handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsJxcInfoPage(const Args &args);
    ~GoodsJxcInfoPage() override;

    const Args &args() const { return m_args; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
