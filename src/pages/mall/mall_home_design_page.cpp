/*
 * Shows the shop's home page as a list of widgets, each under a toolbar, and lets the user add,
 * edit, switch and share them. loadPageData fetches the rows; buildListItem turns a row into a
 * toolbar through toolbarOf, which gets the preview from previewOf. Toolbar callbacks carry the
 * row's id rather than its position and lead to updateWidgetShow or goToViewPage, where the
 * footer's add dialog also ends. A saved edit or addition reloads the list from the server instead
 * of patching it here. The shop's own data arrives separately and serves share().
 */
#include "pages/mall/mall_home_design_page.h"

#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/mall_model.h"
#include "network/api_request.h"
#include "pages/mall/mall_share.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/mall/view/coupon_list_widget.h"
#include "pages/mall/view/mall_album_widget.h"
#include "pages/mall/view/mall_category_widget.h"
#include "pages/mall/view/mall_promote_widget.h"
#include "pages/mall/view/mall_search_widget.h"
#include "pages/mall/view/mall_shop_widget.h"
#include "pages/mall/view/mall_swiper_widget.h"
#include "pages/mall/widgets/album_view_page.h"
#include "pages/mall/widgets/category_view_page.h"
#include "pages/mall/widgets/coupon_view_page.h"
#include "pages/mall/widgets/limit_view_page.h"
#include "pages/mall/widgets/reach_view_page.h"
#include "pages/mall/widgets/special_view_page.h"
#include "pages/mall/widgets/swiper_view_page.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/env.h"
#include "util/language.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/module/module_icon.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

// The footer's hint and shelving link stand out in amber.
const QColor kHintColor = QColor::fromRgba(0xFFFFC107);
const QColor kDashColor = QColor::fromRgba(0xFFBDBDBD);
constexpr int kRefreshGlyph = 59212;
constexpr int kShareGlyph = 59050;

// A record read from a row's widget; a widget that cannot be read gives the fallback, so that a
// bad answer shows an empty preview instead of failing the page.
template <class T> T readWidget(const MallHomeData &row, T fallback)
{
    // A widget that is an array or plain text counts as unreadable just like a missing one;
    // fromJson sees objects only. If it then rejects the object, the fallback is returned as well.
    if (!row.widget || !row.widget->is_object())
        return fallback;
    Result<T> read = T::fromJson(*row.widget);
    return read ? std::move(read).value() : std::move(fallback);
}

QString memberText(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    // A missing member and one that is null both come out as an empty string, as does a parent
    // that is no object, so callers can read optional members without checking first.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    return jsonValueText(*it);
}

// The carousel's pictures as stored pictures shown by address, without a storage name.
QList<ImgData> swiperImages(const MallSwiperEntity &swiper)
{
    QList<ImgData> images;
    for (const MallSwiperImageList &image : swiper.imageList) {
        ImgData img;
        img.source = ImgSource::net;
        // A picture without an address is kept with an empty path, so the result has the same
        // length and order as imageList.
        img.path = image.imageUrl.value_or(QString());
        img.fileKey = QString();
        img.exName = QString();
        images.append(img);
    }
    return images;
}

// Every "image_url" of a carousel row's pictures, as text.
QStringList swiperImageUrls(const MallHomeData &row)
{
    // Reads the raw JSON instead of the entity, and unlike swiperImages it leaves out empty
    // addresses, since the result names stored pictures to be removed. A row whose widget or list
    // has another shape gives an empty list, and the caller then removes nothing.
    QStringList urls;
    if (!row.widget || !row.widget->is_object())
        return urls;
    auto list = row.widget->find("image_list");
    if (list == row.widget->end() || !list->is_array())
        return urls;
    for (const Json &image : *list)
        if (const QString url = memberText(image, "image_url"); !url.isEmpty())
            urls.append(url);
    return urls;
}

