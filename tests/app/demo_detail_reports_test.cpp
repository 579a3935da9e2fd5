/*
 * Checks two detail reports of the demo program, one of goods lines and one of subject lines, from
 * opening through filtering to the bill behind a line. Both tests take the unfiltered row count as
 * a baseline, apply a filter, wait until the grid has settled with the expected rows, and compare
 * later results with that baseline. They then note a row's bill, double as the check value, and
 * click the row to see that the opened bill tab carries the same id and a list of the grid's
 * distinct bills.
 */
#include "app/demo_fixture.h"

#include "forms/bill/bill_form_state.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/bill/account_detail_total_form.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/report_columns.h"
#include "support/eventually.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QTest>

namespace {

// The demo firm's admin reads the goods lines and the subject lines of the seeded bills in the
// two detail reports opened from the route table, narrows them, and opens a line's bill; the
// demo service answers it all.
class DemoDetailReportsTest : public DemoFixture
{
protected:
    // Serves both report forms: the route comes from the form type itself, and the wait ends once
    // the totals hold either a quantity or an amount. Callers read the row count right after this,
    // so they rely on that wait.
    template <class Form> Form *open()
    {
        Form *form = openList<Form>(QStringView(Form::routeName).toString());
        if (form)
            EXPECT_EVENTUALLY(form->totals().contains("qty") || form->totals().contains("total"));
        return form;
    }

    // Just after a click this can still be true for the old rows if the reload has not begun, so
    // callers pair it with a condition on the new rows or search text.
    template <class Form> static bool settled(Form *form)
    {
        return form->gridCtrl().isInit && !form->gridCtrl().isLoading();
    }

    // The set folds lines of the same bill together: rows with bills 5, 5 and 8 give {5, 8}. A row
    // without a bill id counts as 0.
    static QSet<qint64> billsOf(FormGridController &ctrl)
    {
        QSet<qint64> ids;
        for (const DataRowPtr &row : ctrl.rows())
            ids.insert(gridRowInt(row, QStringLiteral("bill_id")).value_or(0));
        return ids;
    }

    // A failed assertion here ends only this helper, not the calling test. Pending events are
    // processed before returning, so the caller's wait starts after the click was delivered.
    static void choose(CheckBoxList *list, int index)
    {
        ASSERT_NE(list, nullptr);
        clickThroughWindow(list->item(index));
        QApplication::processEvents();
    }

