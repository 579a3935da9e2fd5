/*
 * Runs the spreadsheet import of goods, customers and suppliers from end to end, with real files
 * in a temporary folder and the system file dialogs replaced by coroutines that answer at once.
 * Each test saves the template through the form, reads it back, writes a new workbook from its
 * head rows plus the test's own rows, and uploads that. The result dialog's text and buttons are
 * then compared with what the demo store holds. The save path and the file to upload must be set
 * before the button that asks for them is clicked.
 */
#include "app/demo_fixture.h"

#include "demo/demo_goods.h"
#include "demo/demo_parties.h"
#include "forms/base/excel/excel_forms.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "forms/goods/goods_list_form.h"
#include "model/excel_model.h"
#include "model/xlsx_reader.h"
#include "support/eventually.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/media_picker.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The demo firm's admin imports goods, customers and suppliers as the import forms lead: the
// template downloaded through the save dialog, filled (its own first rows kept, the user's rows
// below), picked at the upload button, and the result dialog's buttons tapped; the demo service
// keeps what it took and hands back what it refused.
class DemoExcelUploadTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        // A fatal failure inside a called function returns only from that function, so the wrapper
        // is what stops the set-up when the login fails.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
        // The answer reads saveTo at the moment the dialog is asked for, not when it is installed
        // here, so one replacement serves several saves. The proposed names are kept for the tests
        // to check.
        fileDialogSeam().saveFile = [this](QString, QString proposed, QString) -> QCoro::Task<QString> {
            proposals << proposed;
            // A copy: the task's return takes what it is given.
            co_return QString(saveTo);
        };
    }
    void TearDown() override
    {
        // The installed answer holds a pointer to this fixture, so it has to be dropped before the
        // fixture is gone.
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
    }

    // Presses the button and waits for the file the save dialog was answered with.
    QString saveThrough(QWidget *button, const QString &name)
    {
        // Set ahead of the click, because the dialog's answer reads it. Use a new name for each
        // save: a file left by an earlier one would end the wait below at once.
        saveTo = files.filePath(name);
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        clickThroughWindow(button);
        // A file that does not exist yet also reports size 0, so this covers both its creation and
        // its first content.
        EXPECT_EVENTUALLY(QFileInfo(saveTo).size() > 0);
        return saveTo;
    }

    // Presses the button of the tips on top (the export says where the file went) and waits
    // until it has closed.
    static void pressTips()
    {
        // The condition itself fills in the button, and the check for an empty list comes first
        // because last() needs an element.
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (button = shown(DialogRoute::openRoutes().last(), "tipsButton")) != nullptr);
        ASSERT_NE(button, nullptr);
        clickThroughWindow(button);
        // Other dialogs may stay open underneath, such as the upload result, so it is enough that
        // the top one is no longer the tips.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() || !shown(DialogRoute::openRoutes().last(), "tipsButton"));
    }

    // A file that cannot be read records a failure and gives an empty list, so callers check the
    // row count before they index into it.
    static QList<QStringList> readBack(const QString &path)
    {
        const Result<XlsxSheet> sheet = XlsxReader::readFile(path);
        EXPECT_TRUE(sheet) << (sheet ? std::string() : sheet.error().message.toStdString());
        return sheet ? sheet->rows : QList<QStringList>();
    }

    // The downloaded template's first rows (up to its header) with the user's rows below, picked
    // as the open dialog answers.
    void offerFilled(const QList<QStringList> &templateRows, int headerRows, const QList<ExcelRow> &userRows,
                     const QString &name)
    {
        // Only the first headerRows rows are copied; whatever the template has below its header is
        // left out. Rows past the template's end come back as empty lists from value(), so the
        // user's rows still start at the same line.
        QList<ExcelRow> rows;
        for (int r = 0; r < headerRows; ++r) {
            ExcelRow row;
            for (const QString &cell : templateRows.value(r))
                row << cell;
            // A blank template row is passed on with one empty cell rather than with none, and
            // keeps its place above the header.
            if (row.isEmpty())
                row << QString();
            rows << row;
        }
        rows << userRows;
        const QString path = files.filePath(name);
        ASSERT_TRUE(ExcelModel::writeWorkbook(path, rows));
        // The path is captured by value because the local is gone by the time the upload button
        // asks. The answer stays in force until the next call replaces it.
        fileDialogSeam().openFiles = [path](QString, QString, bool) -> QCoro::Task<QStringList> {
            co_return QStringList{path};
        };
    }

    // The result dialog on top, once shown.
    static QWidget *resultDialog()
    {
        QWidget *found = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (found = shown(DialogRoute::openRoutes().last(), "excelUploadResult")) != nullptr);
        return found;
    }
    static bool resultOpen()
    {
        // Looks through every open dialog, unlike resultDialog(), which considers only the top
        // one.
        for (QWidget *d : DialogRoute::openRoutes())
            if (shown(d, "excelUploadResult"))
                return true;
        return false;
    }

    // The shown partner import form of the title.
    static ExcelTpForm *tpForm(const QString &title)
    {
        // Customer and supplier imports share one form class, so the title tells them apart, and
        // the visible download button passes over forms that are not on show.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *f = qobject_cast<ExcelTpForm *>(w); f && f->pageTitle() == title && f->downloadButton()->isVisible())
                return f;
        return nullptr;
    }

    std::optional<Json> goodsNamed(const QString &code, const QString &name)
    {
        for (const Json &g : db().records(QStringLiteral("goods")))
            if (jsonMemberText(g, "code") == code && jsonMemberText(g, "name") == name)
                return g;
        return std::nullopt;
    }
    int partnersNamed(int side, const QString &name)
    {
        // Each match adds 1. Counting, rather than stopping at the first match, lets a test notice
        // a partner stored twice.
        int n = 0;
        for (const Json &tp : DemoParties::partnersOf(db(), side))
            n += jsonMemberText(tp, "name") == name;
        return n;
    }

    // Each test has its own folder, removed with the fixture, so file names need to be unique only
    // within one test.
    QTemporaryDir files;
    QString saveTo;
    QStringList proposals;
};

