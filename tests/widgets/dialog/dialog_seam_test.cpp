/*
 * Calls the ui* functions that lower layers use and checks that they end in the real dialogs,
 * toasts and file pick. Once installDialogSeam() has filled the global seam, each call turns its
 * Ui*Options into widgets that the tests find by name and answer with input. Both uiSeam() and
 * fileDialogSeam() are global state, so what a test puts there is reset afterwards. Without that,
 * lambdas bound to a finished test would stay reachable.
 */
#include "widgets/dialog/dialog_seam.h"

#include "support/eventually.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class DialogSeam : public UiRootFixture
{
protected:
    // The order matters: the base call comes first because installDialogSeam() needs root().
    // toLogin is set before the install, so a test can tell whether the install left it in place.
    void SetUp() override
    {
        UiRootFixture::SetUp();
        uiSeam().toLogin = [this] { ++m_toLogin; };
        installDialogSeam(root());
    }
    void TearDown() override
    {
        // Drops the toLogin lambda, which holds this fixture's pointer, along with the installed
        // dialog functions before the root is torn down.
        uiSeam() = UiSeam();
        UiRootFixture::TearDown();
    }
    int m_toLogin = 0;
};

TEST_F(DialogSeam, LowerLayersReachTheRealDialogs)
{
    UiConfirmOptions options;
    options.confirmTitle = QStringLiteral("删除");
    options.defOk = false;
    auto confirm = uiConfirm(QStringLiteral("删除这张单据吗？"), options);
    auto *dialog = find<ConfirmDialog>("confirmDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("删除"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("放弃"));
    // defOk is false, so Enter presses cancel and the answer is false. This shows that the option
    // survives the way through the seam.
    key(Qt::Key_Return);
    EXPECT_FALSE(finish(confirm));

    UiInputOptions number;
    number.keyboard = UiInputOptions::Keyboard::Decimal;
    number.decimalPlaces = 1;
    auto input = uiInput(QStringLiteral("单价"), number);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.25"));
    key(Qt::Key_Return);
    // One decimal place allowed: the 5 of 3.25 is refused as it is typed, which leaves 3.2.
    EXPECT_EQ(finish(input), std::optional<QString>(QStringLiteral("3.2")));

    auto tips = uiTips(QStringLiteral("为保证你的数据安全，请重新登录系统"));
    auto *content = find<QLabel>("tipsContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), QStringLiteral("为保证你的数据安全，请重新登录系统"));
    QTest::mouseClick(find<DialogButton>("tipsButton"), Qt::LeftButton);
    finish(tips);

    uiToast(QStringLiteral("连接超时！请返回重试"), 5000);
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 5000);
    uiShowLoading();
    // Still one, as the loading box replaced the toast shown just before it.
    EXPECT_EQ(ToastHost::toasts().size(), 1);
    uiDismissToasts();
    EXPECT_TRUE(ToastHost::toasts().isEmpty());

    // The navigation member is not the dialogs' to replace.
    uiSeam().toLogin();
    EXPECT_EQ(m_toLogin, 1);
}

// An entry the caller's check refuses keeps the input open with what was typed and the reason
// under the field, for Enter and for "确定" alike; a corrected entry is answered.
TEST_F(DialogSeam, ARefusedEntryKeepsTheInputOpen)
{
    UiInputOptions price;
    price.iniValue = QStringLiteral("2.5");
    // Returns the reason for a refusal, and an empty string means the entry is accepted. The
    // comparison and the || bind tighter than the ?:, so both "2.5" and an empty text get the
    // message, while "3" passes.
    price.check = [](const QString &text) {
        return text == QLatin1String("2.5") || text.isEmpty() ? QStringLiteral("请输入新的单价") : QString();
    };
    auto input = uiInput(QStringLiteral("单价"), price);
    QApplication::processEvents();
    auto *field = find<TextEditor>("inputField");
    ASSERT_NE(field, nullptr);
    auto *refusal = find<QLabel>("inputError");
    ASSERT_NE(refusal, nullptr);
    // The label exists from the start and stays hidden until an entry is refused.
    EXPECT_FALSE(refusal->isVisible());

    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(input.isReady());
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), QStringLiteral("请输入新的单价"));
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));
    EXPECT_EVENTUALLY(topRoute() && !topRoute()->graphicsEffect()); // faded in
    shot(QStringLiteral("input_refused"));

    // The text is still selected, so one Backspace removes all of "2.5". The empty field is then
    // refused too, this time through the button.
    key(Qt::Key_Backspace);
    QTest::mouseClick(find<DialogButton>("inputOk"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(input.isReady());
    EXPECT_EQ(field->text(), QString());

    // Puts the focus back into the field first, since the keys below are sent to whichever widget
    // has it.
    field->focusField();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    key(Qt::Key_Return);
    EXPECT_EQ(finish(input), std::optional<QString>(QStringLiteral("3")));
}

// A question with a heading and parts in two colours of their own (the merge of two partners):
// the heading above, each marker's parts apart, the marks not shown, Enter confirming.
TEST_F(DialogSeam, AHeadedQuestionKeepsItsTwoHighlights)
{
    UiConfirmOptions options;
    options.title = QStringLiteral("客户资料合并");
    // The position in this list is the number that a span carries as its marker: 0 for ┋ and 1 for
    // ‡.
    options.marks = {UiTextMark{QStringLiteral("┋"), 0xFFFF719F}, UiTextMark{QStringLiteral("‡"), 0xFFEEA300}};
    auto confirm = uiConfirm(QStringLiteral("确认将┋【甲】的资料删除？┋\n同时将其资料并入到‡【乙】‡？"), options);
    ASSERT_NE(find<QLabel>("confirmTitle"), nullptr);
    EXPECT_EQ(find<QLabel>("confirmTitle")->text(), QStringLiteral("客户资料合并"));
    auto *text = find<SuperRichText>("confirmMessage");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), QStringLiteral("确认将【甲】的资料删除？\n同时将其资料并入到【乙】？"));
    QStringList first, second;
    // Collects the highlighted parts by marker. Text outside the pairs, such as 确认将, must turn up
    // in neither list, and the two kinds must not mix.
    for (const MarkedSpan &span : text->spans()) {
        if (span.marker == 0)
            first << span.text;
        if (span.marker == 1)
            second << span.text;
    }
    EXPECT_EQ(first, QStringList{QStringLiteral("【甲】的资料删除？")});
    EXPECT_EQ(second, QStringList{QStringLiteral("【乙】")});
    shot(QStringLiteral("confirm_headed"));
    key(Qt::Key_Return);
    EXPECT_TRUE(finish(confirm));
}

