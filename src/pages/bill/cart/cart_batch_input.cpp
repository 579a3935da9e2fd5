/*
 * Builds the dialog form that writes one batch into a goods line. open() shows the form and waits,
 * the constructor lays out the fields the goods call for, and addBatch() checks them, then adds a
 * batch to a SKU line or rewrites the batch the form was opened with. Typing a date runs through
 * dateChanged() to refreshDateBox(), which redraws the note beside the field. The SKU line that
 * gained a batch reaches the caller through a shared outcome that outlives the form.
 */
#include "pages/bill/cart/cart_batch_input.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_mask_filter.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The sizes and colours of the form, from the theme in force.
struct InputLook
{
    QColor text;
    QColor grey = QColor::fromRgba(0xFF999999);
    QColor error = QColor::fromRgba(0xFFFF3660);
    QColor expired = QColor::fromRgba(0xFFBE73CC);
    QColor valid = QColor::fromRgba(0xFF59B21E);
    QColor primary;
    QColor fill;
    qreal titleSize = 14;
    qreal hintSize = 12;
    qreal boxSize = 11;
    int titleWidth = 80;
    int boxWidth = 120;
    int buttonHeight = 50;

    // Read afresh at each call, so a date note redrawn after a theme change takes the new colours;
    // members not set here keep the fixed values above.
    static InputLook current()
    {
        const auto &theme = currentTheme();
        InputLook look;
        look.text = theme.components.textColor;
        look.primary = theme.general.primary;
        look.fill = theme.general.scaffoldBackground;
        return look;
    }
};

QWidget *fieldRow(const QString &title, QWidget *field, QWidget *suffix = nullptr)
{
    const InputLook look = InputLook::current();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QLabel *label = plainLabel(title, look.titleSize, look.text);
    label->setFixedWidth(look.titleWidth);
    line->addWidget(label);
    line->addWidget(field, 1);
    if (suffix)
        line->addWidget(suffix);
    return row;
}

TextEditor *field(const QString &name, KeyboardType keyboard, TextInputAction action, const QString &text)
{
    const InputLook look = InputLook::current();
    TextEditor::Params p;
    p.initialText = text;
    p.keyboardType = keyboard;
    p.textInputAction = action;
    p.fillColor = look.fill;
    p.height = 36;
    auto *editor = new TextEditor(std::move(p));
    editor->setObjectName(name);
    return editor;
}

} // namespace

