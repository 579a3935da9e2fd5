/*
 * Fills in the coupon editor, saves with Alt+S and compares the stored record with what was typed;
 * then edits only the stock of a coupon tied to certain goods. Each opening starts the page's
 * route in a coroutine and replaces the shared outcome, so one outcome must be read before the
 * next page is opened. The record may be read only after the outcome says closed, since the save
 * is finished by then.
 */
#include "app/demo_fixture.h"
#include "pages/mall/promote/coupon_info_page.h"
#include "support/eventually.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

namespace {

const QString kCoupons = QStringLiteral("mall_coupon");

// The demo firm's admin issues a shop coupon and edits it again, against the demo service, whose
// database keeps what the editor sends.
class DemoPromoteCouponTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // A fatal assertion leaves only the function it stands in. The wrapper passes it on to
        // SetUp(), and GoogleTest then does not run the test body.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    CouponInfoPage *openCoupon(CouponListData coupon)
    {
        outcome = std::make_shared<RouteOutcome>();
        // The coupon and the outcome are parameters so that they live in the coroutine's frame;
        // the lambda itself does not outlast this statement.
        [](CouponListData c, std::shared_ptr<RouteOutcome> out) -> QCoro::Task<void> {
            out->result = co_await Routes::inst().to(new CouponInfoPage(std::move(c)));
            // Set after the result, so whoever sees the flag can read the result.
            out->closed = true;
        }(std::move(coupon), outcome);
        CouponInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<CouponInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                          shown(page, "couponName"));
        if (page)
            activate(page);
        return page;
    }

    // The assertion ends this helper alone: if the field is missing, the failure is recorded and
    // the test goes on with the field unfilled.
    void typeField(CouponInfoPage *page, const char *name, const QString &text)
    {
        TextEditor *field = shown<TextEditor>(page, name);
        ASSERT_NE(field, nullptr) << name;
        typeInto(page, field, text);
    }

    static void saveWithKeys(CouponInfoPage *page)
    {
        // focusWidget() is null when nothing has the focus; the page then gets the keys itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_S, Qt::AltModifier);
    }

    // The kept coupon as the list would give it to the editor.
    static CouponListData asListRow(Json kept)
    {
        // Without the goods ids in its row, the editor has to get them elsewhere. If it saved
        // without them, the check on goods_ids at the end of the test would fail.
        kept.erase("goods_ids");
        auto read = CouponListData::fromJson(kept);
        EXPECT_TRUE(read.ok());
        return read.ok() ? *read : CouponListData{};
    }
};

TEST_F(DemoPromoteCouponTest, NewCouponIsKeptAndAScopedOneKeepsItsGoodsWhenEdited)
{
    const int before = int(db().records(kCoupons).size());
    CouponListData fresh;
    fresh.tpList = QString();
    fresh.selectGoodsType = 0;
    CouponInfoPage *page = openCoupon(fresh);
    ASSERT_NE(page, nullptr);
    typeField(page, "couponName", QStringLiteral("满200减30"));
    typeField(page, "couponReach", QStringLiteral("200"));
    typeField(page, "couponReduce", QStringLiteral("30"));
    typeField(page, "couponStock", QStringLiteral("500"));
    typeField(page, "couponLimit", QStringLiteral("2"));
    shot(page->window(), QStringLiteral("demo_coupon_info_new"));
    saveWithKeys(page);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));

    QList<Json> kept = db().records(kCoupons);
    ASSERT_EQ(kept.size(), before + 1);
    // Relies on records() listing the newest record last.
    const Json added = kept.last();
    EXPECT_EQ(added["name"], "满200减30");
    EXPECT_EQ(added["reach"], 200.0);
    EXPECT_EQ(added["reduce"], 30.0);
    EXPECT_EQ(added["stock"], 500);
    EXPECT_EQ(added["tp_count"], 0);
    EXPECT_EQ(added["tp_limit"], 2);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(added["begin_date"], today.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00");
    // No dates were typed, so these are the editor's own: from the start of today to the end of
    // the 30th day after it. A coupon made on 1 March would end on 31 March at 23:59:59.
    EXPECT_EQ(added["end_date"], today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 23:59:59");
    EXPECT_EQ(added["goods_ids"], Json::array());

    // A coupon tied to goods 3 and 4, 12 of it already taken by customers.
    Json scoped = added;
    // Without its id the copy is stored as a record of its own, which is why the final count is
    // two above the first.
    scoped.erase("id");
    scoped["name"] = "指定商品券";
    scoped["select_goods_type"] = 1;
    scoped["goods_ids"] = Json::array({3, 4});
    scoped["tp_count"] = 12;
    scoped["tp_list"] = "2";
    const qint64 scopedId = db().putRecord(kCoupons, scoped);
    page = openCoupon(asListRow(*db().record(kCoupons, scopedId)));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->goodsIdList() == (QList<qint64>{3, 4}));
    // The editor shows the total, not what is left: 500 in stock plus 12 taken gives 512. Saving
    // takes the 12 off again, so the 100 typed next is stored as 88.
    EXPECT_EQ(shown<TextEditor>(page, "couponStock")->text(), QStringLiteral("512"));
    typeField(page, "couponStock", QStringLiteral("100"));
    saveWithKeys(page);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));

    const Json edited = *db().record(kCoupons, scopedId);
    EXPECT_EQ(edited["stock"], 88);
    EXPECT_EQ(edited["tp_count"], 12);
    EXPECT_EQ(edited["tp_list"], "2");
    EXPECT_EQ(edited["goods_ids"], Json::array({3, 4}));
    EXPECT_EQ(db().records(kCoupons).size(), before + 2);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