QWidget *promotePreview(const MallHomeData &row, int type, int windowWidth, std::shared_ptr<CountdownTimer> timer)
{
    // An unusable widget becomes an empty object, so the lookups below simply find nothing and the
    // preview is still built.
    const Json widget = row.widget && row.widget->is_object() ? *row.widget : Json::object();
    MallPromoteWidget::Params p;
    p.beginDate = memberText(widget, "begin_date");
    p.endDate = memberText(widget, "end_date");
    // A status that is missing or not a number leaves the default of Params in place.
    if (auto s = widget.find("status"); s != widget.end() && s->is_number())
        p.status = s->get<qint64>();
    p.name = memberText(widget, "name");
    if (auto goods = widget.find("goods_list"); goods != widget.end() && goods->is_array())
        for (const Json &g : *goods)
            p.goods.append(g);
    p.goodsCols = int(row.goodsCols.value_or(2));
    p.goodsRows = int(row.goodsRows.value_or(1));
    // The preview gets 20 less than the window: 400 becomes 380.
    p.outerWidth = double(windowWidth - 20);
    p.placeholder = false;
    // Type 11 is given the whole day without consulting the widget; types 9 and 10 take their
    // daily hours from it, and these are empty when it has none.
    if (type == 11) {
        p.dayBeginTime = QStringLiteral("00:00:00");
        p.dayEndTime = QStringLiteral("23:59:59");
    } else {
        p.dayBeginTime = memberText(widget, "day_begin_time");
        p.dayEndTime = memberText(widget, "day_end_time");
    }
    p.type = type;
    // May be null: toolbarOf passes nullptr when no timer source has been set.
    p.timer = std::move(timer);
    return new MallPromoteWidget(std::move(p));
}

QWidget *withMargin(QWidget *child, int margin)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child);
    return box;
}

// A small header button: the glyph above a two-line caption.
ExIconButton *headerButton(int glyph, const QString &caption, const QString &objectName, std::function<void()> run)
{
    ExIconButton::Params p;
    p.icon = glyph;
    QLabel *text = plainLabel(caption, 11, currentTheme().page.text);
    text->setAlignment(Qt::AlignCenter);
    p.text = text;
    p.infoStyle = ButtonInfoStyle::CIT;
    p.iconSize = 18;
    p.padding = QMargins(4, 0, 4, 0);
    p.iconPadding = QMargins(0, 0, 0, 0);
    p.onPressed = std::move(run);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(objectName);
    return button;
}

} // namespace

const QList<MallHomeDesignPage::WidgetKind> &MallHomeDesignPage::addableKinds()
{
    // The type number is what ties this table to the rest: the add dialog returns it and
    // goToViewPage switches on it. A new kind therefore needs a case there, one in previewOf, and
    // a place in the check in buildListItem. The order here is the order in the dialog's grid, and
    // the texts are translated when they are shown.
    static const QList<WidgetKind> kinds{
        {"搜索栏", 59058, 1},   {"轮播图", 59055, 2},   {"宣传册", 59056, 3},
        {"分类栏", 59057, 4},   {"优惠券", 59131, 12},  {"特价促销", 59073, 9},
        {"限时折扣", 59059, 10}, {"满减优惠", 59060, 11}, {"店铺介绍", 59062, 5},
    };
    return kinds;
}

MallHomeDesignPage::MallHomeDesignPage() : ListPageState(nullptr)
{
    setObjectName(QStringLiteral("MallHomeDesignPage"));
    pageSize = kPageSize;
    centerTitle = false;
    // An empty home page shows only the footer: the hint and the add box.
    emptyWidget = {};
    // Until the shop has loaded, share() works with this otherwise blank picture.
    m_shopImg.source = ImgSource::net;
}

QCoro::Task<void> MallHomeDesignPage::initialData()
{
    loadShopInfo(); // not awaited: the list does not wait for the shop
    co_return;
}

QCoro::Task<void> MallHomeDesignPage::loadShopInfo()
{
    const QPointer<MallHomeDesignPage> self(this);
    const std::optional<MallShopData> shop = co_await MallModel::getShopInfo();
    // The page may have been closed during the wait, so self is tested before any member is
    // touched. If no shop came, the blank shop and picture stay.
    if (!self || !shop)
        co_return;
    self->m_shop = *shop;
    // The shop's picture as stored; an empty path when the shop has none.
    self->m_shopImg = ImgData::net(shop->shopImage.value_or(QString()));
    // A hidden page just keeps the data. Nothing is lost by that, as share() reads m_shop and
    // m_shopImg at the moment it runs.
    if (self->isVisible())
        self->rebuild();
}

