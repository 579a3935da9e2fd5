#include "forms/report/finance/finance_cash_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_form_fixture.h"
#include "print/print_report_button.h"
#include "util/json.h"
#include "util/time_utils.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/button/menu_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_scope_combo.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 12, 20);

// One line of the report as the server sends it; a missing bill or type leaves its key out.
Json cashRow(std::optional<qint64> bill, std::optional<qint64> type, double receipt, double pay,
             const char *date = "2024-03-05")
{
    Json j{{"balance", receipt - pay}, {"bill_date", date},      {"pay_total", pay},
           {"receipt_total", receipt}, {"shop_id", 2},           {"shop_name", "总店"},
           {"subject_code", "1001"},   {"subject_name", "现金"}, {"create_time", "2024-03-05 09:30:00"},
           {"comment", "找零"},        {"tp_name", "客户甲"},    {"bill_code", "XS-1"}};
    if (bill)
        j["bill_id"] = *bill;
    if (type)
        j["bill_type_id"] = *type;
    return j;
}

QStringList keysOf(const QStringList &items)
{
    QStringList keys;
    for (const QString &item : items)
        keys << item.section(QLatin1Char('='), 0, 0);
    return keys;
}

QStringList grpKeys(const QStringList &items)
{
    QStringList out;
    for (const QString &k : keysOf(items))
        if (k.startsWith(u"grp_"))
            out << k;
    return out;
}

} // namespace

// The account report as the tab of its module against the stand-in, on a fixed today.
class FinanceCashFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return QDateTime(kToday, QTime(10, 0)); });
        // The grid's formats as the test firm has them, whatever firm a test before started.
        gridFormats() = GridFormats();
        setReportPath(QStringLiteral("report/cash/list"));
        placeList(2200, FinanceCashForm::kGridKey);
        addModule(FinanceCashForm::kModule, QStringLiteral("FinanceCashForm"), std::nullopt);
        addModule(508, QStringLiteral("FinanceDetailForm"), std::nullopt);
        rows = Json::array({cashRow(21, 4, 50, 80), cashRow(std::nullopt, 4, 0, 0), cashRow(22, std::nullopt, 0.3, 0.1),
                            cashRow(21, 4, 5, 0)});
        serveRows(rows);
        server.on("GET", "report/cash/list/sum",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(totals)); });
        server.onJson("GET", "base/subject/list",
                      ok(Json{{"par_code", "10"},
                              {"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}},
                                                  Json{{"code", "1002"}, {"name", "微信"}}})}}));
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 2}, {"name", "总店"}}, Json{{"id", 6}, {"name", "西区店"}}})));
        server.onJson("GET", "report/finance/detail", ok(Json::array()));
        server.on("GET", "bill/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(savedBill(id, "XS-1", 4, 1));
        });
    }

    FinanceCashForm *open(size_t rowCount = 4)
    {
        auto *form = openTab<FinanceCashForm>(QStringLiteral("FinanceCashForm"), rowCount);
        EXPECT_EVENTUALLY(sums().size() == 1 && form->listsLoaded());
        QApplication::processEvents();
        return form;
    }

    // Waits for the reload a choice started: one page and one totals request more.
    void waitReload(FinanceCashForm *form, qsizetype pagesBefore, qsizetype sumsBefore)
    {
        EXPECT_EVENTUALLY(pages().size() == pagesBefore + 1 && sums().size() == sumsBefore + 1 &&
                          !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    void pressBox(FinanceCashForm *form, FinanceCashForm::Switch s)
    {
        ExCheckBox *box = form->switchBox(s);
        ASSERT_NE(box, nullptr);
        const qsizetype p = pages().size(), n = sums().size();
        QTest::mouseClick(box->box(), Qt::LeftButton);
        waitReload(form, p, n);
    }

    // Opens the menu with the mouse and taps its entry.
    void chooseFrom(FinanceCashForm *form, MenuButton *button, int index)
    {
        ASSERT_NE(button, nullptr);
        const qsizetype p = pages().size(), n = sums().size();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EVENTUALLY(button->menu() && button->menu()->isVisible());
        ASSERT_NE(button->menu(), nullptr);
        const auto entries = button->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_LT(index, entries.size());
        QTest::mouseClick(entries[index], Qt::LeftButton);
        waitReload(form, p, n);
    }

    static QStringList shownFields(FinanceCashForm *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys && !c->field.startsWith(u"grid_form_column_"))
                out << c->field;
        return out;
    }

    void doubleClick(FinanceCashForm *form, int row, const QString &field = QStringLiteral("receipt_total"))
    {
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, field);
        QApplication::processEvents();
    }

    // Closes the tab the last double click opened and goes back to the form.
    void backTo(FinanceCashForm *form)
    {
        if (QWidget *opened = tabs().selectedContent(); opened != form)
            tabs().removeAt(tabs().indexOfContent(opened));
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
    }

    static QString timeItem(const char *key, const QDateTime &t)
    {
        return QString::fromLatin1(key) + QLatin1Char('=') + QString::fromStdString(queryTime(t));
    }

    Json rows;
    Json totals = Json{{"receipt_total", 150.5}, {"pay_total", 80}, {"balance", 70.5}};
};

