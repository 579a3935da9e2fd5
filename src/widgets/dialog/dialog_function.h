#pragma once

#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QMargins>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The few ways every screen talks to the user. Each opens over the root window and completes
// when its dialog closes; widgets handed in become the dialog's. Without a root window a dialog
// answers as if dismissed. A result QVariant that is invalid stands for "no value".

struct TipsDialogArgs
{
    bool barrierDismissible = true;
    std::optional<QString> buttonTitle; // none: "确定"
    std::optional<QString> content;     // none: empty
    int maxWidth = 400;
    QWidget *textWidget = nullptr; // the whole content when given
    std::optional<QString> title;  // none: "提示"
};
// true after the button; no value when dismissed; with textWidget, what that content closes with
// (popDialog).
QCoro::Task<QVariant> showTipsDialog(TipsDialogArgs args = {});

struct ConfirmDialogArgs
{
    bool barrierDismissible = true;
    std::optional<QString> cancelTitle;
    std::optional<QString> confirmTitle;
    bool defOk = true;
    std::function<void()> onConfirm;
    std::optional<RichTextStyle> style; // none: size 14.2
    Qt::Alignment textAlign = Qt::AlignHCenter;
};
// A question ("┋" marks a highlighted part); false unless confirmed.
QCoro::Task<bool> showConfirmDialog(QString message, ConfirmDialogArgs args = {});

// A confirmation around the caller's own widgets: message above (none: an empty title area) and
// body under it, both becoming the dialog's. Answers true after the confirm button, false after the
// cancel button, no value when dismissed, or what a widget of the body closed it with (popDialog).
QCoro::Task<QVariant> showConfirmContentDialog(QWidget *message, QWidget *body, ConfirmDialogArgs args = {});

// A message with one button; true after the button, false when closed any other way.
QCoro::Task<bool> showCertainDialog(QString message);

struct InputDialogArgs
{
    bool autoSelection = true;
    QWidget *bottomWidget = nullptr;
    bool continueInput = false;
    Qt::Alignment crossAxisAlignment = Qt::AlignHCenter; // Qt::AlignLeft aligns rows to the start
    std::optional<int> decimalPlaces;                    // none: 4
    bool enablePaste = true;
    QString iniValue;
    std::optional<QList<InputFilter>> inputFormatters;
    std::optional<KeyboardType> keyboardType;
    int maxLength = 50;
    int maxLines = 1;
    std::function<void(const QString &)> onOk;
    // Checks an entry at "确定" (or Enter): the empty text takes it; a message refuses it, and the
    // dialog stays open with the entry and the message under the field.
    std::function<QString(const QString &)> check;
    QWidget *subTitle = nullptr;
    Qt::Alignment textAlign = Qt::AlignHCenter;
};
// The text at "确定" (or Enter), no value after "取消". With continueInput every entry goes to
// onOk and the dialog stays until "取消".
QCoro::Task<std::optional<QString>> showInputDialog(QWidget *header, InputDialogArgs args = {});
// The same with a title text as the header.
QCoro::Task<std::optional<QString>> showInputDialog(QString title, InputDialogArgs args = {});

struct CustomDialogArgs
{
    bool barrierDismissible = true;
    std::optional<QMargins> insetPadding; // none: 30 horizontal, 20 vertical
};
// Any content in a plain rounded dialog; completes with what the content closes it with.
QCoro::Task<QVariant> showCustomDialog(QWidget *child, CustomDialogArgs args = {});

struct ScaffoldDialogArgs
{
    QList<QWidget *> actions;
    bool barrierDismissible = true;
    int footFlex = 1;
    std::optional<int> height;
    std::optional<bool> resizeToAvoidBottomInset;
    std::optional<QString> title;
    std::optional<int> width;
};
// Any content as a floating panel (desktop layout, with a draggable titled header when a title
// is given) or as a panel over a dimmed page (phone layout).
QCoro::Task<QVariant> showScaffoldDialog(QWidget *child, ScaffoldDialogArgs args = {});

// In the desktop layout, dragging `handle` (a widget of a scaffold dialog's content, such as its
// own title) moves the floating panel as the titled header does; elsewhere it does nothing.
void makeScaffoldDragHandle(QWidget *handle);

// The waiting box (message, or "正在加载单据信息..." when empty) as a toast in the middle,
// replacing every other toast; the screen that opens next closes it by dismissing all toasts.
ToastHandle showLoadingBill(const QString &message = QString());
