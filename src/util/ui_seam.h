#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "util/json.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// A marker of a question's emphasised parts and their colour (0xAARRGGBB); the parts are bold.
struct UiTextMark
{
    QString marker;
    quint32 argb = 0;
};

// What a confirmation asks for; an empty button title means the dialog's own ("确定", "放弃").
struct UiConfirmOptions
{
    QString confirmTitle;
    QString cancelTitle;
    bool defOk = true;
    bool barrierDismissible = true;
    QString title;           // a bold heading over the question; none when empty
    QList<UiTextMark> marks; // none: "┋" parts in the dialog's own small style
    bool leftAligned = false; // a long question reads better from the left
};

// What a text input asks for.
struct UiInputOptions
{
    enum class Keyboard
    {
        Text,
        Number,        // digits keyboard, no filter
        Decimal,       // numbers with a decimal part
        SignedDecimal, // numbers that may be negative
    };
    QString iniValue;
    Keyboard keyboard = Keyboard::Text;
    std::optional<int> decimalPlaces; // none: 4
    int maxLength = 50;
    int maxLines = 1;
    // Checks the text at "确定": the empty text takes it; a message refuses it, and the input
    // stays open holding the text, with the message shown beside it.
    std::function<QString(const QString &text)> check;
};

// One row of the paged selector as its caller wants it drawn: in `text`, the parts between two
// "┋" are emphasised (the search hits) and the parts between two "‡" are captions; `trailing` is a
// small note at the row's right end (none when empty).
struct UiSelectorRow
{
    QString text;
    QString trailing;
    // Buttons drawn in place of the text, side by side (marked as the text is); a tap on one is
    // reported through the options' onButton.
    QStringList buttons;
};

// What the paged selector of base-data records asks for. Records are the maps the list path
// answers with, handed back as they came.
struct UiSelectorOptions
{
    QString title;   // the page's name; its title bar holds the search box
    QString apiPath; // the list path, asked with GET, "page", "page_size" and "q" (when not empty)
    int pageSize = 20;
    // Preferences key of the recent visits; the key followed by "_searchStr" keeps the recent
    // searches. Empty: nothing is read or kept.
    QString recentKey;
    int maxRecent = 9;           // recent searches and recent visits kept, each
    std::optional<QString> hint; // none: "输入编号名称等找"
    QString idKey = QStringLiteral("id");
    QString nameKey = QStringLiteral("name"); // shown on a recent-visit chip
    QString stateKey;                         // a record whose field is 0 shows "停用"; empty: none does
    bool autoLoad = true;                     // the first page as soon as the page opens
    bool showRecent = false;                  // the recent-visits section
    bool multiple = false;                    // several records, answered at the confirm button
    bool wrapItem = true;                     // rows are buttons that choose; off: rows are drawn only
    std::optional<QList<Json>> selectedItems; // the first selection of a multiple choice
    Json extraParams = Json::object();        // query entries sent with every request of the page
    // Draws a record given the record and the search text that found it; unset: its nameKey field.
    std::function<UiSelectorRow(const Json &record, const QString &search)> itemBuilder;
    // The colour (ARGB) of the search text the builder marked in a row; none: orange 0xFFFF9800.
    std::optional<quint32> hitColor;
    // Called on a choice instead of closing the page (the caller closes it when it wants).
    std::function<void(const Json &record, const QList<Json> &loaded)> onSelect;
    std::function<void(const Json &record)> onItemLongPress;
    // A tap on a button of a row that has buttons: the page closes with what it answers (none:
    // closed without a choice).
    std::function<QCoro::Task<std::optional<Json>>(const Json &record, int button)> onButton;
    // Behind the add button shown when nothing is found, with the text in the search box.
    std::function<void(const QString &text)> onAdd;
};

// What a modal progress box shows: a message and, with a maximum above 0, a bar.
struct UiProgressOptions
{
    QString message;
    int maximum = 0;
    quint32 background = 0xFFFDEBBB; // ARGB
    double radius = 10;
};

// How a tips dialog shows its message. By default: the title, then the message as plain
// selectable text.
struct UiTipsOptions
{
    std::optional<QString> title; // none: "提示"
    // The parts of the message between two "┋" are highlighted.
    bool marked = false;
    // The message alone, centred and marked, with no title above it: a message that carries its
    // own heading.
    bool centred = false;
};

