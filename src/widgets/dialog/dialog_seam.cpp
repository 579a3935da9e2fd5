/*
 * Fills the function slots of uiSeam() with the real dialogs, toasts, pickers and routes, so that
 * callers pass plain values and need no widgets. installDialogSeam sets the root window the
 * dialogs open over, then assigns the slots. Where options need translating, a slot calls one of
 * the coroutines above it, which turns them into the dialog's own arguments and awaits the answer;
 * the simpler slots forward directly. Messages that the plain dialogs cannot draw are first built
 * as widgets and handed over to the dialog.
 */
#include "widgets/dialog/dialog_seam.h"

#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/choice_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/progress_box.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/super_selector.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The seam's members take their texts by reference; each coroutine below copies them into its
// own frame before its first suspension.
// A marked message is drawn by the dialog's content widget: the plain dialog shows its text as
// it is. The widget is the whole content, so the dialog then closes by a tap outside.
QWidget *markedTips(const QString &message, const UiTipsOptions &options)
{
    const auto &s = currentTheme().dialog;
    const QList<MarkerText> markers{MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, s.primary})};
    SuperRichText::Options textOptions;
    textOptions.style.size = 14.2;
    textOptions.textAlign = options.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    // Text can be selected in the left-aligned form only; the centred form is a bare message.
    textOptions.selectable = !options.centred;
    auto *text = new SuperRichText(markers, message, textOptions);
    text->setObjectName(QStringLiteral("tipsMarkedText"));
    // The box hugs short text and stops at 350: an ideal width of 200 gives 202, one of 400 gives
    // 350.
    text->setFixedWidth(qMin(text->idealWidth() + 2, 350));
    // The centred form returns before a title is made, so options.title has no effect there.
    if (options.centred)
        return Layouting::Column{Layouting::Margins{24, 20, 24, 20}, text}.emerge();
    auto *title = plainLabel(options.title.value_or(tt(QStringLiteral("提示"))), 14.2, {}, QFont::Bold);
    title->setObjectName(QStringLiteral("tipsTitle"));
    title->setAlignment(Qt::AlignCenter);
    using namespace Layouting;
    return Column{Margins{24, 14, 24, 20}, title, Space{10}, text}.emerge();
}

QCoro::Task<void> tipsThroughSeam(QString message, UiTipsOptions options)
{
    TipsDialogArgs args;
    // With a text widget the title and content of args stay unset, because markedTips has already
    // put both into the widget. The other branch may move out of message and options, since this
    // frame owns its copies.
    if (options.centred || options.marked) {
        args.textWidget = markedTips(message, options);
    } else {
        args.title = std::move(options.title);
        args.content = std::move(message);
    }
    // The answer is dropped: the caller learns that the tips closed, not how.
    co_await showTipsDialog(std::move(args));
}

// A question under a heading, or with parts in colours of their own: the plain question dialog
// has neither, so its message is built here.
QWidget *headedQuestion(const QString &message, const UiConfirmOptions &options)
{
    const auto &s = currentTheme().dialog;
    QList<MarkerText> markers;
    for (const UiTextMark &mark : options.marks)
        markers.append(MarkerText(mark.marker, RichTextStyle{std::nullopt, 700, QColor::fromRgba(mark.argb)}));
    // The "┋" marker is added only when the caller gives no marks of its own. A question that has
    // just a title therefore still honours "┋", while one with marks treats it as ordinary text.
    if (markers.isEmpty())
        markers.append(MarkerText(QStringLiteral("┋"), RichTextStyle{12, std::nullopt, std::nullopt}));
    SuperRichText::Options textOptions;
    textOptions.style.size = 14.2;
    textOptions.textAlign = Qt::AlignHCenter;
    auto *text = new SuperRichText(markers, message, textOptions);
    text->setObjectName(QStringLiteral("confirmMessage"));
    text->setFixedWidth(qMin(text->idealWidth() + 2, 350));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Without a title no label is added, so the column leaves no gap of 10 above the message.
    if (!options.title.isEmpty()) {
        QLabel *title = plainLabel(options.title, 16, s.text, QFont::Bold);
        title->setObjectName(QStringLiteral("confirmTitle"));
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
    }
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

QCoro::Task<bool> confirmThroughSeam(QString message, UiConfirmOptions options)
{
    ConfirmDialogArgs args;
    // An empty title means "not given": the optional stays unset and the dialog keeps its own
    // button text instead of showing a blank button.
    if (!options.confirmTitle.isEmpty())
        args.confirmTitle = options.confirmTitle;
    if (!options.cancelTitle.isEmpty())
        args.cancelTitle = options.cancelTitle;
    args.defOk = options.defOk;
    args.barrierDismissible = options.barrierDismissible;
    if (options.leftAligned)
        args.textAlign = Qt::AlignLeft;
    // The plain dialog builds its own message, so it serves whenever there is neither a heading
    // nor a mark. Both ways end in the same bool.
    if (options.title.isEmpty() && options.marks.isEmpty())
        co_return co_await showConfirmDialog(std::move(message), std::move(args));
    // There is no body, so the message widget is all the content. The answer can be true, false or
    // invalid when dismissed; the last two both become false, so a dismissal never counts as
    // consent.
    const QVariant answer = co_await showConfirmContentDialog(headedQuestion(message, options), nullptr, std::move(args));
    co_return answer.isValid() && answer.toBool();
}

QCoro::Task<bool> certainThroughSeam(QString message)
{
    co_return co_await showCertainDialog(std::move(message));
}

QCoro::Task<std::optional<QString>> inputThroughSeam(QString title, UiInputOptions options)
{
    InputDialogArgs args;
    args.iniValue = options.iniValue;
    args.maxLength = options.maxLength;
    args.maxLines = options.maxLines;
    args.check = options.check;
    if (options.decimalPlaces)
        args.decimalPlaces = options.decimalPlaces;
    // Text leaves keyboardType unset, so the input dialog chooses for itself. The other cases
    // differ in the flags passed to number: none for whole numbers, the first for decimals, both
    // for signed decimals.
    switch (options.keyboard) {
    case UiInputOptions::Keyboard::Text:
        break;
    case UiInputOptions::Keyboard::Number:
        args.keyboardType = KeyboardType::number();
        break;
    case UiInputOptions::Keyboard::Decimal:
        args.keyboardType = KeyboardType::number(true);
        break;
    case UiInputOptions::Keyboard::SignedDecimal:
        args.keyboardType = KeyboardType::number(true, true);
        break;
    }
    co_return co_await showInputDialog(std::move(title), std::move(args));
}

// The builder lives in this frame for as long as its dialog runs.
QCoro::Task<QVariant> namedDialogThroughSeam(NamedDialogBuilder dialog, QVariant arguments)
{
    // Returning the builder's task straight from the slot's lambda would destroy the builder when
    // the lambda returns, while its dialog may still be running.
    co_return co_await dialog(std::move(arguments));
}

// On the desktop a screen asked for by a model floats over the main window, so that the value it
// closes with reaches the model awaiting it (a tab would answer at once).
QCoro::Task<QVariant> floatingRouteThroughSeam(QString name, QVariant arguments)
{
    // The arguments are used twice: the builder reads them here, and they are moved on only in the
    // last statement. Moving them earlier would leave one of the two without them.
    QWidget *screen = Routes::inst().buildNamed(name, arguments);
    // When no screen is built for the name, the caller gets "no value" at once instead of waiting
    // for a window that never opens.
    if (!screen)
        co_return QVariant();
    co_return co_await Routes::inst().to(screen, {.arguments = std::move(arguments)});
}

// The extensions as the picker's filter, "XLS, XLSX (*.xls,*.xlsx)".
QCoro::Task<std::optional<QString>> pickFileThroughSeam(QString title, QStringList extensions)
{
    // Both lists grow in step, one entry per extension: "csv" adds "CSV" to kinds and "*.csv" to
    // patterns. An empty list gives an empty filter rather than a stray pair of brackets.
    QStringList kinds;
    QStringList patterns;
    for (const QString &extension : extensions) {
        kinds << extension.toUpper();
        patterns << QStringLiteral("*.") + extension;
    }
    const QString filter = patterns.isEmpty() ? QString()
                                              : kinds.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                                                    patterns.join(u',') + u')';
    co_return co_await MediaPicker::selectFile(filter, title);
}

} // namespace

