/*
 * Edits one goods, be it new, stored or copied, in a form drawn over a GoodsInfoModel. Text
 * editors and switches write into the model as the user works, while prices and opening stock go
 * through two grid controllers. loadData() completes the model, fills the grids and then has the
 * body built again, so what is drawn follows from the model. onSaveInfo() sends the model with the
 * grids' contents and then either empties the form for the next goods or leaves with the saved one
 * as the route's result. The asynchronous steps hold the page by QPointer, since it may be closed
 * while they wait.
 */
#include "pages/base/goods/goods_edit_page.h"

#include "model/base_field.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/goods_class_model.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "pages/base/goods/goods_attr_widget.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_editor_parts.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/goods_sku_widget.h"
#include "pages/base/goods/init_goods_stock_widget.h"
#include "pages/base/goods/select_unit_widget.h"
#include "pages/config/goods_field_config_page.h"
#include "services/permission_util.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/media/select_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString &kImageKey = BaseField::kImageKey;
const QString &kCodeKey = BaseField::kCodeKey;
const QString &kNameKey = BaseField::kNameKey;
const QString &kBarcodeKey = BaseField::kBarcodeKey;
const QString &kCommentKey = BaseField::kCommentKey;
const QString &kDescriptionKey = BaseField::kDescriptionKey;
const QString kMarker = QStringLiteral("┋");

constexpr int kScanGlyph = 0xE645;
constexpr int kFieldTitleWidth = 75;
constexpr int kSwitchTitleWidth = 80;

// A title whose part between two "┋" is a note, drawn small in the secondary colour.
SuperRichText *notedTitle(const QString &text)
{
    SuperRichText::Options o;
    o.style.size = 14.2;
    return new SuperRichText({MarkerText(kMarker, RichTextStyle{11, 400, currentTheme().page.secondaryText})}, text, o);
}

// Adding a widget to the layout makes the box its parent, so the caller has only the box to place
// and own.
QWidget *column(const QList<QWidget *> &rows, int spacing = 0)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : rows)
        layout->addWidget(w);
    return box;
}

} // namespace

// What has to survive a rebuild of the body. The editors themselves do not, which is why the two
// fields at the end are QPointers.
struct GoodsEditPage::Impl
{
    // The opener's request, kept as it came; currentId is the one that changes when the page turns
    // to another goods.
    Args args;
    // The page's own model; none when the opener handed its own.
    std::unique_ptr<GoodsInfoModel> own;
    // Points at the opener's model or at `own`, and is set in the constructor before anything uses
    // it. An opener's model is not owned here and must live as long as the page.
    GoodsInfoModel *model = nullptr;
    GridEditorController prices;
    GridEditorController stock;
    // Absent: the save creates a goods.
    std::optional<qint64> currentId;
    // The goods to edit has loaded; until then a save would write an empty form over it.
    bool loaded = false;
    // Set from the start of a save until its answer; onSaveInfo() does nothing while it is set.
    bool saving = false;
    // The user chose to add one goods after another.
    bool goOn = false;
    // Given back by onCancelInfo(), so that an opener still learns of a goods saved before the
    // user cancelled out of the next one.
    std::optional<GoodsListData> lastSaved;
    std::optional<GoodsEditorParts::NameField> name;
    QPointer<TextEditor> codeField;
    QPointer<TextEditor> barcodeField;
};

