/*
 * Runs one price change from model to database: the test loads goods into a model of its own,
 * hands it to the price page, types an amount, saves by shortcut and confirms. The expected prices
 * come from the database records read before the page opens, so the final comparison does not rely
 * on what the page shows.
 */
#include "app/demo_fixture.h"

#include "model/goods_list_model.h"
#include "pages/base/goods/batch_edit_price.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

class DemoGoodsBatchTest : public DemoFixture
{
};

// The demo firm's admin raises the retail price of three listed goods on the price page; the page
// previews the service's prices and the service keeps the new ones.
TEST_F(DemoGoodsBatchTest, APriceRaiseOnThePricePageIsKeptByTheService)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    auto model = std::make_shared<GoodsListModel>();
    const QList<GoodsListData> rows = QCoro::waitFor(model->loadPageData(1, 20));
    ASSERT_GE(rows.size(), 3);
    model->selectedGoods = rows.mid(0, 3);
    model->selectedCount = 3;
    // Reads the stored price; 0 stands for a missing record or price.
    auto priceOf = [this](qint64 id) {
        const Json g = db().record(QStringLiteral("goods"), id).value_or(Json::object());
        return g.value("def_price", 0.0);
    };
    QList<double> before;
    for (const GoodsListData &g : model->selectedGoods)
        before << priceOf(g.id.get());

    // The optional stays empty until the page closes, so an answer can be told from none yet.
    auto result = std::make_shared<std::optional<QVariant>>();
    // Model and result go in as parameters, which the coroutine keeps in its own frame; captures
    // would die with this temporary lambda at the first suspension.
    [](std::shared_ptr<GoodsListModel> m, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to(new BatchEditPrice(*m));
    }(model, result);
    BatchEditPrice *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BatchEditPrice *>(Routes::inst().navigatorKey()->top())) &&
                      page->records().size() == 3);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->records().size(), 3);
    EXPECT_EQ(page->records()[0].name, rows[0].name);

    TextEditor *retail = page->findChild<TextEditor *>(QStringLiteral("batchPriceValue0"));
    ASSERT_NE(retail, nullptr);
    clickThroughWindow(retail->field());
    QTest::keyClicks(retail->field(), QStringLiteral("2"));
    shot(root.get(), QStringLiteral("demo_goods_batch_price"));
    // The shortcut goes to whichever widget holds the focus after typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);

    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = root->findChild<ConfirmDialog *>(QStringLiteral("confirmDialog"))) &&
                      confirm->isVisible());
    ASSERT_NE(confirm, nullptr);
    clickThroughWindow(confirm->confirmButton());
    EXPECT_EVENTUALLY(result->has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    // The typed 2 is an amount added to each old price, not the new price: 59 becomes 61.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(priceOf(model->selectedGoods[i].id.get()), before[i] + 2) << i;
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
