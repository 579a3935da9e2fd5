#include "widgets/dialog/dialog_seam.h"

#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class DialogSeam : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        uiSeam().toLogin = [this] { ++m_toLogin; };
        installDialogSeam(root());
    }
    void TearDown() override
    {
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
    key(Qt::Key_Return);
    EXPECT_FALSE(finish(confirm));

    UiInputOptions number;
    number.keyboard = UiInputOptions::Keyboard::Decimal;
    number.decimalPlaces = 1;
    auto input = uiInput(QStringLiteral("单价"), number);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.25"));
    key(Qt::Key_Return);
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
    EXPECT_EQ(ToastHost::toasts().size(), 1);
    uiDismissToasts();
    EXPECT_TRUE(ToastHost::toasts().isEmpty());

    // The navigation member is not the dialogs' to replace.
    uiSeam().toLogin();
    EXPECT_EQ(m_toLogin, 1);
}

} // namespace
