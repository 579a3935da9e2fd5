/*
 * Keeps a working copy of one column's name, formula and display flags and builds the whole body
 * from it. A pressed operand or operator ends up in m_calcCols, and redraw then hides the old
 * content and has buildContent make new widgets; typing, the check boxes and the slider update
 * their members without a rebuild. The last item decides which buttons come next, so a formula
 * grows as operand, operator, operand. onSaveInfo checks the copy and writes it into the shared
 * column object, and leave closes the page with the result that showCalculateColumnPage hands on.
 */
#include "widgets/grid/calculate_column_page.h"

#include "util/soft_assert.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kOrange = QColor::fromRgba(0xFFFF9800);
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kGrey = QColor::fromRgba(0xFF999999);
constexpr int kConfirmGlyph = 0xE61A;
constexpr int kBackspaceGlyph = 0xE14A;
constexpr int kMaxDecimals = 6;
constexpr int kMaxConstantLength = 50;

QString itemText(const CalcListItem &item)
{
    return item.val.toString();
}

bool isOperator(const CalcListItem &item)
{
    return item.type == CalcListType::Sign;
}

// The decimals a column's type starts the slider at: the calculated, decimal and text kinds have
// their own, every other kind shows whole numbers.
int typeDecimals(const DataColumnTypePtr &type)
{
    // A column without a type starts at 0 decimals, and onSaveInfo writes none for it either.
    if (!type)
        return 0;
    switch (type->kind()) {
    case DataColumnKind::Calc:
    case DataColumnKind::Double:
    case DataColumnKind::Text:
        return type->decimalLen();
    default:
        return 0;
    }
}

} // namespace

// Fails for whatever it is given; the page gets its arguments as a typed Args from
// showCalculateColumnPage.
Result<CalculateColumnPage::Args> CalculateColumnPage::Args::fromVariant(const QVariant &)
{
    return makeError(QStringLiteral("the calculated column page is opened with its column object"));
}

// Paired by index with storedOperators: a button passes on only its index, so both lists need the
// same length and order. Index 2 shows × and stores *.
const QStringList &CalculateColumnPage::shownOperators()
{
    static const QStringList ops{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("×"), QStringLiteral("÷")};
    return ops;
}

