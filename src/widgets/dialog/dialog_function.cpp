/*
 * Builds each dialog's widgets, opens them as a DialogRoute and suspends the calling coroutine
 * until that route has a result. Without a root window the functions that take widgets delete them
 * and return an empty answer, since no page will own them. Otherwise a panel is filled, sized
 * against the root window, put in a page that positions it and handed to DialogRoute::open. Button
 * handlers close the route through popDialog or route->close, and the value given there is what
 * the awaiting function converts and returns. The loading box is the exception: it is shown
 * through ToastHost and awaits nothing.
 */
#include "widgets/dialog/dialog_function.h"

#include "util/translate.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>

#include <memory>

using namespace Layouting;

namespace {

// Insets between a centred dialog and the window's edges.
const QMargins kDialogInsets(40, 24, 40, 24);
// Between the tips dialog's edges and its column.
const Margins kTipsMargins{24, 14, 24, 10};
// Between the confirmation dialog's edges and its message.
constexpr int kConfirmTextMargin = 24;

// Word wrap makes the label's height depend on its width, so callers with longer texts fix the
// width afterwards, mostly through fitTextWidth.
QLabel *makeLabel(const QString &text, qreal size, int weight, Qt::Alignment align, QColor color = {})
{
    auto *label = makeDialogText(text, size, QFont::Weight(weight), color);
    label->setWordWrap(true);
    label->setAlignment(align);
    return label;
}

// The widest a dialog's text may be: its limit, and never wider than the window leaves between
// the dialog's insets and the panel's own margins (`padding`), so that a phone-sized window wraps
// the text instead of cutting it at the panel's edge.
int textRoom(int limit, int padding)
{
    const QWidget *root = DialogEnv::root();
    if (!root || root->width() <= 0)
        return limit;
    // For a limit of 350 and a padding of 48, a window 360 wide leaves 360 - 40 - 40 - 48 = 232,
    // while one 1000 wide leaves 832 and the limit applies. The floor of 1 keeps the width
    // positive in a window narrower than its margins.
    return qMax(1, qMin(limit, root->width() - kDialogInsets.left() - kDialogInsets.right() - padding));
}

// A text is as wide as it naturally runs, up to `maxWidth`, so a short message keeps a small
// dialog and a long one wraps at the limit.
void fitTextWidth(QLabel *label, int maxWidth)
{
    // Lays the text out in a separate document with the label's own font and no margin, because a
    // wrapping label has no single natural width to ask for. The font must be set before the width
    // is read.
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText)
        doc.setHtml(label->text());
    else
        doc.setPlainText(label->text());
    // Rounded up with two pixels to spare, so that rounding does not push the last word onto a new
    // line. An ideal width of 120.3 becomes 123.
    const int ideal = int(std::ceil(doc.idealWidth())) + 2;
    label->setFixedWidth(qMin(ideal, maxWidth));
}

// A transparent page that centres its panel, keeping `insets` from the window's edges.
QWidget *centredPage(QWidget *panel, const QMargins &insets)
{
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(insets);
    // The alignment keeps the panel at its preferred size; without it the grid would stretch the
    // panel over the whole page.
    grid->addWidget(panel, 0, 0, Qt::AlignCenter);
    return page;
}

// The usual options: the theme's barrier colour and the choice of closing by the barrier. Other
// options keep their defaults, and showInputDialog changes its fade time afterwards.
DialogRoute::Options modal(bool dismissible)
{
    return {dismissible, currentTheme().dialog.barrier};
}

} // namespace

