#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The phone page that asks for a new password twice and closes with it (a QString), sending nothing.
class InputPasswordPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"InputPasswordPage";
    struct Args
    {
        QString title;
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit InputPasswordPage(Args args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    Args m_args;
};