// One button of a choice dialog: a bill type icon (by type id, none when 0) over a small grey
// caption, then the text, and a trailing note at the row's end. A dialog whose choices have
// neither icon nor caption shows their texts alone.
struct UiChoice
{
    qint64 iconType = 0;
    QString caption;
    QString text;
    QString trailing;
    // The entry in use: its text in the primary colour, a point larger, followed by this glyph
    // (a code point of the icon font). None: an ordinary entry.
    std::optional<int> markIcon;
};

// How code below the widgets (transport, models) reaches the user: the toast, the dialog
// functions and the few navigations it starts. The widgets layer installs the real functions at
// start-up; tests install scripted ones. An unset member does nothing (a dialog answers as if
// dismissed). Implementations take their texts by value: an awaited dialog outlives the caller's
// arguments.
struct UiSeam
{
    // Toast.show(message, duration ms).
    std::function<void(const QString &message, int durationMs)> toast;
    // The same at the top centre of the window, 10 below its edge; unset: where toast shows.
    std::function<void(const QString &message, int durationMs)> toastAtTop;
    // The tips dialog with one button; finishes when it is closed.
    std::function<QCoro::Task<void>(const QString &message, const UiTipsOptions &options)> showTips;
    // Back to the login form, closing every screen above it.
    std::function<void()> toLogin;
    // A question with cancel and confirm; true only when confirmed.
    std::function<QCoro::Task<bool>(const QString &message, const UiConfirmOptions &options)> confirm;
    // A message with one confirm button; true after the button.
    std::function<QCoro::Task<bool>(const QString &message)> certain;
    // One line of text input; the text at "确定", none at "取消".
    std::function<QCoro::Task<std::optional<QString>>(const QString &title, const UiInputOptions &options)> input;
    // The waiting box, shown until the toasts are dismissed; an empty message: that of a loading
    // bill.
    std::function<void(const QString &message)> showLoading;
    // Removes every toast on screen, the waiting box included.
    std::function<void()> dismissToasts;
    // Opens the screen registered under "/" + name; answers the value it is closed with.
    std::function<QCoro::Task<QVariant>(const QString &name, const QVariant &arguments)> openRoute;
    // The paged selector: the chosen record, a new array of records at a multiple choice's confirm,
    // none when it was left without a choice.
    std::function<QCoro::Task<std::optional<Json>>(const UiSelectorOptions &options)> select;
    // A modal progress box over the current screen, replacing an open one; false when there is
    // no screen to show it on.
    std::function<bool(const UiProgressOptions &options)> openProgress;
    // Moves the open box's bar and replaces its message.
    std::function<void(int value, const QString &message)> setProgress;
    std::function<void()> closeProgress;
    // A titled list of choices; the index tapped, none when dismissed.
    std::function<QCoro::Task<std::optional<int>>(const QString &title, const QList<UiChoice> &choices)> choose;
    // One file through the system's file dialog, of one of the extensions ("xlsx", no dot); none
    // when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(const QString &title, const QStringList &extensions)> pickFile;
};

UiSeam &uiSeam();

// The seam's members called safely: an unset member answers as a dismissed dialog would.
void uiToast(const QString &message, int durationMs = 4000);
// A toast at the top centre, for a hint about the part of the screen above it.
void uiToastAtTop(const QString &message, int durationMs = 4000);
QCoro::Task<void> uiTips(QString message, UiTipsOptions options = {});
QCoro::Task<bool> uiConfirm(QString message, UiConfirmOptions options = {});
QCoro::Task<bool> uiCertain(QString message);
QCoro::Task<std::optional<QString>> uiInput(QString title, UiInputOptions options = {});
void uiShowLoading(const QString &message = QString());
void uiDismissToasts();
QCoro::Task<QVariant> uiOpenRoute(QString name, QVariant arguments = QVariant());
QCoro::Task<std::optional<Json>> uiSelect(UiSelectorOptions options);
QCoro::Task<std::optional<int>> uiChoose(QString title, QList<UiChoice> choices);
QCoro::Task<std::optional<QString>> uiPickFile(QString title, QStringList extensions);

// The progress box for the length of a scope: opened at construction, closed on every way out.
class UiProgress
{
public:
    explicit UiProgress(const UiProgressOptions &options);
    ~UiProgress();
    UiProgress(const UiProgress &) = delete;
    UiProgress &operator=(const UiProgress &) = delete;

    // False when there was no screen to show it on.
    bool shown() const { return m_shown; }
    void set(int value, const QString &message);
    void close();

private:
    bool m_shown = false;
    bool m_open = false;
};
