// The barcode field under a draft goods bill's grid and the goods it adds.
#include "forms/bill/goods_bill_form.h"

#include "forms/bill/goods_bill_rows.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "services/sound_util.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

using namespace goods_rows;

namespace {

constexpr int kFieldWidth = 420;
constexpr int kFieldHeight = 30; // times the user's text scale
constexpr double kLabelSize = 13;
constexpr double kTextSize = 12;
constexpr int kPartnerToastMs = 4000;
// The field that waits for a scan stands out with a warm tint.
constexpr QRgb kFocusFill = 0xFFFFF3E0;
constexpr QRgb kFocusFillDark = 0xFF4A3A24;

bool isEntryRow(const DataRow &row)
{
    return rowInt(row, QStringLiteral("auto_id")) == 0 && rowInt(row, QStringLiteral("id")) == 0;
}

// Where a new line's row goes: at the entry row noted before the awaits (rows above it push it
// down), else at the last entry row, else at the end.
int entryIndex(const std::vector<DataRowPtr> &rows, const DataRowPtr &noted)
{
    const auto it = std::find(rows.cbegin(), rows.cend(), noted);
    if (noted && it != rows.cend())
        return int(it - rows.cbegin());
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (isEntryRow(*rows[size_t(i)]))
            return i;
    return int(rows.size());
}

} // namespace

// The label and the one-line field of a scan. Its look follows the focus: the hint says what to
// do next and the field is tinted while it waits for a scan; the label is greyed while the user
// works in the other grid.
class GoodsBillForm::BarcodeField : public QWidget
{
public:
    struct Params
    {
        QString text;
        bool gridFocused = true;
        std::function<void()> onFocus;
        std::function<void(const QString &)> onChange;
        std::function<void(const QString &)> onSubmit;
    };

    explicit BarcodeField(Params params, QWidget *parent = nullptr) : QWidget(parent)
    {
        const int height = int(std::lround(kFieldHeight * ENV::fontScale));
        setFixedSize(kFieldWidth, height);
        auto *row = new QHBoxLayout(this);
        // The tint stays inside the sum row's lines.
        row->setContentsMargins(6, 2, 0, 2);
        row->setSpacing(2);
        m_label = plainLabel(labelText(), kLabelSize * ENV::fontScale);
        m_label->setObjectName(QStringLiteral("barcodeScanLabel"));
        row->addWidget(m_label, 0, Qt::AlignVCenter);

        const ThemeData &theme = currentTheme();
        TextEditor::Params p;
        p.initialText = params.text;
        p.font = TextStyle{kTextSize}.font();
        p.textColor = theme.primary;
        p.selectAllOnFocus = true;
        p.textInputAction = TextInputAction::Done;
        p.onFocus = [this, onFocus = std::move(params.onFocus)] {
            showFocus(true);
            if (onFocus)
                onFocus();
        };
        p.onBlur = [this](const QString &) { showFocus(false); };
        p.onChange = std::move(params.onChange);
        p.onSubmit = std::move(params.onSubmit);
        m_editor = new TextEditor(std::move(p), this);
        m_editor->setObjectName(QStringLiteral("barcodeScanEditor"));
        row->addWidget(m_editor, 1);
        showFocus(false);
        setGridFocused(params.gridFocused);
    }

    ~BarcodeField() override
    {
        // The blur that leaving the focus sends must find the field whole.
        if (QWidget *edit = m_editor->field(); edit->hasFocus())
            edit->clearFocus();
    }

    QSize sizeHint() const override { return minimumSize(); }

    void setGridFocused(bool focused)
    {
        const ThemeData &theme = currentTheme();
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, focused ? theme.components.textColor : theme.dialog.grey);
        m_label->setPalette(palette);
    }

    void clearText() { m_editor->setText(QString()); }
    void takeFocus() { m_editor->focusField(); }

protected:
    // The field lives as long as the grid's sum row: a language switch gives it its new words.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            m_label->setText(labelText());
            showFocus(m_focused);
        }
        QWidget::changeEvent(event);
    }

