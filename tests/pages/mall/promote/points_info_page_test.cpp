#include "pages/mall/promote/points_info_page.h"

#include "model/firm.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/route_screen_fixture.h"
#include "support/default_goods_setup.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QLineEdit>

#include <map>

namespace {
using Field = PointsInfoPage::Field;

// A rule as the server keeps it, with the given members replaced.
Json ruleWith(const Json &changes)
{
    // The defaults describe a rule that earns per money, expires after 12 months, covers all goods
    // and is switched on. Tests name just what differs from this, and the save test also uses it
    // to build the body it expects.
    Json rule{{"bonus_points", 1},
              {"bonus_total", 100},
              {"bonus_type", "y"},
              {"comment", "老客户"},
              {"expire_month", 12},
              {"firm_id", 42},
              {"pay_money", 1},
              {"pay_permit", true},
              {"pay_rate", 0.2},
              {"pay_points", 100},
              {"remind_days", 7},
              {"remind_permit", true},
              {"repeat_other_promote", false},
              {"select_goods_type", 0},
              {"status", 1},
              {"tp_list", ""}};
    // Assigning by key keeps the other members as they are. A nullptr stores a JSON null under the
    // key instead of removing it, which is how the cases with null members are made.
    for (const auto &[key, value] : changes.items())
        rule[key] = value;
    return rule;
}

// Gives the ids 1 to count, so idsFrom(999) ends at 999 and two calls with the same count compare
// equal.
Json idsFrom(int count)
{
    // Starting from an explicit array makes a count of 0 yield an empty array, where a default
    // value would stay null.
    Json ids = Json::array();
    for (int i = 1; i <= count; ++i)
        ids.push_back(i);
    return ids;
}

// The order matters and is not alphabetical: "pay_rate" stands before "pay_points". The save test
// compares the posted keys with this list position by position.
const char *const kRuleKeys[] = {
    "bonus_points", "bonus_total",   "bonus_type",           "comment",           "expire_month",
    "firm_id",      "pay_money",     "pay_permit",           "pay_rate",          "pay_points",
    "remind_days",  "remind_permit", "repeat_other_promote", "select_goods_type", "status",
    "tp_list"};
} // namespace

