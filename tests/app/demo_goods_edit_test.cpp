/*
 * Drives the goods editor with simulated clicks and keys, then checks the saved goods twice: in
 * the value the awaited route gives back and in the record table. The page is opened from a
 * coroutine whose result lands in a shared optional, which the test watches after Alt+S. Fields
 * are found by object name and filled through typeInto, while the price goes into a cell of the
 * unit grid.
 */
#include "app/demo_fixture.h"

#include "model/base_field.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/select_unit_widget.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// The demo firm's admin opens the goods editor through the route table as its openers do, types a
// new goods and saves it; the demo service keeps it.
class DemoGoodsEditTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        DemoFixture::TearDown();
        BaseField::resetForTest();
    }

    TextEditor *goodsField(GoodsEditPage *page, const char *key) const
    {
        // The key is UTF-8 because the field names are Chinese. Hidden items of the same name are
        // passed over, and null means none is visible, which lets a wait poll this lookup.
        for (auto *item : page->findChildren<ItemEditor *>(QStringLiteral("goodsField_") + QString::fromUtf8(key)))
            if (item->isVisible())
                return item->editor();
        return nullptr;
    }

    void typeInto(TextEditor *editor, const QString &text) const
    {
        ASSERT_NE(editor, nullptr);
        clickThroughWindow(editor->field());
        for (const QChar ch : text) {
            // keyClick takes a plain char, so only ASCII such as the E of E2E-01 goes that way; a
            // character like 端 is sent as the text of a key event with no known key.
            if (ch.unicode() < 0x80)
                QTest::keyClick(editor->field(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, editor->field(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
};

TEST_F(DemoGoodsEditTest, ANewGoodsTypedAndSavedIsKeptByTheService)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    auto result = std::make_shared<std::optional<QVariant>>();
    // The pointer is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures would die with this temporary lambda at the end of the statement.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<GoodsEditPage>({});
    }(result);
    GoodsEditPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(Routes::inst().navigatorKey()->top())) &&
                      goodsField(page, "品名"));
    ASSERT_NE(page, nullptr);

    typeInto(goodsField(page, "货号"), QStringLiteral("E2E-01"));
    typeInto(goodsField(page, "品名"), QStringLiteral("端到端水杯"));
    typeInto(goodsField(page, "条码"), QStringLiteral("1234567"));
    // The first price level's price of the one package, typed into the price section's matrix.
    auto *unit = page->findChild<SelectUnitWidget *>(QStringLiteral("goodsUnit"));
    ASSERT_TRUE(unit && unit->grid());
    GridEditor *grid = unit->grid();
    QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    ASSERT_NE(grid->cellEditor(), nullptr);
    // Selecting all and deleting first keeps a price already in the cell from running into the
    // typed 9.5.
    QTest::keyClick(grid->cellEditor()->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid->cellEditor()->field(), Qt::Key_Backspace);
    QTest::keyClicks(grid->cellEditor()->field(), QStringLiteral("9.5"));
    const QString levelKey = page->priceController().columns.value(1).key;
    // The whole body, scrolled parts included.
    QWidget *body = page->scrollController->widget();
    ASSERT_NE(body, nullptr);
    shot(body, QStringLiteral("demo_goods_edit_body"));
    shot(root.get(), QStringLiteral("demo_goods_edit"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(result->has_value());
    ASSERT_TRUE(result->has_value());
    // QVariant::value would hand back a default-made GoodsListData for an unrelated type, so the
    // exact type is settled first.
    ASSERT_EQ((*result)->metaType(), QMetaType::fromType<GoodsListData>());
    const GoodsListData saved = (*result)->value<GoodsListData>();
    EXPECT_EQ(saved.name, QStringLiteral("端到端水杯"));
    EXPECT_FALSE(saved.unitName.value_or(QString()).isEmpty());

    QSqlQuery kept = db().exec(QStringLiteral("SELECT id, name, json FROM record WHERE kind = 'goods' AND code = ?"),
                               {QStringLiteral("E2E-01")});
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toLongLong(), saved.id.get());
    EXPECT_EQ(kept.value(1).toString(), QStringLiteral("端到端水杯"));
    const Json record = Json::parse(kept.value(2).toString().toStdString());
    EXPECT_EQ(record["barcode"], "1234567");
    bool priced = false;
    // One matching entry is enough. 9.5 has an exact binary form, so == needs no tolerance, and
    // the level id is turned into text to match the column key.
    for (const Json &p : record["price"])
        priced = priced || (p["price"] == 9.5 && QString::number(p["price_level_id"].get<qint64>()) == levelKey);
    EXPECT_TRUE(priced) << record["price"].dump();
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
