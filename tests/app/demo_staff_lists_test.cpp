/*
 * Covers two screens that deal with staff. The first test puts a salesman into the store, then
 * searches and deletes through the list, checking the grid against the store after each deletion
 * attempt. The second opens the module checklist as a route, picks a role from a sheet, saves with
 * the keyboard and compares both the ticks and the route's answer with a list worked out from the
 * firm's modules. Searches, loads and closings run asynchronously, so the next step waits for
 * their visible result.
 */
#include "app/demo_fixture.h"

#include "demo/demo_accounts.h"
#include "demo/demo_parties.h"
#include "forms/base/owner/owner_list_form.h"
#include "model/firm.h"
#include "pages/base/owner/owner_module_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace {

// The demo firm's admin works in the staff module and in the module checklist; the demo service
// answers every request and keeps what they change.
class DemoStaffListsTest : public DemoFixture
{
protected:
    // Hides the fixture's template of the same name, so the call has to be qualified; unqualified,
    // the lookup would stop at this member.
    OwnerListForm *openList(size_t rows)
    {
        return DemoFixture::openList<OwnerListForm>(QStringLiteral("OwnerListForm"), {}, rows);
    }

    // A search changes the row numbers but not the ids, so rows are looked up again by id after
    // each one.
    static int rowOf(OwnerListForm *form, qint64 id) { return rowWithId(form->gridCtrl().rows(), id); }

    static void clickCell(OwnerListForm *form, int rowIdx, const QString &field)
    {
        clickGridCell(form->grid(), rowIdx, field);
    }

    static void typeSearch(OwnerListForm *form, const QString &text)
    {
        typeAsInputMethod(form->searchEditor()->editor()->field(), text);
    }

    // Looks through all the toasts on show and compares the full text, so one left over from an
    // earlier step does no harm.
    static bool toastShown(const QString &text)
    {
        for (const QWidget *toast : ToastHost::toasts())
            if (ToastHost::messageOf(toast) == text)
                return true;
        return false;
    }
};

// The staff module lists the demo's staff with their kinds, finds a salesman by name and deletes
// him after the question; the main account is refused by the service and stays.
TEST_F(DemoStaffListsTest, TheStaffAreSearchedAndASalesmanIsDeleted)
{
    // Stored before the login, so that the list has him from its first load. With login and admin
    // both false he is a plain salesman, which the type column is checked for below.
    const qint64 id = db().putRecord(DemoParties::kStaffKind, Json{{"name", "跑街小李"},
                                                                   {"tel", "13900000009"},
                                                                   {"status", 1},
                                                                   {"sys", false},
                                                                   {"admin", false},
                                                                   {"login", false},
                                                                   {"view_cost_price", true},
                                                                   {"shop_id", 1},
                                                                   {"shop_name", "总店"}});
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    OwnerListForm *form = openList(3);
    ASSERT_NE(form, nullptr);
    shot(root.get(), QStringLiteral("demo_staff_list"));
    const int salesman = rowOf(form, id);
    ASSERT_GE(salesman, 0);
    // Gives the text as the column displays it, not the raw value, so the formatting is tested as
    // well, such as "√" for a true admin flag. A missing column gives a text no check expects; an
    // empty string would let the check for a blank cell pass.
    const auto shown = [form](int row, const char *field) {
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QLatin1String(field))
                return c->formattedValueForDisplay(form->gridCtrl().rows()[size_t(row)]->cell(c->field));
        return QStringLiteral("<no column>");
    };
    EXPECT_EQ(shown(salesman, "type"), QStringLiteral("业务员"));
    // His record holds true for this right, yet the cell is expected to stay blank.
    EXPECT_EQ(shown(salesman, "view_cost_price"), QString());
    EXPECT_EQ(shown(rowOf(form, 1), "type"), QStringLiteral("业务员+操作员"));
    EXPECT_EQ(shown(rowOf(form, 1), "admin"), QStringLiteral("√"));

    typeSearch(form, QStringLiteral("小李"));
    // The row count alone could be met by somebody else's row, so the wait also asks for his id in
    // row 0, the row that is clicked next.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 1 && rowOf(form, id) == 0);
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除员工【跑街小李】"))) << topDialogText().toStdString();
    pressConfirm();
    // The search is still in force, so with its only match deleted the grid is empty, although
    // other staff remain in the store.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().empty());
    EXPECT_FALSE(db().record(DemoParties::kStaffKind, id).has_value());

    typeSearch(form, QStringLiteral("管理员"));
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 1 && rowOf(form, 1) == 0);
    clickCell(form, 0, FormGridController::delField);
    pressConfirm();
    // The refusal comes from the service after the question was confirmed, so a toast is the sign
    // to wait for; the record and the row must both still be there.
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("管理员【管理员】不能删除")));
    EXPECT_TRUE(db().record(DemoParties::kStaffKind, 1).has_value());
    EXPECT_EQ(form->gridCtrl().rows().size(), 1u);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The checklist over the demo firm's modules, grouped as the service lists them: the clerk's