// A null batch means adding; otherwise the fields start from that batch. The ids and names are
// kept by value for the SKU line addBatch() looks up, while goods is held by reference and must
// outlive the form.
CartBatchInput::CartBatchInput(CartGoods &goods, GoodsBatch *batch, SkuKey idMap, SkuNames nameMap, QWidget *parent)
    : QWidget(parent), m_goods(goods), m_batch(batch), m_idMap(std::move(idMap)), m_nameMap(std::move(nameMap))
{
    setObjectName(QStringLiteral("cartBatchInput"));
    const InputLook look = InputLook::current();
    setMinimumWidth(320);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(14, 14, 14, 10);
    fields->setSpacing(10);
    column->addLayout(fields);

    auto *hintRow = new QHBoxLayout;
    hintRow->setSpacing(6);
    QLabel *hint = plainLabel(tt(QStringLiteral("点按键盘[下一步]可连续添加批次")), look.hintSize, look.grey);
    hint->setObjectName(QStringLiteral("batchHint"));
    hint->setWordWrap(true);
    hintRow->addWidget(hint, 1);
    if (m_goods.expState) {
        SuperRichText::Options o;
        o.style = RichTextStyle{look.hintSize, QFont::Normal, look.grey};
        o.maxLines = 2;
        o.overflow = TextOverflow::Ellipsis;
        auto *days = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, look.primary})},
                                       tt(QStringLiteral("（")) + tt(QStringLiteral("保质期")) +
                                           tt(QStringLiteral("：┋")) + QString::number(m_goods.expDays) +
                                           QStringLiteral("┋ ") + tt(QStringLiteral("天")) + tt(QStringLiteral("）")),
                                       o);
        days->setObjectName(QStringLiteral("batchShelfLife"));
        hintRow->addWidget(days, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    fields->addLayout(hintRow);

    // m_code stays null for goods without batch codes, as m_date below does for goods without
    // shelf life, so later code tests both pointers before use.
    if (m_goods.batchState) {
        m_code = field(QStringLiteral("batchCodeEdit"), KeyboardType::text(), TextInputAction::Next,
                       m_batch ? m_batch->code : QString());
        fields->addWidget(fieldRow(tt(QStringLiteral("批号")), m_code));
    }
    if (m_goods.expState) {
        const QString mask = TimeUtils::dateInputMask();
        TextEditor::Params p;
        p.initialText = m_batch ? m_batch->prodDateText() : QString();
        p.keyboardType = KeyboardType::number();
        p.textInputAction = TextInputAction::Next;
        p.fillColor = look.fill;
        p.height = 36;
        if (!mask.isEmpty())
            p.inputFormatters = QList<InputFilter>{dateMaskFilter(mask)};
        p.onChange = [this](const QString &text) { dateChanged(text); };
        m_date = new TextEditor(std::move(p));
        m_date->setObjectName(QStringLiteral("batchDateEdit"));
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("batchDateBox"));
        box->setFixedWidth(look.boxWidth);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        fields->addWidget(fieldRow(tt(QStringLiteral("生产日期")), m_date, box));
        // A stored production date gives the note its expiry before anything is typed. A shelf
        // life of 30 days adds 30 * 24 * 60 * 60 = 2592000 seconds, so 1 March gives 31 March.
        if (m_batch && m_batch->prodDate)
            m_expiry = m_batch->prodDate->addSecs(m_goods.expDays * 24 * 60 * 60);
        // Must come after the row has joined the form's layout: refreshDateBox() looks for the box
        // among the form's children and does nothing when it is not there.
        refreshDateBox();
    }

    TextEditor::Params q;
    q.initialText = m_batch ? roundToQty(m_batch->qty) : QString();
    q.keyboardType = KeyboardType::number(true);
    q.decimalLength = BillMath::qtyDecimals();
    q.fillColor = look.fill;
    q.height = 36;
    q.onSubmit = [this](const QString &) { saveAndNext(m_goods.batchState); };
    m_qty = new TextEditor(std::move(q));
    m_qty->setObjectName(QStringLiteral("batchQtyEdit"));
    fields->addWidget(fieldRow(tt(QStringLiteral("数量")), m_qty));

    column->addWidget(makeDivider(Qt::Horizontal));
    DialogButton::Look buttonLook;
    buttonLook.textColor = look.text;
    buttonLook.textSize = 15;
    buttonLook.height = look.buttonHeight;
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto *exit = new DialogButton(tt(QStringLiteral("退出")), buttonLook);
    exit->setObjectName(QStringLiteral("batchExit"));
    connect(exit, &QAbstractButton::clicked, this, [this] { close(); });
    buttons->addWidget(exit, 1);
    buttons->addWidget(makeDivider(Qt::Vertical));
    DialogButton::Look saveLook = buttonLook;
    saveLook.textColor = look.primary;
    saveLook.weight = QFont::Bold;
    auto *save = new DialogButton(tt(QStringLiteral("保存")), saveLook);
    save->setObjectName(QStringLiteral("batchSave"));
    connect(save, &QAbstractButton::clicked, this, [this] {
        if (addBatch())
            close();
    });
    buttons->addWidget(save, 1);
    if (m_batch && m_batch->code.isEmpty()) {
        buttons->addWidget(makeDivider(Qt::Vertical));
        auto *next = new DialogButton(QStringLiteral("✓ ") + tt(QStringLiteral("保存并继续")), saveLook);
        next->setObjectName(QStringLiteral("batchSaveNext"));
        connect(next, &QAbstractButton::clicked, this, [this] { saveAndNext(true); });
        buttons->addWidget(next, 1);
    }
    column->addLayout(buttons);
}

