/*
 * Tests the editor for spend-and-save schemes, from typing and clicking through to the JSON it
 * sends. The fixture swaps in three price levels and canned server answers; its helpers then find
 * a tier by index, type into its fields, choose from list sheets and save by keyboard. The tests
 * check the toasts, the shown texts and the recorded bodies: a new scheme goes out by POST, a
 * loaded one by PUT. The firm's level list is static, so it is shared beyond one test and has to
 * be put back.
 */
#include "pages/mall/promote/reach_info_page.h"

#include "model/firm.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/shop_editor_fixture.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/card/ex_tile.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QDate>
#include <QLabel>

namespace {

// GET, POST and PUT share this path, so bodies() tells them apart by method.
const QString kInfo = QStringLiteral("mall/reach/info");

// A scheme's tp_list names levels by id: with the three built in SetUp, "1,3" reads as the first
// and the third.
PriceLevelData level(qint64 id, const QString &name, const QString &type)
{
    PriceLevelData l;
    l.firmId = 42;
    l.id = id;
    l.name = name;
    l.sys = false;
    l.type = type;
    return l;
}

// Wraps data in the success envelope, retCode 0. The data may be a bare id, as for saves, or an
// object or array, as for reads.
Json answer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

class ReachInfoPageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        // Kept because the assignment below overwrites a static that outlives this test.
        m_levels = Firm::priceLevelList;
        Firm::priceLevelList = {level(1, QStringLiteral("零售价"), "R"), level(2, QStringLiteral("进货价"), "P"),
                                level(3, QStringLiteral("批发价"), "S")};
        // A new scheme gets id 77, so a test can see that the id in the result came from the
        // answer.
        server.onJson("POST", kInfo, answer(77));
        server.onJson("PUT", kInfo, answer(5));
    }
    void TearDown() override
    {
        // Restored before the base is torn down, the reverse of SetUp.
        Firm::priceLevelList = m_levels;
        ShopEditorFixture::TearDown();
    }

    ReachInfoPage *openNew() { return openScreen(new ReachInfoPage); }

    // Alt+S goes to the top widget, so the editor has to be on top: a picker or sheet must be
    // closed first.
    void save() { QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier); }

    QWidget *tier(int index) const { return visible(QStringLiteral("reachTier%1").arg(index)); }
    // Counts upwards from 0 until a number is missing, so it relies on the visible tiers being
    // numbered without gaps. After the middle of three is deleted, the last must have become
    // number 1, or this would give 1 instead of 2.
    int tierCount() const
    {
        int n = 0;
        while (tier(n))
            ++n;
        return n;
    }
    // The field names repeat from tier to tier, so the search stays inside one tier. The result is
    // null when the tier is missing or the named child is of another type.
    template <class T> T *inTier(int index, const char *name) const
    {
        QWidget *t = tier(index);
        return t ? t->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Replaces the text as a user would: focus, select all, delete, type. The assert leaves only
    // this helper, so a test calling it carries on after a null row.
    void typeInto(ItemEditor *row, const QString &text)
    {
        ASSERT_NE(row, nullptr);
        QWidget *field = row->editor()->field();
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }
    // Waits for the new tier, so calls in a row each start from a settled count.
    void addTier()
    {
        const int before = tierCount();
        click(visible(QStringLiteral("reachAddTier")));
        EXPECT_EVENTUALLY_EQ(tierCount(), before + 1);
    }
    // Fills tier index's threshold and benefit.
    void fill(int index, const QString &reach, const QString &reduce)
    {
        // A null QString skips the field, which is how a tier is left incomplete. An empty but
        // non-null string would clear it instead.
        if (!reach.isNull())
            typeInto(inTier<ItemEditor>(index, "reachThreshold"), reach);
        if (!reduce.isNull())
            typeInto(inTier<ItemEditor>(index, "reachBenefit"), reduce);
    }
    QString titleOf(ItemEditor *row) const
    {
        // The title box may contain the label or be the label itself. findChild looks only at
        // descendants, so the second case needs the cast below.
        auto *label = row ? row->titleBox()->findChild<QLabel *>() : nullptr;
        if (!label && row && qobject_cast<QLabel *>(row->titleBox()))
            label = qobject_cast<QLabel *>(row->titleBox());
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString valueOf(const char *name) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        return item && item->valueText() ? item->valueText()->plainText() : QStringLiteral("<none>");
    }
    // index counts from 0 in the list the row offers. The helper returns once the list is gone; a
    // page or sheet that the choice opens is for the caller to wait for.
    void pick(const char *name, int index)
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        click(item->valueArea());
        ShowListWidget *sheet = nullptr;
        // The lookup sits inside the waited condition, so each try searches again and sheet ends
        // up pointing at the list found.
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        click(sheet->items().at(index));
        EXPECT_EVENTUALLY(visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
    }
    QList<Json> bodies(const char *method) const { return server.bodiesTo(QString::fromLatin1(method), kInfo); }

    QList<PriceLevelData> m_levels;
};

