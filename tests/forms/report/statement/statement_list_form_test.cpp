#include "forms/report/statement/statement_detail_form.h"
#include "forms/report/statement/statement_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_form_fixture.h"
#include "model/statement_list_model.h"
#include "print/print_report_button.h"
#include "widgets/button/export_excel_button.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A partner whose server debt (999) is not what its figures give: 100 + 50 + 5 - 30 = 125.
Json partner(qint64 id, const char *name, double iniDebt = 100)
{
    return Json{{"id", id},
                {"name", name},
                {"tel", "13800001111"},
                {"email", "a@b.cn"},
                {"ini_debt", iniDebt},
                {"bill_count", 3},
                {"bill_total", 50},
                {"bill_expense", 5},
                {"bill_cash", 30},
                {"debt", 999},
                {"settle_days", 15},
                {"level_id", 2},
                {"discount", 0.9},
                {"account_time", "2026-12-01 10:00:00"},
                {"comment", "老客户"}};
}

} // namespace

// The statement list as a tab of the work area against the stand-in, opened under its route's
// name with the partner kind.
class StatementListFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/statement/list"));
        placeList(1500, StatementListForm::kGridKey);
        for (const qint64 kind : {0, 1})
            Prefs::getInstance().remove(StatementListForm::filterKeyOf(kind));
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        addModule(StatementListForm::kCustomerModule, QStringLiteral("StatementListForm"), Json{{"tpType", 1}});
        addModule(StatementListForm::kSupplierModule, QStringLiteral("StatementListForm"), Json{{"tpType", 0}});
        addModule(900, QStringLiteral("StatementDetailForm"), std::nullopt);
        PriceLevelData level;
        level.id = 2;
        level.name = QStringLiteral("批发价");
        Firm::priceLevelList = {level};
        rows = Json::array({partner(7, "张三"), partner(8, "李四", 0)});
        serveRows(rows);
        server.on("GET", "report/statement/list/sum",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(sumAnswer)); });
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        for (const qint64 kind : {0, 1})
            Prefs::getInstance().remove(StatementListForm::filterKeyOf(kind));
        Prefs::getInstance().remove(QStringLiteral("statementQuery"));
        Firm::priceLevelList.clear();
    }

    StatementListForm *open(qint64 tpType = 1, size_t rowCount = 2)
    {
        auto *form = new StatementListForm({.tpType = tpType});
        FormRoutes::inst().newTab(form, QStringLiteral("StatementListForm"), QVariantMap{{"tpType", tpType}});
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rowCount);
        // The totals follow the first page: a test that clears the requests next must not see them
        // arrive late.
        EXPECT_EVENTUALLY(!sums().isEmpty());
        return form;
    }

    static QStringList shownFields(StatementListForm *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys)
                out << c->field;
        return out;
    }

    void clickTitle(StatementListForm *form, const char *field)
    {
        formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QString::fromLatin1(field));
        EXPECT_EVENTUALLY(!pages().isEmpty() && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    Json rows;
    // The server's debt total differs from the figures: the footer computes 1000 + 400 + 40 - 240.
    Json sumAnswer = Json{{"ini_debt", 1000},   {"bill_count", 12}, {"bill_total", 400},
                          {"bill_expense", 40}, {"bill_cash", 240}, {"debt", 7}};
};

// Customers and suppliers differ in their module, their titles and their columns; the first
// column is "客户" for both.
TEST_F(StatementListFormTest, EachPartnerKindHasItsModuleTitlesAndColumns)
{
    struct Case
    {
        qint64 tpType;
        const char *module;
        const char *title;
        QStringList shown;
    };
    const QStringList common{"name",       "tel",          "email",     "ini_debt", "bill_count",
                             "bill_total", "bill_expense", "bill_cash", "debt"};
    const Case cases[] = {
        {1, "模块306", "客户 对账",
         common + QStringList{"settle_days", "account_time", "level_id", "discount", "create_time", "comment"}},
        {0, "模块205", "供应商 对账", common + QStringList{"account_time", "create_time", "comment"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tpType);
        StatementListForm *form = open(c.tpType);
        EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QString::fromUtf8(c.module));
        EXPECT_EQ(form->printButton()->reportParams().title, QString::fromUtf8(c.title));
        auto *excel = form->findChild<ExportExcelButton *>(QStringLiteral("statementListExcel"));
        ASSERT_NE(excel, nullptr);
        EXPECT_EQ(excel->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(shownFields(form), c.shown);
        EXPECT_EQ(column(form, QStringLiteral("settle_days")) != nullptr, c.tpType == 1);
        EXPECT_EQ(column(form, QStringLiteral("name"))->title, QStringLiteral("客户"));
        EXPECT_EQ(value(pages().last(), "tp_type"), QString::number(c.tpType));
        artefactShot(form, QStringLiteral("statement_list_form_%1").arg(c.tpType));
    }
}

// Each row's debt is its figures' (the server's is replaced); the footer reads the totals answer,
// its debt again from the figures; settlement days, level names and the discount read as shown.
TEST_F(StatementListFormTest, DebtFollowsTheFiguresInRowsAndFooter)
{
    StatementListForm *form = open();
    expectCells(form, {{0, "debt", "125"},
                       {1, "debt", "25"},
                       {0, "settle_days", "15天"},
                       {0, "level_id", "批发价"},
                       {0, "discount", "1"},
                       {0, "bill_count", "3"}});
    const DataCellView debt = view(form, 0, "debt");
    EXPECT_TRUE(debt.bold);
    EXPECT_EQ(debt.text, QStringLiteral("125"));
    struct Total
    {
        const char *field;
        const char *text;
    };
    for (const Total &t :
         {Total{"ini_debt", "1000"}, Total{"bill_count", "12"}, Total{"bill_cash", "240"}, Total{"debt", "1200"}}) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(form, t.field), QString::fromUtf8(t.text));
    }

    // An empty totals answer leaves every footer blank, the computed debt too.
    sumAnswer = Json::object();
    rows = Json::array({partner(7, "张三")});
    typeInto(form->searchEditor(), QStringLiteral("张"));
    EXPECT_EVENTUALLY(sums().size() == 2 && form->gridCtrl().rows().size() == 1);
    for (const char *field : {"ini_debt", "bill_count", "bill_total", "debt"}) {
        SCOPED_TRACE(field);
        EXPECT_EVENTUALLY_EQ(footer(form, field), QString());
    }
}

