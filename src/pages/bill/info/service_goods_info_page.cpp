#include "pages/bill/info/service_goods_info_page.h"

#include "model/goods_info_model.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

struct ServiceGoodsInfoPage::Impl
{
    Args args;
    std::unique_ptr<GoodsInfoModel> own;
    GoodsInfoModel *model = nullptr;
    // The prices are kept as loaded; the save sends them back unchanged.
    GridEditorController prices;
    bool loaded = false;
    bool saving = false;
};

Result<ServiceGoodsInfoPage::Args> ServiceGoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("infoModel")))
        return Error{QStringLiteral("a goods model is handed over only by the typed opener")};
    const QVariant v = map.value(QStringLiteral("goodsId"));
    if (!v.isValid() || v.isNull())
        return args;
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    if (!ok)
        return Error{QStringLiteral("goodsId is no integer")};
    args.goodsId = id;
    return args;
}

ServiceGoodsInfoPage::ServiceGoodsInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("ServiceGoodsInfoPage"));
    d->args = args;
    if (args.infoModel) {
        d->model = args.infoModel;
    } else {
        d->own = std::make_unique<GoodsInfoModel>();
        d->model = d->own.get();
    }
    d->loaded = args.infoModel || !args.goodsId;
}

ServiceGoodsInfoPage::~ServiceGoodsInfoPage() = default;

QCoro::Task<std::optional<GoodsListData>> ServiceGoodsInfoPage::edit(Args args)
{
    co_return routeResult<GoodsListData>(co_await Routes::inst().to<ServiceGoodsInfoPage>(args));
}

GoodsInfoModel &ServiceGoodsInfoPage::model() const
{
    return *d->model;
}

bool ServiceGoodsInfoPage::loaded() const
{
    return d->loaded;
}

QWidget *ServiceGoodsInfoPage::title()
{
    auto *t = new QLabel(d->args.goodsId ? tt(QStringLiteral("服务商品详情")) : tt(QStringLiteral("添加服务型商品")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> ServiceGoodsInfoPage::loadData()
{
    const QPointer<ServiceGoodsInfoPage> self(this);
    GoodsInfoModel &m = *d->model;
    if (!d->args.infoModel) {
        co_await m.initGoodsInfo(1);
        if (!self)
            co_return;
        if (d->args.goodsId) {
            co_await m.loadGoodsInfo(*d->args.goodsId);
            if (!self)
                co_return;
            // Nothing loaded: the client has told why, and an empty form must never be saved
            // over the stored goods.
            if (m.goodsInfo.id != d->args.goodsId) {
                if (Routes::inst().navigatorKey()->top() == self)
                    Routes::inst().back();
                co_return;
            }
            co_await m.loadGoodsOtherInfo();
            if (!self)
                co_return;
        }
    }
    d->prices.buildPriceData(m);
    d->loaded = true;
    if (isMounted())
        rebuild();
}

QWidget *ServiceGoodsInfoPage::buildBody()
{
    GoodsInfoModel &m = *d->model;
    const auto field = [](const QString &title, QString *value, int maxLength, const QString &name) {
        ItemEditor::Params p;
        p.title = plainLabel(title, 14.2, currentTheme().page.text);
        p.titleWidth = 75;
        p.iniValue = *value;
        p.maxLength = maxLength;
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(name);
        return editor;
    };
    QList<QWidget *> rows;
    rows << field(tt(QStringLiteral("品名")), &m.nameCtrl, 200, QStringLiteral("serviceName"))
         << field(tt(QStringLiteral("货号")), &m.codeCtrl, 100, QStringLiteral("serviceCode"))
         << field(tt(QStringLiteral("备注")), &m.commentCtrl, 500, QStringLiteral("serviceComment"))
         << field(tt(QStringLiteral("说明")), &m.descriptionCtrl, 500, QStringLiteral("serviceDescription"));
    auto *mall = new GoodsMallWidget(m);
    mall->setObjectName(QStringLiteral("serviceMall"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(FieldCard::column(rows));
    column->addWidget(FieldCard::column({mall}));
    column->addStretch(1);
    return body;
}

void ServiceGoodsInfoPage::onSaveInfo()
{
    [](QPointer<ServiceGoodsInfoPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        // One save at a time: a second accepted save of a new goods would create it twice.
        if (d.saving)
            co_return;
        if (!d.loaded) {
            uiToast(tt(QStringLiteral("货品信息没有加载，不能保存")));
            co_return;
        }
        d.saving = true;
        d.model->goodsInfo.type = 1;
        std::optional<GoodsListData> saved = co_await d.model->saveGoodsInfo(d.args.goodsId, d.prices.bodyJson());
        if (!self)
            co_return;
        d.saving = false;
        if (!saved)
            co_return;
        const UnitData &unit = d.model->selectUnit();
        const QString specKey = QString::number(unit.defaultSpecId.optional().value_or(0));
        QList<GoodsListDataPrice> prices;
        if (d.prices.values.contains(specKey)) {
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
        saved->className = d.model->goodsClass().name;
        saved->unitName = unit.name;
        if (Routes::inst().navigatorKey()->top() == self)
            Routes::inst().back(QVariant::fromValue(*saved));
    }(this);
}

void ServiceGoodsInfoPage::onCancelInfo()
{
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}
