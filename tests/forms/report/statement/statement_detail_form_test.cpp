#include "forms/report/statement/statement_detail_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_form_fixture.h"
#include "model/firm.h"
#include "pages/report/statement/statement_preview_page.h"
#include "print/desktop_print_button.h"
#include "print/print_report_button.h"
#include "print/print_report_form.h"
#include "support/contrast.h"
#include "services/sys_email.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Json bill(qint64 id, qint64 type, double debt, qint64 settle = 0)
{
    return Json{{"id", id},
                {"type_id", type},
                {"bill_settle", settle},
                {"code", "XS-" + std::to_string(id)},
                {"date", "2026-12-0" + std::to_string(id % 9 + 1)},
                {"account_time", "2026-12-01 10:00:00"},
                {"qty", 2},
                {"unit_name", "个"},
                {"price", 5},
                {"final_total", 10},
                {"cash_money", 4},
                {"write_money", 3},
                {"debt_money", debt},
                {"comment", "备" + std::to_string(id)},
                {"summary", "摘" + std::to_string(id)}};
}

Json line(int i)
{
    return Json{{"code", "G" + std::to_string(i)},
                {"name", "茶" + std::to_string(i)},
                {"unit_name", "盒"},
                {"spec_name", "红"},
                {"qty", 1},
                {"price", 2},
                {"total", 2},
                {"cash", 0}};
}

Json answer(Json bills)
{
    return Json{{"bill_list", std::move(bills)},
                {"prev_debt", 5},
                {"curr_total", 30},
                {"curr_money", 12},
                {"curr_debt", 23.004}};
}

StatementListData partner(std::optional<qint64> type, std::optional<qint64> id = 5)
{
    StatementListData d;
    d.id = id;
    d.name = QStringLiteral("甲");
    d.email = QStringLiteral("jia@example.com");
    d.type = type;
    return d;
}

} // namespace