// The form opens on today by institution and account: the page request carries exactly the paging,
// today's times and the two switches; the totals carry the period alone and fill the footer. The
// menus list "全部" and "全部机构" before the loaded entries; a title click sorts on the server
// without asking the totals again.
TEST_F(FinanceCashFormTest, OpensOnTodayByInstitutionAndAccount)
{
    FinanceCashForm *form = open();
    const QDateTime start(kToday, QTime(0, 0, 0)), end(kToday, QTime(23, 59, 59));
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(items(pages()[0]), (QStringList{"page=1", "page_size=50", timeItem("start_time", start),
                                              timeItem("end_time", end), "grp_shop=true", "grp_sub=true"}));
    EXPECT_EQ(items(sums()[0]), (QStringList{timeItem("start_time", start), timeItem("end_time", end)}));
    const QList<StandinServer::Request> subjects = sent("GET", QStringLiteral("base/subject/list"));
    ASSERT_EQ(subjects.size(), 1);
    EXPECT_EQ(value(subjects[0], "par_code"), QStringLiteral("10"));
    const QList<StandinServer::Request> shops = sent("GET", QStringLiteral("base/shop/list"));
    ASSERT_EQ(shops.size(), 1);
    EXPECT_EQ(value(shops[0], "page"), QStringLiteral("1"));
    EXPECT_EQ(value(shops[0], "page_size"), QStringLiteral("40"));

    EXPECT_EQ(form->accountMenu()->items(), (QStringList{"全部", "现金", "微信"}));
    EXPECT_EQ(form->shopMenu()->items(), (QStringList{"全部机构", "总店", "西区店"}));
    EXPECT_EQ(form->accountMenu()->label(), QStringLiteral("全部"));
    EXPECT_EQ(form->shopMenu()->label(), QStringLiteral("全部机构"));
    for (auto s :
         {FinanceCashForm::swShop, FinanceCashForm::swAccount, FinanceCashForm::swDate, FinanceCashForm::swDetail})
        EXPECT_EQ(form->switchBox(s)->value(), s == FinanceCashForm::swShop || s == FinanceCashForm::swAccount);
    EXPECT_EQ(form->periodCombo()->start(), start);
    EXPECT_EQ(form->periodCombo()->end(), end);
    EXPECT_EQ(form->periodCombo()->width(), 300);

    EXPECT_EQ(shownFields(form),
              (QStringList{"shop_name", "subject_code", "subject_name", "receipt_total", "pay_total", "balance"}));
    expectCells(form, {{0, "receipt_total", "50"},
                       {0, "pay_total", "80"},
                       {0, "balance", "-30"},
                       {1, "receipt_total", ""},
                       {0, "subject_name", "现金"},
                       {0, "shop_name", "总店"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "receipt_total"), QStringLiteral("150.5"));
    EXPECT_EQ(footer(form, "pay_total"), QStringLiteral("80"));
    EXPECT_EQ(footer(form, "balance"), QStringLiteral("70.5"));
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("账户收支统计"));
    artefactShot(m_window.get(), QStringLiteral("finance_cash_form"));

    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("pay_total"));
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    QApplication::processEvents();
    const QStringList sorted = items(pages().last());
    ASSERT_FALSE(sorted.isEmpty());
    EXPECT_TRUE(sorted.last() == "asc=pay_total" || sorted.last() == "desc=pay_total") << sorted.last().toStdString();
    EXPECT_EQ(sums().size(), 1) << "a sort asks no totals";
}

