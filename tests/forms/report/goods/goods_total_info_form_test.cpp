/*
 * Opens the goods detail of a purchase or sales report in a tab against a scripted server, and
 * checks its header figures, bill rows, totals, print, export and the bills it opens. Nearly all
 * cases run on two constant descriptions, one per kind, which supply the request paths, the field
 * names and the expected visibility. The fixture's handlers answer from flags and rows that a test
 * sets before it opens the form. The form sends one request for the summary and a paged one for
 * the bills, so tests wait for both before reading totals.
 */
#include "forms/report/goods/goods_total_info_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/goods_total_model.h"
#include "print/print_report_form.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/text/super_rich_text.h"

#include <QTemporaryDir>

namespace {

// The two kinds of the form as their tests tell them apart.
struct Kind
{
    const char *name;
    // Given both to the form and to the route as "totalType"; it has to equal the value in the
    // module's parameters, by which modules 207 and 307 differ.
    const char *totalType;
    const char *info;
    const char *history;
    bool purchase;
};
const Kind kPurchase{"purchase", "进货", "report/goods_pur/info", "report/goods_pur/history", true};
const Kind kSale{"sales", "销售", "report/goods_sale/info", "report/goods_sale/history", false};

// Purchases (or sales) of 10 with returns of 3.
Json summaryOf(const Kind &k)
{
    // The quantity, dual quantity, total and count keys carry the kind's prefix, such as "pur_qty"
    // or "sale_qty", while the price and the "back_" keys are the same for both kinds.
    const std::string p = k.purchase ? "pur" : "sale";
    // The net totals tested later come from these figures: 10 - 3 = 7 for the quantity and 125 -
    // 30 = 95 for the amount.
    Json s{{p + "_qty", 10},   {p + "_dual_qty", 4}, {"price", 12.5},     {p + "_total", 125},
           {"back_qty", 3},    {"back_dual_qty", 1}, {"back_total", 30},  {p + "_count", 2},
           {"back_count", 1},  {"stock_qty", 50},    {"tp_count", 1},     {"id", 5}};
    // Profit exists for sales alone, and the tests expect it unreduced by returns: 40 in the
    // header and 40 in the totals row.
    if (!k.purchase)
        s["profit"] = 40;
    return s;
}

// A bill of the goods: purchases type 1 and returns 2, sales 4 and returns 5.
Json historyRow(const Kind &k, qint64 id, bool back, double qty)
{
    // The amount is ten times the quantity and the sales profit one and a half times, so a row of
    // quantity 1 shows 10 and 1.5, the values the masking test looks for.
    Json r{{"id", id},    {"type_id", k.purchase ? (back ? 2 : 1) : (back ? 5 : 4)},
           {"date", "2026-12-01"}, {"tp_id", 7}, {"tp_name", "张三"}, {"qty", qty},
           {"dual_qty", 0}, {"total", qty * 10}};
    if (!k.purchase) {
        r["profit"] = qty * 1.5;
        r["summary"] = "";
    }
    return r;
}

// Builds n bills with consecutive ids whose quantities repeat 1, 3, 5, 2, 4; the second of each
// three is a return. Two rows add up to 4 and four rows to 11, so a footer of 7 can only have come
// from the summary. The uneven quantities also give a sort something to move.
Json historyRows(const Kind &k, int n, qint64 firstId = 101)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back(historyRow(k, firstId + i, i % 3 == 1, 1 + (i * 7) % 5));
    return rows;
}

} // namespace

