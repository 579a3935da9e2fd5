/*
 * Drives the real picture dialog over the work area of the template editor fixture and checks what
 * it answers. The coroutine started by open() stays suspended in showTemplatePictureDialog while a
 * test types or clicks, then stores the answer in the fixture. The tests therefore wait with
 * EXPECT_EVENTUALLY before they read it.
 */
#include "print/template/template_editor_fixture.h"
#include "print/template/template_picture_dialog.h"
#include "widgets/dialog/custom_dialog.h"

#include <QLineEdit>

#include <qcoro/qcorotask.h>

#include <optional>

namespace {

class TemplatePictureDialogTest : public TemplateEditorFixture
{
protected:
    // Opens the dialog with one action and the start text; the answer lands in `choice`.
    void open(const QString &text)
    {
        choice.reset();
        taps = 0;
        // The dialog is still open when open() returns, so self and start are parameters, which
        // the coroutine frame keeps; captures would go away with this local lambda.
        auto run = [](TemplatePictureDialogTest *self, QString start) -> QCoro::Task<void> {
            self->choice = co_await showTemplatePictureDialog(
                {{QStringLiteral("直接上传本机图片"), QString(), [self] { ++self->taps; }}}, start);
        };
        run(this, text);
        EXPECT_EVENTUALLY(topRoute() != nullptr && topRoute()->findChild<QLineEdit *>() != nullptr);
    }

    QLineEdit *field() const { return topRoute() ? topRoute()->findChild<QLineEdit *>() : nullptr; }

    std::optional<TemplatePictureChoice> choice;
    int taps = 0;
};

TEST_F(TemplatePictureDialogTest, TheConfirmationMakesACodeOfATextOnly)
{
    struct Case
    {
        const char *name;
        QString typed;
        bool confirmed;
    };
    // The blank case answers confirmed = false yet still hands back its two spaces, so the text
    // alone does not tell the outcomes apart.
    for (const Case &c : {Case{"text", QStringLiteral("https://shop.example/1"), true}, Case{"blank", QStringLiteral("  "), false}}) {
        SCOPED_TRACE(c.name);
        open(QString());
        ASSERT_TRUE(field());
        field()->setFocus();
        QTest::keyClicks(field(), c.typed);
        confirmTop();
        EXPECT_EVENTUALLY(choice.has_value());
        EXPECT_EQ(choice->confirmed, c.confirmed);
        EXPECT_EQ(choice->text, c.typed);
        EXPECT_EQ(taps, 0);
    }
}

TEST_F(TemplatePictureDialogTest, AnActionClosesTheDialogBeforeItRunsAndTheTextIsKept)
{
    open(QStringLiteral("上次的网址"));
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text(), "上次的网址");
    shot(m_window.get(), QStringLiteral("template_picture_dialog"));
    auto *action = topRoute()->findChild<QWidget *>(QStringLiteral("templatePictureAction"));
    click(action);
    EXPECT_EVENTUALLY(choice.has_value() && taps == 1);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_FALSE(choice->confirmed);
    EXPECT_EQ(choice->text, "上次的网址");
}

} // namespace