private:
    static QString labelText() { return tt(QStringLiteral("扫码录入")) + tt(QStringLiteral("：")); }

    void showFocus(bool focused)
    {
        m_focused = focused;
        m_editor->setHintText(focused ? tt(QStringLiteral("电脑连接扫码枪，然后扫码..."))
                                      : tt(QStringLiteral("点击此处，准备扫条码录入")));
        m_editor->setFillColor(
            focused ? std::optional<QColor>(QColor::fromRgba(currentTheme().dark ? kFocusFillDark : kFocusFill))
                    : std::nullopt);
    }

    QLabel *m_label = nullptr;
    TextEditor *m_editor = nullptr;
    bool m_focused = false;
};

QWidget *GoodsBillForm::barcodeScanInputWidget(FormGridController &ctrl)
{
    const bool expand = isExpandCtrl(ctrl);
    BarcodeField::Params p;
    p.text = expand ? m_barcodeText2 : m_barcodeText;
    p.gridFocused = m_focusCtrl == &ctrl;
    p.onFocus = [this, &ctrl] {
        if (m_focusCtrl == &ctrl)
            return;
        m_focusCtrl = &ctrl;
        markFocusedGrid();
    };
    p.onChange = [this, expand](const QString &text) { (expand ? m_barcodeText2 : m_barcodeText) = text; };
    p.onSubmit = [this, &ctrl](const QString &text) { submitBarcode(ctrl, text); };
    auto *field = new BarcodeField(std::move(p));
    field->setObjectName(expand ? QStringLiteral("barcodeScanField2") : QStringLiteral("barcodeScanField"));
    (expand ? m_barcodeField2 : m_barcodeField) = field;
    return field;
}

GoodsBillForm::BarcodeField *GoodsBillForm::barcodeFieldOf(const FormGridController &ctrl)
{
    return &ctrl == &gridCtrl2() ? m_barcodeField2.data() : m_barcodeField.data();
}

void GoodsBillForm::markBarcodeFields()
{
    if (m_barcodeField)
        m_barcodeField->setGridFocused(m_focusCtrl == &gridCtrl());
    if (m_barcodeField2)
        m_barcodeField2->setGridFocused(m_focusCtrl == &gridCtrl2());
}

void GoodsBillForm::submitBarcode(FormGridController &ctrl, const QString &code)
{
    if (code.isEmpty())
        return;
    // The field is ready for the next code at once: a scan made while earlier codes are looked up
    // waits in the queue instead of running into their text.
    (isExpandCtrl(ctrl) ? m_barcodeText2 : m_barcodeText).clear();
    if (BarcodeField *field = barcodeFieldOf(ctrl))
        field->clearText();

    const qint64 type = bm().typeId;
    const bool noPartner = bm().customer.id.value_or(0) == 0;
    if (noPartner && BT::isSaleBill(type)) {
        Toast::show(tt(QStringLiteral("为了确定货品价格，请先在上部选择客户！")),
                    ToastOptions{.durationMs = kPartnerToastMs});
        return;
    }
    if (noPartner && BT::isPurchaseBill(type)) {
        Toast::show(tt(QStringLiteral("为了确定货品价格，请先在上部选择供应商！")),
                    ToastOptions{.durationMs = kPartnerToastMs});
        return;
    }
    m_barcodeQueue.append(PendingBarcode{&ctrl, code});
    runBarcodeQueue(); // not awaited; a run under way takes the code in its turn
}

QCoro::Task<void> GoodsBillForm::runBarcodeQueue()
{
    if (m_barcodeRunning)
        co_return;
    m_barcodeRunning = true;
    const Alive alive = this->alive();
    while (!m_barcodeQueue.isEmpty()) {
        const PendingBarcode next = m_barcodeQueue.takeFirst();
        // A bill placed meanwhile takes no more goods.
        if (bm().status != 0) {
            m_barcodeQueue.clear();
            break;
        }
        FormGridController &ctrl = *next.ctrl;
        // Always in the bill's own warehouse, under the finished-goods grid too.
        BM::SelectGoodsArgs args;
        args.barcode = next.code;
        QList<BillGoodsData> found = co_await bm().loadSelectGoodsList(1, 1, std::move(args));
        if (!alive)
            co_return;
        m_overlayGoodsList = found;
        std::optional<BillGoodsData> goods;
        if (found.isEmpty()) {
            goods = co_await appendDesktopBarcodeGoodsDialog(next.code, bm().typeId, bm().tpLevelId());
            if (!alive)
                co_return;
        } else {
            goods = found.first();
        }
        if (goods) {
            co_await addBarCodeGoods(ctrl, std::move(*goods));
            if (!alive)
                co_return;
        }
        // Adding moved the focus to the grid; the field takes it back for the next scan.
        BarcodeField *field = barcodeFieldOf(ctrl);
        if (field && field->isVisible())
            field->takeFocus();
    }
    m_barcodeRunning = false;
}

