/*
 * Lets the user tick goods in a paged list and hands the ids back to the page that opened it.
 * Search text, sort, filter and class are each written into the model before the list is reloaded
 * from its start, so the model holds the whole query. Loaded rows are copied into the model after
 * a load, so that a row index means the same goods in both. Ticks live in the model too, and
 * notifying the list shows a change in rows and footer alike. Confirming checks the count, fetches
 * what select-all still lacks and closes the page.
 */
#include "pages/mall/multi_select_goods_page.h"

#include "pages/base/goods/goods_list_filter.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/check/select_all_widget.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_caption_widget.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_sheet.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The direction glyphs of the icon font, as the shared sort-sheet arrow draws them: up for
// ascending, down for descending.
constexpr int kAscGlyph = 0xE7F2;
constexpr int kDescGlyph = 0xE7F1;
constexpr int kFilterGlyph = 58911;
constexpr int kSideWidth = 90;
constexpr int kSideGap = 10;
constexpr int kSearchHeight = 32;
constexpr int kSearchWidth = 220;
constexpr int kSortRowHeight = 50;

// Colours and sizes of the picker, from the theme in force.
struct PickerLook
{
    QColor text;
    QColor grey;
    QColor lightGrey;
    QColor card;
    QColor canvas;
    QColor divider;
    QColor deepPrimary;
    QColor scaffold;
    QColor orange = QColor::fromRgba(0xFFFB7135);
    QColor amber = QColor::fromRgba(0xFFEEA300);

    // Reads the theme at each call, so widgets built after a theme change get its colours. Orange
    // and amber are not taken from the theme and stay as set above.
    static PickerLook current()
    {
        const ThemeData &t = currentTheme();
        PickerLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.lightGrey = t.general.hint;
        l.card = t.page.card;
        l.canvas = t.general.canvas;
        l.divider = t.general.divider;
        l.deepPrimary = t.deepPrimary;
        l.scaffold = t.general.scaffoldBackground;
        return l;
    }
};

} // namespace

MultiSelectGoodsPage::MultiSelectGoodsPage()
{
    setObjectName(QStringLiteral("multiSelectGoodsPage"));
    pageSize = kPageSize;
    centerTitle = false;
    m_showClass = Prefs::getInstance().getBool(kSideKey, true);
    // The footer follows the list: its count changes with every tick and page.
    connect(listProvider, &ChangeNotifier::changed, exceptProvider, &ChangeNotifier::notifyListeners);
}

QCoro::Task<void> MultiSelectGoodsPage::initialData()
{
    showBackTop = false;
    listMargin = QMargins(0, 0, 10, 0);
    m_model.drawerData = GoodsListDrawerData::remembered(kFilterKey);
    const QPointer<MultiSelectGoodsPage> self(this);
    // Asked before the first page, while the query is empty: the firm's number of goods.
    const qint64 total = co_await m_model.getGoodsCount();
    // The page may have been destroyed while the answer was on its way. After each co_await here
    // the guarded pointer is tested before a member is touched.
    if (!self)
        co_return;
    // The side bar depends on this number: while it is 0, buildListSideWidget() answers only a
    // narrow gap.
    m_goodsTotal = total;
}

QCoro::Task<std::optional<QList<GoodsListData>>> MultiSelectGoodsPage::loadPageData(int page)
{
    const QPointer<MultiSelectGoodsPage> self(this);
    QList<GoodsListData> rows = co_await m_model.loadPageData(page, kPageSize);
    // No value, as opposed to an empty list, marks a load whose page is gone; an empty list is a
    // real page without rows.
    if (!self)
        co_return std::nullopt;
    co_return rows;
}

void MultiSelectGoodsPage::onBeforeRebuild()
{
    m_model.clearLoaded();
}

void MultiSelectGoodsPage::onCompleteLoad()
{
    // toggleRow() passes a bare index to the model, so the model's list must match listData row
    // for row. Without this copy a tick could land on other goods than the one tapped.
    m_model.goodsList = listData;
}

// --- search --------------------------------------------------------------------------------------