// Turns untyped route arguments into Args. No value at all gives the defaults, which open a new
// goods; a value of another type than QVariantMap is an error, and so is the first key that does
// not fit its type.
Result<GoodsEditPage::Args> GoodsEditPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the goods editor takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    // There are two layers here: a failed Result is a value that cannot be read, which becomes an
    // error, while an empty optional inside a good Result simply means no id.
    auto readId = [&map](const char *key, std::optional<qint64> &out) {
        const Result<std::optional<qint64>> read = routeOptionalInt(map, QLatin1String(key));
        if (!read)
            return false;
        out = *read;
        return true;
    };
    // A missing or null flag keeps its default from Args. The type must be exactly bool, so 1 or
    // "true" is refused rather than converted.
    auto readFlag = [&map](const char *key, bool &out) -> bool {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return true;
        if (v.metaType() != QMetaType::fromType<bool>())
            return false;
        out = v.toBool();
        return true;
    };
    if (!readId("goodsId", args.goodsId))
        return Error{QStringLiteral("goodsId is no integer")};
    if (!readId("classId", args.classId))
        return Error{QStringLiteral("classId is no integer")};
    if (!readId("goodsType", args.goodsType))
        return Error{QStringLiteral("goodsType is no integer")};
    if (!readFlag("isAdd", args.isAdd))
        return Error{QStringLiteral("isAdd is no boolean")};
    if (!readFlag("isCopy", args.isCopy))
        return Error{QStringLiteral("isCopy is no boolean")};
    // The key alone is refused, even with a null value. The model is a raw pointer, so it comes in
    // only through an Args filled in code.
    if (map.contains(QStringLiteral("infoModel")))
        return Error{QStringLiteral("a goods model is handed over only by the typed opener")};
    return args;
}

GoodsEditPage::GoodsEditPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("GoodsEditPage"));
    d->args = args;
    d->currentId = args.goodsId;
    if (args.infoModel) {
        d->model = args.infoModel;
    } else {
        // Made at once, so that the first drawing shows a new goods' defaults.
        d->own = std::make_unique<GoodsInfoModel>();
        d->model = d->own.get();
    }
    // Without a goodsId there is nothing to wait for, and an opener's model counts as loaded. With
    // goodsId 7 and no model this starts false and turns true in loadData() once the record is
    // there.
    d->loaded = args.infoModel || !args.goodsId;
    // Made here rather than with Impl, because it takes the model, which is settled only now. It
    // belongs to the page's state and builds a new editor for each body.
    d->name.emplace(this, *d->model,
                    GoodsEditorParts::NameField::Params{.title = tt(kNameKey),
                                                        .objectName = QStringLiteral("goodsField_") + kNameKey,
                                                        .titleWidth = kFieldTitleWidth});
}

GoodsEditPage::~GoodsEditPage() = default;

// The typed way in, and the one that can carry an infoModel, which fromVariant() refuses.
QCoro::Task<std::optional<GoodsListData>> GoodsEditPage::edit(Args args)
{
    co_return routeResult<GoodsListData>(co_await Routes::inst().to<GoodsEditPage>(args));
}

GoodsInfoModel &GoodsEditPage::model() const
{
    return *d->model;
}

GridEditorController &GoodsEditPage::priceController() const
{
    return d->prices;
}

GridEditorController &GoodsEditPage::stockController() const
{
    return d->stock;
}

std::optional<qint64> GoodsEditPage::currentGoodsId() const
{
    return d->currentId;
}

QWidget *GoodsEditPage::title()
{
    return videoTitle(d->currentId ? tt(QStringLiteral("货品详情")) : tt(QStringLiteral("添加货品")),
                      {.id = 101, .exId = 2, .size = 20}, 0, QStringLiteral("goodsEditTitle"));
}

// With an opener's model the loading of the goods is skipped, but the class and the copy are still
// handled. The order matters: the class comes after the record, so that the wanted class replaces
// the loaded one; the copy drops currentId only after the load that needed it; the grids are
// filled last, from the finished model.
QCoro::Task<void> GoodsEditPage::loadData()
{
    const QPointer<GoodsEditPage> self(this);
    GoodsInfoModel &m = *d->model;
    if (!d->args.infoModel) {
        co_await m.initGoodsInfo(d->args.goodsType);
        if (!self)
            co_return;
        if (d->currentId) {
            co_await m.loadGoodsInfo(*d->currentId);
            if (!self)
                co_return;
            // The client has told why; the rest of the loading needs the record, and the page must
            // never save an empty form over the stored goods.
            if (!m.goodsInfo.id) {
                leave(QVariant());
                co_return;
            }
            co_await m.loadGoodsOtherInfo();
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
            m.setGoodsClass(*cls);
    }
    if (d->args.isCopy) {
        // The copy keeps everything of its source but its picture and its opening stock; the
        // source's stored picture is neither shared nor deleted by the copy's save.
        d->currentId.reset();
        m.mainImg = ImgData{};
        m.iniStockList.clear();
    }
    d->prices.buildPriceData(m);
    d->stock.buildStockData(m);
    // The model and the grids are complete either way; only the drawing and the focus need a
    // mounted page.
    if (!isMounted())
        co_return;
    rebuild();
    // The focused field went with the old body: the page takes the focus back (a new goods hands
    // it on to its first field).
    setFocus(Qt::OtherFocusReason);
}

void GoodsEditPage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
    d->name->fit();
}

