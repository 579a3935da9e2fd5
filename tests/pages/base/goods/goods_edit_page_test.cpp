#include "pages/base/goods/goods_edit_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/base_field.h"
#include "support/default_goods_setup.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"

#include <QLineEdit>

namespace {

Json goodsRow(qint64 id, const char *name)
{
    return Json{{"id", id}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", name}, {"code", "B-01"}};
}

Json loadedGoods()
{
    return Json::array({Json{{"id", 31},
                             {"name", "保温杯"},
                             {"code", "B-01"},
                             {"barcode", "690123"},
                             {"unit_id", 10},
                             {"unit_name", "个"},
                             {"unit_type", 0},
                             {"unit_default_spec_id", 100},
                             {"class_id", 4},
                             {"class_name", "杯具"},
                             {"status", 1},
                             {"spec", {{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}}},
                             {"price",
                              {{{"spec_id", 100}, {"price_level_id", 1}, {"price", 12.5}},
                               {{"spec_id", 100}, {"price_level_id", 3}, {"price", 8.0}}}}}});
}

} // namespace

// The editor floating over a desktop window, against the stand-in; the firm has one default unit
// "个" with the package 100, the default class 5 and the price levels 1 (sales) and 3 (purchase).
class GoodsEditPageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::optional<GoodsListData> result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        BaseField::resetForTest();
        Firm::data.modifyGoods = true;
        Firm::config->defaultPriceLevelId = 1;
        setDefaultGoodsUnitAndClass();
        Firm::priceLevelList = {level(1, "S", "零售价"), level(3, "P", "进货价")};
        server.onJson("GET", "base/goods/duplicate_check", ok());
        // Stored pictures are named after the logged-in firm.
        useFirmId(42);
    }

    static void useFirmId(std::optional<qint64> id)
    {
        Session s = session();
        s.firmId = id;
        setSession(std::move(s));
    }

    void TearDown() override
    {
        BillScreenFixture::TearDown();
        useFirmId(std::nullopt);
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
        BaseField::resetForTest();
    }

    static PriceLevelData level(qint64 id, const char *type, const char *name)
    {
        PriceLevelData l;
        l.id = id;
        l.type = QString::fromLatin1(type);
        l.name = QString::fromUtf8(name);
        return l;
    }

    // Opens the editor through its opener and keeps what it answers; the outcome is shared with
    // the awaiting coroutine, which may outlive the fixture.
    GoodsEditPage *open(std::optional<qint64> goodsId, std::optional<qint64> classId = std::nullopt)
    {
        outcome = std::make_shared<Outcome>();
        run(goodsId, classId, outcome);
        GoodsEditPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    static QCoro::Task<void> run(std::optional<qint64> goodsId, std::optional<qint64> classId,
                                 std::shared_ptr<Outcome> out)
    {
        out->result = co_await GoodsEditPage::edit(goodsId, classId);
        out->closed = true;
    }

    TextEditor *field(const QString &key) const
    {
        auto *item = visible<ItemEditor>(QStringLiteral("goodsField_") + key);
        return item ? item->editor() : nullptr;
    }

    void retype(const QString &key, const QString &text) const
    {
        TextEditor *e = field(key);
        ASSERT_NE(e, nullptr) << key.toStdString();
        click(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }

    // Types a price into a cell of the matrix (column from 1, row from 1) as the user does.
    void typePrice(int column, int row, const QString &text) const
    {
        auto *grid = visible<GridEditor>(QStringLiteral("goodsPrices"));
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(column, row).center());
        ASSERT_NE(grid->cellEditor(), nullptr);
        QWidget *cell = grid->cellEditor()->field();
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cell, Qt::Key_Backspace);
        typeText(cell, text);
    }

    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }
    void esc() const
    {
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : Routes::inst().navigatorKey()->top();
        QTest::keyClick(target, Qt::Key_Escape);
    }

    QString classText() const
    {
        auto *value = visible<QLabel>(QStringLiteral("goodsClass"));
        return value ? value->text() : QString();
    }

    QString titleText() const
    {
        for (QLabel *l : root()->findChildren<QLabel *>())
            if (l->isVisible() && (l->text() == QStringLiteral("添加货品") || l->text() == QStringLiteral("货品详情")))
                return l->text();
        return QString();
    }

    std::shared_ptr<Outcome> outcome;
};