// The statement of one partner as a work-area tab against the stand-in: its header, its pages,
// the goods lines, its switches and the bills its rows open.
class StatementDetailFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        Prefs::getInstance().remove(StatementDetailForm::kSimpleModeKey);
        setReportPath(QStringLiteral("report/statement/detail"));
        placeList(1700, StatementDetailForm::kGridKey);
        addModule(701, QStringLiteral("StatementListForm,StatementDetailForm"), std::nullopt);
        serveRows(statement);
    }

    void TearDown() override
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        Prefs::getInstance().remove(StatementDetailForm::kSimpleModeKey);
        ReportFormFixture::TearDown();
    }

    StatementDetailForm *open(StatementListData data = partner(1), size_t rows = 2)
    {
        auto *form = new StatementDetailForm({.data = std::move(data)});
        FormRoutes::inst().newTab(form, QStringLiteral("StatementDetailForm"), QVariant(),
                                  QStringLiteral("甲对账明细"));
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    // Clicks a check box of the header and waits for the reload it starts.
    void toggle(StatementDetailForm *form, const char *box)
    {
        const qsizetype before = pages().size();
        pressButton(form, QString::fromLatin1(box));
        EXPECT_EVENTUALLY(pages().size() == before + 1 && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    static QString title(StatementDetailForm *form, const char *field)
    {
        const DataColumnPtr c = column(form, QString::fromLatin1(field));
        return c ? c->title : QStringLiteral("<none>");
    }

    static bool shown(StatementDetailForm *form, const char *field)
    {
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QLatin1String(field))
                return !c->hide;
        return false;
    }

    Json statement = answer(Json::array({bill(101, 4, 6), bill(102, 9, -2, 2)}));
};

// The partner's kind names him, titles the payment columns and gives the header and the print its
// trade and payment words; a kind neither customer nor supplier has no words. The first page asks
// 40 bills of the partner over all time, newest first.
TEST_F(StatementDetailFormTest, ThePartnersKindGivesTheWordsOfTheHeaderAndColumns)
{
    struct Case
    {
        std::optional<qint64> type;
        const char *intro, *cash, *write, *trade, *pay;
    };
    const Case cases[] = {
        {1, "客户：甲", "本单收款", "收款单核销", "销售", "收款"},
        {0, "供应商：甲", "本单付款", "付款单核销", "进货", "付款"},
        {7, "供应商：甲", "本单付款", "付款单核销", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intro);
        server.clearRequests();
        StatementDetailForm *form = open(partner(c.type));
        auto *name = form->findChild<SuperRichText *>(QStringLiteral("statementDetailTitle"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(QString(name->text()).remove(QStringLiteral("┋")), QString::fromUtf8(c.intro));
        EXPECT_EQ(title(form, "cash_money"), QString::fromUtf8(c.cash));
        EXPECT_EQ(title(form, "write_money"), QString::fromUtf8(c.write));
        const QString trade = QString::fromUtf8(c.trade), pay = QString::fromUtf8(c.pay);
        EXPECT_EQ(form->figureTexts(),
                  (QStringList{QStringLiteral("上期欠款：") + roundToCurrency(5.0),
                               QStringLiteral("本期 ") + trade + QStringLiteral("：") + roundToCurrency(30.0),
                               QStringLiteral("本期 ") + pay + QStringLiteral("：") + roundToCurrency(12.0),
                               QStringLiteral("本期欠款：") + roundToCurrency(23.0)}));
        EXPECT_EQ(form->printLines().value(1), QStringLiteral("上期欠款：") + roundToTotal(5.0) +
                                                   QStringLiteral("，本期 ") + trade + QStringLiteral("：") +
                                                   roundToCurrency(30.0) + QStringLiteral("、本期 ") + pay +
                                                   QStringLiteral("：") + roundToCurrency(12.0) +
                                                   QStringLiteral("、本期欠款：") + roundToCurrency(23.0));
        ASSERT_EQ(pages().size(), 1);
        EXPECT_EQ(items(pages()[0]), (QStringList{"page=1", "page_size=40", "group_key=none", "desc=date",
                                                  "start_date=", "end_date=", "tp_id=5"}));
        FormRoutes::inst().closeTabOf(form);
    }
}

// Bill rows show their type, settlement, "查看" and a signed debt, orange and bold above 0, green
// below; goods lines show none of the three and their debt grey; a settled bill and the goods lines
// are grey, the other bills bold; a bill of 99 lines is followed by the row saying lines were left
// out.
TEST_F(StatementDetailFormTest, BillRowsAndGoodsLinesAreDrawnApart)
{
    Json lines = Json::array();
    for (int i = 0; i < 99; ++i)
        lines.push_back(line(i));
    Json full = bill(101, 4, 6);
    full["detail"] = lines;
    Json settled = bill(102, 9, -2, 2);
    settled["detail"] = Json::array({line(1)});
    Json receipt = bill(103, 13, 0, 1);
    statement = answer(Json::array({full, settled, receipt}));
    StatementDetailForm *form = open(partner(1), 3);
    toggle(form, "statementDetailDetails");
    ASSERT_EQ(form->gridCtrl().rows().size(), size_t(1 + 99 + 1 + 1 + 1 + 1));
    const int marker = 100, second = 101, secondLine = 102, third = 103;
    expectCells(form, {{0, "type_id", "单据4"},
                       {0, "bill_settle", "未结算"},
                       {0, "xq", "查看"},
                       {1, "type_id", ""},
                       {1, "bill_settle", ""},
                       {1, "xq", ""},
                       {1, "code", "G0"},
                       {1, "date", "茶0"},
                       {marker, "date", "已省略超过100行的数据...."},
                       {marker, "xq", ""},
                       {second, "bill_settle", "已结清"},
                       {third, "bill_settle", ""},
                       {third, "type_id", "单据13"}});

    artefactShot(form, QStringLiteral("statement_detail_form_lines"));
    const QColor grey = currentTheme().dialog.grey;
    const ReportColumns::AmountColors amount;
    struct Debt
    {
        int row;
        QString text;
        std::optional<QColor> color;
        bool bold;
    };
    const Debt debts[] = {{0, QStringLiteral("+") + roundToTotal(6.0), amount.positive, true},
                          {1, QStringLiteral("+") + roundToTotal(2.0), grey, false},
                          {second, roundToTotal(-2.0), amount.negative, true},
                          {third, QString(), std::nullopt, false}};
    for (const Debt &d : debts) {
        SCOPED_TRACE(d.row);
        const DataCellView v = view(form, d.row, "debt_money");
        EXPECT_EQ(v.text, d.text);
        EXPECT_EQ(v.color, d.color);
        EXPECT_EQ(v.bold, d.bold);
    }

    const auto style = form->grid()->stateManager()->gridState().callbacks().onRowTextColorCallback;
    ASSERT_TRUE(style);
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    struct Weight
    {
        int row;
        bool grey;
    };
    for (const Weight w : {Weight{0, false}, Weight{1, true}, Weight{marker, true}, Weight{second, true},
                           Weight{secondLine, true}, Weight{third, false}}) {
        SCOPED_TRACE(w.row);
        const std::optional<DataTextStyle> s = style(*rows[size_t(w.row)]);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->color == grey, w.grey);
        EXPECT_EQ(s->fontWeight == QFont::Bold, !w.grey);
    }
}

// The quantity shows in the firm's quantity decimals directly followed by the unit, and nothing for
// 0 or none.
TEST_F(StatementDetailFormTest, TheQuantityIsFollowedByItsUnit)
{
    m_configScope->change([](FirmConfigValues &v) { v.decimalQty = 1; });
    struct Case
    {
        std::optional<double> qty;
        QString unit;
        const char *shown;
    };
    const Case cases[] = {{2.5, QStringLiteral("箱"), "2.5箱"},
                          {2.46, QStringLiteral("箱"), "2.5箱"},
                          {3, QString(), "3"},
                          {0, QStringLiteral("箱"), ""},
                          {std::nullopt, QStringLiteral("箱"), ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        StatementDetailDataBillList record;
        record.id = 1;
        record.qty = c.qty;
        record.unitName = c.unit;
        EXPECT_EQ(StatementDetailForm::gridRow(record).value("qty", std::string("<none>")), c.shown);
    }
    statement = answer(Json::array({bill(101, 4, 6)}));
    statement["bill_list"][0]["qty"] = 2.5;
    statement["bill_list"][0]["unit_name"] = "箱";
    StatementDetailForm *form = open(partner(1), 1);
    expectCells(form, {{0, "qty", "2.5箱"}});
}

// The footer shows the answer's period trade, payments and closing debt, never the rows' sums, and
// nothing for the write-offs; a failed page shows the server's message, leaves no rows and keeps
// the figures of the last answer.
TEST_F(StatementDetailFormTest, FootersAreTheStatementsFiguresAndAFailedPageKeepsThem)
{
    Prefs::getInstance().putBool(StatementDetailForm::kSimpleModeKey, true);
    StatementDetailForm *form = open();
    EXPECT_EVENTUALLY_EQ(footer(form, "final_total"), roundToTotal(30.0));
    EXPECT_EQ(footer(form, "cash_money"), roundToTotal(12.0));
    EXPECT_EQ(footer(form, "debt_money"), roundToTotal(23.0));
    EXPECT_EQ(footer(form, "write_money"), QString());
    const QStringList figures = form->figureTexts();

    server.onJson("GET", "report/statement/detail", Json{{"retCode", -1}, {"msg", "服务器忙"}, {"data", nullptr}});
    form->search(QStringLiteral("x"));
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("服务器忙"));
    EXPECT_TRUE(form->gridCtrl().rows().empty());
    EXPECT_EQ(form->figureTexts(), figures);
}

// Simple mode shows the write-offs, asks with "simple_mode" and is what the next statement opens
// with; turned off it hides them again.
TEST_F(StatementDetailFormTest, SimpleModeShowsTheWriteOffsAndIsRemembered)
{
    StatementDetailForm *form = open();
    EXPECT_FALSE(shown(form, "write_money"));
    EXPECT_FALSE(has(pages()[0], "simple_mode"));
    toggle(form, "statementDetailSimple");
    EXPECT_TRUE(shown(form, "write_money"));
    EXPECT_EQ(value(pages().last(), "simple_mode"), QStringLiteral("true"));
    EXPECT_EQ(value(pages().last(), "page"), QStringLiteral("1"));
    EXPECT_TRUE(Prefs::getInstance().getBool(StatementDetailForm::kSimpleModeKey));
    FormRoutes::inst().closeTabOf(form);

    server.clearRequests();
    StatementDetailForm *next = open();
    EXPECT_TRUE(next->simpleBox()->value());
    EXPECT_TRUE(shown(next, "write_money"));
    EXPECT_EQ(value(pages()[0], "simple_mode"), QStringLiteral("true"));
    toggle(next, "statementDetailSimple");
    EXPECT_FALSE(shown(next, "write_money"));
    EXPECT_FALSE(has(pages().last(), "simple_mode"));
    EXPECT_FALSE(Prefs::getInstance().getBool(StatementDetailForm::kSimpleModeKey, true));
}

// Details ask for the goods lines and change the search hint; the variants box shows only with them,
// and its flag outlives details turned off. Neither is remembered.
TEST_F(StatementDetailFormTest, DetailsAndVariantsAskForTheGoodsLines)
{
    StatementDetailForm *form = open();
    EXPECT_FALSE(form->specBox()->isVisible());
    EXPECT_EQ(form->searchBox()->editor()->hintText(), QStringLiteral("请输入单号，备注，往来单位名等查找"));
    toggle(form, "statementDetailDetails");
    EXPECT_EQ(value(pages().last(), "has_goods"), QStringLiteral("true"));
    EXPECT_TRUE(form->specBox()->isVisible());
    EXPECT_EQ(form->searchBox()->editor()->hintText(), QStringLiteral("输入货号品名等找"));
    toggle(form, "statementDetailSpec");
    EXPECT_EQ(value(pages().last(), "has_spec"), QStringLiteral("true"));
    toggle(form, "statementDetailDetails");
    EXPECT_FALSE(has(pages().last(), "has_goods"));
    EXPECT_EQ(value(pages().last(), "has_spec"), QStringLiteral("true"));
    EXPECT_FALSE(form->specBox()->isVisible());
    FormRoutes::inst().closeTabOf(form);

    server.clearRequests();
    StatementDetailForm *next = open();
    EXPECT_FALSE(next->detailBox()->value());
    EXPECT_FALSE(has(pages()[0], "has_goods") || has(pages()[0], "has_spec"));
}

// A typed text reloads page 1 with it; the same text reported again asks nothing; emptying the box
// asks without "q".
TEST_F(StatementDetailFormTest, TheSameSearchTwiceSendsOneRequest)
{
    StatementDetailForm *form = open();
    typeInto(form->searchBox(), QStringLiteral("XS"));
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    EXPECT_EQ(value(pages().last(), "q"), QStringLiteral("XS"));
    form->search(QStringLiteral("XS"));
    QApplication::processEvents();
    EXPECT_EQ(pages().size(), 2);
    typeInto(form->searchBox(), QString());
    EXPECT_EVENTUALLY(pages().size() == 3 && !form->gridCtrl().isLoading());
    EXPECT_FALSE(has(pages().last(), "q"));
}

// "查看" and a double click open a bill in its bill form with every bill row of the grid, in grid
// order, to step through; goods lines and the marker open nothing.
TEST_F(StatementDetailFormTest, ABillOpensWithTheBillRowsToStepThrough)
{
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(savedBill(id, "XS-1", id == 102 ? 9 : 4, 1));
    });
    Json first = bill(101, 4, 6);
    first["detail"] = Json::array({line(1)});
    statement = answer(Json::array({first, bill(102, 9, -2)}));
    StatementDetailForm *form = open();
    toggle(form, "statementDetailDetails");
    ASSERT_EQ(form->gridCtrl().rows().size(), size_t(3));
    const int before = tabs().count();
    // A double click on "查看" opens its bill once.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("xq"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before + 1);
    tabs().removeAt(tabs().indexOfContent(tabs().selectedContent()));
    tabs().select(tabs().indexOfContent(form));
    server.clearRequests();
    clickCell(form, 1, QStringLiteral("xq"));
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("code"));
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before);

    clickCell(form, 2, QStringLiteral("xq"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 1);
    auto *opened = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, 9);
    EXPECT_EQ(opened->args().billId, 102);
    ASSERT_TRUE(opened->args().nextBillList.has_value());
    const BillList &steps = *opened->args().nextBillList;
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].id, 101);
    EXPECT_EQ(steps[0].typeId, 4);
    EXPECT_EQ(steps[1].id, 102);
    EXPECT_EQ(steps[1].typeId, 9);

    tabs().select(tabs().indexOfContent(form));
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("code"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 2);
    auto *byDoubleClick = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(byDoubleClick, nullptr);
    EXPECT_EQ(byDoubleClick->args().billId, 101);
}