// Walks the firm's fields in the firm's order and makes an editor for each one with state 1 and a
// key handled below. Picture and name have widgets of their own. The other fields share one
// ItemEditor setup, in which `value` points at the model's text for that field.
QWidget *GoodsEditPage::buildFieldCard(bool isNew)
{
    GoodsInfoModel &m = *d->model;
    QList<QWidget *> rows;

    ExIconButton::Params hp;
    hp.text = plainLabel(tt(QStringLiteral("基本信息")), 14.2, currentTheme().page.text, QFont::Bold);
    hp.tooltip = tt(QStringLiteral("可点击设置基本信息字段内容等"));
    hp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The inner lambda captures nothing and takes the page as a parameter on purpose: a coroutine
    // keeps its parameters in its own frame, while captures live in the lambda object, which is
    // gone once the call returns. The other coroutines started in place here follow the same
    // pattern.
    hp.onPressed = [this] {
        [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
            const QVariant changed = co_await Routes::inst().to<GoodsFieldConfigPage>();
            if (self && changed.toBool())
                self->rebuild();
        }(this);
    };
    auto *header = new ExIconButton(std::move(hp));
    header->setObjectName(QStringLiteral("goodsFieldConfig"));
    auto *headerRow = new QWidget;
    auto *headerLayout = new QHBoxLayout(headerRow);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(header);
    headerLayout->addStretch(1);
    rows << headerRow;

    // The code or the name takes the focus first, by the order the firm gave its fields.
    const QString firstKey = BaseField::codeBeforeName() ? kCodeKey : kNameKey;
    // Everything that refers to the old body's editors is dropped first. A field the firm has
    // since switched off is not built again, and its reference or the focus proxy would otherwise
    // stay on the old editor.
    d->name->clear();
    d->codeField.clear();
    d->barcodeField.clear();
    setFocusProxy(nullptr);

    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        if (field.state != 1)
            continue;
        const QString &key = field.fieldKey;
        QWidget *editor = nullptr;
        if (key == kImageKey) {
            SelectImage::Params ip;
            // Points at the model's own picture, not a copy, so the model has to outlive this
            // widget.
            ip.imgData = &m.mainImg;
            ip.title = GoodsEditorParts::fieldTitle(tt(key));
            ip.titleWidth = 73;
            ip.width = 70;
            ip.height = 70;
            ip.showChange = true;
            // Joined when the card is built: code "A1" and name "Cup" give "A1Cup". Typing
            // afterwards does not change it until the next rebuild.
            ip.fileName = m.codeCtrl + m.nameCtrl;
            editor = new SelectImage(std::move(ip));
        } else if (key == kNameKey) {
            QWidget *slot = d->name->build(isNew && key == firstKey);
            // A new goods is typed from its first field on: whenever the page itself takes the
            // focus (at opening, and when the price matrix gives it up on showing), that field
            // gets it.
            if (isNew && key == firstKey)
                setFocusProxy(d->name->field()->field());
            // The name adds its own row and skips the common end of the loop; its object name was
            // already given in the constructor.
            rows << slot << makeDivider(Qt::Horizontal);
            continue;
        } else {
            ItemEditor::Params p;
            p.title = GoodsEditorParts::fieldTitle(tt(key));
            p.titleWidth = kFieldTitleWidth;
            QString *value = nullptr;
            if (key == kCodeKey) {
                value = &m.codeCtrl;
                p.maxLength = 100;
            } else if (key == kBarcodeKey) {
                value = &m.barcodeCtrl;
                p.maxLength = 250;
                p.hint = tt(QStringLiteral("可输入或直接扫码带入"));
                p.keyboardType = KeyboardType::number();
                ExIconButton::Params sp;
                sp.icon = kScanGlyph;
                sp.iconSize = 20;
                sp.color = currentTheme().page.secondaryText;
                sp.onPressed = [this] { scan(); };
                auto *scanButton = new ExIconButton(std::move(sp));
                scanButton->setObjectName(QStringLiteral("goodsBarcodeScan"));
                p.suffix = scanButton;
            } else if (key == kCommentKey) {
                value = &m.commentCtrl;
                p.maxLength = 500;
            } else if (key == kDescriptionKey) {
                value = &m.descriptionCtrl;
                p.maxLength = 500;
            } else {
                // The title widget was made before the key was known to fit. With no editor to
                // take it over it has no owner, so it is deleted here.
                delete p.title;
                continue;
            }
            // Typed text is already in the model, so an editor made by a rebuild starts with what
            // the user last entered.
            p.iniValue = *value;
            p.autofocus = isNew && key == firstKey;
            // Captures the pointer by value: the local variable ends with this pass of the loop,
            // while the text it points at lives in the model.
            p.onChanged = [value](const QString &text) { *value = text; };
            auto *item = new ItemEditor(std::move(p));
            if (key == kCodeKey) {
                d->codeField = item->editor();
                if (isNew && key == firstKey)
                    setFocusProxy(item->editor()->field());
            } else if (key == kBarcodeKey) {
                d->barcodeField = item->editor();
            }
            editor = item;
        }
        editor->setObjectName(QStringLiteral("goodsField_") + key);
        rows << editor << makeDivider(Qt::Horizontal);
    }
    return FieldCard::column(rows);
}

