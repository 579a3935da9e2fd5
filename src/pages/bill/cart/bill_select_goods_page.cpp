/*
 * Lists goods for a bill by class, kind, sort key or scanned code, and gathers the picked
 * quantities in a cart that goes to the bill when the page is saved or a sub-page returns true.
 * Choices are kept in fields that loadPageData turns into a query. Pinned goods come from the
 * bill's topGoodsList: onBeforeRebuild puts them ahead and loadPageData drops them from the
 * answers, so that list has to be loaded before the rows. Changes to the cart or bill redraw
 * through scheduleRedraw, while the scan listener, side bar and footer outlive the redraws.
 * Coroutines check after a wait that the page still exists before they use it.
 */
#include "pages/bill/cart/bill_select_goods_page.h"

#include "model/base_field.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/bill/cart/bill_search_goods_page.h"
#include "pages/bill/cart/bill_select_combo_page.h"
#include "pages/bill/cart/cart_footer_parts.h"
#include "pages/bill/cart/cart_page_ops.h"
#include "pages/bill/cart/goods_pick_row.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/price_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The key under which the side bar's state is kept between runs; the constructor reads it and
// toggleClass writes it.
const QString kSideKey = QStringLiteral("showSideClass");
const QString kMark = QStringLiteral("┋");

constexpr int kDescGlyph = 0xE7F1;
constexpr int kAscGlyph = 0xE7F2;
constexpr int kServiceGlyph = 0xE311;
constexpr int kComboGlyph = 0xE779;
constexpr int kSearchGlyph = 59260;

// The sort choices in the order of the server's sort types.
// trcheck: shown
constexpr QStringView kSortNames[BillSelectGoodsPage::kSortCount] = {u"创建时间", u"货号", u"品名", u"库存", u"价格"};
constexpr QStringView kSortDescriptions[BillSelectGoodsPage::kSortCount] = {
    u"按新建的商品时间排序", u"按货号排，注意字符串排序规则：7>11，07<11", u"按照货品名称的拼音首字母顺序",
    u"按货品库存多少排序", u"按照价格大小排序"};
// trcheck: end

// The room of the quantity between "−" and "+": the editor sits at its own width at the row's end,
// where a text that takes the free width would get none.
constexpr int kQtyTextWidth = 50;

// Colours and sizes of the picking page, from the theme in force.
struct PickLook
{
    QColor text;
    QColor grey;
    QColor card;
    QColor divider;
    QColor primary;
    QColor orange = QColor::fromRgba(0xFFFF9800);
    QColor bannerBand = QColor::fromRgba(0xFFFFF8E1);
    QColor blue = QColor::fromRgba(0xFF2196F3);
    qreal smallSize = 12;
    int pictureSize = 55;
    int sideWidth = 90;
    int sideGap = 7;
    int iconSize = 22;

    // Called anew by the builders, so that parts made in a redraw take the colours of the theme
    // then in force.
    static PickLook current()
    {
        const ThemeData &t = currentTheme();
        PickLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.card = t.page.card;
        l.divider = t.general.divider;
        l.primary = t.primary;
        return l;
    }
};

// Marked text ("┋…┋") with the marked parts bold, in `emphasis` when given.
SuperRichText *markedText(const QString &text, qreal size, const QColor &color, std::optional<QColor> emphasis,
                          std::optional<int> maxLines = std::nullopt, int markWeight = 700)
{
    // The mark sets no size and, without emphasis, no colour, so that the marked part differs from
    // the text around it by its weight alone.
    RichTextStyle mark{std::nullopt, markWeight, std::nullopt};
    if (emphasis)
        mark.color = *emphasis;
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    o.maxLines = maxLines;
    if (maxLines)
        o.overflow = TextOverflow::Ellipsis;
    return new SuperRichText({MarkerText(kMark, mark)}, text, o);
}

QWidget *divider(const QColor &color)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    fillBackground(line, color);
    return line;
}

} // namespace

BillSelectGoodsPage::BillSelectGoodsPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("billSelectGoodsPage"));
    // Class id 0 stands for all goods, both in the query and in the pinned goods' class test.
    m_class.id = 0;
    m_class.name = tt(QStringLiteral("全部货品"));
    centerTitle = false;
    pageSize = kPageSize;
    // No separate widget for an empty list: buildListLastWidget states there that nothing can be
    // chosen and still offers the add button.
    emptyWidget = nullptr;
    listShrinkWrap = false;
    listMargin = QMargins(0, 0, 7, 5);
    m_showClass = Prefs::getInstance().getBool(kSideKey, true);
    // Rows show how much of each goods the bill already holds, so a change of the bill has to
    // redraw them.
    if (m_args.bm)
        connect(m_args.bm->notifier(), &BillNotifier::changed, this, &BillSelectGoodsPage::scheduleRedraw);
    // The banner's text depends on whether the list is empty, which changes with a load as well as
    // with a scan.
    connect(listProvider, &ChangeNotifier::changed, this, &BillSelectGoodsPage::refreshBanner);
}

