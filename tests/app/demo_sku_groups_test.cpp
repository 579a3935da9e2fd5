/*
 * Takes one colour group through its life: created in the editor, changed there, and deleted from
 * the list, with the colour type itself renamed in between. The list form stays open the whole
 * time while the editor comes and goes on the navigator, so after a save the test first waits for
 * the editor to leave and then for the grid to show the change. Rows are looked up by group name
 * when they are needed, and the row count is compared with the one taken at the start.
 */
#include "app/demo_fixture.h"

#include "forms/base/sku/sku_list_form.h"
#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "pages/base/sku/sku_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The demo firm's admin keeps its colour groups in the colour list (module 105) and the group
// editor; the demo service keeps what they change.
class DemoSkuGroupsTest : public DemoFixture
{
protected:
    // The typeId argument of 2 is what makes the general list show colours; the test confirms it
    // by expecting module 105 from the form.
    SkuListForm *openColours()
    {
        return openList<SkuListForm>(QStringLiteral("SkuListForm"), QVariantMap{{QStringLiteral("typeId"), 2}});
    }

    // Gives -1 when no row has the name, which the test uses both ways: 0 or more proves that a
    // group is listed, a negative number that it is gone. With equal names the first row counts.
    static int rowOf(SkuListForm *form, const QString &name)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (gridRowText(rows[i], QStringLiteral("group_name")) == name)
                return int(i);
        return -1;
    }
    // The values come back joined by commas, such as "酒红,藏青". A missing group gives an empty
    // string instead of indexing the rows with -1, so the call can be polled while the grid
    // reloads.
    static QString valuesOf(SkuListForm *form, const QString &name)
    {
        const int row = rowOf(form, name);
        return row < 0 ? QString() : gridRowText(form->gridCtrl().rows()[size_t(row)], QStringLiteral("sku_str"));
    }

    static void clickCell(SkuListForm *form, int row, const QString &field, bool twice = false)
    {
        clickGridCell(form->grid(), row, field, Qt::LeftButton, twice);
    }

    // A page counts as the editor only once its first value field exists, so no caller gets one
    // whose fields are not there yet. Any other page on top gives null, which is why a null result
    // also serves as the sign that the editor has closed.
    SkuInfoPage *editor() const
    {
        SkuInfoPage *page = qobject_cast<SkuInfoPage *>(Routes::inst().navigatorKey()->top());
        return page && page->valueField(0) ? page : nullptr;
    }
    SkuInfoPage *waitEditor()
    {
        SkuInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = editor()) != nullptr);
        if (page)
            activate(page);
        return page;
    }

    static void type(TextEditor *editor, const QString &text) { retype(editor, text, Ascii::AsText); }

    // Null both when no dialog is open and when the topmost one lacks the child, so it can be
    // polled while a dialog is still coming up.
    static QWidget *topDialogChild(const QString &name)
    {
        if (DialogRoute::openRoutes().isEmpty())
            return nullptr;
        return DialogRoute::openRoutes().last()->findChild<QWidget *>(name);
    }
    static void pressIn(const QString &name)
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = topDialogChild(name)) != nullptr);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
};