// "分享到Excel" writes the whole statement, read back with its header row; the form's period stays
// all time.
TEST_F(StatementDetailFormTest, TheSpreadsheetHoldsTheStatementsHeader)
{
    StatementDetailForm *form = open();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    seam->answerRoute(path);
    pressButton(form, QStringLiteral("statementDetailExcel"));
    EXPECT_EVENTUALLY(QFileInfo::exists(path) && QFileInfo(path).size() > 0);
    EXPECT_EVENTUALLY(!form->model()->loading);
    EXPECT_EQ(value(pages().last(), "page_size"), QStringLiteral("9999"));
    const auto sheet = readXlsxWithOpenpyxl(path);
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), size_t(6));
    QStringList header;
    for (const std::optional<QString> &cell : (*sheet)[5])
        header << cell.value_or(QString());
    EXPECT_EQ(header, (QStringList{"日期", "项目", "编号", "下单时间", "数量", "均价", "金额", "收款", "欠款", "摘要",
                                   "备注"}));
    EXPECT_EQ(form->model()->timeScopeStr(), QStringLiteral("全部时间"));
    EXPECT_EQ(form->printLines().value(0), QStringLiteral("时间：全部时间"));
}

// The head's figures are read on the form's background in either theme, also when the theme is
// switched while the statement is open: each value against the background beside it. The grey
// captions and the orange of the closing debt are colours the screen is known by; the theme's own
// test lists them.
TEST_F(StatementDetailFormTest, TheHeadFiguresStandOutInEitherTheme)
{
    struct Case
    {
        const char *name;
        ThemeMode opened;
        std::optional<ThemeMode> switchedTo;
    };
    const Case cases[] = {{"light", ThemeMode::Light, std::nullopt},
                          {"dark", ThemeMode::Dark, std::nullopt},
                          {"light_then_dark", ThemeMode::Light, ThemeMode::Dark},
                          {"dark_then_light", ThemeMode::Dark, ThemeMode::Light}};
    const ThemeData theme = currentTheme();
    const QPalette palette = QApplication::palette();
    ThemeProvider provider;
    // As the program's root applies a theme the user picks.
    const auto apply = [&provider](ThemeMode mode) {
        provider.setTheme(mode);
        provider.applyToApp();
        QApplication::processEvents();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.opened);
        StatementDetailForm *form = open();
        if (c.switchedTo)
            apply(*c.switchedTo);
        ASSERT_EQ(currentTheme().dark, c.switchedTo.value_or(c.opened) == ThemeMode::Dark);
        QWidget *window = form->window();
        const QImage picture = window->grab().toImage();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            auto *figure = form->findChild<SuperRichText *>(QStringLiteral("statementDetailFigure%1").arg(i));
            ASSERT_NE(figure, nullptr);
            std::optional<QColor> value;
            for (const QTextLayout::FormatRange &r : figure->formats())
                if (r.format.font().bold())
                    value = r.format.foreground().color();
            ASSERT_TRUE(value.has_value()) << figure->text().toStdString();
            // The gap after the figure shows what lies under it.
            const QPoint gap = figure->mapTo(window, QPoint(figure->width() + 8, figure->height() / 2));
            const QColor background = picture.pixelColor(gap);
            EXPECT_GE(contrastRatio(*value, background), 4.5)
                << value->name().toStdString() << " on " << background.name().toStdString();
        }
        artefactShot(form, QStringLiteral("statement_detail_form_head_%1").arg(QLatin1String(c.name)));
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Prefs::getInstance().remove(QStringLiteral("sysThemeMode"));
    ThemeEnv::resetDarkValue();
    setCurrentTheme(theme);
    QApplication::setPalette(palette);
}

