/*
 * Shows the message of a failed phone printer with two buttons and hands the user's choice back to
 * whoever opened the dialog. printFailDialog builds the content and waits in showCustomDialog; a
 * press on either button calls popDialog with that button's answer, which ends the wait and
 * becomes the result. The dialog is opened by name, so installPrintFailDialog has to run before
 * the first opening.
 */
#include "print/print_fail_dialog.h"

#include "services/mobile_printer.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVariantMap>

namespace {

// Shared by the message and both buttons, so that their edges line up.
constexpr int kWidth = 260;
constexpr int kButtonHeight = 40;

ExButton *choiceButton(QWidget *content, const QString &text, bool answer, bool filled)
{
    const auto &s = currentTheme().dialog;
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{14.2, filled ? QFont::Bold : QFont::Normal, filled ? s.onPrimary : s.text};
    p.color = filled ? s.primary : s.canvas;
    p.borderColor = filled ? s.primary : s.divider;
    p.radius = 8;
    p.height = kButtonHeight;
    p.width = kWidth;
    // The press handler may outlive the content, so it holds a guarded pointer and does nothing
    // once the content is gone.
    QPointer<QWidget> inside(content);
    p.onPressed = [inside, answer] {
        if (inside)
            popDialog(inside, answer);
    };
    return new ExButton(std::move(p));
}

} // namespace

QCoro::Task<QVariant> printFailDialog(QVariant arguments)
{
    // Arguments without a message give an empty text; the buttons still work.
    const QString message = arguments.toMap().value(QStringLiteral("message")).toString();
    const auto &s = currentTheme().dialog;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("printFailDialog"));
    auto *text = plainLabel(message, 15, s.text);
    text->setObjectName(QStringLiteral("printFailMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFixedWidth(kWidth);
    auto *scan = choiceButton(content, tt(QStringLiteral("扫描新的打印机")), true, true);
    scan->setObjectName(QStringLiteral("printFailScan"));
    auto *quit = choiceButton(content, tt(QStringLiteral("退出")), false, false);
    quit->setObjectName(QStringLiteral("printFailExit"));
    using namespace Layouting;
    Column{Margins{20, 24, 20, 20}, text, Space{24}, scan, Space{12}, quit}.attachTo(content);
    // With the barrier closed to taps, the caller gets an answer from one of the buttons.
    co_return co_await showCustomDialog(content, {.barrierDismissible = false});
}

void installPrintFailDialog()
{
    DialogRegistry::add(MobilePrinter::failDialogName.toString(), printFailDialog);
}
