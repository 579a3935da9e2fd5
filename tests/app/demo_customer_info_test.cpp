/*
 * Creates a customer through the editor page, checks the stored record, then loads that same
 * customer, edits it in a second editor and checks the record again. The id in the first editor's
 * result ties the rounds together: the record lookups, the points and the reload all use it. Each
 * round saves with Alt+S and waits for the outcome to close before reading its result or the
 * database.
 */
#include "app/demo_fixture.h"

#include "model/cust_info_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin adds a customer in the editor as the bill-head picker opens it, then
// changes a stored one; the demo service keeps both.
class DemoCustomerInfoTest : public DemoFixture
{
protected:
    TextEditor *field(CustomerInfoPage *page, const char *name) const
    {
        // Takes the first editor of that name that is visible, so a hidden one with the same name
        // is passed over. The result is null when none is shown.
        for (auto *item : page->findChildren<ItemEditor *>(QString::fromLatin1(name)))
            if (item->isVisible())
                return item->editor();
        return nullptr;
    }

    // Gives a null Json when no record has the id, which is why the test asserts an object before
    // it reads the fields of a new customer.
    Json kept(qint64 id)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT json FROM record WHERE kind = 'tp' AND id = ?"), {id});
        if (!q.next())
            return Json();
        return Json::parse(q.value(0).toString().toStdString());
    }
};

TEST_F(DemoCustomerInfoTest, ACustomerAddedAndOneChangedAreKeptByTheService)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());

    // As the bill-head picker opens it: the typed name, no continue adding.
    CustomerInfoPage *page = openEditor<CustomerInfoPage>({.initialName = QStringLiteral("端到端客户")});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("端到端客户"));
    typeInto(page, page->telField(), QStringLiteral("13912345678"));
    typeInto(page, field(page, "customerIniDebt"), QStringLiteral("-25.5"));
    typeInto(page, field(page, "customerDiscount"), QStringLiteral("0.85"));
    // Settle days are left empty to cover the default: the record must hold 0.
    typeInto(page, field(page, "customerSettleDays"), QString());
    shot(page, QStringLiteral("demo_customer_info_new"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.canConvert<CustomerData>());
    const CustomerData added = outcome->result.value<CustomerData>();
    EXPECT_EQ(added.name, QStringLiteral("端到端客户"));
    const Json record = kept(added.id.get());
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["tel"], "13912345678");
    EXPECT_EQ(record["ini_debt"].get<double>(), -25.5);
    EXPECT_EQ(record["discount"].get<double>(), 0.85);
    EXPECT_EQ(record["settle_days"], 0);
    EXPECT_EQ(record["type"], 1);

    // A stored customer, loaded as the pages that show one do; its points are those of its
    // movements.
    db().putRecord(QStringLiteral("points"), Json{{"tp_id", added.id.get()}, {"points", 40}});
    // Both movements are stored before the load below, so the page must show their sum: 40 - 15 =
    // 25.
    db().putRecord(QStringLiteral("points"), Json{{"tp_id", added.id.get()}, {"points", -15}});
    auto loaded = std::make_shared<std::optional<CustomerData>>();
    // The id and the pointer are parameters because the coroutine keeps its own copies of them,
    // whereas the lambda object itself is gone once this statement ends.
    [](qint64 id, std::shared_ptr<std::optional<CustomerData>> out) -> QCoro::Task<void> {
        *out = co_await CustInfoModel::loadCustomerInfo(id);
    }(added.id.get(), loaded);
    EXPECT_EVENTUALLY(loaded->has_value());
    ASSERT_TRUE(loaded->has_value());
    page = openEditor<CustomerInfoPage>({.customer = **loaded, .continueAdding = true});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(field(page, "customerDiscount")->text(), QStringLiteral("0.85"));
    auto *points = page->findChild<ClickItem *>(QStringLiteral("customerPoints"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->valueText()->plainText(), QStringLiteral("25"));
    typeInto(page, field(page, "customerEmail"), QStringLiteral("e2e@demo.cn"));
    // Emptying the discount must not keep the old 0.85: the record is expected to go back to 1.0,
    // no discount.
    typeInto(page, field(page, "customerDiscount"), QString());
    shot(page, QStringLiteral("demo_customer_info_stored"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(outcome->result.canConvert<CustomerData>());
    const Json changed = kept(added.id.get());
    EXPECT_EQ(changed["email"], "e2e@demo.cn");
    EXPECT_EQ(changed["discount"].get<double>(), 1.0);
    // The opening debt was not touched in the second round, so this shows that it survives a load
    // followed by a save.
    EXPECT_EQ(changed["ini_debt"].get<double>(), -25.5);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