// The print preview is titled with the partner's name and "对账单", with the period line and the
// figures line under it and the partner's e-mail; a chosen period goes into both the request and
// the period line.
TEST_F(StatementDetailFormTest, ThePrintCarriesThePeriodAndTheFigures)
{
    StatementDetailForm *form = open();
    const PrintReportButton::Params &p = form->printButton()->reportParams();
    EXPECT_EQ(p.title, QStringLiteral("甲 对账单"));
    EXPECT_EQ(p.email, std::optional<QString>(QStringLiteral("jia@example.com")));
    ASSERT_TRUE(p.headerLines.has_value());
    EXPECT_EQ(p.headerLines->value(0), QStringLiteral("时间：全部时间"));
    EXPECT_EQ(p.headerLines->value(1), form->printLines().value(1));
    EXPECT_TRUE(p.headerLines->value(1).startsWith(QStringLiteral("上期欠款：") + roundToTotal(5.0) +
                                                   QStringLiteral("，本期 销售：")));

    ExButton *today = periodEntry(form->periodPicker(), QStringLiteral("今天"));
    ASSERT_NE(today, nullptr);
    QTest::mouseClick(today, Qt::LeftButton);
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    const QString day = TimeUtils::dayStart().date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(value(pages().last(), "start_date").startsWith(day));
    EXPECT_EVENTUALLY_EQ(form->printButton()->reportParams().headerLines->value(0),
                         QStringLiteral("时间：") + day + QStringLiteral(" ~ ") + day);

    artefactShot(form, QStringLiteral("statement_detail_form"));
    pressButton(form, QStringLiteral("statementDetailPrint"));
    EXPECT_EVENTUALLY(qobject_cast<PrintReportForm *>(Routes::inst().navigatorKey()->top()) != nullptr);
}

