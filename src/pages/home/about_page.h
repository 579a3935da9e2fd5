#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QStringView>

// The about page: the program's icon, name and version, the maker's contact rows, and the ways
// to its version history, user agreement and privacy policy. It loads nothing: the version and
// the maker's values are read each time the page is drawn.
class AboutPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AboutPage";
    using Args = NoRouteArgs;

    explicit AboutPage(QWidget *parent = nullptr);

    // The version the page shows, as the start-up environment holds it.
    static QString version();

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    QWidget *buildBody();
};
