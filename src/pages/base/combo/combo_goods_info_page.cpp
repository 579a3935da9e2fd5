#include "pages/base/combo/combo_goods_info_page.h"

#include "entity/base/combo_goods_detail_entity.h"
#include "model/goods_info_model.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteGlyph = 59123;
constexpr int kClearGlyph = 0xE700;
constexpr qsizetype kMaxLines = 50;
const QString kMarker = QStringLiteral("┋");

QLabel *fieldTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

ExIconButton *iconButton(int glyph, std::function<void()> onPressed, const QString &name)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 18;
    p.color = currentTheme().page.secondaryText;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

QWidget *row(const QList<QWidget *> &children, int stretchAt)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < children.size(); ++i)
        layout->addWidget(children[i], i == stretchAt ? 1 : 0);
    return box;
}

// The text of one line's SKU: the package, then colour and size where the goods has them, then
// the package's rate to the base unit where it is not 1.
QString comboSkuText(const ComboGoodsDetailData &line)
{
    QString text = line.specName;
    if (!line.colorName.isEmpty())
        text += QLatin1Char('/') + line.colorName;
    if (!line.sizeName.isEmpty())
        text += QLatin1Char('/') + line.sizeName;
    text += QLatin1Char(' ');
    if (line.unitRate != 1)
        text += QLatin1Char('(') + numToStr(line.unitRate) + QStringLiteral(":1)");
    return text;
}

} // namespace

struct ComboGoodsInfoPage::Impl
{
    Args args;
    QList<ComboGoodsDetailData> lines;
    QString code;
    QString name;
    QString comment;
    qint64 status = 1;
    bool saving = false;
};

Result<ComboGoodsInfoPage::Args> ComboGoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (arguments.metaType() == QMetaType::fromType<GoodsComboData>()) {
        args.combo = arguments.value<GoodsComboData>();
        return args;
    }
    const QVariant combo = arguments.toMap().value(QStringLiteral("combo"));
    if (!combo.isValid() || combo.isNull())
        return args;
    if (combo.metaType() != QMetaType::fromType<GoodsComboData>())
        return Error{QStringLiteral("the argument is no combo record")};
    args.combo = combo.value<GoodsComboData>();
    return args;
}

ComboGoodsInfoPage::ComboGoodsInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("ComboGoodsInfoPage"));
    d->args = args;
    if (args.combo) {
        d->code = args.combo->code;
        d->name = args.combo->name;
        d->comment = args.combo->comment;
        d->status = args.combo->status;
    }
}

ComboGoodsInfoPage::~ComboGoodsInfoPage() = default;

QCoro::Task<std::optional<GoodsComboData>> ComboGoodsInfoPage::edit(std::optional<GoodsComboData> combo)
{
    co_return routeResult<GoodsComboData>(co_await Routes::inst().to<ComboGoodsInfoPage>(Args{std::move(combo)}));
}

