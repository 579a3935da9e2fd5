#include "pages/base/goods/batch_edit_attr.h"

#include "model/attr_model.h"
#include "model/firm.h"
#include "model/std_model.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "pages/base/goods/select_sku_sheet_page.h"
#include "util/translate.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kTitleWidth = 100;
constexpr int kPreviewHeight = 30;

GreyDivider *band(const QString &title, const QString &name)
{
    GreyDivider::Params p;
    p.title = title;
    p.padding = QMargins(15, 8, 15, 8);
    auto *divider = new GreyDivider(std::move(p));
    divider->setObjectName(name);
    divider->titleLabel()->setWordWrap(true);
    return divider;
}

// A row of the choices: title on the left, the chosen names on the right, a line under it.
ClickItem *choiceRow(ClickItem::Params p, const QString &name)
{
    const ThemeData &theme = currentTheme();
    p.titleWidth = kTitleWidth;
    p.height = ClickItem::kDefaultHeight;
    p.padding = QMargins(15, 0, 0, 0);
    p.valueStyle = TST::smallPrimaryBold();
    BoxBorder border;
    border.bottom = BorderSide{theme.general.divider, 1};
    p.border = border;
    auto *row = new ClickItem(std::move(p));
    row->setObjectName(name);
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, theme.general.card);
    row->setPalette(pal);
    return row;
}

int indexById(const QList<AttrData> &list, const AttrData &value)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].id.get() == value.id.get())
            return i;
    return -1;
}

QWidget *valueTile(const AttrData &value, int, bool checked, std::function<void()>)
{
    QWidget *tile = sheet_detail::nameTile(value.name.value_or(QString()));
    tile->setObjectName(QStringLiteral("attrSheetValue"));
    if (checked) {
        QFont font = tile->font();
        font.setBold(true);
        tile->setFont(font);
        QPalette pal = tile->palette();
        pal.setColor(QPalette::WindowText, QColor(Qt::white));
        tile->setPalette(pal);
    }
    // The tile takes the taps.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tile;
}

QCoro::Task<std::optional<QList<AttrData>>> noPage()
{
    co_return std::nullopt;
}

QCoro::Task<QList<AttrData>> nothingAdded()
{
    co_return QList<AttrData>();
}

} // namespace

BatchEditAttr::BatchEditAttr(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent)
{
    setObjectName(QStringLiteral("batchEditAttr"));
}

BatchEditAttr::~BatchEditAttr() = default;

QCoro::Task<void> BatchEditAttr::loadData()
{
    m_info.buildSkuTypeList();
    if (frameBuilt())
        rebuild();
    co_return;
}

