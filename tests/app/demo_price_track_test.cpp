/*
 * Drives the tracked-price form with mouse and key events against the demo service and checks what
 * its grids hold after each step. Both tests log in first and get the form from a helper that
 * waits until the detail grid has rows. The first test goes from a goods to its partner prices,
 * then edits and deletes the top detail row, so each step relies on the order the step before
 * left. The second opens the form for one partner and changes nothing. Answers come in through the
 * event loop, so results are polled before they are compared.
 */
#include "app/demo_fixture.h"

#include "demo/demo_parties.h"
#include "forms/report/price/price_track_form.h"
#include "pages/report/price/price_track_edit_page.h"
#include "support/eventually.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// The demo firm's admin looks up tracked prices: the form opened from the route table lists the
// tracked goods, a goods opens its partners' prices, a price is changed through the editor and
// one is deleted; a customer's prices open for that customer. The demo service answers it all.
class DemoPriceTrackTest : public DemoFixture
{
protected:
    // Gives a point in window coordinates, since callers pass it to the window handle. It is asked
    // for again until the grid can give one. If that never happens, the failure names the field
    // and the point is (0, 0), so the caller's click still goes out, but at the window's corner.
    static QPoint cellPoint(FormGrid *grid, int rowIdx, const QString &field)
    {
        std::optional<QPoint> found;
        EXPECT_EVENTUALLY((found = formGridCellPoint(grid, rowIdx, field)).has_value()) << field.toStdString();
        return found.value_or(QPoint());
    }

    // A row past the end or an unknown field gives an invalid QVariant, which reads as 0 through
    // toLongLong(). Polled conditions can therefore call this while the grid is still empty. The
    // row index must not be negative, as only the upper bound is checked.
    static QVariant cell(FormGridController &ctrl, int rowIdx, const char *field)
    {
        const std::vector<DataRowPtr> rows = ctrl.rows();
        if (rowIdx >= int(rows.size()))
            return {};
        const DataCell *c = rows[size_t(rowIdx)]->cell(QString::fromLatin1(field));
        return c ? c->value() : QVariant();
    }

    // A grid that has loaded but holds no rows never counts as ready, so this cannot be used to
    // wait for a list that may end up empty.
    static bool ready(FormGridController &ctrl) { return ctrl.isInit && !ctrl.isLoading() && !ctrl.rows().empty(); }

    // From the route table (the menu) without an id, or as a tab of its own for a partner, as
    // the partner lists open it.
    PriceTrackForm *openForm(qint64 tpId = 0)
    {
        // Zero stands for "no partner", so a caller must pass a real id to get the partner's tab.
        if (tpId == 0)
            (void)Routes::inst().toNamed(QStringLiteral("PriceTrackForm"), QVariant());
        else
            FormRoutes::inst().newTab(new PriceTrackForm({.tpId = tpId}), QStringLiteral("PriceTrackForm"));
        PriceTrackForm *form = nullptr;
        // The search is repeated because the form may appear on a later turn of the event loop.
        // The null check has to come first, as the other conditions use the pointer.
        EXPECT_EVENTUALLY((form = root->findChild<PriceTrackForm *>()) != nullptr && form->isVisible() &&
                          form->detailGrid() && ready(form->detailCtrl()));
        return form;
    }
};