// Shows a message with one button and returns the value its route closes with, which is true for
// the button. It takes ownership of textWidget.
QCoro::Task<QVariant> showTipsDialog(TipsDialogArgs args)
{
    if (!DialogEnv::root()) {
        delete args.textWidget;
        co_return QVariant();
    }
    ToastHost::dismissAll();
    takeFocusAway();
    const auto &s = currentTheme().dialog;
    auto *panel = new DialogPanel(s.dialogBackground, s.dialogRadius);
    panel->setObjectName(QStringLiteral("tipsDialog"));
    panel->setMinimumWidth(280);
    if (args.width)
        panel->setFixedWidth(*args.width);
    // A given widget replaces the whole content. The title, text, button title and maxWidth are
    // then not used, and no button is added, so closing is up to the widget or the route.
    if (args.textWidget) {
        Column{args.textWidget}.attachTo(panel);
    } else {
        auto *title = makeLabel(args.title.value_or(tt(QStringLiteral("提示"))), 14.2, QFont::Bold, Qt::AlignCenter);
        title->setObjectName(QStringLiteral("tipsTitle"));
        auto *content = makeLabel(args.content.value_or(QString()), 13.6, QFont::Normal, Qt::AlignLeft);
        content->setObjectName(QStringLiteral("tipsContent"));
        content->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A dialog of a set width gives its text the whole width between its margins.
        const std::optional<int> textWidth =
            args.width ? std::optional<int>(qMax(*args.width - kTipsMargins.left - kTipsMargins.right, 1))
                       : std::nullopt;
        const int room = textRoom(args.maxWidth, kTipsMargins.left + kTipsMargins.right);
        // A set width of 300 leaves 300 - 24 - 24 = 252 for the text. Without one the text takes
        // its natural width, up to the room.
        if (textWidth)
            content->setFixedWidth(*textWidth);
        else
            fitTextWidth(content, room);
        DialogButton::Look look;
        look.fill = s.primary;
        look.textColor = s.onPrimary;
        look.textSize = 14.2;
        look.weight = QFont::Bold;
        look.height = 35;
        std::fill(std::begin(look.radii), std::end(look.radii), 5.0);
        auto *button = new DialogButton(args.buttonTitle.value_or(tt(QStringLiteral("确定"))), look);
        button->setObjectName(QStringLiteral("tipsButton"));
        // The tips dialog has no key handling of its own: its button is not in the focus chain.
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QAbstractButton::clicked, panel, [panel] { popDialog(panel, true); });
        auto *column = Column{Space{10}, title, Space{10}, content, Space{20}, button, Space{10}}.emerge();
        if (textWidth) {
            column->setFixedWidth(*textWidth);
        } else {
            // 232 is the panel's minimum of 280 less its two side margins of 24. In a narrow
            // window the room can be smaller, and taking the lesser of the two keeps the minimum
            // from exceeding the maximum set next.
            column->setMinimumWidth(qMin(232, room));
            column->setMaximumWidth(room);
        }
        Column{kTipsMargins, align(Qt::AlignHCenter, column)}.attachTo(panel);
    }
    DialogRoute *route = DialogRoute::open(centredPage(panel, kDialogInsets), panel, modal(args.barrierDismissible));
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

// A text front end to showConfirmContentDialog that reduces its result to a bool: only a
// confirmation gives true, while cancelling, a dismissal and a missing root window all give false.
QCoro::Task<bool> showConfirmDialog(QString message, ConfirmDialogArgs args)
{
    if (!DialogEnv::root())
        co_return false;
    ToastHost::dismissAll();
    RichTextStyle base = args.style.value_or(RichTextStyle{});
    // Fills in a size only when the caller's style carries none; the rest of that style is kept.
    if (!base.size)
        base.size = 14.2;
    RichTextStyle marked;
    marked.size = 12;
    auto *text = new SuperRichText({MarkerText(QStringLiteral("┋"), marked)}, message,
                                   SuperRichText::Options{base, args.textAlign, true, true});
    text->setObjectName(QStringLiteral("confirmMessage"));
    // A short message keeps its natural width and a long one wraps at 350, or earlier if the
    // window leaves less between the insets and the message's margins of 24.
    text->setFixedWidth(qMin(text->idealWidth() + 2, textRoom(350, 2 * kConfirmTextMargin)));
    // args is moved from here, so its style and alignment have to be read before this call.
    const QVariant r = co_await showConfirmContentDialog(text, nullptr, std::move(args));
    co_return r.isValid() && r.toBool();
}