ExcelRow texts(const QStringList &cells)
{
    ExcelRow row;
    for (const QString &c : cells)
        row << c;
    return row;
}

TEST_F(DemoExcelUploadTest, GoodsTemplateDownloadedFilledAndUploadedThroughTheForm)
{
    (void)Routes::inst().toNamed(QStringLiteral("ExcelGoodsForm"));
    ExcelGoodsForm *form = nullptr;
    EXPECT_EVENTUALLY((form = screen<ExcelGoodsForm>()) != nullptr && form->downloadButton()->isVisible());
    ASSERT_NE(form, nullptr);
    shot(form, QStringLiteral("excel_goods_form"));
    shot(form->window(), QStringLiteral("excel_goods_window"));

    const QList<QStringList> templ = readBack(saveThrough(form->downloadButton(), "template.xlsx"));
    pressTips();
    ASSERT_GE(templ.size(), 10);
    const QStringList header = templ[9];
    ASSERT_EQ(header.mid(0, 2), (QStringList{"编号", "品名"}));
    const int retail = int(header.indexOf("零售价"));
    const int store = int(header.indexOf(jsonMemberText(db().records(QStringLiteral("warehouse")).first(), "name")));
    // Also catches a missing column, for which indexOf gives -1. The lower bound keeps the price
    // clear of the leading cells that the rows below fill in.
    ASSERT_GT(retail, 10);
    // The row builder pads only as far as the stock column, so the price column has to lie before
    // it.
    ASSERT_GT(store, retail);
    const Json existing = db().records(QStringLiteral("goods")).first();
    const auto goodsRow = [&](QStringList cells, const QString &price, const QString &stock) {
        // With the stock column at index 20, a row of 9 cells grows to 21, so both assignments
        // below have a cell to write to.
        while (cells.size() <= store)
            cells << QString();
        cells[retail] = price;
        cells[store] = stock;
        return texts(cells);
    };

    // The first row is new; the second repeats the code and name of goods already in the store, so
    // one success and one refusal are expected.
    offerFilled(templ, 10,
                {goodsRow({"2001", "导入的保温壶", "生活用品\\杯壶", "个", "个", "1", "", "", "690000101"}, "88", "7"),
                 goodsRow({jsonMemberText(existing, "code"), jsonMemberText(existing, "name"), "", "个", "个"}, "",
                          "")},
                "goods.xlsx");
    clickThroughWindow(form->uploadButton());
    QWidget *result = resultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topDialogText().contains("已完成导入，成功导入1条，失败1条，请到货品资料模块中查看导入的货品"))
        << topDialogText().toStdString();
    EXPECT_TRUE(topDialogText().contains("有1个货品导入失败")) << topDialogText().toStdString();
    shot(result->window(), QStringLiteral("excel_goods_result_refused"));

    // The refused rows, saved as the service sent them; the dialog stays for another save.
    const QList<QStringList> refused = readBack(saveThrough(shown(result, "excelUploadResultSave"), "refused.xlsx"));
    // The header and the single refused row.
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0].last(), "失败原因");
    EXPECT_EQ(refused[1].value(1), jsonMemberText(existing, "name"));
    EXPECT_EQ(refused[1].last(), "第12行：系统中已存在同名货品（编号+品名），已跳过");
    EXPECT_TRUE(proposals.last().startsWith("未导入货品列表")) << proposals.last().toStdString();
    pressTips();
    EXPECT_TRUE(resultOpen());

    // From here the store itself is checked, not the dialog's word: the class is the last part of
    // the path typed in the sheet, and the stock comes from the warehouse column.
    const std::optional<Json> kept = goodsNamed("2001", "导入的保温壶");
    ASSERT_TRUE(kept);
    EXPECT_EQ(jsonMemberText(*kept, "class_name"), "杯壶");
    EXPECT_EQ(jsonMemberText(*kept, "barcode"), "690000101");
    EXPECT_EQ((*kept)["def_price"].get<double>(), 88);
    EXPECT_EQ(db().stockQty((*kept)["id"].get<qint64>()), 7);

    clickThroughWindow(shown(result, "excelUploadResultBack"));
    EXPECT_EVENTUALLY(!resultOpen());

    // A file the service takes whole: the dialog leads to the goods list.
    offerFilled(templ, 10, {goodsRow({"2002", "导入的饭盒", "", "个", "个"}, "20", "")}, "more.xlsx");
    clickThroughWindow(form->uploadButton());
    result = resultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topDialogText().contains("成功导入1条")) << topDialogText().toStdString();
    // With no row refused there is nothing to save, so the button must be absent.
    EXPECT_EQ(shown(result, "excelUploadResultSave"), nullptr);
    EXPECT_TRUE(goodsNamed("2002", "导入的饭盒"));
    clickThroughWindow(shown(result, "excelUploadResultOpen"));
    EXPECT_EVENTUALLY(!resultOpen() && screen<GoodsListForm>() != nullptr);
}

