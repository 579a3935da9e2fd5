#include "pages/bill/cart/bill_select_combo_page.h"

#include "pages/base/combo/combo_goods_info_page.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/text/super_rich_text.h"

#include "pages/bill/cart/phone_cart_page_fixture.h"

#include <QMap>

namespace {

// The two variants here, 1 and 2, are the ones member() refers to by spec_id. `batch` sets
// batch_state, which decides whether the goods can end up with a batch entry on a bill line.
Json goodsInfo(qint64 id, bool batch = false)
{
    return Json{{"id", id},
                {"default_spec_id", 0},
                {"default_spec_name", ""},
                {"code", ("G" + QString::number(id)).toStdString()},
                {"name", ("货品" + QString::number(id)).toStdString()},
                {"price", 10.0},
                {"unit_name", "件"},
                {"batch_state", batch},
                {"spec", Json::array({Json{{"id", 1}, {"name", "大"}, {"unit_rate", 1.0}},
                                      Json{{"id", 2}, {"name", "小"}, {"unit_rate", 1.0}}})}};
}

// `qty` is the quantity inside one combo, so the bill receives it times the chosen count. Type 0
// comes out as line kind 2 in billLines(), while type 1 stays 1. Any specId other than 1 is named
// as the second variant, so pass only 1 or 2 to agree with goodsInfo().
Json member(qint64 goodsId, qint64 specId, double qty, qint64 type = 0)
{
    return Json{{"id", goodsId},
                {"code", ("G" + QString::number(goodsId)).toStdString()},
                {"name", ("货品" + QString::number(goodsId)).toStdString()},
                {"spec_id", specId},
                {"spec_name", specId == 1 ? "大" : "小"},
                {"qty", qty},
                {"unit_rate", 1.0},
                {"type", type}};
}

// `qty` is the number of pieces in one combo and feeds the footer's quantity total; `count` is the
// number of goods. Neither is derived from `members`, so a test may give a combo members that do
// not add up to them.
Json combo(qint64 id, const QString &code, double qty, qint64 count)
{
    return Json{{"id", id},
                {"code", code.toStdString()},
                {"name", ("套件" + QString::number(id)).toStdString()},
                {"create_time", "2026-03-01 10:00:00"},
                {"status", 1},
                {"combo_names", "货品甲,货品乙"},
                {"combo_count", count},
                {"qty", qty}};
}

// The combo page of a bill over the stand-in: combos 1 ("C1", 5 pieces of 2 goods) and 2
// ("C2", 3 pieces of 1 goods), members per combo as the test sets them (a combo without members
// is refused), goods data of every goods (goods 30 tracks batches).
class BillSelectComboPageTest : public PhoneCartPageFixture
{
protected:
    void SetUp() override
    {
        PhoneCartPageFixture::SetUp();
        // Both pages need a route: the add button of the combo page opens ComboGoodsInfoPage,
        // which NewComboReloads depends on.
        Routes::setRoutes({routeOf<BillSelectComboPage>(), routeOf<ComboGoodsInfoPage>()});
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,审核")));
        bm.typeId = 1;
        bm.customer.id = 7;
        bm.setWarehouse(whse(1, QStringLiteral("总仓")));
        // The handler reads `combos` at the time of each request, so a combo appended later in a
        // test shows up only after the page loads the list again. The text matches any part of the
        // code and is case-sensitive; an absent or empty "q" returns every combo.
        server.on("GET", "base/goods/combo/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            Json rows = Json::array();
            for (const Json &c : combos)
                if (q.isEmpty() || QString::fromStdString(c["code"].get<std::string>()).contains(q))
                    rows.push_back(c);
            return StandinServer::Reply::json(ok(rows));
        });
        server.on("GET", "base/goods/combo/detail", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("combo_id")).toLongLong();
            // A combo without an entry gets a non-zero style retCode of -1 instead of an empty
            // list, which is how tests make fetching the members fail.
            if (!members.contains(id))
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "套件不存在"}});
            return StandinServer::Reply::json(ok(members.value(id)));
        });
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            // Only goods 30 is reported as batch-tracked, so a test that needs batches has to use
            // that id.
            return StandinServer::Reply::json(ok(Json::array({goodsInfo(id, id == 30)})));
        });
    }

    BillSelectComboPage *open(bool expand = false)
    {
        // The page gets a pointer to the fixture's bill, so after saving the result is read
        // straight from `bm`.
        BillSelectComboPage *page = openPage<BillSelectComboPage>({&bm, expand});
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->listProvider->itemCount.has_value() &&
                              editor(page, 1) != nullptr);
        return page;
    }

    // Returns null when the combo has no visible row, which tests use to see that a search
    // filtered it out. Hidden rows are skipped, so a row that still exists as a widget but is not
    // shown does not count.
    static QtyEditor *editor(BillSelectComboPage *page, qint64 comboId)
    {
        for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("comboRow")))
            if (row->isVisible() && row->property("comboId").toLongLong() == comboId)
                return row->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
        return nullptr;
    }
    // The editor is dereferenced without a check, so the combo must be listed at that moment; the
    // same holds for minus().
    void plus(BillSelectComboPage *page, qint64 comboId) { tap(editor(page, comboId)->plusButton()); }
    void minus(BillSelectComboPage *page, qint64 comboId) { tap(editor(page, comboId)->minusButton()); }

    static QString footer(BillSelectComboPage *page) { return page->totals()->plainText(); }

    // Each goods line of the bill as "goods id/kind: variant=qty (batch code=qty) ...", in bill order.
    QStringList billLines() const
    {
        QStringList out;
        for (const auto &line : bm.goodsList) {
            QString text = QStringLiteral("%1/%2:").arg(line->id.value_or(0)).arg(line->type);
            for (const auto &sku : line->itemList) {
                // A SKU or goods without an id is printed as 0, so a missing id shows up in the
                // comparison instead of going unnoticed.
                text += QStringLiteral(" %1=%2").arg(sku->skuId(0).value_or(0)).arg(sku->qty);
                for (const auto &batch : sku->batchs)
                    text += QStringLiteral(" (batch'%1'=%2)").arg(batch->code).arg(batch->qty);
            }
            out << text;
        }
        return out;
    }

    QList<Json> combos{combo(1, QStringLiteral("C1"), 5, 2), combo(2, QStringLiteral("C2"), 3, 1)};
    QMap<qint64, Json> members;
};

