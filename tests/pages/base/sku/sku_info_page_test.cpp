#include "pages/base/sku/sku_info_page.h"

#include "model/firm.h"
#include "pages/route_screen_fixture.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QLabel>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds a group with its values in the order given. A null id makes a group that has not been
// saved, while the values get their ids in either case.
SkuGroupData groupOf(std::optional<qint64> id, const char *name, std::vector<std::pair<qint64, const char *>> values)
{
    SkuGroupData g;
    g.groupId = id;
    g.groupName = QString::fromUtf8(name);
    for (const auto &[vid, vname] : values) {
        SkuGroupDataSkuList v;
        v.id = vid;
        v.name = QString::fromUtf8(vname);
        g.skuList << v;
    }
    return g;
}

} // namespace

// The group editor floating over a desktop window, opened as the lists open it, against the
// stand-in; the dialogs it asks are the real ones.
class SkuInfoPageTest : public RouteScreenFixture
{
protected:
    // The base fixture is set up first. Firm::config is dereferenced here, so it must exist by
    // then; the colour type name set on it matches the word in the title "输入颜色组名：" that the first
    // test expects.
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        Firm::config->colorTypeName = QStringLiteral("颜色");
    }

    // Hides the base's open template, hence the qualified call. The page counts as ready once its
    // first value field exists; the tests check the returned pointer for null before using it.
    SkuInfoPage *open(SkuInfoPage::Args args)
    {
        return RouteScreenFixture::open<SkuInfoPage>(std::move(args),
                                                     [](SkuInfoPage *page) { return page->valueField(0); });
    }
    // Gives no action, so the default of Args applies. A save from here goes out as POST, while
    // the one opened with EDIT below goes out as PUT.
    SkuInfoPage *openNew() { return open({.group = groupOf(std::nullopt, "未命名", {}), .typeId = 2, .typeName = QStringLiteral("颜色")}); }
    SkuInfoPage *openSaved()
    {
        return open({.group = groupOf(7, "常用", {{1, "红"}, {2, "绿"}, {3, "蓝"}}),
                     .action = InfoAction::EDIT,
                     .typeId = 2,
                     .typeName = QStringLiteral("颜色")});
    }

    // Reads the page's own list of fields, not the editors on screen. Tests that also read
    // valueField(i)->text() thereby check that the two agree.
    static QStringList texts(const SkuInfoPage *page)
    {
        QStringList out;
        for (const auto &f : page->fields())
            out << f.text;
        return out;
    }

    // Handling one event can post further ones, so several passes are made. This does not wait for
    // a timer to run out: whatever comes after a delay needs EXPECT_EVENTUALLY.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The focus is set before typing because the later Alt+S or Escape is sent to the focused
    // widget, so the key then starts from the field just typed into.
    static void typeInto(SkuInfoPage *page, int field, const QString &text)
    {
        QWidget *w = page->valueField(field)->field();
        w->setFocus();
        typeText(w, text);
    }

    // Opens the action sheet of a value and taps one of its buttons.
    void act(SkuInfoPage *page, int field, const char *button)
    {
        // Pending events run first, so that the field and its button are looked up after any
        // rebuild or move of the cells.
        settle();
        // The search starts at the field's parent, which ties the button to this value; the same
        // object name is used for the buttons of other fields.
        click(page->valueField(field)->parentWidget()->findChild<QWidget *>(QStringLiteral("skuValueAction")));
        QWidget *b = nullptr;
        // The assignment is part of the awaited condition, so b keeps the button found by the
        // check that succeeded.
        EXPECT_EVENTUALLY((b = visible(QString::fromLatin1(button))) != nullptr);
        click(b);
        // Waiting for the sheet to go keeps a later lookup by name from finding the old one while
        // it closes.
        EXPECT_EVENTUALLY(visible(QStringLiteral("skuValueSheet")) == nullptr);
        settle();
    }

    // Null while no confirmation is shown, which lets the same call serve to wait for a dialog and
    // to wait for its end.
    SuperRichText *question() const { return visible<SuperRichText>(QStringLiteral("confirmMessage")); }
    // Returns only after the dialog has gone or the wait has failed, so that a following
    // question() finds the next dialog and not the one just answered.
    void answer(bool yes)
    {
        EXPECT_EVENTUALLY(question() != nullptr);
        click(visible(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        EXPECT_EVENTUALLY(question() == nullptr);
        settle();
    }

    // Sends the key where a real key press would arrive, the focused widget inside the page. With
    // the focus elsewhere or nowhere, the page itself gets it.
    static void altS(SkuInfoPage *page)
    {
        QWidget *target = page->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : page;
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
    }

    // Saves a picture of the root window, and a second one with the suffix "-window" when the top
    // route lives in a window of its own, since grabbing the root would not include that.
    void keepShot(const QString &name) const
    {
        settle();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
        if (QWidget *top = Routes::inst().navigatorKey()->top(); top && top->window() != root())
            top->window()->grab().save(artefactPath(name + QStringLiteral("-window.png")));
    }
};

// A new group starts with four empty fields and its given name, the focus in the first field;
// saving it at once sends the name with an empty list and closes the editor with true.
TEST_F(SkuInfoPageTest, ANewGroupSavedAtOnceSendsAnEmptyList)
{
    server.onJson("POST", "base/sku/list", ok());
    SkuInfoPage *page = openNew();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fieldCount(), 4);
    EXPECT_EQ(texts(page), (QStringList{"", "", "", ""}));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("未命名"));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("skuGroupNameTitle"))->text(), QStringLiteral("输入颜色组名："));
    EXPECT_EVENTUALLY(QApplication::focusWidget() == page->valueField(0)->field());
    // The given name and the four empty fields do not count as a change.
    EXPECT_FALSE(page->changed());
    keepShot(QStringLiteral("erp-sku-info-page-new"));
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    const auto posts = sent("POST", "base/sku/list");
    ASSERT_EQ(posts.size(), 1);
    // The missing group id goes out as 0, and the four empty fields add no entries to "sku_list".
    EXPECT_EQ(posts[0].bodyJson(), (Json{{"type_id", 2},
                                         {"type_name", "颜色"},
                                         {"group_id", 0},
                                         {"group_name", "未命名"},
                                         {"sku_list", Json::array()}}));
}

