/*
 * Opens the coupon editor on a new or a stored coupon, edits it through its widgets and checks the
 * record sent on saving. Control runs from openCoupon() through retype() or the date selectors to
 * save(); saves() then reads the matching requests back from the test server, and the route's
 * outcome tells whether the page closed. New coupons go out by POST and stored ones by PUT, on the
 * same path. Loops over cases share one server and one toast list, so these are cleared for each
 * case where old entries would count, and a page that stays open is left before the next opens.
 */
#include "pages/mall/promote/coupon_info_page.h"

#include "../shop_editor_fixture.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/text_editor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

namespace {

const QString kInfo = QStringLiteral("mall/coupon/info");
const QString kIdList = QStringLiteral("mall/coupon/id_list");

// The fixture's clock: 4 March 2026.
const QDate kToday(2026, 3, 4);

CouponListData freshCoupon()
{
    CouponListData c;
    // An empty text here is posted as "", while the comment, which is left unset, is posted as
    // null.
    c.tpList = QString();
    c.selectGoodsType = 0;
    return c;
}

// A stored coupon as the list gives it: 30 taken, 20 left.
CouponListData storedCoupon(qint64 id, qint64 scope)
{
    CouponListData c;
    c.id = id;
    c.name = QStringLiteral("满100减10");
    c.beginDate = QStringLiteral("2026-02-01 00:00:00");
    c.endDate = QStringLiteral("2026-05-31 23:59:59");
    // Three decimals, so that the rounding in the field can be seen: it shows 99.46.
    c.reach = 99.456;
    c.reduce = 10;
    // This is what is left, not what was issued. The page shows 20 + 30 = 50 as the issued count.
    c.stock = 20;
    c.tpCount = 30;
    c.tpLimit = 2;
    c.tpList = QStringLiteral("3,5");
    c.comment = QStringLiteral("老客户专享");
    c.firmId = 42;
    c.userId = 1;
    c.createTime = QStringLiteral("2026-01-20 10:00:00");
    c.expire = false;
    // With 0 the page asks for no goods ids; with 1 it loads them from kIdList.
    c.selectGoodsType = scope;
    return c;
}

// A successful answer with consecutive ids from 1000, so 999 of them end at 1998. A count of 0
// gives an empty array, not null.
Json idsAnswer(int count)
{
    Json ids = Json::array();
    for (int i = 0; i < count; ++i)
        ids.push_back(1000 + i);
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", ids}};
}

class CouponInfoPageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("元"); });
        // Both methods succeed by default, so a test has to check which one was used. Tests of
        // refusals replace the PUT answer.
        for (const char *method : {"POST", "PUT"})
            server.onJson(QString::fromLatin1(method), kInfo, Json{{"retCode", 0}, {"msg", "ok"}, {"data", 15}});
    }

    CouponInfoPage *openCoupon(CouponListData coupon)
    {
        auto *page = openScreen(new CouponInfoPage(std::move(coupon)));
        settle();
        return page;
    }

    // Looks the editor up by name on each call, and gives null when no such editor is shown.
    TextEditor *field(const char *name) const { return visible<TextEditor>(QString::fromLatin1(name)); }

    // Replaces a field's text by typing, as the user does.
    void retype(const char *name, const QString &text)
    {
        TextEditor *f = field(name);
        ASSERT_NE(f, nullptr) << name;
        f->field()->setFocus();
        // Select all and Backspace empty the field first, so an empty text leaves it cleared, as
        // the case with no issued count needs.
        QTest::keyClick(f->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->field(), Qt::Key_Backspace);
        typeText(f->field(), text);
    }

    // Clicks the app bar's "保存" of the page on top.
    void save()
    {
        // Works on whichever coupon page is on top, so callers need not pass one. A failed
        // assertion here ends save() but not the calling test.
        auto *page = qobject_cast<CouponInfoPage *>(top());
        ASSERT_NE(page, nullptr);
        QAbstractButton *button = nullptr;
        for (QAbstractButton *b : page->appBar()->findChildren<QAbstractButton *>())
            if (b->text() == QStringLiteral("保存"))
                button = b;
        ASSERT_NE(button, nullptr);
        click(button);
    }

    // Leaves a page that stayed open, for the next case.
    void leave()
    {
        // Goes through the router directly, which closes the page without the question that
        // requestBack() raises. That matters after typing, when there is input to discard.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
        settle();
    }

    QList<StandinServer::Request> saves() const
    {
        QList<StandinServer::Request> out;
        // Matches on the path alone, so POST and PUT both count and a save by the wrong method is
        // still seen.
        for (const auto &r : server.requests())
            if (r.path == kInfo)
                out << r;
        return out;
    }
};

