#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QTest>
#include <QVariant>

#include <memory>

// A screen opened through the routes over a desktop window against the stand-in, as the code that
// knows it opens it; what it closes with is kept in `outcome`. The outcome is shared with the
// awaiting coroutine, which a screen left open at a test's end resumes after the fixture.
class RouteScreenFixture : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };

    // Opens the screen of Page with its arguments, not awaited, and waits until it is on top and
    // ready says it has loaded.
    template <class Page, class Ready>
    Page *open(typename Page::Args args, Ready ready, ToOptions options = {})
    {
        outcome = std::make_shared<Outcome>();
        run<Page>(std::move(args), std::move(options), outcome); // not awaited
        return waitTop<Page>(ready);
    }

    // Opens the screen, not awaited, and waits until it is on top.
    template <class Page> Page *openScreen(Page *screen, ToOptions options = {})
    {
        outcome = std::make_shared<Outcome>();
        run(screen, std::move(options), outcome); // not awaited
        return waitTop<Page>([](Page *) { return true; });
    }

    template <class Page, class Ready> Page *waitTop(Ready ready)
    {
        Page *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<Page *>(Routes::inst().navigatorKey()->top())) && ready(page));
        return page;
    }

    template <class Page>
    static QCoro::Task<void> run(typename Page::Args args, ToOptions options, std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to<Page>(std::move(args), std::move(options));
        out->closed = true;
    }

    static QCoro::Task<void> run(QWidget *screen, ToOptions options, std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to(screen, std::move(options));
        out->closed = true;
    }

    QList<StandinServer::Request> sent(const char *method, const char *path) const
    {
        return sentTo(server, method, QString::fromLatin1(path));
    }

    // The query of a request as "key=value" items in their order, without the signature's.
    static QStringList items(const StandinServer::Request &r) { return sentItems(r); }

    // Types the text into the shown input dialog in place of what it holds, and confirms it.
    void enter(const QString &text)
    {
        auto *field = visible<TextEditor>(QStringLiteral("inputField"));
        ASSERT_NE(field, nullptr);
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
        click(visible(QStringLiteral("inputOk")));
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};
