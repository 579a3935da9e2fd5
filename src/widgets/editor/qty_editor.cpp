/*
 * Shows a quantity between two icon buttons and turns presses into calls of the owner's callbacks.
 * No press changes the quantity here: the callback runs, and the owner answers with setQty, which
 * redraws through refresh. In spec mode both buttons and the text lead to onSelectSpec. Otherwise
 * a tap on the text opens a number dialog in a coroutine and hands the typed string to onInput.
 * Callbacks may destroy the cell, so they are copied to locals before they run.
 */
#include "widgets/editor/qty_editor.h"

#include "model/bill/bill_math.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/focus_keeper.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

const QColor kMinusGrey = QColor::fromRgba(0xFFA5A5A5);
const QColor kCaptionGrey = QColor::fromRgba(0xFFCCCCCC);

} // namespace

QtyEditor::QtyEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    ExIconButton::Params minus;
    minus.icon = kMinusGlyph;
    minus.iconColor = m_params.iconColor.value_or(kMinusGrey);
    minus.iconSize = m_params.iconSize;
    minus.padding = m_params.buttonPadding;
    minus.iconPadding = m_params.iconPadding;
    // The lambda looks the callback up in m_params at press time, and press decides whether spec
    // mode replaces it.
    minus.onPressed = [this] { press(m_params.onMinus); };
    m_minus = new ExIconButton(minus);
    m_minus->setObjectName(QStringLiteral("qtyMinus"));
    // A hidden minus leaves its room empty, so that the quantity stays where it was.
    QSizePolicy keep = m_minus->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_minus->setSizePolicy(keep);

    ExIconButton::Params plus;
    plus.icon = m_params.isSpec ? kSpecGlyph : kPlusGlyph;
    plus.iconColor = m_params.iconColor;
    plus.iconSize = m_params.iconSize;
    plus.padding = m_params.buttonPadding;
    plus.iconPadding = m_params.iconPadding;
    plus.onPressed = [this] { press(m_params.onAdd); };
    m_plus = new ExIconButton(plus);
    m_plus->setObjectName(QStringLiteral("qtyPlus"));

    // The returned task is dropped. A QCoro task starts at once and runs to its end without anyone
    // holding it.
    m_textArea = new ClickArea([this] { tapText(); });
    m_textArea->setObjectName(QStringLiteral("qtyText"));
    auto *textBox = new QHBoxLayout(m_textArea);
    textBox->setContentsMargins(0, 0, 0, 0);
    // With a fixed width the text gets no stretch in the row below. Without one its own width is
    // ignored and it takes all that the buttons leave.
    if (m_params.textWidth)
        m_textArea->setFixedWidth(*m_params.textWidth);
    else
        m_textArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_minus, 0, Qt::AlignVCenter);
    row->addWidget(m_textArea, m_params.textWidth ? 0 : 1);
    row->addWidget(m_plus, 0, Qt::AlignVCenter);
    // This needs m_textArea with its layout and m_minus, so it comes after they are built.
    refresh();
}

void QtyEditor::setQty(std::optional<double> qty)
{
    m_params.qty = qty;
    refresh();
}

// A quantity other than 0, or showZero, wins; then the owner's caption, even an empty one; then
// the spec caption. So quantity 0 in spec mode with text set shows that text.
QString QtyEditor::shownText() const
{
    const double qty = m_params.qty.value_or(0);
    if (qty != 0 || m_params.showZero)
        return numToStr(qty);
    if (m_params.text)
        return *m_params.text;
    if (m_params.isSpec)
        return tt(QStringLiteral("选规格"));
    return {};
}

void QtyEditor::refresh()
{
    const double qty = m_params.qty.value_or(0);
    // This is the same test as in shownText. Both must change together, or a caption would be
    // drawn in the quantity's style.
    const bool quantityShown = qty != 0 || m_params.showZero;
    const TextStyle style = quantityShown ? m_params.style.value_or(TST::normalPrimaryBold())
                                          : TextStyle{kCaptionSize, QFont::Normal, kCaptionGrey};
    m_shownStyle = style;
    SuperRichText::Options o;
    o.style = RichTextStyle{style.size, int(style.weight),
                            style.color.isValid() ? std::optional<QColor>(style.color) : std::nullopt};
    o.textAlign = Qt::AlignHCenter;
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    // The label is rebuilt on each refresh. Deleting it also takes it out of the layout, and on
    // the first call the pointer is null.
    delete m_text;
    m_text = new SuperRichText({}, shownText(), o, m_textArea);
    m_text->setObjectName(QStringLiteral("qtyTextLabel"));
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_textArea->layout()->addWidget(m_text);
    // A child added to a widget already on screen starts hidden.
    m_text->show();
    // A quantity of 2 shows the minus, but not in spec mode; alwaysShowMinus overrides both
    // conditions.
    m_minus->setVisible((!m_params.isSpec && qty != 0) || m_params.alwaysShowMinus);
}

// The chosen function is copied because action refers into m_params, which would go away with the
// cell in the middle of the call.
void QtyEditor::press(const std::function<void()> &action)
{
    // The owner may rebuild or remove this cell from its callback.
    const std::function<void()> call = m_params.isSpec ? m_params.onSelectSpec : action;
    if (call)
        call();
}

QCoro::Task<void> QtyEditor::tapText()
{
    // Without onInput there is nothing to type for, so the tap falls back to onSelectSpec outside
    // spec mode too.
    if (m_params.isSpec || !m_params.onInput) {
        const auto onSelectSpec = m_params.onSelectSpec;
        if (onSelectSpec)
            onSelectSpec();
        co_return;
    }
    // Nothing of this cell is touched after the dialog: the owner may have rebuilt it meanwhile.
    const auto onInput = m_params.onInput;
    auto *header =
        plainLabel(tt(QStringLiteral("请输入数量：")), kDialogTitleSize, currentTheme().components.textColor);
    header->setObjectName(QStringLiteral("inputTitle"));
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(20, 20, 20, 15);
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, m_params.signedNumber);
    args.autoSelection = true;
    args.decimalPlaces = BillMath::qtyDecimals();
    args.iniValue = numToStr(m_params.qty.value_or(0), {.emptyZero = true});
    // An empty optional skips onInput, while an empty string is still passed on. The copied
    // callback lives in the coroutine's frame and so outlasts the cell. The focus is dropped in
    // both cases.
    const std::optional<QString> typed = co_await showInputDialog(static_cast<QWidget *>(header), std::move(args));
    if (typed && onInput)
        onInput(*typed);
    takeFocusAway();
}
