/*
 * Places the head on its own and checks that its two signals reach the owner: a warehouse picked
 * in the stock bar and a press of the close button.
 */
#include "forms/bill/goods/goods_picker_head.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/button/ex_icon_button.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Json stockRow(qint64 whseId, const char *name, double qty)
{
    // With a price of 1 the total equals the quantity, so one argument fills both.
    return Json{{"whse_id", whseId}, {"whse_name", name}, {"qty", qty}, {"price", 1}, {"total", qty}};
}

class GoodsPickerHeadTest : public BillScreenFixture
{
};

TEST_F(GoodsPickerHeadTest, CloseButtonAndWarehouseChoiceReachThePicker)
{
    BM bm;
    bm.typeId = 1;
    CartGoods goods(&bm);
    goods.id = 7;
    goods.code = QStringLiteral("A01");
    goods.name = QStringLiteral("矿泉水");
    server.onJson("GET", "report/stock/goods_distribute",
                  ok(Json::array({stockRow(5, "南仓", 30), stockRow(2, "北仓", 12)})));

    int closes = 0;
    QList<qint64> chosen;
    auto *head = place(new GoodsPickerHead(GoodsPickerHead::Params{
        .bm = &bm,
        .goods = &goods,
        .whseId = 5,
        .onWhseChanged = [&](qint64 id, const QString &) { chosen << id; },
        .onClose = [&] { ++closes; }}));
    EXPECT_EVENTUALLY_EQ(head->stockBar()->entries().size(), 2);
    EXPECT_EQ(head->stockBar()->currWhseId(), 5);
    shot(QStringLiteral("goods_picker_head"));

    // Entry 1 is 北仓 with id 2; the head starts at 5, so this is a real change.
    click(head->stockBar()->entries()[1]);
    EXPECT_EVENTUALLY_EQ(chosen, QList<qint64>{2});
    click(head->closeButton());
    EXPECT_EQ(closes, 1);
    // The close button stays on the card, below the part of the head that stands out above it.
    EXPECT_GE(head->closeButton()->mapTo(head, QPoint(0, 0)).y(), GoodsPickerHead::kOverhang);
    // The callbacks capture locals by reference and the head holds pointers to others, so it goes
    // before they do.
    delete head;
}

} // namespace
