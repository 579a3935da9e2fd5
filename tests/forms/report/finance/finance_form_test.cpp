#include "forms/report/finance/finance_form.h"

#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/finance_model.h"
#include "print/print_report_button.h"
#include "util/json.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/text/total_text.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

Json line(const char *code, const char *name, std::optional<double> total)
{
    Json j{{"shop_id", 1}, {"subject_code", code}, {"subject_name", name}};
    if (total)
        j["total"] = *total;
    return j;
}

// One of each kind the statements tell apart, and the codes that belong to neither.
Json mixedLines()
{
    return Json::array({line("6001", "主营业务收入", 300), line("600101", "其他收入", 20),
                        line("6401", "主营业务成本", 120), line("1002", "微信", 80.5), line("2202", "应付账款", 30),
                        line("3001", "实收资本", 1000), line("4001", "生产成本", 7), line("5001", "制造费用", 8),
                        line("6101", "公允价值变动", 9)});
}

} // namespace

// The statements as a tab of the work area against the stand-in.
class FinanceFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/finance/total"));
        placeList(1300, FinanceForm::kLeftGridKey);
        Prefs::getInstance().remove(FinanceForm::kRightGridKey);
        addModule(FinanceForm::kProfitModule, QStringLiteral("FinanceForm,FinanceDetailForm"),
                  Json{{"title", "利润表"}});
        addModule(FinanceForm::kBalanceModule, QStringLiteral("FinanceForm"), Json{{"title", "资产负债表"}});
        lines = mixedLines();
        serveRows(lines);
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 7}, {"name", "分店"}}, Json{{"id", 9}, {"name", "仓库店"}}})));
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(FinanceForm::kRightGridKey);
        ReportFormFixture::TearDown();
    }

    // Opens the statement of the title and waits for the opening to end (the institutions are
    // asked last) and both grids to show their rows.
    FinanceForm *open(const QString &title, size_t left, size_t right)
    {
        const qsizetype shopsAsked = sent("GET", QStringLiteral("base/shop/list")).size();
        auto *form = new FinanceForm({.title = title});
        // A title the firm's modules do not name opens under the route's first module.
        const QVariant arguments = title.isEmpty() ? QVariant() : QVariantMap{{QStringLiteral("title"), title}};
        FormRoutes::inst().newTab(form, QStringLiteral("FinanceForm"), arguments);
        EXPECT_EQ(tabs().selectedContent(), form);
        EXPECT_EVENTUALLY(sent("GET", QStringLiteral("base/shop/list")).size() == shopsAsked + 1 &&
                          form->shops().size() == 3);
        waitGrids(form, left, right);
        return form;
    }

    static void waitGrids(FinanceForm *form, size_t left, size_t right)
    {
        EXPECT_EVENTUALLY(form->leftGrid() && form->leftCtrl().isInit && !form->leftCtrl().isLoading() &&
                          form->leftCtrl().rows().size() == left && form->rightCtrl().isInit &&
                          !form->rightCtrl().isLoading() && form->rightCtrl().rows().size() == right);
        QApplication::processEvents();
    }

    // Waits for the answer to the request after `before` statement requests and the reload after it.
    // The loading boxes on screen.
    static int loadingBoxes()
    {
        int n = 0;
        for (QWidget *t : ToastHost::toasts())
            n += t->findChild<LoadingDialog *>() != nullptr;
        return n;
    }

    void waitFetch(FinanceForm *form, qsizetype before, size_t left, size_t right)
    {
        EXPECT_EVENTUALLY(pages().size() == before + 1 && loadingBoxes() == 0);
        waitGrids(form, left, right);
    }

    static QStringList shown(FormGridController &ctrl, const char *field)
    {
        QStringList out;
        for (const DataRowPtr &r : ctrl.rows())
            out << formgrid::shownText(ctrl, r, QString::fromLatin1(field));
        return out;
    }
    static QStringList codes(FormGridController &ctrl)
    {
        QStringList out;
        for (const DataRowPtr &r : ctrl.rows())
            out << gridRowText(r, QStringLiteral("subject_code"));
        return out;
    }

    static QString footerText(FormGrid *grid, const char *field)
    {
        auto *f = dynamic_cast<DataSumFooter *>(grid->grid()->part(DataGridStackName::Footer));
        const DataSumColumn *c = f ? f->cell(QString::fromLatin1(field)) : nullptr;
        return c ? c->text() : QStringLiteral("<none>");
    }

    // The ledger tab opened last, or none when the selected tab is another.
    FinanceDetailForm *ledger() { return qobject_cast<FinanceDetailForm *>(tabs().selectedContent()); }

    void doubleClick(FormGrid *grid, int row, const QString &field)
    {
        formgrid::doubleClickCell(grid, m_window.get(), row, field);
        QApplication::processEvents();
    }
    void click(FormGrid *grid, int row, const QString &field)
    {
        formgrid::clickCell(grid, m_window.get(), row, field);
        QApplication::processEvents();
    }

    // Chooses the entry of the institution menu through its pop-up list.
    void chooseShop(FinanceForm *form, int index)
    {
        MenuButton *menu = form->shopMenu();
        ASSERT_NE(menu, nullptr);
        clickCentre(menu);
        EXPECT_EVENTUALLY(menu->menu() != nullptr);
        ASSERT_NE(menu->menu(), nullptr);
        const QList<QWidget *> entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_GT(entries.size(), index);
        QTest::mouseClick(entries[index], Qt::LeftButton, {}, entries[index]->rect().center());
        QApplication::processEvents();
    }

    // Chooses the period picker's menu entry of the text.
    static void choosePeriod(FinanceForm *form, const QString &text)
    {
        ExButton *chosen = periodEntry(form->periodCombo(), text);
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        QTest::mouseClick(chosen, Qt::LeftButton);
        QApplication::processEvents();
    }

    Json lines;
};