// A new goods starts in the class it was given, takes its code, name and prices as typed, is
// posted, and the opener gets the server's record with the default package's prices and the
// chosen class and unit names.
TEST_F(GoodsEditPageTest, NewGoodsIsPostedAndAnsweredWithItsPricesAndNames)
{
    server.onJson("GET", "base/goods_class/list", ok(Json::array({Json{{"id", 8}, {"name", "杯具"}, {"par_id", 2}}})));
    server.onJson("POST", "base/goods/info", ok(goodsRow(55, "玻璃杯")));
    GoodsEditPage *page = open(std::nullopt, 8);
    ASSERT_NE(page, nullptr);
    // The class it was given shows once it has loaded.
    EXPECT_EVENTUALLY(classText() == QStringLiteral("杯具"));
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("添加货品"));
    // The code comes first in the built-in field order, so a new goods starts there.
    EXPECT_EVENTUALLY(field(QStringLiteral("货号")) && field(QStringLiteral("货号"))->field()->hasFocus());

    retype(QStringLiteral("货号"), QStringLiteral("A-7"));
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    typePrice(1, 1, QStringLiteral("9.5"));
    typePrice(2, 1, QStringLiteral("4"));
    shot(QStringLiteral("erp-goods-edit-page-new"));
    altS();

    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(server.requestsTo("base/goods/info").size(), 1);
    const Json body = server.requestsTo("base/goods/info").first().bodyJson();
    EXPECT_EQ(server.requestsTo("base/goods/info").first().method, QStringLiteral("POST"));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["name"], "玻璃杯");
    EXPECT_EQ(body["code"], "A-7");
    EXPECT_EQ(body["class_id"], 8);
    EXPECT_EQ(body["unit_id"], 10);
    // The shown matrix's title column holds a cell in every row too; it is no level and not sent.
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 9.5}, {"3", 4.0}}}}));
    EXPECT_EQ(body["price"], 9.5); // the default level's price of the default package

    ASSERT_TRUE(outcome->result.has_value());
    const GoodsListData &saved = *outcome->result;
    EXPECT_EQ(saved.id.get(), 55);
    EXPECT_EQ(saved.name, QStringLiteral("玻璃杯"));
    EXPECT_EQ(saved.className, QStringLiteral("杯具"));
    EXPECT_EQ(saved.unitName, QStringLiteral("个"));
    ASSERT_TRUE(saved.price.has_value());
    ASSERT_EQ(saved.price->size(), 2);
    EXPECT_EQ((*saved.price)[0].priceId, 1);
    EXPECT_EQ((*saved.price)[0].price, 9.5);
    EXPECT_EQ((*saved.price)[1].priceId, 3);
    EXPECT_EQ((*saved.price)[1].price, 4.0);
    EXPECT_TRUE((*saved.price)[0].priceName.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("玻璃杯保存成功!"));
    EXPECT_EQ(ui->toasts.last().durationMs, 1000);
}

// The model's checks stop a save without a name; nothing is sent and the page stays with what
// was typed. A refused save shows the server's message and answers nothing either.
TEST_F(GoodsEditPageTest, CheckedOrRefusedSaveKeepsThePageAndWhatWasTyped)
{
    server.onJson("POST", "base/goods/info", Json{{"retCode", -1}, {"msg", "货号重复"}, {"data", nullptr}});
    GoodsEditPage *page = open(std::nullopt);
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("货号"), QStringLiteral("A-7"));
    altS();
    EXPECT_EVENTUALLY(ui->toasts.size() >= 1);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("货品名称不能为空！"));
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());

    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    altS();
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("货号重复")));
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(field(QStringLiteral("品名"))->text(), QStringLiteral("玻璃杯"));
    EXPECT_EQ(field(QStringLiteral("货号"))->text(), QStringLiteral("A-7"));
}