// The outcome is shared before the dialog is shown, and the form pointer is not touched after the
// wait, because closing may destroy the form. The result is null when no batch was added, which
// includes the case of changing an existing batch.
QCoro::Task<GoodsSku *> CartBatchInput::open(CartGoods &goods, GoodsBatch *batch, SkuKey idMap, SkuNames nameMap)
{
    auto *form = new CartBatchInput(goods, batch, std::move(idMap), std::move(nameMap));
    const std::shared_ptr<Outcome> outcome = form->m_outcome;
    CustomDialogArgs args;
    args.insetPadding = QMargins(20, 20, 20, 20);
    co_await showCustomDialog(form, std::move(args));
    co_return outcome->sku;
}

void CartBatchInput::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, so the flag keeps a later show from pulling the focus
    // back to the first field. The focus itself waits for the next turn of the event loop, when
    // showing has finished.
    if (m_focused)
        return;
    m_focused = true;
    QPointer<CartBatchInput> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        if (self->m_code)
            self->m_code->focusField();
        else if (self->m_date)
            self->m_date->focusField();
    });
}

QString CartBatchInput::dateText() const
{
    if (!m_date)
        return {};
    const QString typed = m_date->text().trimmed();
    // Batches are told apart by their date as text: one date typed two ways is one batch.
    if (const std::optional<QDateTime> date = TimeUtils::checkToDate(typed))
        return timeToDate(date);
    return typed;
}

// The error flag starts set and is cleared by a date that can be read. Empty text leaves it set
// too, but refreshDateBox() tests for empty first and then shows the example, not the error. After
// unreadable text m_expiry keeps its former value, which the error branch hides.
void CartBatchInput::dateChanged(const QString &text)
{
    m_dateError = true;
    if (!text.isEmpty()) {
        if (const std::optional<QDateTime> date = TimeUtils::checkToDate(text)) {
            m_dateError = false;
            m_expiry = date->addSecs(m_goods.expDays * 24 * 60 * 60);
        }
    }
    refreshDateBox();
}

void CartBatchInput::refreshDateBox()
{
    auto *box = findChild<QWidget *>(QStringLiteral("batchDateBox"));
    if (!box)
        return;
    const InputLook look = InputLook::current();
    // The note is replaced as a whole, since its text, base colour and marker colour may all
    // change. Nothing returns between here and the new assignment, so m_dateBox is not left
    // dangling; on the first call it is null and the delete does nothing.
    delete m_dateBox;
    const QString example = timeToDate(TimeUtils::now());
    SuperRichText::Options o;
    o.style = RichTextStyle{look.boxSize, QFont::Normal, look.grey};
    QString text;
    QColor marked = look.valid;
    if (!m_date || m_date->text().isEmpty()) {
        text = tt(QStringLiteral("输入类似")) + tt(QStringLiteral("： ")) + example + QStringLiteral(" ");
    } else if (m_dateError) {
        o.style.color = look.error;
        text = tt(QStringLiteral("日期不正确，请输入类似：")) + QStringLiteral(" ") + example;
    } else {
        // The expiry is a moment, not a whole day: the batch counts as expired as soon as that
        // moment has passed.
        const bool expired = m_expiry && *m_expiry < TimeUtils::now();
        marked = expired ? look.expired : look.valid;
        text = tt(QStringLiteral("有效期")) + tt(QStringLiteral("：")) + QStringLiteral("\n┋") + timeToDate(m_expiry) +
               QStringLiteral("┋");
        if (expired)
            text += QStringLiteral("┋") + tt(QStringLiteral("已过期")) + QStringLiteral("┋");
    }
    m_dateBox = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, marked})}, text, o);
    m_dateBox->setObjectName(QStringLiteral("batchDateNote"));
    box->layout()->addWidget(m_dateBox);
    // Shown at once, so the note never lags behind the field.
    if (box->isVisible())
        m_dateBox->show();
}

