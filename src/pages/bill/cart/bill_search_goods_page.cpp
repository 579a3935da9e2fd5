/*
 * Lets a user find goods for a bill by typing and collects the picks in a cart that reaches the
 * bill only on save. Typed text is queried after a pause or at once on submit, and the rows found
 * can be added, counted or opened in a sheet. While both the field and the list are empty, a panel
 * of chips offers recent searches and, for some bill types, recent trades. The search row and the
 * panel are children of the page laid over the list body, so they must be placed again whenever
 * the body moves or is rebuilt. Changes of state ask for a redraw, and the list and except
 * notifiers then bring the panel and the overlays up to date.
 */
#include "pages/bill/cart/bill_search_goods_page.h"

#include "entity/base/goods_list_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/bill/cart/cart_footer_parts.h"
#include "pages/bill/cart/cart_page_ops.h"
#include "pages/bill/cart/goods_pick_row.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kHistoryKey = QStringLiteral("SearchGoods");
const QString kPinnedKey = QStringLiteral("tpHistoryTopGoodsIdList");
const QString kSkipKey = QStringLiteral("tpRecentSkipGoodsIdList");
// Goes before and after a piece of text inside a rich text; the MarkerText made with the same mark
// styles what stands between, as with the price and the stock figure in a row.
const QString kMark = QStringLiteral("┋");

constexpr int kBackGlyph = 0xE7BA;
constexpr int kAddGlyph = 0xE6E0;
constexpr int kClearGlyph = 59123;
constexpr int kSortGlyph = 0xE7F2;
constexpr int kRestoreGlyph = 0xE8BA;
constexpr int kFooterHeight = 56;
constexpr int kChipColumns = 3;
constexpr int kChipRowGap = 12;
constexpr int kChipColumnGap = 10;
constexpr qreal kChipAspect = 2.6;
constexpr int kPanelPadding = 15;

// Colours and sizes of the search page, from the theme in force.
struct SearchLook
{
    QColor text;
    QColor grey;
    QColor card;
    QColor background;
    QColor primary;
    QColor chip;
    // fromRgba reads 0xAARRGGBB, so the leading FF is the alpha. Without it the colour would be
    // fully transparent.
    QColor hit = QColor::fromRgba(0xFFFF4500); // orange red
    QColor blue = QColor::fromRgba(0xFF2196F3);
    QColor red = QColor::fromRgba(0xFFF44336);
    QColor white = QColor::fromRgba(0xFFFFFFFF);
    qreal smallSize = 12;
    int pictureSize = 45;
    int iconSize = 22;

    // Takes a copy at each call, so widgets built after a change of theme get the new colours.
    static SearchLook current()
    {
        const ThemeData &t = currentTheme();
        SearchLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.card = t.page.card;
        l.background = t.page.pageBackground;
        l.primary = t.primary;
        l.chip = t.general.divider;
        return l;
    }
};

// An id list as stored: split at ",", each piece read leniently, so that an empty text gives 0.
QList<qint64> readIds(const QString &text)
{
    QList<qint64> ids;
    // Empty pieces are kept by split, so "5,,7" yields three ids. The order is kept as well, which
    // matters for the pinned trades.
    for (const QString &piece : text.split(QLatin1Char(',')))
        ids.append(strToInt(piece));
    return ids;
}

// The button is made without a parent and belongs to whichever layout the caller adds it to. The
// name is read as Latin-1 and becomes the object name.
ExIconButton *iconButton(int glyph, const QColor &color, int size, const char *name, std::function<void()> onPressed,
                         const QString &tooltip = {})
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = size;
    p.color = color;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

BillSearchGoodsPage::BillSearchGoodsPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("billSearchGoodsPage"));
    showAppBar = false;
    emptyWidget = nullptr;
    listShrinkWrap = false;
    pageSize = kPageSize;
    listMargin = QMargins(7, 0, 7, 5);
    if (m_args.bm)
        connect(m_args.bm->notifier(), &BillNotifier::changed, this, &BillSearchGoodsPage::scheduleRedraw);
    // Runs after the base's own redraw of the head and footer: the parts over the body follow.
    connect(exceptProvider, &ChangeNotifier::changed, this, &BillSearchGoodsPage::placeOverlays);
    // Whether the start panel shows depends on the list being empty, so each list notification
    // checks it again.
    connect(listProvider, &ChangeNotifier::changed, this, &BillSearchGoodsPage::refreshPanel);
    buildSearchRow();
}

BillSearchGoodsPage::~BillSearchGoodsPage()
{
    // A page that never read the stored history must not overwrite it.
    if (!m_historyRead)
        return;
    // The shown searches first, then the rest of the stored list as it was (the desktop keeps
    // more of them than this page shows).
    QStringList stored;
    // Ids already put into the stored list, so that goods found in both lists are stored once, at
    // their newest place.
    QList<qint64> written;
    for (const BillGoodsData &goods : std::as_const(m_history)) {
        stored.append(QString::fromStdString(writeJsonText(goods.toJson())));
        written.append(goodsIdOf(goods));
    }
    for (const StoredSearch &entry : std::as_const(m_storedRest)) {
        if (stored.size() >= kStoredMax)
            break;
        // Id 0 marks an entry whose id could not be read. It is never taken for a duplicate, so
        // several such entries can stay. Ids refused by the rights check are left out and so leave
        // the store here.
        if (entry.goodsId != 0 && (written.contains(entry.goodsId) || m_hiddenIds.contains(entry.goodsId)))
            continue;
        stored.append(entry.text);
        written.append(entry.goodsId);
    }
    Prefs::getInstance().putStringList(kHistoryKey, stored);
}

