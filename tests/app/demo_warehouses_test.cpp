/*
 * Drives the warehouse list through its own widgets as the demo firm's administrator: a refused
 * delete of the default warehouse, then a warehouse added and deleted again. Each change is
 * followed through the grid's rows, the demo service's records and Firm::warehouseList, which the
 * fixture's small readers look up. The steps build on one another: the row count taken at the
 * start is what later counts are compared with, and the new warehouse has to be row 0 when its
 * delete cell is clicked.
 */
#include "app/demo_fixture.h"

#include "forms/base/warehouse/warehouse_list_form.h"
#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The demo firm's admin keeps the warehouses: the list opened as its module's tab, the editor
// through its own widgets, the demo service keeping what they change and the firm's list following.
class DemoWarehousesTest : public DemoFixture
{
protected:
    // Null unless the top screen is a visible WarehouseInfoPage that already has its name field,
    // so the same call waits for the editor to open and, after saving, for it to be gone.
    static WarehouseInfoPage *editor()
    {
        auto *page = qobject_cast<WarehouseInfoPage *>(Routes::inst().navigatorKey()->top());
        return page && page->isVisible() && page->nameField() ? page : nullptr;
    }

    // A row past the end or a row without the field reads as an empty string, so a comparison
    // fails instead of crashing. rowIdx must be 0 or more.
    static QString cell(WarehouseListForm *form, int rowIdx, const char *field)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        if (rowIdx >= int(rows.size()))
            return QString();
        const DataCell *c = rows[size_t(rowIdx)]->cell(QString::fromLatin1(field));
        return c ? c->value().toString() : QString();
    }

    static bool firmHas(const QString &name)
    {
        for (const WhseData &w : Firm::warehouseList)
            if (w.name == name)
                return true;
        return false;
    }

    // Reads the service's records, not the client's copy, so a hit proves that the save arrived
    // there. A record without a name counts as one with an empty name.
    std::optional<Json> stored(const QString &name)
    {
        for (const Json &w : db().records(QStringLiteral("warehouse")))
            if (QString::fromStdString(w.value("name", std::string())) == name)
                return w;
        return std::nullopt;
    }
};

TEST_F(DemoWarehousesTest, AWarehouseIsAddedFirstAndDeletedWhileTheDefaultStays)
{
    // A fatal failure inside a helper only leaves that helper; the wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    const ModuleData *module = Firm::moduleList.find(WarehouseListForm::kModule);
    ASSERT_NE(module, nullptr);

    auto *form = openList<WarehouseListForm>(QStringView(WarehouseListForm::routeName).toString());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), module->name.value_or(QString()));
    EXPECT_EQ(module->name.value_or(QString()), QStringLiteral("仓库"));
    const size_t before = form->gridCtrl().rows().size();
    ASSERT_TRUE(Firm::defaultWarehouse.has_value());
    const int defaultRow = rowWithId(form->gridCtrl().rows(), Firm::defaultWarehouse->id.value_or(0));
    ASSERT_GE(defaultRow, 0);
    shot(root.get(), QStringLiteral("demo_warehouse_list"));

    // The default warehouse: refused by name, kept by the service.
    clickGridCell(form->grid(), defaultRow, FormGridController::delField);
    QWidget *tips = nullptr;
    // The condition also sets tips, on every poll. The emptiness check has to come first, because
    // last() on an empty list is invalid.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (tips = DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("tipsButton"))));
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("指定了【%1】为默认仓库").arg(Firm::defaultWarehouse->name)))
        << topDialogText().toStdString();
    ASSERT_NE(tips, nullptr);
    QTest::mouseClick(tips, Qt::LeftButton);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(db().recordCount(QStringLiteral("warehouse")), int(before));

    // A new one stands first and joins the firm's list.
    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("warehouseListAdd")));
    EXPECT_EVENTUALLY(editor() != nullptr);
    WarehouseInfoPage *page = editor();
    ASSERT_NE(page, nullptr);
    typeAsInputMethod(page->nameField()->field(), QStringLiteral("北郊仓"), true);
    typeAsInputMethod(page->telField()->field(), QStringLiteral("021-55550009"), true);
    shot(root.get(), QStringLiteral("demo_warehouse_editor"));
    // Alt+S in the name field saves, with no button pressed; the editor leaving the top is the
    // sign that it went through.
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // The grid may follow later than the editor closes, so row 0 is read only after the count has
    // grown. With 3 warehouses at the start the count goes 3, 4 and, after the delete, 3 again.
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), before + 1);
    EXPECT_EQ(cell(form, 0, "name"), QStringLiteral("北郊仓"));
    const std::optional<Json> kept = stored(QStringLiteral("北郊仓"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)["tel"], "021-55550009");
    // The test never entered a status; the record has it from the save itself.
    EXPECT_EQ((*kept)["status"], 1);
    EXPECT_EVENTUALLY(firmHas(QStringLiteral("北郊仓")));

    // Deleted again: asked, gone from the service, the grid and the firm's list.
    clickGridCell(form->grid(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除仓库【北郊仓】"))) << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), before);
    EXPECT_NE(cell(form, 0, "name"), QStringLiteral("北郊仓"));
    EXPECT_FALSE(stored(QStringLiteral("北郊仓")).has_value());
    EXPECT_EVENTUALLY(!firmHas(QStringLiteral("北郊仓")));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
