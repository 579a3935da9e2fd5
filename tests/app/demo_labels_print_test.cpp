/*
 * Runs one label print end to end inside the test process and judges it by the bytes that reach
 * the printer. The fixture drives the windows, while a loopback printer collects the documents
 * that are later indexed by position. Goods data read from the database is the reference for the
 * QR text decoded from the printed bitmap. Printer and preferences have to be set up before the
 * program starts, and the label count taken from the form decides how many documents are awaited.
 */
#include "app/demo_fixture.h"

#include "forms/goods/goods_list_form.h"
#include "platform/print_service.h"
#include "print/label_select_template_page.h"
#include "print/print_label_form.h"
#include "print/tsc_command.h"
#include "support/eventually.h"
#include "support/label_printer_support.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <ZXing/ReadBarcode.h>

namespace {

// The demo firm's admin prints the labels of a goods from the goods list: the label action opens
// the label window on the firm's template, the template is chosen again in the picker, and
// "立即打印" sends the TSC job to a label printer on 127.0.0.1, which keeps what it is sent.
class DemoLabelsPrintTest : public DemoFixture
{
protected:
    // Runs after a skip or a failed assertion in the test body too, so the preferences never leak
    // into a later test. The body's locals, the printer among them, are already destroyed by then.
    void TearDown() override
    {
        DemoFixture::TearDown();
        RawPrinter::install(nullptr);
        for (const char *key : {"desktopLabelPrinter", "LabelTemplateId", "expandLabelQty", "labelPrintThreshold"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
    }

    // Decodes the QR code in a bitmap; an unreadable image gives an empty string, which then fails
    // the caller's comparison.
    static QString readQr(const QImage &dots)
    {
        // ImageView only points at the pixels, so this converted copy must outlive the ReadBarcode
        // call. The stride is passed because QImage pads each scan line to four bytes: a width of
        // 318 takes 320 bytes.
        const QImage grey = dots.convertToFormat(QImage::Format_Grayscale8);
        const ZXing::Result read = ZXing::ReadBarcode(
            ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                             int(grey.bytesPerLine())),
            ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
        return read.isValid() ? QString::fromStdWString(read.text()) : QString();
    }
};

TEST_F(DemoLabelsPrintTest, AGoodsLabelChosenFromTheListPrintsOnTheLabelPrinter)
{
    if (const QString missing = LoopbackIppPrinter::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    LoopbackIppPrinter printer;
    const QString failed = printer.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    // The printer the window remembers from an earlier choice: the loopback printer's address.
    Prefs::getInstance().putObject(QStringLiteral("desktopLabelPrinter"), UsbPrinter{printer.address()}.toJson());
    Prefs::getInstance().putBool(QStringLiteral("expandLabelQty"), false);

    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    (void)Routes::inst().toNamed(QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}});
    GoodsListForm *list = nullptr;
    EXPECT_EVENTUALLY((list = root->findChild<GoodsListForm *>()) != nullptr && list->grid() &&
                      list->gridCtrl().isInit && !list->gridCtrl().isLoading() && !list->gridCtrl().rows().empty());
    // The wait above only records a failure and goes on, so this assertion is what stops a null
    // pointer from being dereferenced below.
    ASSERT_NE(list, nullptr);
    const std::optional<QPoint> cell = gridCellPoint(list->grid(), 0, QStringLiteral("name"));
    ASSERT_TRUE(cell.has_value());
    const DataRowPtr row = list->gridCtrl().rows()[0];
    const auto goodsId = qint64(cellNumber(row, "id"));
    // Name and code come from the stored record rather than the grid, so the QR check does not
    // depend on what the list displays.
    const std::optional<Json> goods = db().record(QStringLiteral("goods"), goodsId);
    ASSERT_TRUE(goods.has_value());
    const QString name = QString::fromStdString(goods->value("name", std::string()));
    const QString code = QString::fromStdString(goods->value("code", std::string()));

    QTest::mouseClick(list->window()->windowHandle(), Qt::RightButton, {}, *cell);
    QWidget *entry = nullptr;
    EXPECT_EVENTUALLY((entry = root->findChild<QWidget *>(QStringLiteral("labelEntry"))) && entry->isVisible());
    ASSERT_NE(entry, nullptr);
    clickThroughWindow(entry);

    PrintLabelForm *form = nullptr;
    EXPECT_EVENTUALLY((form = qobject_cast<PrintLabelForm *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      form->labelTemplate() && !form->cards().isEmpty());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->labelTemplate());
    EXPECT_EQ(form->labelTemplate()->name, QStringLiteral("标准"));
    // Counted before the template is chosen again; the same count must come back in printKeys and
    // sets the number of documents expected.
    const qsizetype labels = form->labels().size();
    ASSERT_GT(labels, 0);

    // The template is chosen in the picker: its card for "标准".
    clickThroughWindow(form->templateRow());
    LabelSelectTemplateWidget *picker = nullptr;
    EXPECT_EVENTUALLY((picker = qobject_cast<LabelSelectTemplateWidget *>(Routes::inst().navigatorKey()->top())) &&
                      !picker->cards().isEmpty() && picker->cards().first()->isVisible());
    ASSERT_NE(picker, nullptr);
    // Read before the click, because choosing a card leaves the picker.
    const qint64 chosen = picker->templateList().first().id.value_or(0);
    clickThroughWindow(picker->cards().first());
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == form && form->labelTemplate() &&
                      form->printKeys().size() == labels);
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("LabelTemplateId")), chosen);
    shot(root.get(), QStringLiteral("demo_label_print"));

    clickThroughWindow(form->printButton());
    // One header, then two documents per label: 3 labels make 7, with label 0 at indexes 1 and 2
    // and label 2 at 5 and 6.
    const qsizetype documents = 1 + 2 * labels;
    (void)QTest::qWaitFor([&] { return printer.spooled().size() >= documents; }, 30000);
    const QList<QByteArray> spooled = printer.spooled();
    // Reports a timed-out wait, whose result is dropped, and guards the indexing below.
    ASSERT_EQ(spooled.size(), documents);
    EXPECT_EQ(spooled[0], tscHeader(40, 30, 2));
    // Takes the same 40 as the header above; the two must change together.
    const int dots = tscDotWidth(40);
    for (qsizetype i = 0; i < labels; ++i) {
        SCOPED_TRACE(i);
        const ReadLabel label = readLabel(spooled[1 + 2 * i], spooled[2 + 2 * i], dots);
        ASSERT_FALSE(label.image.isNull()) << "the bitmap and print documents read back";
        EXPECT_EQ(label.copies, 1);
        EXPECT_EQ(label.image.width(), dots);
        // The expected text ends in a space after the code, so name "A" with code "B" reads "A B
        // ".
        EXPECT_EQ(readQr(label.image), name + QLatin1Char(' ') + code + QLatin1Char(' '))
            << "the printed QR code holds the goods' name and code";
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
