/*
 * Takes one package unit through its whole life: added in the editor, changed, then deleted from
 * the list. After each step the test waits for the editor or the grid to settle, then compares the
 * grid with the stored record. The steps build on each other, as the change and the deletion act
 * on the unit added first, which is expected in row 0.
 */
#include "app/demo_fixture.h"

#include "forms/base/sku/unit_list_form.h"
#include "pages/base/unit/unit_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// The demo firm's admin keeps the units of measure: the list opened from the route table, the
// editor through its own widgets, the demo service keeping what they change.
class DemoUnitsTest : public DemoFixture
{
protected:
    // This name hides the template of the base class, so the call inside has to be qualified with
    // DemoFixture.
    UnitListForm *openList()
    {
        return DemoFixture::openList<UnitListForm>(QStringView(UnitListForm::routeName).toString());
    }

    // Gives null unless the top page is a visible unit editor with its name field built. The tests
    // therefore use it both to wait for the editor to open and, compared with null, to wait for it
    // to close.
    static UnitInfoPage *editor()
    {
        auto *page = qobject_cast<UnitInfoPage *>(Routes::inst().navigatorKey()->top());
        return page && page->isVisible() && page->nameField() ? page : nullptr;
    }

    // The assertion returns from this helper alone, so after a null field the test goes on with a
    // failure recorded. Events are processed at the end so that the page has handled the text
    // before the next step.
    static void type(TextEditor *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        typeAsInputMethod(field->field(), text, true);
        QApplication::processEvents();
    }

    // A row past the end or a missing cell gives an empty string, so this can be polled while the
    // list reloads and may be short.
    static QString cell(UnitListForm *form, int rowIdx, const char *field)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        if (rowIdx >= int(rows.size()))
            return QString();
        const DataCell *c = rows[size_t(rowIdx)]->cell(QString::fromLatin1(field));
        return c ? c->value().toString() : QString();
    }

    // Returns the first stored unit with this exact name; a record without a name counts as having
    // an empty one.
    std::optional<Json> unitNamed(const QString &name)
    {
        for (const Json &u : db().records(QStringLiteral("unit")))
            if (QString::fromStdString(u.value("name", std::string())) == name)
                return u;
        return std::nullopt;
    }
};

TEST_F(DemoUnitsTest, APackageUnitIsAddedChangedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());

    UnitListForm *form = openList();
    ASSERT_NE(form, nullptr);
    const size_t before = form->gridCtrl().rows().size();
    shot(root.get(), QStringLiteral("demo_unit_list"));

    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("unitListAdd")));
    EXPECT_EVENTUALLY(editor() != nullptr);
    UnitInfoPage *page = editor();
    ASSERT_NE(page, nullptr);
    type(page->nameField(), QStringLiteral("坛"));
    clickThroughWindow(page->kindButton(3));
    // The rate field is awaited along with the kind, since the next lines type into the fields of
    // index 1.
    EXPECT_EVENTUALLY(page->unitType() == 3 && page->specRateField(1) != nullptr);
    type(page->specNameField(1), QStringLiteral("箱"));
    type(page->specRateField(1), QStringLiteral("12"));
    shot(root.get(), QStringLiteral("demo_unit_editor"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);

    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), before + 1);
    EXPECT_EQ(cell(form, 0, "name"), QStringLiteral("坛"));
    EXPECT_EQ(cell(form, 0, "unit_type"), QStringLiteral("3"));
    std::optional<Json> stored = unitNamed(QStringLiteral("坛"));
    ASSERT_TRUE(stored.has_value());
    // The list has two entries although the test fills in just the one at index 1, which carries
    // the typed rate of 12.
    ASSERT_EQ((*stored)["spec_list"].size(), 2u);
    EXPECT_EQ((*stored)["spec_list"][1]["unit_rate"], 12.0);
    // The id is kept for the end, where it shows that this very record is gone.
    const qint64 id = (*stored)["id"].get<qint64>();

    clickGridCell(form->grid(), 0, QStringLiteral("name"), Qt::LeftButton, true);
    EXPECT_EVENTUALLY(editor() != nullptr);
    page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("坛"));
    ASSERT_NE(page->specRateField(1), nullptr);
    type(page->specRateField(1), QStringLiteral("24"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    // The text held the rate 12 before, so finding 24 shows that the list has reloaded after the
    // change.
    EXPECT_EVENTUALLY(cell(form, 0, "spec_names").contains(QStringLiteral("24")));
    // If the unit is missing, the lookup runs on a null Json and yields null, so the comparison
    // fails without reading an empty optional.
    EXPECT_EQ(unitNamed(QStringLiteral("坛")).value_or(Json())["spec_list"][1]["unit_rate"], 24.0);

    clickGridCell(form->grid(), 0, FormGridController::delField);
    pressConfirm();
    // The count is back at its starting value, and row 0 is checked as well to make sure that the
    // added unit is the one that went.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == before &&
                      cell(form, 0, "name") != QStringLiteral("坛"));
    EXPECT_FALSE(db().record(QStringLiteral("unit"), id).has_value()) << "the service no longer has the unit";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