// Serves both kinds of the detail. The handlers read the three members at the end of the class
// when a request arrives, so a test must set them before the form sends that request.
class GoodsTotalInfoFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        placeList(1300, GoodsTotalInfoForm::kGridKey);
        addModule(207, QStringLiteral("GoodsTotalListForm,GoodsTotalInfoForm"), Json{{"totalType", "进货"}});
        addModule(307, QStringLiteral("GoodsTotalListForm,GoodsTotalInfoForm"), Json{{"totalType", "销售"}});
        // The bill types a double click may open, under modules 111, 112 and 115.
        for (const qint64 type : {1, 2, 5}) {
            addModule(110 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
            if (type != 5)
                addBillConfig(type);
        }
        // The rights sit in static members of Firm, so they are set again here; otherwise a test
        // that masks costs would pass its setting on to the next one.
        setRights(true, false);
        // The handlers keep the pointer k by value. It points to a constant of namespace scope, so
        // it is still valid when a request comes in long after this loop.
        for (const Kind *k : {&kPurchase, &kSale}) {
            server.on("GET", QString::fromLatin1(k->info), [this, k](const StandinServer::Request &) {
                StandinServer::Reply reply = StandinServer::Reply::json(failSummary ? Json{{"retCode", -1}, {"msg", "服务器忙"}}
                                                                                    : ok(summaryOf(*k)));
                // A held reply stays with the server until releaseHeld(), which lets a test close
                // the tab while the summary is still on its way.
                reply.held = holdSummary;
                return reply;
            });
            // Page 2 is the same three bills from id 900 whatever the history member holds, so a
            // full first page of 50 grows to 53 rows. Any other page gives the member's rows, or
            // two default bills while it is null.
            server.on("GET", QString::fromLatin1(k->history), [this, k](const StandinServer::Request &r) {
                if (r.query.queryItemValue("page") == u"2")
                    return StandinServer::Reply::json(ok(historyRows(*k, 3, 900)));
                return StandinServer::Reply::json(ok(history.is_null() ? historyRows(*k, 2) : history));
            });
        }
        // The bill's type is looked up by id in the history member, so the opened bill agrees with
        // the row that was clicked. An id not found there, such as one from page 2, is answered as
        // type 1.
        server.on("GET", "bill/info", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            qint64 type = 1;
            for (const Json &row : history.is_array() ? history : Json::array())
                if (row.value("id", qint64(0)) == id)
                    type = row.value("type_id", qint64(1));
            return StandinServer::Reply::json(savedBill(id, "JH-1", type, 1));
        });
    }

    // Changes what the next form will read, so call it before openDetail(). Firm::config is
    // dereferenced to copy it and must already hold a value.
    static void setRights(bool cost, bool dualUnit)
    {
        Firm::data.viewCostPrice = cost;
        FirmDataConfig cfg = *Firm::config;
        cfg.dualUnit = dualUnit;
        Firm::config = cfg;
    }

    // Opens the detail as its openers do, under the module of its kind.
    GoodsTotalInfoForm *openDetail(const Kind &k, std::shared_ptr<GoodsTotalModel> model,
                                   std::optional<QString> code = QStringLiteral("G-005"))
    {
        // The model may be null, which stands for an opener without one. The code is optional, and
        // a test passes an empty string in it to get the header without a code label.
        auto *form = new GoodsTotalInfoForm({.totalType = QString::fromUtf8(k.totalType),
                                             .goodsId = 5,
                                             .name = QStringLiteral("保温杯"),
                                             .code = std::move(code),
                                             .photo = QStringLiteral("goods/5.jpg"),
                                             .model = std::move(model)});
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsTotalInfoForm"),
                                  QVariantMap{{QStringLiteral("totalType"), QString::fromUtf8(k.totalType)}},
                                  QStringLiteral("保温杯详情"));
        EXPECT_EQ(tabs().selectedContent(), form);
        return form;
    }

    // The tests that look for a period in the requests need this range; a null model sends neither
    // "start_time" nor "end_time".
    static std::shared_ptr<GoodsTotalModel> modelOf30Days()
    {
        auto model = std::make_shared<GoodsTotalModel>();
        model->init30DayRange();
        return model;
    }

    // Rows and summary come from separate requests in no fixed order, so both are awaited. With a
    // refused summary this wait cannot succeed; such a test has to use waitRows() alone.
    void waitOpened(GoodsTotalInfoForm *form, size_t rows)
    {
        waitRows(form, rows);
        EXPECT_EVENTUALLY(form->summary().has_value());
        QApplication::processEvents();
    }

    // Returns -1 when the grid has no such column, which keeps a missing column apart from a total
    // of 0. The purchase case relies on it by expecting a profit of -1.
    static double totalOf(GoodsTotalInfoForm *form, const char *field)
    {
        const DataColumnPtr c = column(form, QString::fromLatin1(field));
        return c ? c->totalValue : -1;
    }

    static ReportTable printed(FormGridController &ctrl) { return PrintReportForm::tableOf(ctrl, std::nullopt); }
    // Gives -1 for a title that is not in the table, which is how the masking test sees that the
    // dual unit column was left out.
    static int titleIndex(const ReportTable &t, const char *title) { return int(t.titles.indexOf(QString::fromUtf8(title))); }

    // Events are processed after the click so that a tab it opens is already counted and selected
    // when the caller looks.
    void doubleClick(FormGrid *grid, int row, const char *field)
    {
        formgrid::doubleClickCell(grid, m_window.get(), row, QString::fromLatin1(field));
        QApplication::processEvents();
    }

    // Null means the two default bills; an array replaces page 1 and also feeds the type lookup of
    // "bill/info".
    Json history = nullptr;
    bool holdSummary = false;
    bool failSummary = false;
};