// Makes the cart on first use. Until then m_cart is null, which the drawing code takes as nothing
// picked, so it tests m_cart and does not call this.
CartModel &BillSearchGoodsPage::cartModel()
{
    if (!m_cart)
        m_cart = std::make_shared<CartModel>(m_args.bm, m_args.expand);
    return *m_cart;
}

// Decides both whether recent trades are loaded and whether their part of the panel is built. The
// two have to agree, or the panel would show a list that was never asked for.
bool BillSearchGoodsPage::isSalesSide() const
{
    const qint64 type = m_args.bm->typeId;
    return type == 4 || type == 5 || type == 6;
}

bool BillSearchGoodsPage::amountMasked() const
{
    return UserRights::masksCostOf(m_args.bm->typeId);
}

// For types 1, 2 and 3 the row price depends on the right to see cost prices. For another type,
// such as 4, that right is not asked for.
bool BillSearchGoodsPage::rowPriceMasked() const
{
    const qint64 type = m_args.bm->typeId;
    return (type == 1 || type == 2 || type == 3) && !UserRights::viewCostPrice();
}

QString BillSearchGoodsPage::skipGoodsIdStr()
{
    // The optional tells "not read yet" from "read and empty". After restoreTrades puts an empty
    // string here the store is not asked again.
    if (!m_skipGoodsIdStr)
        m_skipGoodsIdStr = Prefs::getInstance().getString(kSkipKey).value_or(QString());
    return *m_skipGoodsIdStr;
}

// Index 1 sorts by code and 2 by name. Any other index, such as 0, names no field, though
// loadTrades still passes the direction along.
std::optional<QString> BillSearchGoodsPage::tradeSortField() const
{
    if (m_sortIndex == 1)
        return QStringLiteral("code");
    if (m_sortIndex == 2)
        return QStringLiteral("name");
    return std::nullopt;
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> BillSearchGoodsPage::initialData()
{
    // The page may be closed and deleted while a request is out. This pointer turns null then and
    // is tested after an await before a member is touched.
    const QPointer<QObject> alive(this);
    // Entries stored without a default variant cannot become a bill line and are not shown; they,
    // and the entries past the shown ones, stay stored as they were.
    m_history.clear();
    m_storedRest.clear();
    for (const QString &text : Prefs::getInstance().getStringList(kHistoryKey)) {
        const QByteArray bytes = text.toUtf8();
        // The last two arguments turn off callbacks and exceptions. Broken text comes back as a
        // discarded value, fails the is_object test and is neither shown nor kept.
        const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!json.is_object())
            continue;
        const auto spec = json.find("default_spec_id");
        // An entry that fails here, or that fromJson cannot read, falls through to m_storedRest
        // with its text unchanged.
        if (spec != json.end() && !spec->is_null() && m_history.size() < kHistoryMax) {
            if (Result<BillGoodsData> goods = BillGoodsData::fromJson(json)) {
                m_history.append(*goods);
                continue;
            }
        }
        // A missing or non-integer id becomes 0, the value the destructor treats as unknown.
        const auto id = json.find("id");
        m_storedRest.append({id != json.end() && id->is_number_integer() ? id->get<qint64>() : 0, text});
    }
    // From here on the destructor may write the list. It is set before the first await, so closing
    // the page while trades load still stores the history.
    m_historyRead = true;

    const GoodsSort sort = storedGoodsSort();
    m_sortIndex = sort.index;
    m_sortAsc = sort.asc;

    if (isSalesSide()) {
        // Has to be read before loadTrades, which puts the pinned goods in front as soon as its
        // answer is in.
        m_pinned = readIds(Prefs::getInstance().getString(kPinnedKey).value_or(QString()));
        co_await loadTrades();
        if (!alive)
            co_return;
    }

    if (!m_history.isEmpty()) {
        QList<qint64> ids;
        for (const BillGoodsData &goods : std::as_const(m_history))
            ids.append(goodsIdOf(goods));
        // The page and the ids are parameters and not captures. Parameters are copied into the
        // coroutine's frame, while captures live in the lambda object, which is gone after this
        // statement although the coroutine may still be waiting.
        [](QPointer<BillSearchGoodsPage> self, QList<qint64> asked) -> QCoro::Task<void> {
            const std::optional<QList<qint64>> allowed = co_await GoodsListModel::getPowerGoodsIdList(asked);
            // A failed request says nothing about the rights: the history stays as it is.
            if (!self || !allowed)
                co_return;
            // Goods searched while the question was out were not part of it and stay.
            self->m_history.removeIf([&](const BillGoodsData &goods) {
                return asked.contains(goodsIdOf(goods)) && !allowed->contains(goodsIdOf(goods));
            });
            // With 3, 5 and 8 asked and 3 and 8 allowed, 5 has just left the history and is noted
            // here, so the destructor does not bring it back from the stored rest.
            for (const qint64 id : asked)
                if (!allowed->contains(id))
                    self->m_hiddenIds.append(id);
            self->scheduleRedraw();
        }(this, ids); // not awaited
    }
    scheduleRedraw();
}

