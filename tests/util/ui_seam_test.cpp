/*
 * Runs a small coroutine against the UI seam, the replaceable set of functions through which code
 * below the widgets shows prompts and awaits answers. ScriptedUiSeam takes the seam's place while
 * it lives, answers from queues filled beforehand and records what was shown. The seam is shared
 * by the whole process, so tests that write to it directly also set it back to an empty UiSeam.
 */
#include "util/ui_seam.h"

#include "support/scripted_ui_seam.h"

#include <gtest/gtest.h>

namespace {

// A caller below the widgets: asks, then acts on the answer.
QCoro::Task<QString> renameFlow()
{
    if (!co_await uiConfirm(QStringLiteral("确认修改名称吗？")))
        co_return QStringLiteral("kept");
    const auto name = co_await uiInput(QStringLiteral("新名称"), UiInputOptions{QStringLiteral("旧")});
    if (!name) {
        co_await uiTips(QStringLiteral("未修改"));
        co_return QStringLiteral("cancelled");
    }
    uiToast(QStringLiteral("修改成功"));
    co_return *name;
}

TEST(ScriptedUiSeam, AnswersFromItsQueuesAndRecordsWhatWasShown)
{
    ScriptedUiSeam ui;
    ui.answerConfirm(true);
    ui.answerInput(QStringLiteral("新"));
    EXPECT_EQ(QCoro::waitFor(renameFlow()), QStringLiteral("新"));
    ui.answerConfirm(true);
    ui.answerInput(std::nullopt);
    EXPECT_EQ(QCoro::waitFor(renameFlow()), QStringLiteral("cancelled"));
    // An empty queue answers as dismissed.
    EXPECT_EQ(QCoro::waitFor(renameFlow()), QStringLiteral("kept"));

    // Each run asks one confirm, but input only after a yes. The third run finds the queue empty
    // and stops there, hence three confirms and two inputs.
    EXPECT_EQ(ui.confirms.size(), 3);
    EXPECT_EQ(ui.inputs, (QStringList{"新名称", "新名称"}));
    EXPECT_EQ(ui.inputOptions.first().iniValue, QStringLiteral("旧"));
    EXPECT_EQ(ui.tips, QStringList{"未修改"});
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.first().message, QStringLiteral("修改成功"));
    // renameFlow() passes no duration, so this is the default.
    EXPECT_EQ(ui.toasts.first().durationMs, 4000);
}

TEST(ScriptedUiSeam, RestoresTheSeamItReplaced)
{
    int outer = 0;
    // This handler must stay silent while the scripted seam is in place and run again once the
    // inner block ends, so outer finishes at 1.
    uiSeam().toLogin = [&] { ++outer; };
    {
        ScriptedUiSeam ui;
        uiSeam().toLogin();
        uiShowLoading();
        uiDismissToasts();
        EXPECT_EQ(ui.toLoginCalls, 1);
        EXPECT_EQ(ui.loadingShown, 1);
        EXPECT_EQ(ui.toastsDismissed, 1);
        ui.answerCertain(true);
        EXPECT_TRUE(QCoro::waitFor(uiCertain(QStringLiteral("好"))));
    }
    uiSeam().toLogin();
    EXPECT_EQ(outer, 1);
    uiSeam() = UiSeam();
}

TEST(UiSeam, UnsetMembersAnswerAsDismissed)
{
    uiSeam() = UiSeam();
    uiToast(QStringLiteral("x"));
    uiShowLoading();
    uiDismissToasts();
    QCoro::waitFor(uiTips(QStringLiteral("x")));
    EXPECT_FALSE(QCoro::waitFor(uiConfirm(QStringLiteral("x"))));
    EXPECT_FALSE(QCoro::waitFor(uiCertain(QStringLiteral("x"))));
    EXPECT_EQ(QCoro::waitFor(uiInput(QStringLiteral("x"))), std::nullopt);
}

} // namespace
