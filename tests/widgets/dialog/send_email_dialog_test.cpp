/*
 * Checks the dialog that asks for a mail's recipient, subject and message before sending. One case
 * works a dialog object directly and follows the focus and the refusal of a blank recipient; the
 * others await SendEmailDialog::ask and expect an empty text whenever nothing was sent. The mail
 * itself is never sent here: each path ends in a refusal, in giving up or in destruction.
 */
#include "util/ui_seam.h"
#include "widgets/dialog/send_email_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Finds a button by its exact label, as the buttons are told apart by their text here. Null comes
// back when none matches.
QPushButton *button(QWidget *w, const QString &text)
{
    for (auto *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class SendEmailDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
    }
    void TearDown() override
    {
        // The toast hook captures the fixture, so it is dropped before the fixture is destroyed.
        uiSeam() = UiSeam{};
        SysEmail::resetForTest();
    }
    QStringList toasts;
};

TEST_F(SendEmailDialogTest, EnterMovesOnAndABlankRecipientIsRefused)
{
    SendEmailDialog dialog(MailDraft{"%PDF-1.4", "", "销售单", "pdf"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.width(), 400);
    auto edits = dialog.findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    auto *message = dialog.findChild<QPlainTextEdit *>();
    ASSERT_NE(message, nullptr);

    edits[0]->setFocus();
    // Two spaces and not an empty field: the recipient has to count as blank although it holds
    // text.
    QTest::keyClicks(edits[0], "  ");
    QTest::keyClick(edits[0], Qt::Key_Return);
    EXPECT_TRUE(edits[1]->hasFocus());
    QTest::keyClick(edits[1], Qt::Key_Return);
    EXPECT_TRUE(message->hasFocus());
    EXPECT_TRUE(dialog.isVisible()); // Enter pressed no button
    EXPECT_EQ(edits[1]->text(), "销售单");

    QTest::mouseClick(button(&dialog, "发送邮件"), Qt::LeftButton);
    EXPECT_EQ(toasts, QStringList{"收件人邮箱不能为空!"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.sentTo(), QString());
}

TEST_F(SendEmailDialogTest, GivingUpAnswersAnEmptyText)
{
    QWidget screen;
    // The screen has not been shown yet, so ask answers at once and waitFor does not block.
    EXPECT_EQ(QCoro::waitFor(SendEmailDialog::ask(MailDraft{QByteArray(), "a@b.test", "对账单", "png"}, &screen)),
              QString())
        << "a screen that is not shown gets no dialog";
    screen.show();
    auto task = SendEmailDialog::ask(MailDraft{QByteArray(), "a@b.test", "对账单", "png"}, &screen);
    QWidget *shown = nullptr;
    // The visible dialog is picked, so a hidden one under the same screen would not be taken for
    // it.
    for (auto *w : screen.findChildren<SendEmailDialog *>())
        if (w->isVisible())
            shown = w;
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(button(shown, "放弃"), Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(std::move(task)), QString());
}

// The dialog waits over the screen's window. When the window, or the dialog itself, is destroyed
// before it closed, the waiter still hears that nothing was sent.
TEST_F(SendEmailDialogTest, AWindowOrDialogDestroyedWhileWaitingAnswersAnEmptyText)
{
    for (const bool windowGoes : {true, false}) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the dialog goes");
        auto window = std::make_unique<QWidget>();
        // The dialog is looked up under the window and not under this screen, since it belongs to
        // the window.
        auto *screen = new QWidget(window.get());
        window->show();
        auto task = SendEmailDialog::ask(MailDraft{QByteArray(), "a@b.test", "对账单", "png"}, screen);
        auto *dialog = window->findChild<SendEmailDialog *>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(task.isReady());

        if (windowGoes)
            window.reset();
        else
            delete dialog;
        // The answer may need the event loop to reach the waiter, so it gets up to 2 seconds
        // before it is read.
        ASSERT_TRUE(QTest::qWaitFor([&task] { return task.isReady(); }, 2000));
        EXPECT_EQ(QCoro::waitFor(std::move(task)), QString());
    }
}

} // namespace