QWidget *MallHomeDesignPage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel *text =
        plainLabel(tt(QStringLiteral("首页设计")), currentTheme().page.titleSize, currentTheme().page.text, QFont::Bold);
    text->setObjectName(QStringLiteral("mallHomeTitle"));
    line->addWidget(text);
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch();
    return box;
}

QList<QWidget *> MallHomeDesignPage::buildHeaderActions()
{
    // The callbacks hold a guarded pointer instead of this, so a press that arrives after the page
    // is gone does nothing.
    const QPointer<MallHomeDesignPage> self(this);
    auto *refresh = headerButton(kRefreshGlyph, tt(QStringLiteral("刷新\n效果")), QStringLiteral("mallHomeRefresh"), [self] {
        if (self)
            self->loadListData(true); // not awaited
    });
    auto *share = headerButton(kShareGlyph, tt(QStringLiteral("分享\n预览")), QStringLiteral("mallHomeShare"), [self] {
        if (self)
            self->share(); // not awaited
    });
    return {refresh, share};
}

QCoro::Task<std::optional<QList<MallHomeData>>> MallHomeDesignPage::loadPageData(int page)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    const auto answer = co_await apiRequest<MallHomeEntity>(Method::GET, QStringLiteral("mall/widget/list"), std::move(query));
    QList<MallHomeData> rows;
    // A failed request leaves the list empty, so the caller gets an empty list and not nullopt.
    if (answer.ok)
        rows = dataList(answer);
    // Fills in the translated name that toolbarOf later shows as the row's title; a row without a
    // source name gets the translation of an empty string.
    for (MallHomeData &row : rows)
        row.typeName = Language::trans(row.sourceTypeName.value_or(QString()));
    co_return rows;
}

QWidget *MallHomeDesignPage::previewOf(const MallHomeData &row, int windowWidth, std::shared_ptr<CountdownTimer> timer)
{
    // A row without a type counts as 0 and falls through to the default, which has no preview.
    switch (row.typeId.value_or(0)) {
    case 1: return withMargin(new MallSearchWidget, 10);
    case 2: {
        MallSwiperEntity swiper = readWidget(row, MallSwiperEntity{});
        // The pictures must be collected before the next line, which moves the swiper into the
        // widget and leaves nothing dependable to read from.
        QList<ImgData> images = swiperImages(swiper);
        auto *preview = new MallSwiperWidget(std::move(swiper), std::move(images));
        // The toolbar's tap opens the editor; the carousel itself takes no pointer input.
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        return preview;
    }
    case 3: return new MallAlbumWidget(readWidget(row, MallAlbumEntity{}), int(row.goodsCols.value_or(2)));
    case 4: return new MallCategoryWidget(readWidget(row, MallCategoryEntity{}), int(row.goodsCols.value_or(2)));
    case 5: return new MallShopWidget(readWidget(row, MallShopData{}));
    case 9:
    case 10:
    // typeId can be dereferenced here: a missing one became 0 above, so these cases are reached
    // only with a stored 9, 10 or 11.
    case 11: return promotePreview(row, int(*row.typeId), windowWidth, std::move(timer));
    case 12: {
        MallCouponEntity blank;
        // Used when the row's widget cannot be read, so the preview falls back to a coupon entity
        // with showAll on.
        blank.showAll = true;
        return new CouponListWidget(readWidget(row, blank));
    }
    default: return nullptr;
    }
}