QCoro::Task<void> GoodsBillForm::addBarCodeGoods(FormGridController &ctrl, BillGoodsData goods)
{
    const Alive alive = this->alive();
    const QString code = goods.wholeCode.value_or(QString());
    const qint64 goodsId = goods.id.optional().value_or(0);
    // A serial number or batch code counts only with the code it matched.
    const bool serial = goods.ft == 1 && goods.snState && !code.isEmpty();
    const bool batchCode = goods.ft == 2 && goods.batchState && !code.isEmpty();
    const bool expand = isExpandCtrl(ctrl);

    const std::vector<DataRowPtr> rows = ctrl.rows();
    if (rows.empty())
        co_return;
    DataRowPtr row;
    for (const DataRowPtr &r : rows) {
        if (rowInt(*r, QStringLiteral("id")) != goodsId)
            continue;
        if (serial) {
            const QStringList serials = rowText(*r, QStringLiteral("sku_sn_list")).split(u',');
            if (serials.contains(code)) {
                Toast::show(ttArgs(QStringLiteral("已经添加序列号为%s的货品！不能重复添加"), {code}));
                AudioUtil::playAssetSound(QStringLiteral("error.wav"));
                co_return;
            }
            continue;
        }
        if (batchCode && rowText(*r, QStringLiteral("batch_code")) != code)
            continue;
        row = r;
        break;
    }
    // Without a row of its own the goods makes a new line above the entry row.
    qint64 autoId = 0;
    if (row)
        autoId = rowInt(*row, QStringLiteral("auto_id"));
    else
        row = rows.back();

    if (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0) {
        co_await selectGoodsSku(ctrl, row, goodsId);
        if (!alive)
            co_return;
        AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
        co_return;
    }

    std::shared_ptr<CartGoods> found = co_await bm().findAddGoods(expand, autoId, goodsId);
    if (!alive)
        co_return;
    if (!found) {
        // The goods' data could not be had (the client told why): nothing was added.
        AudioUtil::playAssetSound(QStringLiteral("error.wav"));
        co_return;
    }
    const std::shared_ptr<CartGoods> line = found;
    found.reset();
    GoodsSku *sku = nullptr;
    {
        const BillEdit edit(&bm());
        m_skuIdMap = SkuKey{{0, goods.defaultSpecId.optional().value_or(0)}};
        m_skuNameMap = SkuNames{{0, goods.defaultSpecName}};
        sku = line->findAddSku(m_skuIdMap, m_skuNameMap);
        if (!sku)
            co_return;
        if (serial) {
            sku->snList.append(code);
            sku->setQty(sku->qty + 1);
        } else if (batchCode) {
            GoodsBatch *batch = sku->findAddBatch(code);
            batch->setQty(batch->qty + 1);
        } else {
            sku->setQty(sku->qty + 1);
        }
        bm().refreshTotal();
    }
    footerProvider().refresh();
    refreshGridColumnHideGoods(ctrl, *line);

    // A new line (or a SKU line or batch the grid does not show yet) gets its row just above the
    // entry row; the rows shown already are rewritten from the line.
    QList<Json> missing;
    if (sku->batchs.isEmpty()) {
        if (!findSkuRow(ctrl, *sku))
            missing << line->buildRowData(*sku);
    } else {
        for (const auto &b : sku->batchs)
            if (!findSkuRow(ctrl, *sku, b->id))
                missing << line->buildRowData(*sku, b.get());
    }
    if (!missing.isEmpty())
        ctrl.insertRows(missing, entryIndex(ctrl.rows(), autoId == 0 ? row : nullptr));
    if (autoId != 0)
        updateSkuRows(ctrl, *sku);
    // The quantity cell of the row the goods went to, for a new line the entry row below it.
    ctrl.setFocusCell(QStringLiteral("sku_qty"), row);

    AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
}