TEST_F(CouponInfoPageTest, NewCouponOpensWithDefaultsAndChecksTheAmountsBeforePosting)
{
    CouponInfoPage *page = openCoupon(freshCoupon());
    EXPECT_EQ(field("couponName")->text(), QStringLiteral("满减券"));
    EXPECT_EQ(field("couponReach")->text(), QString());
    EXPECT_EQ(field("couponReduce")->text(), QString());
    EXPECT_EQ(field("couponStock")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("couponLimit")->text(), QStringLiteral("1"));
    EXPECT_EQ(page->firstDay()->date(), kToday);
    // Thirty days after 4 March is 3 April, the end date expected in the posted record below.
    EXPECT_EQ(page->lastDay()->date(), kToday.addDays(30));
    auto *dates = visible<TwoDateSelector>(QStringLiteral("couponDates"));
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->startSelector()->value()->date(), kToday);
    EXPECT_EQ(dates->endSelector()->value()->date(), kToday.addDays(30));
    grabTo(QStringLiteral("coupon_info_page_new"));

    // Alt+S saves just as the button does. The threshold is checked before the reduction, so with
    // both empty the first message is about the threshold.
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("满多少元不能为空！")));
    // A threshold typed and deleted again counts as 0, which passes.
    retype("couponReach", QStringLiteral("5"));
    QTest::keyClick(field("couponReach")->field(), Qt::Key_Backspace);
    // A field that was emptied holds 0, while one not yet touched holds no value. The check
    // refuses just the missing value, so the next save gets as far as the reduction.
    EXPECT_EQ(page->data().reach, std::optional<double>(0));
    save();
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("减多少元不能为空！")));
    // Lets a request already under way reach the server before the log is checked for being empty.
    settle();
    EXPECT_TRUE(saves().isEmpty());

    retype("couponReduce", QStringLiteral("10"));
    retype("couponName", QStringLiteral("新客券"));
    // Pressed twice before the answer: one coupon is issued.
    save();
    // The second press comes before the answer has been handled, so the single request counted
    // below shows that a save in progress blocks another.
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    EXPECT_TRUE(toastShown(QStringLiteral("保存成功！")));
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    // Every key of the record, in its writer's order, null where absent; "id" null twice.
    EXPECT_EQ(sent[0].bodyJson().dump(), (Json{{"id", nullptr},
                                               {"coupon",
                                                {{"begin_date", "2026-03-04 00:00:00"},
                                                 {"comment", nullptr},
                                                 {"create_time", nullptr},
                                                 {"end_date", "2026-04-03 23:59:59"},
                                                 {"firm_id", nullptr},
                                                 {"id", nullptr},
                                                 {"name", "新客券"},
                                                 {"reach", 0.0},
                                                 {"reduce", 10.0},
                                                 {"expire", nullptr},
                                                 {"select_goods_type", 0},
                                                 {"stock", 0},
                                                 {"tp_count", 0},
                                                 {"tp_limit", 1},
                                                 {"tp_list", ""},
                                                 {"user_id", nullptr}}},
                                               {"goods_id_list", Json::array()}})
                                             .dump());
    EXPECT_EQ(startedTo(kIdList), 0);
}

