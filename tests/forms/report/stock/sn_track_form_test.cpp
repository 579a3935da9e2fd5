#include "forms/report/stock/sn_track_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/report_form_fixture.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/module/bill_type_column.h"

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Json snRow(qint64 id, qint64 type, const char *code)
{
    return Json{{"id", id},
                {"type_id", type},
                {"code", code},
                {"date", "2024-03-05"},
                {"create_time", "2024-03-05 09:30:00"},
                {"account_time", "2024-03-05 10:00:00"},
                {"sn_code", "SN0001"},
                {"goods_name", "手机"},
                {"whse_name", "总仓"},
                {"whse_ex_name", ""},
                {"tp_name", "客户甲"},
                {"comment", "备注一"},
                {"summary", "摘要一"}};
}

} // namespace

// The serial-number track as the tab of its module against the stand-in.
class SnTrackFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("bill/goods/sn_track"));
        placeList(1800, SnTrackForm::kGridKey);
        addModule(SnTrackForm::kModule, QStringLiteral("SnTrackForm"), std::nullopt);
        rows = Json::array({snRow(21, 4, "XS-1"), snRow(22, 999, "ZZ-9"), snRow(23, 1, "CG-3")});
        serveRows(rows);
        server.on("GET", "bill/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(savedBill(id, "XS-1", 4, 1));
        });
        // The bill a row opens asks for its subjects as it loads; left unanswered, the refusal
        // would reach the next test as a toast.
        server.onJson("GET", "base/subject/list", ok(Json::array()));
    }

    SnTrackForm *open() { return openTab<SnTrackForm>(QStringLiteral("SnTrackForm"), 0); }

    // Types into the search box and waits for the reload its report starts.
    void typeSn(SnTrackForm *form, const QString &text, size_t rowCount)
    {
        typeInto(form->searchEditor(), text);
        EXPECT_EVENTUALLY(form->snCode() == text.left(SnTrackForm::kMaxSnLength) && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rowCount);
        QApplication::processEvents();
    }

    Json rows;
};

// The form opens empty without a request; a typed serial number is asked once, after the pause,
// and lists its bills with their type names (empty for a type the firm does not name).
TEST_F(SnTrackFormTest, TypedSerialIsAskedOnceAndListsItsBills)
{
    SnTrackForm *form = open();
    EXPECT_TRUE(pages().isEmpty());
    EXPECT_EQ(form->searchEditor()->width(), 260);

    typeSn(form, QStringLiteral("SN0001"), 3);
    ASSERT_EQ(pages().size(), 1) << "the scanned characters are reported once";
    EXPECT_EQ(items(pages().front()), (QStringList{"page=1", "page_size=40", "sn_code=SN0001"}));
    ASSERT_FALSE(billTypeName(4).isEmpty());
    expectCells(form, {{0, "type_id", billTypeName(4).toUtf8().constData()},
                       {1, "type_id", ""},
                       {0, "code", "XS-1"},
                       {0, "date", "2024-03-05"},
                       {0, "tp_name", "客户甲"},
                       {2, "summary", "摘要一"}});
    QStringList fields;
    for (const DataColumnPtr &c : form->tabCols()) {
        fields << c->field;
        EXPECT_FALSE(c->trueSort) << c->field.toStdString();
    }
    EXPECT_EQ(fields, (QStringList{"sn_code", "goods_name", "date", "create_time", "account_time", "type_id", "code",
                                   "whse_name", "whse_ex_name", "tp_name", "comment", "summary"}));
    artefactShot(form, QStringLiteral("sn_track_form"));

    // The export carries the type's name, not its number.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sn.xlsx"));
    ASSERT_TRUE(dir.isValid());
    seam->answerRoute(file);
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("序列号跟踪"), false));
    const auto sheet = readXlsxWithOpenpyxl(file);
    ASSERT_TRUE(sheet.has_value());
    bool found = false;
    for (const auto &line : *sheet)
        for (const auto &v : line)
            found = found || (v && *v == billTypeName(4));
    EXPECT_TRUE(found);
}

// 25 characters are cut to their first 20 by the box; an emptied box empties the grid at once
// without a request.
TEST_F(SnTrackFormTest, LongSerialIsCutAndAnEmptiedBoxAsksNothing)
{
    SnTrackForm *form = open();
    typeSn(form, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), 3);
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(value(pages().back(), "sn_code"), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(form->searchEditor()->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    QElapsedTimer clock;
    clock.start();
    typeInto(form->searchEditor(), QString());
    EXPECT_EVENTUALLY(form->gridCtrl().rows().empty() && !form->gridCtrl().isLoading());
    EXPECT_LT(clock.elapsed(), SearchEditor::kSearchDelayMs) << "an emptied box reports at once";
    QTest::qWait(SearchEditor::kSearchDelayMs + 50);
    EXPECT_EQ(pages().size(), 1);
}

// A double click opens the row's bill with every listed row to step through, in grid order.
TEST_F(SnTrackFormTest, RowOpensItsBillWithTheListedBills)
{
    SnTrackForm *form = open();
    typeSn(form, QStringLiteral("SN0001"), 3);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("code"));
    QApplication::processEvents();
    auto *bill = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, 21);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    const BillList &steps = *bill->args().nextBillList;
    ASSERT_EQ(steps.size(), 3);
    const qint64 ids[] = {21, 22, 23}, types[] = {4, 999, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].id, ids[i]);
        EXPECT_EQ(steps[i].typeId, types[i]);
    }
}