// Run after the code, date or quantity of a batch is stored, as the stock record depends on code
// and date. On a bill of type 12 the SKU line's price follows the cost of the batch saved last,
// and becomes 0 when that batch has no record.
void CartBatchInput::takeStock(GoodsSku *sku, GoodsBatch *batch, const QString &code, const QString &date)
{
    const StockGoodsBatchData *record = m_goods.getBatchStock(m_idMap, code, date);
    batch->setStockQty(record ? record->qty.optional().value_or(0) : 0);
    batch->billCostPrice = record ? record->price : 0;
    if (m_goods.bm && m_goods.bm->typeId == 12)
        sku->price = batch->billCostPrice;
}

// The checks come before the first change to the line, so a false result leaves the model as it
// was and the callers keep the form open with its text.
bool CartBatchInput::addBatch()
{
    const QString code = m_code ? m_code->text().trimmed() : QString();
    if (m_goods.batchState && code.isEmpty()) {
        uiTips(tt(QStringLiteral("批号不能为空，不能保存")));
        return false;
    }
    if (m_goods.expState && !TimeUtils::checkToDate(m_date ? m_date->text().trimmed() : QString())) {
        uiTips(tt(QStringLiteral("日期格式不正确，不能保存")));
        return false;
    }
    const QString date = dateText();
    const double qty = strToDouble(m_qty->text());
    // A batch brought in with nothing or less would corrupt its stock. A stock take may count a
    // batch at 0: that is how a batch that is gone is recorded.
    const bool stockTake = m_goods.bm && m_goods.bm->typeId == 10;
    // For example, -1 is refused on every bill, while 0 passes on a stock take and is refused
    // elsewhere.
    if (qty < 0 || (qty == 0 && !stockTake)) {
        uiTips(tt(QStringLiteral("数量必须大于0")));
        return false;
    }
    // Opened after the checks, so refused input starts no edit, and held to the end of the method,
    // so it spans the changes below.
    const BillEdit edit(m_goods.bm);
    if (!m_batch) {
        // The lookup gets a copy of the key, so m_idMap still holds the caller's choice when the
        // next batch is added.
        SkuKey key = m_idMap;
        GoodsSku *sku = m_goods.findAddSku(key, m_nameMap);
        m_outcome->sku = sku;
        if (sku->cartState == 1)
            sku->cartPrice = 0;
        GoodsBatch *batch = sku->findAddBatch(code, std::nullopt, date, qty);
        takeStock(sku, batch, code, date);
        ToastOptions options;
        options.durationMs = 1000;
        options.position = ToastPosition::Center;
        Toast::show(tt(QStringLiteral("已添加批次")) + QStringLiteral(" ") + code, options);
        return true;
    }
    // Changing a batch leaves the outcome null, and the batch stays on the SKU line it belongs to;
    // m_idMap then serves just to find its stock record. The batch may have no SKU line, and in
    // that case stock and cost are left alone.
    GoodsSku *sku = m_batch->sku;
    m_batch->code = code;
    m_batch->setProdDate(m_date ? m_date->text().trimmed() : QString());
    m_batch->setQty(qty);
    if (sku)
        takeStock(sku, m_batch, code, date);
    return true;
}

// Does nothing further when addBatch() refuses the input. Quantity and code are cleared but the
// date is kept, so several batches of one production date can be typed in a row. The focus goes to
// the code when asked for and present, otherwise to the date, and to the code again when there is
// no date field.
void CartBatchInput::saveAndNext(bool toCode)
{
    if (!addBatch())
        return;
    m_qty->setText(QString());
    if (m_code)
        m_code->setText(QString());
    if (toCode && m_code)
        m_code->focusField();
    else if (m_date)
        m_date->focusField();
    else if (m_code)
        m_code->focusField();
}

// Ends the dialog, which lets the waiting open() go on. The value passed here is not read there;
// the result travels in the shared outcome.
void CartBatchInput::close()
{
    popDialog(this, true);
}
