/*
 * Runs the page of shop applications through its three tabs against a server that filters a fixed
 * set by reply state: 1 is new, 2 admitted and 3 refused. The tests open the page, wait for an
 * expected number of cards, press the buttons inside them and compare the questions asked and the
 * bodies sent. The server never changes an application after a reply, so each list keeps its size
 * through a whole test. The shop setting is global and has to be set before the page opens.
 */
#include "pages/base/customer/wx_customer_apply_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/base/customer/customer_info_page.h"
#include "support/recording_opener.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include "util/time_utils.h"

#include <QLabel>

namespace {

// The phone has three cases: a number, an empty string, and nullopt, which leaves the key out
// altogether. The page treats the last two differently: an empty phone can still be admitted, a
// missing one gets no buttons. A tpId of 0 stands for an applicant without a customer record.
Json apply(const char *openId, const char *nick, std::optional<const char *> tel, qint64 reply, qint64 tpId = 0)
{
    Json a{{"open_id", openId}, {"nick_name", nick},       {"reply", reply},     {"tp_id", tpId},
           {"message", "你好"}, {"avatar_url", ""}, {"reply_time", "2026-01-05 12:00:00"}};
    if (tel)
        a["tel"] = *tel;
    return a;
}

} // namespace

class WxCustomerApplyPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        root()->resize(900, 800);
        setShop(1);
        // Four new applications, one refused and one admitted. The card counts 4, 1 and 1 in the
        // tests come from here, and card indexes follow this order within a state.
        applies = {apply("o1", "小林", "13700000001", 1), apply("o2", "", "13912345601", 1), apply("o3", "阿花", "", 1),
                   apply("o4", "路人", std::nullopt, 1), apply("o5", "老周", "13700000005", 3),
                   apply("o6", "陈静", "13912345605", 2, 14)};
        // Only page 1 has rows, so a request for a further page gets an empty list.
        server.on("GET", "mina/apply/list", [this](const StandinServer::Request &r) {
            const qint64 reply = r.query.queryItemValue("reply").toLongLong();
            Json out = Json::array();
            if (r.query.queryItemValue("page") == u"1")
                for (const Json &a : applies)
                    if (a["reply"] == reply)
                        out.push_back(a);
            return StandinServer::Reply::json(ok(out));
        });
        // An empty object means that no customer has the phone; the admitting test replaces this
        // answer.
        server.onJson("GET", "mina/apply/search", ok(Json::object()));
        server.onJson("PUT", "mina/apply/reply", ok(Json()));
        server.onJson("PUT", "mina/apply/bind", ok(Json()));
    }

    void TearDown() override
    {
        // The setting is static and would otherwise carry over into the next test.
        Firm::mallConfig.reset();
        BillScreenFixture::TearDown();
    }

    // newCustIn decides which tab opens first. The price level 2 comes back as level_id in every
    // reply the tests compare.
    static void setShop(qint64 newCustIn)
    {
        FirmDataMallConfig c;
        c.freightType = 0;
        c.newCustIn = newCustIn;
        c.newCustPriceLevel = 2;
        c.onlineBillFlow = 0;
        c.onlinePay = 0;
        c.open = true;
        c.selectSkuStyle = 0;
        Firm::mallConfig = c;
    }

    // The number of rows is part of being ready, so the caller must know which tab opens first: 4
    // for the new applications, 1 for either of the others.
    WxCustomerApplyPage *open(int rows)
    {
        Routes::inst().to<WxCustomerApplyPage>(); // not awaited
        WxCustomerApplyPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<WxCustomerApplyPage *>(Routes::inst().navigatorKey()->top())) &&
                          !page->loading && cards().size() == rows);
        return page;
    }

    // Clicks a button of a card once the rows are laid out.
    void press(int card, const char *name)
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = inCard(card, name)) != nullptr && w->height() > 0) << name;
        click(w);
    }

    // Looked up afresh on each call; an index is good only until the list is loaded again.
    QList<QWidget *> cards() const { return shown<QWidget>(QStringLiteral("applyCard")); }

    // Gives null for a card that does not exist as well as for a hidden widget, so a button that
    // exists but is hidden counts as not offered.
    template <class T = QWidget> T *inCard(int card, const char *name) const
    {
        const QList<QWidget *> all = cards();
        if (card >= all.size())
            return nullptr;
        for (T *w : all[card]->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // One entry per list request in the form page:reply, so "1:3" is page 1 of the refused ones.
    // Covers everything since the requests were last cleared.
    QStringList listedStates() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("mina/apply/list")))
            out << r.query.queryItemValue("page") + u':' + r.query.queryItemValue("reply");
        return out;
    }

    // Goes by path alone and returns the bodies in the order they were sent.
    QList<Json> puts(const char *path) const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QString::fromLatin1(path)))
            out << r.bodyJson();
        return out;
    }

    // Empty while no question is shown, which lets the tests wait for one and also check that none
    // was asked.
    QString question() const
    {
        auto *message = visible<SuperRichText>(QStringLiteral("confirmMessage"));
        return message ? message->plainText() : QString();
    }

    // Waits for the question to go and then runs pending events, so that what follows from the
    // answer can start before the caller checks.
    void answer(bool yes)
    {
        ASSERT_NE(visible(QStringLiteral("confirmButton")), nullptr);
        click(visible(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) == nullptr);
        QApplication::processEvents();
    }

    // The list handler reads this at each request, not once at registration.
    std::vector<Json> applies;
};