// The points page over a desktop window against the stand-in, opened as the route table does.
class PointsInfoPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        // Levels 1 and 3 exist for firm 42, the firm of the default rule. Id 99 is left out, so a
        // "tp_list" of "3,99" has one id without a name, and pickLevel counts on exactly these two
        // entries.
        Firm::priceLevelList = {firmPriceLevel(42, 1, "零售价", "R"), firmPriceLevel(42, 3, "批发价", "S")};
        // Saves are accepted unless a test registers another answer for this path.
        server.onJson("POST", "mall/points/config", ok());
    }
    void TearDown() override
    {
        // The list is static and outlives the fixture, so it is emptied here to keep these levels
        // out of other tests.
        Firm::priceLevelList.clear();
        RouteScreenFixture::TearDown();
    }

    // Opens the page on the given rule and goods ids and returns once both are in place. The
    // answers are registered first because the page asks for them while it opens. The result can
    // be null when the opening fails, so callers assert on it before going on.
    PointsInfoPage *openWith(const Json &rule, const Json &ids = Json::array())
    {
        server.onJson("GET", "mall/points/config", ok(rule));
        server.onJson("GET", "mall/points/id_list", ok(ids));
        // Scope 0 means all goods; there the id list is not waited for, neither its request nor
        // its content.
        const bool listed = rule.value("select_goods_type", 0) != 0;
        // The condition asks for exactly one id list request, not at least one. A test that opens
        // several pages with listed goods must therefore clear the started requests in between, or
        // the second opening would count 2 and not be ready.
        page = open<PointsInfoPage>({}, [&](PointsInfoPage *p) {
            return p->loaded() && (!listed || startedTo(QStringLiteral("mall/points/id_list")) == 1);
        });
        // A started request says nothing about its answer, so the ids themselves are awaited by
        // their number. Without this a save could go out before the goods had arrived.
        if (page && listed)
            EXPECT_EVENTUALLY(page->goodsIds().size() == qsizetype(ids.size()));
        settle();
        return page;
    }

    static void settle()
    {
        // Handling one event may queue another, so several rounds are run. This is a fixed number
        // of passes and not a wait for the server; whatever depends on an answer needs
        // EXPECT_EVENTUALLY.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QString text(Field f) const { return line(f)->text(); }
    // The cast gives null for a field that is not a QLineEdit, and text() and type() use the
    // result directly, so they take just the fields backed by a line edit.
    QLineEdit *line(Field f) const { return qobject_cast<QLineEdit *>(page->field(f)->field()); }

    // Replaces the content by real key presses, so the page reacts as it does to a user. An empty
    // value leaves the field cleared, and the focus stays in it afterwards. The page also sees the
    // steps between: typing "24" over "12" passes through an empty field and "2".
    void type(Field f, const QString &value) const
    {
        QLineEdit *edit = line(f);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, value);
    }

    ExCheckBox *box(const char *name) const { return visible<ExCheckBox>(QString::fromLatin1(name)); }
    // A box that is not visible reads as not ticked, the same as one that is shown and empty.
    bool ticked(const char *name) const { return box(name) && box(name)->value(); }
    void tap(const char *name) const
    {
        // A failed assertion leaves this helper but not the test that called it; the checks after
        // the call still run.
        ASSERT_NE(box(name), nullptr);
        click(box(name)->box());
        settle();
    }

    QString valueOf(const char *item) const
    {
        auto *row = visible<ClickItem>(QString::fromLatin1(item));
        return row && row->valueText() ? row->valueText()->plainText() : QStringLiteral("<none>");
    }

    // Opens the row's list sheet and clicks an entry counted from 0. For the goods row 0 is all
    // goods, 1 the listed goods and 2 all but the listed; for the customers row 0 is everyone and
    // 1 opens the level dialog.
    void choose(const char *item, int entry)
    {
        auto *row = visible<ClickItem>(QString::fromLatin1(item));
        ASSERT_NE(row, nullptr);
        click(row->valueArea());
        ShowListWidget *sheet = nullptr;
        // The sheet is looked up again on each poll and kept from the last one. The expectation
        // merely records a failure, so the assertion below is what stops a null sheet from being
        // used.
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        click(sheet->items().at(entry));
        settle();
    }

    // Returns once the key press has been handled, which is before the server has answered.
    // Callers then wait for the post, the toast or the closing.
    void save() const
    {
        QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
        settle();
    }

    // Toggles one level in the dialog and confirms. Levels that were already ticked are left
    // alone, so a second call adds to the earlier choice.
    void pickLevel(const QString &name)
    {
        EXPECT_EVENTUALLY(shown<SuperRichText>(QStringLiteral("priceLevelName")).size() == 2);
        // The label sits inside the clickable tile, so the parents are climbed until the tile is
        // found. The break ends that climb, not the walk over the labels.
        for (auto *label : shown<SuperRichText>(QStringLiteral("priceLevelName")))
            if (label->plainText() == name)
                for (QWidget *w = label; w; w = w->parentWidget())
                    if (w->objectName() == QLatin1String("sheetTile")) {
                        click(w);
                        break;
                    }
        click(visible(QStringLiteral("sheetConfirm")));
        settle();
    }

    // Holds the bodies of the whole test in order of arrival, across several openings of the page.
    QList<Json> posted() const { return server.bodiesTo("POST", "mall/points/config"); }

    // The accepted save's toast: also keeps a late answer out of the next case.
    void expectSavedToast() const { EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("保存成功！"))); }

    PointsInfoPage *page = nullptr;
};

