#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QStringView>

// The phone home with its bottom tabs, which an accepted phone login opens.
class HomeNavigator : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeNavigator";
    using Args = NoRouteArgs;

    explicit HomeNavigator(QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
};