// The issued count is stored less the taken ones, and never compared with them.
TEST_F(CouponInfoPageTest, IssuedCountStoresStockLessTheTakenOnesByPut)
{
    // With 30 taken, 100 issued is stored as 100 - 30 = 70, and 10 as 10 - 30 = -20. An emptied
    // field counts as 0 and gives -30, so negative stock must be let through.
    const struct
    {
        QString issued;
        qint64 stock;
    } cases[] = {{QStringLiteral("100"), 70}, {QStringLiteral("10"), -20}, {QString(), -30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.issued.toStdString());
        // Without this the saves of earlier cases would be counted too, and the expected size of 1
        // would fail from the second case on.
        server.clearRequests();
        openCoupon(storedCoupon(7, 0));
        EXPECT_EQ(field("couponStock")->text(), QStringLiteral("50"));
        EXPECT_EQ(field("couponReach")->text(), QStringLiteral("99.46"));
        EXPECT_EQ(visible<QLabel>(QStringLiteral("couponTaken"))->text(), QStringLiteral("已被领取30张, 剩余20张"));
        retype("couponStock", c.issued);
        save();
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->result, QVariant(true));
        const auto sent = saves();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, QStringLiteral("PUT"));
        const Json body = sent[0].bodyJson();
        // The id is sent twice, beside the coupon and inside it, and both must agree.
        EXPECT_EQ(body["id"], 7);
        EXPECT_EQ(body["coupon"]["id"], 7);
        EXPECT_EQ(body["coupon"]["stock"], c.stock);
        EXPECT_EQ(body["coupon"]["tp_count"], 30);
        // What the page does not edit goes back as it came.
        EXPECT_EQ(body["coupon"]["tp_list"], "3,5");
        EXPECT_EQ(body["coupon"]["comment"], "老客户专享");
        EXPECT_EQ(body["coupon"]["begin_date"], "2026-02-01 00:00:00");
        EXPECT_EQ(body["coupon"]["end_date"], "2026-05-31 23:59:59");
        EXPECT_EQ(body["goods_id_list"], Json::array());
        EXPECT_EQ(startedTo(kIdList), 0);
    }
}

