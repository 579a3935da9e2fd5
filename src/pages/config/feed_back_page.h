#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// Sends the user's comments, a picture and a contact to the maker's service.
class FeedBackPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FeedBackPage";
    using Args = NoRouteArgs;
    FeedBackPage();
};