// Takes ownership of message and body, either of which may be null, in which case ConfirmDialog
// puts an empty widget in its place. The result holds true or false for the buttons; a dismissal
// passes no value.
QCoro::Task<QVariant> showConfirmContentDialog(QWidget *message, QWidget *body, ConfirmDialogArgs args)
{
    if (!DialogEnv::root()) {
        delete message;
        delete body;
        co_return QVariant();
    }
    ToastHost::dismissAll();
    auto onConfirm = args.onConfirm;
    ConfirmDialog::Args dialogArgs;
    dialogArgs.message = message;
    dialogArgs.body = body;
    dialogArgs.confirmTitle = args.confirmTitle;
    dialogArgs.cancelTitle = args.cancelTitle;
    dialogArgs.defOk = args.defOk;
    // Only a confirmation reaches the caller's callback, and it runs before the route closes, so
    // before the awaiting code continues. The lambda holds its own copy of onConfirm and does not
    // depend on args.
    dialogArgs.onResult = [onConfirm](bool ok) {
        if (ok && onConfirm)
            onConfirm();
    };
    auto *dialog = new ConfirmDialog(dialogArgs);
    DialogRoute *route = DialogRoute::open(centredPage(dialog, kDialogInsets), dialog, modal(args.barrierDismissible));
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

QCoro::Task<bool> showCertainDialog(QString message)
{
    if (!DialogEnv::root())
        co_return false;
    auto *text = makeLabel(message, 13.6, QFont::Normal, Qt::AlignCenter);
    text->setObjectName(QStringLiteral("certainMessage"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitTextWidth(text, textRoom(300, 2 * kConfirmTextMargin));
    // The callback does nothing because the answer is read from the route's result below, where a
    // dismissal counts as false.
    auto *dialog = new CertainDialog({text, [](bool) {}, nullptr});
    DialogRoute *route = DialogRoute::open(centredPage(dialog, kDialogInsets), dialog, modal(true));
    if (!route)
        co_return false;
    const QVariant r = co_await route->result();
    co_return r.isValid() && r.toBool();
}

namespace {

// The input dialog's page: a press anywhere on it takes the focus out of the field.
class InputPage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The card passes its presses on, so those on its empty areas arrive here as well as those
    // beside it. Accepting the event stops it from travelling further up to the scroll area and
    // the route.
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        takeFocusAway();
    }
};

} // namespace

// Asks for one entry, or for several in a row with continueInput. It takes ownership of header,
// subTitle and bottomWidget. The page is a scroll area holding an InputPage, which in turn holds
// the card, so a window too low for the card can scroll.
QCoro::Task<std::optional<QString>> showInputDialog(QWidget *header, InputDialogArgs args)
{
    QWidget *root = DialogEnv::root();
    if (!root) {
        delete header;
        delete args.bottomWidget;
        delete args.subTitle;
        co_return std::nullopt;
    }
    const auto &s = currentTheme().dialog;
    auto *card = new DialogPanel(s.card, s.dialogRadius);
    card->setObjectName(QStringLiteral("inputDialog"));
    card->setPassPresses(true);
    card->setMaximumWidth(400);

    TextEditor::Params field;
    field.initialText = args.iniValue;
    field.autofocus = true;
    field.selectAllOnFocus = args.autoSelection;
    // Each line counts 40, so maxLines of 3 gives 120; the lower bound of 1 keeps a value of 0
    // from producing a field without height.
    field.height = 40 * qMax(1, args.maxLines);
    field.fillColor = s.scaffoldBackground;
    field.font = sysFont(14.2, QFont::Bold);
    field.textAlign = args.textAlign;
    field.keyboardType = args.keyboardType.value_or(KeyboardType::text());
    field.decimalLength = args.decimalPlaces.value_or(4);
    field.inputFormatters = args.inputFormatters;
    field.maxLength = args.maxLength;
    field.maxLines = args.maxLines;
    // Enter in the field answers as "确定"; the answer is wired once the route exists.
    auto submit = std::make_shared<std::function<void()>>();
    // The editor is built before the route that its answer needs. Both sides therefore share one
    // function object, which is empty at first and filled in later; the test covers an Enter that
    // comes before that.
    field.onSubmit = [submit](const QString &) {
        if (*submit)
            (*submit)();
    };
    auto *editor = new TextEditor(field);
    editor->setObjectName(QStringLiteral("inputField"));

    DialogButton::Look textButton;
    textButton.textColor = s.text;
    textButton.textSize = 15;
    textButton.height = 48;
    DialogButton::Look cancelLook = textButton;
    // The two buttons fill the card's bottom edge, so the outer corner of each takes the card's
    // radius.
    cancelLook.radii[3] = s.dialogRadius;
    DialogButton::Look okLook = textButton;
    okLook.radii[2] = s.dialogRadius;
    auto *cancel = new DialogButton(tt(QStringLiteral("取消")), cancelLook);
    cancel->setObjectName(QStringLiteral("inputCancel"));
    auto *ok = new DialogButton(tt(QStringLiteral("确定")), okLook);
    ok->setObjectName(QStringLiteral("inputOk"));

    QWidget *paste = nullptr;
    if (args.enablePaste) {
        DialogButton::Look pasteLook;
        pasteLook.textColor = s.grey;
        pasteLook.textSize = 13;
        pasteLook.height = 26;
        auto *button = new DialogButton(tt(QStringLiteral("粘贴")), pasteLook);
        button->setObjectName(QStringLiteral("inputPaste"));
        // Overrides the expanding width that DialogButton sets, so the button stays as small as
        // its text.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(button, &QAbstractButton::clicked, editor, [editor] {
            const QString text = QApplication::clipboard()->text();
            // A clipboard without text, such as one holding an image, yields an empty string and
            // leaves the entry untouched.
            if (!text.isEmpty())
                editor->setText(text);
        });
        paste = Column{Space{10}, align(Qt::AlignHCenter, button)}.emerge();
    }

    const Qt::Alignment cross = args.crossAxisAlignment;
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(header, 0, cross);
    if (args.subTitle)
        rows->addWidget(args.subTitle, 0, cross);
    rows->addLayout(Row{Margins{20, 0, 20, 0}, editor}.build());
    // Why the entry was refused; shown only then.
    QLabel *refusal = nullptr;
    if (args.check) {
        // This label exists only together with a check. The confirm handler relies on that
        // pairing: it touches the label only after testing that there is a check.
        refusal = makeLabel(QString(), 12.5, QFont::Normal, Qt::AlignCenter, s.error);
        refusal->setObjectName(QStringLiteral("inputError"));
        refusal->setContentsMargins(20, 6, 20, 0);
        refusal->hide();
        rows->addWidget(refusal);
    }
    if (paste)
        rows->addWidget(paste);
    if (args.bottomWidget)
        rows->addWidget(args.bottomWidget, 0, cross);
    else
        rows->addSpacing(5);
    Column{rows, Space{10}, makeDivider(Qt::Horizontal), Row{flex(1, cancel), makeDivider(Qt::Vertical), flex(1, ok)}}
        .attachTo(card);

    auto *content = new InputPage;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *top = new QWidget;
    // Places the card a quarter of the way down, at 200 in a window 800 high. The height is taken
    // once, on opening. Being transparent to the mouse, the spacer lets presses through to the
    // InputPage behind it.
    top->setFixedHeight(root->height() / 4);
    top->setAttribute(Qt::WA_TransparentForMouseEvents);
    Column{top, Row{Margins{30, 0, 30, 0}, Stretch{}, flex(1, card), Stretch{}}, Stretch{}}.attachTo(content);
    // The 60 stands for the row's two side margins of 30. A window 360 wide gives a minimum of
    // 300; from 460 upwards it equals the maximum of 400 and the card's width is fixed.
    card->setMinimumWidth(qMin(400, root->width() - 60));
    auto *page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    // Makes the content fill the viewport, so that presses beside the card land on the InputPage
    // too, and scroll once it needs more height than there is.
    page->setWidgetResizable(true);
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->viewport()->setAutoFillBackground(false);
    page->setStyleSheet(QString());
    QPalette transparent = page->palette();
    // QScrollArea::setWidget switches on background filling for its content. The content inherits
    // this transparent colour, so that fill does not hide the barrier and the window behind.
    transparent.setColor(QPalette::Window, Qt::transparent);
    page->setPalette(transparent);
    content->setAutoFillBackground(false);
    page->setWidget(content);

    DialogRoute::Options options = modal(false);
    options.fadeInMs = 150;
    DialogRoute *route = DialogRoute::open(page, card, options);
    if (!route)
        co_return std::nullopt;

    const bool continueInput = args.continueInput;
    auto onOk = args.onOk;
    auto check = args.check;
    // One path for both ways of answering: the button passes false, Enter passes true. The order
    // matters, as a refused entry must return before onOk hears of it and before the route closes.
    auto confirm = [route, editor, continueInput, onOk, check, refusal](bool submitted) {
        const QString text = editor->text();
        if (check) {
            const QString why = check(text);
            refusal->setText(why);
            // An empty reason means the entry is accepted. The label is updated on each attempt,
            // so an earlier refusal disappears once the entry passes.
            refusal->setVisible(!why.isEmpty());
            if (!why.isEmpty()) {
                editor->focusField();
                return;
            }
        }
        if (onOk)
            onOk(text);
        // Without continueInput the entry becomes the route's result. With it the dialog stays
        // open with an emptied field, and the entries reach the caller through onOk alone.
        if (!continueInput) {
            route->close(text);
            return;
        }
        editor->setText(QString());
        if (submitted) {
            QPointer<TextEditor> guard(editor);
            // The focus returns to the field after Enter so that the next entry can be typed.
            // Either the editor or the route may be finished by the time the timer fires; the
            // editor is tested first, so the route is only asked while the editor still exists.
            QTimer::singleShot(200, editor, [guard, route] {
                if (guard && !route->isClosed())
                    guard->focusField();
            });
        }
    };
    // With the route as context object, Qt drops these connections when the route is destroyed, so
    // the handlers cannot run on a dead pointer to it.
    QObject::connect(ok, &QAbstractButton::clicked, route, [confirm] { confirm(false); });
    QObject::connect(cancel, &QAbstractButton::clicked, route, [route] { route->close(); });
    *submit = [confirm] { confirm(true); };

    const QVariant r = co_await route->result();
    // A QVariant holding an empty string is still valid. An empty entry therefore comes back as an
    // empty string, and nullopt is left for a close without a value, as from the cancel button.
    if (!r.isValid())
        co_return std::nullopt;
    co_return r.toString();
}