TEST_F(DialogSeam, TipsShowTheirTitleAndMarkedText)
{
    UiTipsOptions titled;
    titled.title = QStringLiteral("合并转换成功！");
    auto plain = uiTips(QStringLiteral("生成销售单，编号：X1"), titled);
    ASSERT_NE(find<QLabel>("tipsTitle"), nullptr);
    EXPECT_EQ(find<QLabel>("tipsTitle")->text(), QStringLiteral("合并转换成功！"));
    EXPECT_EQ(find<QLabel>("tipsContent")->text(), QStringLiteral("生成销售单，编号：X1"));
    QTest::mouseClick(find<DialogButton>("tipsButton"), Qt::LeftButton);
    finish(plain);

    // A message with its own heading: centred, the marks drawn as a highlight and not shown.
    UiTipsOptions centred;
    // Centred text gets its marks interpreted without marked being set, and has no separate title:
    // the heading is part of the message.
    centred.centred = true;
    auto heading = uiTips(QStringLiteral("┋提示┋\n\n你选择的单据都无需发货处理。\n"), centred);
    auto *text = find<SuperRichText>("tipsMarkedText");
    ASSERT_NE(text, nullptr);
    shot(QStringLiteral("tips_centred"));
    EXPECT_EQ(text->plainText(), QStringLiteral("提示\n\n你选择的单据都无需发货处理。\n"));
    QStringList highlighted;
    for (const MarkedSpan &span : text->spans()) {
        if (span.marker == 0)
            highlighted << span.text;
    }
    EXPECT_EQ(highlighted, QStringList{QStringLiteral("提示")});
    // Looked up while this dialog is open, so it shows that the title label is missing and not
    // merely empty.
    EXPECT_EQ(find<QLabel>("tipsTitle"), nullptr);
    tapBarrier();
    finish(heading);

    UiTipsOptions marked;
    // Marked alone keeps the usual layout: the default title 提示 stays, and the message goes into
    // the rich text widget.
    marked.marked = true;
    auto failure = uiTips(QStringLiteral("批量处理失败!，\n\n┋库存不足┋\n\n请打开单据进行下单处理..."), marked);
    ASSERT_NE(find<QLabel>("tipsTitle"), nullptr);
    EXPECT_EQ(find<QLabel>("tipsTitle")->text(), QStringLiteral("提示"));
    ASSERT_NE(find<SuperRichText>("tipsMarkedText"), nullptr);
    EXPECT_EQ(find<SuperRichText>("tipsMarkedText")->plainText(),
              QStringLiteral("批量处理失败!，\n\n库存不足\n\n请打开单据进行下单处理..."));
    shot(QStringLiteral("tips_marked"));
    tapBarrier();
    finish(failure);
}

} // namespace