// Fetches the trades with the present skip list and sort, then rebuilds the chips. It asks for no
// redraw, so callers do that themselves once it is done.
QCoro::Task<void> BillSearchGoodsPage::loadTrades()
{
    const QPointer<QObject> alive(this);
    // The bill can go away separately from the page, so both are tested before the answer is used.
    const Alive bill = m_args.bm->alive();
    QList<TpRecentGoodsData> trades =
        co_await m_args.bm->loadTpRecentGoods(skipGoodsIdStr(), m_sortAsc, tradeSortField());
    if (!alive || !bill)
        co_return;
    m_trades = std::move(trades);
    buildTpHistoryList();
}

void BillSearchGoodsPage::buildTpHistoryList()
{
    // Walks the pins from last to first because each one is moved to the very front. With pins 7,
    // 3 and trades 1, 3, 7 the list becomes 3, 1, 7 and then 7, 3, 1. Pins without a loaded trade
    // are passed over.
    for (auto pin = m_pinned.crbegin(); pin != m_pinned.crend(); ++pin) {
        const qint64 id = *pin;
        const auto it = std::find_if(m_trades.begin(), m_trades.end(),
                                     [id](const TpRecentGoodsData &g) { return g.id.optional() == id; });
        if (it != m_trades.end() && it != m_trades.begin())
            m_trades.move(it - m_trades.begin(), 0);
    }
    m_tradeChips.clear();
    for (const TpRecentGoodsData &trade : std::as_const(m_trades)) {
        // A chip carries only what buildSearchList prints, plus the id. The whole trade is looked
        // up again in m_trades when the long-press menu is set up.
        BillGoodsData chip;
        chip.id = trade.id.optional().value_or(0);
        chip.name = trade.name;
        chip.code = trade.code;
        chip.unitName = trade.unitName;
        m_tradeChips.append(chip);
    }
}

void BillSearchGoodsPage::onShow()
{
    placeOverlays();
    if (m_field)
        m_field->focusField();
    scheduleRedraw();
}

// An empty list and nullopt differ: the first is an answer without rows, the second says that the
// page or the bill went away during the request.
QCoro::Task<std::optional<QList<BillGoodsData>>> BillSearchGoodsPage::loadPageData(int page)
{
    // Nothing typed, or typed text whose pause has not ended yet: nothing to ask for.
    if (!m_field || m_field->text().isEmpty() || m_queryText.isEmpty())
        co_return QList<BillGoodsData>{};
    const QPointer<QObject> alive(this);
    BM *bm = m_args.bm;
    const Alive bill = bm->alive();
    BM::SelectGoodsArgs query;
    // Uses the accepted query and not the field's present text, so that later pages of a list
    // belong to the same search as its first page even while the user types on.
    query.q = m_queryText;
    query.expand = m_args.expand;
    query.sortType = m_sortIndex;
    query.sortAsc = m_sortAsc;
    QList<BillGoodsData> rows = co_await bm->loadSelectGoodsList(page, kPageSize, query);
    if (!alive || !bill)
        co_return std::nullopt;
    co_return rows;
}

// Puts goods from the search history in front of the other rows found. It works on the whole of
// listData, not just on the newest page.
void BillSearchGoodsPage::onCompleteLoad()
{
    const QString typed = m_field ? m_field->text() : QString();
    if (typed.isEmpty() || m_history.isEmpty())
        return;
    // Name and code are compared without regard to case by raising both sides to upper case. The
    // barcode has to contain the text exactly as typed.
    const QString upper = typed.toUpper();
    QSet<qint64> searched;
    for (const BillGoodsData &goods : std::as_const(m_history))
        if (goods.name.toUpper().contains(upper) || goods.code.toUpper().contains(upper) ||
            goods.barcode.contains(typed))
            searched.insert(goodsIdOf(goods));
    if (searched.isEmpty())
        return;
    QList<BillGoodsData> first;
    QList<BillGoodsData> rest;
    // Both halves keep their order: rows 4, 9, 2, 7 with 9 and 7 searched before become 9, 7, 4,
    // 2.
    for (const BillGoodsData &row : std::as_const(listData))
        (searched.contains(goodsIdOf(row)) ? first : rest).append(row);
    listData = first + rest;
}

// --- typing and submitting ---------------------------------------------------------------------

void BillSearchGoodsPage::textChanged(const QString &text)
{
    // Counts the pauses still running. Typing "a", "ab", "abc" quickly makes it 3. The first two
    // pauses to end take it down to 1, and just the third reaches 0 and asks, for "abc".
    ++m_pending;
    // The pauses are never cancelled: one that ends after a later change only counts down.
    SeamTimer::singleShot(kTypingDelayMs, this, [this, text] {
        // The countdown has to come first in this condition. Behind another test it would be
        // skipped at times, and the counter would never get back to 0. While a submit is under way
        // the pause starts no reload of its own.
        if (--m_pending == 0 && !text.isEmpty() && !m_submitting && text != m_queryText) {
            m_queryText = text;
            loadListData(true);
        }
    });
    // Emptying the field does not wait for the pause, so the old rows give way to the start panel
    // without delay. The pause that belongs to the empty text only counts down.
    if (text.isEmpty())
        clearField();
}

void BillSearchGoodsPage::clearField()
{
    // The query is emptied before the reload, which makes loadPageData answer with no rows and
    // without asking the bill.
    m_queryText.clear();
    loadListData(true);
    scheduleRedraw();
}