// The grid grows from its end: the next action in one of the last two fields adds one, a tap on
// the last field adds one, and "+" adds two and puts the focus on the first of them 200 ms later.
TEST_F(SkuInfoPageTest, TheGridGrowsFromItsEnd)
{
    enum Act
    {
        Next,
        Tap,
        Plus
    };
    struct Case
    {
        const char *name;
        Act act;
        int field;
        int count;      // fields afterwards
        int focusAfter; // the field with the focus afterwards
    };
    // Counted from 0, the last two of four fields are 2 and 3. Next in field 2 gives 5 fields and
    // moves to 3, which was there before; Next in field 3 also gives 5 but moves to the new field
    // 4. A tap on field 3 adds one and keeps the focus. Plus goes from 4 to 6, with the focus on
    // 4; its field of -1 is never used as an index.
    const Case cases[] = {
        {"next in field 1 of 4 moves on", Next, 0, 4, 1}, {"next in field 3 of 4 adds one", Next, 2, 5, 3},
        {"next in field 4 of 4 adds one", Next, 3, 5, 4}, {"a tap on field 1 adds none", Tap, 0, 4, 0},
        {"a tap on the last field adds one", Tap, 3, 5, 3}, {"plus adds two", Plus, -1, 6, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SkuInfoPage *page = openNew();
        ASSERT_NE(page, nullptr);
        // The opening focus must have arrived before the step, or it could come late and take the
        // focus back to field 0.
        EXPECT_EVENTUALLY(QApplication::focusWidget() == page->valueField(0)->field());
        if (c.act == Next) {
            typeInto(page, c.field, QStringLiteral("红"));
            QTest::keyClick(page->valueField(c.field)->field(), Qt::Key_Return);
        } else if (c.act == Tap) {
            click(page->valueField(c.field)->field());
        } else {
            click(page->findChild<QWidget *>(QStringLiteral("skuAddValues")));
            // These checks come straight after the click, with no settling between, because they
            // must see the state before the timer fires.
            EXPECT_TRUE(page->addFocusTimer()->isActive());
            EXPECT_EQ(page->addFocusTimer()->interval(), SkuInfoPage::kAddFocusDelayMs);
            EXPECT_EQ(SkuInfoPage::kAddFocusDelayMs, 200);
            EXPECT_NE(QApplication::focusWidget(), page->valueField(c.focusAfter)->field()) << "not before the delay";
        }
        settle();
        // The count is compared without waiting, since the fields are added at once; the focus
        // below may come later and is awaited.
        EXPECT_EQ(page->fieldCount(), c.count);
        EXPECT_EVENTUALLY(QApplication::focusWidget() == page->valueField(c.focusAfter)->field());
        for (int i = 0; i < page->fieldCount(); ++i)
            EXPECT_NE(page->valueField(i), nullptr) << "field " << i << " is shown";
        if (c.act == Plus)
            keepShot(QStringLiteral("erp-sku-info-page-grown"));
        // Going back through the routes closes the editor without a question, even in the cases
        // where text was typed. Escape, tested further down, asks first.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// "置顶" on a saved value tells the server at once and moves the field first; "删除" empties it,
// and the save leaves it out. A value or group without an id moves nowhere and sends nothing;
// "返回" changes nothing.
TEST_F(SkuInfoPageTest, TheActionSheetMovesToTheTopOrEmptiesAValue)
{
    server.onJson("POST", "base/sku/top", ok());
    server.onJson("PUT", "base/sku/list", ok());
    SkuInfoPage *page = openSaved();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(texts(page), (QStringList{"红", "绿", "蓝"}));
    settle();
    // The sheet is opened by hand here because act() would tap a button at once, and the text
    // naming the chosen value has to be read while the sheet is open.
    click(page->valueField(2)->parentWidget()->findChild<QWidget *>(QStringLiteral("skuValueAction")));
    EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("skuValueChosen")) != nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("skuValueChosen"))->text(), QStringLiteral("你选择了：蓝"));
    keepShot(QStringLiteral("erp-sku-info-page-sheet"));
    click(visible(QStringLiteral("skuValueBack")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("skuValueSheet")) == nullptr);
    EXPECT_FALSE(page->changed());
    EXPECT_EQ(texts(page), (QStringList{"红", "绿", "蓝"}));

    act(page, 2, "skuValueTop");
    EXPECT_EVENTUALLY_EQ(sent("POST", "base/sku/top").size(), 1);
    EXPECT_EQ(sent("POST", "base/sku/top")[0].bodyJson(), (Json{{"id", 3}, {"type_id", 2}, {"group_id", 7}}));
    EXPECT_EQ(texts(page), (QStringList{"蓝", "红", "绿"}));
    EXPECT_EQ(page->valueField(0)->text(), QStringLiteral("蓝"));
    // The move counts as a change although the server has already been told of it.
    EXPECT_TRUE(page->changed());
    EXPECT_TRUE(sent("PUT", "base/sku/list").isEmpty()) << "before any save";

    // After the move, field 1 holds "红" with id 1. Deleting clears its text but keeps the field,
    // so "绿" stays at index 2 until the save.
    act(page, 1, "skuValueDelete");
    EXPECT_EQ(texts(page), (QStringList{"蓝", "", "绿"}));
    EXPECT_EQ(page->valueField(1)->text(), QString());
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(sent("PUT", "base/sku/list").size(), 1);
    // The list follows the new order. The emptied value with id 1 is absent altogether, not sent
    // with an empty name.
    EXPECT_EQ(sent("PUT", "base/sku/list")[0].bodyJson()["sku_list"],
              (Json::array({Json{{"id", 3}, {"name", "蓝"}}, Json{{"id", 2}, {"name", "绿"}}})));

    // A new value, and a saved value of a group without an id, stay where they are.
    server.clearRequests();
    struct Case
    {
        const char *name;
        SkuGroupData group;
        InfoAction action;
    };
    // Each case lacks one of the two ids: in the first the group has id 7 but the typed values
    // have none, in the second the values have ids but the group has none.
    const Case cases[] = {{"a value not saved", groupOf(7, "常用", {}), InfoAction::ADD},
                          {"a group not saved", groupOf(std::nullopt, "常用", {{1, "红"}, {2, "绿"}}), InfoAction::EDIT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        page = open({.group = c.group, .action = c.action, .typeId = 2, .typeName = QStringLiteral("颜色")});
        ASSERT_NE(page, nullptr);
        if (c.action == InfoAction::ADD) {
            typeInto(page, 0, QStringLiteral("红"));
            typeInto(page, 1, QStringLiteral("绿"));
        }
        act(page, 1, "skuValueTop");
        // Only the first two texts are compared, because a new group has further empty fields
        // behind them.
        EXPECT_EQ(texts(page).mid(0, 2), (QStringList{"红", "绿"}));
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
    // The requests were cleared before the loop, so the earlier move of "蓝" does not count here.
    EXPECT_TRUE(sent("POST", "base/sku/top").isEmpty());
}

// A long group: the cells of a value moved to the top move across the grid's blocks and all
// stay shown, in the new order.
TEST_F(SkuInfoPageTest, AValueOfALongGroupMovesToTheTopOverEveryCell)
{
    server.onJson("POST", "base/sku/top", ok());
    std::vector<std::pair<qint64, const char *>> values;
    std::vector<std::string> names;
    names.reserve(40);
    for (int i = 1; i <= 40; ++i)
        names.push_back("色" + std::to_string(i));
    // The pointers are taken in a second loop, once names is complete. A growing vector moves its
    // strings, and a short string may keep its characters inside the object, so a pointer taken
    // earlier could dangle. names must also live until groupOf has copied the texts.
    for (int i = 0; i < 40; ++i)
        values.emplace_back(i + 1, names[size_t(i)].c_str());
    SkuInfoPage *page = open({.group = groupOf(7, "长", values), .action = InfoAction::EDIT, .typeId = 2,
                              .typeName = QStringLiteral("颜色")});
    ASSERT_NE(page, nullptr);
    // The last field starts far down the grid and has to be scrolled into view before its action
    // button can be clicked.
    page->scrollController->scrollArea()->ensureWidgetVisible(page->valueField(39));
    act(page, 39, "skuValueTop");
    EXPECT_EVENTUALLY_EQ(sent("POST", "base/sku/top").size(), 1);
    settle();
    // After the move index 0 holds "色40" and index i holds "色i" for the rest, so the last one,
    // index 39, is "色39".
    QStringList expected{QStringLiteral("色40")};
    for (int i = 1; i <= 39; ++i)
        expected << QStringLiteral("色%1").arg(i);
    EXPECT_EQ(texts(page), expected);
    QStringList shown;
    for (int i = 0; i < 40; ++i) {
        TextEditor *field = page->valueField(i);
        ASSERT_NE(field, nullptr);
        // isVisibleTo ignores clipping by the scroll area, so fields scrolled out of sight pass as
        // long as neither they nor a parent below the page is hidden.
        EXPECT_TRUE(field->isVisibleTo(page)) << i;
        shown << field->text();
    }
    EXPECT_EQ(shown, expected);
    // Row by row, two to a row, as a short group.
    const QPoint first = page->valueField(0)->mapTo(page, QPoint());
    const QPoint second = page->valueField(1)->mapTo(page, QPoint());
    // With two to a row, even indices stand in the left column: 30 is in row 15 and 32 in row 16,
    // counted from 0. Mapping to the page makes positions comparable even where the cells have
    // different parents.
    const QPoint below = page->valueField(32)->mapTo(page, QPoint());
    const QPoint above = page->valueField(30)->mapTo(page, QPoint());
    EXPECT_EQ(first.y(), second.y());
    EXPECT_GT(second.x(), first.x());
    EXPECT_EQ(below.x(), first.x());
    EXPECT_GT(below.y(), above.y());
}

// Each value that another field repeats is asked about, so a pair is asked about twice; a "no"
// ends the save with nothing sent.
TEST_F(SkuInfoPageTest, EachRepeatedValueIsAskedAbout)
{
    server.onJson("POST", "base/sku/list", ok());
    struct Case
    {
        const char *name;
        // Given in the order of the questions; the length also says how many questions are
        // expected.
        std::vector<bool> answers;
        bool saved;
    };
    const Case cases[] = {{"no at the first", {false}, false},
                          {"no at the second", {true, false}, false},
                          {"yes to both", {true, true}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        SkuInfoPage *page = openNew();
        ASSERT_NE(page, nullptr);
        // "红" stands in fields 0 and 2, so it is asked about once for each of them. "绿" between
        // them is not repeated and raises no question.
        typeInto(page, 0, QStringLiteral("红"));
        typeInto(page, 1, QStringLiteral("绿"));
        typeInto(page, 2, QStringLiteral("红"));
        altS(page);
        for (bool yes : c.answers) {
            EXPECT_EVENTUALLY(question() != nullptr);
            EXPECT_EQ(question()->plainText(), QStringLiteral("红出现了重名，继续保存吗？"));
            answer(yes);
        }
        settle();
        // After a "no" at the first question the second must not follow, and after two answers
        // there must be no third.
        EXPECT_EQ(question(), nullptr) << "asked no more";
        if (c.saved) {
            EXPECT_EVENTUALLY(outcome->closed);
            ASSERT_EQ(sent("POST", "base/sku/list").size(), 1);
            // Agreeing keeps both copies as separate entries, in field order. New values go out
            // with a null id.
            EXPECT_EQ(sent("POST", "base/sku/list")[0].bodyJson()["sku_list"],
                      (Json::array({Json{{"id", nullptr}, {"name", "红"}}, Json{{"id", nullptr}, {"name", "绿"}},
                                    Json{{"id", nullptr}, {"name", "红"}}})));
        } else {
            EXPECT_TRUE(sent("POST", "base/sku/list").isEmpty());
            EXPECT_FALSE(outcome->closed);
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
    }
}

// A value a bill uses refuses the save with -1 and the bill: "删除失败" with "查看单据", which
// closes the editor and opens that bill; closing the dialog keeps the editor as typed. Any other
// refusal shows only its message.
TEST_F(SkuInfoPageTest, ARefusalNamingABillOffersToOpenIt)
{
    struct Case
    {
        const char *name;
        Json answer;
        const char *button; // of the dialog that shows
        bool closes;
        bool phone = false; // the phone layout opens the bill above the editor
    };
    // The "data" object names the bill: its id 70 and type_id 4 come back below as the route
    // arguments billId and typeId.
    const Json inUse{{"retCode", -1}, {"msg", "【红】已被┋XS-001┋使用"}, {"data", {{"id", 70}, {"type_id", 4}}}};
    const Case cases[] = {
        {"view the bill", inUse, "deleteFailView", true},
        {"view the bill on the phone", inUse, "deleteFailView", false, true},
        {"close the dialog", inUse, "deleteFailClose", false},
        {"another refusal", Json{{"retCode", -5}, {"msg", "分组名称太长"}}, "tipsButton", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Routes noted by an earlier case would spoil the checks below, which expect exactly one
        // route or none.
        ui->routes.clear();
        server.onJson("PUT", "base/sku/list", c.answer);
        SkuInfoPage *page = openSaved();
        ASSERT_NE(page, nullptr);
        // Emptying the first value leaves "", "绿", "蓝", the state that must still be there after a
        // refusal. The refusal itself is fixed by the case and does not depend on what is sent.
        act(page, 0, "skuValueDelete");
        altS(page);
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY((button = visible(QString::fromLatin1(c.button))) != nullptr);
        if (QString::fromLatin1(c.button).startsWith(u"deleteFail")) {
            EXPECT_EQ(visible<QLabel>(QStringLiteral("deleteFailTitle"))->text(), QStringLiteral("删除失败"));
            // The "┋" marks around the bill number in the server's message do not appear in the
            // dialog's text.
            EXPECT_EQ(visible<SuperRichText>(QStringLiteral("deleteFailMsg"))->plainText(), QStringLiteral("【红】已被XS-001使用"));
            if (c.closes)
                keepShot(QStringLiteral("erp-sku-info-page-in-use"));
        } else {
            EXPECT_EQ(visible<QLabel>(QStringLiteral("tipsContent"))->text(), QStringLiteral("分组名称太长"));
            EXPECT_EQ(visible(QStringLiteral("deleteFailView")), nullptr);
        }
        // The layout is switched for the click alone, so the editor and its dialog have opened in
        // desktop mode in the phone case too. Settling before the switch back lets the click's
        // work finish in the chosen mode.
        ENV::desktopMode = !c.phone;
        click(button);
        settle();
        // Restored before the first ASSERT that follows, since a failing ASSERT leaves the test at
        // once and would carry the phone layout into later tests.
        ENV::desktopMode = true;
        if (c.phone) {
            EXPECT_FALSE(outcome->closed);
            ASSERT_EQ(ui->routes.size(), 1);
            EXPECT_EQ(ui->routes[0].name, QStringLiteral("BillInfoPage"));
            EXPECT_EQ(ui->routes[0].arguments.toMap(), (QVariantMap{{"typeId", 4}, {"billId", 70}}));
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        } else if (c.closes) {
            EXPECT_EVENTUALLY(outcome->closed);
            // Closing in favour of the bill gives no result, unlike the true that follows a
            // completed save.
            EXPECT_FALSE(outcome->result.isValid());
            ASSERT_EQ(ui->routes.size(), 1);
            EXPECT_EQ(ui->routes[0].name, QStringLiteral("BillForm"));
            EXPECT_EQ(ui->routes[0].arguments.toMap(), (QVariantMap{{"typeId", 4}, {"billId", 70}}));
        } else {
            EXPECT_FALSE(outcome->closed);
            EXPECT_TRUE(ui->routes.isEmpty());
            EXPECT_EQ(texts(page), (QStringList{"", "绿", "蓝"})) << "kept as typed";
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
    }
}

// Leaving asks only after a change, of a value or of the name; "返回" stays, the other answer
// leaves without a result.
TEST_F(SkuInfoPageTest, LeavingAsksOnlyAfterAChange)
{
    struct Case
    {
        const char *name;
        int field; // typed into; -1: the name, -2: nothing
        // Null when no question is expected; otherwise true presses the confirm button and leaves,
        // false presses the cancel button and stays.
        std::optional<bool> answer;
        bool leaves;
    };
    const Case cases[] = {{"nothing typed", -2, std::nullopt, true},
                          {"a value typed, stay", 1, false, false},
                          {"a value typed, leave", 1, true, true},
                          {"the name typed, leave", -1, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SkuInfoPage *page = openSaved();
        ASSERT_NE(page, nullptr);
        // With -2 neither branch runs, so the page is left exactly as it opened.
        if (c.field >= 0)
            typeInto(page, c.field, QStringLiteral("x"));
        else if (c.field == -1)
            typeText(page->nameField()->field(), QStringLiteral("x"));
        QWidget *target = QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : page;
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        if (c.answer) {
            EXPECT_EVENTUALLY(question() != nullptr);
            EXPECT_EQ(question()->plainText(), QStringLiteral("确认放弃输入的内容吗？"));
            EXPECT_EQ(visible<QAbstractButton>(QStringLiteral("cancelButton"))->text(), QStringLiteral("返回"));
            answer(*c.answer);
        } else {
            EXPECT_EQ(question(), nullptr);
        }
        if (c.leaves) {
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_FALSE(outcome->result.isValid());
        } else {
            // Extra passes give a wrongly started close the chance to show before the page is
            // checked to be still open and on top.
            settle();
            EXPECT_FALSE(outcome->closed);
            EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
    }
}

// Opened by name, the group editor reads its arguments from a map and refuses one it cannot use.
TEST(SkuInfoPageArgs, AMapIsReadAndABadOneRefused)
{
    SkuGroupData group;
    group.groupId = 4;
    group.groupName = QStringLiteral("常用");
    // The action is given by its name as a string, and the group as a SkuGroupData wrapped in a
    // QVariant.
    const QVariantMap good{{QStringLiteral("group"), QVariant::fromValue(group)},
                           {QStringLiteral("action"), QStringLiteral("EDIT")},
                           {QStringLiteral("type_id"), 1},
                           {QStringLiteral("type_name"), QStringLiteral("尺码")}};
    const Result<SkuInfoPage::Args> read = SkuInfoPage::Args::fromVariant(good);
    // Stops the test on a refusal, since value() below is meaningful only for a successful result.
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().group.groupId, 4);
    EXPECT_EQ(read.value().action, InfoAction::EDIT);
    EXPECT_EQ(read.value().typeId, 1);
    EXPECT_EQ(read.value().typeName, QStringLiteral("尺码"));

    // The last two use type_id 2, the type the page tests open with, and differ in what goes
    // beside it: an action name that is not accepted, and a plain string where a SkuGroupData
    // belongs.
    const struct
    {
        const char *name;
        QVariant arguments;
    } bad[] = {
        {"no map", QVariant(7)},
        {"no type", QVariantMap{{QStringLiteral("type_name"), QStringLiteral("颜色")}}},
        {"unknown type", QVariantMap{{QStringLiteral("type_id"), 3}}},
        {"unknown mode", QVariantMap{{QStringLiteral("type_id"), 2}, {QStringLiteral("action"), QStringLiteral("COPY")}}},
        {"group no record", QVariantMap{{QStringLiteral("type_id"), 2}, {QStringLiteral("group"), QStringLiteral("常用")}}},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        // Only the refusal itself is checked, not the error that comes with it.
        EXPECT_FALSE(SkuInfoPage::Args::fromVariant(c.arguments).ok());
    }
}
