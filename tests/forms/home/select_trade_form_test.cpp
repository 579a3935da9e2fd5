/*
 * Drives the demo trade form with clicks against StandinServer, from loading the trades to logging
 * in. The form asks for its trades when opened, so a test registers that answer before openDemo.
 * openDemo returns once the request has been seen, which can be before the buttons exist, so tests
 * that click a trade first wait for tradeCount.
 */
#include "forms/home/select_trade_form.h"

#include "forms/login/login_dialog_fixture.h"
#include "widgets/button/select_button.h"

#include <gtest/gtest.h>

using namespace logintest;

namespace {

// The ids differ from the positions: the button at index 1 is id 8, so a login that sent the index
// would be noticed.
Json trades()
{
    return Json::array({{{"id", 1}, {"name", "服装鞋帽"}},
                        {{"id", 8}, {"name", "食品"}},
                        {{"id", 10}, {"name", "汽配"}},
                        {{"id", 11}, {"name", "其他"}}});
}

class SelectDemoTradeFormTest : public LoginDialogTest
{
protected:
    SelectDemoTradeForm *openDemo()
    {
        auto *form = open(new SelectDemoTradeForm);
        EXPECT_EVENTUALLY(!server.requestsTo("sys/login/trade").isEmpty());
        return form;
    }

    // Gives null when there is no such button, which is what ends the count in tradeCount. The
    // tests look a button up again after a click and do not keep the pointer.
    static SelectButton *trade(const QWidget *form, int index)
    {
        return form->findChild<SelectButton *>(QStringLiteral("trade%1").arg(index));
    }

    // Counts trade0, trade1 and so on up to the first missing number, so a gap would end it early.
    static int tradeCount(const QWidget *form)
    {
        int n = 0;
        while (trade(form, n))
            ++n;
        return n;
    }

    static QString featureLine(const QWidget *form)
    {
        // The label has to exist from the start: no features means an empty text, not a missing
        // label.
        return form->findChild<QLabel *>(QStringLiteral("featureLine"))->text();
    }
};

TEST_F(SelectDemoTradeFormTest, AChosenTradeNamesItsFeatures)
{
    server.onJson("GET", "sys/login/trade", ok(trades()));
    auto *form = openDemo();
    EXPECT_EVENTUALLY_EQ(tradeCount(form), 4);
    // Index 0 is selected from the start, yet its features appear only after a click, which is why
    // it returns as the last case.
    EXPECT_EQ(form->selectedTrade(), 0);
    EXPECT_EQ(featureLine(form), QString());

    struct Case
    {
        int index;
        QString line;
    };
    // The empty line of index 3 follows a filled one, so it also shows that the previous text is
    // cleared.
    const Case cases[] = {
        {1, QStringLiteral("含有颜色尺码、批次保质期、多规格的行业特性管理")},
        {2, QStringLiteral("含有多规格、车型车系的行业特性管理")},
        {3, QString()},
        {0, QStringLiteral("含有颜色尺码、多规格的行业特性管理")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        click(trade(form, c.index));
        EXPECT_EVENTUALLY_EQ(featureLine(form), c.line);
        EXPECT_EQ(form->selectedTrade(), c.index);
        EXPECT_EVENTUALLY(trade(form, c.index) && trade(form, c.index)->isVisible());
    }
    click(trade(form, 1));
    EXPECT_EVENTUALLY_EQ(featureLine(form), QStringLiteral("含有颜色尺码、批次保质期、多规格的行业特性管理"));
    shoot(form, "select_demo_trade_form");
}

TEST_F(SelectDemoTradeFormTest, ADoubleClickLogsInOnceAndRemembersNoAccount)
{
    server.onJson("GET", "sys/login/trade", ok(trades()));
    server.on("POST", "sys/login/demo", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(firmAnswer(QStringLiteral("demo8")));
        // Holding the reply keeps the login under way while the third click arrives; an immediate
        // answer could close the form first.
        reply.held = true;
        return reply;
    });
    const QList<Json> before{Json{{"code", "13912345678"}, {"password", "pw"}}};
    Prefs::getInstance().putObjectList(QStringLiteral("accountList"), before);
    auto *form = openDemo();
    EXPECT_EVENTUALLY_EQ(tradeCount(form), 4);
    click(trade(form, 1));
    EXPECT_EVENTUALLY(trade(form, 1) && trade(form, 1)->isVisible());

    QWidget *enter = form->findChild<QWidget *>(QStringLiteral("enterSystem"));
    click(enter);
    click(enter);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    click(enter);
    QApplication::processEvents();
    server.releaseHeld();
    EXPECT_EVENTUALLY(mainFormAlone());
    EXPECT_EVENTUALLY(closed);

    ASSERT_EQ(server.requestsTo("sys/login/demo").size(), 1);
    EXPECT_EQ(server.requestsTo("sys/login/demo").front().bodyJson().value("trade_id", 0), 8);
    // The list is unchanged in both directions: demo8 is not added and the earlier account is not
    // dropped.
    EXPECT_EQ(rememberedAccounts(), before);
}

TEST_F(SelectDemoTradeFormTest, WithoutTradesNothingIsSentAndTheTradesAreAskedForAgain)
{
    server.onJson("GET", "sys/login/trade", ok(Json::array()));
    auto *form = openDemo();
    QApplication::processEvents();
    EXPECT_EQ(tradeCount(form), 0);

    // Replaces the empty answer for the same path, so the press on enterSystem, with no trade to
    // log in to, fetches the list a second time.
    server.onJson("GET", "sys/login/trade", ok(trades()));
    press(form, "enterSystem");
    EXPECT_EVENTUALLY_EQ(tradeCount(form), 4);
    EXPECT_EQ(server.requestsTo("sys/login/trade").size(), 2);
    EXPECT_TRUE(server.requestsTo("sys/login/demo").isEmpty());
    EXPECT_FALSE(closed);
}

} // namespace
