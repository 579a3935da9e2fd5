#include "pages/base/goods/goods_edit_page.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "model/goods_class_model.h"
#include "model/goods_info_model.h"
#include "model/unit_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kCodeKey = QStringLiteral("货号");
const QString kNameKey = QStringLiteral("品名");
const QString kBarcodeKey = QStringLiteral("条码");
const QString kCommentKey = QStringLiteral("备注");
const QString kDescriptionKey = QStringLiteral("说明");

QLabel *sectionTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

// The name's title carries a red star: the one field a goods cannot be saved without.
QWidget *requiredTitle(const QString &text)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sectionTitle(text));
    row->addWidget(plainLabel(QStringLiteral(" *"), 14.2, QColor(Qt::red)));
    row->addStretch(1);
    return box;
}

// A titled value the page shows but does not edit; the value label carries the name.
QWidget *infoRow(const QString &title, const QString &value, const QString &name)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(0);
    QLabel *t = sectionTitle(title);
    t->setFixedWidth(75);
    QLabel *v = plainLabel(value, 14.2, currentTheme().page.text, QFont::Bold);
    v->setObjectName(name);
    row->addWidget(t);
    row->addWidget(v, 1);
    return box;
}

QWidget *band(const QString &title)
{
    GreyDivider::Params p;
    p.title = title;
    p.padding = QMargins(15, 8, 15, 8);
    return new GreyDivider(std::move(p));
}

} // namespace

struct GoodsEditPage::Impl
{
    Args args;
    GoodsInfoModel model;
    GridEditorController prices;
    // Absent: the save creates a goods.
    std::optional<qint64> currentId;
    // The goods to edit has loaded; until then a save would write an empty form over it.
    bool loaded = false;
    bool saving = false;
    std::optional<GoodsListData> lastSaved;
    QPointer<TextEditor> nameField;
    QPointer<TextEditor> codeField;
};

Result<GoodsEditPage::Args> GoodsEditPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the goods editor takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    auto readId = [&map](const char *key, std::optional<qint64> &out) -> bool {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return true;
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return false;
        out = id;
        return true;
    };
    if (!readId("goodsId", args.goodsId))
        return Error{QStringLiteral("goodsId is no integer")};
    if (!readId("classId", args.classId))
        return Error{QStringLiteral("classId is no integer")};
    return args;
}

GoodsEditPage::GoodsEditPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("GoodsEditPage"));
    d->args = args;
    d->currentId = args.goodsId;
    d->loaded = !args.goodsId;
}

GoodsEditPage::~GoodsEditPage() = default;

QCoro::Task<std::optional<GoodsListData>> GoodsEditPage::edit(std::optional<qint64> goodsId,
                                                              std::optional<qint64> classId)
{
    const QVariant result = co_await Routes::inst().to<GoodsEditPage>(Args{goodsId, classId});
    if (result.metaType() != QMetaType::fromType<GoodsListData>())
        co_return std::nullopt;
    co_return result.value<GoodsListData>();
}