// What a loaded rule shows: the earning row of its type, the months kept at "12" for a rule that
// never expires, the share as a percentage, and the levels of "tp_list" (an unknown one nameless).
TEST_F(PointsInfoPageTest, LoadedRuleFillsTheFieldsAndBoxes)
{
    struct Case
    {
        const char *name;
        Json changes;
        // Fields and boxes not named in a case are not checked. The maps are just walked through,
        // so it does not matter that the box names are ordered by pointer and not by text.
        std::map<Field, QString> texts;
        std::map<const char *, bool> boxes;
        QString customers;
    };
    // In the first case 0.15 shows as "15", and id 99 leaves a blank name after the comma. The
    // nulls have different outcomes: a null "remind_permit" shows ticked, a null
    // "repeat_other_promote" unticked, and a null "pay_rate" as "0". With a null "bonus_type" both
    // earning boxes are ticked, yet the numbers 5 and 2 go to the bill row alone.
    const Case cases[] = {
        {"per bills, never expires",
         Json{{"bonus_type", "d"},
              {"bonus_total", 3},
              {"bonus_points", 10},
              {"expire_month", 0},
              {"pay_rate", 0.15},
              {"tp_list", "3,99"},
              {"pay_permit", false},
              {"remind_permit", nullptr},
              {"repeat_other_promote", true}},
         {{Field::BillCount, "3"},
          {Field::BillPoints, "10"},
          {Field::MoneyAmount, ""},
          {Field::MoneyPoints, ""},
          {Field::Months, "12"},
          {Field::Share, "15"},
          {Field::PayPoints, "100"},
          {Field::RemindDays, "7"}},
         {{"pointsMoneyBox", false},
          {"pointsBillBox", true},
          {"pointsForeverBox", true},
          {"pointsExpireBox", false},
          {"pointsPayBox", false},
          {"pointsRemindBox", true},
          {"pointsRepeatBox", true}},
         QStringLiteral("批发价,  ")},
        {"no earning type, six months",
         Json{{"bonus_type", nullptr},
              {"bonus_total", 5},
              {"bonus_points", 2},
              {"expire_month", 6},
              {"pay_rate", nullptr},
              {"repeat_other_promote", nullptr}},
         {{Field::BillCount, "5"},
          {Field::BillPoints, "2"},
          {Field::MoneyAmount, ""},
          {Field::Months, "6"},
          {Field::Share, "0"}},
         {{"pointsMoneyBox", true},
          {"pointsBillBox", true},
          {"pointsForeverBox", false},
          {"pointsExpireBox", true},
          {"pointsRepeatBox", false}},
         QStringLiteral("全部客户")},
        {"per money",
         Json{{"bonus_total", 50}, {"bonus_points", 4}},
         {{Field::MoneyAmount, "50"}, {Field::MoneyPoints, "4"}, {Field::BillCount, ""}, {Field::Share, "20"}},
         {{"pointsMoneyBox", true}, {"pointsBillBox", false}},
         QStringLiteral("全部客户")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openWith(ruleWith(c.changes)), nullptr);
        for (const auto &[f, expected] : c.texts)
            EXPECT_EQ(text(f), expected) << int(f);
        for (const auto &[name, expected] : c.boxes)
            EXPECT_EQ(ticked(name), expected) << name;
        EXPECT_EQ(valueOf("pointsCustomers"), c.customers);
        EXPECT_EQ(valueOf("pointsGoods"), QStringLiteral("全部货品"));
        if (QByteArray(c.name).startsWith("per bills"))
            shot(QStringLiteral("points_info_page"));
        // Each case leaves its page and waits for the closing, so the next one opens a fresh page.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// A save sends every key of the rule in order beside the goods, reads the fields of the ticked
// earning row as whole numbers, turns the share into a fraction, and once the answer is accepted
// toasts it and leaves with true.
TEST_F(PointsInfoPageTest, SaveSendsTheWholeRuleAndLeavesWhenAccepted)
{
    // Starting from a rule per bills leaves the money row empty, so the money values found in the
    // body later can only come from the typing below.
    ASSERT_NE(openWith(ruleWith({{"bonus_type", "d"}, {"bonus_total", 3}, {"bonus_points", 10}, {"tp_list", "3,99"}})),
              nullptr);
    tap("pointsMoneyBox");
    EXPECT_TRUE(ticked("pointsMoneyBox"));
    EXPECT_FALSE(ticked("pointsBillBox"));
    // The two decimals are treated differently: the earning amount "12.5" is cut to 12, while the
    // pay money "1.5" is sent as 1.5.
    type(Field::MoneyAmount, QStringLiteral("12.5"));
    type(Field::MoneyPoints, QStringLiteral("3"));
    type(Field::Share, QStringLiteral("25"));
    type(Field::PayMoney, QStringLiteral("1.5"));
    tap("pointsRepeatBox");
    // The rule was loaded with status 1, so one click switches it off and 0 is expected in the
    // body.
    click(page->findChild<FSwitch *>(QStringLiteral("pointsStatus")));
    settle();
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    const Json body = posted().first();
    QStringList keys;
    // The keys are collected by walking the object, so that their order is checked on its own and
    // a difference shows up as a plain list of names.
    for (const auto &[key, value] : body.at("points").items())
        keys << QString::fromStdString(key);
    QStringList expectedKeys;
    for (const char *key : kRuleKeys)
        expectedKeys << QString::fromLatin1(key);
    EXPECT_EQ(keys, expectedKeys);
    // Members not named here keep the defaults they were loaded with, such as 12 months and 7
    // remind days, so the comparison also proves that a save passes untouched values through.
    const Json expected = ruleWith({{"bonus_type", "y"},
                                    {"bonus_total", 12},
                                    {"bonus_points", 3},
                                    {"pay_rate", 0.25},
                                    {"pay_money", 1.5},
                                    {"repeat_other_promote", true},
                                    {"status", 0},
                                    {"tp_list", "3,99"}});
    EXPECT_EQ(body.at("points"), expected);
    EXPECT_EQ(body.at("goods_id_list"), Json::array());
    expectSavedToast();
}

// Ticking the other earning row without typing saves that (empty) row as 0 and 0.
TEST_F(PointsInfoPageTest, TheTickedRowIsSavedEvenWhenEmpty)
{
    // The loaded 3 and 10 belong to the bill row. Zeros in the saved rule therefore show that they
    // are not carried over when the type changes to "y".
    ASSERT_NE(openWith(ruleWith({{"bonus_type", "d"}, {"bonus_total", 3}, {"bonus_points", 10}})), nullptr);
    tap("pointsMoneyBox");
    type(Field::Share, QStringLiteral("20"));
    save();
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    const Json rule = posted().first().at("points");
    EXPECT_EQ(rule.at("bonus_type"), "y");
    EXPECT_EQ(rule.at("bonus_total"), 0);
    EXPECT_EQ(rule.at("bonus_points"), 0);
    // The fraction is computed from the typed "20", so it is compared with the tolerance for
    // doubles.
    EXPECT_DOUBLE_EQ(rule.at("pay_rate").get<double>(), 0.2);
    expectSavedToast();
}

// The expiry: a rule that never expires keeps "12" in the field; ticking the months row takes the
// field; emptying the field makes the rule never expire again.
TEST_F(PointsInfoPageTest, ExpiryFollowsTheMonthsField)
{
    ASSERT_NE(openWith(ruleWith({{"expire_month", 0}})), nullptr);
    EXPECT_TRUE(ticked("pointsForeverBox"));
    // Ticking the box takes over the "12" that was standing in the field, with no typing needed:
    // the rule goes from 0 to 12 months.
    tap("pointsExpireBox");
    EXPECT_EQ(page->rule().expireMonth, 12);
    EXPECT_TRUE(ticked("pointsExpireBox"));
    EXPECT_FALSE(ticked("pointsForeverBox"));
    type(Field::Months, QString());
    settle();
    EXPECT_EQ(page->rule().expireMonth, 0);
    EXPECT_TRUE(ticked("pointsForeverBox"));
    EXPECT_FALSE(ticked("pointsExpireBox"));
    type(Field::Months, QStringLiteral("24"));
    settle();
    EXPECT_TRUE(ticked("pointsExpireBox"));
    save();
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    EXPECT_EQ(posted().first().at("points").at("expire_month"), 24);
    expectSavedToast();
}

// The goods limit: 999 listed goods save, 1000 are refused with the page kept, and the scope of
// all goods sends an empty list whatever the page holds.
TEST_F(PointsInfoPageTest, GoodsLimitAndScope)
{
    struct Case
    {
        const char *name;
        int count;
        bool allGoods; // "全部货品" chosen after loading
        bool sent;
    };
    const Case cases[] = {
        {"999 listed", 999, false, true},
        {"1000 listed", 1000, false, false},
        {"1000 kept under all goods", 1000, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Posts add up over the cases, so each is measured from here: the baseline is 0, then 1,
        // then still 1, because the middle case sends nothing.
        const qsizetype before = posted().size();
        // The refused case compares the complete list of toasts, which would otherwise still
        // contain the one from the save before it.
        ui->toasts.clear();
        ASSERT_NE(openWith(ruleWith({{"select_goods_type", 1}}), idsFrom(c.count)), nullptr);
        EXPECT_EQ(valueOf("pointsGoods"), QStringLiteral("添加参与货品，已选%1款").arg(c.count));
        if (c.allGoods) {
            choose("pointsGoods", 0);
            EXPECT_EQ(valueOf("pointsGoods"), QStringLiteral("全部货品"));
        }
        type(Field::Share, QStringLiteral("20"));
        save();
        if (c.sent) {
            EXPECT_EVENTUALLY(posted().size() == before + 1);
            ASSERT_EQ(posted().size(), before + 1);
            const Json body = posted().last();
            EXPECT_EQ(body.at("goods_id_list"), c.allGoods ? Json::array() : idsFrom(c.count));
            EXPECT_EQ(body.at("points").at("select_goods_type"), c.allGoods ? 0 : 1);
            EXPECT_EVENTUALLY(outcome->closed);
            expectSavedToast();
        } else {
            // No polling is needed: the refusal comes from the page itself and its toast is there
            // once save() has processed the events.
            EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("货品不能超过999个")});
            EXPECT_EQ(top(), page);
            EXPECT_EQ(text(Field::Share), QStringLiteral("20"));
            // Reading and saving share this path, so a count of 1 rules out a post that has
            // started but not yet been recorded by the server.
            EXPECT_EQ(startedTo(QStringLiteral("mall/points/config")), 1); // the GET alone
            // A refused save does not close the page, so the test has to leave it before the next
            // case.
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
        // Resets the count that openWith compares with 1 and that the refused case checks above.
        started.clear();
    }
}

// The goods picker: leaving it without a list keeps the old list under the new scope; a list it
// answers replaces the page's.
TEST_F(PointsInfoPageTest, GoodsPickerAnswerReplacesTheList)
{
    ASSERT_NE(openWith(ruleWith({{"select_goods_type", 1}}), Json::array({4, 5})), nullptr);
    choose("pointsGoods", 2);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    // Going back without a value is how the picker is left with no list. The scope was already
    // switched to 2 by the choice, and it stays so.
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);
    settle();
    EXPECT_EQ(valueOf("pointsGoods"), QStringLiteral("添加不参与货品，已选2款"));
    EXPECT_EQ(page->rule().selectGoodsType, 2);
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{4, 5}));

    choose("pointsGoods", 1);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    // The new ids share nothing with 4 and 5, so a merge of both lists would show 5 goods where a
    // replacement shows 3.
    Routes::inst().back(QVariant::fromValue(QList<qint64>{7, 8, 9}));
    EXPECT_EVENTUALLY(top() == page);
    settle();
    EXPECT_EQ(valueOf("pointsGoods"), QStringLiteral("添加参与货品，已选3款"));
    save();
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    EXPECT_EQ(posted().first().at("goods_id_list"), Json::array({7, 8, 9}));
    expectSavedToast();
}

