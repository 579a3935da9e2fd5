/*
 * Builds the dialog's body by hand, a button for each action and then a text field, and suspends
 * until the confirm dialog around it has ended. There are two ways out: an action button pops the
 * dialog and leaves its callback to the event loop, while the confirm button is read from the
 * dialog's answer. The typed text travels in shared storage, because the field may be gone when
 * the coroutine resumes.
 */
#include "print/template/template_picture_dialog.h"

#include "print/print_widgets.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kBodyWidth = 300;
constexpr int kButtonHeight = 40;
constexpr qreal kTextSize = 14.2;
constexpr qreal kNoteSize = 12;

} // namespace

// Both parameters are taken by value because the coroutine suspends: the copies live in its frame
// for as long as it runs.
QCoro::Task<TemplatePictureChoice> showTemplatePictureDialog(QList<TemplatePictureAction> actions, QString text)
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("templatePictureDialog"));
    body->setFixedWidth(kBodyWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);
    // Filled from the field while it lives, so the last text survives the dialog.
    auto last = std::make_shared<QString>(text);
    for (const TemplatePictureAction &action : std::as_const(actions)) {
        ExButton::Params p;
        p.text = action.text;
        p.style = TST::primary().withColor(Qt::white);
        p.color = theme.primary;
        p.borderColor = theme.primary;
        p.height = kButtonHeight;
        // Copied out of the list, since the tap handler and the timer's callback each need a
        // callable of their own; the button that held the handler may already be destroyed when
        // the timer fires.
        auto onTap = action.onTap;
        QPointer<QWidget> inside(body);
        p.onPressed = [inside, onTap] {
            if (inside)
                popDialog(inside);
            // The picker starts once the dialog has gone, so it never opens over it.
            if (onTap)
                QTimer::singleShot(0, [onTap] { onTap(); });
        };
        auto *button = new ExButton(std::move(p));
        button->setObjectName(QStringLiteral("templatePictureAction"));
        column->addWidget(button);
        if (!action.note.isEmpty()) {
            QLabel *note = plainLabel(action.note, kNoteSize, PrintDrawStyle::screen().selectedColor);
            note->setAlignment(Qt::AlignCenter);
            column->addWidget(note);
        }
    }
    TextEditor::Params field;
    field.initialText = text;
    field.hintText = tt(QStringLiteral("输入网址等,保存后生成二维码"));
    field.textAlign = Qt::AlignCenter;
    field.height = kButtonHeight;
    field.borderColor = theme.page.secondaryText;
    // last starts as the initial text, so a dialog closed without typing still gives that text
    // back.
    field.onChange = [last](const QString &t) { *last = t; };
    auto *editor = new TextEditor(std::move(field));
    editor->setObjectName(QStringLiteral("templateQrText"));
    column->addWidget(editor);
    QLabel *message = plainLabel(QString(), kTextSize, theme.page.text);
    const QVariant answer = co_await showConfirmContentDialog(message, body);
    TemplatePictureChoice choice;
    choice.text = *last;
    // Blank text cancels the confirmation but is still returned untrimmed: confirming "  " gives
    // confirmed false and text "  ".
    choice.confirmed = answer.isValid() && answer.toBool() && !last->trimmed().isEmpty();
    co_return choice;
}