QWidget *ComboGoodsInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("套件详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> ComboGoodsInfoPage::loadData()
{
    if (!d->args.combo)
        co_return;
    const QPointer<ComboGoodsInfoPage> self(this);
    QList<ComboGoodsDetailData> lines = co_await GoodsInfoModel::loadComboDetail(d->args.combo->id);
    if (!self)
        co_return;
    d->lines = std::move(lines);
    redraw();
}

QWidget *ComboGoodsInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    const bool isNew = !d->args.combo;

    auto field = [](QWidget *label, QString *value, const QString &hint, int maxLength, bool focus,
                    const QString &name) {
        ItemEditor::Params p;
        p.title = label;
        p.titleWidth = 75;
        p.iniValue = *value;
        if (!hint.isEmpty())
            p.hint = hint;
        p.maxLength = maxLength;
        p.autofocus = focus;
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *e = new ItemEditor(std::move(p));
        e->setObjectName(name);
        return e;
    };
    auto *nameTitle =
        row({fieldTitle(tt(QStringLiteral("名称"))), plainLabel(QStringLiteral(" *"), 14.2, QColor(Qt::red))}, 1);

    StatusBar::Params sp;
    sp.title = fieldTitle(tt(QStringLiteral("状态")));
    sp.titleWidth = 75;
    sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    sp.status = d->status == 1;
    sp.onChanged = [this](bool on) { d->status = on ? 1 : 0; };
    auto *status = new StatusBar(std::move(sp));
    status->setObjectName(QStringLiteral("comboStatus"));

    GreyDivider::Params note;
    note.title = tt(QStringLiteral("套件为多商品的组合，可在下面明细添加多个其他子商品"));
    note.padding = QMargins(15, 8, 15, 8);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GreyDivider(std::move(note)));
    column->addWidget(FieldCard::column({
        field(fieldTitle(tt(QStringLiteral("编号"))), &d->code, tt(QStringLiteral("填写编号")), 100, isNew,
              QStringLiteral("comboCode")),
        field(nameTitle, &d->name, tt(QStringLiteral("填写套件名称")), 200, false, QStringLiteral("comboName")),
        field(fieldTitle(tt(QStringLiteral("备注"))), &d->comment, QString(), 500, false,
              QStringLiteral("comboComment")),
        status,
    }));

    // The member lines: one heading per run of lines of the same goods.
    int goodsCount = 0;
    double qtyTotal = 0;
    for (qsizetype i = 0; i < d->lines.size(); ++i) {
        if (i == 0 || d->lines[i].id.get() != d->lines[i - 1].id.get())
            ++goodsCount;
        qtyTotal += d->lines[i].qty * d->lines[i].unitRate;
    }
    QList<QWidget *> detail;
    detail << fieldTitle(tt(QStringLiteral("套件明细")));
    SuperRichText::Options o;
    o.style.size = 13.6;
    auto *totals = new SuperRichText(
        {MarkerText(kMarker, RichTextStyle{13.6, 700, currentTheme().primary})},
        ttArgs(QStringLiteral("已选择 ┋%s┋ 款货品，数量：┋%s┋"), {QString::number(goodsCount), roundToQty(qtyTotal)}),
        o);
    totals->setObjectName(QStringLiteral("comboTotals"));
    detail << row({iconButton(
                       kClearGlyph, [this] { clearLines(); }, QStringLiteral("comboClear")),
                   totals},
                  1);

    for (qsizetype i = 0; i < d->lines.size(); ++i) {
        const ComboGoodsDetailData &line = d->lines[i];
        const qint64 goodsId = line.id.get();
        if (i == 0 || goodsId != d->lines[i - 1].id.get()) {
            auto *heading = plainLabel(line.code + line.name, 14.2, st.text, QFont::Bold);
            heading->setObjectName(QStringLiteral("comboGoods"));
            detail << row(
                {iconButton(
                     kDeleteGlyph, [this, goodsId] { removeGoods(goodsId); }, QStringLiteral("comboDeleteGoods")),
                 heading},
                1);
        }
        QtyEditor::Params qp;
        qp.qty = line.qty;
        qp.text = tt(QStringLiteral("数量"));
        qp.textWidth = 60;
        qp.onAdd = [this, i] { setQty(i, d->lines[i].qty + 1); };
        qp.onMinus = [this, i] { setQty(i, d->lines[i].qty - 1); };
        qp.onInput = [this, i](const QString &text) { setQty(i, strToDouble(text)); };
        auto *qty = new QtyEditor(std::move(qp));
        qty->setObjectName(QStringLiteral("comboQty"));
        auto *sku = plainLabel(comboSkuText(line), 13.6, st.text);
        sku->setObjectName(QStringLiteral("comboSku"));
        detail << row({iconButton(
                           kDeleteGlyph, [this, i] { removeLine(i); }, QStringLiteral("comboDeleteLine")),
                       sku, qty},
                      1);
    }
    column->addSpacing(10);
    column->addWidget(FieldCard::column(detail));
    column->addSpacing(40);
    column->addStretch(1);
    return body;
}