// A scoped coupon loads its goods ids, and the save checks how many came.
TEST_F(CouponInfoPageTest, ScopedCouponSavesItsGoodsIdsUpTo999)
{
    // The cases sit on both sides of the limits: 999 is the largest list accepted, 1000 is one too
    // many, and an empty list is refused for a scoped coupon.
    const struct
    {
        int count;
        QString stop; // empty: saved
    } cases[] = {{999, {}}, {1000, QStringLiteral("商品限定不能超过999个")}, {0, QStringLiteral("商品不能为空！")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        server.clearRequests();
        // Toasts stay listed after their case, so an old one could satisfy toastShown().
        ui->toasts.clear();
        // Must be set before the page opens, since opening it starts the request for the ids.
        server.onJson(QStringLiteral("GET"), kIdList, idsAnswer(c.count));
        CouponInfoPage *page = openCoupon(storedCoupon(9, 1));
        EXPECT_EVENTUALLY(!server.requestsTo(kIdList).isEmpty());
        ASSERT_EQ(server.requestsTo(kIdList).size(), 1);
        EXPECT_EQ(items(server.requestsTo(kIdList).first()), QStringList{QStringLiteral("id=9")});
        // For a count of 0 a list not yet filled matches as well, so that case relies on the wait
        // for the request above and on the settle() below.
        EXPECT_EVENTUALLY(page->goodsIdList().size() == c.count);
        settle();
        save();
        if (c.stop.isEmpty()) {
            EXPECT_EVENTUALLY(outcome->closed);
            ASSERT_EQ(saves().size(), 1);
            const Json ids = saves()[0].bodyJson()["goods_id_list"];
            ASSERT_EQ(ids.size(), 999u);
            // The first and last ids, together with the size, show that the list was sent whole
            // and in order: 1000 to 1998 makes 999.
            EXPECT_EQ(ids.front(), 1000);
            EXPECT_EQ(ids.back(), 1998);
        } else {
            EXPECT_EVENTUALLY(toastShown(c.stop));
            settle();
            EXPECT_TRUE(saves().isEmpty());
            EXPECT_FALSE(outcome->closed);
            // A refused save leaves the page on top, and it has to go before the next case opens
            // its own.
            leave();
        }
    }
}

// Days picked on the calendar are kept at the start and at the end of their day.
TEST_F(CouponInfoPageTest, PickedDaysAreSentAtTheEdgesOfTheirDays)
{
    openCoupon(storedCoupon(7, 0));
    // Each pick draws the card again: look for the selector each time.
    const auto shownDates = [this] {
        TwoDateSelector *dates = nullptr;
        EXPECT_EVENTUALLY((dates = visible<TwoDateSelector>(QStringLiteral("couponDates"))) != nullptr);
        return dates;
    };
    const auto pick = [&](bool first, int day) {
        TwoDateSelector *dates = shownDates();
        // Ends only this lambda when it fails; the test itself goes on.
        ASSERT_NE(dates, nullptr);
        click((first ? dates->startSelector() : dates->endSelector())->button());
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        clickCalendarDay(cal, day);
        // Both selectors use the same calendar name, so the next pick must not start while this
        // calendar can still be found.
        EXPECT_EVENTUALLY(visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar")) == nullptr);
    };
    // The calendars open on the stored months: February and May.
    pick(true, 10);
    pick(false, 20);
    TwoDateSelector *dates = shownDates();
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->startSelector()->value()->date(), QDate(2026, 2, 10));
    EXPECT_EQ(dates->endSelector()->value()->date(), QDate(2026, 5, 20));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    // The times do not come from the calendar, which gives a day alone: the first day gets
    // 00:00:00 and the last 23:59:59.
    const Json coupon = saves()[0].bodyJson()["coupon"];
    EXPECT_EQ(coupon["begin_date"], "2026-02-10 00:00:00");
    EXPECT_EQ(coupon["end_date"], "2026-05-20 23:59:59");
}

// The clear button empties the range; the save then sends today and the day 10000 days ahead.
TEST_F(CouponInfoPageTest, ClearedValiditySendsTodayToTenThousandDaysAhead)
{
    CouponInfoPage *page = openCoupon(storedCoupon(7, 0));
    auto *dates = visible<TwoDateSelector>(QStringLiteral("couponDates"));
    ASSERT_NE(dates, nullptr);
    ASSERT_NE(dates->clearButton(), nullptr);
    // Becomes null when the old card is destroyed. The wait below uses this to be sure that the
    // selector it finds is the redrawn one.
    const QPointer<TwoDateSelector> old(dates);
    click(dates->clearButton());
    EXPECT_EVENTUALLY(!page->firstDay() && !page->lastDay());
    // The card is drawn again with both days empty.
    EXPECT_EVENTUALLY(!old && (dates = visible<TwoDateSelector>(QStringLiteral("couponDates"))) != nullptr);
    ASSERT_NE(dates, nullptr);
    EXPECT_FALSE(dates->startSelector()->value());
    EXPECT_FALSE(dates->endSelector()->value());
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json coupon = saves()[0].bodyJson()["coupon"];
    // Today comes from the fixture's clock, not from the stored begin date of 1 February, which
    // the clear button removed.
    EXPECT_EQ(coupon["begin_date"], "2026-03-04 00:00:00");
    EXPECT_EQ(coupon["end_date"],
              kToday.addDays(10000).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 23:59:59");
}

// A refused save, or one answered with a code above 0, leaves the page open with what was typed.
TEST_F(CouponInfoPageTest, UnacceptedSaveKeepsThePageAndTheInput)
{
    // A code of -1 must show the server's message. For the code 1 no toast is named, so that case
    // checks just that the page stays, keeps its input and reports no success.
    const struct
    {
        Json answer;
        QString toast;
    } cases[] = {{Json{{"retCode", -1}, {"msg", "优惠券已被使用"}}, QStringLiteral("优惠券已被使用")},
                 {Json{{"retCode", 1}, {"msg", "稍后再试"}}, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // Replaces the successful PUT answer from SetUp(). The coupon has id 7, so its save goes
        // by PUT.
        server.onJson(QStringLiteral("PUT"), kInfo, c.answer);
        server.clearRequests();
        ui->toasts.clear();
        CouponInfoPage *page = openCoupon(storedCoupon(7, 0));
        retype("couponName", QStringLiteral("改过的名字"));
        save();
        EXPECT_EVENTUALLY(saves().size() == 1);
        if (!c.toast.isEmpty())
            EXPECT_EVENTUALLY(toastShown(c.toast));
        // The checks that follow expect things not to happen, so pending events get their chance
        // first.
        settle();
        EXPECT_FALSE(outcome->closed);
        EXPECT_EQ(top(), page);
        EXPECT_FALSE(toastShown(QStringLiteral("保存成功！")));
        EXPECT_EQ(field("couponName")->text(), QStringLiteral("改过的名字"));
        leave();
    }
}

TEST_F(CouponInfoPageTest, CancelAsksBeforeLeavingWithoutResult)
{
    CouponInfoPage *page = openCoupon(freshCoupon());
    // Escape raises the question even while a text field has the focus.
    QTest::keyClick(field("couponName")->field(), Qt::Key_Escape);
    EXPECT_EQ(question(), QStringLiteral("确认放弃输入的内容吗？"));
    answerQuestion(false);
    settle();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(top(), page);
    // Asks a second time by the page's own way back, after the first refusal has left it open.
    // Agreeing closes it with an invalid result, unlike the true that a successful save returns.
    page->requestBack();
    answerQuestion(true);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
    EXPECT_TRUE(saves().isEmpty());
}

} // namespace