TEST_F(DemoExcelUploadTest, CustomerTemplateDownloadedFilledAndUploadedThroughTheForm)
{
    const QString title = QStringLiteral("客户");
    // As the customer list's import action opens it.
    FormRoutes::inst().newTab(new ExcelTpForm(ExcelTpForm::Args{title}), QStringLiteral("ExcelTpForm"),
                              QVariantMap{{"title", title}});
    ExcelTpForm *form = nullptr;
    EXPECT_EVENTUALLY((form = tpForm(title)) != nullptr);
    ASSERT_NE(form, nullptr);
    shot(form, QStringLiteral("excel_tp_form_customer"));

    const QList<QStringList> templ = readBack(saveThrough(form->downloadButton(), "tp_template.xlsx"));
    pressTips();
    // The header is at index 6, which is why seven template rows are kept when the file is filled.
    ASSERT_GE(templ.size(), 7);
    EXPECT_EQ(templ[6].value(0), "名称(必填)");
    EXPECT_TRUE(proposals.last().startsWith(title)) << proposals.last().toStdString();
    // The name of an existing customer, used again below to provoke exactly one refusal.
    const QString taken = jsonMemberText(DemoParties::partnersOf(db(), DemoParties::kCustomerSide).first(), "name");
    offerFilled(templ, 7, {texts({"导入的客户", "13900000021", "15", "批发价"}), texts({taken, "13900000022"})},
                "tp.xlsx");
    clickThroughWindow(form->uploadButton());
    QWidget *result = resultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topDialogText().contains("有 1 个往来单位导入失败")) << topDialogText().toStdString();
    EXPECT_TRUE(topDialogText().contains("成功导入1条，失败1条")) << topDialogText().toStdString();
    // This result has no back button.
    EXPECT_EQ(shown(result, "excelUploadResultBack"), nullptr);
    shot(result->window(), QStringLiteral("excel_tp_result_refused"));

    const QList<QStringList> refused = readBack(saveThrough(shown(result, "excelUploadResultSave"), "tp_refused.xlsx"));
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[1].value(0), taken);
    EXPECT_EQ(refused[1].last(), QStringLiteral("第9行：客户名称【%1】已存在，已跳过").arg(taken));
    EXPECT_TRUE(proposals.last().startsWith("未导入客户列表")) << proposals.last().toStdString();
    pressTips();
    EXPECT_TRUE(resultOpen());
    EXPECT_EQ(partnersNamed(DemoParties::kCustomerSide, "导入的客户"), 1);
    // Still one record under the taken name: the refused row was not stored as a second customer.
    EXPECT_EQ(partnersNamed(DemoParties::kCustomerSide, taken), 1);
    popDialog(result);
    EXPECT_EVENTUALLY(!resultOpen());

    // A file taken whole: the dialog leads to the customer list.
    offerFilled(templ, 7, {texts({"又一个客户"})}, "tp_more.xlsx");
    clickThroughWindow(form->uploadButton());
    result = resultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topDialogText().contains("已完成导入，成功导入1条。请到 客户 模块中查看导入数据"))
        << topDialogText().toStdString();
    clickThroughWindow(shown(result, "excelUploadResultOpen"));
    EXPECT_EVENTUALLY(!resultOpen() && screen<CustomerListForm>() != nullptr);
    EXPECT_EQ(partnersNamed(DemoParties::kCustomerSide, "又一个客户"), 1);
}