void ComboGoodsInfoPage::redraw()
{
    rebuild();
    // The focused field went with the old body: the page takes the focus, so that Alt+S and Esc
    // still reach it.
    setFocus(Qt::OtherFocusReason);
}

void ComboGoodsInfoPage::setQty(qsizetype line, double qty)
{
    if (line >= d->lines.size())
        return;
    d->lines[line].qty = qty;
    redraw();
}

void ComboGoodsInfoPage::clearLines()
{
    [](QPointer<ComboGoodsInfoPage> self) -> QCoro::Task<void> {
        const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清空所有明细吗？")));
        if (!self || !yes)
            co_return;
        self->d->lines.clear();
        self->redraw();
    }(this);
}

void ComboGoodsInfoPage::removeGoods(qint64 goodsId)
{
    QString name;
    for (const ComboGoodsDetailData &line : d->lines)
        if (line.id.get() == goodsId)
            name = line.name;
    [](QPointer<ComboGoodsInfoPage> self, qint64 goodsId, QString name) -> QCoro::Task<void> {
        const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除%s吗？"), {name}));
        if (!self || !yes)
            co_return;
        self->d->lines.removeIf([goodsId](const ComboGoodsDetailData &l) { return l.id.get() == goodsId; });
        self->redraw();
    }(this, goodsId, name);
}

void ComboGoodsInfoPage::removeLine(qsizetype line)
{
    if (line >= d->lines.size())
        return;
    // The line is found again after the question: the list may have changed meanwhile.
    const ComboGoodsDetailData asked = d->lines[line];
    [](QPointer<ComboGoodsInfoPage> self, ComboGoodsDetailData asked) -> QCoro::Task<void> {
        const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除【%s】吗？"), {asked.specName}));
        if (!self || !yes)
            co_return;
        const qsizetype at = self->d->lines.indexOf(asked);
        if (at < 0)
            co_return;
        self->d->lines.removeAt(at);
        self->redraw();
    }(this, asked);
}

void ComboGoodsInfoPage::onSaveInfo()
{
    [](QPointer<ComboGoodsInfoPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        // One save at a time: a second accepted save of a new combo would store it twice.
        if (d.saving)
            co_return;
        if (d.lines.isEmpty()) {
            uiTips(tt(QStringLiteral("套件明细不能为空")));
            co_return;
        }
        if (d.lines.size() > kMaxLines) {
            uiTips(tt(QStringLiteral("套件最多50条明细")));
            co_return;
        }
        Json detail = Json::array();
        for (const ComboGoodsDetailData &line : d.lines)
            detail.push_back(line.toJson());
        const QList<ComboGoodsDetailData> sent = d.lines;
        // The picture is not edited here: the combo keeps the one it has.
        const QString photo = d.args.combo ? d.args.combo->photo : QString();
        Json body{{"id", d.args.combo ? Json(d.args.combo->id.get()) : Json(nullptr)},
                  {"name", jsonOf(d.name)},
                  {"code", jsonOf(d.code)},
                  {"comment", jsonOf(d.comment)},
                  {"status", d.status},
                  {"photo", jsonOf(photo)},
                  {"detail", std::move(detail)}};
        d.saving = true;
        const auto answer = co_await apiRequest<GoodsComboEntity>(Method::POST, QStringLiteral("base/goods/combo/info"),
                                                                  Json::object(), std::move(body));
        if (!self)
            co_return;
        self->d->saving = false;
        if (!answer.ok)
            co_return; // the client has shown the refusal; what was typed stays
        std::optional<GoodsComboData> saved;
        const QList<GoodsComboData> records = dataList(answer);
        if (!records.isEmpty()) {
            saved = records.first();
            QStringList names;
            for (const ComboGoodsDetailData &line : sent)
                names << line.name;
            saved->comboNames = names.join(QLatin1Char(','));
            saved->comboCount = sent.size();
        }
        if (Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back(saved ? QVariant::fromValue(*saved) : QVariant());
    }(this);
}
