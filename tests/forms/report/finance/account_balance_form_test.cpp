#include "forms/report/finance/account_balance_form.h"

#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_form_fixture.h"
#include "print/print_report_button.h"
#include "util/json.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

Json balance(const char *code, const char *name, double init = 0, double curr = 0, double end = 0, double year = 0)
{
    return Json{{"curr_total", curr},   {"end_total", end},     {"init_total", init},
                {"subject_code", code}, {"subject_name", name}, {"year_total", year}};
}

Json shop(qint64 id, const char *name)
{
    return Json{{"firm_id", 1}, {"id", id}, {"name", name}, {"sys", id == 1}};
}

QString timeItem(const char *key, const QDateTime &t)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + jsonValueText(queryTime(t));
}

} // namespace

// The balance report as a tab of the work area against the stand-in, with two institutions and
// the ledger's module, the way the menu opens it.
class AccountBalanceFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/finance/account"));
        placeList(1300, AccountBalanceForm::kGridKey);
        addModule(AccountBalanceForm::kModule, QStringLiteral("AccountBalanceForm"), std::nullopt);
        addModule(508, QStringLiteral("FinanceDetailForm"), std::nullopt);
        server.onJson("GET", "base/shop/list", ok(Json::array({shop(1, "总店"), shop(2, "分店")})));
        server.onJson("GET", "report/finance/detail", ok(Json::array()));
        rows = Json::array({balance("1001", "现金", 100, 20, 120, 300), balance("1002", "微信", 0, -5, -5, -5),
                            balance("6003", "收入", 0, 80, 80, 90), balance("600301", "其他收入", 0, 80, 80, 90),
                            balance("6401", "销售成本", 0, 12, 12, 12), balance("6403", "费用", 0, 30, 30, 40),
                            balance("640300", "优惠", 0, 0.5, 0.5, 0.5), balance("640301", "AB费用", 0, 9, 9, 9),
                            balance("AB01", "房租", 0, 20.5, 20.5, 30.5)});
        serveRows(rows);
    }

    AccountBalanceForm *open(size_t shown)
    {
        AccountBalanceForm *form = openTab<AccountBalanceForm>(QStringLiteral("AccountBalanceForm"), shown);
        EXPECT_EVENTUALLY(!sent("GET", QStringLiteral("base/shop/list")).isEmpty() &&
                          form->shopMenu()->items().size() == 3);
        return form;
    }

    // Waits for a request after the n sent so far and for its rows.
    void waitLoaded(AccountBalanceForm *form, qsizetype n)
    {
        EXPECT_EVENTUALLY(pages().size() > n && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    QStringList codes(AccountBalanceForm *form) const
    {
        QStringList out;
        for (const DataRowPtr &r : form->gridCtrl().rows())
            out << gridRowText(r, QStringLiteral("subject_code"));
        return out;
    }

    int rowOf(AccountBalanceForm *form, const QString &code) const { return int(codes(form).indexOf(code)); }

    // Double-clicks the cell and answers the ledger it opened, or none when the tab stayed.
    FinanceDetailForm *doubleClick(AccountBalanceForm *form, const QString &code, const QString &field)
    {
        const int before = tabs().count();
        const int row = rowOf(form, code);
        EXPECT_GE(row, 0) << code.toStdString();
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, field);
        QApplication::processEvents();
        if (tabs().count() == before)
            return nullptr;
        return qobject_cast<FinanceDetailForm *>(tabs().selectedContent());
    }

    void closeLedger(FinanceDetailForm *ledger)
    {
        FormRoutes::inst().closeTabOf(ledger);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the period picker's menu and taps the entry of the text.
    void pickPeriod(AccountBalanceForm *form, const QString &entryText)
    {
        ExButton *entry = periodEntry(form->periodCombo(), entryText);
        ASSERT_NE(entry, nullptr) << entryText.toStdString();
        QTest::mouseClick(entry, Qt::LeftButton);
    }

    Json rows;
};

// At opening the request carries the current month and all institutions and nothing else; the
// institution menu lists "全部机构" before the firm's institutions; a chosen institution and a
// period of all time travel with the next requests.
TEST_F(AccountBalanceFormTest, OpensOnTheCurrentMonthForAllInstitutionsAndFollowsTheChoices)
{
    AccountBalanceForm *form = open(10);
    ASSERT_EQ(pages().size(), 1);
    const QDateTime start = TimeUtils::monthStart(), end = TimeUtils::monthEnd();
    EXPECT_EQ(items(pages().first()),
              (QStringList{timeItem("start_time", start), timeItem("end_time", end), "shop_id=0"}));
    EXPECT_EQ(start.time(), QTime(0, 0, 0));
    EXPECT_EQ(end.time(), QTime(23, 59, 59));
    EXPECT_EQ(end.date().month(), start.date().month());
    const QList<StandinServer::Request> shopAsks = sent("GET", QStringLiteral("base/shop/list"));
    ASSERT_EQ(shopAsks.size(), 1);
    EXPECT_EQ(items(shopAsks.first()), (QStringList{"page=1", "page_size=40"}));
    EXPECT_EQ(form->shopMenu()->items(), (QStringList{"全部机构", "总店", "分店"}));
    EXPECT_EQ(form->shopMenu()->label(), std::optional<QString>(QStringLiteral("全部机构")));
    EXPECT_EQ(form->periodCombo()->timeType(), TimeScopeType::scope);
    EXPECT_EQ(form->periodCombo()->start(), start);
    EXPECT_EQ(form->periodCombo()->end(), end);

    // The second institution, through the menu.
    clickCentre(form->shopMenu());
    EXPECT_EVENTUALLY(form->shopMenu()->menu() != nullptr);
    ASSERT_NE(form->shopMenu()->menu(), nullptr);
    const QList<QWidget *> entries = form->shopMenu()->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
    ASSERT_EQ(entries.size(), 3);
    QTest::mouseClick(entries[2], Qt::LeftButton);
    waitLoaded(form, 1);
    EXPECT_EQ(form->shopId(), 2);
    EXPECT_EQ(form->shopMenu()->label(), std::optional<QString>(QStringLiteral("分店")));
    EXPECT_EQ(items(pages().last()),
              (QStringList{timeItem("start_time", start), timeItem("end_time", end), "shop_id=2"}));

    // All time: no dates at all.
    const qsizetype n = pages().size();
    pickPeriod(form, QStringLiteral("全部时间"));
    waitLoaded(form, n);
    EXPECT_FALSE(form->start() || form->end());
    EXPECT_EQ(items(pages().last()), (QStringList{"shop_id=2"}));

    // A server-sorted title sends its field; an amount title sorts the rows it has.
    const qsizetype sorted = pages().size();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("subject_name"));
    waitLoaded(form, sorted);
    const QString last = items(pages().last()).last();
    EXPECT_TRUE(last == "asc=subject_name" || last == "desc=subject_name") << last.toStdString();
    const qsizetype local = pages().size();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("end_total"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(pages().size(), local);
}

// The rows begin with the money accounts' head row, whatever the answer; sub-accounts show their
// names indented, parents and four-character codes outside the money accounts do not; the footer
// adds up the rows.
TEST_F(AccountBalanceFormTest, TheHeadRowLeadsAndSubAccountsAreIndented)
{
    AccountBalanceForm *form = open(10);
    EXPECT_EQ(codes(form),
              (QStringList{"10", "1001", "1002", "6003", "600301", "6401", "6403", "640300", "640301", "AB01"}));
    expectCells(form, {{0, "subject_name", "现金银行"},
                       {0, "init_total", ""},
                       {0, "curr_total", ""},
                       {0, "end_total", ""},
                       {0, "year_total", ""},
                       {1, "subject_name", "      现金"},
                       {1, "init_total", "100"},
                       {1, "subject_code", "1001"},
                       {3, "subject_name", "收入"},
                       {4, "subject_name", "      其他收入"},
                       {5, "subject_name", "销售成本"},
                       {7, "subject_name", "      优惠"},
                       {7, "subject_code", "640300"},
                       {9, "subject_name", "房租"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "curr_total"), QStringLiteral("247"));
    EXPECT_EQ(footer(form, "subject_name"), QString()) << "no total of a text";
    auto *print = form->findChild<PrintReportButton *>(QStringLiteral("accountBalancePrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->reportParams().title, QStringLiteral("科目余额表"));
    artefactShot(m_window.get(), QStringLiteral("account_balance_form"));

    struct Case
    {
        const char *name;
        Json answer;
    };
    const Case cases[] = {
        {"an empty answer", ok(Json::array())},
        {"a refused request", Json{{"retCode", -1}, {"msg", "服务器忙"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("GET", "report/finance/account", c.answer);
        const qsizetype n = pages().size();
        form->gridCtrl().buildGridData(true);
        waitLoaded(form, n);
        EXPECT_EQ(codes(form), QStringList{"10"});
        expectCells(form, {{0, "subject_name", "现金银行"}, {0, "end_total", ""}});
    }
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
}

// The search is the form's own, over the answer: a code must contain it as typed, a name in any
// case; the head row stays, and the server never hears the text.
TEST_F(AccountBalanceFormTest, TheSearchKeepsCodesAsTypedAndNamesInAnyCase)
{
    AccountBalanceForm *form = open(10);
    struct Case
    {
        const char *text;
        QStringList codes;
    };
    const Case cases[] = {
        {"ab", {"10", "640301"}}, {"AB", {"10", "640301", "AB01"}},
        {"现金", {"10", "1001"}}, {" 6003", {"10", "6003", "600301"}},
        {"没有", {"10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const qsizetype n = pages().size();
        typeInto(form->searchEditor(), QString::fromUtf8(c.text));
        waitLoaded(form, n);
        EXPECT_EVENTUALLY_EQ(codes(form), c.codes);
        EXPECT_FALSE(has(pages().last(), "q"));
        EXPECT_FALSE(has(pages().last(), "page"));
        const qsizetype m = pages().size();
        typeInto(form->searchEditor(), QString());
        waitLoaded(form, m);
        EXPECT_EQ(codes(form).size(), 10);
    }
    expectCells(form, {{0, "subject_name", "现金银行"}});
}

// A figure opens the subject's ledger for the span it covers: the opening balance everything up
// to the period's start, the year's movement the calendar year, the others the period; the
// ledger names the figure and takes the chosen institution. Band rows, codes and names open
// nothing.
TEST_F(AccountBalanceFormTest, AFigureOpensTheLedgerOfItsSpanAndBandRowsOpenNothing)
{
    AccountBalanceForm *form = open(10);
    const QDateTime march(QDate(2026, 3, 1), QTime(0, 0, 0));
    const QDateTime marchEnd(QDate(2026, 3, 31), QTime(23, 59, 59));
    qsizetype n = pages().size();
    form->setPeriod(march, marchEnd);
    waitLoaded(form, n);
    ASSERT_EQ(form->periodCombo()->start(), march);

    struct Case
    {
        const char *code;
        const char *field;
        std::optional<QDateTime> start, end;
        const char *name;
        double total;
    };
    const Case cases[] = {
        {"1001", "init_total", std::nullopt, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), "现金（期初余额）", 100},
        {"1001", "year_total", TimeUtils::yearStart(), TimeUtils::yearEnd(), "现金（本年累计发生额）", 300},
        {"640300", "curr_total", march, marchEnd, "优惠（本期发生额）", 0.5},
        {"6401", "end_total", march, marchEnd, "销售成本（期末余额）", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.field);
        FinanceDetailForm *ledger = doubleClick(form, QString::fromLatin1(c.code), QString::fromLatin1(c.field));
        ASSERT_NE(ledger, nullptr);
        const FinanceDetailForm::Args &a = ledger->args();
        EXPECT_EQ(a.start, c.start);
        EXPECT_EQ(a.end, c.end);
        EXPECT_EQ(a.shopId, std::optional<qint64>(0));
        EXPECT_EQ(a.line.subjectCode, std::optional<QString>(QString::fromLatin1(c.code)));
        EXPECT_EQ(a.line.subjectName, std::optional<QString>(QString::fromUtf8(c.name)));
        EXPECT_EQ(a.line.total, std::optional<double>(c.total));
        const QString plain = QString::fromUtf8(c.name).section(QStringLiteral("（"), 0, 0);
        EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, plain + QStringLiteral("明细账"));
        closeLedger(ledger);
    }

    // A leap year's February ends on the 29th; a period of all time has no before.
    n = pages().size();
    form->setPeriod(QDateTime(QDate(2028, 3, 1), QTime(0, 0)), QDateTime(QDate(2028, 3, 31), QTime(23, 59, 59)));
    waitLoaded(form, n);
    FinanceDetailForm *leap = doubleClick(form, QStringLiteral("1002"), QStringLiteral("init_total"));
    ASSERT_NE(leap, nullptr);
    EXPECT_EQ(leap->args().end, QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59)));
    closeLedger(leap);

    // Band rows, the code, the name and the row number open nothing.
    rows = Json::array({balance("6002", "销售收入", 1, 1, 1, 1), balance("6003", "收入", 1, 1, 1, 1),
                        balance("6402", "销售成本", 1, 1, 1, 1), balance("6403", "费用", 1, 1, 1, 1),
                        balance("10", "结算账户", 1, 1, 1, 1), balance("1001", "现金", 1, 1, 1, 1)});
    n = pages().size();
    form->setPeriod(std::nullopt, std::nullopt);
    waitLoaded(form, n);
    ASSERT_EQ(codes(form), (QStringList{"10", "6002", "6003", "6402", "6403", "10", "1001"}));
    const int tabsBefore = tabs().count();
    for (int row = 0; row < 6; ++row)
        for (const char *field : {"init_total", "curr_total", "end_total", "year_total"}) {
            SCOPED_TRACE(std::to_string(row) + " " + field);
            formgrid::doubleClickCell(form->grid(), m_window.get(), row, QString::fromLatin1(field));
            QApplication::processEvents();
            EXPECT_EQ(tabs().count(), tabsBefore);
        }
    for (const QString &field :
         {QStringLiteral("subject_code"), QStringLiteral("subject_name"), FormGridController::rowNumberField}) {
        SCOPED_TRACE(field.toStdString());
        formgrid::doubleClickCell(form->grid(), m_window.get(), 6, field);
        QApplication::processEvents();
        EXPECT_EQ(tabs().count(), tabsBefore);
    }
    FinanceDetailForm *all = doubleClick(form, QStringLiteral("1001"), QStringLiteral("init_total"));
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(all->args().start || all->args().end) << "no start, so nothing before it";
    closeLedger(all);
}

// The ledger of a line covers the institution chosen in the form, as the balance rows carry none.
TEST_F(AccountBalanceFormTest, ALedgerTakesTheChosenInstitution)
{
    AccountBalanceForm *form = open(10);
    clickCentre(form->shopMenu());
    EXPECT_EVENTUALLY(form->shopMenu()->menu() != nullptr);
    ASSERT_NE(form->shopMenu()->menu(), nullptr);
    const QList<QWidget *> entries = form->shopMenu()->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
    ASSERT_EQ(entries.size(), 3);
    QTest::mouseClick(entries[1], Qt::LeftButton);
    waitLoaded(form, 1);
    FinanceDetailForm *ledger = doubleClick(form, QStringLiteral("600301"), QStringLiteral("end_total"));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->args().shopId, std::optional<qint64>(1));
    EXPECT_EQ(ledger->args().line.shopId, std::optional<qint64>(1));
    EXPECT_EVENTUALLY(!sent("GET", QStringLiteral("report/finance/detail")).isEmpty());
    EXPECT_EQ(value(sent("GET", QStringLiteral("report/finance/detail")).last(), "shop_id"), QStringLiteral("1"));
}

// Band rows take the header band's colour, every other row the card's; a failed institution
// request leaves the menu with "全部机构" alone.
TEST_F(AccountBalanceFormTest, BandRowsAreColouredAndAFailedShopListLeavesAllInstitutions)
{
    server.onJson("GET", "base/shop/list", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    AccountBalanceForm *form = openTab<AccountBalanceForm>(QStringLiteral("AccountBalanceForm"), 10);
    EXPECT_EVENTUALLY(!sent("GET", QStringLiteral("base/shop/list")).isEmpty());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->shopMenu()->items(), QStringList{"全部机构"});

    auto *body = static_cast<DataBodyRows *>(form->grid()->grid()->part(DataGridStackName::BodyRows));
    ASSERT_NE(body, nullptr);
    const QColor band = currentTheme().general.secondaryHeader, card = currentTheme().general.card;
    ASSERT_NE(band, card);
    const QStringList shown = codes(form);
    for (int i = 1; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].toStdString());
        DataBaseRow *r = body->rowPart(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->decoration(), AccountBalanceForm::isBandCode(shown[i]) ? band : card);
    }
    DataBaseRow *head = body->rowPart(0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(AccountBalanceForm::rowColor({.row = form->gridCtrl().rows()[0]}), band);
}