namespace {

// The file pick of the layers below goes to the system's dialog with the extensions as its filter;
// a cancelled dialog answers none.
TEST_F(DialogSeam, AFilePickAsksTheSystemDialogForTheExtensions)
{
    QStringList asked;
    // One answer for each expected call, taken from the front: a path first, then an empty list
    // that stands for a cancelled dialog.
    QList<QStringList> answers{{QStringLiteral("/tmp/partners.xlsx")}, {}};
    // A coroutine lambda reads its captures through the closure object, which therefore has to
    // outlive the coroutine; the seam holds it until both picks are finished. The parameters are
    // taken by value, so they live in the coroutine's own frame.
    fileDialogSeam().openFiles = [&](QString title, QString filter, bool multiple) -> QCoro::Task<QStringList> {
        asked << title + u'|' + filter + u'|' + (multiple ? u'm' : u'1');
        co_return answers.takeFirst();
    };
    auto picked = uiPickFile(QStringLiteral("选择文件"), {QStringLiteral("xls"), QStringLiteral("xlsx")});
    EXPECT_EQ(finish(picked), std::optional<QString>(QStringLiteral("/tmp/partners.xlsx")));
    auto cancelled = uiPickFile(QString(), {QStringLiteral("xlsx")});
    EXPECT_EQ(finish(cancelled), std::nullopt);
    // Put back before the captured locals go out of scope, as the stored lambda refers to them.
    fileDialogSeam() = FileDialogSeam{};
    // The filter is made from the extensions: upper case names joined by a comma and a space, then
    // the patterns joined by a comma. The 1 at the end records that a single file was asked for.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("选择文件|XLS, XLSX (*.xls,*.xlsx)|1"), QStringLiteral("|XLSX (*.xlsx)|1")}));
}

// The waiting box shows the message it was given, the loading bill's own without one.
TEST_F(DialogSeam, TheWaitingBoxShowsItsMessage)
{
    const struct
    {
        QString given, shown;
    } cases[] = {{QString(), QStringLiteral("正在加载单据信息...")},
                 {QStringLiteral("正在导入数据，请稍后"), QStringLiteral("正在导入数据，请稍后")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        uiShowLoading(c.given);
        ASSERT_EQ(ToastHost::toasts().size(), 1);
        // The toast may be the LoadingDialog itself or a wrapper around it. findChild() searches
        // descendants only, so the toast is tested first.
        QWidget *toast = ToastHost::toasts().first();
        auto *box = qobject_cast<LoadingDialog *>(toast) ? qobject_cast<LoadingDialog *>(toast)
                                                         : toast->findChild<LoadingDialog *>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption(), c.shown);
        // Clears the toast, so that the next round starts from none and its count of one is its
        // own.
        uiDismissToasts();
        EXPECT_TRUE(ToastHost::toasts().isEmpty());
    }
}

} // namespace
