#include "pages/base/combo/combo_goods_select_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "support/goods_catalogue.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

// One SKU row of "base/goods/list" with "expand_sku".
Json skuRow(qint64 goodsId, const char *name, std::optional<qint64> sizeId = std::nullopt, const char *size = "",
            double rate = 1)
{
    return Json{{"id", goodsId},
                {"code", "G" + std::to_string(goodsId)},
                {"name", name},
                {"photo", ""},
                {"def_price", 9.5},
                {"spec_id", 100 + goodsId},
                {"spec_name", "个"},
                {"color_id", 7},
                {"color_name", "红"},
                {"size_id", sizeId ? Json(*sizeId) : Json(nullptr)},
                {"size_name", size},
                {"unit_rate", rate},
                {"type", 0}};
}

GoodsListData record(const Json &row)
{
    Result<GoodsListData> r = GoodsListData::fromJson(row);
    EXPECT_TRUE(r.ok());
    return r ? *r : GoodsListData{};
}

} // namespace

// The member selector floating over a desktop window, against the stand-in's goods list.
class ComboGoodsSelectPageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::optional<QList<GoodsListData>> result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The catalogue a page of "page_size" at a time, searched by "q" in the code or the name.
        server.on("GET", "base/goods/list", [this](const StandinServer::Request &r) {
            return StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r)));
        });
    }

    ComboGoodsSelectPage *open(QList<GoodsListData> start, qsizetype rows)
    {
        outcome = std::make_shared<Outcome>();
        run(std::move(start), outcome);
        EXPECT_EVENTUALLY((page = qobject_cast<ComboGoodsSelectPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (!page)
            return nullptr;
        // The search delays run when the test says so.
        page->schedule = [this](int ms, std::function<void()> fn) {
            EXPECT_EQ(ms, 200);
            delays << std::move(fn);
        };
        EXPECT_EVENTUALLY(!page->loading && page->listData.size() == rows);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    static QCoro::Task<void> run(QList<GoodsListData> start, std::shared_ptr<Outcome> out)
    {
        out->result = co_await ComboGoodsSelectPage::select(std::move(start));
        out->closed = true;
    }

    void runDelays()
    {
        const QList<std::function<void()>> due = std::exchange(delays, {});
        for (const auto &fn : due)
            fn();
        QApplication::processEvents();
    }

    // The quantity editor of a row once the rows drawn last are shown.
    QtyEditor *qtyOf(int row) const
    {
        EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboSelectQty")).size() == page->listData.size());
        const QList<QtyEditor *> all = shown<QtyEditor>(QStringLiteral("comboSelectQty"));
        return row < all.size() ? all.at(row) : nullptr;
    }

    void plus(int row)
    {
        QtyEditor *q = qtyOf(row);
        ASSERT_NE(q, nullptr) << row;
        click(q->plusButton());
        QApplication::processEvents();
    }

    void typeQty(int row, const QString &text)
    {
        QtyEditor *q = qtyOf(row);
        ASSERT_NE(q, nullptr) << row;
        click(q->textArea());
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputDialog")) != nullptr);
        auto *field = qobject_cast<QLineEdit *>(visible<TextEditor>(QStringLiteral("inputField"))->field());
        ASSERT_NE(field, nullptr);
        field->selectAll();
        typeText(field, text);
        click(visible(QStringLiteral("inputOk")));
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputDialog")) == nullptr);
        QApplication::processEvents();
    }

    QStringList queries() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo("base/goods/list"))
            out << (r.query.hasQueryItem("q") ? r.query.queryItemValue("q") : QStringLiteral("<none>"));
        return out;
    }

    std::vector<Json> catalogue;
    std::shared_ptr<Outcome> outcome;
    ComboGoodsSelectPage *page = nullptr;
    QList<std::function<void()>> delays;
};

