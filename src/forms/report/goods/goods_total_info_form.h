#pragma once

#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class GoodsTotalModel;

// One goods' purchase or sales figures over its opener's period, with the bills behind them. It
// shows its title until its own work lands.
class GoodsTotalInfoForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTotalInfoForm";
    struct Args
    {
        QString totalType; // "进货" purchases, anything else sales
        qint64 goodsId = 0;
        std::optional<QString> name;
        std::optional<QString> code;
        std::optional<QString> photo;
        // The opener's model, whose filter gives the period and conditions; none starts an empty one.
        std::shared_ptr<GoodsTotalModel> model;
    };
    explicit GoodsTotalInfoForm(Args args);
    ~GoodsTotalInfoForm() override;

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