QWidget *MultiSelectGoodsPage::title()
{
    // The field is built once and handed out again at later calls, which keeps the typed text.
    // Should the widget be destroyed, the QPointer turns null and the next call builds a new one.
    if (!m_search) {
        const PickerLook look = PickerLook::current();
        TextEditor::Params p;
        p.hintText = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
        p.height = kSearchHeight;
        p.width = kSearchWidth;
        p.textAlign = Qt::AlignCenter;
        p.maxLines = 1;
        p.showClear = true;
        p.selectAllOnFocus = true;
        p.textInputAction = TextInputAction::Done;
        p.fillColor = look.canvas;
        p.borderColor = QColor(Qt::transparent);
        p.borderRadius = 30;
        const QPointer<MultiSelectGoodsPage> self(this);
        p.onChange = [self](const QString &text) {
            if (self)
                self->searchChanged(text);
        };
        p.onClear = [self] {
            if (!self)
                return;
            // Clearing skips the typing delay: the query is emptied and the list reloaded at once.
            self->m_model.searchText.clear();
            takeFocusAway();
            self->reloadFromStart();
        };
        m_search = new TextEditor(std::move(p));
        m_search->setObjectName(QStringLiteral("multiSelectSearch"));
    }
    return holderOf(m_search);
}

void MultiSelectGoodsPage::searchChanged(const QString &text)
{
    // Counts the timers still running. Each change starts its own, and only the one that brings
    // the count back to 0 may search. With "a" typed at 0 ms and "ab" at 100 ms, the timer at 200
    // ms leaves 1 and returns, and the one at 300 ms leaves 0 and searches for "ab".
    ++m_pending;
    const QPointer<MultiSelectGoodsPage> self(this);
    SeamTimer::singleShot(kSearchDelayMs, this, [self, text] {
        if (!self)
            return;
        --self->m_pending;
        // An empty text was already handled when it was typed, so its timer only lowers the count.
        // It still had to be counted, as that stops older timers from bringing back a text the
        // user has since deleted.
        if (self->m_pending > 0 || text.isEmpty())
            return;
        self->m_model.searchText = text;
        self->reloadFromStart();
    });
    if (text.isEmpty()) {
        m_model.searchText.clear();
        reloadFromStart();
    }
}

void MultiSelectGoodsPage::reloadFromStart()
{
    (void)loadListData(true); // not awaited: a reload asked during a load runs when that load ends
}

void MultiSelectGoodsPage::redraw()
{
    // One call is enough for ticks and footer, because the constructor forwards this signal to
    // exceptProvider.
    listProvider->notifyListeners();
}

// --- header actions ------------------------------------------------------------------------------

