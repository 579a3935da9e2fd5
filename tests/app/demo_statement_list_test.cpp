/*
 * Compares the debts in the customer and supplier statement lists with the debt kept in the
 * partner records of the demo database, and the footer with the sum of the rows. Both lists are
 * the same form class, told apart by partner type, so one loop runs the same checks on each and
 * closes the tab afterwards. The customer list is then opened again to search for one partner and
 * to reach that partner's statement from the debt cell.
 */
#include "app/demo_fixture.h"

#include "demo/demo_parties.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "support/eventually.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

constexpr int kPurchaseGroup = 1;
constexpr int kSalesGroup = 2;

// The demo firm's admin opens the partner statements from the left menu: every partner's debt is
// what the parties area keeps for it after the demo's bills, the footer their sum; a search
// narrows the list and a click on a debt opens that partner's statement.
class DemoStatementListTest : public DemoFixture
{
protected:
    double keptDebt(qint64 id)
    {
        const std::optional<Json> tp = db().record(DemoParties::kPartnerKind, id);
        // A missing record, a missing debt or one that is not a number yields -1e9, so that it
        // fails the comparison instead of passing for a debt of zero.
        return tp && tp->contains("debt") && (*tp)["debt"].is_number() ? (*tp)["debt"].get<double>() : -1e9;
    }

    // The list of the partner kind in the selected tab, once its first page is in.
    static StatementListForm *shownList(qint64 tpType)
    {
        // The selected content is looked up anew on each try, because the menu entry may not have
        // opened its tab yet. The partner type tells the customer list from the supplier list, and
        // an empty list does not count as loaded.
        StatementListForm *form = nullptr;
        EXPECT_EVENTUALLY(
            (form = qobject_cast<StatementListForm *>(FormRoutes::formTabController().selectedContent())) &&
            form->tpType() == tpType && form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
            !form->gridCtrl().rows().empty());
        return form;
    }

    static double footerTotal(StatementListForm *form, const char *field)
    {
        auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
        const DataSumColumn *c = footer ? footer->cell(QString::fromLatin1(field)) : nullptr;
        // Without a footer or column the result is far from any real sum, so a caller that polls
        // keeps waiting.
        return c ? c->total() : -1e9;
    }
};

} // namespace

TEST_F(DemoStatementListTest, DebtsFollowTheBillsAndADebtOpensTheStatement)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    struct Case
    {
        int group;
        qint64 module;
        qint64 tpType;
        const char *moduleName;
    };
    for (const Case c : {Case{kSalesGroup, StatementListForm::kCustomerModule, 1, "客户对账"},
                         Case{kPurchaseGroup, StatementListForm::kSupplierModule, 0, "供应商对账"}}) {
        SCOPED_TRACE(c.moduleName);
        pressMenuEntry(c.group, QStringLiteral("module_%1").arg(c.module));
        StatementListForm *form = shownList(c.tpType);
        ASSERT_NE(form, nullptr) << "the module's route opens the statement list itself";
        EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QString::fromUtf8(c.moduleName));
        double sum = 0;
        bool someDebt = false;
        for (const DataRowPtr &row : form->gridCtrl().rows()) {
            const qint64 id = gridRowInt(row, QStringLiteral("id")).value_or(0);
            SCOPED_TRACE(id);
            EXPECT_NEAR(cellNumber(row, "debt"), keptDebt(id), 1e-6);
            sum += cellNumber(row, "debt");
            // If every debt were zero on both sides, the row and footer checks would pass without
            // proving much; this flag demands at least one real debt.
            someDebt = someDebt || cellNumber(row, "debt") != 0;
        }
        EXPECT_TRUE(someDebt) << "the demo's bills leave debts";
        EXPECT_EVENTUALLY(std::abs(footerTotal(form, "debt") - sum) < 1e-6);
        shot(root.get(), QStringLiteral("demo_statement_list_%1").arg(c.tpType));
        FormTabController &tabs = FormRoutes::formTabController();
        // Closing the tab leaves no earlier list selected when the next menu entry is pressed, and
        // the events this raises are handled before the loop goes on.
        tabs.removeAt(tabs.indexOfContent(form));
        QApplication::processEvents();
    }

    // The customers again: a search for one of them, then a click on its debt.
    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(StatementListForm::kCustomerModule));
    StatementListForm *form = shownList(1);
    ASSERT_NE(form, nullptr);
    // The last row is chosen because, with more than one customer, it is not in row 0 yet; finding
    // it there later shows that the list was narrowed. Its name and id are read before typing, as
    // the search reloads the rows.
    const DataRowPtr wanted = form->gridCtrl().rows().back();
    const QString name = gridRowText(wanted, QStringLiteral("name"));
    const qint64 id = gridRowInt(wanted, QStringLiteral("id")).value_or(0);
    typeAsInputMethod(form->searchEditor()->editor()->field(), name);
    // The size is tested before row 0 is read, so an empty result is never indexed. The wait can
    // only succeed if the name matches a single customer.
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 1 &&
                      gridRowInt(form->gridCtrl().rows()[0], QStringLiteral("id")) == id);
    // The footer must follow the search: with one row left, its total is that customer's debt.
    EXPECT_EVENTUALLY(std::abs(footerTotal(form, "debt") - keptDebt(id)) < 1e-6);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();

    clickGridCell(form->grid(), 0, QStringLiteral("debt"));
    FormTabController &tabs = FormRoutes::formTabController();
    StatementDetailForm *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<StatementDetailForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(detail, nullptr);
    // The selected index is optional; it is dereferenced only after the selected content was found
    // to be a statement form.
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, name + QStringLiteral("对账明细"));
    EXPECT_EQ(detail->args().data.id, id);
    EXPECT_EQ(detail->args().data.type, 1);
}