// The first tab follows the shop setting; each tab lists its state from page 1 of 20; only the new
// applications carry the note above them.
TEST_F(WxCustomerApplyPageTest, TabsListTheirStateAndTheShopSettingChoosesTheFirst)
{
    struct Row
    {
        qint64 newCustIn;
        const char *first;
        int rows;
    };
    // With setting 1 the page opens on the new applications (4 cards), with 0 on the admitted ones
    // (1 card).
    for (const Row r : {Row{1, "1:1", 4}, Row{0, "1:2", 1}}) {
        SCOPED_TRACE(r.first);
        server.clearRequests();
        setShop(r.newCustIn);
        WxCustomerApplyPage *page = open(r.rows);
        ASSERT_NE(page, nullptr);
        // Comparing the whole list also shows that no other tab was loaded on opening.
        EXPECT_EQ(listedStates(), QStringList{QString::fromLatin1(r.first)});
        EXPECT_EQ(server.requestsTo(QStringLiteral("mina/apply/list")).first().query.queryItemValue("page_size"),
                  QStringLiteral("20"));
        EXPECT_EQ(visible(QStringLiteral("applyNote")) != nullptr, r.newCustIn == 1);
        if (r.newCustIn == 1)
            shot(QStringLiteral("erp-wx-customer-apply-page"));
        Routes::inst().back();
        QApplication::processEvents();
    }

    // The setting is still 0 from the last round, so the page opens on the single admitted card.
    // The refused tab has one card as well, so the count alone would not show the change;
    // shownState() does.
    WxCustomerApplyPage *page = open(1);
    server.clearRequests();
    click(visible<TextTabBar>(QStringLiteral("applyTabs"))->tab(1));
    EXPECT_EVENTUALLY(!page->loading && page->shownState() == 3 && cards().size() == 1);
    EXPECT_EQ(listedStates(), QStringList{QStringLiteral("1:3")});
    EXPECT_EQ(inCard<QLabel>(0, "applyName")->text(), QStringLiteral("老周"));
}