QCoro::Task<void> BillSearchGoodsPage::submit(QString text)
{
    const QPointer<QObject> alive(this);
    // Keeps a typing pause that ends during the awaits below from starting another reload. The
    // early returns leave it set, as the page no longer exists there.
    m_submitting = true;
    // The rows are counted only once the list holds this text's answer, also when its reload had
    // to wait behind a load that was running.
    if (text != m_queryText || loading) {
        m_queryText = text;
        co_await reloadAndWait();
        if (!alive)
            co_return;
    }
    // A single hit is taken without another press. Several hits, or none, just stay on show.
    if (listData.size() == 1 && !text.isEmpty()) {
        const BillGoodsData goods = listData.first();
        // One of these being set sends the goods to the sheet: with a colorCount of 2 the sheet
        // opens, while goods with all of them zero or unset get a quantity of 1 added directly.
        const bool entry = goods.unitType != 0 || goods.colorCount != 0 || goods.sizeCount != 0 || goods.snState ||
                           goods.batchState || goods.expState;
        if (entry)
            co_await openSheet(goodsIdOf(goods));
        else
            co_await addQty(goodsIdOf(goods), 1);
        if (!alive)
            co_return;
    }
    scheduleRedraw();
    m_submitting = false;
}

// --- the cart ------------------------------------------------------------------------------------

void BillSearchGoodsPage::saveRecentGoodsList(const BillGoodsData &goods)
{
    const qint64 id = goodsIdOf(goods);
    // Goods searched again move to the front and are not listed twice. The argument must not refer
    // to an element of m_history, as this line would remove it before it is prepended.
    m_history.removeIf([id](const BillGoodsData &g) { return goodsIdOf(g) == id; });
    // In the loop below the braces are evaluated from left to right, so the id is read from last()
    // before takeLast() removes that entry.
    m_history.prepend(goods);
    // A search pushed out of the shown ones stays stored, first of the rest.
    while (m_history.size() > kHistoryMax)
        m_storedRest.prepend(
            {goodsIdOf(m_history.last()), QString::fromStdString(writeJsonText(m_history.takeLast().toJson()))});
}

QCoro::Task<void> BillSearchGoodsPage::openSheet(qint64 goodsId)
{
    const QPointer<QWidget> alive(this);
    // Called for its effect: m_cart has to exist before it is handed to the sheet.
    cartModel();
    if (co_await openCartSheet(m_cart, goodsId, m_args.expand, alive, true) && alive)
        scheduleRedraw();
}

// Adds to the quantity, and a negative amount takes away, as the minus button does with -1.
// Without a goods in the result nothing is redrawn.
QCoro::Task<void> BillSearchGoodsPage::addQty(qint64 goodsId, double amount)
{
    const QPointer<QObject> alive(this);
    cartModel();
    const std::optional<BillGoodsData> goods = co_await addCartRowQty(m_cart, listData, goodsId, amount);
    if (!alive || !goods)
        co_return;
    scheduleRedraw();
}

void BillSearchGoodsPage::setQty(qint64 goodsId, const QString &text)
{
    for (const BillGoodsData &row : std::as_const(listData)) {
        if (goodsIdOf(row) == goodsId) {
            // The row refers into listData, which this call leaves alone, so it can still be used
            // for the cart on the next line.
            saveRecentGoodsList(row);
            cartModel().updateSingleSkuQty(strToDouble(text), row);
            break;
        }
    }
    scheduleRedraw();
}

QCoro::Task<void> BillSearchGoodsPage::save()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    // Without a cart nothing was picked, and the page still closes with true as its result.
    if (m_cart)
        m_cart->saveToBill();
    // back() names no page, so it is called only while this page is on top. Otherwise another
    // route could be closed.
    if (alive && Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(true);
    // The only coroutine keyword in this body. Without it this would be an ordinary function that
    // has to return a task object.
    co_return;
}

QCoro::Task<void> BillSearchGoodsPage::backOut()
{
    const QPointer<QObject> alive(this);
    // Only a cart with a quantity other than 0 leads to the question. On this way out nothing is
    // written to the bill.
    if (m_cart && m_cart->qty != 0) {
        const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认放弃吗？")));
        if (!alive || !confirmed)
            co_return;
    }
    takeFocusAway();
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}

void BillSearchGoodsPage::requestBack()
{
    // Not awaited: this returns while the question may still be open, and backOut closes the page
    // later by itself.
    backOut();
}

QCoro::Task<void> BillSearchGoodsPage::addNewGoods()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    const std::optional<GoodsListData> saved =
        routeResult<GoodsListData>(co_await Routes::inst().to<GoodsEditPage>(GoodsEditPage::Args{}));
    // Leaving the edit page without saved goods, or with goods that have no id, changes nothing
    // here.
    if (!alive || !saved || !saved->id.optional())
        co_return;
    // The reload is not awaited. The sheet is opened by id, so the new goods need not be in the
    // list, nor match the typed text.
    loadListData(true);
    co_await openSheet(*saved->id.optional());
}

// --- the recent trades -----------------------------------------------------------------------------