TEST_F(DemoPriceTrackTest, AGoodsPriceIsChangedAndAnotherDeleted)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    PriceTrackForm *form = openForm();
    ASSERT_NE(form, nullptr);
    // The goods grid has its own controller, which openForm() did not wait for.
    EXPECT_EVENTUALLY(ready(form->gridCtrl()));
    // The detail grid already has rows here, so rows alone do not mean that the detail is shown.
    EXPECT_FALSE(form->detailShown());
    shot(root.get(), QStringLiteral("demo_price_track_goods"));

    // The goods the most partners were sold or supplied: the top row, the newest change.
    const qint64 goodsId = cell(form->gridCtrl(), 0, "goods_id").toLongLong();
    ASSERT_GT(goodsId, 0);
    QTest::mouseDClick(form->window()->windowHandle(), Qt::LeftButton, {},
                       cellPoint(form->goodsGrid(), 0, QStringLiteral("goods_name")));
    // The goods id has to be part of the wait: the detail grid had rows before the double click,
    // so ready() alone could hold at once on the old ones.
    EXPECT_EVENTUALLY(form->goods() && form->detailGrid()->isVisible() && ready(form->detailCtrl()) &&
                      cell(form->detailCtrl(), 0, "goods_id").toLongLong() == goodsId);
    ASSERT_TRUE(form->goods().has_value());
    const int rows = int(form->detailCtrl().rows().size());
    for (int i = 0; i < rows; ++i)
        EXPECT_EQ(cell(form->detailCtrl(), i, "goods_id").toLongLong(), goodsId);
    shot(root.get(), QStringLiteral("demo_price_track_detail"));

    // The editor of the first row: a new price there is what the grid lists after the dialog.
    const qint64 tpId = cell(form->detailCtrl(), 0, "tp_id").toLongLong();
    const qint64 levelId = cell(form->detailCtrl(), 0, "level_id").toLongLong();
    QTest::mouseClick(form->window()->windowHandle(), Qt::LeftButton, {},
                      cellPoint(form->detailGrid(), 0, FormGridController::modifyField));
    PriceTrackEditPage *page = nullptr;
    // The list must be checked for being empty before last() is called on it. The page is looked
    // up again at each poll until its bills have arrived.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (page = DialogRoute::openRoutes().last()->findChild<PriceTrackEditPage *>()) != nullptr &&
                      page->billsLoaded());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->bills().isEmpty()) << "the bills the price came from";
    shot(root.get(), QStringLiteral("demo_price_track_editor"));
    QWidget *price = page->findChild<QWidget *>(QStringLiteral("priceTrackPrice"));
    ASSERT_NE(price, nullptr);
    clickThroughWindow(price);
    TextEditor *editor = nullptr;
    EXPECT_EVENTUALLY((editor = root->findChild<TextEditor *>(QStringLiteral("priceTrackPriceEditor"))) != nullptr &&
                      editor->isVisible());
    ASSERT_NE(editor, nullptr);
    clickThroughWindow(editor->field());
    // Selecting everything first makes the typed text replace the old price. Without it the digits
    // would join the old ones: 12 could become 1277.5.
    QTest::keyClick(editor->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->field(), QStringLiteral("77.5"));
    clickThroughWindow(root->findChild<QWidget *>(QStringLiteral("priceTrackPriceSave")));
    // The save is awaited before the dialog is closed, so that closing cannot overtake it.
    EXPECT_EVENTUALLY(page->hasSaved());
    DialogRoute::openRoutes().last()->close();
    // 77.5 has an exact binary form, so comparing with == is sound here. The price is part of the
    // wait because the old rows may still be listed when the dialog goes.
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() && ready(form->detailCtrl()) &&
                      cell(form->detailCtrl(), 0, "price").toDouble() == 77.5);
    EXPECT_EQ(cell(form->detailCtrl(), 0, "tp_id").toLongLong(), tpId) << "the changed price is the newest";
    EXPECT_EQ(cell(form->detailCtrl(), 0, "level_id").toLongLong(), levelId);

    // Deleting the changed price removes its row; the service lists it no more.
    const int before = int(form->detailCtrl().rows().size());
    QTest::mouseClick(form->window()->windowHandle(), Qt::LeftButton, {},
                      cellPoint(form->detailGrid(), 0, FormGridController::delField));
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (confirm = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(int(form->detailCtrl().rows().size()) == before - 1);
    // The count must hold a second time after the grid is built anew, not just after the row has
    // left the grid. The wait checks loading and size itself instead of using ready(), which would
    // fail if the deleted row had been the last one.
    form->detailCtrl().buildGridData(true);
    EXPECT_EVENTUALLY(!form->detailCtrl().isLoading() && int(form->detailCtrl().rows().size()) == before - 1);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

TEST_F(DemoPriceTrackTest, ACustomersPricesOpenForThatCustomer)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    const QList<Json> customers = DemoParties::partnersOf(db(), DemoParties::kCustomerSide);
    ASSERT_FALSE(customers.isEmpty());
    // A record without an id would give 0, and openForm(0) opens the form without a partner; the
    // check on partner() below would then stop the test.
    const qint64 id = customers.first().value("id", qint64(0));

    PriceTrackForm *form = openForm(id);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->detailShown());
    ASSERT_TRUE(form->partner().has_value());
    EXPECT_EQ(form->partner()->id, id);
    // openForm() waited for at least one row, so this loop does not pass merely because the grid
    // is empty.
    for (int i = 0; i < int(form->detailCtrl().rows().size()); ++i) {
        EXPECT_EQ(cell(form->detailCtrl(), i, "tp_id").toLongLong(), id);
        EXPECT_EQ(cell(form->detailCtrl(), i, "tp_type").toLongLong(), 1);
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