// An institution and an account chosen from their menus narrow the rows; the totals stay those of
// the whole period, so the footer keeps them. "全部" chosen again drops the account.
TEST_F(FinanceCashFormTest, ChoosingAnInstitutionOrAnAccountLeavesTheFooter)
{
    FinanceCashForm *form = open();
    EXPECT_EVENTUALLY_EQ(footer(form, "receipt_total"), QStringLiteral("150.5"));

    rows = Json::array({cashRow(31, 4, 7, 0)});
    chooseFrom(form, form->shopMenu(), 2);
    EXPECT_EQ(value(pages().last(), "shop_id"), QStringLiteral("6"));
    EXPECT_FALSE(has(pages().last(), "subject_code"));
    chooseFrom(form, form->accountMenu(), 2);
    const QStringList page = items(pages().last());
    EXPECT_EQ(keysOf(page).mid(4), (QStringList{"grp_shop", "grp_sub", "shop_id", "subject_code"}));
    EXPECT_EQ(value(pages().last(), "subject_code"), QStringLiteral("1002"));
    EXPECT_EQ(form->accountMenu()->label(), QStringLiteral("微信"));
    EXPECT_EQ(form->gridCtrl().rows().size(), 1u);
    expectCells(form, {{0, "receipt_total", "7"}});
    for (const StandinServer::Request &s : sums())
        EXPECT_EQ(keysOf(items(s)), (QStringList{"start_time", "end_time"}));
    EXPECT_EQ(footer(form, "receipt_total"), QStringLiteral("150.5"));
    EXPECT_EQ(footer(form, "balance"), QStringLiteral("70.5"));

    chooseFrom(form, form->accountMenu(), 0);
    EXPECT_FALSE(has(pages().last(), "subject_code"));
    EXPECT_EQ(value(pages().last(), "shop_id"), QStringLiteral("6"));
}

// Each box sets its grouping key and shows or hides its columns; with every box off no grouping
// key goes and only the three amounts show.
TEST_F(FinanceCashFormTest, SwitchesSetTheGroupingKeysAndTheColumns)
{
    FinanceCashForm *form = open();
    using F = FinanceCashForm;
    struct Step
    {
        F::Switch box;
        QStringList keys;
        QStringList columns;
    };
    const QStringList amounts{"receipt_total", "pay_total", "balance"};
    const Step steps[] = {
        {F::swDate,
         {"grp_shop", "grp_sub", "grp_date"},
         QStringList{"shop_name", "bill_date", "subject_code", "subject_name"} + amounts},
        {F::swDetail,
         {"grp_shop", "grp_sub", "grp_date", "grp_detail"},
         QStringList{"shop_name", "bill_type_id", "bill_date", "bill_code", "tp_name", "create_time", "comment",
                     "subject_code", "subject_name"} +
             amounts},
        {F::swShop,
         {"grp_sub", "grp_date", "grp_detail"},
         QStringList{"bill_type_id", "bill_date", "bill_code", "tp_name", "create_time", "comment", "subject_code",
                     "subject_name"} +
             amounts},
        {F::swAccount,
         {"grp_date", "grp_detail"},
         QStringList{"bill_type_id", "bill_date", "bill_code", "tp_name", "create_time", "comment"} + amounts},
        {F::swDate,
         {"grp_detail"},
         QStringList{"bill_type_id", "bill_code", "tp_name", "create_time", "comment"} + amounts},
        {F::swDetail, {}, amounts},
        {F::swShop, {"grp_shop"}, QStringList{"shop_name"} + amounts},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(int(s.box));
        pressBox(form, s.box);
        EXPECT_EQ(grpKeys(items(pages().last())), s.keys);
        EXPECT_TRUE(grpKeys(items(sums().last())).isEmpty());
        EXPECT_EQ(shownFields(form), s.columns);
        if (s.columns.contains(QStringLiteral("create_time"))) {
            expectCells(form, {{0, "bill_type_id", "单据4"}, {2, "bill_type_id", ""}, {0, "tp_name", "客户甲"}});
            EXPECT_EQ(cell(form, 0, "create_time"), timeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30))))
                << "in the firm's date-time format";
        }
    }
}

