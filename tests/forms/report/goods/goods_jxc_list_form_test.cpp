#include "forms/report/goods/goods_jxc_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "print/print_report_button.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/grid/form_grid_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 20), QTime(10, 0));

Json jxcRow(qint64 id, const char *code, const char *name, double up, double pur, double sale, double trans, double adj)
{
    // Each amount is its quantity at a cost of 2; the closing figures are the server's own.
    return Json{{"goods_id", id},
                {"goods_code", code},
                {"goods_name", name},
                {"unit_name", "个"},
                {"photo", ""},
                {"up_qty", up},
                {"up_total", up * 2},
                {"pur_qty", pur},
                {"pur_total", pur * 2},
                {"sale_qty", sale},
                {"sale_total", sale * 2},
                {"trans_qty", trans},
                {"trans_total", trans * 2},
                {"adj_qty", adj},
                {"adj_total", adj * 2},
                {"final_qty", up + pur + sale + trans + adj},
                {"final_total", (up + pur + sale + trans + adj) * 2}};
}

} // namespace

// The purchase-sale-stock list as the tab of module 411 against the stand-in: its page and sums
// requests, its columns and totals row, the title clicks, the search and the period picker
// through the window, and the detail tab its double click opens.
class GoodsJxcListFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return kNow; });
        Prefs::getInstance().remove(GoodsJxcListForm::kFilterKey);
        Prefs::getInstance().remove(GoodsJxcInfoForm::kGridKey);
        BaseField::resetForTest();
        m_costRight = Firm::data.viewCostPrice.optional();
        Firm::data.viewCostPrice = true;
        setReportPath(QStringLiteral("report/goods_jxc/list"));
        placeList(1800, GoodsJxcListForm::kGridKey);
        addModule(GoodsJxcListForm::kModule, QStringLiteral("GoodsJxcListForm,GoodsJxcInfoForm"), std::nullopt);
        rows = Json::array({jxcRow(5, "A1", "保温杯", 10, 20, -8, 3, -1), jxcRow(6, "", "玻璃杯", 0, 4, 0, 0, 0)});
        serveRows(rows);
        server.on("GET", "report/goods_jxc/list/sum", [this](const StandinServer::Request &) {
            if (sumsFail)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "统计失败"}});
            return StandinServer::Reply::json(ok(sumAnswer));
        });
        server.onJson("GET", "report/goods_jxc/history", ok(Json::array()));
    }

    void TearDown() override
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        BaseField::resetForTest();
        Prefs::getInstance().remove(GoodsJxcListForm::kFilterKey);
        Prefs::getInstance().remove(GoodsJxcInfoForm::kGridKey);
        TimeUtils::setClock(nullptr);
        ReportFormFixture::TearDown();
    }

    GoodsJxcListForm *open(size_t rowCount = 2)
    {
        auto *form = openTab<GoodsJxcListForm>(QStringLiteral("GoodsJxcListForm"), rowCount);
        EXPECT_EVENTUALLY(sums().size() == 1);
        QApplication::processEvents();
        return form;
    }

    void close(QWidget *form)
    {
        tabs().removeAt(tabs().indexOfContent(form));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    static QStringList shownFields(GoodsJxcListForm *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide && !c->sys)
                out << c->field;
        return out;
    }

    static void setFields(const QStringList &shown)
    {
        QList<BaseFieldConfigData> fields = BaseField::defaultFieldList();
        for (BaseFieldConfigData &f : fields)
            f.state = shown.contains(f.fieldKey) ? 1 : 0;
        BaseField::setGoodsFieldList(fields);
    }

    static QString sentTime(const StandinServer::Request &r, const char *key)
    {
        return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    Json rows;
    // The server's closing sums differ from the five others added up: the form must not read them.
    Json sumAnswer = Json{{"up_qty", 10},   {"up_total", 20},       {"pur_qty", 24},    {"pur_total", 48},
                          {"sale_qty", -8}, {"sale_total", -16},    {"trans_qty", 3},   {"trans_total", 6},
                          {"adj_qty", -1},  {"adj_total", nullptr}, {"final_qty", 999}, {"final_total", 999}};
    bool sumsFail = false;
    std::optional<bool> m_costRight;
};

