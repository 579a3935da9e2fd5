#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QStringView>

// The about page: the program's logo, name and version under a title bar that closes it.
class AboutPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AboutPage";
    using Args = NoRouteArgs;

    explicit AboutPage(QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
};
