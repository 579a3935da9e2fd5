/*
 * Shows a list of choices as rows in a modal dialog and hands back the index of the one clicked.
 * choose() builds the dialog, opens it on a route and waits; a click on a row closes that route
 * with the row's index as the result. Each row is a button made of child labels and icons that let
 * the mouse through, so the button itself gets hover and clicks and paints only the shade behind
 * them. The dialog's constructor lines up the rows after all of them exist, then limits the height
 * of the list.
 */
#include "widgets/dialog/choice_dialog.h"

#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>

using namespace Layouting;

namespace {

// Measures of the dialog and its rows.
constexpr int kDialogMinWidth = 300;
constexpr int kDialogMaxWidth = 440;
constexpr int kRowMinHeight = 48;
constexpr int kRowRadius = 6;
constexpr int kCaptionGap = 14;
constexpr double kTypeIconWidth = 19;
constexpr int kTrailingGap = 12;
constexpr int kMarkGap = 6;
constexpr qreal kMarkSize = 18;
const QMargins kRowPadding(12, 6, 12, 6);
const QMargins kListPadding(10, 0, 10, 10);
constexpr qreal kTitleSize = 15;
constexpr qreal kCaptionSize = 11;
constexpr qreal kTextSize = 14.2;
constexpr qreal kTrailingSize = 13;
// The list takes at most this share of the window's height and scrolls beyond it.
constexpr qreal kListHeightShare = 0.6;
// Space kept free between the dialog and the edges of its page.
const QMargins kDialogInsets(40, 24, 40, 24);
const QMargins kTitlePadding(20, 18, 20, 12);

// The last argument becomes the object name, not visible text. Mouse events pass through the
// label, so a click on the text counts as a click on the row under it.
QLabel *makeLabel(const QString &text, qreal size, int weight, QColor color, const QString &name)
{
    QLabel *label = plainLabel(text, size, color, QFont::Weight(weight));
    label->setObjectName(name);
    // Inside a button a label would take the button's text role and lose its own colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ChoiceButton::ChoiceButton(const UiChoice &choice, QWidget *parent) : QAbstractButton(parent)
{
    const auto &s = currentTheme().dialog;
    setObjectName(QStringLiteral("choiceButton"));
    // Never painted by paintEvent(); the visible text is the m_text label. The button still
    // carries it as its own text property.
    setText(choice.text);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab but not by a click, so a clicked row does not keep the focus shade.
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(kRowMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_caption = makeLabel(choice.caption, kCaptionSize, QFont::Normal, s.grey, QStringLiteral("choiceCaption"));
    // A marked entry stands out by size and colour: 15.2 in the primary colour instead of 14.2 in
    // the text colour.
    m_text = makeLabel(choice.text, choice.markIcon ? kTextSize + 1 : kTextSize, QFont::Bold,
                       choice.markIcon ? s.primary : s.text, QStringLiteral("choiceText"));
    if (choice.markIcon) {
        m_mark = new ExIcon(*choice.markIcon, kMarkSize, s.primary);
        m_mark->setObjectName(QStringLiteral("choiceMark"));
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The trailing note takes the width left over by the rest of the row and wraps inside it,
    // aligned to the right.
    m_trailing = makeLabel(choice.trailing, kTrailingSize, QFont::Normal, s.text, QStringLiteral("choiceTrailing"));
    m_trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_trailing->setWordWrap(true);
    m_trailing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Type 0 stands for no bill type and is passed on as an empty value.
    m_typeIcon = new BillTypeIcon({.typeId = choice.iconType ? std::optional<qint64>(choice.iconType) : std::nullopt,
                                   .iconWidth = kTypeIconWidth});
    m_typeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_start = new QWidget;
    m_start->setAttribute(Qt::WA_TransparentForMouseEvents);
    Column{align(Qt::AlignLeft, m_typeIcon), m_caption}.attachTo(m_start);
    m_startGap = new QWidget;
    m_startGap->setFixedWidth(kCaptionGap);
    m_startGap->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a mark this gap is 0 wide and the mark's place is an empty space, so such rows get
    // no extra distance before the trailing note.
    auto *markGap = new QWidget;
    markGap->setFixedWidth(m_mark ? kMarkGap : 0);
    markGap->setAttribute(Qt::WA_TransparentForMouseEvents);
    Row{Margins{kRowPadding.left(), kRowPadding.top(), kRowPadding.right(), kRowPadding.bottom()},
        align(Qt::AlignVCenter, m_start),
        m_startGap,
        align(Qt::AlignVCenter, m_text),
        markGap,
        m_mark ? align(Qt::AlignVCenter, m_mark) : LayoutItem(Space{0}),
        Space{kTrailingGap},
        flex(1, m_trailing)}
        .attachTo(this);
}

// The gap goes together with the column; otherwise the text would stay 14 away from the row's left
// padding.
void ChoiceButton::hideStart()
{
    m_start->hide();
    m_startGap->hide();
}

// The height comes from the child layout, but is at least the row minimum: a layout hint 36 high
// gives 48. The width is left as the layout wants it, since it is expanded to 0 only.
QSize ChoiceButton::sizeHint() const
{
    return layout()->sizeHint().expandedTo(QSize(0, kRowMinHeight));
}

// Draws nothing in the idle state, which lets the dialog's background show. The labels and icons
// are child widgets and paint themselves over the shade.
void ChoiceButton::paintEvent(QPaintEvent *)
{
    if (!(isDown() || underMouse() || hasFocus()))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRowRadius, kRowRadius);
    p.fillPath(path, currentTheme().dialog.pressShade);
}

void ChoiceButton::keyPressEvent(QKeyEvent *event)
{
    // A focused choice answers Enter as it answers Space.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits the same signal as a mouse click, so the dialog closes by the same path.
        // Returning here leaves the event accepted, and it does not go on to the parent.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The order of choices matters beyond looks, because the position of a row is the dialog's result.
ChoiceDialog::ChoiceDialog(const QString &title, const QList<UiChoice> &choices, QWidget *parent)
    : DialogPanel(currentTheme().dialog.dialogBackground, currentTheme().dialog.dialogRadius, parent)
{
    const auto &s = currentTheme().dialog;
    setObjectName(QStringLiteral("choiceDialog"));
    setMinimumWidth(kDialogMinWidth);
    setMaximumWidth(kDialogMaxWidth);
    auto *heading = makeLabel(title, kTitleSize, QFont::Bold, s.text, QStringLiteral("choiceTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setContentsMargins(kTitlePadding);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("choiceList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(kListPadding);
    rows->setSpacing(0);
    int captionWidth = 0;
    for (int i = 0; i < choices.size(); ++i) {
        if (i > 0)
            rows->addWidget(makeDivider(Qt::Horizontal));
        auto *button = new ChoiceButton(choices.at(i));
        // The index is captured by value, so each row answers with its own position.
        connect(button, &QAbstractButton::clicked, this, [this, i] { popDialog(this, i); });
        rows->addWidget(button);
        m_buttons.append(button);
        // The widest caption is known only after the last row, hence the second loop: captions 20
        // and 34 wide both end up at least 34 wide.
        captionWidth = qMax(captionWidth, button->captionLabel()->sizeHint().width());
    }
    // The texts start in one column whatever the length of the captions before them.
    for (ChoiceButton *button : m_buttons)
        button->captionLabel()->setMinimumWidth(captionWidth);
    // The start column is dropped only if no row uses it. A single icon or caption keeps it in all
    // rows, so that their texts stay aligned.
    const bool bare = std::all_of(choices.begin(), choices.end(),
                                  [](const UiChoice &c) { return c.iconType == 0 && c.caption.isEmpty(); });
    if (bare) {
        for (ChoiceButton *button : m_buttons)
            button->hideStart();
    }

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("choiceScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the scroll area, which matters as there is no horizontal
    // scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list shows the dialog's own background through the scroll area.
    QPalette transparent = scroll->palette();
    transparent.setColor(QPalette::Window, Qt::transparent);
    scroll->setPalette(transparent);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(list);
    // Must come after setWidget(), which turns the automatic background fill of its widget on.
    list->setAutoFillBackground(false);
    // A short list keeps its natural height. In a window 700 high the limit is 420, so a list of
    // 600 is cut to 420 and scrolls, while one of 200 stays at 200.
    int listHeight = list->sizeHint().height();
    if (const QWidget *root = DialogEnv::root())
        listHeight = qMin(listHeight, int(root->height() * kListHeightShare));
    scroll->setFixedHeight(listHeight);
    Column{heading, scroll}.attachTo(this);
}

QCoro::Task<std::optional<int>> ChoiceDialog::choose(QString title, QList<UiChoice> choices)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    auto *dialog = new ChoiceDialog(title, choices);
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(kDialogInsets);
    // Centred in the cell, the dialog keeps its own size instead of being stretched over the page.
    grid->addWidget(dialog, 0, 0, Qt::AlignCenter);
    DialogRoute *route = DialogRoute::open(page, dialog, {true, currentTheme().dialog.barrier});
    if (!route)
        co_return std::nullopt;
    const QVariant picked = co_await route->result();
    // Validity is tested rather than the value, because index 0 is a proper answer for the first
    // choice.
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked.toInt();
}
