/*
 * Runs the label, address and points pages against the demo service. Pages are opened by
 * coroutines the tests do not wait on: await() writes the closing value into a shared Closed, and
 * the test polls its done flag after pressing widgets that top() and shown() help to find. What
 * happened is then read from the closing value, from the database or from the bill form that was
 * opened.
 */
#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/customer/points_list_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin picks labels, adds an address from a copied text and opens a bill from a
// customer's points; the demo service answers every request.
class DemoPartnerLabelsTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    void TearDown() override
    {
        // The guard covers the tests that never install the clock and the address test, which has
        // removed its own by then.
        if (ManualClock::installed())
            ManualClock::uninstall();
        DemoFixture::TearDown();
    }

    // Null when the topmost page is of another type, so it serves both to wait for a page and to
    // see that it has gone.
    template <class T> T *top() const { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    template <class T = QWidget> T *shown(const QString &name) const
    {
        // Of several visible widgets with this name, the last in child order is taken.
        T *last = nullptr;
        for (T *w : root->findChildren<T *>(name))
            if (w->isVisible())
                last = w;
        return last;
    }

    qint64 labelCount() { return db().recordCount(QStringLiteral("tp_label")); }
};

// done is separate from result because a page may close with an invalid QVariant; it is set last,
// so whoever sees it finds the result in place.
struct Closed
{
    bool done = false;
    QVariant result;
};

// Both arguments are taken by value so that they live in the coroutine's frame, past the caller's
// statement. Page cannot be deduced from Page::Args and has to be named in the call.
template <class Page> QCoro::Task<void> await(typename Page::Args args, std::shared_ptr<Closed> out)
{
    out->result = co_await Routes::inst().to<Page>(std::move(args));
    out->done = true;
}

} // namespace

// The demo catalogue shows with the chosen labels marked; a used label is deleted after the
// question that names its customer; "保存" gives the choice in order.
TEST_F(DemoPartnerLabelsTest, LabelsArePickedAndAUsedOneIsDeleted)
{
    CustomerLabelData chosen;
    chosen.id = 3;
    chosen.name = QStringLiteral("连锁超市");
    auto closed = std::make_shared<Closed>();
    await<InfoLabelPage>({QStringLiteral("客户属性"), {chosen}}, closed); // not awaited
    InfoLabelPage *page = nullptr;
    EXPECT_EVENTUALLY((page = top<InfoLabelPage>()) && page->loaded());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->groups().size(), 3);
    const qint64 before = labelCount();

    clickThroughWindow(page->chip(1));
    ExButton *south = page->chip(5);
    ASSERT_NE(south, nullptr);
    QTest::mouseClick(south, Qt::RightButton, {}, south->rect().center());
    EXPECT_EVENTUALLY(shown<QLabel>(QStringLiteral("labelMenu1")) != nullptr);
    // Entry 0 of the menu is its heading, entry 1 the delete command.
    EXPECT_EQ(shown<QLabel>(QStringLiteral("labelMenu0"))->text(), QStringLiteral("你要如何处理华南?"));
    clickThroughWindow(shown<QLabel>(QStringLiteral("labelMenu1")));
    EXPECT_EVENTUALLY(shown<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
    EXPECT_EQ(shown<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("要删除的属性华南已经被【广州天河服饰】等客户使用，确认继续删除吗？"));
    shot(root.get(), QStringLiteral("demo_info_label_delete"));
    clickThroughWindow(shown(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(labelCount() == before - 1);
    EXPECT_EQ(page->chip(5), nullptr);

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(closed->done);
    QList<qint64> ids;
    for (const PubSelectItem &item : closed->result.value<QList<PubSelectItem>>())
        ids << item.id.get();
    // 3 was passed in as chosen and 1 pressed afterwards; the deleted 5 is not among them.
    EXPECT_EQ(ids, (QList<qint64>{3, 1}));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

// A copied address fills the empty form by a long press on the box and is stored for the customer.
TEST_F(DemoPartnerLabelsTest, ACopiedAddressIsRecognisedAndSaved)
{
    InfoAddressPage::Args args;
    args.address.tpId = 2;
    args.tpId = 2;
    auto closed = std::make_shared<Closed>();
    await<InfoAddressPage>(args, closed); // not awaited
    InfoAddressPage *page = nullptr;
    EXPECT_EVENTUALLY((page = top<InfoAddressPage>()) && page->recognitionBox() && page->recognitionBox()->isVisible());
    ASSERT_NE(page, nullptr);

    QGuiApplication::clipboard()->setText(
        QStringLiteral("收货人：赵敏 手机：13911112222 上海市浦东新区世纪大道 100 号"));
    ExIconButton *box = page->recognitionBox();
    // The clock is replaced only around the press: advancing it by kLongPressMs while the button
    // is down makes the press a long one without a real wait.
    ManualClock::install();
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    ManualClock::advance(ExIconButton::kLongPressMs);
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    ManualClock::uninstall();
    EXPECT_EVENTUALLY(page->field(InfoAddressPage::Address)->text() == QStringLiteral("上海市浦东新区世纪大道 100 号"));
    EXPECT_EQ(page->field(InfoAddressPage::Linkman)->text(), QStringLiteral("赵敏"));
    EXPECT_EQ(page->field(InfoAddressPage::Tel)->text(), QStringLiteral("13911112222"));
    shot(root.get(), QStringLiteral("demo_info_address"));

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(closed->done);
    // The page closes with the id of the stored address; an invalid result converts to 0 and stops
    // at the next line.
    const qint64 id = closed->result.toLongLong();
    ASSERT_GT(id, 0);
    const std::optional<Json> kept = db().record(QStringLiteral("tp_address"), id);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["linkman"], Json("赵敏"));
    EXPECT_EQ((*kept)["tp_id"], Json(2));
    // The test never sets this: the customer's new address is stored as the default one.
    EXPECT_EQ((*kept)["def_address"], Json(true));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

// The customer with a sale and a return sees what the return took back; a tap opens the sale.
TEST_F(DemoPartnerLabelsTest, PointsShowWhatWasUsedAndOpenTheirBill)
{
    Routes::inst().to<PointsListPage>({.tpId = 2}); // not awaited
    PointsListPage *page = nullptr;
    EXPECT_EVENTUALLY((page = top<PointsListPage>()) && page->rowWidgets().size() == 1);
    ASSERT_NE(page, nullptr);
    // A copy, since the press below closes the page while the bill id is still needed.
    const PointsListData row = page->listData.value(0);
    EXPECT_LT(row.points.get(), row.createPoints.get()) << "the return took points back";
    const QLabel *grant = page->rowWidgets().at(0)->findChild<QLabel *>(QStringLiteral("pointsGrant"));
    ASSERT_NE(grant, nullptr);
    // The label ends with the points used: 100 granted with 80 left, for example, would read
    // 已抵扣：20.
    EXPECT_TRUE(grant->text().endsWith(QStringLiteral("已抵扣：") +
                                       QString::number(row.createPoints.get() - row.points.get())));
    shot(root.get(), QStringLiteral("demo_points_list"));

    clickThroughWindow(page->rowWidgets().at(0));
    GoodsBillForm *form = nullptr;
    // The cast gives null while another kind of tab is selected; the matching id and a non-empty
    // goods list show that the right bill has loaded.
    EXPECT_EVENTUALLY((form = dynamic_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent())) &&
                      form->bm().id == row.billId.get() && !form->bm().goodsList.isEmpty());
    EXPECT_EQ(top<PointsListPage>(), nullptr);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}