// role ticks every module but the ones the clerk is denied, in module-list order, and that is
// what "保存" answers.
TEST_F(DemoStaffListsTest, TheChecklistTakesTheClerksRole)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    auto outcome = std::make_shared<QVariant>();
    auto closed = std::make_shared<bool>(false);
    // The route's result arrives only when the page closes, so it is awaited in a separate
    // coroutine while the test goes on working the page. The flag is set after the result, so once
    // it is true the result can be read.
    [](std::shared_ptr<QVariant> out, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<OwnerModulePage>({});
        *done = true;
    }(outcome, closed);
    OwnerModulePage *page = nullptr;
    // The page can be on top before its roles have come, and the role row is clicked next, so the
    // wait covers all three.
    EXPECT_EVENTUALLY((page = qobject_cast<OwnerModulePage *>(Routes::inst().navigatorKey()->top())) &&
                      page->rolesLoaded() && page->roleRow());
    ASSERT_NE(page, nullptr);
    page->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page->window()));
    EXPECT_EQ(page->groups(), (QList<QString>{QStringLiteral("货品"), QStringLiteral("进货"), QStringLiteral("销售"),
                                              QStringLiteral("库存"), QStringLiteral("资金"), QStringLiteral("商城"),
                                              QStringLiteral("系统")}));
    ASSERT_EQ(page->roles().size(), 2);

    clickThroughWindow(page->roleRow()->valueArea());
    ShowListWidget *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = root->findChild<ShowListWidget *>(QStringLiteral("listSheetPage"))) != nullptr &&
                      sheet->isVisible() && sheet->items().size() == 2);
    ASSERT_NE(sheet, nullptr);
    // Items count from 0, so this is the second of the two roles, the clerk's; appliedRole is
    // expected to report the same index.
    clickThroughWindow(sheet->items().value(1));
    EXPECT_EVENTUALLY(page->appliedRole() == std::optional<int>(1));
    // Worked out from the module list instead of being written down, so it follows the demo data.
    // With modules 101, 102 and 103 and 102 denied, it would be 101, 103. Comparing lists checks
    // the order along with the content.
    QList<qint64> expected;
    const QList<qint64> denied = DemoAccounts::clerkDeniedModules();
    for (const auto &[id, module] : Firm::moduleList)
        if (!denied.contains(id))
            expected << id;
    // With nothing expected, a checklist without a single tick would pass.
    ASSERT_FALSE(expected.isEmpty());
    QList<qint64> ticked;
    // A module without an id enters as 0 instead of being skipped, so it shows up as a difference.
    for (const ModuleData &m : page->ticked())
        ticked << m.id.value_or(0);
    EXPECT_EQ(ticked, expected);
    shot(root.get(), QStringLiteral("demo_owner_module_page"));

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(*closed);
    QList<qint64> answered;
    for (const ModuleData &m : outcome->value<QList<ModuleData>>())
        answered << m.id.value_or(0);
    // The ticks on the page were right before saving; this shows that the same modules, in the
    // same order, are what the caller of the route receives.
    EXPECT_EQ(answered, expected);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