struct MembersCase
{
    // Becomes the last part of the test name, so it has to be unique within the suite and contain
    // only characters GoogleTest accepts in names.
    const char *name;
    Json members;
    QStringList lines; // in bill order: the phone puts a new line first
};

class ComboMembers : public BillSelectComboPageTest, public ::testing::WithParamInterface<MembersCase>
{
};

// Consecutive members of one goods share its line, a goods coming again later gets a line of its
// own, and a second member of the same SKU replaces the quantity of the first.
TEST_P(ComboMembers, MakeLinesWithSetQuantities)
{
    members.insert(1, GetParam().members);
    BillSelectComboPage *page = open();
    ASSERT_NE(page, nullptr);
    // Two taps make the count 2, so each expected quantity is twice the member's own. In "AAB" the
    // second variant of goods 10 has 2 per combo and ends as 4; in "SameSkuTwiceReplaces" the
    // later 3 wins over the 2 and gives 6, not 10.
    plus(page, 1);
    plus(page, 1);
    EXPECT_EQ(page->chosenCount(1), 2);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(closedWith(), QVariant(true));
    EXPECT_EQ(billLines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ComboMembers,
    ::testing::Values(
        MembersCase{"AAB",
                    Json::array({member(10, 1, 1), member(10, 2, 2), member(20, 1, 1, 1)}),
                    {QStringLiteral("20/1: 1=2"), QStringLiteral("10/2: 1=2 2=4")}},
        MembersCase{"ABA",
                    Json::array({member(10, 1, 1), member(20, 1, 1), member(10, 1, 1)}),
                    {QStringLiteral("10/2: 1=2"), QStringLiteral("20/2: 1=2"), QStringLiteral("10/2: 1=2")}},
        MembersCase{
            "SameSkuTwiceReplaces", Json::array({member(10, 1, 2), member(10, 1, 3)}), {QStringLiteral("10/2: 1=6")}}),
    [](const auto &info) { return std::string(info.param.name); });

struct BatchCase
{
    const char *name;
    qint64 billType;
    // Passed to the page when it opens. It separates the two rows of bill type 11: with true the
    // quantity goes to a batch, with false it does not.
    bool expand;
    bool toBatch;
};

class ComboBatchSide : public BillSelectComboPageTest, public ::testing::WithParamInterface<BatchCase>
{
};

// A batch-tracked member goes to a batch without a code where the bill brings goods into stock,
// else it is a plain SKU quantity.
TEST_P(ComboBatchSide, DecidesWhereTheQuantityGoes)
{
    const BatchCase &c = GetParam();
    // SetUp() registers a configuration for bill type 1 only, so the other types need theirs
    // before the page opens.
    Firm::billConfigList.insert(c.billType, billConfig(c.billType, QStringLiteral("草稿,审核")));
    bm.typeId = c.billType;
    bm.setWarehouseEx(whse(2, QStringLiteral("成品仓")));
    members.insert(1, Json::array({member(30, 1, 2)}));
    BillSelectComboPage *page = open(c.expand);
    ASSERT_NE(page, nullptr);
    plus(page, 1);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(pageClosed());
    // The empty quotes in the batch text stand for the empty batch code. The SKU quantity is 2 in
    // both outcomes; only the batch entry beside it differs.
    EXPECT_EQ(billLines(),
              QStringList{c.toBatch ? QStringLiteral("30/2: 1=2 (batch''=2)") : QStringLiteral("30/2: 1=2")});
}

INSTANTIATE_TEST_SUITE_P(Rows, ComboBatchSide,
                         ::testing::Values(BatchCase{"Purchase", 1, false, true}, BatchCase{"Sale", 4, false, false},
                                           BatchCase{"AssemblyFinished", 11, true, true},
                                           BatchCase{"AssemblyRaw", 11, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The footer counts the touched combos of a quantity; the counts stay through searches, which
// send the text as "q" (none when empty) with status 1; backing out leaves the bill unchanged.
TEST_F(BillSelectComboPageTest, FooterAndCountsSurviveSearches)
{
    BillSelectComboPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("pageTitle"))->text(), QStringLiteral("单据1"));
    const StandinServer::Request first = server.requestsTo(QStringLiteral("base/goods/combo/list")).first();
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("status")), QStringLiteral("1"));
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("30"));
    EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(footer(page), QStringLiteral("　套件款数：0\n　货品款数：0\n　货品数量：0"));
    // An untouched combo shows the prompt text instead of a 0.
    EXPECT_EQ(editor(page, 1)->shownText(), QStringLiteral("输入"));

    plus(page, 1);
    plus(page, 1);
    // Combo 2 goes up and back to 0 but stays touched, so the footer still counts two combos. The
    // quantity is 2 × 5 + 0 × 3 = 10.
    plus(page, 2);
    minus(page, 2);
    EXPECT_EQ(footer(page), QStringLiteral("　套件款数：2\n　货品款数：8\n　货品数量：10"));
    EXPECT_EQ(editor(page, 1)->shownText(), QStringLiteral("2"));
    grab(page, QStringLiteral("bill_select_combo_page.png"));

    tap(page->searchButton());
    answerInput(QStringLiteral("C2"));
    // The old rows may still be visible right after the input is answered, so the wait includes
    // combo 1 disappearing and not just the end of loading.
    EXPECT_EVENTUALLY(!page->loading && editor(page, 1) == nullptr && editor(page, 2) != nullptr);
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("base/goods/combo/list")).last().query.queryItemValue(QStringLiteral("q")),
        QStringLiteral("C2"));
    EXPECT_EQ(page->searchText(), QStringLiteral("C2"));
    // A typed count replaces the count; minus may take it below 0.
    tap(editor(page, 2)->textArea());
    answerInput(QStringLiteral("3"));
    // The typed 3 gives 2 × 5 + 3 × 3 = 19. Combo 1 still contributes its 10 although the search
    // hides its row, so the totals do not depend on the visible rows.
    EXPECT_EVENTUALLY_EQ(footer(page), QStringLiteral("　套件款数：2\n　货品款数：8\n　货品数量：19"));
    tap(page->searchButton());
    answerInput(QString());
    EXPECT_EVENTUALLY(!page->loading && editor(page, 1) != nullptr);
    EXPECT_FALSE(
        server.requestsTo(QStringLiteral("base/goods/combo/list")).last().query.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(editor(page, 1)->shownText(), QStringLiteral("2"));
    EXPECT_EQ(editor(page, 2)->shownText(), QStringLiteral("3"));
    // Four steps down from 3 end at -1, which shows that the count is not clamped at 0.
    for (int i = 0; i < 4; ++i)
        minus(page, 2);
    EXPECT_EQ(page->chosenCount(2), -1);

    Routes::inst().back();
    EXPECT_EVENTUALLY(pageClosed());
    // Going back without a result yields an invalid QVariant, whereas saving closes with true.
    // Counts were still set at this point, so the empty bill shows that they are not written to it
    // before saving.
    EXPECT_FALSE(closedWith().isValid());
    EXPECT_TRUE(bm.goodsList.isEmpty());
}