QWidget *BatchEditAttr::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改货品属性")));
    t->setObjectName(QStringLiteral("batchEditAttrTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *BatchEditAttr::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("batchEditAttrBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(band(tt(QStringLiteral("库存单位")) + QLatin1Char('\n') +
                               tt(QStringLiteral("默认留空表示不修改，长按可以清空已选商品属性")),
                           QStringLiteral("batchAttrSkuBand")));
    for (const SkuType &type : std::as_const(m_info.skuTypeList))
        column->addWidget(buildSkuItem(type));

    column->addWidget(band(tt(QStringLiteral("辅助属性")), QStringLiteral("batchAttrAttrBand")));
    for (const AttrTypeData &type : std::as_const(Firm::attrTypeList))
        column->addWidget(buildAttrItem(type));

    column->addWidget(band(ttArgs(QStringLiteral("共修改%s款，已选货品列表"), {QString::number(selectedCount())}),
                           QStringLiteral("batchAttrGoodsBand")));
    auto *goods = new QWidget;
    goods->setObjectName(QStringLiteral("batchAttrGoods"));
    goods->setAutoFillBackground(true);
    QPalette pal = goods->palette();
    pal.setColor(QPalette::Window, theme.general.card);
    goods->setPalette(pal);
    auto *names = new QVBoxLayout(goods);
    names->setContentsMargins(15, 5, 15, 5);
    names->setSpacing(0);
    for (const GoodsListData &g : previewGoods()) {
        auto *line = new ElidedLabel(g.name);
        line->setObjectName(QStringLiteral("batchAttrGoodsName"));
        line->setFont(sysFont(13.6));
        line->setFixedHeight(kPreviewHeight);
        names->addWidget(line);
    }
    column->addWidget(goods);
    column->addStretch(1);
    return body;
}

QWidget *BatchEditAttr::buildSkuItem(const SkuType &type)
{
    const QString *joined = m_info.skuNameMap.find(type.id);
    ClickItem::Params p;
    p.title = type.name;
    p.value = joined && !joined->isEmpty() ? std::optional<QString>(*joined) : std::nullopt;
    p.hint = tt(QStringLiteral("未修改"));
    p.onTap = [this, type] {
        chooseSku(type); // not awaited
    };
    ClickItem *row = choiceRow(std::move(p), QStringLiteral("batchAttrSkuRow"));
    row->setProperty("skuType", type.id);
    return row;
}

QWidget *BatchEditAttr::buildAttrItem(const AttrTypeData &type)
{
    const qint64 typeId = type.id.value_or(0);
    const QString *joined = m_info.attrNameMap.find(typeId);
    ClickItem::Params p;
    p.title = type.name.value_or(QString());
    if (type.classId.value_or(0) == 0)
        p.subtitle = tt(QStringLiteral("库存属性"));
    p.value = joined && !joined->isEmpty() ? std::optional<QString>(*joined) : std::nullopt;
    p.hint = QString();
    p.onTap = [this, type] {
        chooseAttr(type); // not awaited
    };
    ClickItem *row = choiceRow(std::move(p), QStringLiteral("batchAttrAttrRow"));
    row->setProperty("typeId", typeId);
    return row;
}

QCoro::Task<void> BatchEditAttr::chooseSku(SkuType type)
{
    const QPointer<BatchEditAttr> self(this);
    const QList<SkuGroupDataSkuList> *chosen = m_info.skuMap.find(type.id);
    const std::optional<SelectSkuSheetPage::Values> picked =
        co_await SelectSkuSheetPage::select(type, chosen ? *chosen : SelectSkuSheetPage::Values(), m_info);
    if (!self || !picked)
        co_return;
    m_info.setGoodsSku(type.id, *picked);
    rebuild();
}

QCoro::Task<void> BatchEditAttr::chooseAttr(AttrTypeData type)
{
    const QPointer<BatchEditAttr> self(this);
    const qint64 typeId = type.id.value_or(0);
    SheetStyle style;
    style.crossCount = 3;
    style.itemHeight = 50;
    style.multiSelect = type.multi;
    style.isAdd = true;
    style.isEdit = false;
    style.padding = QMargins(10, 0, 10, 0);
    DataListSheetArgs<AttrData> args;
    // The sheet may outlive the page; then it gets nothing more.
    args.dataListBuilder = [self, typeId](int page, int, QString search) {
        return self ? self->loadAttrPage(typeId, page, std::move(search)) : noPage();
    };
    args.onAddPressed = [self, type] { return self ? self->addAttrValue(type) : nothingAdded(); };
    const QList<AttrData> *chosen = m_info.attrMap.find(typeId);
    const std::optional<QList<AttrData>> picked = co_await showDataListSheet<AttrData>(
        indexById, chosen ? *chosen : QList<AttrData>(), valueTile, std::move(style), std::move(args));
    if (!self || !picked)
        co_return;
    m_info.setGoodsAttr(typeId, *picked);
    rebuild();
}

QCoro::Task<std::optional<QList<AttrData>>> BatchEditAttr::loadAttrPage(qint64 typeId, int page, QString search)
{
    const Alive alive = m_life.watch();
    // Every page is asked for in the same size, so the pages join without gaps; a failure was told
    // by the client and leaves the sheet with what it shows.
    QList<AttrData> loaded = co_await StdModel::loadAttrList(page, search, typeId, kAttrPageSize);
    if (!alive)
        co_return std::nullopt;
    QList<AttrData> &cache = m_info.attrValueMap[typeId];
    if (page <= 1)
        cache = loaded;
    else
        cache.append(loaded);
    co_return loaded;
}

QCoro::Task<QList<AttrData>> BatchEditAttr::addAttrValue(AttrTypeData type)
{
    const Alive alive = m_life.watch();
    const qint64 typeId = type.id.value_or(0);
    const std::optional<QString> name = co_await SelectAttrSheetPage::askNewValueName(type);
    if (!alive || !name)
        co_return {};
    // A refusal was shown as a toast.
    const std::optional<qint64> id = co_await AttrModel::saveAttr(*name, typeId);
    if (!alive || !id)
        co_return {};
    AttrListOptions options;
    options.typeId = typeId;
    QList<AttrData> values = co_await AttrModel::getAttrList(options);
    if (!alive)
        co_return {};
    QList<AttrData> &cache = m_info.attrValueMap[typeId];
    cache = std::move(values);
    for (const AttrData &value : std::as_const(cache))
        if (value.id.get() == *id)
            co_return QList<AttrData>{value};
    // Beyond the first page of the firm's values: the sheet still gets the value it just saved.
    AttrData added;
    added.id = *id;
    added.name = *name;
    added.typeId = typeId;
    added.sys = false;
    cache.append(added);
    co_return QList<AttrData>{added};
}

Json BatchEditAttr::saveBody() const
{
    Json body = Json::object();
    body["id_list"] = idList();
    body["edit_all"] = editAll();
    Json attrs = Json::array();
    for (const auto &[typeId, values] : m_info.attrMap)
        for (const AttrData &value : values)
            attrs.push_back(value.toJson());
    if (!attrs.empty())
        body["goods_attr"] = std::move(attrs);
    for (const auto &[skuType, values] : m_info.skuMap) {
        if (skuType != 2 && skuType != 1)
            continue;
        Json ids = Json::array();
        Json stdIds = Json::array();
        for (const SkuGroupDataSkuList &value : values) {
            if (value.id)
                ids.push_back(*value.id);
            if (value.stdId)
                stdIds.push_back(*value.stdId);
        }
        const bool colour = skuType == 2;
        if (!ids.empty())
            body[colour ? "color_list" : "size_list"] = std::move(ids);
        if (!stdIds.empty())
            body[colour ? "std_color_list" : "std_size_list"] = std::move(stdIds);
    }
    return body;
}

void BatchEditAttr::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> BatchEditAttr::save()
{
    co_await saveBatch(QStringLiteral("base/goods/batch_edit_attr"), saveBody(),
                       tt(QStringLiteral("货品属性批量修改成功！")), Failure::TipsDialog);
}
