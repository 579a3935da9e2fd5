#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The phone page on which the four digits of a verification code are typed; it checks them with the server and closes
// with the accepted code (a QString), or with nothing.
class SmsCodePage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SmsCodePage";
    struct Args
    {
        QString account;
        QString purpose;
        bool isMobile = false;
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit SmsCodePage(Args args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    Args m_args;
};