const QStringList &CalculateColumnPage::storedOperators()
{
    static const QStringList ops{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    return ops;
}

CalculateColumnPage::CalculateColumnPage(const Args &args) : m_column(args.column)
{
    // The second argument puts an empty text column in place of a missing one, because the code
    // below and the other methods use m_column without a null check.
    ERP_ASSERT(m_column, m_column = DataColumn::make(QString(), QString(), DataColumnType::text()));
    // Null entries are dropped here, so the loop that makes the operand buttons can use each
    // pointer directly.
    for (const DataColumnPtr &c : args.operandColumns)
        if (c)
            m_allColumns.push_back(c);
    // This entry is no real column: operandPressed knows it by its field and asks for a constant
    // instead. An operand column must therefore not use customInputField as its own field.
    m_allColumns.push_back(DataColumn::make(tt(QStringLiteral("输入")), customInputField, DataColumnType::text(0)));
    // From here on the page edits these copies, so leaving without a save has nothing to undo in
    // the column.
    m_control = m_column->title;
    m_calcCols = m_column->calcList;
    m_showTotal = m_column->showTotal;
    m_readOnly = m_column->readOnly;
    m_decimalLen = typeDecimals(m_column->type);
}

QWidget *CalculateColumnPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("添加计算公式")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *CalculateColumnPage::buildBody()
{
    m_holder = new QWidget;
    m_holderLayout = new QVBoxLayout(m_holder);
    m_holderLayout->setContentsMargins(0, 0, 0, 0);
    // A rebuild of the frame has taken the earlier body down with its widgets.
    m_content = nullptr;
    // redraw asks this editor whether it has the focus, so a pointer to the destroyed one must not
    // remain.
    m_nameEditor = nullptr;
    redraw();
    return m_holder;
}

// Looks at the type the column came with, not at the working formula, so the answer stays the same
// while items are added and removed.
bool CalculateColumnPage::isCalcColumn() const
{
    return m_column->type && m_column->type->isCalc();
}

// False for an empty formula as well, which is why a new formula begins with the operand buttons.
bool CalculateColumnPage::endsWithOperand() const
{
    return !m_calcCols.isEmpty() && !isOperator(m_calcCols.last());
}

void CalculateColumnPage::redraw()
{
    if (!m_holder)
        return;
    // Must be read before buildContent puts a new editor into m_nameEditor. The old editor still
    // exists here, since its content is only deleted later.
    const bool editing = m_nameEditor && m_nameEditor->field()->hasFocus();
    // The old body may hold the button whose press asked for this, so it goes once that is over.
    if (m_content) {
        // Deletion waits for the event loop, so without hiding it the old content would stay
        // visible next to the new one for a moment.
        m_content->hide();
        m_content->deleteLater();
    }
    // buildContent creates these widgets only in some states, so they are reset here; otherwise
    // the accessors would return widgets of the old body. The members it assigns on every build
    // need no reset.
    m_operandButtons.clear();
    m_operatorButtons.clear();
    m_equals = nullptr;
    m_confirm = nullptr;
    m_backspace = nullptr;
    m_prompt = nullptr;
    m_content = buildContent();
    m_holderLayout->addWidget(m_content);
    m_content->show();
    if (editing)
        m_nameEditor->focusField();
}

// Makes every widget from the working state and stores the pointers in the members, without
// touching the old content. The name decides between "=" and the confirm button and whether
// formula buttons appear at all; the end of the formula decides between operands and operators.
QWidget *CalculateColumnPage::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(12);

    QString explain =
        tt(QStringLiteral("此处可以添加或者设置部分列的数据计算方式，例如添加：┋面积列 = 长度列 ｘ "
                          "宽度列┋。注意：只有数值型的列才能进行乘除运算，文字型的列只能通过加运算连接一起。"));
    if (m_control.isEmpty())
        explain += tt(QStringLiteral("请先输入列名然后按回车或勾选确认..."));
    SuperRichText::Options textOptions;
    textOptions.style = RichTextStyle{12.0, 400, kGrey};
    textOptions.maxLines = 5;
    textOptions.overflow = TextOverflow::Ellipsis;
    m_explanation =
        new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{{}, {}, kOrange})}, explain, textOptions);
    column->addWidget(m_explanation);

    // The formula line: name, "=" (or the confirm button), the formula, backspace.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    TextEditor::Params nameParams;
    nameParams.initialText = m_control;
    nameParams.hintText = tt(QStringLiteral("输入列名"));
    nameParams.width = 160;
    nameParams.height = 32;
    nameParams.fillColor = currentTheme().general.card;
    // Typing only stores the name. A rebuild on each key would replace the editor in the middle of
    // the input, so the "=" and the formula buttons follow when Enter or the confirm button calls
    // redraw.
    nameParams.onChange = [this](const QString &text) { m_control = text; };
    nameParams.onSubmit = [this](const QString &) { redraw(); };
    m_nameEditor = new TextEditor(std::move(nameParams));
    line->addWidget(m_nameEditor);
    if (!m_control.trimmed().isEmpty()) {
        m_equals = plainLabel(QStringLiteral("="), 20, {}, QFont::Bold);
        line->addWidget(m_equals);
    } else {
        m_confirm = new ExIconButton(
            {.icon = kConfirmGlyph, .onPressed = [this] { redraw(); }, .iconSize = 24, .color = RGB::primary});
        line->addWidget(m_confirm);
    }
    // Shows each item's val, which is a column's title, a constant's text or an operator in its
    // stored form. The items Length, * and Width read "Length * Width", although the button
    // pressed showed ×.
    QStringList shown;
    for (const CalcListItem &item : m_calcCols)
        shown << itemText(item);
    m_formulaText = plainLabel(shown.join(QLatin1Char(' ')), 15, {}, QFont::Bold);
    m_formulaText->setTextInteractionFlags(Qt::NoTextInteraction);
    m_formulaStrip = new MousePanScrollView(m_formulaText, {.scrollDirection = Qt::Horizontal});
    m_formulaStrip->setFixedHeight(m_nameEditor->sizeHint().height() + 4);
    // The strip takes the room that is left and scrolls the rest; it never widens the page.
    m_formulaStrip->setMinimumWidth(1);
    m_formulaStrip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_formulaStrip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    line->addWidget(m_formulaStrip, 1);
    if (!m_calcCols.isEmpty() || isCalcColumn()) {
        m_backspace = new ExIconButton(
            {.icon = kBackspaceGlyph, .onPressed = [this] { backspace(); }, .iconSize = 24, .color = kOrange});
        line->addWidget(m_backspace);
    }
    column->addLayout(line);

    // Operands only at the start or after an operator, operators only after an operand.
    if (!m_control.isEmpty()) {
        if (!endsWithOperand()) {
            m_prompt = plainLabel(tt(QStringLiteral("请先点选要参与计算的列或点击输入：")), 14);
            column->addWidget(m_prompt);
            auto *wrapBox = new QWidget;
            auto *wrap = new WrapLayout(10, 10, wrapBox);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const DataColumnPtr &operand : m_allColumns) {
                const bool custom = operand->field == customInputField;
                QLabel *label = buttonLabel(
                    operand->title, TextStyle{14, QFont::Normal, custom ? kBlue : currentTheme().components.textColor});
                // The handler captures its own copy of the column pointer, so it does not depend
                // on the loop's reference when the press comes.
                auto *button = new ExIconButton({.text = label,
                                                 .onPressed = [this, operand] { operandPressed(operand); },
                                                 .padding = {8, 5, 8, 5},
                                                 .borderColor = custom ? kBlue : kGrey});
                wrap->addWidget(button);
                m_operandButtons.append(button);
            }
            column->addWidget(wrapBox);
        } else {
            m_prompt = plainLabel(tt(QStringLiteral("请点选加减乘除运算方式：")), 14);
            column->addWidget(m_prompt);
            auto *ops = new QHBoxLayout;
            ops->setSpacing(15);
            // The index is captured by value and is what links the shown sign to the stored one in
            // operatorPressed.
            for (int i = 0; i < shownOperators().size(); ++i) {
                QLabel *label = buttonLabel(shownOperators()[i], TextStyle{26, QFont::Bold, RGB::primary});
                auto *button = new ExIconButton({.text = label,
                                                 .onPressed = [this, i] { operatorPressed(i); },
                                                 .width = 44,
                                                 .height = 40,
                                                 .borderColor = kGrey});
                ops->addWidget(button);
                m_operatorButtons.append(button);
            }
            ops->addStretch(1);
            column->addLayout(ops);
        }
    }
    column->addStretch(1);

    // How the result shows; the row wraps in a narrow window rather than widening the page.
    auto *bottomBox = new QWidget;
    auto *bottom = new WrapLayout(10, 6, bottomBox);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_showTotalBox = new ExCheckBox({.title = plainLabel(tt(QStringLiteral("显示合计")), 14),
                                     .value = m_showTotal,
                                     .onChanged = [this](bool v) { m_showTotal = v; },
                                     .tooltip = tt(QStringLiteral("提示：只有数值型的结果才能显示合计"))});
    bottom->addWidget(m_showTotalBox);
    m_readOnlyBox = new ExCheckBox({.title = plainLabel(tt(QStringLiteral("不可修改")), 14),
                                    .value = m_readOnly,
                                    .onChanged = [this](bool v) { m_readOnly = v; },
                                    .tooltip = tt(QStringLiteral("即不能在网格进行编辑和输入"))});
    bottom->addWidget(m_readOnlyBox);
    // The slider keeps its own thumb, so a move only rewrites the decimals text: building the
    // body anew would end the user's drag after the first step.
    m_slider = new SliderBar({.onChanged =
                                  [this](double v) {
                                      // The slider reports a double, so 2.6 becomes 3 decimals. On
                                      // the first build m_decimalText is assigned only after the
                                      // slider exists, so this handler must not run while the
                                      // slider is being constructed.
                                      m_decimalLen = int(std::lround(v));
                                      m_decimalText->setText(
                                          ttArgs(QStringLiteral("保留小数%s位"), {QString::number(m_decimalLen)}));
                                  },
                              .value = double(std::clamp(m_decimalLen, 0, kMaxDecimals)),
                              .min = 0,
                              .max = kMaxDecimals,
                              .sliderWidth = 150});
    // Room for the value beside the thumb.
    m_slider->setMinimumWidth(m_slider->sizeHint().width() + 30);
    bottom->addWidget(m_slider);
    m_decimalText = plainLabel(ttArgs(QStringLiteral("保留小数%s位"), {QString::number(m_decimalLen)}), 14);
    // The same height as the slider keeps the text level with it in the wrapping row.
    m_decimalText->setFixedHeight(m_slider->sizeHint().height());
    bottom->addWidget(m_decimalText);
    column->addWidget(bottomBox);
    return content;
}

