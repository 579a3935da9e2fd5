#include "app/demo_phone_cart_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/bill_search_goods_page.h"
#include "pages/bill/cart/bill_select_combo_page.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

// The goods ids of the bill's lines, each line once, sorted.
QList<qint64> lineGoods(const BM &bm)
{
    QList<qint64> ids;
    for (const auto &line : bm.goodsList)
        ids << line->id.value_or(0);
    std::sort(ids.begin(), ids.end());
    return ids;
}

using DemoPhonePickingTest = DemoPhoneCartFixture;

// Goods picked on the picking page stay picked when the user goes on on its search page, or its
// combo page, and leaves that one by "保存": the bill gets the lines of both pages, and so does
// the draft the service then holds.
TEST_F(DemoPhonePickingTest, LinesPickedBeforeTheSearchOrComboPageReachTheBill)
{
    QList<qint64> earlier;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        earlier << b.id;
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    BM &bm = page->bm();
    const qint64 water = goodsNamed(QStringLiteral("矿泉水550ml"));
    const qint64 paste = goodsNamed(QStringLiteral("牙膏"));
    ASSERT_GT(water, 0);
    ASSERT_GT(paste, 0);

    // The water on the picking page, the toothpaste on its search page, then "保存" there.
    BillSelectGoodsPage *picking = pickOne(page, QStringLiteral("矿泉水550ml"));
    ASSERT_NE(picking, nullptr);
    tap(picking->searchButton());
    BillSearchGoodsPage *search = nullptr;
    EXPECT_EVENTUALLY((search = qobject_cast<BillSearchGoodsPage *>(top())) != nullptr && search->searchField());
    ASSERT_NE(search, nullptr);
    typeAsInputMethod(search->searchField()->field(), QStringLiteral("牙膏"));
    ManualClock::advance(BillSearchGoodsPage::kTypingDelayMs);
    QtyEditor *plus = nullptr;
    EXPECT_EVENTUALLY((plus = [&]() -> QtyEditor * {
                          for (QWidget *row : search->rowWidgets())
                              for (QWidget *item : row->findChildren<QWidget *>(QStringLiteral("goodsRow")))
                                  if (item->property("goodsId").toLongLong() == paste && item->isVisible())
                                      return item->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
                          return nullptr;
                      }()) != nullptr);
    ASSERT_NE(plus, nullptr);
    tap(plus->plusButton());
    EXPECT_EVENTUALLY_EQ(search->cartModel().getCartQty(paste), 1.0);
    shot(search->window(), QStringLiteral("demo_phone_picking_search"));
    tap(search->saveButton());
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page);
    EXPECT_EVENTUALLY_EQ(lineGoods(bm), (QList<qint64>{std::min(water, paste), std::max(water, paste)}));
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(water), 1);
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(paste), 1);

    // The water again on the picking page, a combo of drinks on its combo page, "保存" there.
    picking = pickOne(page, QStringLiteral("矿泉水550ml"));
    ASSERT_NE(picking, nullptr);
    tap(picking->comboButton());
    BillSelectComboPage *combos = nullptr;
    QtyEditor *count = nullptr;
    EXPECT_EVENTUALLY((combos = qobject_cast<BillSelectComboPage *>(top())) != nullptr && !combos->loading &&
                      (count = [&]() -> QtyEditor * {
                          for (QWidget *row : combos->rowWidgets())
                              for (QWidget *item : row->findChildren<QWidget *>(QStringLiteral("comboRow")))
                                  if (item->property("comboId").toLongLong() == 59 && item->isVisible())
                                      return item->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
                          return nullptr;
                      }()) != nullptr);
    ASSERT_NE(count, nullptr);
    tap(count->plusButton());
    EXPECT_EVENTUALLY_EQ(combos->selection().size(), 1);
    tap(combos->saveButton());
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page);
    // The drinks combo holds six of goods 1 and two each of goods 21 and 23.
    QList<qint64> expected{water, paste, water, 1, 21, 23};
    std::sort(expected.begin(), expected.end());
    EXPECT_EVENTUALLY_EQ(lineGoods(bm), expected);
    EXPECT_DOUBLE_EQ(bm.getGoodsSumCartQty(water), 2 + (water == 1 ? 6 : 0));
    shot(page->window(), QStringLiteral("demo_phone_picking_bill"));

    // Kept as a draft: the service holds every line.
    QTest::keyClick(page, Qt::Key_Escape);
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = findShownNamed(QStringLiteral("billExitDraft"))) != nullptr);
    tap(draft);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == nullptr);
    QList<qint64> held;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if (!earlier.contains(b.id)) {
            EXPECT_EQ(b.typeId, 4);
            EXPECT_EQ(b.status, 0);
            for (const Json &line : DemoBills::list(b.doc, "goods"))
                held << DemoBills::whole(line, "id");
        }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