void installDialogSeam(QWidget *root)
{
    // DialogRoute::open looks the root up each time a dialog opens, and without one the dialogs
    // answer as if dismissed, so this has to run before the first dialog is asked for.
    DialogEnv::setRoot(root);
    UiSeam &seam = uiSeam();
    seam.toast = [](const QString &message, int durationMs) {
        ToastOptions options;
        options.durationMs = durationMs;
        Toast::show(message, options);
    };
    seam.toastAtTop = [](const QString &message, int durationMs) {
        ToastOptions options;
        options.durationMs = durationMs;
        options.position = ToastPosition::Top;
        Toast::show(message, options);
    };
    // This lambda and those like it are plain functions that call a coroutine taking its
    // parameters by value. Were the lambda itself a coroutine, its reference parameters could
    // dangle after the first suspension.
    seam.showTips = [](const QString &message, const UiTipsOptions &options) {
        return tipsThroughSeam(message, options);
    };
    seam.confirm = [](const QString &message, const UiConfirmOptions &options) {
        return confirmThroughSeam(message, options);
    };
    seam.certain = [](const QString &message) { return certainThroughSeam(message); };
    seam.input = [](const QString &title, const UiInputOptions &options) { return inputThroughSeam(title, options); };
    // The toast handle is dropped, so the waiting box is closed through dismissToasts, which takes
    // down every other toast as well.
    seam.showLoading = [](const QString &message) { showLoadingBill(message); };
    seam.dismissToasts = [] { ToastHost::dismissAll(); };
    // A named dialog first, then a screen of that name: a floating window on the desktop, a
    // pushed page on the phone.
    seam.openRoute = [](const QString &name, const QVariant &arguments) {
        // An empty builder means no dialog has that name. A registered dialog wins over a screen
        // of the same name in both layouts.
        if (NamedDialogBuilder dialog = DialogRegistry::find(name))
            return namedDialogThroughSeam(std::move(dialog), arguments);
        if (ENV::desktopMode)
            return floatingRouteThroughSeam(name, arguments);
        return Routes::inst().toNamed(name, arguments);
    };
    seam.select = [](const UiSelectorOptions &options) { return SuperSelector::select(options); };
    // The three progress slots pass no handle to one another, so callers cannot address one box
    // among several.
    seam.openProgress = [](const UiProgressOptions &options) { return ProgressBox::open(options); };
    seam.setProgress = [](int value, const QString &message) { ProgressBox::set(value, message); };
    seam.closeProgress = [] { ProgressBox::close(); };
    seam.choose = [](const QString &title, const QList<UiChoice> &choices) {
        return ChoiceDialog::choose(title, choices);
    };
    seam.pickFile = [](const QString &title, const QStringList &extensions) {
        // The references are copied into the coroutine's frame by this call, so the caller's title
        // and list need not outlive it.
        return pickFileThroughSeam(title, extensions);
    };
}