// A double click follows the switches: with "明细" the row's bill, stepping through every bill row;
// else with "账户" the account's ledger for the row's day or the form's period, receipt less
// payment as its amount, the row's institution only while "机构" is on; else the toast.
TEST_F(FinanceCashFormTest, ADoubleClickOpensTheBillTheLedgerOrTellsWhy)
{
    FinanceCashForm *form = open();
    const int base = tabs().count();
    const auto ledger = []() { return qobject_cast<FinanceDetailForm *>(tabs().selectedContent()); };

    // By account and institution over the form's period; the row number opens nothing.
    doubleClick(form, 0, FormGridController::rowNumberField);
    EXPECT_EQ(tabs().count(), base);
    doubleClick(form, 0);
    ASSERT_NE(ledger(), nullptr);
    {
        const FinanceDetailForm::Args &a = ledger()->args();
        EXPECT_EQ(a.line.total, -30.0);
        EXPECT_EQ(a.line.subjectCode, QStringLiteral("1001"));
        EXPECT_EQ(a.line.subjectName, QStringLiteral("现金"));
        EXPECT_EQ(a.line.shopId, 2);
        EXPECT_EQ(a.shopId, 2);
        EXPECT_EQ(a.start, QDateTime(kToday, QTime(0, 0, 0)));
        EXPECT_EQ(a.end, QDateTime(kToday, QTime(23, 59, 59)));
        EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("现金明细账"));
    }
    backTo(form);
    doubleClick(form, 1);
    EXPECT_EQ(tabs().count(), base) << "no receipt and no payment: no ledger";

    // By day: the row's day; without the institution: no institution, though the row has one.
    pressBox(form, FinanceCashForm::swDate);
    pressBox(form, FinanceCashForm::swShop);
    doubleClick(form, 2);
    ASSERT_NE(ledger(), nullptr);
    {
        const FinanceDetailForm::Args &a = ledger()->args();
        EXPECT_EQ(a.line.total, 0.2) << "the exact difference, not the binary one";
        EXPECT_EQ(a.start, QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)));
        EXPECT_EQ(a.end, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
        EXPECT_FALSE(a.shopId.has_value());
        EXPECT_EQ(a.line.shopId, 2);
    }
    backTo(form);

    // Bill by bill: the bill with every bill row to step through, repeats kept; a row without a
    // bill opens nothing, though "账户" is on.
    pressBox(form, FinanceCashForm::swDetail);
    doubleClick(form, 1);
    EXPECT_EQ(tabs().count(), base);
    doubleClick(form, 3);
    auto *bill = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, 21);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    const BillList &steps = *bill->args().nextBillList;
    ASSERT_EQ(steps.size(), 3);
    const qint64 ids[] = {21, 22, 21}, types[] = {4, 0, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].id, ids[i]);
        EXPECT_EQ(steps[i].typeId, types[i]);
    }
    backTo(form);

    // Neither "明细" nor "账户": the toast.
    pressBox(form, FinanceCashForm::swDetail);
    pressBox(form, FinanceCashForm::swAccount);
    seam->toasts.clear();
    doubleClick(form, 0);
    EXPECT_EQ(tabs().count(), base);
    ASSERT_EQ(seam->toasts.size(), 1);
    EXPECT_EQ(seam->toasts[0].message, QStringLiteral("请在顶部勾选账户后，再查看明细账"));
}

// Failed lists leave only the "all" entries; failed totals show every footer total as 0 (drawn empty).
TEST_F(FinanceCashFormTest, FailedListsAndTotalsLeaveTheAllEntriesAndZeroTotals)
{
    const Json refused{{"retCode", -1}, {"msg", "服务器忙"}};
    server.onJson("GET", "base/subject/list", refused);
    server.onJson("GET", "base/shop/list", refused);
    server.onJson("GET", "report/cash/list/sum", refused);
    FinanceCashForm *form = open();
    EXPECT_EQ(form->accountMenu()->items(), QStringList{"全部"});
    EXPECT_EQ(form->shopMenu()->items(), QStringList{"全部机构"});
    EXPECT_TRUE(form->totals().empty());
    for (const char *field : {"receipt_total", "pay_total", "balance"})
        EXPECT_EQ(footer(form, field), QString()) << field;
    EXPECT_EQ(form->gridCtrl().rows().size(), 4u);
}
