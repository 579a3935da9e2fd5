#include "forms/report/stock/batch_exp_query_form.h"

#include "forms/report/report_form_fixture.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "util/time_utils.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_test_support.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 5, 20), QTime(9, 30));

Json batchRow(qint64 goodsId, const char *name, const QString &prodDate, qint64 expDays, qint64 warnDays,
              qint64 validDays = 0)
{
    return Json{{"goods_id", goodsId},
                {"goods_code", "G" + std::to_string(goodsId)},
                {"goods_name", name},
                {"goods_photo", ""},
                {"whse_id", 7},
                {"whse_name", "北仓"},
                {"batch_code", "B" + std::to_string(goodsId)},
                {"prod_date", prodDate.toStdString()},
                {"exp_date", "2026-06-01"},
                {"exp_days", expDays},
                {"warn_days", warnDays},
                {"valid_days", validDays},
                {"qty", 12.5},
                {"price", 3.25},
                {"total", 40.63}};
}

QString isoDay(int daysFromToday)
{
    return kNow.date().addDays(daysFromToday).toString(Qt::ISODate);
}

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}

} // namespace

// The batch expiry report as a tab of the work area against the stand-in, at a fixed clock.
class BatchExpQueryFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return kNow; });
        BaseField::resetForTest();
        setReportPath(QStringLiteral("report/stock/batch_exp"));
        placeList(1500, BatchExpQueryForm::kGridKey);
        addModule(BatchExpQueryForm::kModule, QStringLiteral("BatchExpQueryForm"), std::nullopt);
        Firm::warehouseList = {whse(7, "北仓"), whse(8, "南仓")};
        m_costRight = Firm::data.viewCostPrice.optional();
        Firm::data.viewCostPrice = false;
        rows = Json::array({batchRow(1, "牛奶", isoDay(-10), 7, 0)});
        serveRows(rows);
    }

    void TearDown() override
    {
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        ReportFormFixture::TearDown();
        TimeUtils::setClock({});
        BaseField::resetForTest();
    }

    BatchExpQueryForm *open(size_t shown, int expState = 0)
    {
        auto *form = new BatchExpQueryForm;
        // As the home tab's warnings do: the state is set on the built form, before its tab.
        if (expState != 0)
            form->setProperty("expState", expState);
        FormRoutes::inst().newTab(form, QStringLiteral("BatchExpQueryForm"));
        waitRows(form, shown);
        return form;
    }

    // Waits for a request after the n sent so far and for its rows.
    void waitLoaded(BatchExpQueryForm *form, qsizetype n)
    {
        EXPECT_EVENTUALLY(pages().size() > n && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    static QStringList shownFields(BatchExpQueryForm *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : *form->gridCtrl().columns)
            if (!c->sys && !c->hide && !c->field.startsWith(u"grid_form_column_"))
                out << c->field;
        return out;
    }

    Json rows;
    std::optional<bool> m_costRight;
};

// The state column counts the days left from today's midnight to the production date plus the
// shelf life, the part day dropped toward zero, and shows them in the colour of the state; rows
// without a readable date keep the days the server counted.
TEST_F(BatchExpQueryFormTest, StateColumnCountsTheDaysLeftFromTodayAndColoursThem)
{
    const QString today = isoDay(0);
    rows = Json::array({
        batchRow(1, "今天到期", today, 0, 0),
        batchRow(2, "过期三天", isoDay(-10), 7, 0, 99),
        batchRow(3, "临期", today, 30, 45),
        batchRow(4, "正常", today, 30, 10),
        batchRow(5, "下午生产", today + QStringLiteral(" 10:00:00"), 30, 0),
        batchRow(6, "过一天半", isoDay(-7) + QStringLiteral("T10:00:00"), 5, 0),
        batchRow(7, "无日期", QString(), 0, 20, 12),
        batchRow(8, "乱日期", QStringLiteral("某天"), 30, 0, 4),
    });
    BatchExpQueryForm *form = open(8);

    struct Case
    {
        qint64 days;
        const char *text;
        std::optional<QColor> color;
    };
    const std::optional<QColor> plain;
    const Case cases[] = {
        {0, "已到期", BatchExpQueryForm::kWarnColor},      {-3, "过期 3 天", BatchExpQueryForm::kExpiredColor},
        {30, "剩余 30 天", BatchExpQueryForm::kWarnColor}, {30, "剩余 30 天", plain},
        {30, "剩余 30 天", plain},                         {-1, "过期 1 天", BatchExpQueryForm::kExpiredColor},
        {12, "剩余 12 天", BatchExpQueryForm::kWarnColor}, {4, "剩余 4 天", plain},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        const DataRowPtr row = form->gridCtrl().rows()[size_t(i)];
        EXPECT_EQ(gridRowInt(row, QStringLiteral("valid_days")), cases[i].days);
        const DataCellView shown = view(form, i, "valid_days");
        EXPECT_EQ(shown.text, QString::fromUtf8(cases[i].text));
        EXPECT_EQ(shown.color, cases[i].color);
    }
    // The expiry date is the server's, not counted again.
    EXPECT_EQ(cell(form, 1, "exp_date"), QStringLiteral("2026-06-01"));
    artefactShot(m_window.get(), QStringLiteral("batch_exp_query_form"));
}

