#pragma once

// The customer and supplier editors opened as their lists open them, on the app's route table
// (the statement form is built by name), by a user who may change partners.

#include "model/firm.h"
#include "pages/route_screen_fixture.h"
#include "sys_routes.h"
#include "widgets/route/routes.h"

#include <QVariant>

#include <memory>

template <class Page> class PartnerEditorFixture : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        Firm::data.modifyTp = true;
    }

    // Opens the page and waits until it has loaded.
    Page *open(typename Page::Args args)
    {
        return RouteScreenFixture::open<Page>(std::move(args),
                                              [](Page *page) { return page->loaded() && page->nameField(); });
    }
};
