/*
 * Walks a phone purchase from an empty bill to a placed one through the pages a user would touch,
 * then reads the bill back from the demo service. Each step waits for its page or sheet to be
 * shown and loaded before it taps, because pages open and lists load asynchronously. The bill
 * model belongs to the bill page that stays below the selector and the goods page, so the test
 * follows the supplier and the cart through it. The typed quantities, 3 and 2, are checked twice:
 * as a sum of 5 in the bill and batch by batch in the saved document.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/cart/cart_batch_in.h"
#include "pages/bill/cart/cart_batch_input.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "support/eventually.h"
#include "support/list_row.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

// A press and a release on the same point, as a finger's tap.
void tap(QWidget *w)
{
    // A null widget is recorded as a failure and the function returns before it touches the
    // pointer.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Searches only the goods loaded so far, so -1 can also mean that the goods is on a later page.
int rowOf(BillSelectGoodsPage *page, const QString &name)
{
    for (int i = 0; i < page->listData.size(); ++i)
        if (page->listData.at(i).name == name)
            return i;
    return -1;
}

using DemoPhoneBatchBillTest = DemoFixture;

// The road of a phone purchase of a batch goods against the demo service: the supplier from its
// selector, the goods's entry sheet, two batches typed one after the other in the batch form, the
// cart handed to the bill and the bill placed; the service then holds both batches on the line.
TEST_F(DemoPhoneBatchBillTest, APurchaseOfTwoTypedBatchesIsPlacedWithBoth)
{
    const QString supplierName = QStringLiteral("青岛食品贸易公司");
    const QString goodsName = QStringLiteral("全麦面包");
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    // The steps below rely on the phone's pages and sheets, so the test stops at once in desktop
    // mode.
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), 1}});
    BillInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded());
    ASSERT_NE(page, nullptr);
    auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    BM &bm = page->bm();

    // The supplier, from the selector the row opens.
    BillHeadSupplier *supplier = nullptr;
    EXPECT_EVENTUALLY((supplier = info->headCard()->findChild<BillHeadSupplier *>()) != nullptr);
    ASSERT_NE(supplier, nullptr);
    tap(supplier->valueBox());
    SuperSelector *selector = nullptr;
    int supplierRow = -1;
    // The wait covers both the loading of the list and the search in it. The inner function gives
    // -1 until the supplier turns up, and its index is kept for the tap.
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(top())) != nullptr && !selector->paging().loading &&
                      (supplierRow = [&] {
                          const QList<Json> rows = selector->records();
                          for (int i = 0; i < rows.size(); ++i)
                              if (DemoBills::text(rows[i], "name") == supplierName)
                                  return i;
                          return -1;
                      }()) >= 0);
    ASSERT_GE(supplierRow, 0);
    // Only a row inside the viewport can be tapped, so the list scrolls first. The row's rectangle
    // is then asked for again, because scrolling has moved it.
    selector->list()->verticalScrollBar()->setValue(selector->list()->rowRect(supplierRow).top());
    QTest::mouseClick(selector->list()->viewport(), Qt::LeftButton, {},
                      selector->list()->rowRect(supplierRow).center());
    // The bill is ready only when the supplier's name has reached the model and a warehouse is
    // set, not as soon as the page is back on top.
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page &&
                      bm.customer.name == std::optional<QString>(supplierName) && bm.warehouse().id.has_value());
    const qint64 supplierId = bm.customer.id.value_or(0);
    ASSERT_GT(supplierId, 0);

    // "选货", then the bread's entry sheet, whose middle is the list of typed batches.
    QWidget *select = nullptr;
    EXPECT_EVENTUALLY((select = shownChild<QWidget>(info, QStringLiteral("billSelectButton"))) != nullptr);
    tap(select);
    BillSelectGoodsPage *picking = nullptr;
    EXPECT_EVENTUALLY((picking = qobject_cast<BillSelectGoodsPage *>(top())) != nullptr && !picking->loading &&
                      !picking->listData.isEmpty());
    ASSERT_NE(picking, nullptr);
    int breadRow = -1;
    // Scrolling to the end makes the list load its next page. The loop stops once the bread is
    // found, and after 20 tries at the latest, so a missing goods fails the test instead of
    // hanging it.
    for (int i = 0; i < 20 && (breadRow = rowOf(picking, goodsName)) < 0; ++i) {
        picking->scrollController->scrollArea()->verticalScrollBar()->setValue(
            picking->scrollController->scrollArea()->verticalScrollBar()->maximum());
        EXPECT_EVENTUALLY(!picking->loading);
    }
    ASSERT_GE(breadRow, 0) << "the bread is among the goods";
    QWidget *breadRowWidget = nullptr;
    EXPECT_EVENTUALLY((breadRowWidget = listRow(picking, breadRow)) != nullptr);
    ASSERT_NE(breadRowWidget, nullptr);
    QWidget *breadName = breadRowWidget->findChild<QWidget *>(QStringLiteral("goodsName"));
    ASSERT_NE(breadName, nullptr);
    // The row may exist but lie outside the visible part, where a tap would not reach it.
    picking->scrollController->scrollArea()->ensureWidgetVisible(breadName);
    tap(breadName);
    CartSheetPage *sheet = nullptr;
    CartBatchIn *batches = nullptr;
    EXPECT_EVENTUALLY((sheet = findShown<CartSheetPage>()) != nullptr &&
                      (batches = sheet->findChild<CartBatchIn *>()) != nullptr);
    ASSERT_NE(batches, nullptr);

    // "更多批次" opens the form; the keyboard's action adds a batch and stays for the next one.
    auto *more = batches->findChild<DashedButton *>(QStringLiteral("moreBatch"));
    ASSERT_NE(more, nullptr);
    tap(more->button());
    CartBatchInput *form = nullptr;
    EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()) != nullptr);
    ASSERT_NE(form, nullptr);
    struct Typed
    {
        QString code, dateDigits;
        double qty;
    };
    // Different codes and quantities make a swapped, lost or merged batch show up in the final
    // comparison.
    const QList<Typed> typed = {{QStringLiteral("E2E-A"), QStringLiteral("20261201"), 3},
                                {QStringLiteral("E2E-B"), QStringLiteral("20261210"), 2}};
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.code.toStdString());
        retype(form->codeEdit(), t.code, Ascii::AsKeys);
        // The form may come without a date field, and then the date is left out.
        if (form->dateEdit())
            retype(form->dateEdit(), t.dateDigits, Ascii::AsKeys);
        retype(form->qtyEdit(), QString::number(t.qty), Ascii::AsKeys);
        if (t.code == typed.first().code)
            shot(form->window(), QStringLiteral("demo_phone_batch_form"));
        QTest::keyClick(form->qtyEdit()->field(), Qt::Key_Return);
        // An emptied code field shows that the batch was taken. Typing the next code earlier could
        // mix it with the old one or have it cleared.
        EXPECT_EVENTUALLY(form->codeEdit()->text().isEmpty());
    }
    tap(shownChild<QWidget>(form, QStringLiteral("batchExit")));
    EXPECT_EVENTUALLY(findShown<CartBatchInput>() == nullptr);
    EXPECT_EVENTUALLY(batches->findChild<QWidget *>(QStringLiteral("batchRow1")) != nullptr);
    // The sheet grows to its new body in the layout passes still pending.
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    shot(sheet->window(), QStringLiteral("demo_phone_batch_sheet"));
    tap(shownChild<QWidget>(sheet, QStringLiteral("sheetCloseButton")));
    EXPECT_EVENTUALLY(findShown<CartSheetPage>() == nullptr);
    EXPECT_EVENTUALLY(picking->saveButton() != nullptr);
    tap(picking->saveButton());
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page);
    // Both batches belong to one goods, so the cart has a single line with 3 + 2 = 5.
    EXPECT_EVENTUALLY(bm.goodsList.size() == 1);
    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_DOUBLE_EQ(bm.goodsList.first()->qty, 5);

    // Placed from the bar; a confirmation, where the bill asks one, is answered.
    info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    ExButton *place = nullptr;
    EXPECT_EVENTUALLY((place = shownChild<ExButton>(info, QStringLiteral("barPlace"))) != nullptr);
    ASSERT_NE(place, nullptr);
    shot(page->window(), QStringLiteral("demo_phone_batch_bill"));
    tap(place);
    QLabel *okCode = nullptr;
    // Each poll first answers a confirmation if one is shown, then looks for the code of the
    // placed bill. The same loop thus serves a bill that asks nothing and one that asks several
    // times.
    EXPECT_EVENTUALLY([&] {
        if (QWidget *confirm = findShownNamed(QStringLiteral("confirmButton")))
            tap(confirm);
        return (okCode = shownChild<QLabel>(page, QStringLiteral("billOkCode"))) != nullptr;
    }());
    ASSERT_NE(okCode, nullptr);

    // The service holds one placed purchase of the bread with both batches.
    const DemoBills::Saved *held = nullptr;
    // The list must stay in scope as long as the found bill is used, since the pointer refers to
    // an element inside it.
    const QList<DemoBills::Saved> saved = DemoBills::savedBills(db());
    // Type, supplier and the code shown on the page must all match, so another demo purchase can't
    // be taken for this one.
    for (const DemoBills::Saved &b : saved)
        if (b.typeId == 1 && b.tpId == supplierId && b.code == okCode->text())
            held = &b;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->status, 1);
    QMap<QString, double> heldBatches;
    QStringList dates;
    for (const Json &line : DemoBills::list(held->doc, "goods"))
        for (const Json &item : DemoBills::list(line, "item_list"))
            for (const Json &batch : DemoBills::list(item, "batchs")) {
                // Quantities are added up per code, so a batch saved twice shows as too much:
                // E2E-A would come to 6 instead of 3. An unexpected code adds a key and fails the
                // comparison too.
                heldBatches[DemoBills::text(batch, "code")] += DemoBills::num(batch, "qty");
                dates << DemoBills::text(batch, "prod_date");
            }
    EXPECT_EQ(heldBatches, (QMap<QString, double>{{QStringLiteral("E2E-A"), 3}, {QStringLiteral("E2E-B"), 2}}));
    // Only the year is compared, which leaves the rest of the date's format open.
    for (const QString &d : dates)
        EXPECT_TRUE(d.startsWith(QStringLiteral("2026"))) << d.toStdString();
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