BillSelectGoodsPage::~BillSelectGoodsPage() = default;

QString BillSelectGoodsPage::sortName(int index)
{
    return choiceText(kSortNames, index);
}

QString BillSelectGoodsPage::sortDescription(int index)
{
    return choiceText(kSortDescriptions, index);
}

// Made at first need, so that a page just looked through has no cart. It is held by a shared
// pointer that the cart helpers receive too, which keeps the cart in being for them while they
// wait, even if the page closes or lets go of it.
CartModel &BillSelectGoodsPage::cartModel()
{
    if (!m_cart)
        m_cart = std::make_shared<CartModel>(m_args.bm, m_args.expand);
    return *m_cart;
}

// True when a plain number is not enough for this goods on this bill. The row editor, and a scan
// with a single match, then open the entry sheet in place of adding a quantity.
bool BillSelectGoodsPage::needsSheet(const BillGoodsData &goods) const
{
    return goods.needSelectSku(m_args.bm->typeId, m_args.expand, Firm::cfg().batchGoodsFlow.optional().value_or(0));
}

bool BillSelectGoodsPage::pricesMasked() const
{
    return UserRights::masksCostOf(m_args.bm->typeId);
}

bool BillSelectGoodsPage::isPinned(qint64 goodsId) const
{
    for (const BillGoodsData &g : std::as_const(m_args.bm->topGoodsList))
        if (goodsIdOf(g) == goodsId)
            return true;
    return false;
}

