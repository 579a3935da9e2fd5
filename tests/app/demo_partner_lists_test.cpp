/*
 * Drives the customer and supplier lists with mouse clicks and typed text, then compares the rows
 * on the grid with the records the demo service holds. Each test logs in, opens its list, picks a
 * partner that no bill names and deletes it, once from the row's delete cell and once from the
 * right-click menu. Rows are looked up by partner id, so the tests don't depend on the order of
 * the list. Dialogs are found through the route opened last, so a dialog must be answered before
 * the test goes on.
 */
#include "app/demo_fixture.h"

#include "demo/demo_parties_kit.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace {

using DemoParties::billsNaming;
using DemoParties::kDefaultSupplierId;

// The demo firm's admin works in the customer and supplier lists opened from the route table;
// the demo service answers every request and keeps what they change.
class DemoPartnerListsTest : public DemoFixture
{
protected:
    template <class Form> Form *openList()
    {
        // The qualified call is needed: this template hides the base one, which takes the route
        // name as an argument.
        return DemoFixture::openList<Form>(QStringView(Form::routeName).toString());
    }

    static void click(TpListForm *form, int rowIdx, const QString &field, Qt::MouseButton button = Qt::LeftButton)
    {
        clickGridCell(form->grid(), rowIdx, field, button);
    }

    // A negative result means the id is not on the grid. The index holds only until the rows
    // change, so look it up again after a search or a deletion.
    static int rowOf(TpListForm *form, qint64 id) { return rowWithId(form->gridCtrl().rows(), id); }

    // A partner of the kind that no bill names, so that the service lets it go.
    qint64 partnerWithoutBills(qint64 type)
    {
        // A record without a type reads as -1 and so matches neither side. The default supplier is
        // passed over because its deletion is refused.
        for (const Json &tp : db().records(QStringLiteral("tp")))
            if (tp.value("type", -1) == type && tp.value("id", 0) != kDefaultSupplierId &&
                billsNaming(db(), {"tp_id"}, tp.value("id", qint64(0))) == 0)
                return tp.value("id", qint64(0));
        // No partner has id 0 here, so callers assert that the result is above 0 before they use
        // it.
        return 0;
    }

    static void typeSearch(TpListForm *form, const QString &text)
    {
        typeAsInputMethod(form->searchEditor()->editor()->field(), text);
    }

    // Presses the main button of the dialog on top (the confirmation's or the tips').
    static void pressTopDialog()
    {
        QWidget *button = nullptr;
        // The button is looked up anew on each poll, since the dialog may not be built yet. A
        // confirmation wins; without one the tips button is taken.
        EXPECT_EVENTUALLY(
            !DialogRoute::openRoutes().isEmpty() &&
            ((button = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()
                           ? static_cast<QWidget *>(
                                 DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()->confirmButton())
                           : DialogRoute::openRoutes().last()->findChild<DialogButton *>(
                                 QStringLiteral("tipsButton"))) != nullptr));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(DemoPartnerListsTest, ACustomerIsSearchedAndDeletedFromItsRow)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());

    CustomerListForm *form = openList<CustomerListForm>();
    ASSERT_NE(form, nullptr);
    qsizetype customers = 0;
    for (const Json &tp : db().records(QStringLiteral("tp")))
        customers += tp.value("type", -1) == 1 ? 1 : 0;
    // The grid loads one page at a time: with 25 customers and a page of 20, 20 rows would be
    // right.
    EXPECT_EQ(qsizetype(form->gridCtrl().rows().size()), std::min<qsizetype>(customers, CustomerListForm::kPageSize));
    shot(root.get(), QStringLiteral("demo_customer_list"));

    const qint64 id = partnerWithoutBills(1);
    ASSERT_GT(id, 0);
    const QString name = QString::fromStdString(db().record(QStringLiteral("tp"), id)->value("name", std::string()));
    typeSearch(form, name);
    // The id alone may already be found on the unfiltered grid, where its index would go stale
    // once the search result arrives. The smaller row count tells the filtered list apart.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && rowOf(form, id) >= 0 &&
                      form->gridCtrl().rows().size() < size_t(customers));
    const int row = rowOf(form, id);
    ASSERT_GE(row, 0);
    click(form, row, FormGridController::delField);
    pressTopDialog();
    EXPECT_EVENTUALLY(rowOf(form, id) < 0);
    EXPECT_FALSE(db().record(QStringLiteral("tp"), id).has_value()) << "the service no longer has the customer";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

TEST_F(DemoPartnerListsTest, TheDefaultSupplierStaysAndAnotherGoesThroughTheRowMenu)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());

    SupplierListForm *form = openList<SupplierListForm>();
    ASSERT_NE(form, nullptr);
    shot(root.get(), QStringLiteral("demo_supplier_list"));
    int row = rowOf(form, kDefaultSupplierId);
    ASSERT_GE(row, 0);
    // The default supplier shows a tick in its id column in place of the number.
    for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
        if (c->field == QLatin1String("id"))
            EXPECT_EQ(c->formattedValueForDisplay(form->gridCtrl().rows()[size_t(row)]->cell(c->field)),
                      QStringLiteral("√"));
    click(form, row, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("为默认供应商，不能删除")))
        << topDialogText().toStdString();
    EXPECT_EQ(DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>(), nullptr) << "nothing to confirm";
    pressTopDialog();
    EXPECT_TRUE(db().record(QStringLiteral("tp"), kDefaultSupplierId).has_value());
    EXPECT_GE(rowOf(form, kDefaultSupplierId), 0);

    const qint64 id = partnerWithoutBills(0);
    ASSERT_GT(id, 0);
    row = rowOf(form, id);
    ASSERT_GE(row, 0);
    // Taken before the deletion, so that the later check shows exactly one row gone.
    const size_t before = form->gridCtrl().rows().size();
    click(form, row, QStringLiteral("name"), Qt::RightButton);
    QWidget *entry = nullptr;
    EXPECT_EVENTUALLY((entry = root->findChild<QWidget *>(QStringLiteral("batchDeleteEntry"))) && entry->isVisible());
    ASSERT_NE(entry, nullptr);
    // While the menu still grows its entries move, and a click aimed at the entry could miss it.
    EXPECT_EVENTUALLY(!form->gridCtrl().menuSheet.growAnimation());
    clickThroughWindow(entry);
    pressTopDialog();
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && rowOf(form, id) < 0 &&
                      form->gridCtrl().rows().size() == before - 1);
    EXPECT_FALSE(db().record(QStringLiteral("tp"), id).has_value());
    // The deleted supplier must not linger in the ticked ids.
    EXPECT_TRUE(form->tickedIds().isEmpty());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