void CalculateColumnPage::operandPressed(const DataColumnPtr &column)
{
    // The formula is left alone here; askConstant adds the item once the user has entered
    // something.
    if (column->field == customInputField) {
        askConstant();
        return;
    }
    // Keeps the field, which names the column, and the title, which the formula line shows.
    // Constants and operators have an empty field.
    m_calcCols.append(CalcListItem{column->field, CalcListType::Value, column->title});
    redraw();
}

// The button handler does not wait for this task, so control returns to the event loop while the
// dialog is open, and the rest runs when it closes.
QCoro::Task<void> CalculateColumnPage::askConstant()
{
    QPointer<CalculateColumnPage> self(this);
    const std::optional<QString> text =
        co_await showInputDialog(tt(QStringLiteral("请输入参与计算的数值或文字")), {.maxLength = kMaxConstantLength});
    // The page may be destroyed while the dialog is open, so no member may be used before this
    // check.
    if (!self)
        co_return;
    // A cancelled dialog or an empty text adds nothing. left() enforces the limit of 50 characters
    // here too, whatever length the dialog returns.
    if (text && !text->isEmpty())
        m_calcCols.append(CalcListItem{QString(), CalcListType::Value, text->left(kMaxConstantLength)});
    redraw();
}

void CalculateColumnPage::operatorPressed(int index)
{
    if (index < 0 || index >= storedOperators().size())
        return;
    m_calcCols.append(CalcListItem{QString(), CalcListType::Sign, storedOperators()[index]});
    redraw();
}