// Two saves are refused first, one without any tier and one with an empty tier, and neither may
// reach the server. The scheme's name stays empty throughout and does not stop the save.
TEST_F(ReachInfoPageTest, NewSchemeIsCheckedThenPostedWithItsTierAndDays)
{
    openNew();
    save();
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("没有设置任何满减方式，不能保存")));
    addTier();
    save();
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("第1种满减方式输入不完整！\n不能保存")));
    EXPECT_TRUE(bodies("POST").isEmpty());
    grabTo(QStringLiteral("reach_info_new"));

    fill(0, QStringLiteral("100"), QStringLiteral("10"));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(bodies("POST").size(), 1);
    const Json body = bodies("POST").first();
    QStringList keys;
    // Collects the keys in the order they are sent; an alphabetically sorted object would put
    // goods_id_list first.
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"id", "reach", "goods_id_list"}));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["goods_id_list"], Json::array());
    const Json &r = body["reach"];
    EXPECT_TRUE(r["id"].is_null());
    EXPECT_EQ(r["name"], "");
    EXPECT_EQ(r["status"], 1);
    EXPECT_EQ(r["select_goods_type"], 0);
    EXPECT_EQ(r["repeat_other_promote"], false);
    EXPECT_EQ(r["tp_list"], "");
    // The default period runs from today's first second to the last second 30 days on: opened on
    // 2026-05-10, it ends on 2026-06-09 at 23:59:59. The same clock helper supplies the expected
    // day.
    const QDate now = TimeUtils::now().date();
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = now.addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(r["begin_date"], (today + QStringLiteral(" 00:00:00")).toStdString());
    EXPECT_EQ(r["end_date"], (last + QStringLiteral(" 23:59:59")).toStdString());
    // Compared as text because the number format matters here: as JSON values, 100 and 100.0 would
    // be equal.
    EXPECT_EQ(QString::fromStdString(writeJsonText(r["reach"])),
              QStringLiteral(R"([{"reach":100.0,"reach_type":"y","reduce":10.0,"reduce_type":"y"}])"));
    const auto saved = routeResult<ReachInfoData>(outcome->result);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->id, 77);
    EXPECT_TRUE(toastShown(QStringLiteral("保存成功！")));
}

TEST_F(ReachInfoPageTest, TiersSwitchKindNameTheIncompleteOneAndDeleteAfterConfirming)
{
    openNew();
    for (int i = 0; i < 3; ++i)
        addTier();
    fill(0, QStringLiteral("100"), QStringLiteral("10"));
    // The second tier gets no benefit. The message counts tiers from 1, so index 1 is reported as
    // number 2.
    fill(1, QStringLiteral("200"), QString());
    fill(2, QStringLiteral("3"), QStringLiteral("8.5"));
    save();
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("第2种满减方式输入不完整！\n不能保存")));

    // The third tier by pieces and as a discount.
    click(inTier<CheckBoxList>(2, "reachCondition")->item(1));
    EXPECT_EVENTUALLY_EQ(titleOf(inTier<ItemEditor>(2, "reachThreshold")), QStringLiteral("满多少件"));
    click(inTier<CheckBoxList>(2, "reachWay")->item(1));
    EXPECT_EVENTUALLY_EQ(titleOf(inTier<ItemEditor>(2, "reachBenefit")), QStringLiteral("打几折"));
    EXPECT_EQ(inTier<ItemEditor>(2, "reachBenefit")->editor()->hintText(), QStringLiteral("示例：输入8代表8折"));
    grabTo(QStringLiteral("reach_info_tiers"));

    // No keeps all three; yes takes out the second.
    const struct
    {
        bool confirm;
        int left;
    } answers[] = {{false, 3}, {true, 2}};
    // The refusal comes first, while all three tiers are there; both rounds press delete on index
    // 1.
    for (const auto &a : answers) {
        SCOPED_TRACE(a.confirm);
        click(inTier<QWidget>(1, "reachDeleteTier"));
        EXPECT_EQ(question(), QStringLiteral("确认删除当前满减方式吗？"));
        answerQuestion(a.confirm);
        EXPECT_EVENTUALLY_EQ(tierCount(), a.left);
    }
    // The incomplete tier is gone, so this save passes, and the former third tier is sent as the
    // second.
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(bodies("POST").size(), 1);
    EXPECT_EQ(QString::fromStdString(writeJsonText(bodies("POST").first()["reach"]["reach"])),
              QStringLiteral(R"([{"reach":100.0,"reach_type":"y","reduce":10.0,"reduce_type":"y"},)"
                             R"({"reach":3.0,"reach_type":"j","reduce":8.5,"reduce_type":"d"}])"));
}

