/*
 * Exercises the update dialog and the spinner dialog, both of which stand over the root as dialog
 * routes. Download progress does not reach the update dialog by a call: it is published through
 * StateNotify, and the body swaps its button for a bar when a ratio arrives. The remaining cases
 * cover closing: what a user can close, what dismiss closes when other dialogs lie on top, and
 * what happens when there is no window to show in.
 */
#include "widgets/dialog/upgrade_dialog.h"

#include "util/state_notify.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QScrollBar>

namespace {

class UpdateDialogTest : public UiRootFixture
{
protected:
    UpdateWidget::Params params(bool force)
    {
        UpdateWidget::Params p;
        p.title = QStringLiteral("发现新版本5.5.0，是否立即升级？");
        p.updateContent = QStringLiteral("1. 新增报价类型\n2. 修正打印");
        p.updateButtonText = QStringLiteral("下载/安装");
        p.themeColor = QColor::fromRgba(0xFF4159C6);
        p.isForce = force;
        // The counter stands in for the download, so a test can tell that the button called back
        // exactly once. The callback captures the fixture, which has to outlive the dialog.
        p.onUpdate = [this] { ++m_updates; };
        return p;
    }
    static void publish(const QVariant &progress)
    {
        // The event goes out through the shared notifier under the name that the widget declares,
        // so the test needs no pointer to the dialog, just as a downloader would not.
        StateNotify::inst().publish(QString::fromLatin1(UpdateWidget::progressEvent), progress);
    }
    // The dialog as it stands once it has faded in.
    void shotShown(const QString &name)
    {
        (void)QTest::qWaitFor([this] { return !topRoute() || !topRoute()->graphicsEffect(); }, 2000);
        // The wait above ends once the top route has lost its graphics effect, or after 2 seconds.
        // Its result is ignored, so a slow fade changes the picture but does not fail the test.
        shot(name);
    }
    int m_updates = 0;
};

TEST_F(UpdateDialogTest, TheDownloadsProgressReplacesTheButton)
{
    UpdateDialog dialog(root(), params(false));
    ASSERT_TRUE(dialog.show());
    UpdateWidget *body = dialog.widget();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(find<QLabel>("updateTitle")->text(), QStringLiteral("发现新版本5.5.0，是否立即升级？"));
    EXPECT_EQ(find<QLabel>("updateContent")->text(), QStringLiteral("1. 新增报价类型\n2. 修正打印"));
    ASSERT_TRUE(body->updateButton()->isVisible());
    EXPECT_EQ(body->updateButton()->text(), QStringLiteral("下载/安装"));
    EXPECT_FALSE(body->progressBar()->isVisible());
    shotShown("update_dialog");

    // The button starts the download and leaves the dialog open.
    QTest::mouseClick(body->updateButton(), Qt::LeftButton);
    EXPECT_EQ(m_updates, 1);
    EXPECT_TRUE(dialog.isShown());

    publish(-1.0);
    EXPECT_TRUE(body->updateButton()->isVisible()) << "a negative progress keeps the button";
    EXPECT_FALSE(body->progressBar()->isVisible());

    struct Case
    {
        double progress;
        const char *text;
    };
    // Percentages are cut and not rounded, so 0.999 reads 99% and 100% does not show too early.
    // Plain cutting is not enough, though: 0.29 * 100 is 28.999999999999996 as a double, and it
    // still has to read 29%. A value just over 1 shows 100%, while progress() keeps the 1.0001 it
    // was given.
    for (const Case &c : {Case{0, "0%"}, Case{0.29, "29%"}, Case{0.5, "50%"}, Case{0.999, "99%"}, Case{1.0, "100%"},
                          Case{1.0001, "100%"}}) {
        SCOPED_TRACE(c.progress);
        publish(c.progress);
        EXPECT_FALSE(body->updateButton()->isVisible());
        ASSERT_TRUE(body->progressBar()->isVisible());
        EXPECT_EQ(body->progressBar()->text(), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(body->progress(), c.progress);
    }
    shotShown("update_dialog_progress");
    // A value that is no ratio is refused, and the bar keeps what it showed.
    publish(QStringLiteral("0.7"));
    // QVariant could turn the text 0.7 into a number, so the refusal has to go by the value's
    // type. The bar keeps the 100% of the last case in the loop.
    EXPECT_EQ(body->progressBar()->text(), QStringLiteral("100%"));
}

TEST_F(UpdateDialogTest, ShowsOnceAndClosesOnlyThroughItsControl)
{
    UpdateDialog dialog(root(), params(false));
    // dismiss() tells whether it closed something, so it is false before the first show and again
    // after the close button has done the work.
    EXPECT_FALSE(dialog.dismiss()) << "not shown yet";
    ASSERT_TRUE(dialog.show());
    EXPECT_FALSE(dialog.show()) << "a second show opens nothing";
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1);

    // Neither the barrier nor Esc closes it.
    tapBarrier();
    // The key is sent to the route itself, so the result does not depend on which widget has the
    // focus.
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isShown());
    ASSERT_EQ(DialogRoute::openRoutes().size(), 1);

