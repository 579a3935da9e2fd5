/*
 * Edits a private copy of a list of goods ids: the ids are the source of truth, and the rows on
 * screen are fetched twenty at a time from slices of that list. Adding and clearing change the ids
 * and reload from the first page, while deleting a row edits ids and loaded rows together and just
 * redraws. The edited ids leave through the save button as the route's result, which
 * editPromoteGoods unpacks for its caller. Callbacks and coroutines hold a QPointer to the page,
 * since it may be closed while a dialog, a picker or a request is pending.
 */
#include "pages/mall/promote/promote_goods_page.h"

#include "pages/base/goods/goods_info_page.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/shop_goods_ids.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/dotted_add_widget.h"
#include "widgets/editor/click_item.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_price_widget.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteGlyph = 59123;
constexpr int kAddGlyph = 58914;
constexpr int kHeadHeight = 50;
constexpr int kPhotoSize = 60;
constexpr int kDottedSize = 40;

// A kind other than 0 and 2 falls to the default, which is how kind 1 gets its title.
QString kindTitle(int kind)
{
    switch (kind) {
    case 0:
        return tt(QStringLiteral("全部货品"));
    case 2:
        return tt(QStringLiteral("添加不参与的货品"));
    default:
        return tt(QStringLiteral("添加参与的货品"));
    }
}

} // namespace

// Route arguments arrive untyped, so each key is checked before a page is built from them. An
// absent or null key keeps its default: an empty map gives kind 1 and no goods. The first bad
// value ends the read with an Error, so no half-filled Args gets out.
Result<PromoteGoodsPage::Args> PromoteGoodsPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    Args args;
    const QVariant kind = map.value(QStringLiteral("kind"));
    if (kind.isValid() && !kind.isNull()) {
        bool ok = false;
        args.kind = kind.toInt(&ok);
        // A failed toInt returns 0, which would pass the range test as kind 0; ok tells the two
        // apart.
        if (!ok || args.kind < 0 || args.kind > 2)
            return Error{QStringLiteral("kind is not 0, 1 or 2")};
    }
    const QVariant list = map.value(QStringLiteral("goodsIds"));
    if (!list.isValid() || list.isNull())
        return args;
    // A list of exactly this type is taken whole, with no look at its entries. Other lists are
    // read entry by entry below.
    if (list.metaType() == QMetaType::fromType<QList<qint64>>()) {
        args.goodsIds = list.value<QList<qint64>>();
        return args;
    }
    if (!list.canConvert<QVariantList>())
        return Error{QStringLiteral("goodsIds is no list")};
    for (const QVariant &entry : list.toList()) {
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        // One unreadable entry rejects the whole list, since skipping it would silently shorten
        // the goods of the promotion.
        if (!ok)
            return Error{QStringLiteral("goodsIds holds something other than integers")};
        args.goodsIds << id;
    }
    return args;
}

// The ids are copied in, so edits stay apart from the opener's list until save hands them back.
PromoteGoodsPage::PromoteGoodsPage(const Args &args) : m_goodsIds(args.goodsIds), m_kind(args.kind)
{
    setObjectName(QStringLiteral("promoteGoodsPage"));
    // loadPageData cuts its slices with the same constant. Keep the two equal, so that paging and
    // slices count in the same steps.
    pageSize = kPageSize;
    centerTitle = false;
    // The head row counts the working list: it follows every change of the rows.
    connect(listProvider, &ChangeNotifier::changed, exceptProvider, &ChangeNotifier::notifyListeners);
}

QWidget *PromoteGoodsPage::title()
{
    QLabel *label = plainLabel(kindTitle(m_kind), currentTheme().page.titleSize, currentTheme().page.text, QFont::Bold);
    label->setObjectName(QStringLiteral("promoteGoodsTitle"));
    return label;
}

// The handler captures a QPointer rather than this, so a press that arrives after the page went
// does nothing. m_save keeps the button for saveButton() and turns null by itself when the widget
// is deleted.
QList<QWidget *> PromoteGoodsPage::buildHeaderActions()
{
    const QPointer<PromoteGoodsPage> self(this);
    auto *save = mallSaveButton(QStringLiteral("promoteGoodsSave"), [self] {
        if (self)
            self->save();
    });
    m_save = save;
    return {save};
}

// Change m_goodsIds before calling this: the load slices the list as it finds it.
void PromoteGoodsPage::reloadFromStart()
{
    (void)loadListData(true); // not awaited: a reload asked during a load runs when that load ends
}

