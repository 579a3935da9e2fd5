/*
 * Walks a new phone sales bill through its pages by clicks and typed text, checking the bill's
 * model on the way and the stored draft at the end. The bill page stays open beneath the picking
 * page, and both feed one model, so the test holds a reference to that model and reads the picked
 * goods from it after returning. Steps that finish later are awaited with a polled condition,
 * which usually also fetches the widget the next click needs. The order matters: customer and
 * warehouse are settled before goods are picked, and the stored bills are read only after the page
 * has closed.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/cart/cart_normal.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/info/bill_card_list.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "support/eventually.h"
#include "support/list_row.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// A press and a release on the same point, as a finger's tap.
void tap(QWidget *w)
{
    // A failed assertion here returns from this helper only, so the calling test carries on after
    // a tap on null.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Index of the first loaded goods with exactly this name, or -1. Only the pages loaded so far are
// searched, so a goods further down gives -1 until the list has been scrolled to it.
int rowOf(BillSelectGoodsPage *page, const QString &name)
{
    for (int i = 0; i < page->listData.size(); ++i)
        if (page->listData.at(i).name == name)
            return i;
    return -1;
}

using DemoPhoneBillTest = DemoFixture;

// The road of a new phone sales bill against the demo service: a customer from the in-place list,
// one goods added with "+" on the picking page and one through its entry sheet, the cards and the
// totals of the bill page, and a draft saved from the exit question, which the service then holds.
TEST_F(DemoPhoneBillTest, ANewSalesBillSavedAsADraftFromTheExitQuestion)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), 4}});
    BillInfoPage *page = nullptr;
    // The condition assigns the pointer on each try, and the cast gives null while another kind of
    // page is on top. The expectation alone doesn't end the test, hence the assertion before the
    // pointer is used.
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded());
    ASSERT_NE(page, nullptr);
    auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    // A reference into the page, valid only while the page lives. It must not be read after the
    // exit question has closed the page.
    BM &bm = page->bm();

    // The customer, found by part of its name in the head's in-place list.
    BillHeadCustomer *customer = nullptr;
    EXPECT_EVENTUALLY((customer = info->headCard()->findChild<BillHeadCustomer *>()) != nullptr);
    ASSERT_NE(customer, nullptr);
    QWidget *field = customer->field()->editor()->field();
    // A new sales bill starts with the walk-in customer: the search replaces its name.
    typeAsInputMethod(field, QStringLiteral("华联"), true);
    // The search waits for a pause in typing, measured on the manual clock, so the clock has to be
    // moved by that pause after the text is entered.
    ManualClock::advance(BillHeadListSelector::kPauseMs);
    int index = -1;
    // Part of a name can match several partners, so the full name decides, and rows without an id
    // are passed over. The list is read again on each try, because its rows change when the search
    // answers.
    EXPECT_EVENTUALLY(!customer->pickList()->busy() && (index = [&] {
                                                           const QList<TpData> &shown = customer->pickList()->shown();
                                                           for (int i = 0; i < shown.size(); ++i)
                                                               if (shown[i].id &&
                                                                   shown[i].name == QStringLiteral("上海华联超市"))
                                                                   return i;
                                                           return -1;
                                                       }()) >= 0);
    ASSERT_GE(index, 0);
    QTest::mouseClick(customer->pickList()->item(index), Qt::LeftButton, {}, QPoint(20, 24));
    EXPECT_EVENTUALLY(bm.customer.name == std::optional<QString>(QStringLiteral("上海华联超市")) &&
                      bm.warehouse().id.has_value());
    // Copied out as a plain value, since the draft is compared with it after the page and its
    // model are closed.
    const qint64 customerId = bm.customer.id.value_or(0);
    EXPECT_EVENTUALLY(!bm.expandTp);

    // "选货": the plain water by "+", the case of water through its entry sheet.
    QWidget *select = nullptr;
    EXPECT_EVENTUALLY((select = shownChild<QWidget>(info, QStringLiteral("billSelectButton"))) != nullptr);
    tap(select);
    BillSelectGoodsPage *picking = nullptr;
    EXPECT_EVENTUALLY((picking = qobject_cast<BillSelectGoodsPage *>(top())) != nullptr &&
                      listRow(picking, rowOf(picking, QStringLiteral("矿泉水550ml"))) != nullptr);
    ASSERT_NE(picking, nullptr);
    const int water = rowOf(picking, QStringLiteral("矿泉水550ml"));
    auto *plus = listRow(picking, water)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
    ASSERT_NE(plus, nullptr);
    tap(plus->plusButton());
    // Row and editor are looked up afresh on each try instead of through the pointer tapped above,
    // so the check still holds if the list rebuilds its rows after the tap.
    EXPECT_EVENTUALLY(
        listRow(picking, water) && listRow(picking, water)->findChild<QtyEditor *>(QStringLiteral("qtyEditor")) &&
        listRow(picking, water)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))->params().qty.value_or(0) == 1.0);

    int caseRow = -1;
    // Each round scrolls to the end to make the list load more, and the lookup in the loop
    // condition ends it once the goods is found. A goods already loaded needs no scrolling; after
    // ten rounds without it the index stays -1 and the assertion below stops the test.
    for (int i = 0; i < 10 && (caseRow = rowOf(picking, QStringLiteral("整箱矿泉水"))) < 0; ++i) {
        picking->scrollController->scrollArea()->verticalScrollBar()->setValue(
            picking->scrollController->scrollArea()->verticalScrollBar()->maximum());
        // The next page starts on the next turn of the event loop.
        QApplication::processEvents();
        EXPECT_EVENTUALLY(!picking->loading);
    }
    ASSERT_GE(caseRow, 0) << "the case of water is among the goods";
    QWidget *caseRowWidget = nullptr;
    EXPECT_EVENTUALLY((caseRowWidget = listRow(picking, caseRow)) != nullptr);
    ASSERT_NE(caseRowWidget, nullptr);
    QWidget *caseName = caseRowWidget->findChild<QWidget *>(QStringLiteral("goodsName"));
    picking->scrollController->scrollArea()->ensureWidgetVisible(caseName);
    tap(caseName);
    CartSheetPage *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = findShown<CartSheetPage>()) != nullptr && sheet->findChild<CartNormal *>());
    ASSERT_NE(sheet, nullptr);
    CartNormal *normal = sheet->findChild<CartNormal *>();
    ASSERT_GE(normal->rows().size(), 2) << "a bottle and a case of 24";
    // The case is recognised by its rate of 24 to the base unit, not by its place among the rows.
    int caseSpec = -1;
    for (int i = 0; i < normal->rows().size(); ++i)
        if (normal->rows()[i].unitRate == 24)
            caseSpec = i;
    ASSERT_GE(caseSpec, 0);
    QtyEditor *caseQty = nullptr;
    // The row index is used on the list of editors too, which relies on the sheet creating one
    // quantity editor per row in the same order. The size check covers editors not built yet.
    EXPECT_EVENTUALLY((caseQty = [&]() -> QtyEditor * {
                          const auto editors = normal->findChildren<QtyEditor *>(QStringLiteral("rowQty"));
                          return editors.size() > caseSpec ? editors[caseSpec] : nullptr;
                      }()) != nullptr);
    ASSERT_NE(caseQty, nullptr);
    tap(caseQty->plusButton());
    tap(caseQty->plusButton());
    shot(sheet->window(), QStringLiteral("demo_phone_bill_sheet"));
    tap(shownChild<QWidget>(sheet, QStringLiteral("sheetCloseButton")));
    EXPECT_EVENTUALLY(findShown<CartSheetPage>() == nullptr);
    EXPECT_EVENTUALLY(picking->saveButton() != nullptr);
    tap(picking->saveButton());
    // Compares with the page opened at the start, not just its type: a new bill page would leave
    // the model reference pointing at the wrong bill.
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page);

    // The bill holds both goods; the page shows a card for each and the bill's totals.
    EXPECT_EVENTUALLY(bm.goodsList.size() == 2);
    double qty = 0;
    for (const auto &line : bm.goodsList)
        qty += line->qty;
    // Quantities are in base units: one bottle by "+" and two cases of 24 give 1 + 48 = 49. The
    // lines are added up here, so the model's own total below is checked against an independent
    // figure.
    EXPECT_DOUBLE_EQ(qty, 1 + 2 * 24);
    EXPECT_DOUBLE_EQ(bm.sumQty, 49);
    EXPECT_GT(bm.finalTotal, 0);
    // Asked for again after the picking page has closed, so the checks below use the sub-page
    // shown now.
    info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EVENTUALLY(info->mainCards() != nullptr && info->mainCards()->count() == 2);
    SuperRichText *summary = nullptr;
    EXPECT_EVENTUALLY((summary = shownChild<SuperRichText>(info, QStringLiteral("billSectionSummary"))) != nullptr &&
                      summary->plainText().contains(QStringLiteral("共 2 款")));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->plainText().contains(QStringLiteral("数量 49"))) << summary->plainText().toStdString();
    shot(page->window(), QStringLiteral("demo_phone_bill_lines"));

    // The system back asks; "存为草稿" saves the draft and closes the page.
    QTest::keyClick(page, Qt::Key_Escape);
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = findShownNamed(QStringLiteral("billExitDraft"))) != nullptr);
    shot(draft->window(), QStringLiteral("demo_phone_bill_exit"));
    tap(draft);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == nullptr);

    QList<DemoBills::Saved> drafts;
    // Status 0 marks a draft. Exactly one is expected, so the seeded data must hold no sales draft
    // of this customer.
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if (b.typeId == 4 && b.status == 0 && b.tpId == customerId)
            drafts << b;
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_DOUBLE_EQ(drafts[0].qty, 49);
    EXPECT_EQ(DemoBills::list(drafts[0].doc, "goods").size(), 2);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
