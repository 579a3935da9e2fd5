/*
 * Drives the subject list and its editor through clicks and keys, and checks the outcome in the
 * grid and in the database. The helpers open a list for a parent code, wait for the editor to
 * become the top page, and save with Alt+S. One test changes an opening balance and follows it
 * into the list and the ledger; the other adds two subjects in one editor session and deletes one.
 * Saving and reloading take time, so the tests wait for the editor or the grid to reach the
 * expected state before they read it.
 */
#include "app/demo_fixture.h"

#include "demo/demo_db.h"
#include "forms/base/subject/subject_list_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "pages/base/subject/subject_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// The demo firm's admin keeps the account subjects: the lists opened from the route table as the
// firm's modules name them, the editor saving into the demo service's subjects and balances.
class DemoSubjectsTest : public DemoFixture
{
protected:
    // The parent code picks which subjects are listed and the title is passed along as a route
    // argument. The title is read as UTF-8 because the callers pass Chinese text, while the code
    // is plain ASCII.
    SubjectListForm *openSubjects(const char *parCode, const char *title, size_t rows)
    {
        return openList<SubjectListForm>(
            QStringView(SubjectListForm::routeName).toString(),
            QVariantMap{{QStringLiteral("parCode"), QString::fromLatin1(parCode)},
                        {QStringLiteral("title"), QString::fromUtf8(title)}},
            rows);
    }

    // Returns the texts in grid order, so a position in the result is also a row index. The field
    // has to exist in every row, as the cell is used without a check.
    static QStringList column(SubjectListForm *form, const char *field)
    {
        QStringList out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << row->cell(QString::fromLatin1(field))->value().toString();
        return out;
    }

    // Polls the top page until it is a subject editor that is visible and has its name field.
    // Returns null if no editor comes up, so callers assert on the result before using it.
    static SubjectInfoPage *waitEditor()
    {
        SubjectInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                          page->nameField() && page->isVisible());
        if (page)
            activate(page);
        return page;
    }
    // The shortcut is sent to the name field, so that field must exist; waitEditor has waited for
    // it.
    static void save(SubjectInfoPage *page) { QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier); }

    QVariant value(const QString &sql, const QVariantList &binds) { return db().scalar(sql, binds); }
};

// A settlement account's opening balance changed in the editor moves its balance in the list by
// the change;
// the balance opens the account's ledger over all time.
TEST_F(DemoSubjectsTest, AnOpeningChangedInTheEditorMovesTheBalance)
{
    // A fatal failure inside a helper ends just that helper, so the macro is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    SubjectListForm *form = openSubjects("10", "资金账户", 4);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(column(form, "name"), (QStringList{"现金", "微信", "支付宝", "银行存款"}));
    EXPECT_EQ(form->tabCols()[3]->title, QStringLiteral("账户余额"));
    // The demo's bills have moved the cash since its opening of 5000.
    const double balance = cellNumber(form, 0, "total");

    clickGridCell(form->grid(), 0, QStringLiteral("name"), Qt::LeftButton, true);
    SubjectInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    // The opening fields arrive after the page itself, so they are awaited before the first one is
    // read.
    EXPECT_EVENTUALLY(page->openingsLoaded() && page->openingFields().size() == 1);
    ASSERT_EQ(page->openingFields().size(), 1);
    EXPECT_EQ(page->openingFields()[0]->text(), QStringLiteral("5000"));
    shot(root.get(), QStringLiteral("demo_subject_editor"));
    typeInto(page, page->openingFields()[0], QStringLiteral("6000"));
    save(page);
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != page);
    // The opening goes from 5000 to 6000, so the balance must rise by 1000 whatever the bills
    // added: 7300 would become 8300. The empty check keeps the cell read valid while the list
    // reloads.
    EXPECT_EVENTUALLY(!form->gridCtrl().rows().empty() && cellNumber(form, 0, "total") == balance + 1000);
    // Reads the stored opening as well, so a change that shows in the grid but was not saved would
    // fail.
    EXPECT_EQ(value(QStringLiteral("SELECT ini_total FROM subject_balance WHERE code = ?"), {QStringLiteral("1001")})
                  .toDouble(),
              6000);

    clickGridCell(form->grid(), 0, QStringLiteral("total"), Qt::LeftButton, true);
    FormTabController &tabs = FormRoutes::formTabController();
    FinanceDetailForm *ledger = nullptr;
    // The ledger opens as the content of the selected tab, so it is found through the tab
    // controller and not as the top page.
    EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("现金明细账"));
    EXPECT_EQ(ledger->args().line.subjectCode, QStringLiteral("1001"));
    // No start date means the ledger is not cut off at the beginning.
    EXPECT_EQ(ledger->args().start, std::nullopt);
    EXPECT_EVENTUALLY(ledger->grid() && ledger->gridCtrl().isInit && !ledger->gridCtrl().isLoading() &&
                      !ledger->gridCtrl().rows().empty());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// Expense subjects added in a row from "新增" all stand in the list once the editor is left, each
// saved with order 0; one that is deleted goes from the list and from the service.
TEST_F(DemoSubjectsTest, ExpenseSubjectsAddedInARowAreListedAndOneIsDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    SubjectListForm *form = openSubjects("6403", "费用科目", 5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->tabCols()[3]->title, QStringLiteral("费用总额"));

    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("subjectListAdd")));
    SubjectInfoPage *page = waitEditor();
    ASSERT_NE(page, nullptr);
    // The editor stays open after a save and empties its name field, so the same page takes the
    // second name. Waiting for the empty field keeps the next name from being typed before the
    // save is done.
    for (const QString &name : {QStringLiteral("运费"), QStringLiteral("快递费")}) {
        SCOPED_TRACE(name.toStdString());
        typeInto(page, page->nameField(), name);
        save(page);
        EXPECT_EVENTUALLY(!page->saving() && page->nameField()->text().isEmpty());
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    }
    QTest::keyClick(page->nameField()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    // 5 subjects at the start and 2 added make 7.
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 7u && !form->gridCtrl().isLoading());
    EXPECT_TRUE(column(form, "name").contains(QStringLiteral("运费"))) << column(form, "name").join(u',').toStdString();
    EXPECT_TRUE(column(form, "name").contains(QStringLiteral("快递费")));
    EXPECT_EQ(value(QStringLiteral("SELECT sort_id FROM subject WHERE name = ?"), {QStringLiteral("运费")}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT par_code FROM subject WHERE name = ?"), {QStringLiteral("快递费")}).toString(),
              QStringLiteral("6403"));
    shot(root.get(), QStringLiteral("demo_subject_list"));

    // The row is found by name, so the test does not depend on where the list puts new subjects.
    const int row = int(column(form, "name").indexOf(QStringLiteral("快递费")));
    clickGridCell(form->grid(), row, FormGridController::delField);
    // The question must name the subject of the clicked row, which is checked before it is
    // confirmed.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【快递费】"))) << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 6u && !form->gridCtrl().isLoading());
    EXPECT_FALSE(column(form, "name").contains(QStringLiteral("快递费")));
    // The grid alone could drop the row, so the table is counted too.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM subject WHERE name = ?"), {QStringLiteral("快递费")}).toInt(), 0);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
