#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The phone page of the last step into a new firm: the firm name and password (registration), the
// trade, then the registration or the demo login.
class SelectTradePage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SelectTradePage";
    struct Args
    {
        QString account;
        QString password;
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit SelectTradePage(Args args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    Args m_args;
};
