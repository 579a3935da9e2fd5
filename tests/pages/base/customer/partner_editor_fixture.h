#pragma once

// The customer and supplier editors opened as their lists open them, on the app's route table
// (the statement form is built by name), by a user who may change partners.

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "sys_routes.h"
#include "widgets/route/routes.h"

#include <QVariant>

#include <memory>

template <class Page> class PartnerEditorFixture : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        Firm::data.modifyTp = true;
    }

    // Opens the page and keeps what it closes with. The outcome is shared with the awaiting
    // coroutine, which a page left open at a test's end resumes after the fixture.
    Page *open(typename Page::Args args)
    {
        outcome = std::make_shared<Outcome>();
        run(std::move(args), outcome); // not awaited
        Page *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<Page *>(Routes::inst().navigatorKey()->top())) && page->loaded() &&
                          page->nameField());
        return page;
    }

    static QCoro::Task<void> run(typename Page::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to<Page>(std::move(args));
        out->closed = true;
    }

    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};