TitleSwitchWidget::Params MallHomeDesignPage::toolbarOf(int index)
{
    // A copy, so the toolbar is built from values that do not depend on the list staying as it is.
    const MallHomeData row = listData.at(index);
    const qint64 type = row.typeId.value_or(0);
    const qint64 rowId = row.id.value_or(0);
    const QPointer<MallHomeDesignPage> self(this);
    TitleSwitchWidget::Params p;
    QLabel *title = plainLabel(row.typeName.value_or(QString()), 13, currentTheme().primary, QFont::Bold);
    title->setObjectName(QStringLiteral("mallHomeRowTitle"));
    p.title = title;
    p.status = int(row.status.value_or(0));
    // Before the page sits in a window its own width stands in. The width and the timer matter to
    // the promotion previews alone; the other types ignore them.
    p.child = previewOf(row, window() ? window()->width() : width(), countdownTimers ? countdownTimers() : nullptr);
    // The search bar gets no edit action. goToViewPage has no editor for type 1 and would post a
    // new search widget instead, whatever row it was given.
    if (type != 1)
        p.onEdit = [self, type, rowId] {
            if (!self)
                return;
            // The row is looked up by id when the button is pressed, because a reload may have
            // moved it or taken it away since the toolbar was built. With ids 7, 4, 9, row 4 is at
            // 1; once 7 is gone it is at 0. A row no longer present gives -1 and the press is
            // ignored.
            const int at = self->indexOfRow(rowId);
            if (at >= 0)
                self->goToViewPage(type, self->listData.at(at)); // not awaited
        };
    p.onStatus = [self, rowId](int value) {
        if (self)
            self->updateWidgetShow(rowId, value); // not awaited
    };
    return p;
}

QWidget *MallHomeDesignPage::buildListItem(int index, const MallHomeData &row)
{
    const qint64 type = row.typeId.value_or(0);
    // Has to name the same types as the cases in previewOf. A type listed here but not there would
    // get a toolbar with a null preview, and one missing here would never be previewed.
    const bool known = type == 1 || type == 2 || type == 3 || type == 4 || type == 5 || type == 9 || type == 10 ||
                       type == 11 || type == 12;
    if (!known) {
        // An unknown type still yields a widget, an empty one, so that a row this page cannot draw
        // does not stop the list.
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("mallHomeEmptyRow"));
        return empty;
    }
    auto *toolbar = new TitleSwitchWidget(toolbarOf(index));
    toolbar->setObjectName(QStringLiteral("mallHomeRow"));
    return toolbar;
}

// Searches from the front and returns the first match, or -1. A row without an id compares as 0,
// the same value toolbarOf gives it.
int MallHomeDesignPage::indexOfRow(qint64 rowId) const
{
    for (int i = 0; i < listData.size(); ++i)
        if (listData.at(i).id.value_or(0) == rowId)
            return i;
    return -1;
}

