/*
 * Opens each kind of dialog on a real widget tree, answers it with simulated mouse and key input,
 * and checks what comes back through the pending task. A test keeps the task from the show call,
 * looks up the dialog's parts by name, acts on them, and then collects the result with finish().
 * The answer type tells how a dialog ended: tips, custom and scaffold dialogs give an invalid
 * QVariant when dismissed, confirm and certain dialogs fold dismissal into false, and the input
 * dialog gives nullopt on cancel. Most tests share the root from UiRootFixture, while the two at
 * the end set their own root, or none, through DialogEnv.
 */
#include "widgets/dialog/dialog_function.h"

#include "widgets/dialog/custom_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Adds nothing to UiRootFixture. The suite name is taken by TEST_F here, and gtest refuses to mix
// TEST and TEST_F under one name, so the tests without the fixture use other suite names.
class Dialogs : public UiRootFixture
{
};

// ---- tips

TEST_F(Dialogs, TipsWithoutArgumentsShowsDefaultsAndAnswersTrueAtItsButton)
{
    // The task is stored, not awaited: the widgets can be looked up as soon as the call returns,
    // and waiting here would block before the button is clicked.
    auto task = showTipsDialog();
    auto *title = find<QLabel>("tipsTitle");
    auto *content = find<QLabel>("tipsContent");
    auto *button = find<DialogButton>("tipsButton");
    ASSERT_TRUE(title && content && button);
    EXPECT_EQ(title->text(), QStringLiteral("提示"));
    EXPECT_EQ(content->text(), QString());
    EXPECT_EQ(button->text(), QStringLiteral("确定"));
    // With Qt::NoFocus neither a click nor Tab moves the focus onto the button.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(button, Qt::LeftButton);
    const QVariant answer = finish(task);
    EXPECT_EQ(answer, QVariant(true));
    EXPECT_EQ(topRoute(), nullptr);
}

TEST_F(Dialogs, TipsDismissedByBarrierOrEscAnswersNothing)
{
    TipsDialogArgs args;
    args.content = QStringLiteral("商品名称不能为空");
    auto byBarrier = showTipsDialog(args);
    shot("tips");
    tapBarrier();
    // An invalid QVariant keeps dismissal distinct from the button's answer, which is
    // QVariant(true).
    EXPECT_FALSE(finish(byBarrier).isValid());

    auto byEsc = showTipsDialog(args);
    key(Qt::Key_Escape);
    EXPECT_FALSE(finish(byEsc).isValid());
}

