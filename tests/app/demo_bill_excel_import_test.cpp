#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "model/bill/goods_sku.h"
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "support/eventually.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr qint64 kSalesBill = 4;

// A new sales bill of the demo firm filled from a workbook through its "Excel导入" button: the
// instructions, the pick, the question for a warehouse the firm lacks, the lines in the grid, the
// result and the failed rows downloaded.
class DemoBillExcelImportTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
    }

    // A new bill of the type in its tab, once it has loaded.
    GoodsBillForm *openBill(qint64 typeId)
    {
        FormRoutes::inst().goBillForm(typeId);
        GoodsBillForm *form = nullptr;
        EXPECT_EVENTUALLY((form = dynamic_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent())) &&
                          ToastHost::toasts().isEmpty() && form->gridCtrl().rows().size() == 1);
        return form;
    }

    // Writes the rows as a workbook, picks it through the bill's "Excel导入" and uploads it.
    void importWorkbook(const QString &fileName, const QList<ExcelRow> &rows)
    {
        const QString book = m_files.filePath(fileName);
        ASSERT_TRUE(ExcelModel::writeWorkbook(book, rows));
        fileDialogSeam().openFiles = [book](QString, QString, bool) -> QCoro::Task<QStringList> {
            co_return QStringList{book};
        };
        QWidget *importButton = nullptr;
        EXPECT_EVENTUALLY((importButton = part("billExcelButton")) != nullptr);
        ASSERT_TRUE(importButton);
        clickThroughWindow(importButton);
        QWidget *upload = waitShown(root.get(), QStringLiteral("billImportUpload"));
        ASSERT_TRUE(upload);
        shot(root.get(), QStringLiteral("demo_bill_excel_import_instructions"));
        clickThroughWindow(upload);
    }

    // The result's summary, once it is shown, and its failure lines.
    QString resultSummary()
    {
        auto *summary = waitShown<SuperRichText>(root.get(), QStringLiteral("billImportResultSummary"));
        return summary ? summary->plainText() : QString();
    }
    QStringList resultFailures() const
    {
        QStringList failures;
        for (auto *l : root->findChildren<QLabel *>(QStringLiteral("billImportResultFailure")))
            failures << l->text();
        return failures;
    }

    // Downloads the refused rows from the result and reads them back; the saved file is told of
    // over the result, which stays.
    std::optional<XlsxSheet> downloadRefused(const QString &fileName)
    {
        const QString failed = m_files.filePath(fileName);
        fileDialogSeam().saveFile = [failed](QString, QString, QString) -> QCoro::Task<QString> { co_return failed; };
        clickThroughWindow(waitShown(root.get(), QStringLiteral("billImportResultDownload")));
        EXPECT_EVENTUALLY(QFile::exists(failed));
        Result<XlsxSheet> back = XlsxReader::readFile(failed);
        EXPECT_TRUE(back) << back.error().message.toStdString();
        EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("导出成功")));
        clickThroughWindow(waitShown(root.get(), QStringLiteral("tipsButton")));
        EXPECT_EVENTUALLY(!topDialogText().contains(QStringLiteral("导出成功")));
        return back ? std::optional<XlsxSheet>(std::move(back).value()) : std::nullopt;
    }

    // "查看单据" closes the result.
    void closeResult()
    {
        clickThroughWindow(waitShown(root.get(), QStringLiteral("billImportResultView")));
        EXPECT_EVENTUALLY(shown(root.get(), "billImportResultSummary") == nullptr);
    }

    QTemporaryDir m_files;
};

struct Line
{
    QString spec, rate, color, warehouse;
};

ExcelRow line(const QString &code, const QString &name, const QString &unit, qint64 qty, const QString &price,
              const Line &more = {})
{
    ExcelRow row{code, name, unit, more.spec, more.rate, more.color, QString()};
    row << qty << price;
    const QString warehouse = more.warehouse;
    while (row.size() < 15)
        row << QString();
    row << warehouse;
    while (row.size() < 20)
        row << QString();
    return row;
}