// trcheck: shown
QWidget *GoodsEditPage::buildSwitchCard()
{
    GoodsInfoModel &m = *d->model;
    QList<QWidget *> rows;

    // Expects a title that is already translated, unlike switchRow and caption below, which
    // translate theirs. `value` must point into the model, because the callback writes through it
    // long after this function has returned. `decimal` selects the keyboard: the stock limits pass
    // true with 10 characters, the day counts false with 4.
    auto decimalInput = [](const QString &title, QString *value, bool decimal, int maxLength, const QString &name) {
        ItemEditor::Params p;
        p.title = notedTitle(title);
        p.titleWidth = 160;
        p.iniValue = *value;
        p.hint = tt(QStringLiteral("请输入"));
        p.keyboardType = KeyboardType::number(decimal);
        p.textAlign = Qt::AlignRight;
        p.maxLength = maxLength;
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *input = new ItemEditor(std::move(p));
        input->setObjectName(name);
        return input;
    };
    // `extra` is the part that belongs to the switch, such as the limits below the stock warning;
    // nullptr means there is none.
    auto switchRow = [](const QString &title, QWidget *caption, bool on, std::function<void(bool)> onChanged,
                        QWidget *extra, const QString &name) {
        StatusBar::Params sp;
        sp.title = GoodsEditorParts::fieldTitle(tt(title));
        sp.titleWidth = kSwitchTitleWidth;
        sp.captionWidget = caption;
        sp.status = on;
        sp.onChanged = std::move(onChanged);
        sp.expandedChild = extra;
        auto *row = new StatusBar(std::move(sp));
        row->setObjectName(name);
        return row;
    };
    auto caption = [](const QString &text) {
        QLabel *l = plainLabel(tt(text), 12, currentTheme().page.secondaryText);
        l->setWordWrap(true);
        return l;
    };

    SuperRichText::Options so;
    so.style.size = 12;
    so.style.color = currentTheme().page.secondaryText;
    auto *statusText = new SuperRichText({MarkerText(kMarker, RichTextStyle{12, 700, currentTheme().page.text})},
                                         GoodsEditorParts::statusCaption(m.status), so);
    statusText->setObjectName(QStringLiteral("goodsStatusCaption"));
    // The callback changes this label later, so it holds it weakly and skips the text if the label
    // is gone. The status itself is stored in any case.
    const QPointer<SuperRichText> statusRef(statusText);
    rows << switchRow(
        QStringLiteral("货品状态"), statusText, m.status == 1,
        [this, statusRef](bool on) {
            // The model keeps the status as a number: on is 1 and off is 0. When drawn, just 1
            // shows as on, so another value would appear as off.
            d->model->status = on ? 1 : 0;
            if (statusRef)
                statusRef->setText(GoodsEditorParts::statusCaption(d->model->status));
        },
        nullptr, QStringLiteral("goodsStatus"));
    rows << makeDivider(Qt::Horizontal);

    QWidget *limits = column({
        decimalInput(tt(QStringLiteral("库存上限\n┋即不能超过的量,0=不限制┋")), &m.upperLimitCtrl, true, 10,
                     QStringLiteral("goodsUpperLimit")),
        decimalInput(tt(QStringLiteral("库存下限\n┋即不能低于的量,0=不限制┋")), &m.lowerLimitCtrl, true, 10,
                     QStringLiteral("goodsLowerLimit")),
    });
    rows << switchRow(
        QStringLiteral("库存预警"), caption(QStringLiteral("开启库存超过上限和低于下限的预警，促进更积极的补货和调度")),
        m.stockWarn, [this](bool on) { d->model->stockWarn = on; }, limits, QStringLiteral("goodsStockWarn"));
    rows << makeDivider(Qt::Horizontal);

    rows << switchRow(
        QStringLiteral("批次"), caption(QStringLiteral("开启食品、医药、化工等行业批次、批号管理")), m.batchState,
        [this](bool on) { d->model->batchState = on; }, nullptr, QStringLiteral("goodsBatch"));
    rows << makeDivider(Qt::Horizontal);

    QWidget *days = column({
        decimalInput(tt(QStringLiteral("保质期天数\n┋必填┋")), &m.expDaysCtrl, false, 4,
                     QStringLiteral("goodsExpDays")),
        decimalInput(tt(QStringLiteral("提前预警天数\n┋0=不提前预警┋")), &m.warnDaysCtrl, false, 4,
                     QStringLiteral("goodsWarnDays")),
    });
    rows << switchRow(
        QStringLiteral("保质期"), caption(QStringLiteral("管理货品保质期，货品到期预警等")), m.expState,
        [this](bool on) { d->model->expState = on; }, days, QStringLiteral("goodsExpiry"));
    rows << makeDivider(Qt::Horizontal);

    rows << switchRow(
        QStringLiteral("序列号"), caption(QStringLiteral("开启货品序列号跟踪管理")), m.snState,
        [this](bool on) { d->model->snState = on; }, nullptr, QStringLiteral("goodsSerial"));
    rows << makeDivider(Qt::Horizontal);

    auto *mall = new GoodsMallWidget(m);
    mall->setObjectName(QStringLiteral("goodsMall"));
    rows << mall;
    return FieldCard::column(rows);
}
// trcheck: end