TEST_F(ReachInfoPageTest, LoadedSchemeShowsItsLevelsAndGoodsAndSendsWhatItRead)
{
    // The goods are not part of this answer; the editor reads their ids from the separate id_list
    // path, which is why two come back in goods_id_list.
    server.onJson(
        "GET", kInfo,
        answer(Json{
            {"begin_date", "2026-05-01 00:00:00"},
            {"create_time", "2026-04-30 10:00:00"},
            {"end_date", "2026-05-31 23:59:59"},
            {"firm_id", 42},
            {"id", 5},
            {"name", "五月满减"},
            {"reach", Json::array({Json{{"reach", 200}, {"reach_type", "y"}, {"reduce", 20}, {"reduce_type", "y"}}})},
            {"select_goods_type", 2},
            {"status", 0},
            {"tp_list", "1,3"},
            {"user_id", 8}}));
    server.onJson("GET", "mall/reach/id_list", answer(Json::array({11, 12})));
    // The stored scheme without stacking sends it as null until the box is used.
    const struct
    {
        const char *name;
        int clicks;
        // What the body must hold for stacking: null when the box was never touched, false once it
        // was ticked and unticked, although both look the same on screen.
        Json stack;
    } cases[] = {{"untouched", 0, nullptr}, {"ticked and unticked", 2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(new ReachInfoPage({.id = 5}));
        EXPECT_EVENTUALLY_EQ(valueOf("reachCustomers"), QStringLiteral("零售价,  批发价"));
        EXPECT_EVENTUALLY_EQ(valueOf("reachGoods"), QStringLiteral("添加不参与货品，已选2款"));
        EXPECT_EQ(visible<ItemEditor>(QStringLiteral("reachName"))->editor()->text(), QStringLiteral("五月满减"));
        EXPECT_FALSE(visible<ExCheckBox>(QStringLiteral("reachStack"))->value());
        if (c.clicks == 0)
            grabTo(QStringLiteral("reach_info_loaded"));
        // The first click ticks the box, the second unticks it. Waiting for the value after each
        // keeps the clicks from running together.
        for (int i = 0; i < c.clicks; ++i) {
            click(visible<ExCheckBox>(QStringLiteral("reachStack"))->box());
            EXPECT_EVENTUALLY_EQ(visible<ExCheckBox>(QStringLiteral("reachStack"))->value(), i == 0);
        }
        // The server still holds the first case's PUT, so the second is judged by the increase and
        // reads the last body.
        const qsizetype before = bodies("PUT").size();
        save();
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_EQ(bodies("PUT").size(), before + 1);
        const Json body = bodies("PUT").last();
        EXPECT_EQ(body["id"], 5);
        EXPECT_EQ(body["reach"]["repeat_other_promote"], c.stack);
        EXPECT_EQ(body["reach"]["tp_list"], "1,3");
        // The creation time, the user and the dates have to go back as they were read.
        EXPECT_EQ(body["reach"]["create_time"], "2026-04-30 10:00:00");
        EXPECT_EQ(body["reach"]["user_id"], 8);
        EXPECT_EQ(body["reach"]["begin_date"], "2026-05-01 00:00:00");
        EXPECT_EQ(body["reach"]["end_date"], "2026-05-31 23:59:59");
        EXPECT_EQ(body["goods_id_list"], Json::array({11, 12}));
    }
}

TEST_F(ReachInfoPageTest, CustomersAndGoodsChoices)
{
    openNew();
    addTier();
    fill(0, QStringLiteral("50"), QStringLiteral("5"));

    // The selector closed without a choice leaves all customers.
    pick("reachCustomers", 1);
    QWidget *close = nullptr;
    EXPECT_EVENTUALLY((close = visible(QStringLiteral("sheetClose"))) != nullptr);
    click(close);
    EXPECT_EVENTUALLY_EQ(valueOf("reachCustomers"), QStringLiteral("全部客户"));

    // The picker's answer replaces the goods; 1000 of them stop a scope-2 save, not a scope-0 one.
    QList<qint64> many;
    // One more than the 999 allowed.
    for (qint64 i = 1; i <= 1000; ++i)
        many << i;
    pick("reachGoods", 2);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    // Closes the picker with a ready-made answer, so no goods have to be picked by hand. It has to
    // carry a QList<qint64>, the type the picker itself answers with.
    Routes::inst().back(QVariant::fromValue(many));
    EXPECT_EVENTUALLY_EQ(valueOf("reachGoods"), QStringLiteral("添加不参与货品，已选1000款"));
    save();
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("货品不能超过999个")));
    EXPECT_TRUE(bodies("POST").isEmpty());

    // Leaving the picker keeps the list.
    pick("reachGoods", 1);
    // Choosing the entry already changed the scope; going back without an answer keeps that new
    // scope and the 1000 ids from before.
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY_EQ(valueOf("reachGoods"), QStringLiteral("添加参与货品，已选1000款"));

    pick("reachGoods", 0);
    EXPECT_EVENTUALLY_EQ(valueOf("reachGoods"), QStringLiteral("全部货品"));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(bodies("POST").size(), 1);
    // Under scope 0 the 1000 ids are neither counted against the limit nor sent: the list goes out
    // empty.
    EXPECT_EQ(bodies("POST").first()["goods_id_list"], Json::array());
    EXPECT_EQ(bodies("POST").first()["reach"]["tp_list"], "");
}

} // namespace