QCoro::Task<std::optional<QString>> showInputDialog(QString title, InputDialogArgs args)
{
    // Tested here as well so that no header is built for nothing; since the other overload is then
    // not reached, the caller's widgets have to be deleted here.
    if (!DialogEnv::root()) {
        delete args.bottomWidget;
        delete args.subTitle;
        co_return std::nullopt;
    }
    auto *header = makeLabel(title, 14.2, QFont::Bold, Qt::AlignCenter);
    header->setObjectName(QStringLiteral("inputTitle"));
    header->setContentsMargins(20, 20, 20, 15);
    co_return co_await showInputDialog(static_cast<QWidget *>(header), std::move(args));
}

// Puts the caller's widget into a standard panel and returns whatever value the route is closed
// with. No button is added, so the child has to offer its own way to close unless the barrier may
// do it.
QCoro::Task<QVariant> showCustomDialog(QWidget *child, CustomDialogArgs args)
{
    if (!DialogEnv::root()) {
        delete child;
        co_return QVariant();
    }
    ToastHost::dismissAll();
    const auto &s = currentTheme().dialog;
    auto *panel = new DialogPanel(s.dialogBackground, s.dialogRadius);
    panel->setObjectName(QStringLiteral("customDialog"));
    Column{child}.attachTo(panel);
    const QMargins insets = args.insetPadding.value_or(QMargins(30, 20, 30, 20));
    DialogRoute *route = DialogRoute::open(centredPage(panel, insets), panel, modal(args.barrierDismissible));
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

namespace {

// The close control of a titled floating panel: a cross drawn in the text colour.
class CloseButton : public QAbstractButton
{
public:
    CloseButton()
    {
        setFixedSize(45, 45);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 10, 10);
            p.fillPath(path, currentTheme().dialog.canvas);
        }
        p.setPen(QPen(currentTheme().dialog.text, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Half the cross's extent: 9 * 0.62 = 5.58, so its arms span about 11 pixels around the
        // centre of the 45 pixel button.
        const qreal half = 18 / 2.0 * 0.62;
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
        p.drawLine(c + QPointF(half, -half), c + QPointF(-half, half));
    }
};

// The desktop scaffold page: the panel sits centred until its header drags it, and it always
// keeps at least half of itself inside the window.
class FloatingPage : public QWidget
{
public:
    explicit FloatingPage(QWidget *box) : m_box(box)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // The box is a plain child without a layout. Nothing sizes it here, so it must have its
        // final size before the page is shown; place() only moves it.
        box->setParent(this);
    }

    void dragBy(const QPoint &delta)
    {
        m_offset += delta;
        place();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Runs on every drag step and every resize, working out the position afresh from the centre
    // plus the dragged offset, so the panel keeps its place relative to the centre when the window
    // changes size.
    void place()
    {
        const QSize size = m_box->size();
        QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
        at += m_offset;
        // The corner may go half the panel's size past either edge. With a page 1000 wide and a
        // panel of 400, x stays between -200 and 800.
        at.setX(qBound(-size.width() / 2, at.x(), width() - size.width() / 2));
        at.setY(qBound(-size.height() / 2, at.y(), height() - size.height() / 2));
        // Stores the offset that was really reached, not the one asked for. In the same example
        // the centre is x 300, so a drag by 700 is kept as 500, and dragging back moves the panel
        // at once instead of first using up the excess.
        m_offset = at - QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
        m_box->move(at);
    }

    QWidget *m_box;
    QPoint m_offset;
};

// Drags the floating panel that its widget sits in: the titled header, or a title strip that
// content without a header puts on itself (makeScaffoldDragHandle).
class DragFilter : public QObject
{
public:
    // The filter is a child of its handle, so it lives exactly as long as the widget it watches
    // and needs no other owner.
    explicit DragFilter(QWidget *handle) : QObject(handle), m_handle(handle) { handle->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_handle)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            // Screen coordinates are needed because the handle moves along with the panel;
            // positions relative to the handle would shift under the cursor during the drag.
            m_last = me->globalPosition().toPoint();
            m_dragging = true;
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_dragging)
                return false;
            const QPoint now = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            if (auto *page = floatingPage())
                page->dragBy(now - m_last);
            // Advances even when the panel is held at an edge, so each move passes on just the
            // step since the last event.
            m_last = now;
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The release of any button ends the drag, and the event is passed on to the handle.
            m_dragging = false;
            return false;
        default:
            return false;
        }
    }