QCoro::Task<void> BillSearchGoodsPage::tradeMenu(TpRecentGoodsData goods)
{
    // The trade was passed by value, because a redraw can delete the chip that opened this menu
    // while the sheet is still showing.
    const QPointer<QObject> alive(this);
    const SearchLook look = SearchLook::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tradeSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    column->addWidget(
        plainLabel(tt(QStringLiteral("你选择了")) + tt(QStringLiteral("：")) + goods.name, 14.2, look.grey));
    const QPointer<QWidget> sheet(content);
    // This helper captures by reference and is used only before the first await. The press handler
    // inside it outlives this step and therefore holds its own copies.
    auto entry = [&](const QString &text, int choice, const char *name) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{15, QFont::Bold, look.text};
        p.height = 48;
        p.onPressed = [sheet, choice] {
            if (sheet)
                popDialog(sheet, choice);
        };
        auto *b = new ExButton(p);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
    };
    entry(tt(QStringLiteral("置顶")), 1, "pinEntry");
    entry(tt(QStringLiteral("删除")), 2, "hideEntry");
    const QVariant choice = co_await showBottomScrollSheet(content);
    if (!alive)
        co_return;
    const qint64 id = goods.id.optional().value_or(0);
    // A result other than 1 or 2 changes nothing. An invalid QVariant converts to 0 and so ends up
    // there.
    if (choice.toInt() == 1)
        pinTrade(id);
    else if (choice.toInt() == 2)
        hideTrade(id);
}

void BillSearchGoodsPage::pinTrade(qint64 goodsId)
{
    // Removing first keeps each id once and makes the latest pin the foremost: with 5, 8 pinned,
    // pinning 8 gives 8, 5.
    m_pinned.removeAll(goodsId);
    m_pinned.prepend(goodsId);
    Prefs::getInstance().putString(kPinnedKey, joinIds(m_pinned));
    // The trades already loaded are enough for the new order, so no request is made.
    buildTpHistoryList();
    scheduleRedraw();
}

void BillSearchGoodsPage::hideTrade(qint64 goodsId)
{
    // An empty skip text reads as the single id 0, so hiding goods 12 first gives the ids 0 and
    // 12.
    QList<qint64> skipped = readIds(skipGoodsIdStr());
    if (!skipped.contains(goodsId))
        skipped.append(goodsId);
    m_skipGoodsIdStr = joinIds(skipped);
    Prefs::getInstance().putString(kSkipKey, *m_skipGoodsIdStr);
    // Taken out of the loaded trades at once. Later calls of loadTrades send the new skip text,
    // which was stored above.
    m_trades.removeIf([goodsId](const TpRecentGoodsData &g) { return g.id.optional() == goodsId; });
    buildTpHistoryList();
    scheduleRedraw();
}

QCoro::Task<void> BillSearchGoodsPage::clearHistory()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    if (m_history.isEmpty())
        co_return;
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认清空此前搜索记录?")));
    if (!alive || !confirmed)
        co_return;
    Prefs::getInstance().clearRecentObject(kHistoryKey);
    // Both lists in memory have to be emptied along with the store, because the destructor writes
    // them back when the page closes.
    m_history.clear();
    m_storedRest.clear();
    scheduleRedraw();
}

QCoro::Task<void> BillSearchGoodsPage::sortTradesByCode()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    // Each press turns the direction round, whatever the sort was before: coming from name
    // ascending, the first press gives code descending. Both fields are set before loadTrades
    // reads them, and later searches use them too.
    m_sortAsc = !m_sortAsc;
    m_sortIndex = 1;
    co_await loadTrades();
    if (!alive)
        co_return;
    scheduleRedraw();
    // Stored only after the trades have come back, so a page closed during the request leaves the
    // stored sort as it was.
    storeGoodsSort({1, m_sortAsc});
}

QCoro::Task<void> BillSearchGoodsPage::restoreTrades()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    // Without pins and skipped goods there is nothing to restore, so no question is asked.
    if (m_pinned.isEmpty() && skipGoodsIdStr().isEmpty())
        co_return;
    const bool confirmed =
        co_await showConfirmDialog(tt(QStringLiteral("确认还原置顶和删除记录，恢复到默认交易列表?")));
    if (!alive || !confirmed)
        co_return;
    Prefs::getInstance().remove(kPinnedKey);
    Prefs::getInstance().remove(kSkipKey);
    m_skipGoodsIdStr = QString();
    m_pinned.clear();
    // The trades have to be fetched again: hidden ones were cut from m_trades and pinned ones
    // moved within it, so the first order can no longer be rebuilt from memory.
    co_await loadTrades();
    if (alive)
        scheduleRedraw();
}

// --- the search row, the start panel and the footer -------------------------------------------------

void BillSearchGoodsPage::buildSearchRow()
{
    const SearchLook look = SearchLook::current();
    // A child of the page and not part of the list head, so a redraw that rebuilds the head leaves
    // the field with its text and cursor alone.
    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    fillBackground(m_searchRow, look.card);
    auto *row = new QHBoxLayout(m_searchRow);
    row->setContentsMargins(5, 10, 5, 10);
    row->setSpacing(5);
    // The handlers in this row drop the task they get back. A QCoro task starts at once and runs
    // on without being awaited.
    m_back = iconButton(kBackGlyph, look.text, look.iconSize, "backButton", [this] { backOut(); });
    row->addWidget(m_back);

    TextEditor::Params p;
    p.hintText = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    p.font = sysFont(14);
    p.maxLines = 1;
    p.textAlign = Qt::AlignCenter;
    p.height = 40;
    p.borderRadius = 20;
    p.fillColor = look.background;
    p.selectAllOnFocus = true;
    p.showClear = true;
    p.textInputAction = TextInputAction::Done;
    p.onChange = [this](const QString &text) { textChanged(text); };
    p.onSubmit = [this](const QString &text) { submit(text); };
    m_field = new TextEditor(std::move(p));
    m_field->setObjectName(QStringLiteral("searchField"));
    row->addWidget(m_field, 1);

    m_add = iconButton(kAddGlyph, look.text, look.iconSize, "addButton", [this] { addNewGoods(); });
    row->addWidget(m_add);

    m_panel = new QScrollArea(this);
    m_panel->setObjectName(QStringLiteral("startPanel"));
    m_panel->setWidgetResizable(true);
    m_panel->setFrameShape(QFrame::NoFrame);
    m_panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden and without content until refreshPanel finds that it is wanted.
    m_panel->hide();
}