// Both statements ask the same: the one page, type "profit", neither a period nor an institution;
// then they split the answer by code and drop the codes of neither side.
TEST_F(FinanceFormTest, OpensOnAllTimeAndSplitsTheSubjectsByCode)
{
    struct Case
    {
        const char *title;
        QStringList left, right;
        const char *leftTitle, *rightTitle, *topTitle;
    };
    const Case cases[] = {
        {"利润表", {"6001", "      600101"}, {"6401"}, "收入明细", "支出明细", "利润："},
        {"资产负债表", {"1002"}, {"2202"}, "资产明细", "负债明细", "所有者权益："},
        {"", {"1002"}, {"2202"}, "资产明细", "负债明细", "所有者权益："},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        FinanceForm *form = open(QString::fromUtf8(c.title), size_t(c.left.size()), size_t(c.right.size()));
        EXPECT_EQ(items(pages().last()), (QStringList{"type=profit", "page=1", "page_size=40"}));
        EXPECT_EQ(items(sent("GET", QStringLiteral("base/shop/list")).last()),
                  (QStringList{"page=1", "page_size=40"}));
        EXPECT_EQ(codes(form->leftCtrl()), c.left);
        EXPECT_EQ(codes(form->rightCtrl()), c.right);
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("financeLeftTitle"))->text(), QString::fromUtf8(c.leftTitle));
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("financeRightTitle"))->text(),
                  QString::fromUtf8(c.rightTitle));
        EXPECT_EQ(form->topFigure()->titleLabel()->text(), QString::fromUtf8(c.topTitle));
        EXPECT_EQ(form->shopMenu()->items(), (QStringList{"全部机构", "分店", "仓库店"}));
        EXPECT_EQ(form->shopMenu()->label(), QStringLiteral("全部机构"));
        FormRoutes::inst().closeTabOf(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The profit statement's cells, footers, top figure and print: the totals are rounded, the
// profit is the exact difference of the unrounded sums; a sub-subject is indented once.
TEST_F(FinanceFormTest, RoundsTheTotalsAndShowsTheExactProfit)
{
    lines = Json::array({line("6001", "主营业务收入", 10.126), line("600101", "其他收入", std::nullopt),
                         line("6401", "主营业务成本", 0.003)});
    FinanceForm *form = open(QStringLiteral("利润表"), 2, 1);
    EXPECT_DOUBLE_EQ(form->financeModel().incomeTotal(), 10.13);
    EXPECT_DOUBLE_EQ(form->financeModel().expenseTotal(), 0);
    EXPECT_DOUBLE_EQ(form->financeModel().profit(), 10.123);
    EXPECT_EQ(form->topFigure()->amountText(), QStringLiteral("10.12"));

    EXPECT_EQ(shown(form->leftCtrl(), "subject_name"), (QStringList{"主营业务收入", "      其他收入"}));
    EXPECT_EQ(shown(form->leftCtrl(), "total"), (QStringList{"10.13", ""})) << "zero shows empty";
    EXPECT_EQ(shown(form->leftCtrl(), "xq"), (QStringList{"查看", ""}));
    EXPECT_EQ(shown(form->rightCtrl(), "total"), (QStringList{""})) << "0.003 is 0 at two decimals";
    // The grid keeps its amounts at the firm's decimals: that line is a 0 line there.
    EXPECT_EQ(shown(form->rightCtrl(), "xq"), (QStringList{""}));
    EXPECT_EVENTUALLY_EQ(footerText(form->leftGrid(), "total"), QStringLiteral("10.13"));

    // The print: labels, the rows as shown, the rounded totals, the exact profit; the added
    // rows hold one cell per column of the left grid.
    const std::vector<DataRowPtr> rows = form->printRows();
    QStringList names;
    QList<QVariant> totals;
    for (const DataRowPtr &r : rows) {
        names << gridRowText(r, QStringLiteral("subject_name"));
        totals << gridRowValue(r, QStringLiteral("total"));
    }
    EXPECT_EQ(names, (QStringList{"收入", "主营业务收入", "      其他收入", "合计", "", "支出", "主营业务成本", "合计",
                                  "", "利润"}));
    ASSERT_EQ(totals.size(), 10);
    EXPECT_FALSE(totals[0].isValid());
    EXPECT_DOUBLE_EQ(totals[3].toDouble(), 10.13);
    EXPECT_DOUBLE_EQ(totals[7].toDouble(), 0);
    EXPECT_TRUE(totals[7].isValid());
    EXPECT_DOUBLE_EQ(totals[9].toDouble(), 10.123);
    const DataRowPtr &added = rows.back();
    EXPECT_EQ(added->cells().size(), form->leftCtrl().columns->size());
    EXPECT_FALSE(added->checked);
    EXPECT_EQ(added->state, DataRowState::None);
    EXPECT_FALSE(gridRowValue(added, QStringLiteral("xq")).isValid());
    EXPECT_EQ(form->printButton()->reportParams().controller, &form->leftCtrl());
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("利润表"));
    EXPECT_TRUE(form->printButton()->reportParams().getReportRows);
    artefactShot(m_window.get(), QStringLiteral("finance_form_profit"));
}