// Removes the last item, operand or operator. For a calculated column the only remaining item is
// special: removing it would leave no formula, so the user is asked whether to delete the column.
// Any other column loses its last item without a question.
QCoro::Task<void> CalculateColumnPage::backspace()
{
    if (isCalcColumn() && m_calcCols.size() == 1) {
        QPointer<CalculateColumnPage> self(this);
        const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前计算列？")));
        // The page may have closed meanwhile, or a later press asked again.
        if (!self || !confirmed || m_calcCols.size() != 1)
            co_return;
        // Emptying the list also settles a second question still open: its check above then finds
        // 0 items and stops, so the page is not left twice.
        m_calcCols.clear();
        leave(kDeleteColumn);
        co_return;
    }
    if (m_calcCols.isEmpty())
        co_return;
    m_calcCols.removeLast();
    redraw();
}

// Tidies the formula, runs the checks and only then writes to the column, so a refused save leaves
// the column as it was. The tidying stays in the working copy, which is why each refusal redraws.
void CalculateColumnPage::onSaveInfo()
{
    // A dangling operator at either end means nothing to the evaluation; it is dropped.
    if (!m_calcCols.isEmpty() && isOperator(m_calcCols.last()))
        m_calcCols.removeLast();
    // The buttons never put an operator first, so one can only come from the formula the column
    // was opened with. The items +, A, * are reduced to A; a lone + is already gone after the step
    // above, hence the second check for empty.
    if (!m_calcCols.isEmpty() && isOperator(m_calcCols.first()))
        m_calcCols.removeFirst();
    // Only a calculated column needs a formula; any other one may be saved with an empty list,
    // which stores just its name and settings.
    if (m_calcCols.isEmpty() && isCalcColumn()) {
        uiToast(tt(QStringLiteral("数据为空，无法进行处理")));
        redraw();
        return;
    }
    // Counted after the ends are trimmed: six operands, five operators and a dangling sixth
    // operator make 12 items, but 11 remain and pass. Seven operands with six operators make 13
    // and are refused.
    if (m_calcCols.size() > kMaxItems) {
        uiToast(tt(QStringLiteral("计算表达式太长！请简化后再保存")));
        redraw();
        return;
    }
    m_column->title = m_control;
    m_column->calcList = m_calcCols;
    m_column->showTotal = m_showTotal;
    m_column->readOnly = m_readOnly;
    if (m_column->type) {
        const DataColumnKind kind = m_column->type->kind();
        // Other kinds keep the decimals their type already has.
        if (kind == DataColumnKind::Calc || kind == DataColumnKind::Text)
            m_column->type->setDecimalLen(m_decimalLen);
    }
    leave(kSaved);
}

void CalculateColumnPage::leave(int result)
{
    // back closes the topmost window: only this page's own, never a window opened over it.
    RouteNavigator *navigator = Routes::inst().navigatorKey();
    if (navigator && navigator->top() == this)
        Routes::inst().back(result);
}

QCoro::Task<std::optional<int>> showCalculateColumnPage(DataColumnPtr column, std::vector<DataColumnPtr> operandColumns)
{
    // Without a column no page opens, and the caller gets the same answer as for a page that was
    // left without saving.
    if (!column)
        co_return std::nullopt;
    // A floating window over the column dialog that opens it: the two share one layer, so the
    // page is above the dialog until it closes.
    const QVariant result =
        co_await Routes::inst().to<CalculateColumnPage>({std::move(column), std::move(operandColumns)});
    // A page closed without a result gives an invalid or non-numeric value, and a number other
    // than 1 or 2 is no answer of this page; all of these become none.
    bool isInt = false;
    const int value = result.toInt(&isInt);
    if (result.isValid() && isInt &&
        (value == CalculateColumnPage::kSaved || value == CalculateColumnPage::kDeleteColumn))
        co_return value;
    co_return std::nullopt;
}