// Before the rule has arrived "保存" sends nothing and the page stays; a refused save leaves the
// page open with everything typed, and a second "保存" while one is on its way sends nothing.
TEST_F(PointsInfoPageTest, NoSaveBeforeTheRuleAndARefusedSaveKeepsThePage)
{
    // Holding the answer back freezes the page in its state before loading. openWith cannot be
    // used for this, since it waits until the rule is loaded.
    StandinServer::Reply held = StandinServer::Reply::json(ok(ruleWith({})));
    held.held = true;
    server.on("GET", "mall/points/config", [held](const StandinServer::Request &) { return held; });
    page = open<PointsInfoPage>({}, [&](PointsInfoPage *) { return server.heldCount() == 1; });
    ASSERT_NE(page, nullptr);
    save();
    EXPECT_EQ(top(), page);
    // With no rule yet, the fields show the page's own starting values. The switch tells the two
    // states apart: it is off here, while the rule on its way has status 1.
    EXPECT_EQ(text(Field::Months), QStringLiteral("12"));
    EXPECT_EQ(text(Field::Share), QStringLiteral("20"));
    EXPECT_FALSE(page->findChild<FSwitch *>(QStringLiteral("pointsStatus"))->value());
    server.releaseHeld();
    EXPECT_EVENTUALLY(page->loaded());
    settle();
    // Checked after the rule has arrived, so this also shows that the early save was not kept and
    // sent later.
    EXPECT_TRUE(posted().isEmpty());

    StandinServer::Reply refused = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "积分规则保存失败"}});
    // The refusal is held so that the first save is still unanswered when the second is tried.
    // This answer takes the place of the accepting one from SetUp.
    refused.held = true;
    server.on("POST", "mall/points/config", [refused](const StandinServer::Request &) { return refused; });
    type(Field::Share, QStringLiteral("35"));
    save();
    // The first post must have reached the server before the second key press; otherwise the two
    // would not overlap as intended.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    save();
    settle();
    server.releaseHeld();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("积分规则保存失败")));
    settle();
    // One post in total: the second key press added none, neither while the first was pending nor
    // after its answer.
    EXPECT_EQ(posted().size(), 1);
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(text(Field::Share), QStringLiteral("35"));
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("保存成功！")));
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
}