QWidget *BillSearchGoodsPage::buildListHead()
{
    // The strip the search row is laid over.
    auto *strip = new QWidget;
    // The same height that placeOverlays gives the search row. With another value the row would
    // cover the first goods or leave a gap above them.
    strip->setFixedHeight(kSearchRowHeight);
    return strip;
}

QWidget *BillSearchGoodsPage::buildSearchList(const QList<BillGoodsData> &goods, bool isHistory)
{
    const SearchLook look = SearchLook::current();
    if (goods.isEmpty()) {
        auto *none = plainLabel(tt(QStringLiteral("无")), 13, look.grey);
        none->setObjectName(isHistory ? QStringLiteral("historyNone") : QStringLiteral("tradesNone"));
        return none;
    }
    auto *grid = new QWidget;
    grid->setObjectName(isHistory ? QStringLiteral("historyChips") : QStringLiteral("tradeChips"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kChipColumnGap);
    layout->setVerticalSpacing(kChipRowGap);
    // Serves only to work out the height, as the grid shares out the real width. On a page 360
    // wide it is (360 - 30 - 20) / 3 = 103, which gives a height of 40. On a page 200 wide the
    // lower bound of 90 applies and gives 35.
    const int width =
        qMax(90, (this->width() - 2 * kPanelPadding - (kChipColumns - 1) * kChipColumnGap) / kChipColumns);
    const int height = qRound(width / kChipAspect);
    for (int i = 0; i < goods.size(); ++i) {
        const BillGoodsData &g = goods.at(i);
        const qint64 id = goodsIdOf(g);
        auto *chip = new QWidget;
        chip->setObjectName(QStringLiteral("goodsChip"));
        chip->setProperty("goodsId", id);
        chip->setFixedHeight(height);
        auto *cell = new QGridLayout(chip);
        cell->setContentsMargins(0, 0, 0, 0);

        auto *label =
            plainLabel(g.code + g.name + QStringLiteral("(") + g.unitName.value_or(QString()) + QStringLiteral(")"),
                       look.smallSize, look.text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("chipText"));
        label->setMaximumHeight(height - 4);
        ExIconButton::Params p;
        p.text = label;
        p.backgroundColor = look.chip;
        p.borderRadius = CornerRadii::all(4);
        p.padding = QMargins(4, 2, 4, 2);
        p.onPressed = [this, id] {
            takeFocusAway();
            openSheet(id);
        };
        // Only chips of recent trades get a long press, as pinning and hiding do not apply to the
        // search history.
        if (!isHistory) {
            const auto trade = std::find_if(m_trades.cbegin(), m_trades.cend(),
                                            [id](const TpRecentGoodsData &t) { return t.id.optional() == id; });
            if (trade != m_trades.cend()) {
                // The handler keeps a copy, because m_trades can be reloaded or reordered before
                // the press comes.
                const TpRecentGoodsData chosen = *trade;
                p.onLongPress = [this, chosen] { tradeMenu(chosen); };
            }
        }
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("chipButton"));
        cell->addWidget(button, 0, 0);

        // The badge shows the quantity in this page's cart. Without a cart, or at 0, it is left
        // out.
        const double qty = m_cart ? m_cart->getCartQty(id) : 0;
        if (qty != 0) {
            auto *badge = plainLabel(roundToQty(qty), 10, look.white, QFont::Bold);
            badge->setObjectName(QStringLiteral("chipBadge"));
            badge->setAlignment(Qt::AlignCenter);
            badge->setMinimumSize(18, 18);
            badge->setContentsMargins(4, 0, 4, 0);
            badge->setStyleSheet(
                QStringLiteral("background:%1;border-radius:9px;color:%2;").arg(look.red.name(), look.white.name()));
            // The badge lies in the same grid cell as the button, on top of it. Letting mouse
            // events through keeps that corner of the chip pressable.
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            cell->addWidget(badge, 0, 0, Qt::AlignTop | Qt::AlignRight);
        }
        // Fills row by row: the chip at index 7 goes to row 2, column 1, both counted from 0.
        layout->addWidget(chip, i / kChipColumns, i % kChipColumns);
    }
    for (int c = 0; c < kChipColumns; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

void BillSearchGoodsPage::refreshPanel()
{
    if (!m_panel)
        return;
    // Rows still in the list keep the panel away even when the field has been emptied, until the
    // reload has cleared them.
    const bool wanted = m_field && m_field->text().isEmpty() && listData.isEmpty();
    if (!wanted) {
        m_panel->hide();
        return;
    }
    const SearchLook look = SearchLook::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("startContent"));
    fillBackground(content, look.card);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPanelPadding, 10, kPanelPadding, 15);
    column->setSpacing(10);

    auto *historyHead = new QHBoxLayout;
    historyHead->addWidget(plainLabel(tt(QStringLiteral("最近搜索")), 15, look.text, QFont::Bold));
    historyHead->addStretch(1);
    historyHead->addWidget(iconButton(kClearGlyph, look.grey, 18, "clearHistoryButton", [this] { clearHistory(); }));
    column->addLayout(historyHead);
    column->addWidget(buildSearchList(m_history, true));

    if (isSalesSide()) {
        auto *tradeHead = new QHBoxLayout;
        auto *title = plainLabel(tt(QStringLiteral("最近交易")) + QStringLiteral("（") +
                                     m_args.bm->customer.name.value_or(QString()) + QStringLiteral("）"),
                                 15, look.text, QFont::Bold);
        title->setObjectName(QStringLiteral("tradesTitle"));
        tradeHead->addWidget(title);
        tradeHead->addStretch(1);
        tradeHead->addWidget(iconButton(
            kSortGlyph, m_sortIndex == 1 ? look.primary : look.grey, 18, "sortCodeButton",
            [this] { sortTradesByCode(); }, tt(QStringLiteral("按货号排，注意字符串排序规则：7>11，07<11"))));
        tradeHead->addWidget(iconButton(kRestoreGlyph, look.grey, 18, "restoreButton", [this] { restoreTrades(); }));
        column->addSpacing(10);
        column->addLayout(tradeHead);
        column->addWidget(plainLabel(tt(QStringLiteral("货品长按可置顶或删除")), look.smallSize, look.grey));
        column->addWidget(buildSearchList(m_tradeChips, false));
    }
    column->addStretch(1);
    // The old content goes once the press that asked for the redraw is over.
    if (QWidget *old = m_panel->takeWidget()) {
        // takeWidget hands the content over, so it has to be deleted here. It must be taken out
        // before setWidget, which would otherwise delete it on the spot, possibly inside the
        // handler of one of its own buttons.
        old->hide();
        old->deleteLater();
    }
    m_panel->setWidget(content);
    m_panel->show();
    // The panel may have been hidden until now, so its geometry and its place above the list are
    // set again.
    placeOverlays();
}