// What each card offers: a registered visitor opens its customer; one without any phone has no
// buttons; the others may be refused or admitted, a refused one shows so. The call button dials.
TEST_F(WxCustomerApplyPageTest, CardsOfferWhatTheirApplicationAllows)
{
    // Has to exist before the call button is pressed, so that the opened link is recorded for the
    // check below.
    RecordingOpener opener;
    WxCustomerApplyPage *page = open(4);
    ASSERT_NE(page, nullptr);
    struct Row
    {
        int card;
        const char *name;
        bool buttons;
        bool call;
    };
    // Card 1 has an empty nickname and shows the word for visitor instead. Card 2 has an empty
    // phone: it can be admitted or refused but not called. Card 3 has no phone key and offers
    // nothing.
    for (const Row r : {Row{0, "小林", true, true}, Row{1, "访客", true, true}, Row{2, "阿花", true, false},
                        Row{3, "路人", false, false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(inCard<QLabel>(r.card, "applyName")->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(inCard(r.card, "applyAdmit") != nullptr, r.buttons);
        EXPECT_EQ(inCard(r.card, "applyRefuse") != nullptr, r.buttons);
        EXPECT_EQ(inCard(r.card, "applyCall") != nullptr, r.call);
        EXPECT_EQ(inCard(r.card, "applyDetail"), nullptr);
        // The reply time with its day, in the firm's patterns.
        EXPECT_EQ(inCard<QLabel>(r.card, "applyTime")->text(), timeStrToDateTime(QStringLiteral("2026-01-05 12:00:00")).value());
    }
    press(0, "applyCall");
    EXPECT_EQ(opener.opened, QList<QUrl>{telUrl(QStringLiteral("13700000001"))});

    page->selectTab(1);
    EXPECT_EVENTUALLY(!page->loading && cards().size() == 1);
    // A refused card keeps its refuse button, with a text that says it is already refused.
    EXPECT_TRUE(inCard<QWidget>(0, "applyRefuse")->findChild<QLabel *>()->text() == QStringLiteral("已拒绝"));

    // Answers for the customer page that the detail button opens; they must be in place before the
    // press. Id 14 is the tp_id of the admitted application.
    server.onJson("GET", "base/customer/list",
                  ok(Json::array({Json{{"id", 14}, {"name", "陈静"}, {"tel", "13912345605"}, {"type", 1}}})));
    server.onJson("GET", "report/account/total", ok(Json::object()));
    server.onJson("GET", "base/customer/label", ok(Json::array()));
    server.onJson("GET", "base/customer/address", ok(Json::array()));
    server.onJson("GET", "mall/points/total", ok(Json::object()));
    page->selectTab(2);
    EXPECT_EVENTUALLY(!page->loading && cards().size() == 1);
    EXPECT_EQ(inCard(0, "applyAdmit"), nullptr);
    ASSERT_NE(inCard(0, "applyDetail"), nullptr);
    press(0, "applyDetail");
    CustomerInfoPage *customer = nullptr;
    EXPECT_EVENTUALLY((customer = qobject_cast<CustomerInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(customer, nullptr);
    // The customer is requested by the application's tp_id, not by its phone.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/list")).first().query.queryItemValue("id"),
              QStringLiteral("14"));
}

// Admitting: a phone an existing customer has can only be bound (declining ends the action); an
// empty phone asks its own question; a phone nobody has asks to register. Refusing asks nothing and
// is sent again for a refused application. Each success lists again from page 1.
TEST_F(WxCustomerApplyPageTest, AdmitBindAndRefuseSendTheirReplies)
{
    // The phone of card 1 belongs to customer 10, which becomes the tp_id of the bind request.
    // Every other phone finds nobody and leads to registration.
    server.on("GET", "mina/apply/search", [](const StandinServer::Request &r) {
        if (r.query.queryItemValue("tel") == u"13912345601")
            return StandinServer::Reply::json(ok(Json{{"id", 10}, {"name", "张伟"}}));
        return StandinServer::Reply::json(ok(Json::object()));
    });
    WxCustomerApplyPage *page = open(4);
    ASSERT_NE(page, nullptr);

    press(1, "applyAdmit");
    EXPECT_EVENTUALLY(!question().isEmpty());
    EXPECT_EQ(question(), QStringLiteral("系统发现有老客户【张伟】与该申请手机号相同，是否绑定为此客户？"));
    answer(false);
    // There is no event to wait for when nothing should happen, so a short real wait gives an
    // unwanted request time to arrive.
    QTest::qWait(50);
    EXPECT_TRUE(puts("mina/apply/bind").isEmpty());
    EXPECT_TRUE(puts("mina/apply/reply").isEmpty());

    // Asking again works, so declining leaves nothing behind on the card.
    press(1, "applyAdmit");
    EXPECT_EVENTUALLY(!question().isEmpty());
    // Taken before the answer, because the success that follows loads the list once more.
    const int loads = int(listedStates().size());
    answer(true);
    EXPECT_EVENTUALLY(puts("mina/apply/bind").size() == 1 && int(listedStates().size()) == loads + 1);
    // Compares the JSON text, so an extra key in the body would fail too. Binding sends no reply
    // request beside it.
    EXPECT_EQ(BillFixture::text(puts("mina/apply/bind").first()), QStringLiteral(R"({"open_id":"o2","tp_id":10})"));
    EXPECT_TRUE(puts("mina/apply/reply").isEmpty());
    EXPECT_EQ(listedStates().last(), QStringLiteral("1:1"));

    struct Row
    {
        int card;
        const char *question;
        const char *sent;
    };
    const Row rows[] = {
        {2, "用户未提交手机号，确认进行注册码？", R"({"open_id":"o3","reply":2,"level_id":2})"},
        {0, "确认允许该微信客户访问商城，并注册到客户资料中吗？", R"({"open_id":"o1","reply":2,"level_id":2})"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.question);
        // The reply of the round before loads the list again, and the card indexes hold only once
        // that is done. There are still four cards because the server keeps the applications as
        // they were.
        EXPECT_EVENTUALLY(!page->loading && cards().size() == 4);
        const int before = int(puts("mina/apply/reply").size());
        // Counted before the press: admitting card 0 adds one search, card 2 with its empty phone
        // adds none.
        const int searches = int(server.requestsTo(QStringLiteral("mina/apply/search")).size());
        press(r.card, "applyAdmit");
        EXPECT_EVENTUALLY(!question().isEmpty());
        EXPECT_EQ(question(), QString::fromUtf8(r.question));
        // Only a phone is searched for.
        EXPECT_EQ(server.requestsTo(QStringLiteral("mina/apply/search")).size(), searches + (r.card == 2 ? 0 : 1));
        answer(true);
        EXPECT_EVENTUALLY(int(puts("mina/apply/reply").size()) == before + 1);
        EXPECT_EQ(BillFixture::text(puts("mina/apply/reply").last()), QString::fromUtf8(r.sent));
    }

    page->selectTab(1);
    EXPECT_EVENTUALLY(!page->loading && cards().size() == 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EVENTUALLY(!page->loading && cards().size() == 1);
        press(0, "applyRefuse");
        // The two admissions above already sent replies, so the refusals bring the count to 3 and
        // then 4; the bind went to another path.
        EXPECT_EVENTUALLY(int(puts("mina/apply/reply").size()) == 3 + i);
        // The price level is sent with a refusal as well.
        EXPECT_EQ(BillFixture::text(puts("mina/apply/reply").last()),
                  QStringLiteral(R"({"open_id":"o5","reply":3,"level_id":2})"));
    }
    EXPECT_TRUE(question().isEmpty());
}
