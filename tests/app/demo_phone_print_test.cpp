#include "app/demo_fixture.h"

#include "model/print_model.h"
#include "platform/bluetooth_printer.h"
#include "print/print_bill_page.h"
#include "print/print_scan_page.h"
#include "support/barcode_reading.h"
#include "support/eventually.h"
#include "support/scripted_bluetooth.h"
#include "util/env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString pdfText(const QString &path)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    run.waitForFinished(10000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The phone layout's print page against the demo service: the firm's templates of a saved bill,
// its previews on the phone's screen and what the share buttons hand out.
class DemoPhonePrintTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        m_papers = PAGE_TYPES();
    }
    void TearDown() override
    {
        BluetoothPrinter::setForTest(nullptr);
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
        PAGE_TYPES() = m_papers;
    }

    // Logs in on the phone and opens the print page of the first saved bill of the types, laid
    // out with its first template.
    PrintBillPage *openPrintPage(const char *types)
    {
        logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
        QSqlQuery seeded = db().exec(QStringLiteral("SELECT id, type_id, code FROM bill WHERE type_id IN (%1) AND "
                                                    "status > 0 ORDER BY id LIMIT 1")
                                         .arg(QString::fromLatin1(types)),
                                     {});
        if (!seeded.next()) {
            ADD_FAILURE() << "no saved bill of the types " << types;
            return nullptr;
        }
        code = seeded.value(2).toString();
        (void)Routes::inst().toNamed(QStringLiteral("PrintBillPage"),
                                     QVariantMap{{QStringLiteral("billId"), seeded.value(0).toLongLong()},
                                                 {QStringLiteral("typeId"), seeded.value(1).toLongLong()}});
        PrintBillPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<PrintBillPage *>(top())) && laidOut(page));
        return page;
    }
    static bool laidOut(PrintBillPage *page)
    {
        return page->currTemplate() && !page->previews().isEmpty() && page->previews().first() &&
               !PrintModel::instance().layoutRunning();
    }
    // Taps the share button and the row of the share sheet.
    void share(PrintBillPage *page, const char *row)
    {
        click(shown(page, "shareButton"));
        QWidget *line = nullptr;
        EXPECT_EVENTUALLY((line = shownNamed<QWidget>(row)) != nullptr && line->window()->isActiveWindow());
        ASSERT_NE(line, nullptr);
        clickThroughWindow(line);
    }
    // The PDF of the template on show, saved where the save dialog is told.
    QString sharedPdf(PrintBillPage *page, const QString &name)
    {
        const QString path = m_files.filePath(name);
        fileDialogSeam().saveFile = [path](QString, QString, QString) -> QCoro::Task<QString> { co_return path; };
        share(page, "shareRow1");
        EXPECT_EVENTUALLY(QFile::exists(path) && topDialogText().contains(QStringLiteral("导出成功")));
        clickThroughWindow(waitShown(DialogRoute::openRoutes().last(), QStringLiteral("tipsButton")));
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        fileDialogSeam() = FileDialogSeam{};
        return pdfText(path);
    }
    static QStringList toastTexts()
    {
        QStringList out;
        for (QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }

    QString code;
    ScriptedBluetooth bluetooth; // installed by the tests that need it
    QTemporaryDir m_files;
    QList<PrintPageType> m_papers;
};

// A sheet wider than the phone is shown whole across its screen; on the 80 mm receipt every
// column of a goods line, and every field of a head row, stands apart from the next in print.
TEST_F(DemoPhonePrintTest, ASheetFitsThePhoneAndTheReceiptKeepsItsColumnsApart)
{
    PrintBillPage *page = openPrintPage("4");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->currTemplate()->name, QStringLiteral("销售单（A4）"));
    QScrollArea *list = page->previewList();
    EXPECT_EVENTUALLY(page->previews().first()->isVisible() && list->horizontalScrollBar()->maximum() == 0);
    EXPECT_LE(page->previews().first()->width(), list->viewport()->width());
    EXPECT_GT(page->previews().first()->width(), list->viewport()->width() * 3 / 4);
    shot(page->window(), QStringLiteral("demo_phone_print_a4"));

    ASSERT_GE(page->templateTabs().size(), 2);
    click(page->templateTabs().at(1));
    EXPECT_EVENTUALLY(page->currTemplate() && page->currTemplate()->name == QStringLiteral("小票（80mm）") &&
                      laidOut(page));
    // A receipt is narrower than the phone: it keeps its own width.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    shot(page->window(), QStringLiteral("demo_phone_print_receipt"));

    const QString text = sharedPdf(page, QStringLiteral("receipt.pdf"));
    // The demo bill: water 5 bottles at 2 (10), juice 2 bottles at 8 (16).
    // The name may go on over a second line; it starts a word of its own all the same.
    const struct
    {
        const char *starts;
        QStringList words;
        QString name;
    } lines[] = {{"单号：", {QStringLiteral("日期：2026-12-21")}, QString()},
                 {"1", {"1", "G001", "瓶", "5", "2", "10"}, QStringLiteral("矿泉水")},
                 {"2", {"2", "G020", "瓶", "2", "8", "16"}, QStringLiteral("橙汁")}};
    const QStringList printed = text.split(u'\n');
    for (const auto &line : lines) {
        SCOPED_TRACE(line.starts);
        QString found;
        for (const QString &l : printed)
            if (l.trimmed().startsWith(QString::fromUtf8(line.starts)))
                found = l.trimmed();
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        const QStringList words = found.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &word : line.words)
            EXPECT_TRUE(words.contains(word)) << word.toStdString() << " in " << found.toStdString();
        if (!line.name.isEmpty())
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const QString &w) {
                return w.startsWith(line.name);
            })) << found.toStdString();
    }
}