// Opened by name: state 0, page 1 of 40, no warehouse, search or batch; the columns in their order
// with the firm's decimals; price and amount are no cost and show without the cost right.
TEST_F(BatchExpQueryFormTest, FirstPageAsksStateZeroAndShowsTheColumns)
{
    BatchExpQueryForm *form = open(1);
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request &r = pages()[0];
    EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
    EXPECT_EQ(value(r, "page_size"), QStringLiteral("40"));
    EXPECT_EQ(value(r, "exp_state"), QStringLiteral("0"));
    for (const char *key : {"whse_id", "goods_str", "batch_str", "asc", "desc"})
        EXPECT_FALSE(has(r, key)) << key;
    EXPECT_EQ(form->stateChoices()->selectedIndexes(), QList<int>{0});
    EXPECT_EQ(shownFields(form), (QStringList{"goods_photo", "goods_code", "goods_name", "whse_name", "batch_code",
                                              "prod_date", "exp_days", "exp_date", "valid_days", "qty", "price",
                                              "total"}));
    expectCells(form, {{0, "goods_name", "牛奶"},
                       {0, "whse_name", "北仓"},
                       {0, "exp_days", "7"},
                       {0, "qty", "12.5"},
                       {0, "price", "3.25"},
                       {0, "total", "40.63"}});
}

// Each choice, search and warehouse reloads page 1 with its value; a title click sorts on the
// server, the state column sorts the loaded rows without asking.
TEST_F(BatchExpQueryFormTest, ChoicesSearchAndWarehouseReloadPageOne)
{
    BatchExpQueryForm *form = open(1);
    qsizetype n = pages().size();
    QTest::mouseClick(form->stateChoices()->item(2)->box(), Qt::LeftButton);
    waitLoaded(form, n);
    EXPECT_EQ(form->expState(), 2);
    EXPECT_EQ(value(pages().last(), "exp_state"), QStringLiteral("2"));
    EXPECT_EQ(value(pages().last(), "page"), QStringLiteral("1"));

    n = pages().size();
    typeInto(form->searchEditor(), QStringLiteral("奶"));
    waitLoaded(form, n);
    EXPECT_EQ(value(pages().last(), "goods_str"), QStringLiteral("奶"));
    EXPECT_EQ(value(pages().last(), "exp_state"), QStringLiteral("2"));

    n = pages().size();
    QTest::mouseClick(form->whseMenu()->button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([form] {
        return form->whseMenu()->button()->menu() && form->whseMenu()->button()->menu()->isVisible();
    }));
    const auto entries = form->whseMenu()->button()->menu()->findChildren<QWidget *>("menuEntry");
    ASSERT_EQ(entries.size(), 3);
    QTest::mouseClick(entries[2], Qt::LeftButton);
    waitLoaded(form, n);
    EXPECT_EQ(form->whseId(), 8);
    EXPECT_EQ(value(pages().last(), "whse_id"), QStringLiteral("8"));
    EXPECT_EQ(value(pages().last(), "goods_str"), QStringLiteral("奶"));

    n = pages().size();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("batch_code"));
    waitLoaded(form, n);
    EXPECT_EQ(value(pages().last(), "desc"), QStringLiteral("batch_code"));
    EXPECT_EQ(value(pages().last(), "page"), QStringLiteral("1"));

    n = pages().size();
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("valid_days"));
    QApplication::processEvents();
    EXPECT_EQ(pages().size(), n) << "the state sorts the loaded rows";
}