// A remembered filter's old period gives way to the last 30 days. Page 1 asks 50 rows with
// "grp_type" 0 and an empty "q", no goods; the sums follow with the same filter and "q". The
// totals row reads the sums, the closing totals being the five others added up (a null counts 0).
TEST_F(GoodsJxcListFormTest, OpensOnTheLast30DaysAndTotalsTheClosingFromTheFiveOthers)
{
    ReportDrawerData remembered;
    remembered.begDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    remembered.endDate = QDateTime(QDate(2020, 2, 1), QTime(23, 59, 59));
    remembered.comment = QStringLiteral("急");
    Prefs::getInstance().putObject(GoodsJxcListForm::kFilterKey, remembered.toJson());

    GoodsJxcListForm *form = open();
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request page = pages()[0];
    EXPECT_EQ(items(page),
              (QStringList{"grp_type=0", "page=1", "page_size=50", "comment=急", "start_time=2026-11-20 00:00:00.000",
                           "end_time=2026-12-20 23:59:59.000", "q="}));
    const StandinServer::Request sum = sums()[0];
    EXPECT_EQ(items(sum), (QStringList{"grp_type=0", "comment=急", "start_time=2026-11-20 00:00:00.000",
                                       "end_time=2026-12-20 23:59:59.000", "q="}));
    EXPECT_FALSE(has(sum, "goods_id"));

    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("模块411"));
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("进销存综合统计"));
    EXPECT_EQ(shownFields(form), (QStringList{"photo", "goods_code", "goods_name", "unit_name", "up_qty", "up_total",
                                              "pur_qty", "pur_total", "sale_qty", "sale_total", "trans_qty",
                                              "trans_total", "adj_qty", "adj_total", "final_qty", "final_total"}));
    const std::vector<DataColumnGroupPtr> groups = GoodsJxcListForm::columnGroups();
    ASSERT_EQ(groups.size(), size_t(6));
    EXPECT_EQ(groups[0]->title, QStringLiteral("上期库存"));
    EXPECT_EQ(groups[5]->title, QStringLiteral("期末库存"));
    EXPECT_EQ(groups[5]->fields, (QStringList{"final_qty", "final_total"}));
    expectCells(form, {{0, "goods_code", "A1"},
                       {0, "sale_qty", "-8"},
                       {0, "adj_total", "-2"},
                       {0, "final_qty", "24"},
                       {1, "up_qty", ""},
                       {1, "pur_total", "8"}});

    struct Total
    {
        const char *field;
        const char *text;
    };
    for (const Total &t : {Total{"up_qty", "10"}, Total{"pur_total", "48"}, Total{"adj_total", ""},
                           Total{"final_qty", "28"}, Total{"final_total", "58"}}) {
        SCOPED_TRACE(t.field);
        EXPECT_EVENTUALLY_EQ(footer(form, t.field), QString::fromUtf8(t.text));
    }
    artefactShot(form, QStringLiteral("goods_jxc_list_form"));
}

