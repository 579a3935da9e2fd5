#include "pages/base/goods/goods_list_filter.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"

namespace {

const QString kKey = QStringLiteral("multiGoodsListFilter");

// One type with two values. Widget names use positions, not ids: goodsFilterAttr_0_0 is value 61
// and goodsFilterAttr_0_1 is value 62, both of type 6.
Json attrAnswer()
{
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data",
                 Json::array({Json{{"type_id", 6},
                                   {"type_name", "材质"},
                                   {"attr_list", Json::array({Json{{"id", 61}, {"name", "棉"}},
                                                              Json{{"id", 62}, {"name", "麻"}}})}}})}};
}

AttrPackageData chosen(qint64 typeId, const char *typeName, qint64 id, const char *name)
{
    AttrPackageDataAttrList value;
    value.id = id;
    value.name = QString::fromUtf8(name);
    value.select = true;
    AttrPackageData type;
    type.typeId = typeId;
    type.typeName = QString::fromUtf8(typeName);
    type.attrList = {value};
    return type;
}

// The upper stock bound and the shelf choice stay at their defaults, so a value found there later
// must come from an edit in the panel.
GoodsListDrawerData someFilter()
{
    GoodsListDrawerData f;
    f.priceMap = Json{{"1", {{"min", "2"}, {"max", ""}}}};
    f.minStock = QStringLiteral("5");
    f.status = 1;
    f.attrList = {chosen(6, "材质", 61, "棉")};
    f.begDate = QDate(2026, 1, 1);
    f.endDate = QDate(2026, 2, 28);
    return f;
}

} // namespace

// The panel as a floating dialog over a desktop window; the firm has the price levels 1 and 3.
class GoodsListFilterTest : public BillScreenFixture
{
protected:
    // An empty result is also a valid answer, for a panel left without a filter, so closed is what
    // tells a finished wait from a pending one.
    struct Outcome
    {
        bool closed = false;
        std::optional<GoodsListDrawerData> result;
    };