// Shows the rows already in listData without fetching. The count is set before the signal, since
// listeners read it when they rebuild. The constructor's connection passes the signal on to
// exceptProvider, which brings the head's count up to date.
void PromoteGoodsPage::redraw()
{
    listProvider->itemCount = int(listData.size());
    listProvider->notifyListeners();
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<std::optional<QList<RawGoodsData>>> PromoteGoodsPage::loadPageData(int page)
{
    // Cut by position from the list as it stands now, so that a removal shifts later pages.
    const QPointer<PromoteGoodsPage> self(this);
    // A list of 45 ids is cut into slices of 20, 20 and 5.
    QList<RawGoodsData> rows = co_await rawGoodsPage(m_goodsIds, page, kPageSize);
    // The page may have closed during the request. No member may be touched then, and nullopt says
    // that there are no rows to show.
    if (!self)
        co_return std::nullopt;
    co_return rows;
}

// --- head and add entry --------------------------------------------------------------------------

QWidget *PromoteGoodsPage::buildListHead()
{
    // Counts the ids, not the loaded rows, so goods on pages not fetched yet are included: with 45
    // ids and 20 rows loaded the head says 45.
    const ThemeData &theme = currentTheme();
    const QPointer<PromoteGoodsPage> self(this);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("promoteGoodsHead"));
    head->setFixedHeight(kHeadHeight);
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(10);
    m_headCount = plainLabel(ttArgs(QStringLiteral("共 %s 款货品"), {QString::number(m_goodsIds.size())}), 14.2,
                             theme.page.text, QFont::Bold);
    m_headCount->setObjectName(QStringLiteral("promoteGoodsCount"));
    line->addWidget(m_headCount, 1);
    // An empty list gets neither button, so both pointers are reset first. Otherwise the accessors
    // could still answer a button of the head built before.
    m_clear = nullptr;
    m_addMore = nullptr;
    if (!m_goodsIds.isEmpty()) {
        auto button = [](int glyph, const QString &text, const QColor &color, const char *name,
                         std::function<void()> onPressed) {
            ExIconButton::Params p;
            p.icon = glyph;
            p.iconSize = 16;
            p.text = plainLabel(text, 13, color);
            p.color = color;
            p.infoStyle = ButtonInfoStyle::RIT;
            p.onPressed = std::move(onPressed);
            auto *b = new ExIconButton(p);
            b->setObjectName(QString::fromLatin1(name));
            return b;
        };
        m_clear = button(kDeleteGlyph, tt(QStringLiteral("清空")), theme.page.secondaryText, "promoteGoodsClear", [self] {
            if (self)
                (void)self->clearGoods(); // not awaited
        });
        line->addWidget(m_clear);
        m_addMore = button(kAddGlyph, tt(QStringLiteral("添加更多")), theme.primary, "promoteGoodsAddMore", [self] {
            if (self)
                (void)self->addGoods(); // not awaited
        });
        line->addWidget(m_addMore);
    }
    return head;
}