QList<QWidget *> MultiSelectGoodsPage::buildHeaderActions()
{
    const PickerLook look = PickerLook::current();
    const QPointer<MultiSelectGoodsPage> self(this);
    // The look is captured by reference, which holds only because this helper is called within the
    // function and never stored. The press handlers, which live on with the buttons, capture the
    // guarded page pointer instead.
    auto button = [&look](int glyph, const char *name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = look.grey;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(p);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The glyph is chosen from the direction at build time; later changes are made on the button
    // itself by chooseSort().
    m_sortButton = button(m_model.sortAsc ? kAscGlyph : kDescGlyph, "multiSelectSort", [self] {
        if (self)
            (void)self->openSortSheet(); // not awaited
    });
    m_filterButton = button(kFilterGlyph, "multiSelectFilter", [self] {
        if (self)
            (void)self->openFilter(); // not awaited
    });
    return {m_sortButton, m_filterButton};
}

QCoro::Task<void> MultiSelectGoodsPage::openSortSheet()
{
    const QPointer<MultiSelectGoodsPage> self(this);
    const PickerLook look = PickerLook::current();
    ListSheetArgs args;
    args.itemCount = int(m_model.sortNames.size());
    args.backColor = look.scaffold;
    // The sheet is placed by the sort button's position. Without a button, or when its offset
    // can't be measured, it falls back to 0.
    args.offsetHeight = m_sortButton ? getOffsetHeight(m_sortButton, 4).value_or(0) : 0;
    // Names, index and direction are copied for the builder, so the rows it makes don't reach back
    // into the page, which may be gone while the sheet is open.
    const QStringList names = m_model.sortNames;
    const int current = m_model.sortIndex;
    const bool asc = m_model.sortAsc;
    args.builder = [look, names, current, asc](int index) -> QWidget * {
        const bool chosen = index == current;
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("multiSortItem"));
        item->setFixedHeight(kSortRowHeight);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(15, 0, 15, 0);
        row->setSpacing(6);
        QLabel *name = plainLabel(names.value(index), 14, chosen ? look.orange : look.text);
        name->setObjectName(QStringLiteral("multiSortItemTitle"));
        row->addWidget(name, 1);
        // Only the sort in force carries the hint that tapping it again reverses the order, and it
        // shares the orange of its title and arrow.
        if (chosen) {
            QLabel *hint = plainLabel(tt(QStringLiteral("点击反序")), 12, look.orange);
            hint->setObjectName(QStringLiteral("multiSortItemHint"));
            row->addWidget(hint);
        }
        row->addWidget(sortSheetArrow(chosen, asc, chosen ? look.orange : look.lightGrey,
                                      QStringLiteral("multiSortItemArrow"), 18));
        return item;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    // A sheet left without a pick gives no value, and then sort and list stay as they were.
    if (self && chosen)
        self->chooseSort(*chosen);
}

void MultiSelectGoodsPage::chooseSort(int index)
{
    // The index is checked against the fields, while the sheet counts its rows by the names; an
    // index without a field is ignored.
    if (index < 0 || index >= m_model.sortFields.size())
        return;
    // This must come before the icon is set, since the glyph is read from the direction the model
    // holds after the pick.
    m_model.setSortType(index);
    if (m_sortButton)
        m_sortButton->setIcon(m_model.sortAsc ? kAscGlyph : kDescGlyph);
    reloadFromStart();
}

QCoro::Task<void> MultiSelectGoodsPage::openFilter()
{
    const QPointer<MultiSelectGoodsPage> self(this);
    const std::optional<GoodsListDrawerData> filter = co_await GoodsListFilter::show(m_model.drawerData, kFilterKey);
    // Leaving the filter without a result keeps the old one and spares a reload.
    if (!self || !filter)
        co_return;
    m_model.drawerData = *filter;
    reloadFromStart();
}

// --- class side bar ------------------------------------------------------------------------------

QWidget *MultiSelectGoodsPage::buildListSideWidget()
{
    // Two conditions hide the classes: the stored setting is off, or the count is 0, as it also is
    // before the first answer. The gap then keeps the list off the edge.
    if (!m_showClass || m_goodsTotal <= 0) {
        auto *gap = new QWidget;
        gap->setObjectName(QStringLiteral("multiSelectSideGap"));
        gap->setFixedWidth(kSideGap);
        return gap;
    }
    if (!m_sideBar) {
        const QPointer<MultiSelectGoodsPage> self(this);
        GoodsClassSideBar::Params p;
        p.width = kSideWidth;
        p.onChanged = [self](const GoodsClassData &cls) {
            if (self)
                self->chooseClass(cls);
        };
        m_sideBar = new GoodsClassSideBar(p);
        m_sideBar->setObjectName(QStringLiteral("multiSelectSideBar"));
    }
    return holderOf(m_sideBar);
}

void MultiSelectGoodsPage::chooseClass(const GoodsClassData &cls)
{
    // The previous class is replaced, while search text, sort and filter stay in the model and go
    // on narrowing the list.
    m_model.classId = cls.id.get();
    reloadFromStart();
}

// --- rows ----------------------------------------------------------------------------------------

bool MultiSelectGoodsPage::isSelected(qint64 id) const
{
    // Compares ids rather than positions, so goods ticked at row 3 are still shown as ticked when
    // a new sort moves them to row 0. The search is linear and runs for each row built.
    for (const GoodsListData &s : m_model.selectedGoods)
        if (s.id.get() == id)
            return true;
    return false;
}

QWidget *MultiSelectGoodsPage::buildListItem(int index, const GoodsListData &row)
{
    const PickerLook look = PickerLook::current();
    const QPointer<MultiSelectGoodsPage> self(this);
    CustomCheckBox::Params cp;
    cp.value = isSelected(row.id.get());
    if (row.onShelves) {
        cp.checkedColor = look.amber;
        cp.borderColor = look.amber;
    }
    // The new state offered by the box is ignored. The model decides what the toggle means, and
    // the redraw then sets the box from isSelected().
    cp.onChanged = [self, index](bool) {
        if (self)
            self->toggleRow(index);
    };
    auto *box = new CustomCheckBox(std::move(cp));
    box->setObjectName(QStringLiteral("multiSelectCheck"));

    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("multiSelectRow"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *caption = new GoodsCaptionWidget({.goods = row, .checkBox = box});
    caption->setObjectName(QStringLiteral("multiSelectCaption"));
    column->addWidget(caption);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    fillBackground(line, look.divider);
    column->addWidget(line);
    return item;
}

void MultiSelectGoodsPage::onPressedItem(const GoodsListData &row)
{
    // A press on the row brings the record, not its position, so the index is looked up by id to
    // take the same path as the check box. If the goods are no longer in the list, nothing
    // happens.
    for (int i = 0; i < listData.size(); ++i) {
        if (listData[i].id.get() == row.id.get()) {
            toggleRow(i);
            return;
        }
    }
}

void MultiSelectGoodsPage::toggleRow(int index)
{
    m_model.selectSingleGoods(index);
    takeFocusAway();
    redraw();
}

// --- footer --------------------------------------------------------------------------------------

QWidget *MultiSelectGoodsPage::buildListFooter()
{
    const PickerLook look = PickerLook::current();
    const QPointer<MultiSelectGoodsPage> self(this);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("multiSelectFooter"));
    fillBackground(bar, look.card);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(15, 6, 15, 6);
    line->setSpacing(10);

    SelectAllWidget::Params sp;
    // The footer reads flag and count once while it is built, so it shows a later change only by
    // being built anew.
    sp.checked = m_model.editAll;
    sp.count = int(m_model.selectedCount);
    sp.onTap = [self] {
        if (self)
            (void)self->toggleAll(); // not awaited
    };
    m_selectAll = new SelectAllWidget(std::move(sp));
    m_selectAll->setObjectName(QStringLiteral("multiSelectAll"));
    line->addWidget(m_selectAll);
    line->addStretch(1);

    ExButton::Params bp;
    bp.text = ttArgs(QStringLiteral("选择货品，共%s款"), {QString::number(m_model.selectedCount)});
    bp.style = TextStyle{14.2, QFont::Bold, QColor(Qt::white)};
    // The colour alone tells that nothing is ticked. The button stays pressable at 0, and
    // confirm() then answers with a toast.
    bp.color = m_model.selectedCount >= 1 ? look.deepPrimary : look.canvas;
    bp.borderColor = QColor(Qt::transparent);
    bp.radius = 20;
    bp.height = 38;
    bp.padding = QMargins(20, 0, 20, 0);
    bp.onPressed = [self] {
        if (self)
            (void)self->confirm(); // not awaited
    };
    m_confirm = new ExButton(std::move(bp));
    m_confirm->setObjectName(QStringLiteral("multiSelectConfirm"));
    line->addWidget(m_confirm);
    return bar;
}

QCoro::Task<void> MultiSelectGoodsPage::toggleAll()
{
    const QPointer<MultiSelectGoodsPage> self(this);
    takeFocusAway();
    // The target state is the opposite of the present one. The redraw waits for the model, as the
    // ticks and the count are settled only when it has finished.
    co_await m_model.selectAllGoods(!m_model.editAll);
    if (self)
        redraw();
}

QCoro::Task<void> MultiSelectGoodsPage::confirm()
{
    // Stops a second tap while the remaining goods are being fetched or after the page has been
    // told to close, which would otherwise go back twice.
    if (m_closing)
        co_return;
    if (m_model.selectedCount <= 0) {
        uiToast(tt(QStringLiteral("没有选择货品")));
        co_return;
    }
    // Checked before anything is fetched: 1000 goods pass, 1001 are refused.
    if (m_model.selectedCount > kMaxGoods) {
        uiToast(tt(QStringLiteral("一次不能添加超过1000个货品!")));
        co_return;
    }
    // The list keeps the order in which the goods are held, and the set makes the test for
    // duplicates quick. Both go on being filled by the fetched goods below.
    QList<qint64> ids;
    QSet<qint64> held;
    for (const GoodsListData &g : std::as_const(m_model.selectedGoods))
        if (!held.contains(g.id.get())) {
            held.insert(g.id.get());
            ids << g.id.get();
        }
    // Select-all stands for every goods of the query: those not loaded yet are fetched now, so
    // that the answer holds what the button counted.
    if (m_model.editAll && !noMore) {
        const QPointer<MultiSelectGoodsPage> self(this);
        m_closing = true;
        // Resumes at the first page not fully loaded. With 40 rows this is 40 / 20 + 1 = page 3.
        // With 45 it is page 3 again, and those of its goods already held are dropped by id.
        const int fromPage = int(listData.size() / kPageSize) + 1;
        const std::optional<QList<GoodsListData>> rest =
            co_await m_model.loadQueryFrom(fromPage, kPageSize, kMaxGoods + kPageSize);
        if (!self)
            co_return;
        // Released before the result is looked at, so that the user can try again after a failed
        // fetch or a refused count.
        m_closing = false;
        if (!rest)
            co_return;
        for (const GoodsListData &g : *rest)
            if (!held.contains(g.id.get())) {
                held.insert(g.id.get());
                ids << g.id.get();
            }
        // Counted again because the merged ids can differ from the number shown: ticks kept from
        // an earlier query are joined by the goods of this one.
        if (ids.size() > kMaxGoods) {
            uiToast(tt(QStringLiteral("一次不能添加超过1000个货品!")));
            co_return;
        }
    }
    // Stays set from here on, as the page is closing. The ids travel as a QList<qint64> in the
    // QVariant, and the opener has to read that same type.
    m_closing = true;
    Routes::inst().back(QVariant::fromValue(ids));
}