    // The levels skip id 2, so the names goodsFilterPrice_1 and goodsFilterPrice_3 show that price
    // rows are named by level id, not by position.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        PriceLevelData sale;
        sale.id = 1;
        sale.name = QStringLiteral("零售价");
        PriceLevelData purchase;
        purchase.id = 3;
        purchase.name = QStringLiteral("进货价");
        Firm::priceLevelList = {sale, purchase};
        Prefs::getInstance().remove(kKey);
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        BillScreenFixture::TearDown();
    }

    // Each call makes a new Outcome, so a later case cannot see the closed flag of an earlier one.
    // QCoro starts the coroutine at once and lets it run on after the returned task is dropped.
    // Returns null if the panel never becomes visible, since the expectation does not stop the
    // test.
    QWidget *open(GoodsListDrawerData current)
    {
        outcome = std::make_shared<Outcome>();
        run(std::move(current), outcome);
        QWidget *panel = nullptr;
        EXPECT_EVENTUALLY((panel = visible(QStringLiteral("goodsListFilter"))) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return panel;
    }

    // Static and with parameters by value, because the coroutine outlives the call: its frame
    // holds the filter and a share of the Outcome, even after the fixture has moved on to another
    // one.
    static QCoro::Task<void> run(GoodsListDrawerData current, std::shared_ptr<Outcome> out)
    {
        // The result is written before the flag, so whoever sees closed set can read the result.
        out->result = co_await GoodsListFilter::show(std::move(current), kKey);
        out->closed = true;
    }

    ScopeEditor *scope(const QString &name) const { return visible<ScopeEditor>(name); }

    // Replaces the text the way a user would, by selecting all, deleting and typing. A failed
    // assertion here leaves only this helper, not the calling test.
    void retype(TextEditor *e, const QString &text) const
    {
        ASSERT_NE(e, nullptr);
        click(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }

    std::shared_ptr<Outcome> outcome;
};

// The panel shows the caller's filter at once; the attribute answer completes the opening by
// copying the caller's filter in again, over what was changed before it arrived. Applying writes
// the working copy: price ranges only for levels with a bound, the stock texts as typed, the
// choices, the chosen attribute values per type and the dates. Only applying leaves the
// remembered filter alone.
TEST_F(GoodsListFilterTest, ApplyingWritesTheWorkingCopyTheAttributeAnswerStartsFrom)
{
    server.on("GET", "base/attr/package", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(attrAnswer());
        r.held = true;
        return r;
    });
    // A level the firm no longer has and a type the server no longer knows go at the apply.
    GoodsListDrawerData current = someFilter();
    current.priceMap["9"] = Json{{"min", "1"}, {"max", "2"}};
    current.attrList.append(chosen(99, "旧", 990, "旧值"));
    open(current);
    ASSERT_NE(scope(QStringLiteral("goodsFilterStock")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("goodsFilterPrice_9")), nullptr);
    EXPECT_EQ(scope(QStringLiteral("goodsFilterStock"))->minEditor()->text(), QStringLiteral("5"));
    EXPECT_EQ(scope(QStringLiteral("goodsFilterPrice_1"))->minEditor()->text(), QStringLiteral("2"));
    EXPECT_EQ(scope(QStringLiteral("goodsFilterPrice_3"))->minEditor()->text(), QString());
    EXPECT_EQ(visible<DateSelector>(QStringLiteral("goodsFilterBegDate"))->value()->date(), QDate(2026, 1, 1));

    // These three edits, stock maximum 7, price minimum 8 and status 0, are made to be lost when
    // the answer arrives.
    retype(scope(QStringLiteral("goodsFilterStock"))->maxEditor(), QStringLiteral("7"));
    retype(scope(QStringLiteral("goodsFilterPrice_1"))->minEditor(), QStringLiteral("8"));
    click(visible(QStringLiteral("goodsFilterStatus0")));
    // One request still held proves that the edits above came before the answer.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    server.releaseHeld();
    // The value widgets are built from the answer, so seeing one means it has been handled and the
    // editors can be read again.
    EXPECT_EVENTUALLY(visible(QStringLiteral("goodsFilterAttr_0_1")) != nullptr);
    EXPECT_EQ(scope(QStringLiteral("goodsFilterStock"))->maxEditor()->text(), QString());
    EXPECT_EQ(scope(QStringLiteral("goodsFilterPrice_1"))->minEditor()->text(), QStringLiteral("2"));

    // Edits from here on follow the answer and must survive into the result.
    retype(scope(QStringLiteral("goodsFilterStock"))->maxEditor(), QStringLiteral("9"));
    retype(scope(QStringLiteral("goodsFilterPrice_3"))->maxEditor(), QStringLiteral("50"));
    click(visible(QStringLiteral("goodsFilterShelves1")));
    click(visible(QStringLiteral("goodsFilterAttr_0_1")));
    shot(QStringLiteral("erp-goods-list-filter"));
    click(visible(QStringLiteral("goodsFilterApply")));

    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    const GoodsListDrawerData &r = *outcome->result;
    // Level 9 is gone because the firm has only 1 and 3. Level 3 appears with just an upper bound,
    // and its missing bound is kept as an empty text.
    EXPECT_EQ(r.priceMap, (Json{{"1", {{"min", "2"}, {"max", ""}}}, {"3", {{"min", ""}, {"max", "50"}}}}));
    EXPECT_EQ(r.minStock, QStringLiteral("5"));
    EXPECT_EQ(r.maxStock, QStringLiteral("9"));
    EXPECT_EQ(r.status, 1); // the tap on "停用" before the answer was undone by it
    EXPECT_EQ(r.onShelves, 1);
    ASSERT_EQ(r.attrList.size(), 1);
    EXPECT_EQ(r.attrList[0].typeId, 6);
    EXPECT_EQ(r.attrList[0].typeName, QStringLiteral("材质"));
    ASSERT_EQ(r.attrList[0].attrList.size(), 2); // the record's 61 and the tapped 62
    EXPECT_EQ(r.attrList[0].attrList[0].id.get(), 61);
    EXPECT_EQ(r.attrList[0].attrList[1].id.get(), 62);
    EXPECT_TRUE(r.attrList[0].attrList[1].select);
    EXPECT_EQ(r.begDate, QDate(2026, 1, 1));
    EXPECT_EQ(r.endDate, QDate(2026, 2, 28));
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey).has_value());
}