QWidget *PromoteGoodsPage::buildListFirstWidget()
{
    // Takes the place of the rows while the list is empty. The head tests the same condition the
    // other way round for its own add button, so one build of both offers a single way to add
    // goods.
    m_addEntry = nullptr;
    if (!m_goodsIds.isEmpty())
        return nullptr;
    const ThemeData &theme = currentTheme();
    const QPointer<PromoteGoodsPage> self(this);
    auto *add = new ClickArea([self] {
        if (self)
            (void)self->addGoods(); // not awaited
    });
    add->setObjectName(QStringLiteral("promoteGoodsAddEntry"));
    add->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(add);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(0);
    auto *dotted = new DottedAddWidget(kDottedSize);
    // The box and the caption let mouse events through to the ClickArea around them, so a press
    // anywhere on the entry opens the picker.
    dotted->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(dotted);
    // The blanks make the gap to the box, as the layout has no spacing. They stay outside tt, so
    // that the text looked up is the bare caption.
    QLabel *text = plainLabel(QStringLiteral("   ") + tt(QStringLiteral("添加货品")), 14.2, theme.page.text);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(text);
    line->addStretch(1);
    m_addEntry = add;
    return add;
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *PromoteGoodsPage::buildListItem(int index, const RawGoodsData &row)
{
    const ThemeData &theme = currentTheme();
    const QPointer<PromoteGoodsPage> self(this);
    // Copied out, because the click handler runs long after this call, when the row reference may
    // no longer hold.
    const qint64 id = row.id.get();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("promoteGoodsRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    auto *photo =
        new GoodsImageWidget({.url = row.photo.value_or(QString()), .size = kPhotoSize, .suffix = kThumbSuffix});
    photo->setObjectName(QStringLiteral("promoteGoodsPhoto"));
    line->addWidget(photo, 0, Qt::AlignTop);

    // Shared by the name and the price, so a press on either opens the goods. The delete button
    // lies beside the price area, not inside it, and keeps its press to itself.
    auto openGoods = [self, id] {
        if (self)
            (void)Routes::inst().to<GoodsInfoPage>({.goodsId = id}); // not awaited
    };
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *nameArea = new ClickArea(openGoods);
    nameArea->setObjectName(QStringLiteral("promoteGoodsText"));
    auto *nameLine = new QVBoxLayout(nameArea);
    nameLine->setContentsMargins(0, 0, 0, 0);
    SuperRichText::Options o;
    o.style = RichTextStyle{14.2, 700, theme.page.text};
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    // Code and name run together without a separator, and an absent one adds nothing: code "A1"
    // and name "Tea" read "A1Tea".
    auto *name = new SuperRichText({}, row.code.value_or(QString()) + row.name.value_or(QString()), o);
    name->setObjectName(QStringLiteral("promoteGoodsName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The minimum of 1 and the Ignored policy let the name shrink to the width the column gives
    // it. With its own preferred width, a long name would push the row wider instead of wrapping.
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameLine->addWidget(name);
    column->addWidget(nameArea);

    auto *priceLine = new QHBoxLayout;
    priceLine->setContentsMargins(0, 0, 0, 0);
    auto *priceArea = new ClickArea(openGoods);
    priceArea->setObjectName(QStringLiteral("promoteGoodsPriceArea"));
    auto *priceBox = new QHBoxLayout(priceArea);
    priceBox->setContentsMargins(0, 0, 0, 0);
    auto *price = new GoodsPriceWidget({.price = row.price});
    price->setObjectName(QStringLiteral("promoteGoodsPrice"));
    price->setAttribute(Qt::WA_TransparentForMouseEvents);
    priceBox->addWidget(price);
    priceBox->addStretch(1);
    priceLine->addWidget(priceArea, 1);
    ExIconButton::Params dp;
    dp.icon = kDeleteGlyph;
    dp.iconSize = 18;
    dp.color = theme.page.secondaryText;
    // Holds the row's position, not its id, so it counts on the rows being built again with new
    // indices after a removal. removeRow ends with a redraw for that reason.
    dp.onPressed = [self, index] {
        if (self)
            self->removeRow(index);
    };
    auto *remove = new ExIconButton(dp);
    remove->setObjectName(QStringLiteral("promoteGoodsDelete"));
    priceLine->addWidget(remove);
    column->addLayout(priceLine);
    line->addLayout(column, 1);
    return item;
}

// --- editing -------------------------------------------------------------------------------------

QCoro::Task<void> PromoteGoodsPage::addGoods()
{
    const QPointer<PromoteGoodsPage> self(this);
    const std::optional<QList<qint64>> ids = co_await pickShopGoods();
    // No answer from the picker leaves the list as it was, without a reload.
    if (!self || !ids)
        co_return;
    // m_goodsIds is read after the wait, so the picked ids join the list as it stands now.
    m_goodsIds = prependGoodsIds(*ids, m_goodsIds);
    reloadFromStart();
}

QCoro::Task<void> PromoteGoodsPage::clearGoods()
{
    const QPointer<PromoteGoodsPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清空当前所有货品吗?")));
    if (!self || !yes)
        co_return;
    // Ids and rows are emptied together, so no row stays on screen whose id is gone. The reload
    // then starts from an empty list.
    m_goodsIds.clear();
    listData.clear();
    reloadFromStart();
}

// Takes the id from the loaded row and removes it by value, since a row's place in listData need
// not be its place in m_goodsIds. With ids 7, 8, 9 and rows for just 7 and 9, index 1 removes 9
// from both. The id has to be read before the row is dropped.
void PromoteGoodsPage::removeRow(int index)
{
    if (index < 0 || index >= listData.size())
        return;
    m_goodsIds.removeOne(listData.at(index).id.get());
    listData.removeAt(index);
    redraw();
}

// The limit is tested before leaving, so a list that is too long keeps the page open with its
// edits: 999 ids pass, 1000 do not. Kind 0 passes at any length.
void PromoteGoodsPage::save()
{
    if (m_kind == 1 && m_goodsIds.size() > kMaxGoods) {
        uiToast(tt(QStringLiteral("添加参与货品不能超过999个")));
        return;
    }
    if (m_kind == 2 && m_goodsIds.size() > kMaxGoods) {
        uiToast(tt(QStringLiteral("添加不参与的货品不能超过999个")));
        return;
    }
    // An emptied list goes back as an empty list, which is an answer, unlike leaving the page
    // without saving.
    Routes::inst().back(QVariant::fromValue(m_goodsIds));
}

// The count shows for scopes 1 and 2. Any other scope reads as all goods and ignores it.
QString promoteGoodsText(qint64 scope, qsizetype count)
{
    const QString n = QString::number(count);
    switch (scope) {
    case 1:
        return ttArgs(QStringLiteral("添加参与货品，已选%s款"), {n});
    case 2:
        return ttArgs(QStringLiteral("添加不参与货品，已选%s款"), {n});
    default:
        return tt(QStringLiteral("全部货品"));
    }
}

// Takes the ids by value, so the coroutine owns them and the caller's list stays untouched while
// the page is open.
QCoro::Task<std::optional<QList<qint64>>> editPromoteGoods(QList<qint64> goodsIds, int kind)
{
    const QVariant answer =
        co_await Routes::inst().to<PromoteGoodsPage>({.goodsIds = std::move(goodsIds), .kind = kind});
    co_return routeResult<QList<qint64>>(answer);
}
