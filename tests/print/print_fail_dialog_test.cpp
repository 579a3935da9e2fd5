/*
 * Opens the printer-failure dialog through MobilePrinter and checks what it shows and what its two
 * buttons answer. The fixture ties the dialog seam to the test's root and registers the dialog,
 * then undoes both. MobilePrinter is one shared instance, so it is reset before and after a test
 * to keep one test's printer out of the next.
 */
#include "print/print_fail_dialog.h"

#include "services/mobile_printer.h"
#include "support/scripted_bluetooth.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

class PrintFailDialogTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // The seam is copied before installDialogSeam, so that TearDown can put back the one that
        // was there.
        m_seam = uiSeam();
        installDialogSeam(root());
        installPrintFailDialog();
        MobilePrinter::resetForTest();
    }
    void TearDown() override
    {
        DialogRegistry::remove(MobilePrinter::failDialogName.toString());
        uiSeam() = m_seam;
        MobilePrinter::resetForTest();
        UiRootFixture::TearDown();
    }

    UiSeam m_seam;
    ScriptedBluetooth bt;
};

// The holder opens the real dialog: the printer's name in the message, the two choices one under
// the other, and only they close it.
TEST_F(PrintFailDialogTest, OnlyItsButtonsCloseItWithTheChoice)
{
    MobilePrinter::inst().connectBlueDevice({QStringLiteral("XP-58"), QStringLiteral("AA:BB"), 3}, PrinterTypes::ESC);
    for (const auto &[button, answer] : {std::pair{"printFailExit", false}, std::pair{"printFailScan", true}}) {
        SCOPED_TRACE(button);
        auto task = MobilePrinter::inst().printFailDialog();
        QApplication::processEvents();
        auto *message = find<QLabel>(QStringLiteral("printFailMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), QStringLiteral("请确认原打印机XP-58电源或手机蓝牙是否打开?"));
        QWidget *scan = find<QWidget>(QStringLiteral("printFailScan"));
        QWidget *quit = find<QWidget>(QStringLiteral("printFailExit"));
        ASSERT_TRUE(scan && quit);
        // Adding 1 turns less-than into at-most: the scan button's lower edge may touch the exit
        // button's top but not pass it.
        EXPECT_LT(scan->mapTo(root(), QPoint()).y() + scan->height(), quit->mapTo(root(), QPoint()).y() + 1);
        EXPECT_EQ(scan->mapTo(root(), QPoint()).x(), quit->mapTo(root(), QPoint()).x());
        if (answer)
            shot(QStringLiteral("print-fail-dialog"));

        // A tap beside the dialog must leave the task pending and the route open, or the caller
        // would get an answer nobody chose.
        tapBarrier();
        QApplication::processEvents();
        EXPECT_FALSE(task.isReady());
        EXPECT_NE(topRoute(), nullptr);

        QWidget *chosen = find<QWidget>(QString::fromLatin1(button));
        QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
        EXPECT_EQ(finish(task), answer);
        QApplication::processEvents();
        EXPECT_EQ(topRoute(), nullptr);
    }
}