TEST_F(DemoBillExcelImportTest, AWorkbookBecomesBillLinesAndItsRefusedRowDownloads)
{
    startAsAdmin();
    GoodsBillForm *form = openBill(kSalesBill);
    ASSERT_TRUE(form);
    const QString billWhse = form->bm().warehouse().name;

    // An existing goods by code and name, a goods the firm lacks, the existing one again by its
    // code alone without a price in a warehouse the firm lacks, a row naming no goods, the existing one in a
    // package its unit lacks, and a goods of colours in a colour it lacks.
    const QList<ExcelRow> rows{
        ExcelModel::billImportTitles(int(kSalesBill)),
        line(QStringLiteral("G001"), QStringLiteral("矿泉水550ml"), QStringLiteral("瓶"), 3, QStringLiteral("2.5")),
        line(QStringLiteral("N100"), QStringLiteral("新品毛巾"), QStringLiteral("条"), 2, QStringLiteral("8")),
        line(QStringLiteral("g001"), QString(), QStringLiteral("瓶"), 1, QString(),
             {.warehouse = QStringLiteral("新仓库甲")}),
        line(QString(), QString(), QStringLiteral("瓶"), 4, QStringLiteral("1")),
        line(QStringLiteral("G001"), QStringLiteral("矿泉水550ml"), QStringLiteral("瓶"), 1, QStringLiteral("60"),
             {.spec = QStringLiteral("整箱"), .rate = QStringLiteral("24")}),
        line(QStringLiteral("G002"), QStringLiteral("纯棉衬衫"), QStringLiteral("件"), 1, QStringLiteral("129"),
             {.color = QStringLiteral("绿色")}),
    };
    ASSERT_NO_FATAL_FAILURE(importWorkbook(QStringLiteral("lines.xlsx"), rows));

    // The warehouse, the package and the colour the firm lacks are asked about, in row order.
    const QList<std::pair<QString, QString>> questions{{QStringLiteral("excel第4行"), QStringLiteral("新仓库甲")},
                                                       {QStringLiteral("excel第6行"), QStringLiteral("整箱")},
                                                       {QStringLiteral("excel第7行"), QStringLiteral("绿色")}};
    for (const auto &[row, named] : questions) {
        EXPECT_EVENTUALLY(topDialogText().contains(named));
        EXPECT_TRUE(topDialogText().contains(row)) << topDialogText().toStdString();
        pressConfirm();
    }

    EXPECT_EQ(resultSummary(), QStringLiteral("导入完成，一共 6 行，导入 5 行，失败 1 行。"));
    EXPECT_EQ(resultFailures(), QStringList{QStringLiteral("excel第5行，货号和名称同时为空，不能导入")});
    shot(root.get(), QStringLiteral("demo_bill_excel_import_result"));

    // The five lines, in sheet order, each in a grid row above the entry row.
    ASSERT_EQ(form->bm().goodsList.size(), 5);
    const auto &goods = form->bm().goodsList;
    EXPECT_EQ(goods[0]->name, QStringLiteral("矿泉水550ml"));
    EXPECT_FALSE(goods[0]->newGoods);
    EXPECT_TRUE(goods[1]->newGoods);
    EXPECT_EQ(goods[1]->code, QStringLiteral("N100"));
    EXPECT_EQ(goods[2]->id, goods[0]->id);
    EXPECT_EQ(goods[0]->whseName, billWhse);
    EXPECT_EQ(goods[2]->whseName, QStringLiteral("新仓库甲"));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(6));
    EXPECT_EQ(cellNumber(form, 0, "sku_qty"), 3);
    EXPECT_EQ(cellNumber(form, 1, "sku_qty"), 2);
    EXPECT_EQ(cellNumber(form, 1, "sku_price"), 8);
    // The row without a price takes the customer's price of the goods (retail, 2), which only the
    // service's tracked prices give.
    EXPECT_EQ(cellNumber(form, 2, "sku_price"), 2);
    EXPECT_EQ(cellNumber(form, 3, "sku_price"), 60);
    EXPECT_EQ(cellNumber(form, 3, "sku_unit_rate"), 24);
    // The confirmed package and colour are the goods' own now, and the warehouse the firm's.
    const auto namesOf = [this](qint64 goodsId, const char *key) {
        QStringList out;
        for (const Json &v :
             db().record(QStringLiteral("goods"), goodsId).value_or(Json::object()).value(key, Json::array()))
            out << QString::fromStdString(v.value("name", std::string()));
        return out;
    };
    EXPECT_TRUE(namesOf(goods[3]->id.value_or(0), "spec").contains(QStringLiteral("整箱")));
    EXPECT_TRUE(namesOf(goods[4]->id.value_or(0), "color").contains(QStringLiteral("绿色")));
    EXPECT_EQ(goods[3]->id, goods[0]->id);
    ASSERT_EQ(goods[3]->itemList.size(), 1);
    EXPECT_EQ(goods[3]->itemList[0]->skuName(0), QStringLiteral("整箱"));
    EXPECT_GT(goods[3]->itemList[0]->skuId(0).value_or(0), 0) << "the package takes the id the service gave";

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = 'warehouse' AND name = ?"),
                          {QStringLiteral("新仓库甲")})
                  .toInt(),
              1);

    // The refused row, downloaded under the sample's titles, reads back as it was; the result
    // stays until "查看单据".
    const std::optional<XlsxSheet> back = downloadRefused(QStringLiteral("failed.xlsx"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rows.size(), 2);
    EXPECT_EQ(back->rows[0].value(0), QStringLiteral("货号"));
    EXPECT_EQ(back->rows[1].value(2), QStringLiteral("瓶"));
    EXPECT_EQ(back->rows[1].value(7), QStringLiteral("4"));
    closeResult();
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

// A stock count kept in a workbook, one quantity mistyped: that row is refused with its reason and
// goes to the refused rows, the others become the stock-take bill's lines and are saved.
TEST_F(DemoBillExcelImportTest, AStockTakeRowWithAnUnreadableQuantityIsRefusedAndTheOthersSaved)
{
    constexpr qint64 kStockTake = 10;
    startAsAdmin();
    GoodsBillForm *form = openBill(kStockTake);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->bm().typeId, kStockTake);

    const auto counted = [](const QString &name, ExcelCell qty) {
        ExcelRow row{QString(), name, QString(), QString(), QString(), QString(), QString(), qty};
        while (row.size() < 20)
            row << QString();
        return row;
    };
    ASSERT_NO_FATAL_FAILURE(importWorkbook(QStringLiteral("count.xlsx"),
                                           {ExcelModel::billImportTitles(int(kStockTake)),
                                            counted(QStringLiteral("矿泉水550ml"), qint64(5)),
                                            counted(QStringLiteral("可乐330ml"), QStringLiteral("abc")),
                                            counted(QStringLiteral("橙汁1L"), qint64(3))}));
    EXPECT_EQ(resultSummary(), QStringLiteral("导入完成，一共 3 行，导入 2 行，失败 1 行。"));
    EXPECT_EQ(resultFailures(), QStringList{QStringLiteral("excel第3行， 可乐330ml 数量填写不正确!，无法导入")});
    shot(root.get(), QStringLiteral("demo_bill_excel_import_stock_take"));

    // The refused row reads back from its download as it was typed.
    const std::optional<XlsxSheet> back = downloadRefused(QStringLiteral("refused.xlsx"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rows.size(), 2);
    EXPECT_EQ(back->rows[1].value(1), QStringLiteral("可乐330ml"));
    EXPECT_EQ(back->rows[1].value(7), QStringLiteral("abc"));
    closeResult();

    const auto &goods = form->bm().goodsList;
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods[0]->name, QStringLiteral("矿泉水550ml"));
    EXPECT_EQ(goods[1]->name, QStringLiteral("橙汁1L"));
    EXPECT_DOUBLE_EQ(goods[0]->itemList[0]->qty, 5);
    EXPECT_DOUBLE_EQ(goods[1]->itemList[0]->qty, 3);

    const int before = db().scalar(QStringLiteral("SELECT count(*) FROM bill WHERE type_id = ?"), {kStockTake}).toInt();
    clickThroughWindow(waitShown(root.get(), QStringLiteral("billDraftButton")));
    EXPECT_EVENTUALLY(db().scalar(QStringLiteral("SELECT count(*) FROM bill WHERE type_id = ?"), {kStockTake}).toInt() ==
                      before + 1);
    const qint64 billId =
        db().scalar(QStringLiteral("SELECT max(id) FROM bill WHERE type_id = ?"), {kStockTake}).toLongLong();
    QStringList saved;
    QSqlQuery lines = db().exec(QStringLiteral("SELECT r.name FROM bill_line l JOIN record r ON r.kind = 'goods' AND "
                                               "r.id = l.goods_id WHERE l.bill_id = ? ORDER BY l.line_no"),
                                {billId});
    while (lines.next())
        saved << lines.value(0).toString();
    EXPECT_EQ(saved, (QStringList{QStringLiteral("矿泉水550ml"), QStringLiteral("橙汁1L")}));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

} // namespace