    QAbstractButton *close = dialog.widget()->closeButton();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isShown());
    // A closed route may stay in the list for a while before it is removed, so either an empty
    // list or a closed first route will do.
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty() || DialogRoute::openRoutes().first()->isClosed());
    EXPECT_FALSE(dialog.dismiss());
}

TEST_F(UpdateDialogTest, AForcedUpdateCannotBeClosed)
{
    // Long notes: they scroll inside half the window's height.
    UpdateWidget::Params p = params(true);
    QStringList lines;
    // Sixty lines are more than half the window's height can hold, so the scroll bar gets a range
    // above 0.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("%1. 修正").arg(i);
    p.updateContent = lines.join('\n');
    UpdateDialog dialog(root(), p);
    ASSERT_TRUE(dialog.show());
    auto *notes = find<MousePanScrollView>("updateNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_LE(notes->height(), root()->height() / 2);
    EXPECT_GT(notes->verticalScrollBar()->maximum(), 0);
    // A forced update has neither the button nor its line, and null is the regular answer of
    // closeButton() here. Callers must check it before use.
    EXPECT_EQ(dialog.widget()->closeButton(), nullptr);
    EXPECT_EQ(find<QWidget>("updateCloseLine"), nullptr);
    tapBarrier();
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isShown());
    EXPECT_FALSE(topRoute()->isClosed());
    shotShown("update_dialog_forced");
}

// A dialog opened over the update dialog or the spinner stays when they are dismissed: each
// closes its own.
TEST_F(UpdateDialogTest, DismissClosesItsOwnDialogNotTheTopOne)
{
    UpdateDialog dialog(root(), params(false));
    ASSERT_TRUE(dialog.show());
    // The route is kept now, because after the next dialog opens topRoute() gives that one
    // instead.
    DialogRoute *own = dialog.route();
    TipsDialogArgs args;
    args.content = QStringLiteral("下载完成");
    auto tips = showTipsDialog(args);
    DialogRoute *tipsRoute = topRoute();
    ASSERT_NE(tipsRoute, own);
    EXPECT_TRUE(dialog.dismiss());
    EXPECT_TRUE(own->isClosed());
    EXPECT_FALSE(tipsRoute->isClosed());

    SimpleProgressDialog::showProgress(root());
    SimpleProgressDialog::showProgress(root());
    QApplication::processEvents();
    DialogRoute *spinner = SimpleProgressDialog::route();
    ASSERT_NE(spinner, nullptr);
    EXPECT_NE(spinner->findChild<QWidget *>("spinner"), nullptr);
    int spinners = 0;
    // Routes that are closed but still listed are left out, so the count covers the spinners that
    // are really open.
    for (DialogRoute *r : DialogRoute::openRoutes())
        spinners += !r->isClosed() && r->findChild<QWidget *>("progressDialog") ? 1 : 0;
    EXPECT_EQ(spinners, 1) << "a second showProgress stacks nothing";
    shotShown("progress_dialog");
    // The spinner now lies between two message dialogs, so closing the top route by mistake would
    // close this one.
    auto over = showTipsDialog(args);
    DialogRoute *overSpinner = topRoute();
    SimpleProgressDialog::dismiss(root());
    EXPECT_TRUE(spinner->isClosed());
    EXPECT_FALSE(overSpinner->isClosed());
    EXPECT_FALSE(SimpleProgressDialog::isShown());

    // Without a spinner, dismiss closes nothing.
    SimpleProgressDialog::dismiss(root());
    EXPECT_FALSE(overSpinner->isClosed());
    // Both message dialogs have a button of the same name, so each is looked up inside its own
    // route. Pressing both answers the two tasks that are still waiting, which finish() then
    // reads.
    QTest::mouseClick(overSpinner->findChild<DialogButton *>("tipsButton"), Qt::LeftButton);
    QTest::mouseClick(tipsRoute->findChild<DialogButton *>("tipsButton"), Qt::LeftButton);
    EXPECT_EQ(finish(over), QVariant(true));
    EXPECT_EQ(finish(tips), QVariant(true));
}

TEST_F(UpdateDialogTest, NoWindowNoDialog)
{
    // Neither a default root nor a parent is left, so both dialogs have nowhere to go. They have
    // to report that they are not shown instead of waiting for a window.
    DialogEnv::setRoot(nullptr);
    UpdateDialog dialog(nullptr, params(false));
    EXPECT_FALSE(dialog.show());
    EXPECT_FALSE(dialog.isShown());
    SimpleProgressDialog::showProgress();
    EXPECT_FALSE(SimpleProgressDialog::isShown());
}

} // namespace