QWidget *GoodsEditPage::buildBody()
{
    GoodsInfoModel &m = *d->model;
    // Decided by currentId, not by the opener's arguments: a copy has lost its id and counts as
    // new, while a goods loaded through its barcode has gained one.
    const bool isNew = !d->currentId;

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFieldCard(isNew));

    layout->addWidget(GoodsEditorParts::band(tt(QStringLiteral("规格SKU（按货品不同规格和客户报价类型组合定价）"))));
    // The id is handed over as a function, so the widget gets the value of the moment it asks, not
    // the one from when the body was built.
    auto *unit = new SelectUnitWidget(m, d->prices, [this] { return d->currentId; });
    unit->setObjectName(QStringLiteral("goodsUnit"));
    layout->addWidget(GoodsEditorParts::onCard(unit));

    const FirmDataConfig &cfg = Firm::cfg();
    if (cfg.colorTypeOpen || cfg.sizeTypeOpen)
        layout->addWidget(GoodsEditorParts::band(
            tt(QStringLiteral("其它SKU（出入库可选的更细属性），例如颜色，尺寸等，点击可修改。"))));
    // One widget per entry of the model's skuTypeList, in that order. The firm's colour and size
    // settings above decide only about the heading.
    QList<QWidget *> skus;
    for (const SkuType &type : m.skuTypeList) {
        auto *sku = new GoodsSkuWidget(type.id, m);
        sku->setObjectName(QStringLiteral("goodsSku_") + QString::number(type.id));
        skus << sku;
    }
    auto *skuCard = FieldCard::column(skus);
    skuCard->setObjectName(QStringLiteral("goodsSkuCard"));
    layout->addWidget(skuCard);

    layout->addWidget(GoodsEditorParts::band(
        tt(QStringLiteral("期初库存")) + QStringLiteral("（") + tt(QStringLiteral("添加本货品时的库存数")) +
        QStringLiteral(")\n") +
        tt(QStringLiteral("注意：若相关仓库已经做了进销存业务，此处修改期初无效，可通过期初调整单处理"))));
    auto *stock = new InitGoodsStockWidget(m, d->stock);
    stock->setObjectName(QStringLiteral("goodsIniStock"));
    layout->addWidget(FieldCard::column({stock}));

    layout->addWidget(GoodsEditorParts::band(tt(QStringLiteral("所属分类"))));
    auto *cls = new GoodsClassWidget(m);
    cls->setObjectName(QStringLiteral("goodsClass"));
    layout->addWidget(GoodsEditorParts::onCard(cls));

    layout->addWidget(GoodsEditorParts::band(tt(QStringLiteral("辅助属性（查询统计等用）"))));
    auto *attr = new GoodsAttrWidget(m);
    attr->setObjectName(QStringLiteral("goodsAttr"));
    layout->addWidget(GoodsEditorParts::onCard(attr));

    layout->addWidget(GoodsEditorParts::band(tt(QStringLiteral("其他"))));
    layout->addWidget(buildSwitchCard());
    layout->addSpacing(200);
    // Takes up spare height, so the cards stay together at the top when the form is shorter than
    // the view.
    layout->addStretch(1);
    return body;
}