// An edited goods shows what the server holds, and its save changes that goods: PUT with its id
// and the prices as loaded unless typed over.
TEST_F(GoodsEditPageTest, EditedGoodsLoadsAndIsPutWithItsId)
{
    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    server.onJson("GET", "base/unit/spec_list",
                  ok(Json::array({Json{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}})));
    server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
    server.onJson("PUT", "base/goods/info", ok(goodsRow(31, "保温杯 大")));
    GoodsEditPage *page = open(31);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    EXPECT_EVENTUALLY(titleText() == QStringLiteral("货品详情"));
    EXPECT_EQ(field(QStringLiteral("条码"))->text(), QStringLiteral("690123"));
    EXPECT_FALSE(field(QStringLiteral("货号"))->field()->hasFocus());
    shot(QStringLiteral("erp-goods-edit-page-edit"));

    retype(QStringLiteral("品名"), QStringLiteral("保温杯 大"));
    typePrice(2, 1, QStringLiteral("7"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(server.requestsTo("base/goods/info").size(), 2);
    const auto put = server.requestsTo("base/goods/info").last();
    EXPECT_EQ(put.method, QStringLiteral("PUT"));
    const Json body = put.bodyJson();
    EXPECT_EQ(body["id"], 31);
    EXPECT_EQ(body["name"], "保温杯 大");
    EXPECT_EQ(body["class_id"], 4);
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"1", 12.5}, {"3", 7.0}}}}));
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(outcome->result->id.get(), 31);
    EXPECT_EQ(outcome->result->className, QStringLiteral("杯具"));
}

// A goods that could not be loaded is never saved over the stored one.
TEST_F(GoodsEditPageTest, GoodsThatFailedToLoadIsNotSaved)
{
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "没有找到"}, {"data", nullptr}});
    GoodsEditPage *page = open(31);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(!server.requestsTo("base/goods/info").isEmpty());
    QTest::qWait(50);
    retype(QStringLiteral("品名"), QStringLiteral("新名字"));
    altS();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("货品信息没有加载，不能保存")));
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 1); // only the load
    EXPECT_TRUE(server.requestsTo("base/goods/duplicate_check").isEmpty());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
}

// Leaving: a new goods with a typed name or code asks first; an edited goods closes at once.
// Either way the opener gets nothing.
TEST_F(GoodsEditPageTest, LeavingAsksOnlyForATypedNewGoodsAndAnswersNothing)
{
    GoodsEditPage *page = open(std::nullopt);
    ASSERT_NE(page, nullptr);
    // Nothing typed: no question.
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_FALSE(outcome->result.has_value());

    page = open(std::nullopt);
    ASSERT_NE(page, nullptr);
    retype(QStringLiteral("品名"), QStringLiteral("玻璃杯"));
    ui->answerConfirm(false);
    esc();
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认放弃输入的内容吗？"));
    QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    ui->answerConfirm(true);
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.has_value());

    server.onJson("GET", "base/goods/info", ok(loadedGoods()));
    server.onJson("GET", "base/unit/spec_list", ok(Json::array()));
    server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
    page = open(31);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("保温杯"));
    esc();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(ui->confirms.size(), 2);
    EXPECT_FALSE(outcome->result.has_value());
}

// The route table opens the editor by name with its arguments.
TEST_F(GoodsEditPageTest, ArgumentsAreReadFromAMap)
{
    const auto both = GoodsEditPage::Args::fromVariant(QVariantMap{{"goodsId", 31}, {"classId", 8}});
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(both->goodsId, 31);
    EXPECT_EQ(both->classId, 8);
    const auto none = GoodsEditPage::Args::fromVariant(QVariant());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->goodsId.has_value());
    EXPECT_FALSE(GoodsEditPage::Args::fromVariant(QVariantMap{{"goodsId", "x"}}).ok());
    EXPECT_FALSE(GoodsEditPage::Args::fromVariant(QStringLiteral("31")).ok());
}