TEST_F(DemoSkuGroupsTest, AColourGroupIsAddedChangedAndDeletedAndTheTypeRenamed)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());

    SkuListForm *form = openColours();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->moduleId(), 105);
    const QString colours = form->typeName();
    EXPECT_FALSE(colours.isEmpty());
    // Later counts are relative to this one: seeded + 1 after the add and seeded again after the
    // delete, however many groups the demo starts with.
    const size_t seeded = form->gridCtrl().rows().size();
    EXPECT_GE(rowOf(form, QStringLiteral("常用颜色")), 0);
    shot(root.get(), QStringLiteral("demo_sku_list"));

    // A new group with two values.
    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("skuListAdd")));
    SkuInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    type(page->valueField(0), QStringLiteral("酒红"));
    type(page->valueField(1), QStringLiteral("藏青"));
    type(page->nameField(), QStringLiteral("秋季色"));
    shot(root.get(), QStringLiteral("demo_sku_editor"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // Not loading is no proof on its own, as it also holds before the reload has begun; the new
    // row count shows that the reload is done.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == seeded + 1);
    EXPECT_EQ(valuesOf(form, QStringLiteral("秋季色")), QStringLiteral("酒红,藏青"));

    // Changed: "藏青" first at once, "酒红" emptied, one more value.
    clickCell(form, rowOf(form, QStringLiteral("秋季色")), QStringLiteral("group_name"), true);
    page = waitEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().action, InfoAction::EDIT);
    // The button is searched for under the field's own parent, because the value rows share the
    // object name and a search from the page could find another row's button.
    clickThroughWindow(page->valueField(1)->parentWidget()->findChild<QWidget *>(QStringLiteral("skuValueAction")));
    pressIn(QStringLiteral("skuValueTop"));
    EXPECT_EVENTUALLY(page->fields().value(0).text == QStringLiteral("藏青"));
    // The move turned "酒红,藏青" into "藏青,酒红", so index 1 now means "酒红" and the same button lookup
    // acts on the other value.
    clickThroughWindow(page->valueField(1)->parentWidget()->findChild<QWidget *>(QStringLiteral("skuValueAction")));
    pressIn(QStringLiteral("skuValueDelete"));
    EXPECT_EVENTUALLY(page->fields().value(1).text.isEmpty());
    // Deleting clears the text but keeps the row, so there are still two fields and the emptied
    // one is the last.
    EXPECT_EQ(page->fieldCount(), 2);
    clickThroughWindow(page->valueField(1)->field()); // a tap on the last field adds one
    EXPECT_EVENTUALLY(page->valueField(2) != nullptr);
    ASSERT_NE(page->valueField(2), nullptr);
    type(page->valueField(2), QStringLiteral("驼色"));
    QTest::keyClick(page->valueField(2)->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // The fields were "藏青", an empty one and "驼色"; the empty one is dropped on saving, which
    // leaves "藏青,驼色".
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() &&
                      valuesOf(form, QStringLiteral("秋季色")) == QStringLiteral("藏青,驼色"));

    // The type renamed for the firm.
    QWidget *title = form->toolbar()->titleBar()->titleRow();
    // Renaming passes two dialogs: the input, closed with Return, and then a question that quotes
    // the new name. The name is expected to change only after the second.
    clickThroughWindow(title);
    TextEditor *input = nullptr;
    EXPECT_EVENTUALLY((input = qobject_cast<TextEditor *>(topDialogChild(QStringLiteral("inputField")))) != nullptr);
    ASSERT_NE(input, nullptr);
    type(input, QStringLiteral("色彩"));
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("【色彩】")));
    pressConfirm();
    EXPECT_EVENTUALLY(form->typeName() == QStringLiteral("色彩"));
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("色彩"));
    // The new name has to reach the firm's settings and its module list as well as the open form,
    // since other code reads it from there.
    EXPECT_EQ(Firm::cfg().colorTypeName.get(), QStringLiteral("色彩"));
    const ModuleData *module = Firm::moduleList.find(105);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name, QStringLiteral("色彩"));

    // The new group deleted with its values.
    const int row = rowOf(form, QStringLiteral("秋季色"));
    // The row is -1 when the group is not found, and the click below needs a real one.
    ASSERT_GE(row, 0);
    clickCell(form, row, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【秋季色】及其所有的明细")));
    pressConfirm();
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == seeded);
    EXPECT_LT(rowOf(form, QStringLiteral("秋季色")), 0);
    // The values are records of their own and not rows of this list, so only the store can show
    // that they were deleted with the group.
    for (const Json &v : db().records(QStringLiteral("sku")))
        EXPECT_NE(v.value("name", std::string()), "藏青") << "its values went with it";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
