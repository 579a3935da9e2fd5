/*
 * Edits one service goods, new or stored, in a form that is rebuilt as a whole. The fields write
 * straight into the goods model, so rebuild() can drop every widget without losing what was typed.
 * loadData() fills the model and the price grid, then redraws, and onSaveInfo() refuses to work
 * until the loaded flag is set. The model is either handed in by the opener or owned by the page.
 * A successful save returns the goods to the opener as the route's result.
 */
#include "pages/bill/info/service_goods_info_page.h"

#include "model/goods_info_model.h"
#include "pages/base/goods/goods_attr_widget.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_editor_parts.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/select_unit_widget.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/media/select_image.h"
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

// Shared by the fields, the picture and the status line, so that their contents start at the same
// position.
constexpr int kTitleWidth = 80;

QWidget *bandTitled(const QString &title, const QString &name)
{
    GreyDivider *divider = GoodsEditorParts::band(title);
    divider->setObjectName(name);
    return divider;
}

} // namespace

struct ServiceGoodsInfoPage::Impl
{
    Args args;
    // Filled only when no model was handed in. The rest of the code goes through the model
    // pointer, which then points here; a handed-in model is not owned and must outlive the page.
    std::unique_ptr<GoodsInfoModel> own;
    GoodsInfoModel *model = nullptr;
    // The prices are kept as loaded; the save sends them back unchanged.
    GridEditorController prices;
    // Permits saving. It stays false when a stored goods could not be read.
    bool loaded = false;
    bool saving = false;
    QPointer<TextEditor> codeField;
    // Optional only because it needs the page and the model, which are known in the constructor
    // body; it is filled there and can be used from then on.
    std::optional<GoodsEditorParts::NameField> name;
};

// No arguments mean a new goods. Otherwise the map may hold a goodsId; a value that is no integer
// is an error and does not fall back to a new goods, which would open the wrong form.
Result<ServiceGoodsInfoPage::Args> ServiceGoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("infoModel")))
        return Error{QStringLiteral("a goods model is handed over only by the typed opener")};
    const Result<std::optional<qint64>> goodsId = routeOptionalInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return Error{QStringLiteral("goodsId is no integer")};
    args.goodsId = *goodsId;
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
    // A handed-in model is ready at once, and a new goods has nothing stored to wait for. Only a
    // page with a goodsId and a model of its own starts as not loaded.
    d->loaded = args.infoModel || !args.goodsId;
    d->name.emplace(this, *d->model,
                    GoodsEditorParts::NameField::Params{.title = tt(QStringLiteral("名称")),
                                                        .objectName = QStringLiteral("serviceName"),
                                                        .titleWidth = kTitleWidth,
                                                        .hint = tt(QStringLiteral("填写名称"))});
}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
ServiceGoodsInfoPage::~ServiceGoodsInfoPage() = default;

// Gives no value when the page was left without a save.
QCoro::Task<std::optional<GoodsListData>> ServiceGoodsInfoPage::edit(Args args)
{
    co_return routeResult<GoodsListData>(co_await Routes::inst().to<ServiceGoodsInfoPage>(args));
}

GoodsInfoModel &ServiceGoodsInfoPage::model() const
{
    return *d->model;
}

GridEditorController &ServiceGoodsInfoPage::priceController() const
{
    return d->prices;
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
    // A handed-in model is used as it is: initialising it here would replace what the opener put
    // there. An own model first gets its defaults, then the stored goods over them.
    if (!d->args.infoModel) {
        co_await m.initGoodsInfo(1);
        if (!self)
            co_return;
        if (d->args.goodsId) {
            co_await m.loadGoodsInfo(*d->args.goodsId);
            if (!self)
                co_return;
            // Nothing loaded: the client has told why. The form keeps the new goods' defaults,
            // and stays unsaveable, so that they are never written over the stored goods.
            if (m.goodsInfo.id == d->args.goodsId) {
                co_await m.loadGoodsOtherInfo();
                if (!self)
                    co_return;
                d->loaded = true;
            }
        } else {
            d->loaded = true;
        }
    } else {
        d->loaded = true;
    }
    // Runs on every path, even after a failed load, because the form is drawn in any case and its
    // unit widget works on this grid.
    d->prices.buildPriceData(m);
    if (!isMounted())
        co_return;
    rebuild();
    // The focused field went with the old body; a new goods hands the focus on to its code.
    setFocus(Qt::OtherFocusReason);
}

// The name field lays itself out by hand and has to be fitted again at each new size.
void ServiceGoodsInfoPage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
    d->name->fit();
}