TEST_F(GoodsTotalInfoFormTest, TheHeaderShowsTheSummaryAndTheTotalsAreNetOfReturns)
{
    struct Case
    {
        const Kind &kind;
        QStringList figures;
        double qty, total, profit;
        int gap;
    };
    // Both kinds net to 7 and 95. The purchase profit of -1 means no such column, and the last
    // number is the gap in pixels between neighbouring figures.
    const Case cases[] = {
        {kPurchase,
         {"10\n进货数量", "12.5\n进货均价", "125\n进货总额", "3\n退货数量", "30\n退货金额"},
         7, 95, -1, 40},
        {kSale,
         {"10\n销售数量", "12.5\n销售均价", "125\n销售总额", "3\n退货数量", "30\n退货金额", "40\n销售利润"},
         7, 95, 40, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.name);
        history = historyRows(c.kind, 4);
        GoodsTotalInfoForm *form = openDetail(c.kind, modelOf30Days());
        EXPECT_EQ(form->isPurchase(), c.kind.purchase);
        waitOpened(form, 4);
        EXPECT_EQ(form->figureTexts(), c.figures);
        EXPECT_EVENTUALLY_EQ(totalOf(form, "qty"), c.qty);
        EXPECT_EVENTUALLY_EQ(totalOf(form, "total"), c.total);
        EXPECT_EQ(totalOf(form, "profit"), c.profit) << "the profit column is the sales detail's";
        // The four loaded quantities are 1, 3, 5 and 2, which make 11, or 5 with the return of 3
        // subtracted, so 7 shows that the footer follows the summary.
        EXPECT_EQ(footer(form, "qty"), QStringLiteral("7")) << "whatever the loaded rows add up to";

        // Code over the bold name, both left of the figures, which stand in their order with
        // the kind's gap between them.
        auto *code = form->findChild<QLabel *>(QStringLiteral("goodsTotalInfoCode"));
        auto *name = form->findChild<QLabel *>(QStringLiteral("goodsTotalInfoName"));
        ASSERT_TRUE(code && name);
        EXPECT_EQ(code->text(), QStringLiteral("G-005"));
        EXPECT_EQ(name->text(), QStringLiteral("保温杯"));
        EXPECT_TRUE(name->font().bold());
        EXPECT_LT(code->mapTo(form, QPoint()).y(), name->mapTo(form, QPoint()).y());
        // A figure that is not found is skipped, so the purchase header gives five and the sales
        // header six; the size check then catches one that is missing or surplus.
        QList<SuperRichText *> figures;
        for (const char *key : {"qty", "price", "total", "back_qty", "back_total", "profit"})
            if (auto *f = form->findChild<SuperRichText *>(QStringLiteral("goodsTotalInfoFigure_") + QLatin1String(key)))
                figures << f;
        ASSERT_EQ(figures.size(), c.figures.size());
        EXPECT_GT(figures.first()->mapTo(form, QPoint()).x(), name->mapTo(form, QPoint()).x() + name->width());
        for (qsizetype i = 1; i < figures.size(); ++i) {
            const QRect before(figures[i - 1]->mapTo(form, QPoint()), figures[i - 1]->size());
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A figure
            // at 0 with a width of 50 ends at 49, and a neighbour at 90 gives 90 - 49 - 1 = 40.
            EXPECT_EQ(figures[i]->mapTo(form, QPoint()).x() - before.right() - 1, c.gap) << i;
        }
        artefactShot(m_window.get(), QStringLiteral("goods_total_info_form_") + QLatin1String(c.kind.name));

        // The goods' bills with their type's name.
        EXPECT_EQ(cell(form, 0, "type_id"), QStringLiteral("单据%1").arg(c.kind.purchase ? 1 : 4));
        EXPECT_EQ(cell(form, 0, "tp_name"), QStringLiteral("张三"));
        FormRoutes::inst().closeTabOf(form);
        // Closing the tab leaves the form to a deferred delete, which plain event processing at
        // this level need not carry out. Sending it here removes the old form before the next case
        // opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No code: the name alone.
    history = nullptr;
    GoodsTotalInfoForm *bare = openDetail(kPurchase, modelOf30Days(), QString());
    EXPECT_EQ(bare->findChild<QLabel *>(QStringLiteral("goodsTotalInfoCode")), nullptr);
    EXPECT_NE(bare->findChild<QLabel *>(QStringLiteral("goodsTotalInfoName")), nullptr);
    waitOpened(bare, 2);
}

TEST_F(GoodsTotalInfoFormTest, BothRequestsCarryTheOpenersPeriodAndConditionsAndNoneWithoutAnOpener)
{
    for (const Kind *k : {&kPurchase, &kSale})
        for (const bool withModel : {true, false}) {
            SCOPED_TRACE(std::string(k->name) + (withModel ? " with the opener's model" : " from the dashboard"));
            server.clearRequests();
            std::shared_ptr<GoodsTotalModel> model;
            if (withModel) {
                model = modelOf30Days();
                // Status and comment are set beside the period so that the last loop can look for
                // four keys, all present with the opener's model and all absent without it.
                model->drawerData->status = 1;
                model->drawerData->comment = QStringLiteral("急");
            }
            GoodsTotalInfoForm *form = openDetail(*k, model);
            ASSERT_NE(form->args().model, nullptr) << "a model of its own without one";
            if (withModel)
                EXPECT_EQ(form->args().model, model) << "shared, not copied";
            waitOpened(form, 2);
            // The lists hold what was sent since clearRequests(), so a size of 1 also rules out a
            // form that asks twice while opening.
            const auto info = sent("GET", QString::fromLatin1(k->info));
            const auto pages = sent("GET", QString::fromLatin1(k->history));
            ASSERT_EQ(info.size(), 1);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(value(info[0], "goods_id"), QStringLiteral("5"));
            for (const char *item : {"page", "page_size", "goods_id"})
                EXPECT_TRUE(has(pages[0], item)) << item;
            EXPECT_EQ(value(pages[0], "page"), QStringLiteral("1"));
            EXPECT_EQ(value(pages[0], "page_size"), QStringLiteral("50"));
            EXPECT_EQ(value(pages[0], "goods_id"), QStringLiteral("5"));
            for (const StandinServer::Request &r : {info[0], pages[0]})
                for (const char *key : {"start_time", "end_time", "status", "comment"})
                    EXPECT_EQ(has(r, key), withModel) << key << " in " << sentQuery(r).toStdString();
            EXPECT_FALSE(has(pages[0], "desc") || has(pages[0], "asc")) << "the grid's sort stays local";
            FormRoutes::inst().closeTabOf(form);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

TEST_F(GoodsTotalInfoFormTest, CostRightAndDualUnitDecideWhatIsShownExportedAndPrinted)
{
    struct Case
    {
        const Kind &kind;
        bool cost, dual;
    };
    // For purchases the cost right governs the price and the amount, for sales the profit. The
    // dual unit setting varies independently, as it shifts the positions of the figures.
    const Case cases[] = {{kPurchase, true, true}, {kPurchase, false, false}, {kPurchase, false, true},
                          {kSale, true, false},    {kSale, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + (c.cost ? " cost" : " no cost") + (c.dual ? " dual" : " no dual"));
        setRights(c.cost, c.dual);
        GoodsTotalInfoForm *form = openDetail(c.kind, modelOf30Days());
        waitOpened(form, 2);
        const QString mask = QStringLiteral("***");
        const QStringList figures = form->figureTexts();
        ASSERT_EQ(figures.size(), (c.kind.purchase ? 5 : 6) + (c.dual ? 1 : 0));
        EXPECT_EQ(figures.contains(QStringLiteral("4\n副单位数")), c.dual);
        // The dual figure stands second when it is on, which moves the price from index 1 to 2 and
        // the amount from 2 to 3. section() takes the part before the line break, that is the
        // value without its caption.
        EXPECT_EQ(figures[c.dual ? 2 : 1].section(u'\n', 0, 0), c.kind.purchase && !c.cost ? mask : QStringLiteral("12.5"));
        EXPECT_EQ(figures[c.dual ? 3 : 2].section(u'\n', 0, 0), c.kind.purchase && !c.cost ? mask : QStringLiteral("125"));
        EXPECT_TRUE(figures.contains(QStringLiteral("3\n退货数量")));
        EXPECT_TRUE(figures.contains(QStringLiteral("30\n退货金额"))) << "returns are never masked";
        if (!c.kind.purchase)
            EXPECT_EQ(figures.last(), (c.cost ? QStringLiteral("40") : mask) + QStringLiteral("\n销售利润"));

        // The masked column: the purchase amount, the sales profit.
        const char *costField = c.kind.purchase ? "total" : "profit";
        EXPECT_EQ(cell(form, 0, costField), c.cost ? QString::fromLatin1(c.kind.purchase ? "10" : "1.5") : mask);
        // A masked column stays in the grid and only its content is replaced, whereas the dual
        // unit column below is really hidden.
        EXPECT_EQ(column(form, QString::fromLatin1(costField))->hideCost, !c.cost);
        EXPECT_EQ(cell(form, 0, "qty"), QStringLiteral("1")) << "quantities are never masked";
        if (!c.kind.purchase)
            EXPECT_EQ(cell(form, 0, "total"), QStringLiteral("10")) << "a sales amount is no cost";
        EXPECT_EQ(column(form, QStringLiteral("dual_qty"))->hide, !c.dual);

        // The order of the conditions matters: the last text row is read as totals only once the
        // table says it has such a row. The wait is needed because the totals depend on the
        // summary's answer.
        EXPECT_EVENTUALLY(printed(form->gridCtrl()).hasTotalRow &&
                          printed(form->gridCtrl()).textRows.last().value(titleIndex(printed(form->gridCtrl()), "数量")) ==
                              QStringLiteral("7"));
        const ReportTable t = printed(form->gridCtrl());
        EXPECT_EQ(titleIndex(t, "副单位") >= 0, c.dual);
        const int costColumn = titleIndex(t, c.kind.purchase ? "金额" : "利润");
        ASSERT_GE(costColumn, 0);
        EXPECT_EQ(t.textRows[0][costColumn], c.cost ? QString::fromLatin1(c.kind.purchase ? "10" : "1.5") : mask);
        // The detail rows of a masked column print "***", but its total is left empty. With the
        // right the totals are the summary's 95 or 40, not a sum of the two printed rows.
        EXPECT_EQ(t.textRows.last()[costColumn], c.cost ? QString::fromLatin1(c.kind.purchase ? "95" : "40") : QString())
            << "a total only with the cost right";

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        seam->answerRoute(dir.filePath(QStringLiteral("detail.xlsx")));
        // Blocks until the export coroutine has finished, so the workbook is complete when it is
        // read back.
        QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("详情"), false));
        const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("detail.xlsx")));
        ASSERT_TRUE(sheet.has_value());
        ASSERT_GE(sheet->size(), size_t(2));
        const int exported = sheetColumn((*sheet)[0], c.kind.purchase ? "金额" : "利润");
        ASSERT_GE(exported, 0);
        const QString first = (*sheet)[1][size_t(exported)].value_or(QString());
        // Compared as a number, since the text read back may spell 10 in more than one way; the
        // mask has to match as text.
        if (c.cost)
            EXPECT_EQ(first.toDouble(), c.kind.purchase ? 10 : 1.5);
        else
            EXPECT_EQ(first, mask);

        FormRoutes::inst().closeTabOf(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GoodsTotalInfoFormTest, ABillStepsThroughExactlyTheRowsLoadedThen)
{
    // Fifty rows fill the requested page size, which leaves the grid a second page to ask for
    // further down.
    history = historyRows(kPurchase, 50);
    GoodsTotalInfoForm *form = openDetail(kPurchase, modelOf30Days());
    waitOpened(form, 50);
    const int before = tabs().count();

    // The row-number cell opens nothing.
    doubleClick(form->grid(), 9, FormGridController::rowNumberField.toLatin1().constData());
    EXPECT_EQ(tabs().count(), before);

    // Sorted by quantity in the grid: the list follows the grid's order, not the pages'.
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("qty"));
    QApplication::processEvents();
    EXPECT_EQ(sent("GET", "report/goods_pur/history").size(), 1) << "a title click asks nothing";
    const auto shownIds = [form] {
        QList<qint64> ids;
        for (const DataRowPtr &r : form->gridCtrl().rows())
            ids << gridRowInt(r, QStringLiteral("id")).value_or(0);
        return ids;
    };
    const QList<qint64> shown = shownIds();
    ASSERT_EQ(shown.size(), 50);
    // Bill 101 has quantity 1, the lowest, so it cannot stay first under the descending order that
    // a first title click gives.
    ASSERT_NE(shown.first(), 101) << "the sort moved the rows";

    // Each time on another cell of the row: a press where the last double click was would make
    // a double click of its own.
    const auto openTenth = [&](const char *field) -> GoodsBillForm * {
        // An opened bill becomes the selected tab, so the detail has to be brought back to the
        // front before its grid can be clicked again.
        tabs().select(tabs().indexOfContent(form));
        QApplication::processEvents();
        const int count = tabs().count();
        doubleClick(form->grid(), 9, field);
        EXPECT_EQ(tabs().count(), count + 1);
        return qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    };
    GoodsBillForm *bill = openTenth("tp_name");
    ASSERT_NE(bill, nullptr);
    const DataRowPtr tenth = form->gridCtrl().rows()[9];
    const qint64 type = gridRowInt(tenth, QStringLiteral("type_id")).value_or(0);
    EXPECT_EQ(bill->args().billId, shown[9]);
    waitLoaded(bill, shown[9]);
    EXPECT_EQ(bill->args().typeId, type);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("单据%1").arg(type));
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    QList<qint64> steps, stepTypes, rowTypes;
    // Ids and types are compared as two parallel lists, so an entry with the right id but another
    // row's type fails as well.
    for (const BillListItem &b : *bill->args().nextBillList) {
        steps << b.id;
        stepTypes << b.typeId;
    }
    for (const DataRowPtr &r : form->gridCtrl().rows())
        rowTypes << gridRowInt(r, QStringLiteral("type_id")).value_or(0);
    EXPECT_EQ(steps, shown);
    EXPECT_EQ(stepTypes, rowTypes);

    // A further page loaded: the next bill opened steps through those rows too.
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 53);
    // Back up to the tenth row with the wheel.
    QWidget *body = form->grid()->grid()->part(DataGridStackName::BodyRows);
    ASSERT_NE(body, nullptr);
    // In window coordinates, the same as the point the cell lookup gives. Row 9 must lie inside
    // this area before it can be clicked, as the loading has scrolled it away.
    const QRect rowsArea(body->mapTo(body->window(), QPoint()), body->size());
    for (int i = 0; i < 100 && !rowsArea.contains(formGridCellPoint(form->grid(), 9, QStringLiteral("tp_name")).value_or(QPoint()));
         ++i) {
        const QPoint at(body->width() / 2, body->height() / 2);
        // 360 is three wheel notches of 120, and a positive value scrolls up. The loop's limit of
        // 100 turns a grid that does not scroll into a failed check rather than an endless test.
        QWheelEvent e(QPointF(at), QPointF(body->mapToGlobal(at)), QPoint(), QPoint(0, 360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &e);
        QApplication::processEvents();
    }
    GoodsBillForm *later = openTenth("date");
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->args().nextBillList.has_value());
    steps.clear();
    for (const BillListItem &b : *later->args().nextBillList)
        steps << b.id;
    // The ids are read from the grid again, since the list must follow the order shown now and not
    // the one from before the second page.
    EXPECT_EQ(steps, shownIds());
    EXPECT_EQ(steps.size(), 53);
}