// The search goes to the page and the sums as "q", an emptied box as an empty "q"; title clicks
// cycle desc, asc and none on page 1 without asking the sums again.
TEST_F(GoodsJxcListFormTest, SearchSendsQAlwaysAndTitleClicksSortWithoutSums)
{
    GoodsJxcListForm *form = open();
    for (const QString &text : {QStringLiteral("A1"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        server.clearRequests();
        typeInto(form->searchEditor(), text);
        EXPECT_EVENTUALLY(pages().size() == 1 && sums().size() == 1);
        EXPECT_TRUE(has(pages()[0], "q"));
        EXPECT_EQ(value(pages()[0], "q"), text);
        EXPECT_EQ(value(pages()[0], "page"), QStringLiteral("1"));
        EXPECT_TRUE(has(sums()[0], "q"));
        EXPECT_EQ(value(sums()[0], "q"), text);
    }

    struct Sort
    {
        const char *sent;  // the key that names the field, none for no sort
        const char *other; // the key that must be absent
    };
    for (const Sort s : {Sort{"desc", "asc"}, Sort{"asc", "desc"}, Sort{nullptr, "asc"}}) {
        SCOPED_TRACE(s.sent ? s.sent : "none");
        server.clearRequests();
        formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("pur_qty"));
        EXPECT_EVENTUALLY(pages().size() == 1 && !form->gridCtrl().isLoading());
        QApplication::processEvents();
        const StandinServer::Request r = pages()[0];
        EXPECT_EQ(value(r, "page"), QStringLiteral("1"));
        EXPECT_TRUE(has(r, "q"));
        if (s.sent)
            EXPECT_EQ(value(r, s.sent), QStringLiteral("pur_qty"));
        else
            EXPECT_FALSE(has(r, "desc"));
        EXPECT_FALSE(has(r, s.other));
        EXPECT_TRUE(sums().isEmpty()) << "a sort asks no sumAnswer";
    }
}

// The picker's whole time is sent as 1 January 1900 to now, on the page and the sums; a failed
// sums answer leaves every total 0.
TEST_F(GoodsJxcListFormTest, WholeTimeSendsAFixedStartAndNowAndFailedSumsGiveZeros)
{
    GoodsJxcListForm *form = open();
    EXPECT_EVENTUALLY_EQ(footer(form, "final_qty"), QStringLiteral("28"));
    server.clearRequests();
    sumsFail = true;
    ExButton *all = periodEntry(form->periodPicker(), QStringLiteral("全部时间"));
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EVENTUALLY(pages().size() == 1 && sums().size() == 1 && !form->gridCtrl().isLoading());
    for (const StandinServer::Request &r : {pages()[0], sums()[0]}) {
        EXPECT_EQ(sentTime(r, "start_time"), QStringLiteral("1900-01-01 00:00:00.000"));
        EXPECT_EQ(sentTime(r, "end_time"), QStringLiteral("2026-12-20 10:00:00.000"));
    }
    ASSERT_TRUE(form->filter().begDate.has_value());
    for (const char *field : {"up_qty", "pur_total", "final_qty", "final_total"}) {
        SCOPED_TRACE(field);
        EXPECT_EVENTUALLY_EQ(footer(form, field), QString());
        EXPECT_EQ(GoodsJxcListForm::totalOf(form->totals(), QString::fromLatin1(field)), 0);
    }
}

// The firm's goods fields make the leading columns: without "主图" there is no picture column,
// the others keep their order.
TEST_F(GoodsJxcListFormTest, GoodsFieldsPickTheLeadingColumns)
{
    struct Case
    {
        QStringList shown;
        QStringList leading;
    };
    const Case cases[] = {
        {{"货号", "品名"}, {"goods_code", "goods_name", "unit_name", "up_qty"}},
        {{"主图", "品名"}, {"photo", "goods_name", "unit_name", "up_qty"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.join(u',').toStdString());
        setFields(c.shown);
        GoodsJxcListForm *form = open();
        EXPECT_EQ(shownFields(form).mid(0, c.leading.size()), c.leading);
        close(form);
        server.clearRequests();
    }
}

// Without the cost right the six amounts show "***" on screen and in the export, with no total
// and no entry in the column settings; the quantities stay.
TEST_F(GoodsJxcListFormTest, AmountsAreMaskedWithoutTheCostRight)
{
    Firm::data.viewCostPrice = false;
    GoodsJxcListForm *form = open();
    for (const auto &[qty, amount] : GoodsJxcListForm::figurePairs()) {
        SCOPED_TRACE(amount.toStdString());
        EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[0], amount), QStringLiteral("***"));
        const DataColumnPtr c = column(form, amount);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->hideCost);
        EXPECT_FALSE(c->showTotal);
        EXPECT_EQ(footer(form, amount.toLatin1().constData()), QString());
        EXPECT_FALSE(column(form, qty)->hideCost);
    }
    EXPECT_EVENTUALLY_EQ(footer(form, "final_qty"), QStringLiteral("28"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    seam->answerRoute(dir.filePath(QStringLiteral("jxc.xlsx")));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("进销存综合统计"), false));
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("jxc.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), size_t(3));
    // The titles carry their group's: "上期库存数量", the totals line is last but the blank one.
    ASSERT_EQ(sheet->size(), size_t(5));
    const std::vector<std::optional<QString>> &titles = (*sheet)[0];
    const std::vector<std::optional<QString>> &totals = (*sheet)[3];
    EXPECT_EQ(totals[0], QStringLiteral("合计"));
    for (const char *group : {"上期库存", "本期进货", "本期销售", "本期调拨", "本期调整", "期末库存"}) {
        SCOPED_TRACE(group);
        const int amount = sheetColumn(titles, (std::string(group) + "金额").c_str());
        ASSERT_GE(amount, 0);
        EXPECT_EQ((*sheet)[1][size_t(amount)], QStringLiteral("***"));
        EXPECT_EQ((*sheet)[2][size_t(amount)], QStringLiteral("***"));
        EXPECT_EQ(totals[size_t(amount)].value_or(QString()), QString());
    }
    const int upQty = sheetColumn(titles, "上期库存数量"), finalQty = sheetColumn(titles, "期末库存数量");
    ASSERT_TRUE(upQty >= 0 && finalQty >= 0);
    EXPECT_EQ((*sheet)[1][size_t(upQty)], QStringLiteral("10"));
    EXPECT_EQ(totals[size_t(finalQty)], QStringLiteral("28"));
}

// A double click on a goods opens "<name>进销存详情" on the row's whole record with this form's
// model; the row number opens nothing.
TEST_F(GoodsJxcListFormTest, ADoubleClickOpensTheGoodsDetailOnTheRowsRecord)
{
    GoodsJxcListForm *form = open();
    const int before = tabs().count();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, FormGridController::rowNumberField);
    QApplication::processEvents();
    EXPECT_EQ(tabs().count(), before);

    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("goods_name"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 1);
    auto *detail = qobject_cast<GoodsJxcInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("保温杯进销存详情"));
    EXPECT_EQ(detail->model(), form->model()) << "shared, not copied";
    const GoodsJxcListData &r = detail->args().record;
    EXPECT_EQ(r.goodsId, 5);
    EXPECT_EQ(r.goodsCode, QStringLiteral("A1"));
    EXPECT_EQ(r.purQty, 20);
    EXPECT_EQ(r.transTotal, 6);
    EXPECT_EQ(r.finalQty, 24);
}