// Customers: the levels chosen in the dialog become "tp_list" and the shown names; "全部客户"
// empties "tp_list" and keeps the levels for the next opening of the dialog.
TEST_F(PointsInfoPageTest, ChosenLevelsBecomeTheCustomerList)
{
    ASSERT_NE(openWith(ruleWith({})), nullptr);
    choose("pointsCustomers", 1);
    pickLevel(QStringLiteral("批发价"));
    EXPECT_EVENTUALLY(page->rule().tpList == QStringLiteral("3"));
    EXPECT_EQ(valueOf("pointsCustomers"), QStringLiteral("批发价"));
    choose("pointsCustomers", 0);
    // The list is optional, and one without a value would not equal an empty string, so this asks
    // for a list that is present and empty.
    EXPECT_EQ(page->rule().tpList, QString());
    EXPECT_EQ(valueOf("pointsCustomers"), QStringLiteral("全部客户"));
    choose("pointsCustomers", 1);
    pickLevel(QStringLiteral("零售价")); // the kept 批发价 stays ticked
    // Either order of the two ids is accepted. The order the page holds is kept in the next line,
    // and the posted string must match it exactly.
    EXPECT_EVENTUALLY(page->rule().tpList == QStringLiteral("1,3") || page->rule().tpList == QStringLiteral("3,1"));
    const QString chosen = page->rule().tpList.value_or(QString());
    save();
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    EXPECT_EQ(QString::fromStdString(posted().first().at("points").at("tp_list").get<std::string>()), chosen);
    expectSavedToast();
}