TEST_F(GoodsTotalInfoFormTest, AFailedSummaryLeavesZerosAndTheBillsStillLoad)
{
    failSummary = true;
    // The sales kind is used because it has the profit column too; the 0.0 expected below for all
    // three fields differs from the -1 of a missing column.
    GoodsTotalInfoForm *form = openDetail(kSale, modelOf30Days());
    waitRows(form, 2);
    // The refusal has come back once the client told of it.
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("服务器忙")));
    QApplication::processEvents();
    EXPECT_FALSE(form->summary().has_value());
    for (const QString &f : form->figureTexts())
        EXPECT_EQ(f.section(u'\n', 0, 0), QStringLiteral("0")) << f.toStdString();
    for (const char *field : {"qty", "total", "profit"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(totalOf(form, field), 0.0);
        EXPECT_EQ(footer(form, field), QString()) << "zero is blank";
    }
}

TEST_F(GoodsTotalInfoFormTest, TheSharedModelsLaterPeriodReachesTheNextPagesButNotTheHeader)
{
    history = historyRows(kSale, 50);
    std::shared_ptr<GoodsTotalModel> model = modelOf30Days();
    GoodsTotalInfoForm *form = openDetail(kSale, model);
    waitOpened(form, 50);
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
    // Written through the test's own pointer after the first page has loaded, so a form that had
    // copied the period on opening would still send the old start for page 2.
    model->drawerData->begDate = from;
    // From here the form's share alone keeps the model alive, and the next page request still has
    // to read the new period from it.
    model.reset(); // the opener's tab went
    wheelToLastPage(form);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 53);
    const auto pages = sent("GET", "report/goods_sale/history");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(value(pages[1], "page"), QStringLiteral("2"));
    EXPECT_EQ(pages[1].query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded),
              QString::fromStdString(queryTime(from)));
    // Still one summary request: loading a further page with a changed period does not refresh the
    // header.
    EXPECT_EQ(sent("GET", "report/goods_sale/info").size(), 1);
}

TEST_F(GoodsTotalInfoFormTest, ASummaryThatComesAfterTheTabClosedIsNotApplied)
{
    holdSummary = true;
    auto model = modelOf30Days();
    // The model is passed as a copy of the pointer, so the test keeps its own share and can count
    // the others at the end.
    GoodsTotalInfoForm *form = openDetail(kPurchase, model);
    // The request must have reached the server before the tab closes, or there would be no held
    // answer to release.
    EXPECT_EVENTUALLY_EQ(sent("GET", "report/goods_pur/info").size(), 1);
    EXPECT_EQ(form->figureTexts().first(), QStringLiteral("0\n进货数量")) << "0 while there is no summary";
    FormRoutes::inst().closeTabOf(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer serves only as a value to search for; the form behind it may already be deleted
    // and must not be dereferenced.
    EXPECT_EQ(tabs().indexOfContent(form), -1);
    server.releaseHeld();
    // A count of 1 means that the form and whatever was waiting for the answer have let go of the
    // model. The rounds of events after it give a late use of the deleted form the chance to show.
    EXPECT_EVENTUALLY(model.use_count() == 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
