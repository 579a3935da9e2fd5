#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "support/eventually.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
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

    QTemporaryDir m_files;
};

ExcelRow line(const QString &code, const QString &name, const QString &unit, qint64 qty, const QString &price,
              const QString &warehouse = QString())
{
    ExcelRow row{code, name, unit};
    while (row.size() < 7)
        row << QString();
    row << qty << price;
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
    FormRoutes::inst().goBillForm(kSalesBill);
    GoodsBillForm *form = nullptr;
    EXPECT_EVENTUALLY((form = dynamic_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent())) &&
                      ToastHost::toasts().isEmpty() && form->gridCtrl().rows().size() == 1);
    ASSERT_TRUE(form);
    const QString billWhse = form->bm().warehouse().name;

    // An existing goods by code and name, a goods the firm lacks, the existing one again by its
    // code alone in a warehouse the firm lacks, and a row naming no goods.
    const QString book = m_files.filePath(QStringLiteral("lines.xlsx"));
    const QList<ExcelRow> rows{
        ExcelModel::billImportTitles(int(kSalesBill)),
        line(QStringLiteral("G001"), QStringLiteral("矿泉水550ml"), QStringLiteral("瓶"), 3, QStringLiteral("2.5")),
        line(QStringLiteral("N100"), QStringLiteral("新品毛巾"), QStringLiteral("条"), 2, QStringLiteral("8")),
        line(QStringLiteral("g001"), QString(), QStringLiteral("瓶"), 1, QStringLiteral("2.5"),
             QStringLiteral("新仓库甲")),
        line(QString(), QString(), QStringLiteral("瓶"), 4, QStringLiteral("1")),
    };
    ASSERT_TRUE(ExcelModel::writeWorkbook(book, rows));
    fileDialogSeam().openFiles = [book](QString, QString, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{book};
    };

    QWidget *importButton = nullptr;
    EXPECT_EVENTUALLY((importButton = part("billExcelButton")) != nullptr);
    clickThroughWindow(importButton);
    QWidget *upload = waitShown(root.get(), QStringLiteral("billImportUpload"));
    ASSERT_TRUE(upload);
    shot(root.get(), QStringLiteral("demo_bill_excel_import_instructions"));
    clickThroughWindow(upload);

    // Only the unknown warehouse is asked about.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("新仓库甲")));
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("excel第4行"))) << topDialogText().toStdString();
    pressConfirm();

    auto *summary = waitShown<SuperRichText>(root.get(), QStringLiteral("billImportResultSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->plainText(), QStringLiteral("导入完成，一共 4 行，导入 3 行，失败 1 行。"));
    QStringList failures;
    for (auto *l : root->findChildren<QLabel *>(QStringLiteral("billImportResultFailure")))
        failures << l->text();
    EXPECT_EQ(failures, QStringList{QStringLiteral("excel第5行，货号和名称同时为空，不能导入")});
    shot(root.get(), QStringLiteral("demo_bill_excel_import_result"));

    // The three lines, in sheet order, each in a grid row above the entry row.
    ASSERT_EQ(form->bm().goodsList.size(), 3);
    const auto &goods = form->bm().goodsList;
    EXPECT_EQ(goods[0]->name, QStringLiteral("矿泉水550ml"));
    EXPECT_FALSE(goods[0]->newGoods);
    EXPECT_TRUE(goods[1]->newGoods);
    EXPECT_EQ(goods[1]->code, QStringLiteral("N100"));
    EXPECT_EQ(goods[2]->id, goods[0]->id);
    EXPECT_EQ(goods[0]->whseName, billWhse);
    EXPECT_EQ(goods[2]->whseName, QStringLiteral("新仓库甲"));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(4));
    EXPECT_EQ(cellNumber(form, 0, "qty"), 3);
    EXPECT_EQ(cellNumber(form, 1, "qty"), 2);
    EXPECT_EQ(cellNumber(form, 1, "price"), 8);
    // The confirmed warehouse is the firm's now.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM record WHERE kind = 'warehouse' AND name = ?"),
                          {QStringLiteral("新仓库甲")})
                  .toInt(),
              1);

    // The refused row, downloaded under the sample's titles, reads back as it was.
    const QString failed = m_files.filePath(QStringLiteral("failed.xlsx"));
    fileDialogSeam().saveFile = [failed](QString, QString, QString) -> QCoro::Task<QString> { co_return failed; };
    clickThroughWindow(waitShown(root.get(), QStringLiteral("billImportResultDownload")));
    EXPECT_EVENTUALLY(QFile::exists(failed));
    const Result<XlsxSheet> back = XlsxReader::readFile(failed);
    ASSERT_TRUE(back) << back.error().message.toStdString();
    ASSERT_EQ(back->rows.size(), 2);
    EXPECT_EQ(back->rows[0].value(0), QStringLiteral("货号"));
    EXPECT_EQ(back->rows[1].value(2), QStringLiteral("瓶"));
    EXPECT_EQ(back->rows[1].value(7), QStringLiteral("4"));

    clickThroughWindow(waitShown(root.get(), QStringLiteral("billImportResultView")));
    EXPECT_EVENTUALLY(shown(root.get(), "billImportResultSummary") == nullptr);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

} // namespace