// Quantities per SKU: "+" and a typed quantity add a new SKU once and then change that entry; a
// SKU already in the combo shows its quantity with "−"; sizes tell SKUs apart; "保存" hands back
// the starting entries first, then the SKUs in the order they were first changed.
TEST_F(ComboGoodsSelectPageTest, QuantitiesMakeOneEntryPerSku)
{
    catalogue = {skuRow(1, "牛奶"), skuRow(2, "面包"), skuRow(3, "衬衫", 31, "M"), skuRow(3, "衬衫", 32, "L"),
                 skuRow(4, "咖啡", std::nullopt, "", 12)};
    GoodsListData kept = record(catalogue[4]);
    kept.qty = 2;
    ASSERT_NE(open({kept}, 5), nullptr);

    // The SKU in the combo: its quantity, and "−" offered; a new one: the caption, no "−".
    EXPECT_EQ(qtyOf(4)->shownText(), QStringLiteral("2"));
    EXPECT_TRUE(qtyOf(4)->minusButton()->isVisible());
    EXPECT_EQ(qtyOf(0)->shownText(), QStringLiteral("输入"));
    EXPECT_FALSE(qtyOf(0)->minusButton()->isVisible());
    EXPECT_EQ(shown<QLabel>(QStringLiteral("comboSelectSku")).at(4)->text(), QStringLiteral("个/红 (12:1)"));
    shot(QStringLiteral("erp-combo-goods-select-page"));

    for (int i = 0; i < 3; ++i)
        plus(0);
    typeQty(1, QStringLiteral("0"));
    plus(3);
    plus(2);
    click(qtyOf(4)->minusButton());
    QApplication::processEvents();

    const QList<GoodsListData> &sel = page->selection();
    ASSERT_EQ(sel.size(), 5);
    EXPECT_EQ(qtyOf(0)->shownText(), QStringLiteral("3"));
    EXPECT_TRUE(qtyOf(0)->minusButton()->isVisible());

    click(visible(QStringLiteral("comboSelectSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    struct Expected
    {
        qint64 id;
        std::optional<qint64> sizeId;
        double qty;
    };
    const Expected expected[] = {{4, std::nullopt, 1}, {1, std::nullopt, 3}, {2, std::nullopt, 0}, {3, 32, 1}, {3, 31, 1}};
    ASSERT_EQ(outcome->result->size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const GoodsListData &g = outcome->result->at(i);
        EXPECT_EQ(g.id.get(), expected[i].id);
        EXPECT_EQ(g.sizeId, expected[i].sizeId);
        EXPECT_EQ(g.qty, expected[i].qty);
    }
    EXPECT_EQ(outcome->result->at(0).unitRate, 12);
}

// "保存" hands back the starting selection when nothing changed, and stays with a toast when
// there is nothing to hand back; leaving by the back action hands back nothing.
TEST_F(ComboGoodsSelectPageTest, SaveHandsBackTheSelectionOrWarns)
{
    catalogue = {skuRow(1, "牛奶"), skuRow(2, "面包")};
    GoodsListData kept = record(catalogue[1]);
    kept.qty = 4;
    ASSERT_NE(open({kept}, 2), nullptr);
    click(visible(QStringLiteral("comboSelectSave")));
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(*outcome->result, QList<GoodsListData>{kept});

    ASSERT_NE(open({}, 2), nullptr);
    click(visible(QStringLiteral("comboSelectSave")));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有选择任何货品")));
    EXPECT_FALSE(outcome->closed);
    plus(0); // changed, then left without "保存"
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.has_value());
}

// Typing fast sends one request, for the last text, once it rested; emptying the field lists
// everything again at once, without "q". The goods names show where the text was found.
TEST_F(ComboGoodsSelectPageTest, SearchWaitsForTheTypingToRest)
{
    catalogue = {skuRow(1, "牛奶abc"), skuRow(2, "面包")};
    ASSERT_NE(open({}, 2), nullptr);
    const auto first = server.requestsTo("base/goods/list").first().query;
    EXPECT_EQ(first.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(first.queryItemValue("page_size"), QStringLiteral("20"));
    EXPECT_EQ(first.queryItemValue("expand_sku"), QStringLiteral("true"));

    QWidget *field = page->searchField()->field();
    click(field);
    typeText(field, QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(delays.size(), 3);
    EXPECT_EQ(queries(), QStringList{"<none>"}) << "nothing is sent while the typing goes on";
    runDelays();
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 1);
    EXPECT_EQ(queries(), (QStringList{"<none>", "abc"}));
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("comboSelectName")) != nullptr);
    if (auto *name = visible<SuperRichText>(QStringLiteral("comboSelectName")))
        EXPECT_EQ(name->text(), QStringLiteral("G1牛奶┋abc┋"));

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EVENTUALLY(queries().size() == 3);
    EXPECT_EQ(queries().last(), QStringLiteral("<none>"));
    runDelays();
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 2);
    QTest::qWait(50);
    EXPECT_EQ(queries().size(), 3) << "the rested delays find the text already listed";
}

// The SKU rows of one goods share one heading, also when they arrive on two pages.
TEST_F(ComboGoodsSelectPageTest, GoodsHeadingSpansPages)
{
    for (qint64 id = 1; id <= 19; ++id)
        catalogue.push_back(skuRow(id, "货"));
    catalogue.push_back(skuRow(20, "衬衫", 31, "M"));
    catalogue.push_back(skuRow(20, "衬衫", 32, "L"));
    ASSERT_NE(open({}, 20), nullptr);
    page->loadListData(); // the end of the list was reached
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 21);
    EXPECT_EVENTUALLY(shown<QLabel>(QStringLiteral("comboSelectSku")).size() == 21);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("comboSelectGoods")).size(), 20);
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("page"), QStringLiteral("2"));
}