// Without a partner id the tab closes at once and nothing is asked.
TEST_F(StatementDetailFormTest, WithoutAPartnerIdTheTabCloses)
{
    const int before = tabs().count();
    auto *form = new StatementDetailForm({.data = partner(1, std::nullopt)});
    FormRoutes::inst().newTab(form, QStringLiteral("StatementDetailForm"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), before);
    QApplication::processEvents();
    EXPECT_TRUE(pages().isEmpty());
}

// "分享对账单" opens the preview of the statement over the work area.
TEST_F(StatementDetailFormTest, SharingOpensThePreview)
{
    StatementDetailForm *form = open();
    pressButton(form, QStringLiteral("statementDetailShare"));
    EXPECT_EVENTUALLY(qobject_cast<StatementPreviewPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
}

// A partner without an address is given one in the preview's mail: the mail is offered to that
// address, and so is the mail of the statement's print once the preview has closed.
TEST_F(StatementDetailFormTest, AnAddressTypedInThePreviewsMailIsWhereTheMailsGo)
{
    Firm::data.email = QStringLiteral("shop@example.test");
    Firm::data.smtpHost = QStringLiteral("127.0.0.1");
    Firm::data.smtpPassword = QStringLiteral("right-secret");
    Session mailing = session();
    mailing.mail = EmailSettings{Firm::data.email, Firm::data.smtpHost, 465, Firm::data.smtpPassword, QString()};
    setSession(std::move(mailing));
    // The mailbox and the mail dialog are this test's only, however it ends.
    const auto restore = qScopeGuard([] {
        SysEmail::hooks() = SysEmail::Hooks{};
        Session s = session();
        s.mail = {};
        setSession(std::move(s));
    });
    server.onJson("PUT", "base/tp/list", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::object()}});
    QStringList offered;
    SysEmail::hooks().mailDialog = [&offered](const MailDraft &draft, QObject *) -> QCoro::Task<QString> {
        offered << draft.recipient;
        co_return QString();
    };
    StatementListData data = partner(1);
    data.email.clear();
    StatementDetailForm *form = open(std::move(data));
    EXPECT_EQ(form->printButton()->reportParams().email.value_or(QString()), QString());

    pressButton(form, QStringLiteral("statementDetailShare"));
    StatementPreviewPage *preview = nullptr;
    EXPECT_EVENTUALLY((preview = qobject_cast<StatementPreviewPage *>(Routes::inst().navigatorKey()->top())) !=
                          nullptr &&
                      preview->loaded());
    ASSERT_NE(preview, nullptr);
    seam->answerConfirm(true);
    seam->answerInput(QStringLiteral("yi@example.test"));
    clickCentre(preview->findChild<QWidget *>(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY_EQ(offered, QStringList{QStringLiteral("yi@example.test")});
    EXPECT_EVENTUALLY_EQ(server.bodiesTo(QStringLiteral("PUT"), QStringLiteral("base/tp/list")).size(), qsizetype(1));

    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != preview);
    EXPECT_EVENTUALLY_EQ(form->printButton()->reportParams().email.value_or(QString()),
                         QStringLiteral("yi@example.test"));
    pressButton(form, QStringLiteral("statementDetailPrint"));
    PrintReportForm *print = nullptr;
    EXPECT_EVENTUALLY((print = qobject_cast<PrintReportForm *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      print->findChild<DesktopPrintButton *>() != nullptr);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->findChild<DesktopPrintButton *>()->params().email.value_or(QString()),
              QStringLiteral("yi@example.test"));
    artefactShot(print->window(), QStringLiteral("statement_detail_print_typed_mail"));
}
