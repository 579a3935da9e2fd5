/*
 * Drives the customer and supplier batch pages and the customer filter, then checks what the demo
 * service holds. Each test starts a coroutine that opens a page or panel and stores what it closes
 * with in a shared optional, while the test body presses widgets and polls until that optional is
 * filled. The outcome is read back from the stored "tp" records or from the rows a list model
 * loads.
 */
#include "app/demo_fixture.h"

#include "model/cust_list_model.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/customer_list_filter.h"
#include "pages/base/supplier/batch_edit_supplier_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/button/select_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace {

class DemoPartnerBatchTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    template <class W> W *shownChild(const QString &name) const
    {
        for (W *w : root->findChildren<W *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Handling one event can post others, so the queue is run several times. It waits for no
    // condition; an outcome that must have arrived is polled for instead.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    Json kept(qint64 id) { return db().record(QStringLiteral("tp"), id).value_or(Json::object()); }
};

} // namespace

// The admin disables two customers and gives them a comment on the customer batch page; the
// service keeps both, and each customer's settle period stays as it was, since the page sends
// only what was filled.
TEST_F(DemoPartnerBatchTest, TheCustomerPageChangesOnlyWhatWasFilled)
{
    // The periods differ, 7 and 45 days, so one common period sent for both customers would change
    // at least one of them.
    const QList<std::pair<qint64, qint64>> periods{{2, 7}, {3, 45}};
    for (const auto &[id, days] : periods) {
        Json tp = kept(id);
        ASSERT_FALSE(tp.empty()) << id;
        tp["settle_days"] = days;
        db().putRecord(QStringLiteral("tp"), tp, "name", "tel", "type");
    }
    // Filled only when the page closes. The coroutine holds its own reference, which keeps the
    // target alive if an assertion ends the test first.
    auto result = std::make_shared<std::optional<QVariant>>();
    // The pointer goes in as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<BatchEditCustomerPage>({.ids = {2, 3}}, {.height = 660, .width = 520});
    }(result);
    CheckBoxList *status = nullptr;
    EXPECT_EVENTUALLY((status = shownChild<CheckBoxList>(QStringLiteral("batchCustStatus"))) != nullptr);
    settle(); // the page's first load builds its body again
    // Looked up again, as the list found before may have gone with the old body.
    status = shownChild<CheckBoxList>(QStringLiteral("batchCustStatus"));
    ASSERT_NE(status, nullptr);
    clickThroughWindow(status->item(2)->box());
    settle();
    // Index 2 is the position in the list, not the stored value: it is kept as status 0, as
    // checked below.
    EXPECT_EQ(status->selectedIndexes(), QList<int>{2});
    auto *page = screen<BatchEditCustomerPage>();
    ASSERT_NE(page, nullptr);
    auto *comment = shownChild<ItemEditor>(QStringLiteral("batchCustComment"));
    ASSERT_NE(comment, nullptr);
    typeInto(page, comment->editor(), QStringLiteral("月结客户"));
    settle();
    shot(root.get(), QStringLiteral("demo_batch_edit_customer"));
    clickThroughWindow(shownChild<QWidget>(QStringLiteral("batchCustSave")));
    EXPECT_EVENTUALLY(result->has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    for (const auto &[id, days] : periods) {
        SCOPED_TRACE(id);
        // The defaults match no expected value, so a missing field fails too: customer 2 must read
        // status 0 and 7 days, customer 3 status 0 and 45 days.
        EXPECT_EQ(kept(id).value("status", -1), 0);
        EXPECT_EQ(kept(id).value("comment", std::string()), "月结客户");
        EXPECT_EQ(kept(id).value("settle_days", qint64(-1)), days);
    }
    // Customer 4 was not among the ids given to the page and must be untouched.
    EXPECT_EQ(kept(4).value("status", -1), 1);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The supplier page's comment reaches the service with the base page's save button.
TEST_F(DemoPartnerBatchTest, TheSupplierPageKeepsTheComment)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<BatchEditSupplierPage>({.ids = {21}}, {.height = 500, .width = 520});
    }(result);
    ItemEditor *comment = nullptr;
    EXPECT_EVENTUALLY((comment = shownChild<ItemEditor>(QStringLiteral("batchSplComment"))) != nullptr);
    ASSERT_NE(comment, nullptr);
    clickThroughWindow(comment->editor()->field());
    QTest::keyClicks(comment->editor()->field(), QStringLiteral("net30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(result->has_value());
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(kept(21).value("comment", std::string()), "net30");
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The filter shows the service's label groups; a label ticked and applied narrows the customer list
// the service answers to the customers carrying it.
TEST_F(DemoPartnerBatchTest, TheFilterNarrowsTheCustomerListByALabel)
{
    auto model = std::make_shared<CustListModel>();
    auto applied = std::make_shared<std::optional<bool>>();
    // The coroutine's reference to the model keeps drawerData alive for as long as the panel works
    // on it.
    [](std::shared_ptr<CustListModel> m, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
        *out = co_await CustomerListFilter::show(m->drawerData, QStringLiteral("custListFilter"));
    }(model, applied);
    SelectButton *label = nullptr;
    EXPECT_EVENTUALLY((label = shownChild<SelectButton>(QStringLiteral("custFilterLabel_5"))) != nullptr);
    ASSERT_NE(label, nullptr);
    // A press through the window needs the label inside the viewport; 40 pixels are kept clear
    // above and below it.
    if (auto *scroll = shownChild<MousePanScrollView>(QStringLiteral("custFilterScroll")))
        scroll->scrollArea()->ensureWidgetVisible(label, 0, 40);
    settle();
    clickThroughWindow(label);
    settle();
    shot(root.get(), QStringLiteral("demo_customer_list_filter"));
    clickThroughWindow(shownChild<QWidget>(QStringLiteral("custFilterApply")));
    EXPECT_EVENTUALLY(applied->has_value());
    ASSERT_TRUE(applied->has_value());
    EXPECT_TRUE(**applied);
    EXPECT_EQ(model->drawerData.labelList, QList<qint64>{5});

    // The load uses the filter just applied to drawerData. waitFor() runs the event loop until the
    // answer is in; a failed load becomes an empty list, which the name checks at the end catch.
    const QList<CustomerData> rows =
        QCoro::waitFor(model->loadCustomerList(1, 50, QString())).value_or(QList<CustomerData>{});
    QStringList names;
    for (const CustomerData &c : rows) {
        names << c.name;
        // Labels are one comma-separated text; it is split so that only the whole name counts, and
        // a customer without labels fails.
        EXPECT_TRUE(c.labels.value_or(QString()).split(u',').contains(QStringLiteral("华南"))) << c.name.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("广州天河服饰"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("深圳华强商贸")));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