QWidget *BillSearchGoodsPage::buildListItem(int, const BillGoodsData &goods)
{
    const SearchLook look = SearchLook::current();
    BM *bm = m_args.bm;
    const qint64 id = goodsIdOf(goods);
    GoodsPickRowParts parts;
    parts.pictureSize = look.pictureSize;
    const QString typed = m_field ? m_field->text() : QString();
    parts.name = SuperSelector::markHits(goods.code + goods.name, typed);
    parts.nameWeight = 400;
    parts.nameMarkers = {MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.hit})};

    // The goods' cart line of this grid, when the cart holds one.
    const CartGoods *line = nullptr;
    if (m_cart)
        for (const auto &l : std::as_const(m_cart->goodsList))
            if (l->id == id && l->expand == m_args.expand)
                line = l.get();
    // The price of the cart line comes first. Only when there is no line, or its price text is
    // empty, does the row show a price of the goods themselves.
    QString price = line ? line->price() : QString();
    if (price.isEmpty())
        price =
            rowPriceMasked() ? QStringLiteral("***") : roundToPrice(goods.price, {.def = tt(QStringLiteral("未定价"))});
    SuperRichText::Options small;
    small.style = RichTextStyle{look.smallSize, 400, look.grey};
    parts.price =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 400, look.blue})},
                          tt(QStringLiteral("单价")) + tt(QStringLiteral("：")) + kMark + price + kMark, small);

    // Has to follow the same expand flag as the query, so that the name shown belongs to the stock
    // figure next to it.
    const WhseData &whse = m_args.expand ? bm->warehouseEx() : bm->warehouse();
    // Stock below 0 stands out in the hit colour, while 0 and above stay grey.
    parts.stock = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{std::nullopt, 400, goods.stockQty < 0 ? look.hit : look.grey})},
        whse.name + tt(QStringLiteral("：")) + kMark + roundToQty(goods.stockQty) + kMark, small);

    // Counts what the bill itself reports for these goods, apart from the quantity editor, which
    // is filled from this page's cart.
    const double inBill = bm->getGoodsSumCartQty(id);
    if (inBill != 0)
        parts.inBill = tt(QStringLiteral("本单已选")) + tt(QStringLiteral("：")) + roundToQty(inBill) +
                       goods.unitName.value_or(QString());
    QtyEditor::Params &q = parts.qty;
    if (line)
        q.qty = m_cart->getCartQty(id);
    q.isSpec = goods.needSelectSku(bm->typeId, m_args.expand, Firm::cfg().batchGoodsFlow.optional().value_or(0));
    q.text = tt(QStringLiteral("输入"));
    q.signedNumber = false;
    // The argument is a reference to a list row that may be gone when a button is pressed, so the
    // handlers hold a copy or just the id.
    const BillGoodsData copy = goods;
    q.onAdd = [this, copy] {
        takeFocusAway();
        saveRecentGoodsList(copy);
        addQty(goodsIdOf(copy), 1);
    };
    // Taking away does not enter the goods in the search history, unlike adding, typing a quantity
    // or opening the sheet.
    q.onMinus = [this, id] {
        takeFocusAway();
        addQty(id, -1);
    };
    q.onSelectSpec = [this, copy] { onPressedItem(copy); };
    q.onInput = [this, id](const QString &text) {
        takeFocusAway();
        setQty(id, text);
    };

    parts.action = tt(QStringLiteral("置顶"));
    parts.actionColor = look.blue;
    parts.onAction = [this, id] { pinRow(id); };
    parts.actionShare = kSwipeShare;
    return buildGoodsPickRow(goods, std::move(parts));
}