// Without the cost right only the top figure is masked; the grids and the print keep the amounts.
TEST_F(FinanceFormTest, WithoutTheCostRightOnlyTheTopFigureIsMasked)
{
    Firm::data.viewCostPrice = false;
    FinanceForm *form = open(QStringLiteral("利润表"), 2, 1);
    EXPECT_EQ(form->topFigure()->amountText(), QStringLiteral("***"));
    EXPECT_EQ(shown(form->leftCtrl(), "total"), (QStringList{"300", "20"}));
    EXPECT_EQ(shown(form->rightCtrl(), "total"), (QStringList{"120"}));
    EXPECT_DOUBLE_EQ(gridRowValue(form->printRows().back(), QStringLiteral("total")).toDouble(), 200);
}

// The statement reads every page of subjects before it sums them: 60 income and 30 expense lines
// come in pages of 40, and the totals, the profit and the grids hold all of them.
TEST_F(FinanceFormTest, EveryPageOfSubjectsIsSummed)
{
    lines = Json::array();
    for (int i = 1; i <= 60; ++i)
        lines.push_back(line(QStringLiteral("60%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "收入", 1));
    for (int i = 1; i <= 30; ++i)
        lines.push_back(line(QStringLiteral("64%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "成本", 0.5));
    server.on("GET", "report/finance/total", [this](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        const int size = r.query.queryItemValue(QStringLiteral("page_size")).toInt();
        Json out = Json::array();
        for (int i = (page - 1) * size; page >= 1 && i < int(lines.size()) && int(out.size()) < size; ++i)
            out.push_back(lines[size_t(i)]);
        return StandinServer::Reply::json(ok(out));
    });
    FinanceForm *form = open(QStringLiteral("利润表"), 60, 30);
    QStringList asked;
    for (const StandinServer::Request &r : pages())
        asked << value(r, "page") + u'/' + value(r, "page_size");
    EXPECT_EQ(asked, (QStringList{"1/40", "2/40", "3/40"}));
    EXPECT_DOUBLE_EQ(form->financeModel().incomeTotal(), 60);
    EXPECT_DOUBLE_EQ(form->financeModel().expenseTotal(), 15);
    EXPECT_DOUBLE_EQ(form->financeModel().profit(), 45);
    EXPECT_EQ(form->topFigure()->amountText(), QStringLiteral("45"));
    EXPECT_EVENTUALLY_EQ(footerText(form->leftGrid(), "total"), QStringLiteral("60"));
    for (const QLabel *label : form->findChildren<QLabel *>())
        EXPECT_NE(label->text(), QStringLiteral("仅显示前40条科目数据"));
    artefactShot(m_window.get(), QStringLiteral("finance_form_all_pages"));
}

// A title click sorts the shown rows in the grid; the server is not asked and a sub-subject keeps
// one indentation however often the rows come back.
TEST_F(FinanceFormTest, SortingKeepsOneIndentation)
{
    lines = Json::array({line("600101", "其他收入", 5), line("6001", "主营业务收入", 300),
                         line("600102", "租金收入", 40), line("6401", "主营业务成本", 1)});
    FinanceForm *form = open(QStringLiteral("利润表"), 3, 1);
    const qsizetype asked = pages().size();
    QList<QStringList> orders;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        formgrid::clickTitle(form->leftGrid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("total"));
        waitGrids(form, 3, 1);
        orders << shown(form->leftCtrl(), "total");
        QStringList names = shown(form->leftCtrl(), "subject_name");
        names.sort();
        EXPECT_EQ(names, (QStringList{"      其他收入", "      租金收入", "主营业务收入"}));
        QStringList sortedCodes = codes(form->leftCtrl());
        sortedCodes.sort();
        EXPECT_EQ(sortedCodes, (QStringList{"      600101", "      600102", "6001"}));
    }
    EXPECT_NE(orders[0], orders[1]) << "the title click sorted the rows";
    // The grid's own reload shows the same rows again.
    form->leftCtrl().buildGridData(true);
    waitGrids(form, 3, 1);
    QStringList sortedCodes = codes(form->leftCtrl());
    sortedCodes.sort();
    EXPECT_EQ(sortedCodes, (QStringList{"      600101", "      600102", "6001"}));
    EXPECT_EQ(pages().size(), asked);
}

// A non-zero line opens its ledger by a double click or a tap on "查看", with the trimmed name and
// code, the chosen institution and the period widened to whole days; a 0 line opens nothing.
TEST_F(FinanceFormTest, ANonZeroLineOpensItsLedger)
{
    lines = Json::array({line("6001", "主营业务收入", 0), line("600101", "其他收入", -12.5),
                         line("6401", "主营业务成本", 3)});
    FinanceForm *form = open(QStringLiteral("利润表"), 2, 1);
    const int before = tabs().count();
    doubleClick(form->leftGrid(), 0, QStringLiteral("subject_name"));
    click(form->leftGrid(), 0, QStringLiteral("xq"));
    EXPECT_EQ(tabs().count(), before) << "a 0 line opens nothing";

    doubleClick(form->leftGrid(), 1, QStringLiteral("subject_name"));
    ASSERT_EQ(tabs().count(), before + 1);
    FinanceDetailForm *detail = ledger();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().line.subjectName, QStringLiteral("其他收入"));
    EXPECT_EQ(detail->args().line.subjectCode, QStringLiteral("600101"));
    EXPECT_EQ(detail->args().line.total, -12.5);
    EXPECT_EQ(detail->args().line.shopId, 0);
    EXPECT_EQ(detail->args().shopId, std::optional<qint64>(0));
    EXPECT_FALSE(detail->args().start || detail->args().end) << "all time";
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("其他收入明细账"));

    // Back on the statement: an institution and a period, then "查看" on the right grid.
    tabs().select(before - 1);
    QApplication::processEvents();
    qsizetype asked = pages().size();
    chooseShop(form, 1);
    waitFetch(form, asked, 2, 1);
    EXPECT_EQ(items(pages().last()), (QStringList{"type=profit", "page=1", "page_size=40", "shop_id=7"}));
    asked = pages().size();
    choosePeriod(form, QStringLiteral("本月"));
    waitFetch(form, asked, 2, 1);
    ASSERT_TRUE(form->start() && form->end());
    const StandinServer::Request &r = pages().last();
    EXPECT_TRUE(has(r, "start_time") && has(r, "end_time"));
    EXPECT_EQ(value(r, "shop_id"), QStringLiteral("7"));

    click(form->rightGrid(), 0, QStringLiteral("xq"));
    ASSERT_EQ(tabs().count(), before + 2);
    detail = ledger();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().line.subjectCode, QStringLiteral("6401"));
    EXPECT_EQ(detail->args().shopId, std::optional<qint64>(7));
    EXPECT_EQ(detail->args().line.shopId, 7);
    EXPECT_EQ(detail->args().start, TimeUtils::dayStart(*form->start()));
    EXPECT_EQ(detail->args().end, TimeUtils::dayEnd(*form->end()));
    EXPECT_EQ(detail->args().start->time(), QTime(0, 0));
    EXPECT_EQ(detail->args().end->time(), QTime(23, 59, 59));

    // "全部机构" again: no institution is sent and the ledger gets institution 0.
    tabs().select(before - 1);
    QApplication::processEvents();
    asked = pages().size();
    chooseShop(form, 0);
    waitFetch(form, asked, 2, 1);
    EXPECT_FALSE(has(pages().last(), "shop_id"));
    doubleClick(form->rightGrid(), 0, QStringLiteral("total"));
    detail = ledger();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().shopId, std::optional<qint64>(0));
}

// A refused statement is the client's toast, which stays; the groups keep what they held, the
// loading box goes.
TEST_F(FinanceFormTest, ARefusedAnswerKeepsTheShownGroups)
{
    FinanceForm *form = open(QStringLiteral("资产负债表"), 1, 1);
    server.on("GET", "report/finance/total", [&](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "服务器忙"}});
        r.held = true;
        return r;
    });
    const qsizetype asked = pages().size();
    choosePeriod(form, QStringLiteral("本月"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    // A toast that comes up while the statement is out, as the client's refusal toast does.
    ToastHost::showWidget(new QLabel(QStringLiteral("服务器忙")), ToastPosition::Center, 60 * 1000, false);
    server.releaseHeld();
    waitFetch(form, asked, 1, 1);
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(ToastHost::toasts().size(), 1) << "the refusal stays for the user to read";
    EXPECT_EQ(codes(form->leftCtrl()), QStringList{"1002"});
    EXPECT_EQ(form->topFigure()->amountText(), QStringLiteral("50.5"));
}

// A new period or institution shows its loading box until the statement answered; the box goes
// then, and the rows of the answer show.
TEST_F(FinanceFormTest, ALoadingBoxStaysUntilTheStatementAnswered)
{
    FinanceForm *form = open(QStringLiteral("利润表"), 2, 1);
    server.on("GET", "report/finance/total", [&](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(ok(lines));
        r.held = true;
        return r;
    });
    struct Case
    {
        const char *name;
        std::function<void()> change;
        const char *caption;
    };
    const Case cases[] = {
        {"period", [&] { choosePeriod(form, QStringLiteral("本月")); }, "正在汇总财务数据..."},
        {"institution", [&] { chooseShop(form, 2); }, "正在加载单据信息..."},
    };
    lines = Json::array({line("6001", "主营业务收入", 1), line("6002", "其他业务收入", 2),
                         line("6003", "租金", 3), line("6401", "主营业务成本", 1)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype asked = pages().size();
        const QStringList shownBefore = codes(form->leftCtrl());
        c.change();
        EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
        const QList<QWidget *> shownToasts = ToastHost::toasts();
        ASSERT_EQ(shownToasts.size(), 1);
        auto *box = shownToasts.first()->findChild<LoadingDialog *>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ToastHost::durationOf(shownToasts.first()), 1000 * 1000);
        EXPECT_EQ(codes(form->leftCtrl()), shownBefore) << "the old rows stay while the answer is out";
        server.releaseHeld();
        waitFetch(form, asked, size_t(shownBefore.size()) + 1, 1);
        lines = Json::array({line("6001", "主营业务收入", 1), line("6002", "其他业务收入", 2),
                             line("6003", "租金", 3), line("6004", "利息", 4), line("6401", "主营业务成本", 1)});
    }
    EXPECT_EQ(value(pages().last(), "shop_id"), QStringLiteral("9"));
}

// The route's title: absent reads as the balance sheet's empty title, a text is taken, anything
// else refused.
TEST(FinanceFormArgs, TheTitleIsAnOptionalText)
{
    const Result<FinanceForm::Args> given =
        FinanceForm::Args::fromVariant(QVariantMap{{QStringLiteral("title"), QStringLiteral("利润表")}});
    ASSERT_TRUE(given.ok());
    EXPECT_EQ(given->title, QStringLiteral("利润表"));
    for (const QVariant &absent : {QVariant(), QVariant(QVariantMap{}),
                                   QVariant(QVariantMap{{QStringLiteral("title"), QVariant()}})}) {
        const Result<FinanceForm::Args> args = FinanceForm::Args::fromVariant(absent);
        ASSERT_TRUE(args.ok());
        EXPECT_TRUE(args->title.isEmpty());
    }
    EXPECT_FALSE(FinanceForm::Args::fromVariant(QVariantMap{{QStringLiteral("title"), 1}}).ok());
}

// A period open at one side after a whole one sends only the side it has: the earlier end is
// not kept.
TEST_F(FinanceFormTest, APeriodOpenAtTheEndSendsNoEnd)
{
    FinanceForm *form = open(QStringLiteral("利润表"), 2, 1);
    qsizetype asked = pages().size();
    choosePeriod(form, QStringLiteral("本月"));
    waitFetch(form, asked, 2, 1);
    ASSERT_TRUE(form->start() && form->end());
    asked = pages().size();
    QCoro::waitFor(form->changePeriod(form->start(), std::nullopt));
    waitFetch(form, asked, 2, 1);
    EXPECT_TRUE(has(pages().last(), "start_time"));
    EXPECT_FALSE(has(pages().last(), "end_time"));
}