// The cases are tested in order and the first match wins. Batch or expiry goods count for the
// first case just when there is a variant to choose: one spec alone is no choice, but a single
// colour or size is. So batch goods with specCount 1, no colours and no sizes go on to the serial
// number test and may end at the plain caption.
QString BillSelectGoodsPage::qtyCaption(const BillGoodsData &goods) const
{
    if ((goods.batchState || goods.expState) && (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0))
        return tt(QStringLiteral("选批次"));
    if (goods.snState && m_args.bm->typeId != 12)
        return tt(QStringLiteral("序列号"));
    return tt(QStringLiteral("输入"));
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> BillSelectGoodsPage::initialData()
{
    const QPointer<QObject> alive(this);
    // The pins come first because the first page of rows is filtered against them. The stored sort
    // must also be in the fields before that page is asked for.
    co_await m_args.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    const GoodsSort sort = storedGoodsSort();
    m_sortIndex = sort.index;
    m_sortAsc = sort.asc;
    // The title bar may have been built before the stored sort was known, with the arrow for the
    // default direction.
    refreshHeaderIcons();
}

QCoro::Task<std::optional<QList<BillGoodsData>>> BillSelectGoodsPage::loadPageData(int page)
{
    const QPointer<QObject> alive(this);
    BM *bm = m_args.bm;
    const Alive bill = bm->alive();
    BM::SelectGoodsArgs query;
    // The barcode is left unset without a filter, so that the query is not narrowed by it. With a
    // filter, the class and kind below still go along.
    if (!m_filterText.isEmpty())
        query.barcode = m_filterText;
    query.classId = m_class.id.get();
    query.goodsType = m_goodsType;
    query.expand = m_args.expand;
    query.sortType = m_sortIndex;
    query.sortAsc = m_sortAsc;
    QList<BillGoodsData> rows = co_await bm->loadSelectGoodsList(page, kPageSize, query);
    if (!alive || !bill)
        co_return std::nullopt;
    // Pinned goods stand at the top already; the rows dropped for them still count towards a
    // full page, so that they never end the paging early.
    removedCount = 0;
    if (!bm->topGoodsList.isEmpty()) {
        const qsizetype before = rows.size();
        // Of 20 answered rows with 2 pinned among them, 18 stay and removedCount becomes 2. The
        // count is taken anew for each page, or an earlier page's dropped rows would be added to
        // this one.
        rows.removeIf([this](const BillGoodsData &g) { return isPinned(goodsIdOf(g)); });
        removedCount = int(before - rows.size());
    }
    co_return rows;
}

void BillSelectGoodsPage::onBeforeRebuild()
{
    // Pinned goods are not filtered by the server's query, so class and kind are tested here.
    // Goods match by their own class, its parent or its top class: with class 7 chosen, goods of
    // class 12 whose parent is 7 are shown. An unset kind counts as 0, the ordinary goods.
    const qint64 classId = m_class.id.get();
    const qint64 kind = m_goodsType.value_or(0);
    for (const BillGoodsData &g : std::as_const(m_args.bm->topGoodsList)) {
        const bool inClass = classId == 0 || g.classId == classId || g.classParId == classId || g.classTopId == classId;
        if (inClass && g.type == kind)
            listData.append(g);
    }
}

// --- scanned codes ------------------------------------------------------------------------------

QCoro::Task<void> BillSelectGoodsPage::barcodeScanned(QString code)
{
    if (code.isEmpty())
        co_return;
    // A scanner's input belongs to the screen on top.
    if (covered() || !DialogRoute::openRoutes().isEmpty())
        co_return;
    const QPointer<QObject> alive(this);
    BM *bm = m_args.bm;
    // Narrows the rows already loaded before asking the server: one that matches by barcode or by
    // code makes a request needless.
    listData.removeIf([&code](const BillGoodsData &g) { return g.barcode != code && g.code != code; });
    // The provider's count has to follow each change of listData at once, or the list could ask
    // for rows that are gone.
    listProvider->itemCount = int(listData.size());
    m_filterText = code;
    if (listData.isEmpty()) {
        // Without this, onBeforeRebuild would put the pinned goods ahead of the scan's result, and
        // a single match would no longer be alone in the list. clearFilter loads them again.
        bm->topGoodsList.clear();
        // Also a reload held behind a running load is awaited: the rows read below are its own.
        co_await reloadAndWait();
        if (!alive)
            co_return;
    }
    // Still empty means that the server does not know the code either, so the user is offered to
    // create the goods. A cancelled dialog leaves the list empty, and the count test further down
    // then ends the scan.
    if (listData.isEmpty()) {
        const std::optional<BillGoodsData> created =
            co_await appendDesktopBarcodeGoodsDialog(code, bm->typeId, bm->tpLevelId());
        if (!alive)
            co_return;
        if (created) {
            listData.append(*created);
            listProvider->itemCount = int(listData.size());
        }
        QGuiApplication::inputMethod()->hide();
    }
    scheduleRedraw();
    // With several matches the user has to pick, and with none there is nothing to add. A single
    // match goes into the cart without a further press.
    if (listData.size() != 1)
        co_return;
    // A copy, since the rows may be reloaded while the sheet or the cart call is waiting.
    const BillGoodsData goods = listData.first();
    if (needsSheet(goods))
        co_await openSheet(goodsIdOf(goods));
    else
        co_await addQty(goodsIdOf(goods), 1);
}

// --- the cart -------------------------------------------------------------------------------------

QCoro::Task<void> BillSelectGoodsPage::openSheet(qint64 goodsId)
{
    const QPointer<QWidget> alive(this);
    // Called for its effect: m_cart is passed on in the next line and must not be null there.
    cartModel();
    if (co_await openCartSheet(m_cart, goodsId, m_args.expand, alive, false) && alive)
        scheduleRedraw();
}

QCoro::Task<void> BillSelectGoodsPage::addQty(qint64 goodsId, double amount)
{
    const QPointer<QObject> alive(this);
    cartModel();
    const std::optional<BillGoodsData> goods = co_await addCartRowQty(m_cart, listData, goodsId, amount);
    if (!alive || !goods)
        co_return;
    // The goods that come back carry the price the cart arrived at; the shown rows take it over so
    // that list and cart agree.
    for (BillGoodsData &row : listData)
        if (goodsIdOf(row) == goodsId)
            row.price = goods->price;
    scheduleRedraw();
}

void BillSelectGoodsPage::setQty(qint64 goodsId, const QString &text)
{
    // The cart needs the whole row and not just its id. If a reload has removed the row meanwhile,
    // nothing is entered, and the redraw sets the editor back to the cart's quantity.
    for (const BillGoodsData &row : std::as_const(listData)) {
        if (goodsIdOf(row) == goodsId) {
            cartModel().updateSingleSkuQty(strToDouble(text), row);
            break;
        }
    }
    scheduleRedraw();
}

QCoro::Task<void> BillSelectGoodsPage::save()
{
    if (!m_cart || m_cart->goodsList.isEmpty()) {
        uiToast(tt(QStringLiteral("没有添加任何货品及数量，无法下单")));
        co_return;
    }
    handOverAndLeave();
}

// Also the way out after the combo or search page has closed with true: what was picked here goes
// to the bill first, then this page leaves too. With no cart or an empty one it just leaves,
// because the sub-page has done its part.
void BillSelectGoodsPage::handOverAndLeave()
{
    if (m_cart && !m_cart->goodsList.isEmpty()) {
        m_cart->saveToBill();
        // The lines are the bill's now: the page picks anew should it stay.
        m_cart.reset();
        scheduleRedraw();
    }
    // The page closes itself just when it is on top; otherwise going back would take away a page
    // that covers it.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}

// --- title bar ------------------------------------------------------------------------------------

QWidget *BillSelectGoodsPage::title()
{
    const TextStyle style = currentTheme().components.appBarTitle;
    const BillConfigData config = Firm::billConfigList.value(m_args.bm->typeId);
    auto *label = plainLabel(config.typeName.value_or(QString()), style.size, style.color, QFont::Bold);
    label->setObjectName(QStringLiteral("pageTitle"));
    return label;
}

QList<QWidget *> BillSelectGoodsPage::buildHeaderActions()
{
    const PickLook look = PickLook::current();
    // The helper borrows look by reference, which holds because it is called within this method
    // alone; the press handlers outlive the method and capture the page instead.
    auto button = [&look](int glyph, const QString &tip, const char *name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = look.iconSize;
        p.color = look.text;
        p.tooltip = tip;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(p);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_sortButton = button(m_sortAsc ? kAscGlyph : kDescGlyph, tt(QStringLiteral("排序")), "sortButton",
                          [this] { openSortSheet(); });
    m_serviceButton =
        button(kServiceGlyph, tt(QStringLiteral("选择服务型商品")), "serviceButton", [this] { toggleService(); });
    m_comboButton =
        button(kComboGlyph, tt(QStringLiteral("套件和批量选择商品")), "comboButton", [this] { openCombo(); });
    m_searchButton = button(
        kSearchGlyph, ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}),
        "searchButton", [this] { openSearch(); });
    refreshHeaderIcons();
    return {m_sortButton, m_serviceButton, m_comboButton, m_searchButton};
}

// Changes the icons in place, without a rebuild of the title bar: the arrow shows the sort
// direction, and the service icon is blue while service goods are listed. Either button may not
// exist yet.
void BillSelectGoodsPage::refreshHeaderIcons()
{
    const PickLook look = PickLook::current();
    if (m_sortButton)
        m_sortButton->setIcon(m_sortAsc ? kAscGlyph : kDescGlyph);
    if (m_serviceButton)
        m_serviceButton->setIconColor(m_goodsType == 1 ? look.blue : look.text);
}

QCoro::Task<void> BillSelectGoodsPage::openSortSheet()
{
    const QPointer<QObject> alive(this);
    const PickLook look = PickLook::current();
    ListSheetArgs args;
    args.itemCount = kSortCount;
    args.offsetHeight = m_sortButton ? getOffsetHeight(m_sortButton, 4).value_or(0) : 0;
    const int current = m_sortIndex;
    const bool asc = m_sortAsc;
    // The sheet's rows work on copies of the look and the current sort, not on the page, so they
    // can be built whatever becomes of the page while the sheet is open.
    args.builder = [look, current, asc](int index) -> QWidget * {
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("sortItem"));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(15, 8, 15, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        const bool chosen = index == current;
        auto *name =
            plainLabel(sortName(index), 14.2, chosen ? look.primary : look.text, chosen ? QFont::Bold : QFont::Normal);
        name->setObjectName(QStringLiteral("sortName"));
        texts->addWidget(name);
        auto *desc = plainLabel(sortDescription(index), look.smallSize, look.grey);
        desc->setWordWrap(true);
        texts->addWidget(desc);
        row->addLayout(texts, 1);
        if (chosen)
            row->addWidget(plainLabel(tt(QStringLiteral("切换")), look.smallSize, look.primary));
        row->addWidget(sortSheetArrow(chosen, asc, chosen ? look.primary : look.grey, QString(), 18));
        return item;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    // A sheet closed without a choice gives nullopt, which keeps the sort and saves a reload.
    if (alive && chosen)
        setSortType(*chosen);
}

void BillSelectGoodsPage::setSortType(int index)
{
    // The index goes to the server and into the preferences, so anything outside 0 to kSortCount -
    // 1 is dropped before it reaches the fields.
    if (index < 0 || index >= kSortCount)
        return;
    pickSortKey(index, m_sortIndex, m_sortAsc);
    storeGoodsSort({m_sortIndex, m_sortAsc});
    refreshHeaderIcons();
    loadListData(true);
}

void BillSelectGoodsPage::toggleService()
{
    takeFocusAway();
    // The kind switches between unset and 1; unset is what the rest of the page takes for ordinary
    // goods.
    m_goodsType = m_goodsType ? std::nullopt : std::optional<qint64>(1);
    refreshHeaderIcons();
    // The add button at the list's end is worded after the kind, so it is redrawn now and does not
    // wait for the reload.
    scheduleRedraw();
    loadListData(true);
}

QCoro::Task<void> BillSelectGoodsPage::openCombo()
{
    takeFocusAway();
    BM *bm = m_args.bm;
    // Sales and purchase bills both keep their partner in bm->customer; just the wording of the
    // request differs. Bills of other types open the combo page without a partner.
    if (BT::isSaleBill(bm->typeId) && !bm->customer.id) {
        uiToast(tt(QStringLiteral("销售单请先选择客户！")), 2000);
        co_return;
    }
    if (BT::isPurchaseBill(bm->typeId) && !bm->customer.id) {
        uiToast(tt(QStringLiteral("请先选择供应商！")), 2000);
        co_return;
    }
    const QPointer<QObject> alive(this);
    const QVariant done = co_await Routes::inst().to<BillSelectComboPage>({bm, m_args.expand});
    // A page left by the back key gives no true, so this page then stays with its cart as it was.
    if (alive && routeResult<bool>(done).value_or(false))
        handOverAndLeave();
}

QCoro::Task<void> BillSelectGoodsPage::openSearch()
{
    const QPointer<QObject> alive(this);
    const QVariant done = co_await Routes::inst().to<BillSearchGoodsPage>({m_args.bm, m_args.expand});
    if (alive && routeResult<bool>(done).value_or(false))
        handOverAndLeave();
}

// --- list head: the wedge listener and the filter banner -------------------------------------------

QWidget *BillSelectGoodsPage::buildListHead()
{
    // The listener lives as long as the page, so that a redraw neither drops a code half typed
    // nor starts listening under a covering screen.
    if (!m_listener) {
        const PickLook look = PickLook::current();
        ScanBannerParams p;
        p.colour = look.orange;
        p.background = look.bannerBand;
        p.onClose = [this] { clearFilter(); };
        p.onScanned = [this](const QString &code) { barcodeScanned(code); };
        p.controller = &m_listen;
        const ScanBanner parts = buildScanBanner(std::move(p));
        m_bannerLabel = parts.label;
        m_bannerLabel->setObjectName(QStringLiteral("filterText"));
        m_banner = parts.banner;
        m_banner->setObjectName(QStringLiteral("filterBanner"));
        m_listener = parts.listener;
        m_listener->setObjectName(QStringLiteral("barcodeListener"));
        // If the listener is first built while another screen lies on top, it must start out deaf,
        // or it would take codes meant for that screen.
        if (covered())
            m_listener->stopListen();
        refreshBanner();
    }
    return holderOf(m_listener);
}

QString BillSelectGoodsPage::bannerText() const
{
    // Tests isHidden and not isVisible: the banner counts as shown even when the page around it is
    // not on screen. While it fades out it still has its text, as it is hidden at the end of the
    // fade.
    return m_bannerLabel && m_banner && !m_banner->isHidden() ? m_bannerLabel->text() : QString();
}

void BillSelectGoodsPage::refreshBanner()
{
    if (!m_banner || !m_bannerLabel)
        return;
    fadeBanner(!m_filterText.isEmpty());
    m_bannerLabel->setText(scanFilterText(m_filterText, listData.isEmpty()));
}

void BillSelectGoodsPage::fadeBanner(bool show)
{
    // refreshBanner runs with each redraw and list change; without this test each of them would
    // start the fade over.
    if (show == m_bannerWanted)
        return;
    m_bannerWanted = show;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_banner->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_banner);
        // The effect starts out matching what is seen, so adding it to a banner does not make it
        // jump.
        effect->setOpacity(m_banner->isHidden() ? 0 : 1);
        m_banner->setGraphicsEffect(effect);
    }
    if (m_bannerFade)
        m_bannerFade->stop();
    auto *fade = new QPropertyAnimation(effect, "opacity", m_banner);
    fade->setDuration(kBannerFadeMs);
    // Starts from the present opacity: a fade-out stopped at 0.4 by a new code runs from 0.4 back
    // to 1, without a flash.
    fade->setStartValue(effect->opacity());
    fade->setEndValue(show ? 1.0 : 0.0);
    if (show)
        m_banner->show();
    const QPointer<QWidget> banner(m_banner);
    // A fade stopped before its end does not emit finished, so a fade-out that a new code cuts
    // short does not hide the banner afterwards.
    connect(fade, &QPropertyAnimation::finished, m_banner, [banner, show] {
        if (banner && !show)
            banner->hide();
    });
    m_bannerFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<void> BillSelectGoodsPage::clearFilter()
{
    const QPointer<QObject> alive(this);
    m_filterText.clear();
    // A scan that went to the server has emptied the pinned goods. They must be back before the
    // reload, which puts them at the head of the list.
    co_await m_args.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    scheduleRedraw();
    co_await reloadAndWait();
    if (alive)
        scheduleRedraw();
}

// --- class side bar ------------------------------------------------------------------------------

QWidget *BillSelectGoodsPage::buildListSideWidget()
{
    const PickLook look = PickLook::current();
    if (!m_showClass) {
        // Kept, hidden, with its choice: showing it again shows the same class.
        if (m_sideBar) {
            m_sideBar->hide();
            // The bar is taken out of its old holder and put under the page, so that it is not
            // deleted along with that holder.
            m_sideBar->setParent(this);
        }
        auto *gap = new QWidget;
        gap->setFixedWidth(look.sideGap);
        return gap;
    }
    if (!m_sideBar) {
        GoodsClassSideBar::Params p;
        p.width = look.sideWidth;
        p.onChanged = [this](const GoodsClassData &cls) {
            // The class must be in the field before the reload starts, since loadPageData and
            // onBeforeRebuild read it from there.
            m_class = cls;
            loadListData(true);
        };
        m_sideBar = new GoodsClassSideBar(p);
        m_sideBar->setObjectName(QStringLiteral("classSideBar"));
    }
    return holderOf(m_sideBar);
}

// Hiding the bar does not reset the class: m_class goes on narrowing the list, so no reload is
// needed. The redraw swaps the bar for a narrow gap and rewords the footer button.
void BillSelectGoodsPage::toggleClass()
{
    m_showClass = !m_showClass;
    Prefs::getInstance().putBool(kSideKey, m_showClass);
    scheduleRedraw();
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *BillSelectGoodsPage::buildListItem(int, const BillGoodsData &goods)
{
    const PickLook look = PickLook::current();
    BM *bm = m_args.bm;
    const qint64 id = goodsIdOf(goods);
    GoodsPickRowParts parts;
    parts.pictureSize = look.pictureSize;
    parts.name = BaseField::codeBeforeName() ? goods.code + goods.name : goods.name + goods.code;

    PriceText::Params price;
    price.price = goods.price;
    price.hidden = pricesMasked();
    price.priceStyle = TextStyle{13, QFont::Normal, look.text};
    parts.price = new PriceText(price);

    // The same expand flag goes into the goods query, so the warehouse named here belongs to the
    // stock figure beside it.
    const WhseData &whse = m_args.expand ? bm->warehouseEx() : bm->warehouse();
    // The warehouse name stands on the first line, the stock with its unit on the second. The
    // mark's weight of 400 equals that of the text, so that the orange alone sets the figure
    // apart.
    parts.stock = markedText(whse.name + QStringLiteral("\n") + kMark + roundToQty(goods.stockQty) +
                                 goods.unitName.value_or(QString()) + kMark,
                             look.smallSize, look.grey, look.orange, std::nullopt, 400);

    const double inBill = bm->getGoodsSumCartQty(id);
    if (inBill != 0)
        parts.inBill =
            tt(QStringLiteral("已选")) + QStringLiteral(" ") + roundToQty(inBill) + goods.unitName.value_or(QString());
    QtyEditor::Params &q = parts.qty;
    // Reads m_cart directly: cartModel() would create a cart just by drawing a row.
    q.qty = m_cart ? m_cart->getCartQty(id) : 0;
    q.isSpec = needsSheet(goods);
    q.text = qtyCaption(goods);
    q.signedNumber = bm->typeId == 19;
    q.textWidth = kQtyTextWidth;
    q.onAdd = [this, id] { addQty(id, 1); };
    q.onMinus = [this, id] { addQty(id, -1); };
    q.onSelectSpec = [this, id] { openSheet(id); };
    q.onInput = [this, id](const QString &text) { setQty(id, text); };

    const bool pinned = isPinned(id);
    parts.action = pinned ? tt(QStringLiteral("取消")) : tt(QStringLiteral("置顶"));
    parts.actionColor = pinned ? look.grey : look.blue;
    // The pin state is captured as drawn, so the swipe does what its label said even if the pins
    // have changed since.
    parts.onAction = [this, id, pinned] { swipeAction(id, pinned); };
    parts.actionShare = kSwipeShare;
    return buildGoodsPickRow(goods, std::move(parts));
}

void BillSelectGoodsPage::onPressedItem(const BillGoodsData &row)
{
    openSheet(goodsIdOf(row));
}

QCoro::Task<void> BillSelectGoodsPage::onLongPressItem(const BillGoodsData &row)
{
    const QPointer<QObject> alive(this);
    const PickLook look = PickLook::current();
    // Copied before the wait: row refers to a list entry that a reload may replace while the sheet
    // is open.
    const qint64 id = goodsIdOf(row);
    const bool pinned = isPinned(id);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pinSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    column->addWidget(plainLabel(
        tt(QStringLiteral("你选择了")) + tt(QStringLiteral("：")) + row.name + QStringLiteral("..."), 14.2, look.grey));
    const QPointer<QWidget> sheet(content);
    auto entry = [&](const QString &text, int choice, const char *name) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{15, QFont::Bold, look.text};
        p.height = 48;
        // The handler holds a guarded pointer, so a press that arrives after the sheet has gone
        // does nothing.
        p.onPressed = [sheet, choice] {
            if (sheet)
                popDialog(sheet, choice);
        };
        auto *b = new ExButton(p);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(divider(look.divider));
        column->addWidget(b);
    };
    if (pinned)
        entry(tt(QStringLiteral("取消置顶")), 1, "unpinEntry");
    // Offered for pinned goods as well, so these have both entries and others just this one.
    entry(tt(QStringLiteral("置顶")), 2, "pinEntry");
    const QVariant choice = co_await showBottomScrollSheet(content);
    if (!alive)
        co_return;
    // A sheet dismissed without a choice gives an invalid value, whose toInt is 0, and neither
    // branch runs.
    if (choice.toInt() == 1)
        co_await unpin(id);
    else if (choice.toInt() == 2)
        co_await pin(id);
}

// Stores the pin, then loads the pins, then the rows: the reload reads the pinned list, so the
// order matters. The answer is not looked at; the list shows whatever pins the server then
// reports. At the end it scrolls up to where pinned goods stand.
QCoro::Task<void> BillSelectGoodsPage::pin(qint64 goodsId)
{
    const QPointer<QObject> alive(this);
    (void)co_await GoodsListModel::setTopGoods(goodsId);
    if (!alive)
        co_return;
    co_await m_args.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    co_await reloadAndWait();
    if (alive)
        scrollToTop();
}

QCoro::Task<void> BillSelectGoodsPage::unpin(qint64 goodsId)
{
    const QPointer<QObject> alive(this);
    const std::optional<qint64> answer = co_await GoodsListModel::removeTopGoods(goodsId);
    // No answer means that the pin was not removed, so the list is left alone. Unlike pin, this
    // keeps the scroll position.
    if (!alive || !answer)
        co_return;
    co_await m_args.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    co_await reloadAndWait();
}

QCoro::Task<void> BillSelectGoodsPage::swipeAction(qint64 goodsId, bool pinned)
{
    const QPointer<QObject> alive(this);
    if (pinned) {
        const std::optional<qint64> answer = co_await GoodsListModel::removeTopGoods(goodsId);
        if (!alive)
            co_return;
        if (answer)
            co_await m_args.bm->loadTopGoodsList();
    } else {
        (void)co_await GoodsListModel::setTopGoods(goodsId);
        if (!alive)
            co_return;
        co_await m_args.bm->loadTopGoodsList();
    }
    if (!alive)
        co_return;
    // A failed unpin still reloads: the list then shows the pins as they are.
    co_await reloadAndWait();
    if (alive)
        scrollToTop();
}

void BillSelectGoodsPage::scrollToTop()
{
    scrollController->verticalScrollBar()->setValue(0);
}

// --- end of the list and footer ----------------------------------------------------------------

QWidget *BillSelectGoodsPage::buildListLastWidget()
{
    const PickLook look = PickLook::current();
    auto *end = new QWidget;
    end->setObjectName(QStringLiteral("listEnd"));
    auto *column = new QVBoxLayout(end);
    column->setContentsMargins(10, 0, 10, 20);
    column->setSpacing(10);
    column->addWidget(divider(look.divider));
    // Counts the rows loaded so far, pinned ones included, so the figure grows as further pages
    // come in.
    const QString count = listData.isEmpty()
                              ? tt(QStringLiteral("没有货品可供选择"))
                              : ttArgs(QStringLiteral("分类共%s款或货品"), {QString::number(listData.size())});
    auto *countText = plainLabel(count, 13, look.grey);
    countText->setObjectName(QStringLiteral("listEndText"));
    countText->setAlignment(Qt::AlignCenter);
    column->addWidget(countText);
    ExButton::Params p;
    p.text = tt(QStringLiteral("添加")) +
             (m_goodsType == 1 ? tt(QStringLiteral("服务型商品")) : tt(QStringLiteral("新的货品")));
    p.style = TextStyle{14, QFont::Normal, look.primary};
    p.borderColor = look.primary;
    p.padding = QMargins(20, 8, 20, 8);
    p.onPressed = [this] { addNewGoods(); };
    auto *add = new ExButton(p);
    add->setObjectName(QStringLiteral("addGoodsButton"));
    column->addWidget(add, 0, Qt::AlignHCenter);
    return end;
}

QCoro::Task<void> BillSelectGoodsPage::addNewGoods()
{
    const QPointer<QObject> alive(this);
    QVariant saved;
    if (m_goodsType == 1) {
        saved = co_await Routes::inst().to<ServiceGoodsInfoPage>({});
    } else {
        GoodsEditPage::Args args;
        // The new goods start in the class being looked at, which is 0 when all goods are shown.
        args.classId = m_class.id.get();
        args.goodsType = m_goodsType;
        saved = co_await Routes::inst().to<GoodsEditPage>(args);
    }
    // An invalid result means that the editor was left without saving. After a save the list is
    // loaded anew, which places the new goods by the current sort.
    if (alive && saved.isValid())
        loadListData(true);
}

QWidget *BillSelectGoodsPage::buildListFooter()
{
    if (!m_footer) {
        m_footer = new QWidget;
        m_footer->setObjectName(QStringLiteral("pickFooter"));
        auto *row = new QHBoxLayout(m_footer);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(8);
        refreshFooter();
    }
    return holderOf(m_footer);
}

void BillSelectGoodsPage::refreshFooter()
{
    if (!m_footer)
        return;
    const PickLook look = PickLook::current();
    // The cast relies on buildListFooter having given the footer a QHBoxLayout; change both
    // together.
    auto *row = static_cast<QHBoxLayout *>(m_footer->layout());
    // The old parts go once the event that asked for the redraw is over.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item but not its widget, so the item is deleted here and
        // the widget separately above.
        delete item;
    }
    fillBackground(m_footer, look.card);

    ExButton::Params toggle;
    toggle.text = m_showClass ? tt(QStringLiteral("关闭分类")) : tt(QStringLiteral("显示分类"));
    toggle.style = TextStyle{13, QFont::Normal, look.text};
    toggle.borderColor = look.divider;
    toggle.padding = QMargins(10, 6, 10, 6);
    toggle.onPressed = [this] { toggleClass(); };
    m_classToggle = new ExButton(toggle);
    m_classToggle->setObjectName(QStringLiteral("classToggle"));
    row->addWidget(m_classToggle);

    // The cart pointer is null as long as nothing has been picked, and the totals are built from
    // that too.
    m_totals = buildCartTotals(m_cart.get(), pricesMasked());
    row->addWidget(m_totals, 1);

    m_saveButton = buildCartSaveButton([this] { this->save(); });
    row->addWidget(m_saveButton);
}

// --- redraws and the covering screens ------------------------------------------------------------

void BillSelectGoodsPage::scheduleRedraw()
{
    // Often asked for from inside a press on a row or footer button, which redrawNow replaces; the
    // work is therefore put off and not done on the spot.
    m_redraw.schedule();
}

void BillSelectGoodsPage::redrawNow()
{
    // A count not yet set stays unset while there are no rows, so a redraw during the first load
    // does not pass for a finished, empty list.
    if (listProvider->itemCount || !listData.isEmpty())
        listProvider->itemCount = int(listData.size());
    listProvider->notifyListeners();
    refreshBanner();
    refreshFooter();
}

void BillSelectGoodsPage::showEvent(QShowEvent *event)
{
    ListPageState<BillGoodsData>::showEvent(event);
    followRoutes(this);
}