// The supplier list's import action: the supplier template, one supplier in, and the dialog leads
// to the supplier list.
TEST_F(DemoExcelUploadTest, SupplierTemplateDownloadedFilledAndUploadedThroughTheForm)
{
    const QString title = QStringLiteral("供应商");
    FormRoutes::inst().newTab(new ExcelTpForm(ExcelTpForm::Args{title}), QStringLiteral("ExcelTpForm"),
                              QVariantMap{{"title", title}});
    ExcelTpForm *form = nullptr;
    EXPECT_EVENTUALLY((form = tpForm(title)) != nullptr);
    ASSERT_NE(form, nullptr);

    const QList<QStringList> templ = readBack(saveThrough(form->downloadButton(), "supplier_template.xlsx"));
    pressTips();
    // Seven rows up to and including the header, and one more below it, which is not carried into
    // the filled file.
    ASSERT_EQ(templ.size(), 8);
    EXPECT_EQ(templ[6], (QStringList{"名称(必填)", "电话", "期初应付", "备注", "电子邮箱"}));
    EXPECT_TRUE(proposals.last().startsWith(title)) << proposals.last().toStdString();

    offerFilled(templ, 7, {texts({"导入的供应商", "13900000031", "120"})}, "supplier.xlsx");
    clickThroughWindow(form->uploadButton());
    QWidget *result = resultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(topDialogText().contains("已完成导入，成功导入1条。请到 供应商 模块中查看导入数据"))
        << topDialogText().toStdString();
    // Both sides are counted because the same form serves both: a supplier filed among the
    // customers would otherwise go unnoticed.
    EXPECT_EQ(partnersNamed(DemoParties::kSupplierSide, "导入的供应商"), 1);
    EXPECT_EQ(partnersNamed(DemoParties::kCustomerSide, "导入的供应商"), 0);
    clickThroughWindow(shown(result, "excelUploadResultOpen"));
    EXPECT_EVENTUALLY(!resultOpen() && screen<SupplierListForm>() != nullptr);
}

} // namespace