TEST_F(Dialogs, TipsNotDismissibleIgnoresBarrierEscAndEnter)
{
    TipsDialogArgs args;
    args.barrierDismissible = false;
    args.title = QStringLiteral("注意");
    args.buttonTitle = QStringLiteral("知道了");
    auto task = showTipsDialog(args);
    tapBarrier();
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    // Runs queued events first, so that a close posted by one of the three inputs would show up in
    // the checks below.
    QApplication::processEvents();
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_FALSE(task.isReady());
    auto *button = find<DialogButton>("tipsButton");
    EXPECT_EQ(button->text(), QStringLiteral("知道了"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(finish(task), QVariant(true));
}

TEST_F(Dialogs, TipsWithOwnContentAnswersWhatTheContentClosesWith)
{
    auto *content = new QPushButton(QStringLiteral("选项"));
    TipsDialogArgs args;
    args.textWidget = content;
    auto task = showTipsDialog(args);
    // The button is also the connection's context object, so the lambda goes away with it.
    // popDialog() gets a widget inside the dialog and closes the dialog around it; the 7 comes
    // back as the task's QVariant.
    QObject::connect(content, &QPushButton::clicked, content, [content] { popDialog(content, 7); });
    QTest::mouseClick(content, Qt::LeftButton);
    EXPECT_EQ(finish(task), QVariant(7));
}

TEST_F(Dialogs, TipsCloseToastsAndTakeTheFocus)
{
    auto *field = new QLineEdit(root());
    field->show();
    field->setFocus();
    Toast::show(QStringLiteral("旧消息"));
    // Makes sure there is a toast to close; without it the isEmpty() check below could pass for
    // the wrong reason.
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    auto task = showTipsDialog();
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    EXPECT_FALSE(field->hasFocus());
    key(Qt::Key_Escape);
    // Ends the dialog inside the test, so that none is left open when the fixture is torn down.
    finish(task);
}

TEST_F(Dialogs, ConfirmGivesTheFocusBackWhenItCloses)
{
    auto *field = new QLineEdit(root());
    field->show();
    field->setFocus();
    auto task = showConfirmDialog(QStringLiteral("继续吗？"));
    EXPECT_FALSE(field->hasFocus());
    // Keys meant for the dialog never reach the screen under it.
    key(Qt::Key_A);
    EXPECT_EQ(field->text(), QString());
    key(Qt::Key_Return);
    EXPECT_TRUE(finish(task));
    // Checked after finish(), because the focus returns as part of closing the dialog.
    EXPECT_TRUE(field->hasFocus());
}

// ---- confirm

enum class Act
{
    Enter,
    // Qt reports the keypad key as Qt::Key_Enter and the main one as Qt::Key_Return, so a dialog
    // that handles one of them can still miss the other.
    KeypadEnter,
    Esc,
    Barrier,
    ClickConfirm,
    ClickCancel,
};

// One row of the table: what is done (act), the two settings it is done under (defOk,
// dismissible), and what must follow (closes, answer).
struct ConfirmCase
{
    const char *name;
    Act act;
    bool defOk;
    bool dismissible;
    // False means the act must leave the dialog open; the test then ends it with the cancel
    // button.
    bool closes;
    // The final answer of the task. In a row with closes false it comes from that cancel click, so
    // it has to be false there.
    bool answer;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ConfirmCase. Failures then print the row's name instead of the raw bytes of the struct.
void PrintTo(const ConfirmCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfirmKeys : public UiRootFixture, public ::testing::WithParamInterface<ConfirmCase>
{
};

TEST_P(ConfirmKeys, AnswersAsThePartSays)
{
    const auto &c = GetParam();
    // Counts calls instead of setting a flag, so a callback that runs twice for one answer fails
    // too.
    int confirmed = 0;
    ConfirmDialogArgs args;
    args.defOk = c.defOk;
    args.barrierDismissible = c.dismissible;
    args.onConfirm = [&] { ++confirmed; };
    auto task = showConfirmDialog(QStringLiteral("确认删除该商品吗？"), args);
    auto *dialog = find<ConfirmDialog>("confirmDialog");
    ASSERT_NE(dialog, nullptr);
    switch (c.act) {
    case Act::Enter:
        key(Qt::Key_Return);
        break;
    case Act::KeypadEnter:
        key(Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Act::Esc:
        key(Qt::Key_Escape);
        break;
    case Act::Barrier:
        tapBarrier();
        break;
    case Act::ClickConfirm:
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        break;
    case Act::ClickCancel:
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        break;
    }
    // Lets a queued close happen before the test decides whether the dialog stayed open.
    QApplication::processEvents();
    // Here the dialog pointer is still good because the dialog must not have closed. The cancel
    // click gives the task an answer; without it finish() would have nothing to collect.
    if (!c.closes) {
        EXPECT_NE(topRoute(), nullptr);
        EXPECT_FALSE(task.isReady());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    }
    EXPECT_EQ(finish(task), c.answer);
    // onConfirm belongs to a true answer alone: one call when confirmed, none when cancelled or
    // dismissed.
    EXPECT_EQ(confirmed, c.answer ? 1 : 0);
}

// The values after the act are defOk, dismissible, closes and answer. EscKeepsUndismissibleOpen
// (true, false, false, false), for example, presses Esc, expects the dialog to remain, clicks
// cancel, and ends with false and no onConfirm call. ConfirmButton runs with defOk false to show
// that a click does not depend on the default. The names become test names through the lambda, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmKeys,
    ::testing::Values(ConfirmCase{"EnterConfirmsByDefault", Act::Enter, true, true, true, true},
                      ConfirmCase{"KeypadEnterConfirms", Act::KeypadEnter, true, true, true, true},
                      ConfirmCase{"EnterCancelsWhenCancelIsDefault", Act::Enter, false, true, true, false},
                      ConfirmCase{"EscAnswersFalse", Act::Esc, true, true, true, false},
                      ConfirmCase{"EscKeepsUndismissibleOpen", Act::Esc, true, false, false, false},
                      ConfirmCase{"BarrierAnswersFalse", Act::Barrier, true, true, true, false},
                      ConfirmCase{"BarrierKeepsUndismissibleOpen", Act::Barrier, true, false, false, false},
                      ConfirmCase{"ConfirmButton", Act::ClickConfirm, false, true, true, true},
                      ConfirmCase{"CancelButton", Act::ClickCancel, true, true, true, false}),
    [](const ::testing::TestParamInfo<ConfirmCase> &info) { return std::string(info.param.name); });

// Puts a ConfirmDialog into showCustomDialog() directly, which shows its two outlets apart: the
// onResult callback and the value the route closes with.
TEST_F(Dialogs, ConfirmDialogTellsOnResultOncePerAnswer)
{
    QList<bool> told;
    ConfirmDialog::Args args;
    args.onResult = [&](bool ok) { told << ok; };
    auto task = showCustomDialog(new ConfirmDialog(args));
    key(Qt::Key_Escape);
    // Esc dismisses the route without a value, so the task is invalid although onResult was told
    // false.
    EXPECT_FALSE(finish(task).isValid());
    EXPECT_EQ(told, QList<bool>{false});

    // Not dismissible: Esc tells false and the dialog stays; Enter then answers the default.
    told.clear();
    CustomDialogArgs fixed;
    fixed.barrierDismissible = false;
    // The same args, and so the same callback, serve both dialogs. The list was emptied in between
    // and now holds the second dialog's answers alone.
    auto second = showCustomDialog(new ConfirmDialog(args), fixed);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(second.isReady());
    key(Qt::Key_Return);
    EXPECT_EQ(finish(second), QVariant(true));
    // One entry for each answer given, not for each dialog: Esc adds false without closing, then
    // Enter adds true. The extra parentheses keep the macro from splitting the braced list at its
    // comma.
    EXPECT_EQ(told, (QList<bool>{false, true}));
}

TEST_F(Dialogs, ConfirmButtonsFollowDefOkAndTitles)
{
    ConfirmDialogArgs args;
    args.defOk = false;
    args.confirmTitle = QStringLiteral("删除");
    // A pair of ┋ encloses a highlighted part. The marks are taken out of the shown text, so this
    // message reads 删除3条记录.
    auto task = showConfirmDialog(QStringLiteral("删除┋3┋条记录"), args);
    auto *dialog = find<ConfirmDialog>("confirmDialog");
    ASSERT_NE(dialog, nullptr);
    shot("confirm");
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("删除"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("放弃"));
    // The strong fill goes to the button that Enter would press. With defOk false that is cancel,
    // and confirm gets the plain canvas colour.
    EXPECT_EQ(dialog->cancelButton()->look().fill, currentTheme().dialog.deepPrimary);
    EXPECT_EQ(dialog->confirmButton()->look().fill, currentTheme().dialog.canvas);
    EXPECT_EQ(dialog->cancelButton()->height(), 36);
    // Desktop: cancel first, both sharing the row.
    EXPECT_LT(dialog->cancelButton()->x(), dialog->confirmButton()->x());
    EXPECT_EQ(dialog->cancelButton()->width(), dialog->confirmButton()->width());
    auto *message = find<SuperRichText>("confirmMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->plainText(), QStringLiteral("删除3条记录"));
    // An upper bound, not a fixed width, so a short message like this one may be narrower.
    EXPECT_LE(message->width(), 350);
    key(Qt::Key_Escape);
    EXPECT_FALSE(finish(task));
}

TEST_F(Dialogs, ConfirmInPhoneLayoutHasTallRoundedButtonsAndNoKeys)
{
    // Has to come before the dialog is shown, as the layout checked below is the one it opens
    // with.
    DialogEnv::setDesktopMode(false);
    auto task = showConfirmDialog(QStringLiteral("确认退出系统吗？"));
    auto *dialog = find<ConfirmDialog>("confirmDialog");
    ASSERT_NE(dialog, nullptr);
    shot("confirm_phone");
    EXPECT_EQ(dialog->confirmButton()->height(), 50);
    EXPECT_EQ(dialog->cancelButton()->look().radii[3], 10);
    EXPECT_EQ(dialog->confirmButton()->look().radii[2], 10);
    // Sent straight to the dialog, so that the key being ignored cannot be put down to the focus
    // being elsewhere.
    QTest::keyClick(dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(finish(task));
}

// ---- certain

TEST_F(Dialogs, CertainAnswersTrueOnlyAtItsButton)
{
    auto task = showCertainDialog(QStringLiteral("保存成功"));
    shot("certain");
    auto *button = find<DialogButton>("certainButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("确定"));
    EXPECT_EQ(button->height(), 40);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(finish(task));

    auto byBarrier = showCertainDialog(QStringLiteral("保存成功"));
    tapBarrier();
    // This dialog answers a plain bool, so a caller cannot tell dismissal from any other false.
    EXPECT_FALSE(finish(byBarrier));
    auto byEsc = showCertainDialog(QStringLiteral("保存成功"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(finish(byEsc));
}

// The counterpart of the tips dialog, which closes open toasts when it appears: here the toast
// shown beforehand must still be there.
TEST_F(Dialogs, CertainLeavesToastsAlone)
{
    Toast::show(QStringLiteral("已复制"));
    auto task = showCertainDialog(QStringLiteral("完成"));
    EXPECT_EQ(ToastHost::toasts().size(), 1);
    key(Qt::Key_Escape);
    finish(task);
}

// ---- input

TEST_F(Dialogs, InputAnswersTheTypedTextAtEnterAndNothingAtCancel)
{
    InputDialogArgs args;
    args.iniValue = QStringLiteral("旧名称");
    auto task = showInputDialog(QStringLiteral("修改名称"), args);
    // The delay applies only when ERP_SHOT_DIR is set and not empty; other runs go on at once.
    if (!qgetenv("ERP_SHOT_DIR").isEmpty())
        QTest::qWait(200); // past the fade-in
    shot("input");
    auto *field = find<TextEditor>("inputField");
    ASSERT_NE(field, nullptr);
    QApplication::processEvents();
    // The field has the focus with its first text selected, so typing replaces it.
    ASSERT_TRUE(field->field()->hasFocus());
    key(Qt::Key_N);
    key(Qt::Key_E);
    key(Qt::Key_W);
    key(Qt::Key_Return);
    // The typed letters replaced 旧名称 as a whole. Had the first text not been selected, they would
    // have been added to it.
    EXPECT_EQ(finish(task), std::optional<QString>(QStringLiteral("new")));

    auto cancelled = showInputDialog(QStringLiteral("修改名称"), args);
    QTest::mouseClick(find<DialogButton>("inputCancel"), Qt::LeftButton);
    // nullopt means no entry was made, which differs from an entry that is an empty string.
    EXPECT_EQ(finish(cancelled), std::nullopt);
}

TEST_F(Dialogs, InputIsNotDismissedByBarrierOrEsc)
{
    auto task = showInputDialog(QStringLiteral("备注"));
    // Clicks the route itself near its corner, away from the input box, and the route must stay.
    QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(3, 3));
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    QTest::mouseClick(find<DialogButton>("inputOk"), Qt::LeftButton);
    // Confirming an untouched field answers an optional that holds an empty string, not nullopt.
    EXPECT_EQ(finish(task), std::optional<QString>(QString()));
}

TEST_F(Dialogs, InputFiltersNumbersAndLength)
{
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true);
    args.decimalPlaces = 2;
    auto task = showInputDialog(QStringLiteral("数量"), args);
    QApplication::processEvents();
    // The keys go to whichever widget has the focus, so this also relies on the field having taken
    // it by itself. With two decimal places the final 5 is not accepted: 12.345 ends as 12.34, cut
    // off and not rounded.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.345"));
    key(Qt::Key_Return);
    EXPECT_EQ(finish(task), std::optional<QString>(QStringLiteral("12.34")));

    InputDialogArgs shortArgs;
    shortArgs.maxLength = 4;
    auto limited = showInputDialog(QStringLiteral("编号"), shortArgs);
    QApplication::processEvents();
    // Characters past the limit are dropped as they are typed, so seven letters leave the first
    // four and Enter still submits.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABCDEFG"));
    key(Qt::Key_Return);
    EXPECT_EQ(finish(limited), std::optional<QString>(QStringLiteral("ABCD")));
}

// With continueInput set, a submit passes the text to onOk, empties the field and leaves the
// dialog open for the next entry. The task itself is finished by cancel.
TEST_F(Dialogs, InputContinueInputHandsEveryEntryToOnOk)
{
    QStringList entries;
    InputDialogArgs args;
    args.continueInput = true;
    args.onOk = [&](const QString &t) { entries << t; };
    auto task = showInputDialog(QStringLiteral("条码"), args);
    auto *field = find<TextEditor>("inputField");
    QApplication::processEvents();
    QTest::keyClicks(field->field(), QStringLiteral("6901"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EQ(field->text(), QString());
    QTest::keyClicks(field->field(), QStringLiteral("6902"));
    QTest::mouseClick(find<DialogButton>("inputOk"), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(task.isReady());
    // After a submit the field gets the focus back 200 ms later while the dialog is shown.
    QTest::keyClick(field->field(), Qt::Key_Return);
    // Takes the focus away right after the submit, so the check below can succeed only if the
    // dialog gives it back. The wait of up to 1000 ms leaves slack around the 200 ms delay.
    topRoute()->setFocus();
    EXPECT_FALSE(field->field()->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->field()->hasFocus(); }, 1000));
    QTest::mouseClick(find<DialogButton>("inputCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
    // The last entry is the Enter pressed on the emptied field: an empty text is handed to onOk as
    // well.
    EXPECT_EQ(entries, (QStringList{"6901", "6902", ""}));
}

TEST_F(Dialogs, InputPasteReplacesOnlyWithText)
{
    InputDialogArgs args;
    args.iniValue = QStringLiteral("keep");
    auto task = showInputDialog(QStringLiteral("名称"), args);
    auto *field = find<TextEditor>("inputField");
    auto *paste = find<DialogButton>("inputPaste");
    ASSERT_TRUE(field && paste);
    // The clipboard outlives a single test, so it is put into a known state first. With no text in
    // it, paste must leave the field as it was.
    QApplication::clipboard()->clear();
    QTest::mouseClick(paste, Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("keep"));
    QApplication::clipboard()->setText(QStringLiteral("粘来的"));
    QTest::mouseClick(paste, Qt::LeftButton);
    // Paste replaces the whole content and does not insert at the cursor; otherwise part of "keep"
    // would remain.
    EXPECT_EQ(field->text(), QStringLiteral("粘来的"));
    QTest::mouseClick(find<DialogButton>("inputOk"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::optional<QString>(QStringLiteral("粘来的")));

    InputDialogArgs noPaste;
    noPaste.enablePaste = false;
    auto second = showInputDialog(QStringLiteral("名称"), noPaste);
    EXPECT_EQ(find<DialogButton>("inputPaste"), nullptr);
    QTest::mouseClick(find<DialogButton>("inputCancel"), Qt::LeftButton);
    finish(second);
}

// ---- custom and scaffold

TEST_F(Dialogs, CustomDialogAnswersWhatItsChildClosesWith)
{
    auto *child = new QPushButton(QStringLiteral("选择"));
    child->setFixedSize(200, 80);
    auto task = showCustomDialog(child);
    QObject::connect(child, &QPushButton::clicked, child, [child] { popDialog(child, QStringLiteral("A")); });
    QTest::mouseClick(child, Qt::LeftButton);
    EXPECT_EQ(finish(task), QVariant(QStringLiteral("A")));

    auto dismissed = showCustomDialog(new QLabel(QStringLiteral("内容")));
    tapBarrier();
    EXPECT_FALSE(finish(dismissed).isValid());
}

TEST_F(Dialogs, ScaffoldWithTitleHasDraggableHeaderAndCloseButton)
{
    auto *child = new QLabel(QStringLiteral("内容区域"));
    child->setMinimumSize(300, 200);
    ScaffoldDialogArgs args;
    args.title = QStringLiteral("选择商品");
    args.width = 500;
    args.height = 400;
    auto task = showScaffoldDialog(child, args);
    shot("scaffold");
    auto *box = find<QWidget>("scaffoldDialog");
    auto *header = find<QWidget>("scaffoldHeader");
    auto *title = find<QLabel>("scaffoldTitle");
    ASSERT_TRUE(box && header && title);
    // The size comes from the args; the child's minimum of 300 by 200 is smaller and does not
    // decide it.
    EXPECT_EQ(box->size(), QSize(500, 400));
    EXPECT_EQ(header->height(), 45);
    EXPECT_EQ(title->text(), QStringLiteral("选择商品"));
    EXPECT_EQ(box->geometry().center(), root()->rect().center());

    const QPoint before = box->pos();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(250, 20));
    // Built by hand to look like a drag: a move event names no button of its own, so Qt::NoButton
    // comes first and the held left button goes into the buttons state. The global position is
    // worked out before the box moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(310, 60), header->mapToGlobal(QPointF(310, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(310, 60));
    // The pointer went from (250, 20) to (310, 60) in the header, so the box must shift by (60,
    // 40). The release must not add to that.
    EXPECT_EQ(box->pos() - before, QPoint(60, 40));

    QTest::mouseClick(find<QAbstractButton>("scaffoldClose"), Qt::LeftButton);
    EXPECT_FALSE(finish(task).isValid());
}

TEST_F(Dialogs, ScaffoldInPhoneLayoutWithoutFootSitsAtTheBottom)
{
    DialogEnv::setDesktopMode(false);
    auto *child = new QLabel(QStringLiteral("底部面板"));
    child->setFixedSize(400, 150);
    ScaffoldDialogArgs args;
    args.footFlex = 0;
    auto task = showScaffoldDialog(child, args);
    QApplication::processEvents();
    shot("scaffold_phone");
    auto *box = find<QWidget>("scaffoldDialog");
    ASSERT_NE(box, nullptr);
    // Maps the bottom edge of the box into root coordinates. For instance, a box 150 high in a
    // root 800 high must start at y = 650 for its edge to land on 800.
    EXPECT_EQ(box->mapTo(root(), QPoint(0, box->height())).y(), root()->height());
    tapBarrier();
    EXPECT_FALSE(finish(task).isValid());

    ScaffoldDialogArgs held;
    held.barrierDismissible = false;
    auto second = showScaffoldDialog(new QLabel(QStringLiteral("x")), held);
    tapBarrier();
    QApplication::processEvents();
    EXPECT_FALSE(second.isReady());
    // The barrier cannot close this one, so the route is closed directly, and its value reaches
    // the task unchanged.
    topRoute()->close(5);
    EXPECT_EQ(finish(second), QVariant(5));
}

// ---- loading and the missing root

TEST_F(Dialogs, LoadingBillIsOneToastUntilToastsAreDismissed)
{
    Toast::show(QStringLiteral("别的消息"));
    // A loading toast takes the place of whatever toasts are open. Of the three shown here only
    // the last is left, and the first handle reports that its own is gone.
    ToastHandle first = showLoadingBill();
    ToastHandle second = showLoadingBill();
    QApplication::processEvents();
    const auto toasts = ToastHost::toasts();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_FALSE(first.isShown());
    EXPECT_TRUE(second.isShown());
    // 1000 * 1000 is far longer than any test runs, so the toast ends by being dismissed, not by
    // timing out.
    EXPECT_EQ(ToastHost::durationOf(toasts.first()), 1000 * 1000);
    auto *loading = toasts.first()->findChild<LoadingDialog *>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->caption(), QStringLiteral("正在加载单据信息..."));
    EXPECT_EQ(toasts.first()->geometry().center(), root()->rect().center());
    QTest::qWait(currentTheme().dialog.toastFadeMs + 50);
    shot("loading");
    ToastHost::dismissAll();
    // Checked without running events in between: the handle must report the toast as gone right
    // after dismissAll().
    EXPECT_FALSE(second.isShown());
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    // A LoadingDialog created without arguments has a caption of its own, different from the one
    // showLoadingBill() gives it.
    EXPECT_EQ(LoadingDialog().caption(), QStringLiteral("请稍后..."));
}

TEST_F(Dialogs, LongTipsWrapAtTheMaximumWidth)
{
    TipsDialogArgs args;
    args.content = QString(60, QChar(0x5546)); // a long run of CJK text
    auto task = showTipsDialog(args);
    auto *content = find<QLabel>("tipsContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width(), 400);
    // Sixty characters without a space still wrap, as lines may break between CJK characters. A
    // height above two lines shows that the text really was broken and not clipped at 400.
    EXPECT_GT(content->height(), 2 * content->fontMetrics().height());
    key(Qt::Key_Escape);
    finish(task);
}

// Owns its root instead of using the fixture's, because the window has to be destroyed while the
// dialog is open.
TEST(DialogsWithClosingRoot, AnAwaitedDialogAnswersWhenItsWindowGoes)
{
    auto root = std::make_unique<QWidget>();
    root->resize(600, 400);
    root->show();
    DialogEnv::setRoot(root.get());
    auto task = showConfirmDialog(QStringLiteral("确认退出系统吗？"));
    EXPECT_FALSE(task.isReady());
    // Destroys the window and the dialog in it without any user answer; the task must still
    // complete, or its awaiter would be stuck.
    root.reset();
    // The wait is bounded and asserted, so a task that never completes fails here and does not
    // hang in waitFor() below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 2000));
    EXPECT_FALSE(QCoro::waitFor(std::move(task)));
}

// With no root there is nowhere to show a dialog, so each call must complete by itself with its
// dismissed answer, and waitFor() returns without any input.
TEST(DialogsWithoutRoot, AnswerAsDismissed)
{
    DialogEnv::setRoot(nullptr);
    EXPECT_FALSE(QCoro::waitFor(showTipsDialog()).isValid());
    EXPECT_FALSE(QCoro::waitFor(showConfirmDialog(QStringLiteral("?"))));
    EXPECT_FALSE(QCoro::waitFor(showCertainDialog(QStringLiteral("?"))));
    EXPECT_EQ(QCoro::waitFor(showInputDialog(QStringLiteral("?"))), std::nullopt);
    // The QPointer turns null when the label is deleted. That proves showCustomDialog() disposes
    // of the child it was given even when it shows nothing.
    QPointer<QLabel> child = new QLabel;
    EXPECT_FALSE(QCoro::waitFor(showCustomDialog(child)).isValid());
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(showLoadingBill().isShown());
}

} // namespace