void BillSearchGoodsPage::onPressedItem(const BillGoodsData &row)
{
    takeFocusAway();
    // Noted before the sheet opens, so the goods count as searched even when the sheet is closed
    // without a change.
    saveRecentGoodsList(row);
    openSheet(goodsIdOf(row));
}

QCoro::Task<void> BillSearchGoodsPage::pinRow(qint64 goodsId)
{
    const QPointer<QObject> alive(this);
    QString name;
    // The name is fetched before the await, as the list may hold other rows by the time the answer
    // comes.
    for (const BillGoodsData &row : std::as_const(listData))
        if (goodsIdOf(row) == goodsId)
            name = row.name;
    const bool pinned = co_await GoodsListModel::setTopGoods(goodsId);
    if (alive && pinned)
        uiToast(name + tt(QStringLiteral("置顶成功！")));
}

// Without typed text the list gets no closing line, since the start panel covers that state. The
// number given is that of the rows loaded so far, so it grows with each further page.
QWidget *BillSearchGoodsPage::buildListLastWidget()
{
    if (!m_field || m_field->text().isEmpty())
        return nullptr;
    const SearchLook look = SearchLook::current();
    const QString text = listData.isEmpty()
                             ? tt(QStringLiteral("没找到输入相关的货品"))
                             : ttArgs(QStringLiteral("找到相关共%s款货品"), {QString::number(listData.size())});
    auto *end = plainLabel(text, 13, look.grey);
    end->setObjectName(QStringLiteral("listEndText"));
    end->setAlignment(Qt::AlignCenter);
    end->setFixedHeight(60);
    return end;
}

QWidget *BillSearchGoodsPage::buildListFooter()
{
    const SearchLook look = SearchLook::current();
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("searchFooter"));
    footer->setFixedHeight(kFooterHeight);
    fillBackground(footer, look.card);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    // The cart may still be null here, before the first pick, so the totals have to be built from
    // a null pointer as well.
    m_totals = buildCartTotals(m_cart.get(), amountMasked());
    row->addWidget(m_totals, 1);
    m_saveButton = buildCartSaveButton([this] { save(); });
    row->addWidget(m_saveButton);
    // Remembered so that placeOverlays can keep the panel clear of the footer.
    m_footer = footer;
    return footer;
}

// --- placing and redrawing -------------------------------------------------------------------------

void BillSearchGoodsPage::placeOverlays()
{
    QWidget *body = listBody();
    if (!body || !m_searchRow)
        return;
    // The filter is installed once for each body. When the list is built anew with another body,
    // that one is watched from then on.
    if (m_watchedBody != body) {
        m_watchedBody = body;
        body->installEventFilter(this);
    }
    // The overlays are children of the page, so the body's place has to be translated into the
    // page's coordinates.
    const QRect r(body->mapTo(this, QPoint(0, 0)), body->size());
    m_searchRow->setGeometry(r.x(), r.y(), r.width(), kSearchRowHeight);
    m_searchRow->show();
    // Widgets made later are stacked above earlier ones, so a list built after the search row
    // would hide it without this.
    m_searchRow->raise();
    if (m_panel) {
        const int top = r.y() + kSearchRowHeight;
        // QRect::bottom() is y + height - 1, hence the 1 added: a body at 0 with a height of 600
        // and a footer of 56 ends the panel at 544. On a very low page the height is held at 0.
        const int bottom = r.bottom() + 1 - (m_footer ? kFooterHeight : 0);
        m_panel->setGeometry(r.x(), top, r.width(), qMax(0, bottom - top));
        m_panel->raise();
    }
}

void BillSearchGoodsPage::resizeEvent(QResizeEvent *event)
{
    ListPageState<BillGoodsData>::resizeEvent(event);
    placeOverlays();
}

bool BillSearchGoodsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The base class sees each event first and its answer is passed on unchanged, so watching the
    // body never swallows an event.
    const bool handled = ListPageState<BillGoodsData>::eventFilter(watched, event);
    // Body changes can come without a resize of the page, for instance when other parts around the
    // list change height, so resizeEvent alone would not do.
    if (watched == m_watchedBody && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeOverlays();
    return handled;
}

void BillSearchGoodsPage::scheduleRedraw()
{
    m_redraw.schedule();
}

void BillSearchGoodsPage::redrawNow()
{
    // Before the frame is built there is nothing to notify.
    if (!frameBuilt())
        return;
    // Left out only while there are no rows and no count is set either.
    if (listProvider->itemCount || !listData.isEmpty())
        listProvider->itemCount = int(listData.size());
    // The list goes first, so that the panel is rebuilt from the present rows. The second
    // notification lets the base redraw head and footer, after which placeOverlays lifts the row
    // and the panel above them.
    listProvider->notifyListeners();
    exceptProvider->notifyListeners();
}