private:
    // Looked up during the drag and not when the filter is made, since a handle is usually
    // prepared before it is placed in a panel. FloatingPage has no Q_OBJECT, hence dynamic_cast in
    // place of qobject_cast. A handle outside such a page gets null and moves nothing.
    FloatingPage *floatingPage() const
    {
        for (QWidget *w = m_handle->parentWidget(); w; w = w->parentWidget())
            if (auto *page = dynamic_cast<FloatingPage *>(w))
                return page;
        return nullptr;
    }

    QWidget *m_handle;
    QPoint m_last;
    bool m_dragging = false;
};

} // namespace

// Opens child as a larger panel and returns the value its route closes with. In desktop mode the
// panel floats, with a draggable header if there is a title; otherwise it stands in a column over
// the theme's barrier. It takes ownership of child and of the actions.
QCoro::Task<QVariant> showScaffoldDialog(QWidget *child, ScaffoldDialogArgs args)
{
    QWidget *root = DialogEnv::root();
    if (!root) {
        delete child;
        qDeleteAll(args.actions);
        co_return QVariant();
    }
    const auto &s = currentTheme().dialog;
    // The panel gets at most four fifths of the window's height, so 720 of 900, in both layouts.
    const int maxHeight = int(root->height() * 0.8);
    DialogPanel *box = nullptr;
    QWidget *page = nullptr;
    DialogRoute::Options options{args.barrierDismissible, Qt::transparent};
    if (DialogEnv::desktopMode()) {
        if (!args.title) {
            box = new DialogPanel(s.card, s.dialogRadius);
            Column{child}.attachTo(box);
            // Without a header there is nowhere to put the actions, and as they belong to this
            // function they are deleted. The non-desktop layout does the same.
            qDeleteAll(args.actions);
        } else {
            box = new DialogPanel(s.scaffoldBackground, s.dialogRadius);
            auto *header = new QWidget;
            makeScaffoldDragHandle(header);
            header->setObjectName(QStringLiteral("scaffoldHeader"));
            header->setFixedHeight(45);
            if (args.width)
                header->setFixedWidth(*args.width);
            auto *close = new CloseButton;
            close->setObjectName(QStringLiteral("scaffoldClose"));
            QObject::connect(close, &QAbstractButton::clicked, box, [box] { popDialog(box); });
            auto *title = makeLabel(*args.title, 15.6, QFont::Bold, Qt::AlignHCenter | Qt::AlignTop);
            title->setObjectName(QStringLiteral("scaffoldTitle"));
            title->setWordWrap(false);
            // Presses on the title text fall through to the header, which carries the drag filter;
            // otherwise the text would be a dead spot for dragging.
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *actions = new QHBoxLayout;
            actions->setContentsMargins(0, 0, 0, 0);
            actions->setSpacing(0);
            for (auto *a : args.actions)
                actions->addWidget(a);
            // The title is centred over the whole strip, the close control and actions on top.
            auto *strip = new QGridLayout(header);
            strip->setContentsMargins(0, 0, 0, 0);
            strip->addWidget(title, 0, 0, 1, 3, Qt::AlignHCenter | Qt::AlignTop);
            strip->addWidget(close, 0, 0, Qt::AlignLeft | Qt::AlignTop);
            strip->addLayout(actions, 0, 2, Qt::AlignRight | Qt::AlignTop);
            // The empty middle column takes up the spare width, which keeps the close control at
            // the left edge and the actions at the right.
            strip->setColumnStretch(1, 1);
            title->setContentsMargins(0, 5, 0, 0);
            Column{header, flex(1, child)}.attachTo(box);
            page = new FloatingPage(box);
        }
        if (!page)
            page = new FloatingPage(box);
        box->setMaximumHeight(maxHeight);
        // FloatingPage does not lay the box out, so its size is settled here: the preferred size
        // first, then the requested width and height, then the limits of the window. A requested
        // height of 800 in a window 900 high ends as 720.
        QSize size = box->sizeHint();
        if (args.width)
            size.setWidth(*args.width);
        if (args.height)
            size.setHeight(*args.height);
        size = size.boundedTo(QSize(root->width(), maxHeight));
        box->resize(size);
        // Only a requested measure is fixed, and with its limited value, so that a later layout
        // pass cannot change it.
        if (args.width)
            box->setFixedWidth(size.width());
        if (args.height)
            box->setFixedHeight(size.height());
    } else {
        options.barrier = s.barrier;
        box = new DialogPanel(s.card, s.dialogRadius);
        Column{child}.attachTo(box);
        qDeleteAll(args.actions);
        box->setMaximumHeight(maxHeight);
        if (args.width)
            box->setFixedWidth(*args.width);
        if (args.height)
            box->setFixedHeight(qMin(*args.height, maxHeight));
        page = new QWidget;
        page->setAttribute(Qt::WA_TranslucentBackground);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        column->addWidget(box, 0, Qt::AlignHCenter);
        // Shares the free height with the stretch of 1 above. With 400 to spare, footFlex 1
        // centres the panel and 3 leaves 100 above and 300 below; a value under 1 adds nothing, so
        // the panel sits at the bottom.
        if (args.footFlex >= 1)
            column->addStretch(args.footFlex);
    }
    box->setObjectName(QStringLiteral("scaffoldDialog"));
    // Over a transparent page the floating panel needs an edge to stand out from the screen.
    if (DialogEnv::desktopMode())
        box->setOutline(s.outline);
    DialogRoute *route = DialogRoute::open(page, box, options);
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

// May be called before handle is placed in a panel, as showScaffoldDialog does with its header.
// Outside desktop mode there is no floating page to move, so no filter is installed.
void makeScaffoldDragHandle(QWidget *handle)
{
    if (DialogEnv::desktopMode())
        new DragFilter(handle);
}

// An empty message is replaced by the bill-loading text here, so the default caption of
// LoadingDialog does not come into play. The box is a toast and not a route, so there is no result
// to await and the caller gets the toast's handle.
ToastHandle showLoadingBill(const QString &message)
{
    const QString shown = message.isEmpty() ? tt(QStringLiteral("正在加载单据信息...")) : message;
    return ToastHost::showWidget(new LoadingDialog(shown), ToastPosition::Center,
                                 1000 * 1000, true, ToastAnimation::Fade);
}
