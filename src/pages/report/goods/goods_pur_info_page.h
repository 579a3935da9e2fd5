#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class GoodsTotalModel;

// One goods over the period of a statistics model, in a small page until the full one lands.
class GoodsPurInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsPurInfoPage";
    struct Args
    {
        int goodsId = 0;
        std::optional<QString> goodsCode;
        std::optional<QString> goodsName;
        std::optional<QString> photo;
        // Its report filter is what every request uses (required).
        std::shared_ptr<GoodsTotalModel> model;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsPurInfoPage(const Args &args);
    ~GoodsPurInfoPage() override;

    const Args &args() const { return m_args; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