// The remembered sort goes without a grid sort; a grid sort goes alone, and its title clicks ask
// no totals; removing it brings the remembered sort back.
TEST_F(StatementListFormTest, GridSortReplacesTheRememberedSort)
{
    Prefs::getInstance().putObject(QStringLiteral("statementQuery"), Json{{"sort_index", 1}, {"sort_asc", true}});
    StatementListForm *form = open();
    EXPECT_EQ(value(pages()[0], "asc"), QStringLiteral("debt"));
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);

    struct Sort
    {
        const char *key;
        const char *field;
    };
    for (const Sort s : {Sort{"desc", "bill_total"}, Sort{"asc", "bill_total"}, Sort{"asc", "debt"}}) {
        SCOPED_TRACE(std::string(s.key) + " " + s.field);
        server.clearRequests();
        clickTitle(form, "bill_total");
        ASSERT_EQ(pages().size(), 1);
        const StandinServer::Request r = pages()[0];
        EXPECT_EQ(value(r, s.key), QString::fromLatin1(s.field));
        EXPECT_FALSE(has(r, std::string(s.key) == "asc" ? "desc" : "asc"));
        EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
        EXPECT_TRUE(sums().isEmpty()) << "a sort change asks no totals";
    }
}

// A search sends "q" to the page and the totals; clearing the box reloads without it.
TEST_F(StatementListFormTest, SearchAndItsClearing)
{
    StatementListForm *form = open();
    EXPECT_FALSE(has(pages()[0], "q"));
    for (const QString &text : {QStringLiteral("138"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        server.clearRequests();
        typeInto(form->searchEditor(), text);
        EXPECT_EVENTUALLY(pages().size() == 1 && sums().size() == 1);
        EXPECT_EQ(has(pages()[0], "q"), !text.isEmpty());
        EXPECT_EQ(has(sums()[0], "q"), !text.isEmpty());
        EXPECT_EQ(value(pages()[0], "q"), text);
        EXPECT_EQ(value(pages()[0], "page"), QStringLiteral("1"));
    }
}

// The filter remembered for the partner kind narrows the first page as stored; one that does not
// read leaves the default filter.
TEST_F(StatementListFormTest, OpensOnTheFilterRememberedForItsKind)
{
    TpDrawerData remembered;
    remembered.minDebt = QStringLiteral("10");
    remembered.status = 1;
    Prefs::getInstance().putObject(StatementListForm::filterKeyOf(0), remembered.toJson());
    Prefs::getInstance().putObject(StatementListForm::filterKeyOf(1), Json{{"status", "all"}});

    StatementListForm *suppliers = open(0);
    EXPECT_EQ(value(pages().last(), "min_debt"), QStringLiteral("10"));
    EXPECT_EVENTUALLY(!sums().isEmpty());
    ASSERT_FALSE(sums().isEmpty());
    EXPECT_EQ(value(sums().last(), "status"), QStringLiteral("1"));
    EXPECT_EQ(suppliers->model().drawerData->minDebt, QStringLiteral("10"));

    server.clearRequests();
    StatementListForm *customers = open(1);
    EXPECT_FALSE(has(pages().last(), "min_debt"));
    EXPECT_FALSE(has(pages().last(), "status"));
    EXPECT_EQ(customers->model().drawerData->status, 2);
}

// One click on a debt cell, or a double click elsewhere in the row, opens the partner's
// statement as a tab of its own; a click elsewhere and the row number open nothing.
TEST_F(StatementListFormTest, ARowOpensThePartnersStatement)
{
    StatementListForm *form = open();
    const int before = tabs().count();
    clickCell(form, 0, QStringLiteral("name"));
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, FormGridController::rowNumberField);
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before);

    struct Open
    {
        int row;
        const char *field;
        bool twice;
        qint64 id;
        const char *title;
    };
    for (const Open o : {Open{0, "debt", false, 7, "张三对账明细"}, Open{1, "tel", true, 8, "李四对账明细"}}) {
        SCOPED_TRACE(o.field);
        const int count = tabs().count();
        if (o.twice)
            formgrid::doubleClickCell(form->grid(), m_window.get(), o.row, QString::fromLatin1(o.field));
        else
            clickCell(form, o.row, QString::fromLatin1(o.field));
        QApplication::processEvents();
        ASSERT_EQ(tabs().count(), count + 1);
        auto *detail = qobject_cast<StatementDetailForm *>(tabs().selectedContent());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QString::fromUtf8(o.title));
        EXPECT_EQ(detail->args().data.id, o.id);
        EXPECT_EQ(detail->args().data.email, QStringLiteral("a@b.cn"));
        EXPECT_EQ(detail->args().data.type, 1);
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
    }
}