// The home tab's warnings open the form on "过期+临期": that choice shows and state 1 is sent; a
// state set later reloads with it.
TEST_F(BatchExpQueryFormTest, OpenedFromTheWarningsSendsStateOne)
{
    BatchExpQueryForm *form = open(1, 1);
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(value(pages()[0], "exp_state"), QStringLiteral("1"));
    EXPECT_EQ(form->stateChoices()->selectedIndexes(), QList<int>{1});

    const qsizetype n = pages().size();
    form->setExpState(3);
    waitLoaded(form, n);
    EXPECT_EQ(value(pages().last(), "exp_state"), QStringLiteral("3"));
    EXPECT_EQ(form->stateChoices()->selectedIndexes(), QList<int>{3});
}

// A double click opens the goods' stock in the row's warehouse under the goods' name.
TEST_F(BatchExpQueryFormTest, DoubleClickOpensTheGoodsStockInTheRowsWarehouse)
{
    addModule(402, QStringLiteral("StockQueryInfoForm"), std::nullopt);
    server.onJson("GET", "report/stock/detail", ok(Json::array()));
    server.onJson("GET", "base/goods/info", ok(Json::array()));
    BatchExpQueryForm *form = open(1);
    const int before = tabs().count();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("batch_code"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 1);
    auto *info = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 1);
    EXPECT_EQ(info->args().whseId, 7);
    const int at = tabs().indexOfTitle(QStringLiteral("牛奶 库存详情"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(tabs().tabs()[size_t(at)].content, info);
}

// A refused request shows the server's message and no rows.
TEST_F(BatchExpQueryFormTest, ARefusalShowsItsMessageAndNoRows)
{
    server.onJson("GET", "report/stock/batch_exp", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    BatchExpQueryForm *form = open(0);
    EXPECT_TRUE(form->gridCtrl().rows().empty());
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("服务器忙"));
}

// A production date the ISO form cannot read is read in the firm's date pattern; one neither reads
// gives no count, so the row keeps the server's days.
TEST_F(BatchExpQueryFormTest, ProductionDateFallsBackToTheFirmsDatePattern)
{
    m_configScope->change([](FirmConfigValues &v) { v.dateFormat = QStringLiteral("yyyy年MM月dd日"); });
    const QDateTime today = TimeUtils::dayStart();
    struct Case
    {
        const char *prodDate;
        std::optional<qint64> expDays;
        std::optional<qint64> left;
    };
    const Case cases[] = {
        {"2026-05-10", 7, -3},           {"2026-05-10T12:00:00", 7, -2}, {"2026年05月10日", 7, -3},
        {"2026年05月20日", std::nullopt, 0}, {"05/10/2026", 7, std::nullopt}, {"", 7, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prodDate);
        EXPECT_EQ(BatchExpQueryForm::daysLeft(QString::fromUtf8(c.prodDate), c.expDays, today), c.left);
    }
    StockBatchExpData unread;
    unread.prodDate = QStringLiteral("05/10/2026");
    unread.validDays = 9;
    EXPECT_EQ(BatchExpQueryForm::rowOf(unread, today).value("valid_days", 0), 9);
}

// The export, read back with openpyxl: price and amount are no cost price, so a user without the
// cost right gets them as figures; the state column carries its days.
TEST_F(BatchExpQueryFormTest, ExportKeepsPriceAndAmountWithoutTheCostRight)
{
    BatchExpQueryForm *form = open(1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    seam->answerRoute(dir.filePath(QStringLiteral("batches.xlsx")));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("批次保质期"), false));
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("batches.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), size_t(2));
    const std::vector<std::optional<QString>> &titles = (*sheet)[0];
    const auto at = [&titles](const char *title) { return sheetColumn(titles, title); };
    const int price = at("单价"), amount = at("金额"), state = at("状态");
    ASSERT_TRUE(price >= 0 && amount >= 0 && state >= 0);
    EXPECT_EQ((*sheet)[1][size_t(price)].value_or(QString()).toDouble(), 3.25);
    EXPECT_EQ((*sheet)[1][size_t(amount)].value_or(QString()).toDouble(), 40.63);
    EXPECT_EQ((*sheet)[1][size_t(state)].value_or(QString()).toDouble(), -3);
}