// Typing into a field of an earning row chooses that row, keeping the focus in the field.
TEST_F(PointsInfoPageTest, TypingIntoARowChoosesIt)
{
    ASSERT_NE(openWith(ruleWith({})), nullptr);
    EXPECT_TRUE(ticked("pointsMoneyBox"));
    // The loaded rule earns per money, so this typing alone has to switch the type from "y" to "d"
    // without a click on the bill box.
    type(Field::BillPoints, QStringLiteral("7"));
    settle();
    EXPECT_EQ(page->rule().bonusType, QStringLiteral("d"));
    EXPECT_TRUE(ticked("pointsBillBox"));
    EXPECT_FALSE(ticked("pointsMoneyBox"));
    EXPECT_EQ(QApplication::focusWidget(), line(Field::BillPoints));
    QTest::keyClick(line(Field::BillPoints), Qt::Key_End); // past the select-all of the focus
    typeText(line(Field::BillPoints), QStringLiteral("5"));
    // The second key press must extend the text: "7" becomes "75". Had the switch of rows moved
    // the focus or rewritten the field, the digits would not add up like this.
    EXPECT_EQ(text(Field::BillPoints), QStringLiteral("75"));
    save();
    EXPECT_EVENTUALLY(posted().size() == 1);
    ASSERT_EQ(posted().size(), 1);
    EXPECT_EQ(posted().first().at("points").at("bonus_points"), 75);
    // The bill count was never typed, so it is saved as 0 and not as the 100 that was loaded for
    // the money row.
    EXPECT_EQ(posted().first().at("points").at("bonus_total"), 0);
    expectSavedToast();
}