QWidget *GoodsEditPage::title()
{
    auto *t = new QLabel(d->currentId ? tt(QStringLiteral("货品详情")) : tt(QStringLiteral("添加货品")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> GoodsEditPage::loadData()
{
    const QPointer<GoodsEditPage> self(this);
    co_await d->model.initGoodsInfo();
    if (!self)
        co_return;
    if (d->currentId) {
        co_await d->model.loadGoodsInfo(*d->currentId);
        if (!self)
            co_return;
        // A failed load leaves the record without an id; the page then refuses to save.
        if (d->model.goodsInfo.id) {
            co_await d->model.loadGoodsOtherInfo();
            if (!self)
                co_return;
            d->loaded = true;
        }
    }
    if (d->args.classId) {
        const std::optional<GoodsClassData> cls = co_await GoodsClassModel::getClass(*d->args.classId);
        if (!self)
            co_return;
        if (cls)
            d->model.setGoodsClass(*cls);
    }
    d->prices.buildPriceData(d->model);
    rebuild();
    // The focused field went with the old body: the page takes the focus back (a new goods hands
    // it on to its first field).
    setFocus(Qt::OtherFocusReason);
}

QWidget *GoodsEditPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    GoodsInfoModel &m = d->model;
    const bool isNew = !d->currentId;

    // The basic fields in the firm's order, titled by the firm's field titles.
    QList<QWidget *> rows;
    rows << sectionTitle(tt(QStringLiteral("基本信息")));
    struct Binding
    {
        QString *value;
        int maxLength;
    };
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        if (field.state != 1)
            continue;
        const QString &key = field.fieldKey;
        Binding b{nullptr, 0};
        if (key == kCodeKey)
            b = {&m.codeCtrl, 100};
        else if (key == kNameKey)
            b = {&m.nameCtrl, 200};
        else if (key == kBarcodeKey)
            b = {&m.barcodeCtrl, 250};
        else if (key == kCommentKey)
            b = {&m.commentCtrl, 500};
        else if (key == kDescriptionKey)
            b = {&m.descriptionCtrl, 500};
        if (!b.value)
            continue;
        ItemEditor::Params p;
        p.title = key == kNameKey ? requiredTitle(tt(key)) : sectionTitle(tt(key));
        p.titleWidth = 75;
        p.iniValue = *b.value;
        p.maxLength = b.maxLength;
        if (key == kBarcodeKey) {
            p.hint = tt(QStringLiteral("可输入或直接扫码带入"));
            p.keyboardType = KeyboardType::number();
        }
        const bool first = isNew && key == (BaseField::codeFirst() ? kCodeKey : kNameKey);
        p.autofocus = first;
        QString *value = b.value;
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(QStringLiteral("goodsField_") + key);
        // A new goods is typed from its first field on: whenever the page itself takes the focus
        // (at opening, and when the price matrix gives it up on showing), that field gets it.
        if (first)
            setFocusProxy(editor->editor()->field());
        if (key == kNameKey)
            d->nameField = editor->editor();
        else if (key == kCodeKey)
            d->codeField = editor->editor();
        rows << editor;
    }

    const UnitData &unit = m.selectUnit();
    auto *unitText = infoRow(tt(QStringLiteral("单位")),
                             unit.name.value_or(QString()) + QLatin1Char(' ') +
                                 UnitType::getTypeName(unit.unitType.optional().value_or(0)) + QLatin1Char('[') +
                                 unit.specNames.value_or(QString()) + QLatin1Char(']'),
                             QStringLiteral("goodsUnit"));

    GridEditor::Params gp;
    gp.controller = &d->prices;
    gp.valueStyle = TextStyle{14.2, QFont::Bold, st.text};
    gp.lineColor = currentTheme().components.dividerLine;
    gp.inputDecimals = int(Firm::cfg().decimalPrice.optional().value_or(2));
    auto *grid = new GridEditor(std::move(gp));
    grid->setObjectName(QStringLiteral("goodsPrices"));

    auto *classText = infoRow(tt(QStringLiteral("分类")), m.goodsClass().name, QStringLiteral("goodsClass"));

    StatusBar::Params sp;
    sp.title = sectionTitle(tt(QStringLiteral("货品状态")));
    sp.titleWidth = 80;
    sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    sp.status = m.status == 1;
    sp.onChanged = [this](bool on) { d->model.status = on ? 1 : 0; };
    auto *status = new StatusBar(std::move(sp));
    status->setObjectName(QStringLiteral("goodsStatus"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FieldCard::column(rows));
    column->addWidget(band(tt(QStringLiteral("规格SKU（按货品不同规格和客户报价类型组合定价）"))));
    column->addWidget(FieldCard::column({unitText, grid}));
    column->addWidget(band(tt(QStringLiteral("所属分类"))));
    column->addWidget(FieldCard::column({classText}));
    column->addWidget(band(tt(QStringLiteral("其他"))));
    column->addWidget(FieldCard::column({status}));
    column->addSpacing(200);
    column->addStretch(1);
    return body;
}

void GoodsEditPage::onSaveInfo()
{
    [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        // One save at a time: a second accepted save would create the goods twice.
        if (d.saving)
            co_return;
        if (!d.loaded) {
            uiToast(tt(QStringLiteral("货品信息没有加载，不能保存")));
            co_return;
        }
        d.saving = true;
        std::optional<GoodsListData> saved =
            co_await d.model.saveGoodsInfo(d.currentId, d.prices.bodyJson(), std::nullopt);
        if (!self)
            co_return;
        d.saving = false;
        d.lastSaved = saved;
        if (!saved)
            co_return;
        uiToast(saved->name + tt(QStringLiteral("保存成功")) + QLatin1Char('!'), 1000);

        // The caller shows the default package's prices and the names the page chose.
        const UnitData &unit = d.model.selectUnit();
        QList<GoodsListDataPrice> prices;
        const QString specKey = QString::number(unit.defaultSpecId.optional().value_or(0));
        if (unit.defaultSpecId.optional() && d.prices.values.contains(specKey)) {
            const QMap<QString, double> &row = d.prices.values[specKey];
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                // The matrix keeps a cell for its title column too; it is no price level.
                if (it.key().isEmpty())
                    continue;
                GoodsListDataPrice price;
                price.priceId = it.key().toLongLong();
                price.price = it.value();
                prices << price;
            }
        }
        saved->price = prices;
        saved->className = d.model.goodsClass().name;
        saved->unitName = unit.name;
        if (Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back(QVariant::fromValue(*saved));
    }(this);
}

void GoodsEditPage::onCancelInfo()
{
    [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        if (d.lastSaved) {
            Routes::inst().back(QVariant::fromValue(*d.lastSaved));
            co_return;
        }
        if (!d.args.goodsId && (!d.model.nameCtrl.isEmpty() || !d.model.codeCtrl.isEmpty())) {
            const bool leave = co_await uiConfirm(tt(QStringLiteral("确认放弃输入的内容吗？")));
            if (!self || !leave)
                co_return;
        }
        if (Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back();
    }(this);
}