// Returns at once while the scan goes on by itself. An empty code, or a page closed in the
// meantime, ends it without a change.
void GoodsEditPage::scan()
{
    [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
        const QString code = co_await PermissionUtil::scan();
        if (!self || code.isEmpty())
            co_return;
        co_await self->addGoodsFromBarcode(code);
    }(this);
}

// Puts the code into the form, then looks for a stored goods with that barcode and offers to load
// it. If none is found, or the user declines, the cloud may fill the form instead. `code` is taken
// by value because the coroutine outlives the caller's string.
QCoro::Task<void> GoodsEditPage::addGoodsFromBarcode(QString code)
{
    const QPointer<GoodsEditPage> self(this);
    GoodsInfoModel &m = *d->model;
    m.barcodeCtrl = code;
    // The model has the code already; the editor is updated only if the firm shows the barcode
    // field and it has been built.
    if (d->barcodeField)
        d->barcodeField->setText(code);
    const std::optional<qint64> found = co_await GoodsListModel::getGoodsIdFromBarcode(code);
    if (!self)
        co_return;
    if (found) {
        const bool load = co_await uiConfirm(tt(QStringLiteral("有货品的条码与此条码相同，是否立即加载？")));
        if (!self)
            co_return;
        if (load) {
            co_await m.loadGoodsInfo(*found);
            if (!self)
                co_return;
            co_await m.loadGoodsOtherInfo();
            if (!self)
                co_return;
            // A goods that did not load leaves the page as it was: what is on it must never be
            // saved over the found goods.
            if (m.goodsInfo.id != found)
                co_return;
            d->prices.buildPriceData(m);
            // From here on the page edits the found goods: a save updates it instead of creating
            // another one. This is set only after the check above has shown that its record really
            // is in the model.
            d->currentId = found;
            d->loaded = true;
            rebuild();
            setFocus(Qt::OtherFocusReason);
            co_return;
        }
    }
    // The cloud is asked only for a form with neither name nor code, so a goods already begun is
    // not replaced.
    if (!m.nameCtrl.isEmpty() || !m.codeCtrl.isEmpty())
        co_return;
    // Not awaited: the answer is written whenever it comes.
    [](QPointer<GoodsEditPage> self, QString code) -> QCoro::Task<void> {
        const std::optional<GoodsListData> cloud = co_await CommonModel::getCloudGoods(code);
        if (!self || !cloud)
            co_return;
        // Reached through the page again after the wait: the outer function's `m` is out of reach
        // here and its frame may have ended.
        GoodsInfoModel &m = *self->d->model;
        m.nameCtrl = cloud->name;
        m.codeCtrl = cloud->code;
        m.mainImg = ImgData::net(cloud->photo);
        // A price of 0 counts as no price and leaves the grid alone. Otherwise it goes to the
        // selected unit's default specification, with 0 standing in when the unit has none.
        if (cloud->defPrice != 0) {
            const UnitData &unit = m.selectUnit();
            self->d->prices.setGoodsDefaultPrice(cloud->defPrice, unit.defaultSpecId.optional().value_or(0));
        }
        self->rebuild();
        self->setFocus(Qt::OtherFocusReason);
    }(this, code);
}