// Nothing chosen cannot be saved; a combo whose members cannot be had adds nothing while the
// others are added, also one set back to 0 (its lines with quantity 0).
TEST_F(BillSelectComboPageTest, EmptySelectionAndFailedMembers)
{
    // Combo 1 deliberately gets no members, so its detail request is the one that fails.
    members.insert(2, Json::array({member(20, 1, 1)}));
    BillSelectComboPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有添加任何货品及数量，无法下单")));
    EXPECT_FALSE(pageClosed());
    // The empty selection is refused before any members are requested.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/goods/combo/detail")).isEmpty());

    plus(page, 1);
    plus(page, 2);
    minus(page, 2);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(closedWith(), QVariant(true));
    const QList<StandinServer::Request> asked = server.requestsTo(QStringLiteral("base/goods/combo/detail"));
    // Combo 2 is asked for although its count is back to 0, hence two requests. The assertion also
    // guards the at(0) access below.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).query.queryItemValue(QStringLiteral("combo_id")), QStringLiteral("1"));
    // The failed combo 1 leaves no line and does not stop the save; the line of goods 20 has
    // quantity 1 × 0 = 0.
    EXPECT_EQ(billLines(), QStringList{QStringLiteral("20/2: 1=0")});
}

// A combo saved in the editor reloads the list; leaving the editor unsaved does not.
TEST_F(BillSelectComboPageTest, NewComboReloads)
{
    BillSelectComboPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto loads = [this] { return server.requestsTo(QStringLiteral("base/goods/combo/list")).size(); };
    const qsizetype before = loads();
    tap(page->addButton());
    EXPECT_EVENTUALLY(qobject_cast<ComboGoodsInfoPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    // Gives a reload that was queued on return the chance to run, so that the unchanged request
    // count means something.
    QApplication::processEvents();
    EXPECT_EQ(loads(), before);

    // Added to the server's data before the editor closes, because the row for combo 3 can appear
    // only through a new list request.
    combos.append(combo(3, QStringLiteral("C3"), 2, 1));
    tap(page->addButton());
    EXPECT_EVENTUALLY(qobject_cast<ComboGoodsInfoPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    GoodsComboData made;
    made.id = 3;
    // Handing back a GoodsComboData value is what marks the editor as saved; the plain back()
    // above carried none. Nothing is sent to the server by the test itself, so the value only has
    // to be there to trigger the reload.
    Routes::inst().back(QVariant::fromValue(made));
    EXPECT_EVENTUALLY(editor(page, 3) != nullptr);
    // Exactly one more request, so a save must not load the list twice.
    EXPECT_EQ(loads(), before + 1);
}

} // namespace