// A receipt bill's template has no goods table: its A5 sheet shows the receipt's rows and says
// nothing about nothing to print.
TEST_F(DemoPhonePrintTest, AReceiptOnItsA5SheetShowsItsRows)
{
    PrintBillPage *page = openPrintPage("13,14,15,16,17,18");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currTemplate()->name, QStringLiteral("收付款单（A5）"));
    EXPECT_GT(page->previews().first()->height(), 40);
    QApplication::processEvents();
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("打印数据为空"))) << toastTexts().join(u'|').toStdString();
    shot(page->window(), QStringLiteral("demo_phone_print_receipt_bill"));
    const QString text = sharedPdf(page, QStringLiteral("receipt_bill.pdf"));
    EXPECT_TRUE(text.contains(code)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("制单人："))) << text.toStdString();
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("打印数据为空"))) << toastTexts().join(u'|').toStdString();
}

// Sharing the picture opens the save dialog over the phone's window, as big as it, in the
// user's own folder with the picture's name; once a name is typed and taken, the file is there,
// the window is active again and its very next tap acts.
TEST_F(DemoPhonePrintTest, TheShareDialogKeepsToThePhoneAndHandsItsWindowBack)
{
    PrintBillPage *page = openPrintPage("4");
    ASSERT_TRUE(page);
    ASSERT_FALSE(ENV::desktopMode);
    QWidget *phone = page->window();
    const QString chosen = m_files.filePath(QStringLiteral("bill.png"));
    QPointer<QFileDialog> asked;
    QString start;
    QString proposed;
    QWidget *owner = nullptr;
    QRect area;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || asked)
            return;
        asked = dialog;
        start = dialog->directory().absolutePath();
        proposed = dialog->selectedFiles().value(0);
        owner = dialog->parentWidget();
        area = dialog->geometry();
        shot(dialog, QStringLiteral("demo_phone_share_dialog"));
        // The name typed as the user does, taken with the Enter key.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        name->selectAll();
        QTest::keyClicks(name, chosen);
        QTest::keyClick(name, Qt::Key_Return);
    });
    watch.start();
    share(page, "shareRow0");
    EXPECT_EVENTUALLY(asked.isNull() && !start.isEmpty() && QFile::exists(chosen));
    watch.stop();
    EXPECT_EQ(owner, phone);
    EXPECT_EQ(area, phone->geometry());
    EXPECT_NE(start, QDir::currentPath());
    EXPECT_TRUE(QFileInfo(start).isDir()) << start.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f-]{36}\\.png$")).match(QFileInfo(proposed).fileName()).hasMatch())
        << proposed.toStdString();
    EXPECT_EQ(QImage(chosen).isNull(), false);

    EXPECT_EVENTUALLY(topDialogText().contains(chosen));
    EXPECT_EVENTUALLY(QApplication::activeWindow() == phone);
    clickThroughWindow(waitShown(DialogRoute::openRoutes().last(), QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    click(shown(page, "shareButton"));
    EXPECT_EVENTUALLY(shownNamed<QWidget>("shareRow0") != nullptr);
}

// On a phone without any Bluetooth adapter the printer search says the phone has no Bluetooth
// printing, where an adapter switched off would be asked to be switched on; the cloud print
// tab shows the code of the cloud print box's shop, read back as that shop's address.
TEST_F(DemoPhonePrintTest, TheScanPageTellsThereIsNoBluetoothAndDrawsTheCloudBoxCode)
{
    PrintBillPage *page = openPrintPage("4");
    ASSERT_TRUE(page);
    ScriptedBluetooth &noAdapter = bluetooth;
    noAdapter.adapter = BluetoothPrinter::Adapter::none;
    BluetoothPrinter::setForTest(&noAdapter);
    click(shown(page, "printerButton"));
    PrintScanPage *scan = nullptr;
    EXPECT_EVENTUALLY((scan = qobject_cast<PrintScanPage *>(top())) != nullptr);
    ASSERT_NE(scan, nullptr);
    QWidget *search = waitShown(scan, QStringLiteral("searchBluetooth"));
    click(search);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("本机不支持蓝牙打印")));
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("蓝牙没有打开")));
    EXPECT_FALSE(scan->busy());
    EXPECT_TRUE(noAdapter.calls.isEmpty());

    TextTab *cloud = scan->tabBar()->tab(1);
    QTest::mouseClick(cloud, Qt::LeftButton, {}, cloud->rect().center());
    LoadImage *picture = nullptr;
    EXPECT_EVENTUALLY((picture = shown<LoadImage>(scan, "cloudShopPicture")) != nullptr && !picture->image().isNull() &&
                      picture->height() > 20);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->netFailed());
    const QImage drawn = picture->grab().toImage();
    shot(scan->window(), QStringLiteral("demo_phone_print_scan_cloud"));
    if (!zbarMissing().isEmpty())
        GTEST_SKIP() << zbarMissing().toStdString();
    // The demo's picture host draws the code of the shop page (the deployment's, else its own).
    const QStringList read = zbarRead(drawn, 2);
    ASSERT_EQ(read.size(), 1) << read.join(u'|').toStdString();
    EXPECT_TRUE(read.first().startsWith(QStringLiteral("QR-Code:https://"))) << read.first().toStdString();
}

} // namespace