// A panel closed before the attribute answer arrives only waits for its deletion: the late answer
// touches neither the panel nor the filter it edited, which the closed wait no longer holds.
TEST_F(GoodsListFilterTest, AnAttributeAnswerAfterTheCloseIsDropped)
{
    server.on("GET", "base/attr/package", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(attrAnswer());
        r.held = true;
        return r;
    });
    QPointer<QWidget> panel = open(someFilter());
    ASSERT_NE(panel, nullptr);
    // The request must be out before the close, otherwise there would be no late answer to test.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    click(visible(QStringLiteral("goodsFilterClose")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.has_value());
    server.releaseHeld();
    // Absence cannot be polled for, so the late answer gets a fixed number of event rounds to show
    // an effect.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(visible(QStringLiteral("goodsFilterAttr_0_0")), nullptr);
}

// How the panel closes decides the answer and the remembered filter.
TEST_F(GoodsListFilterTest, RememberResetAndCloseAnswerAndStoreAsTheyShould)
{
    server.onJson("GET", "base/attr/package", attrAnswer());
    enum class Stored
    {
        Current, // the panel's filter
        Gone,
        Kept, // what was stored before
    };
    // One way to leave the panel and what it must cause. rightPressTitle matters only when button
    // is set, as the null button is handled first.
    struct Case
    {
        const char *name;
        const char *button; // none: a tap beside the panel
        bool rightPressTitle;
        std::optional<GoodsListDrawerData> answer;
        Stored stored;
    };
    // What the panel holds after the tap on goodsFilterStatus0 in each case: the opening filter
    // with its status turned from 1 to 0.
    GoodsListDrawerData stopped = someFilter();
    stopped.status = 0;
    // Reset answers with a default filter, which is not the same as no answer: the caller gets a
    // value and the stored entry goes.
    const Case cases[] = {
        {"remember", "goodsFilterRemember", false, stopped, Stored::Current},
        {"reset", "goodsFilterReset", false, GoodsListDrawerData{}, Stored::Gone},
        {"close", "goodsFilterClose", false, std::nullopt, Stored::Kept},
        {"right_press_on_title", "goodsFilterTitle", true, std::nullopt, Stored::Kept},
        {"tap_outside", nullptr, false, std::nullopt, Stored::Kept},
    };
    const Json before = Json{{"status", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Prefs::getInstance().putObject(kKey, before));
        open(someFilter());
        // Tapping before the answer would be undone by it, and the remember case would then return
        // status 1 instead of 0.
        EXPECT_EVENTUALLY(visible(QStringLiteral("goodsFilterAttr_0_0")) != nullptr);
        // Something was changed before the panel was left.
        click(visible(QStringLiteral("goodsFilterStatus0")));
        // Without a button, the target is whatever child of the root lies at (20, 20), a point
        // beside the panel.
        QWidget *target = c.button ? visible(QString::fromLatin1(c.button)) : root()->childAt(QPoint(20, 20));
        ASSERT_NE(target, nullptr);
        // The click position is relative to the target, so the root point is mapped: for a target
        // at (0, 5) in the root, (20, 20) becomes (20, 15).
        if (!c.button)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root(), QPoint(20, 20)));
        else if (c.rightPressTitle)
            QTest::mouseClick(target, Qt::RightButton, {}, target->rect().center());
        else
            click(target);
        EXPECT_EVENTUALLY(outcome->closed);
        // Presence is compared first, so a missing or unexpected answer fails even though the
        // contents are compared only when both exist.
        EXPECT_EQ(outcome->result.has_value(), c.answer.has_value());
        if (outcome->result && c.answer)
            EXPECT_EQ(outcome->result->toJson(), c.answer->toJson());
        const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
        switch (c.stored) {
        case Stored::Current:
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, outcome->result->toJson());
            break;
        case Stored::Gone:
            EXPECT_FALSE(stored.has_value());
            break;
        case Stored::Kept:
            // An empty optional never equals a plain value, so this catches a removed entry as
            // well as a changed one.
            EXPECT_EQ(stored, before);
            break;
        }
        QApplication::processEvents();
    }
}