// Runs again at every rebuild and reads each value from the model, so whatever an editor shows
// must have been written back there first.
QWidget *ServiceGoodsInfoPage::buildBody()
{
    GoodsInfoModel &m = *d->model;
    const bool isNew = !d->args.goodsId;
    // The old proxy pointed into the previous body. It is cleared first and set again below only
    // for a new goods.
    setFocusProxy(nullptr);

    const auto field = [](const QString &title, QString *value, int maxLength, const QString &name) {
        ItemEditor::Params p;
        p.title = GoodsEditorParts::fieldTitle(title);
        p.titleWidth = kTitleWidth;
        p.iniValue = *value;
        p.maxLength = maxLength;
        // Captures a pointer to the model's own string, not to a local copy, so the editor must
        // not outlive the model. Each keystroke lands there at once and no collecting step is
        // needed before a save.
        p.onChanged = [value](const QString &text) { *value = text; };
        return p;
    };

    SelectImage::Params ip;
    ip.imgData = &m.mainImg;
    ip.title = GoodsEditorParts::fieldTitle(tt(QStringLiteral("图片")));
    ip.titleWidth = kTitleWidth;
    ip.width = 70;
    ip.height = 70;
    ip.showChange = true;
    // Put together when the form is built: code "S01" and name "Repair" give "S01Repair".
    ip.fileName = m.codeCtrl + m.nameCtrl;
    auto *picture = new SelectImage(std::move(ip));
    picture->setObjectName(QStringLiteral("servicePicture"));

    ItemEditor::Params cp = field(tt(QStringLiteral("编号")), &m.codeCtrl, 100, QStringLiteral("serviceCode"));
    cp.hint = tt(QStringLiteral("填写编号"));
    cp.autofocus = isNew;
    auto *code = new ItemEditor(std::move(cp));
    code->setObjectName(QStringLiteral("serviceCode"));
    d->codeField = code->editor();
    // Whenever the page itself takes the focus (at opening, after a redraw), a new goods' code
    // gets it.
    if (isNew)
        setFocusProxy(code->editor()->field());

    QWidget *nameBox = d->name->build(false);

    auto *comment = new ItemEditor(field(tt(QStringLiteral("备注")), &m.commentCtrl, 500, {}));
    comment->setObjectName(QStringLiteral("serviceComment"));
    auto *description = new ItemEditor(field(tt(QStringLiteral("说明")), &m.descriptionCtrl, 500, {}));
    description->setObjectName(QStringLiteral("serviceDescription"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        FieldCard::column({picture, makeDivider(Qt::Horizontal), code, makeDivider(Qt::Horizontal), nameBox,
                           makeDivider(Qt::Horizontal), comment, makeDivider(Qt::Horizontal), description}));

    column->addWidget(bandTitled(tt(QStringLiteral("规格和价格")), QStringLiteral("servicePriceBand")));
    // The id is passed as a function, so the widget can ask for it when it needs it.
    auto *unit = new SelectUnitWidget(m, d->prices, [this] { return d->args.goodsId; });
    unit->setObjectName(QStringLiteral("serviceUnit"));
    column->addWidget(GoodsEditorParts::onCard(unit));

    column->addWidget(bandTitled(tt(QStringLiteral("所属分类")), QStringLiteral("serviceClassBand")));
    auto *cls = new GoodsClassWidget(m);
    cls->setObjectName(QStringLiteral("serviceClass"));
    column->addWidget(GoodsEditorParts::onCard(cls));

    column->addWidget(bandTitled(tt(QStringLiteral("辅助属性（查询统计等用）")), QStringLiteral("serviceAttrBand")));
    auto *attr = new GoodsAttrWidget(m);
    attr->setObjectName(QStringLiteral("serviceAttr"));
    column->addWidget(GoodsEditorParts::onCard(attr));

    column->addWidget(bandTitled(tt(QStringLiteral("其他")), QStringLiteral("serviceOtherBand")));
    // The status word stands out only while the goods is enabled.
    const bool enabled = m.status == 1;
    SuperRichText::Options so;
    so.style.size = 12;
    so.style.color = currentTheme().page.secondaryText;
    // A disabled goods gets an empty style for the marked word, which then looks like the rest of
    // the caption.
    const RichTextStyle word = enabled ? RichTextStyle{12, 700, RGB::primary} : RichTextStyle{};
    auto *caption =
        new SuperRichText({MarkerText(QStringLiteral("┋"), word)}, GoodsEditorParts::statusCaption(m.status), so);
    caption->setObjectName(QStringLiteral("serviceStatusCaption"));
    StatusBar::Params sp;
    sp.title = GoodsEditorParts::fieldTitle(tt(QStringLiteral("状态")));
    sp.titleWidth = kTitleWidth;
    sp.captionWidget = caption;
    sp.status = enabled;
    sp.onChanged = [this](bool on) {
        // The model is changed at once and only the redraw waits, so a save that comes in between
        // already sends the new status.
        d->model->status = on ? 1 : 0;
        // Later, so that the switch that reported the change is not deleted under its own call.
        QTimer::singleShot(0, this, [this] {
            // The switch sits at the foot of the form: the redraw keeps the place the user is at.
            const int at = scrollController->verticalScrollBar()->value();
            rebuild();
            scrollController->verticalScrollBar()->setValue(at);
        });
    };
    auto *status = new StatusBar(std::move(sp));
    status->setObjectName(QStringLiteral("serviceStatus"));
    auto *mall = new GoodsMallWidget(m);
    mall->setObjectName(QStringLiteral("serviceMall"));
    auto *gap = new QWidget;
    gap->setFixedHeight(40);
    column->addWidget(FieldCard::column({status, makeDivider(Qt::Horizontal), mall, gap}));
    column->addStretch(1);
    return body;
}

// The work sits in a coroutine lambda that captures nothing and takes the page as a parameter. The
// lambda object is gone after this statement, and captures would go with it, while parameters are
// copied into the coroutine and stay valid across the wait.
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
        // Has to stand before any use of d, which is a reference into the page and dangles once
        // the page is destroyed.
        if (!self)
            co_return;
        // Lowered before the result is looked at, so that after a failed save the form stays open
        // and the user can try again.
        d.saving = false;
        if (!saved)
            co_return;
        GoodsEditorParts::describeSaved(*saved, *d.model, d.prices);
        // Another page may have been opened on top during the save; going back then would close
        // that one and hand it this result.
        if (Routes::inst().navigatorKey()->top() == self)
            Routes::inst().back(QVariant::fromValue(*saved));
    }(this);
}

void ServiceGoodsInfoPage::onCancelInfo()
{
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}
