/*
 * Opens the shop's coupon, limited-time and share lists in the running program and compares what
 * the grids display with what the demo database holds. Each test opens its list with openList,
 * reads cells through shownText, acts by mouse click and then polls, because the answers arrive
 * while the event loop runs. The coupon test writes its own records first; the other two work on
 * rows the demo already has. Checks on the database or on the unanswered paths close each test.
 */
#include "app/demo_fixture.h"

#include "forms/mall/promotion_forms.h"
#include "pages/base/goods/goods_share_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

namespace {

// The demo firm's admin goes through the shop's promotion lists as the route table opens them,
// against the demo service, whose database follows every change.
class DemoPromoteListsTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // A fatal failure inside startAsAdmin only leaves that helper; the wrapper passes it on,
        // so the test body does not run without a started program.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    static QString day(int offset)
    {
        // Counted from today, so a coupon is expired or still running whatever day the test runs.
        return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
    }

    qint64 putCoupon(const char *name, int lastDay, qint64 stock, qint64 taken)
    {
        // lastDay may be negative: -5 makes a coupon that ended five days ago, 20 one that still
        // runs. expire is stored as false in both cases, so the "已过期" the list shows cannot come
        // from this field.
        return db().putRecord(QStringLiteral("mall_coupon"),
                              Json{{"begin_date", (day(-30) + QStringLiteral(" 00:00:00")).toStdString()},
                                   {"end_date", (day(lastDay) + QStringLiteral(" 23:59:59")).toStdString()},
                                   {"name", name},
                                   {"reach", 100},
                                   {"reduce", 10},
                                   {"expire", false},
                                   {"select_goods_type", 0},
                                   {"stock", stock},
                                   {"tp_count", taken},
                                   {"tp_limit", 1},
                                   {"tp_list", ""},
                                   {"firm_id", 1},
                                   {"user_id", 1},
                                   {"goods_ids", Json::array()}});
    }

    template <class Form> static QString shownText(Form *form, int row, const char *field)
    {
        const QString f = QString::fromLatin1(field);
        // The index is not checked here, so a polled condition has to test the row count before it
        // calls this.
        const DataRowPtr r = form->gridCtrl().rows()[size_t(row)];
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == f)
                return c->formattedValueForDisplay(r->cell(f));
        // Differs from an empty cell, so a check for empty text cannot pass merely because the
        // column is gone.
        return QStringLiteral("<no column>");
    }
};

} // namespace

// The coupon list shows the demo's coupons newest first with what was issued; "已过期" lists the
// expired one only.
TEST_F(DemoPromoteListsTest, CouponListShowsTheCouponsByType)
{
    putCoupon("满100减10", -5, 0, 4);
    // Added second and therefore listed at row 0, above the expired coupon.
    putCoupon("新客券", 20, 5, 3);
    CouponListForm *form = openList<CouponListForm>(QStringLiteral("CouponListForm"), QVariant(), 2);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shownText(form, 0, "name"), QStringLiteral("新客券"));
    // The issued count is what is left plus what was taken: 5 + 3 = 8.
    EXPECT_EQ(shownText(form, 0, "grant_count"), QStringLiteral("8"));
    EXPECT_EQ(shownText(form, 0, "expire"), QString());
    EXPECT_EQ(shownText(form, 1, "expire"), QStringLiteral("已过期"));
    EXPECT_EQ(shownText(form, 1, "stock"), QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_coupon_list"));

    ExCheckBox *expired = form->typeFilter()->item(CouponListForm::kExpired);
    ASSERT_NE(expired, nullptr);
    clickThroughWindow(expired);
    // The row count is tested before the text, so row 0 is not read while the list is empty.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 1u &&
                      shownText(form, 0, "name") == QStringLiteral("满100减10"));
    EXPECT_FALSE(unansweredPaths().join(u' ').contains(QStringLiteral("mall/")));
}

// Deleting a limited-time scheme takes it out of the demo and its row out of the list, the rows
// below renumbered.
TEST_F(DemoPromoteListsTest, LimitDeleteTakesTheRowOut)
{
    const qint64 kept = db().recordCount(QStringLiteral("mall_limit"));
    // The second row's name is needed below, to recognise it once it has moved up.
    ASSERT_GE(kept, 2);
    LimitListForm *form = openList<LimitListForm>(QStringLiteral("LimitListForm"), QVariant(), size_t(kept));
    ASSERT_NE(form, nullptr);
    const QString second = shownText(form, 1, "name");
    // Read before the delete, since row 0 holds another scheme afterwards.
    const qint64 firstId = form->gridCtrl().rows()[0]->cell(QStringLiteral("id"))->value().toLongLong();
    clickGridCell(form->grid(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除")));
    pressConfirm();
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == size_t(kept - 1));
    EXPECT_EQ(shownText(form, 0, "name"), second);
    EXPECT_EQ(shownText(form, 0, FormGridController::rowNumberField.toLatin1().constData()), QStringLiteral("1"));
    EXPECT_FALSE(db().record(QStringLiteral("mall_limit"), firstId).has_value());
    // With the lookup of firstId above, this shows that exactly one record went and that it was
    // the clicked one.
    EXPECT_EQ(db().recordCount(QStringLiteral("mall_limit")), kept - 1);
}

// A double click on a share of two goods opens the goods share page with those goods, the share
// as its scene and the share's code picture from the picture host.
TEST_F(DemoPromoteListsTest, ShareRowOpensTheSharePage)
{
    ShareListForm *form = openList<ShareListForm>(QStringLiteral("ShareListForm"));
    ASSERT_NE(form, nullptr);
    int row = -1;
    for (int i = 0; i < int(form->gridCtrl().rows().size()); ++i)
        if (form->gridCtrl().rows()[size_t(i)]->cell(QStringLiteral("ids"))->value().toString() == u"12,7")
            row = i;
    // Still -1 when no share holds exactly "12,7"; the order of the ids counts, as the page must
    // list 12 before 7.
    ASSERT_GE(row, 0);
    EXPECT_EQ(shownText(form, row, "share_type"), QStringLiteral("多个商品"));
    EXPECT_EQ(shownText(form, row, "count"), QStringLiteral("2"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_share_list"));

    const qint64 id = form->gridCtrl().rows()[size_t(row)]->cell(QStringLiteral("id"))->value().toLongLong();
    clickGridCell(form->grid(), row, QStringLiteral("names"), Qt::LeftButton, true);
    GoodsSharePage *page = nullptr;
    // The top page is fetched anew on each poll; the cast gives null while another page is on top,
    // which stops the condition before the page is used.
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      page->shareList().size() == 2 && page->codePicture().has_value());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->idList(), (QList<qint64>{12, 7}));
    EXPECT_EQ(page->sceneId(), id);
    // The file name is built from the share's id: a share with id 5 gives mall/1/share_code_5.png.
    EXPECT_EQ(page->codeImage(), QStringLiteral("mall/1/share_code_%1.png").arg(id));
    EXPECT_FALSE(page->codePicture()->isEmpty());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_share_list_page"));
    EXPECT_FALSE(unansweredPaths().join(u' ').contains(QStringLiteral("mina/")));
}