    // Gives null while the selected tab is something other than a bill, which lets the tests poll
    // it until the bill tab is in front.
    static BillFormState *openedBill()
    {
        return dynamic_cast<BillFormState *>(FormRoutes::formTabController().selectedContent());
    }
};

TEST_F(DemoDetailReportsTest, GoodsLinesAreNarrowedAndALineOpensItsBill)
{
    startAsAdmin();
    ASSERT_TRUE(mainWindowShown());
    auto *form = open<JxcDetailTotalForm>();
    ASSERT_NE(form, nullptr);
    const size_t all = form->gridCtrl().rows().size();
    ASSERT_GT(all, size_t(3)) << "the seeded bills have goods lines";
    EXPECT_EQ(form->toolbar()->objectName(), QStringLiteral("jxcDetailToolbar"));
    shot(root.get(), QStringLiteral("demo_jxc_detail_total"));

    // Every seeded line is a plain line of goods: "调入" leaves none, "货品" all of them again.
    choose(form->goodsTypeList(), 3);
    EXPECT_EVENTUALLY(settled(form) && form->gridCtrl().rows().empty());
    // Each filter is put back to its full setting before the next one is tried, so an empty grid
    // can be traced to a single filter.
    choose(form->goodsTypeList(), 0);
    EXPECT_EVENTUALLY(settled(form) && form->gridCtrl().rows().size() == all);
    choose(form->cartStateList(), 1);
    EXPECT_EVENTUALLY(settled(form) && form->gridCtrl().rows().empty()) << "no gift lines were seeded";
    choose(form->cartStateList(), JxcDetailTotalForm::kAllCartStates);
    EXPECT_EVENTUALLY(settled(form) && form->gridCtrl().rows().size() == all);

    // The goods search narrows to the lines of that goods.
    const QString code = gridRowText(form->gridCtrl().rows().front(), QStringLiteral("goods_code"));
    ASSERT_FALSE(code.isEmpty());
    typeAsInputMethod(form->searchBox(JxcDetailTotalForm::Search::goods)->editor()->field(), code);
    // The upper bound matters as much as the match: a search that was ignored would leave all rows
    // and still contain the code.
    EXPECT_EVENTUALLY(settled(form) && form->searchText(JxcDetailTotalForm::Search::goods) == code &&
                      !form->gridCtrl().rows().empty() && form->gridCtrl().rows().size() < all)
        << form->searchText(JxcDetailTotalForm::Search::goods).toStdString() << " " << code.toStdString() << " "
        << form->gridCtrl().rows().size() << "/" << all;
    for (const DataRowPtr &row : form->gridCtrl().rows())
        EXPECT_EQ(gridRowText(row, QStringLiteral("goods_code")), code);

    // A line opens its bill, with each bill of the grid once to step through.
    const int rows = int(form->gridCtrl().rows().size());
    // Taken from the filtered grid before the click, and from the same row the click goes to: the
    // last one, at index rows - 1.
    const qint64 bill = gridRowInt(form->gridCtrl().rows().back(), QStringLiteral("bill_id")).value_or(0);
    clickGridCell(form->grid(), rows - 1, QStringLiteral("bill_code"), Qt::LeftButton, true);
    BillFormState *opened = nullptr;
    EXPECT_EVENTUALLY((opened = openedBill()) != nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().billId, std::optional<qint64>(bill));
    ASSERT_TRUE(opened->args().nextBillList);
    // Three lines belonging to two bills must give a list of 2, not 3.
    EXPECT_EQ(opened->args().nextBillList->size(), billsOf(form->gridCtrl()).size());
    // The id in the arguments only says which bill was asked for; this waits until the form's own
    // bill model carries it.
    EXPECT_EVENTUALLY(opened->bm().id == bill);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

TEST_F(DemoDetailReportsTest, SubjectLinesAreSearchedAndALineOpensItsBill)
{
    startAsAdmin();
    ASSERT_TRUE(mainWindowShown());
    auto *form = open<AccountDetailTotalForm>();
    ASSERT_NE(form, nullptr);
    const size_t all = form->gridCtrl().rows().size();
    ASSERT_GT(all, size_t(1)) << "the seeded paid bills have cash lines";
    EXPECT_GT(ReportColumns::footerTotal(form->totals(), QStringLiteral("total")), 0);
    shot(root.get(), QStringLiteral("demo_account_detail_total"));

    typeAsInputMethod(form->subjectSearchBox()->editor()->field(), QStringLiteral("9999"));
    EXPECT_EVENTUALLY(settled(form) && form->subjectSearch() == QStringLiteral("9999") &&
                      form->gridCtrl().rows().empty());
    // Replacing the search that matched nothing must bring back as many lines as the report had at
    // the start.
    typeAsInputMethod(form->subjectSearchBox()->editor()->field(), QStringLiteral("1001"), true);
    EXPECT_EVENTUALLY(settled(form) && form->subjectSearch() == QStringLiteral("1001") &&
                      form->gridCtrl().rows().size() == all);

    const qint64 bill = gridRowInt(form->gridCtrl().rows().front(), QStringLiteral("bill_id")).value_or(0);
    // The bill's type is noted along with its id, since the opened form is checked for both.
    const qint64 type = gridRowInt(form->gridCtrl().rows().front(), QStringLiteral("bill_type_id")).value_or(0);
    clickGridCell(form->grid(), 0, QStringLiteral("name"), Qt::LeftButton, true);
    BillFormState *opened = nullptr;
    EXPECT_EVENTUALLY((opened = openedBill()) != nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, type);
    EXPECT_EQ(opened->args().billId, std::optional<qint64>(bill));
    ASSERT_TRUE(opened->args().nextBillList);
    EXPECT_EQ(opened->args().nextBillList->size(), billsOf(form->gridCtrl()).size());
    EXPECT_EVENTUALLY(opened->bm().id == bill);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

} // namespace