// Saves the form and then either begins the next goods or leaves the page. When the save brings
// back no goods, the page stays open with everything typed still in it.
void GoodsEditPage::onSaveInfo()
{
    [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
        // A reference into the page's own state, so after each wait it may be used only once
        // `self` has been checked.
        Impl &d = *self->d;
        // One save at a time: a second accepted save would create the goods twice.
        if (d.saving)
            co_return;
        if (!d.loaded) {
            uiToast(tt(QStringLiteral("货品信息没有加载，不能保存")));
            co_return;
        }
        // Set before the first wait, so that a second click cannot slip in between the check above
        // and the request.
        d.saving = true;
        std::optional<Json> iniStock;
        // Opening stock goes along only if its grid was changed; otherwise the optional stays
        // empty, which differs from sending an empty stock.
        if (d.stock.changed)
            iniStock = d.stock.bodyJson();
        std::optional<GoodsListData> saved =
            co_await d.model->saveGoodsInfo(d.currentId, d.prices.bodyJson(), iniStock);
        if (!self)
            co_return;
        // Cleared before the result is looked at, so that the user can try again after a failed
        // save.
        d.saving = false;
        d.lastSaved = saved;
        if (!saved)
            co_return;
        uiToast(saved->name + tt(QStringLiteral("保存成功")) + QLatin1Char('!'), 1000);

        // lastSaved is assigned once more after this call, so it holds the goods as
        // describeSaved() leaves it.
        GoodsEditorParts::describeSaved(*saved, *d.model, d.prices);
        d.lastSaved = saved;

        // Applies to a created goods when the opener asked for isAdd; otherwise the page leaves
        // right after the save. The question comes once: after a yes, goOn stays set, and later
        // saves go straight on to an empty form.
        if (!d.currentId && d.args.isAdd) {
            bool goOn = d.goOn;
            if (!goOn) {
                UiConfirmOptions o;
                o.confirmTitle = tt(QStringLiteral("继续"));
                o.cancelTitle = tt(QStringLiteral("完成"));
                goOn = co_await uiConfirm(tt(QStringLiteral("货品保存成功！是否继续添加新的货品？")), o);
                if (!self)
                    co_return;
            }
            if (goOn) {
                d.goOn = true;
                // The model is cleared first, because the price grid is filled from it, and the
                // rebuild follows so that the new editors start from the cleared values. currentId
                // is still empty, so the next save creates another goods.
                d.model->clearNewGoodsInfo();
                d.prices.clear();
                d.prices.buildPriceData(*d.model);
                self->rebuild();
                self->scrollController->verticalScrollBar()->setValue(0);
                // There may be no name editor, as the firm can switch that field off.
                if (TextEditor *name = d.name->field())
                    name->focusField();
                co_return;
            }
        }
        self->leave(QVariant::fromValue(*saved));
    }(this);
}

// After an earlier save this leaves with that goods and asks nothing. Without one, a page opened
// with no goodsId asks before it drops a typed name or code; otherwise it leaves with no result.
void GoodsEditPage::onCancelInfo()
{
    [](QPointer<GoodsEditPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        if (d.lastSaved) {
            self->leave(QVariant::fromValue(*d.lastSaved));
            co_return;
        }
        if (!d.args.goodsId && (!d.model->nameCtrl.isEmpty() || !d.model->codeCtrl.isEmpty())) {
            const bool leave = co_await uiConfirm(tt(QStringLiteral("确认放弃输入的内容吗？")));
            if (!self || !leave)
                co_return;
        }
        self->leave(QVariant());
    }(this);
}

void GoodsEditPage::leave(const QVariant &result)
{
    // back() acts on the route at the top, and after a wait that may be another page. The check
    // keeps this page from closing one that is not its own.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(result);
}