QCoro::Task<void> MallHomeDesignPage::updateWidgetShow(qint64 rowId, int value)
{
    const int at = indexOfRow(rowId);
    if (at < 0)
        co_return;
    // A reference into the list, used only up to the request: during the wait a reload may replace
    // the rows it points into.
    MallHomeData &kept = listData[at];
    // An unset status reads as -1 here, so choosing 0 for such a row still reaches the server,
    // although the toolbar already shows it as 0. Choosing the value the row already has sends
    // nothing.
    if (kept.status.value_or(-1) == value)
        co_return;
    kept.status = value;
    // This copy outlives the wait. The clean-up at the end reads the type and the picture
    // addresses from it, so it works even when the row has left the list or the page has been
    // closed.
    const MallHomeData row = kept;
    const QPointer<MallHomeDesignPage> self(this);
    Json body{{"id", jsonOf(row.id)}, {"status", value}};
    const auto answer =
        co_await apiRequest<Json>(Method::PUT, QStringLiteral("mall/widget/status"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return;
    // These three values fetch the list afresh; for others the local change above is enough. The
    // page is needed only for this step, so its absence does not end the method.
    if (self && (value == 2 || value == 3 || value == 4))
        self->loadListData(true); // not awaited
    // The carousel's pictures go only once the server has dropped the widget that names them.
    if (row.typeId.value_or(0) == 2 && value == 2)
        if (const QStringList urls = swiperImageUrls(row); !urls.isEmpty())
            TencentCos::instance().remove(urls); // not awaited
}

QCoro::Task<void> MallHomeDesignPage::goToViewPage(qint64 type, std::optional<MallHomeData> row)
{
    const QPointer<MallHomeDesignPage> self(this);
    bool saved = false;
    // Opens an editor and waits until it closes. Only a result of true counts as saved; leaving
    // without a result reads as false, and the list is then not reloaded.
    auto edit = [](QWidget *editor) -> QCoro::Task<bool> {
        const QVariant result = co_await Routes::inst().to(editor);
        co_return routeResult<bool>(result).value_or(false);
    };
    // For widgets that are added without an editor: the request alone creates them, and its
    // success counts as saved.
    auto add = [](const char *path) -> QCoro::Task<bool> {
        const auto answer = co_await apiRequest<Json>(Method::POST, QString::fromLatin1(path));
        co_return answer.ok;
    };
    // A row means editing it, and no row means adding a widget of this type. In most cases the
    // blank entity does double duty: it is the starting point for a new widget and the fallback
    // when an existing row cannot be read. The row goes to the editor as well, empty when adding.
    switch (type) {
    case 1: saved = co_await add("mall/search/info"); break;
    case 2: {
        MallSwiperEntity blank;
        blank.style = 0;
        blank.ratio = 0.33;
        saved = co_await edit(new SwiperViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 3: {
        MallAlbumEntity blank;
        blank.image = QString();
        blank.name = QString();
        blank.caption = QString();
        blank.style = 0;
        saved = co_await edit(new AlbumViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 4: {
        MallCategoryEntity blank;
        blank.categoryType = 0;
        blank.name = QString();
        saved = co_await edit(new CategoryViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 5:
        // The shop widget is the one type that takes either way: an existing row opens the shop's
        // page, while a new one is created by a bare request.
        if (row)
            saved = co_await edit(new MallShopInfoPage(row));
        else
            saved = co_await add("mall/shop/add_widget");
        break;
    case 9: {
        MallSpecialEntity blank;
        saved = co_await edit(new SpecialViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 10: {
        MallLimitEntity blank;
        saved = co_await edit(new LimitViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 11: {
        MallReachEntity blank;
        saved = co_await edit(new ReachViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    case 12: {
        MallCouponEntity blank;
        blank.showAll = true;
        blank.colorStyle = 1;
        saved = co_await edit(new CouponViewPage(row ? readWidget(*row, blank) : blank, row));
        break;
    }
    default: break;
    }
    // The editor may have been open for long, so the page is checked again before it is asked to
    // reload. An unknown type leaves saved false and ends here without effect.
    if (saved && self)
        self->loadListData(true); // not awaited
}

QCoro::Task<void> MallHomeDesignPage::addMoreWidget()
{
    const QPointer<MallHomeDesignPage> self(this);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("mallAddWidgetBody"));
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *card = new RoundedBox([] { return currentTheme().page.card; }, 10);
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 10, 0, 0);
    grid->setSpacing(0);
    const QList<WidgetKind> &kinds = addableKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        // Copied so that the callback below holds its own kind and does not refer to a loop
        // variable that is gone by the time of a press.
        const WidgetKind kind = kinds.at(i);
        ExIconButton::Params p;
        p.icon = kind.glyph;
        p.iconSize = 30;
        p.color = currentTheme().primary;
        QLabel *text = plainLabel(tt(QString::fromUtf8(kind.text)), 13, currentTheme().page.text);
        text->setAlignment(Qt::AlignCenter);
        p.text = text;
        p.infoStyle = ButtonInfoStyle::CIT;
        p.padding = QMargins(5, 10, 5, 10);
        // The dialog does not exist yet while the grid is being built, so the route is looked up
        // from the card at the press. Closing it with the type hands that number to the co_await
        // further down.
        p.onPressed = [card, kind] {
            if (DialogRoute *route = DialogRoute::of(card))
                route->close(QVariant(kind.type));
        };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QStringLiteral("mallAddKind_%1").arg(kind.type));
        // Fills three columns row by row: index 4 lands in row 1, column 1, and index 8 in row 2,
        // column 2.
        grid->addWidget(button, i / 3, i % 3);
    }
    auto *blank = new QWidget;
    blank->setFixedHeight(20);
    // The spacer takes the row under the buttons: nine kinds give 9 / 3 = 3, and rows 0 to 2 are
    // in use. This holds while the number of kinds divides by three; with ten, the last button
    // would share row 3 with it.
    grid->addWidget(blank, int(kinds.size()) / 3, 0);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    outer->addWidget(card);
    outer->addStretch();

    ScaffoldDialogArgs args;
    args.title = tt(QStringLiteral("请选择添加的组件类型"));
    args.width = 400;
    args.height = 360;
    const QVariant chosen = co_await showScaffoldDialog(body, std::move(args));
    // A chosen kind arrives as an int. Anything else, such as the empty value of a dialog closed
    // without a choice, means there is nothing to add.
    if (!self || chosen.metaType() != QMetaType::fromType<int>())
        co_return;
    // Passing no row is what makes goToViewPage add a widget instead of editing one.
    co_await self->goToViewPage(chosen.toInt(), std::nullopt);
}

QWidget *MallHomeDesignPage::buildListLastWidget()
{
    const QPointer<MallHomeDesignPage> self(this);
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("mallHomeFooter"));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    // With no row or a single one the user is urged to add more; from two rows on, the link to
    // shelving goods takes that place. The add box below is there in either case.
    if (listData.size() <= 1) {
        QLabel *hint = plainLabel(tt(QStringLiteral("你的商城首页太简单，还需增加栏目")), 11, kHintColor);
        hint->setObjectName(QStringLiteral("mallHomeHint"));
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    } else {
        ExIconButton::Params p;
        QLabel *text = plainLabel(tt(QStringLiteral("商品没有显示？去上架商品...")), 11, kHintColor);
        p.text = text;
        p.onPressed = [self] {
            if (self)
                self->openGoodsShelving();
        };
        auto *link = new ExIconButton(std::move(p));
        link->setObjectName(QStringLiteral("mallHomeShelving"));
        column->addWidget(link, 0, Qt::AlignHCenter);
    }
    auto *addText = new QWidget;
    auto *addLine = new QHBoxLayout(addText);
    addLine->setContentsMargins(0, 0, 0, 0);
    QLabel *label = plainLabel(tt(QStringLiteral("增加更多栏目")), 13, currentTheme().page.secondaryText);
    label->setAlignment(Qt::AlignCenter);
    addLine->addWidget(label);
    ExIconButton::Params add;
    add.text = addText;
    add.padding = QMargins(0, 0, 0, 0);
    add.onPressed = [self] {
        if (self)
            self->addMoreWidget(); // not awaited
    };
    auto *addButton = new ExIconButton(std::move(add));
    addButton->setObjectName(QStringLiteral("mallHomeAddMore"));
    auto *dashed = new DashedContainer(addButton, {.color = kDashColor, .strokeWidth = 1, .gap = 3, .dash = 3, .radius = 0});
    dashed->setFixedHeight(40);
    column->addSpacing(10);
    column->addWidget(dashed);
    return footer;
}

void MallHomeDesignPage::openGoodsShelving()
{
    // This page is left first, so that the goods list does not open on top of it. What follows
    // uses no member of the page.
    Routes::inst().back();
    if (!ENV::desktopMode) {
        Routes::inst().toNamed(QStringLiteral("MallGoodsListPage")); // not awaited
        return;
    }
    // The goods list in its shop variant, as a new tab under the goods list's module right.
    const QString route = QStringLiteral("GoodsListForm");
    // The same arguments go in twice: once to create the form and once with the tab that holds it.
    const QVariantMap mall{{QStringLiteral("mall"), 1}};
    FormRoutes::inst().newTab(FormRoutes::named(route, mall), route, mall);
}

QCoro::Task<void> MallHomeDesignPage::share()
{
    // On the desktop the home page's path is shared with a prompt to scan it by phone; elsewhere a
    // card with the shop's name and picture is shared.
    if (ENV::desktopMode) {
        co_await CommonModel::shareDesktopMiniProgram(mallHomePagePath(), tt(QStringLiteral("请打开手机微信扫一扫预览商城")));
        co_return;
    }
    // If the shop has not loaded yet, or has no name, the card goes out with an empty one instead
    // of waiting.
    co_await shareMallCard(m_shop.name.value_or(QString()), mallSharePicture(m_shopImg));
}
