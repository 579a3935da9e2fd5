/*
 * Drives the goods attribute list and its editor through real clicks and keys, then checks both
 * the grid and the demo service's database. The helpers work on whatever dialog route is on top,
 * so the steps of the test depend on each dialog being answered before the next is expected. One
 * test adds a type with two values, then plants a use of an existing type in the database and
 * deletes that type through two confirmations.
 */
#include "app/demo_fixture.h"

#include "forms/base/attr/attr_list_form.h"
#include "pages/base/attribute/attr_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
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

// The demo firm's admin keeps the goods attributes: the list from the left menu's module 107,
// the editor over it, the demo service keeping what they change.
class DemoAttrsTest : public DemoFixture
{
protected:
    AttrListForm *openList()
    {
        startAsAdmin();
        pressMenuEntry(0, QStringLiteral("module_%1").arg(AttrListForm::kModule));
        return waitList<AttrListForm>();
    }

    static QString rowText(AttrListForm *form, int row, const char *field)
    {
        // A missing cell and a null value both read as an empty string. The row itself must exist.
        const DataCell *c = form->gridCtrl().rows()[size_t(row)]->cell(QString::fromLatin1(field));
        return c && !c->value().isNull() ? c->value().toString() : QString();
    }

    static int rowOf(AttrListForm *form, const QString &name)
    {
        // The first match wins; -1 means that no row bears the name, which the test also waits for
        // after a deletion.
        for (size_t i = 0; i < form->gridCtrl().rows().size(); ++i)
            if (rowText(form, int(i), "name") == name)
                return int(i);
        return -1;
    }

    static void clickCell(AttrListForm *form, int row, const QString &field)
    {
        clickGridCell(form->grid(), row, field);
    }

    static TextEditor *inputField()
    {
        const auto routes = DialogRoute::openRoutes();
        // Only the topmost route is searched, so an input field in a dialog beneath it is not
        // taken by mistake.
        return routes.isEmpty() ? nullptr : routes.last()->findChild<TextEditor *>(QStringLiteral("inputField"));
    }

    // Types into the input dialog on top, as an input method hands characters over, and confirms.
    static void enter(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = inputField()) != nullptr);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(field, nullptr);
        typeAsInputMethod(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        QApplication::processEvents();
    }

    static void confirmTop()
    {
        ConfirmDialog *confirm = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (confirm = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
        ASSERT_NE(confirm, nullptr);
        // Remembered before the click, because confirming may open a further dialog instead of
        // leaving none. The wait ends when this route is no longer the top one, whichever of the
        // two happens.
        DialogRoute *route = DialogRoute::openRoutes().last();
        clickThroughWindow(confirm->confirmButton());
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() || DialogRoute::openRoutes().last() != route);
    }
};

TEST_F(DemoAttrsTest, ATypeIsAddedWithItsValuesAndATypeGoodsUseIsDeletedByForce)
{
    AttrListForm *form = openList();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(db().recordCount(QStringLiteral("attr_type"))));
    EXPECT_EQ(rowText(form, rowOf(form, QStringLiteral("季节")), "attr_names"), QStringLiteral("春季,夏季,秋季,冬季"));

    // A new type named and given two values in the editor, which closes with "保存".
    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("attrListAdd")));
    AttrInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // No click comes before this: the editor asks for the type's name by itself when it opens.
    enter(QStringLiteral("品牌"));
    EXPECT_EVENTUALLY(page->addCell() != nullptr && page->addCell()->isVisible());
    ASSERT_NE(page->addCell(), nullptr);
    clickThroughWindow(page->addCell());
    enter(QStringLiteral("耐克"));
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 1);
    // The input dialog comes back after each value, so the second value needs no new click on the
    // add cell.
    enter(QStringLiteral("安踏"));
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 2);
    ASSERT_NE(inputField(), nullptr);
    // The dialog offered after the second value has to be cancelled, or it would stay over the
    // page and its save key.
    clickThroughWindow(DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(inputField() == nullptr);
    shot(root.get(), QStringLiteral("demo_attr_info_page"));
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    // Waits for the reload and the row together, since closing the editor does not yet mean that
    // the list has been read again.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && rowOf(form, QStringLiteral("品牌")) >= 0);
    const int added = rowOf(form, QStringLiteral("品牌"));
    ASSERT_GE(added, 0);
    EXPECT_EQ(rowText(form, added, "attr_names"), QStringLiteral("耐克,安踏"));
    shot(root.get(), QStringLiteral("demo_attr_list"));

    // A goods carries a season: deleting the type asks twice and, forced, takes it off the goods.
    Json goods = db().records(QStringLiteral("goods")).first();
    // Written straight to the database, as no goods is edited here. The type_id of 1 ties the
    // goods to the season type, whose record 1 is checked to be gone at the end.
    goods["attr"] = Json::array(
        {Json{{"type_id", 1}, {"type_name", "季节"}, {"attr_list", Json::array({Json{{"id", 1}, {"name", "春季"}}})}}});
    db().putRecord(QStringLiteral("goods"), goods);
    // Looked up anew, because the list was reloaded after the addition and an older index need not
    // hold.
    const int season = rowOf(form, QStringLiteral("季节"));
    ASSERT_GE(season, 0);
    clickCell(form, season, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【季节】及其所有的明细")))
        << topDialogText().toStdString();
    confirmTop();
    // The second question appears only after the first is confirmed; its text shows that the use
    // by a goods was noticed.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("有货品使用了此类属性")))
        << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && rowOf(form, QStringLiteral("季节")) < 0 &&
                      rowOf(form, QStringLiteral("品牌")) >= 0);
    EXPECT_FALSE(db().record(QStringLiteral("attr_type"), 1).has_value());
    // The goods must outlive the forced deletion and lose only its attribute entry.
    const std::optional<Json> kept = db().record(QStringLiteral("goods"), goods["id"].get<qint64>());
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->value("attr", Json::array()).empty()) << "the goods no longer carries the season";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
