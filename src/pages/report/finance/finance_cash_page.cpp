/*
 * Loads and draws what came in, what went out and what is left on the money accounts for a chosen
 * period and institution. The choice is held in m_start, m_end and m_shopId; chooseShop and
 * choosePeriod change it and call loadData, which stores m_totals and m_accounts together and lets
 * redrawBody rebuild the tiles and cards from them. buildFrame sets up the period bar and the
 * scrolled body from the same members, so a rebuilt frame shows the choice and figures already
 * held. The widget pointers are null until their builders have run, so code resumed by a load
 * tests them first. m_loading and m_reloadWanted keep two loads from overlapping.
 */
#include "pages/report/finance/finance_cash_page.h"

#include "model/finance_model.h"
#include "model/shop_model.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// fromRgba reads these as alpha, red, green, blue, so the leading FF makes each colour opaque.
// buildTiles halves the alpha on its own copy in the dark theme.
const QColor kIncomeTile = QColor::fromRgba(0xFFF7A447);
const QColor kExpenseTile = QColor::fromRgba(0xFF3FC5A6);
const QColor kBalance = QColor::fromRgba(0xFFEEA300);
constexpr int kMenuGlyph = 58959;   // the drop-down arrow after the chosen institution
constexpr int kArrowGlyph = 0xE70C; // the grey arrow at the end of an account's name
constexpr int kMargin = 10;
// How far a press must travel sideways before it turns the period page.

struct AccountKind
{
    int glyph;
    std::optional<QColor> color; // none: the default text colour
};

// Matches the whole code, not a prefix: "1001" gets its own icon and colour, while "100101", an
// unknown code or an empty one falls through to the last line and keeps the default text colour.
AccountKind kindOf(const QString &code)
{
    if (code == u"1001")
        return {0xE784, QColor::fromRgba(0xFFEEA300)}; // cash
    if (code == u"1002")
        return {0xE63A, QColor::fromRgba(0xFF59B21E)}; // bank
    if (code == u"1003")
        return {0xE646, QColor::fromRgba(0xFF2C9CFE)}; // mobile payment
    if (code == u"1004")
        return {0xE870, std::nullopt}; // card
    return {0xE636, std::nullopt};
}

// Prefers NumUtil's subtraction and falls back to the plain double one when that gives no value,
// so a caller gets a number in either case.
double difference(double a, double b)
{
    return NumUtil::subtract(a, b).valueOr(a - b);
}

} // namespace

// The controller starts at index 6, the last of the seven day pages, which is today and the same
// page m_periodIndex starts at. The two must agree, or the bar and the pages would open on
// different days.
FinanceCashPage::FinanceCashPage() : m_pageCtrl(new PageController(kDayPages - 1, this))
{
    setObjectName(QStringLiteral("FinanceCashPage"));
    // This entry must stay first: buildHeaderActions falls back to index 0 when no institution
    // matches, and loadShops appends the loaded ones behind it.
    ShopListData all;
    all.name = tt(QStringLiteral("全部机构"));
    m_shops.append(all);
    // The clock is read once for the start, the end and the day pages, so a page built just at
    // midnight cannot mix two days.
    const QDateTime now = TimeUtils::now();
    m_start = TimeUtils::dayStart(now);
    m_end = TimeUtils::dayEnd(now);
    m_periods = dayPages(now.date());
}

FinanceCashPage::~FinanceCashPage()
{
    // The period bar and the pages go with the children: nothing may hear of the detach then.
    disconnect(m_pageCtrl, nullptr, nullptr, nullptr);
    m_pageCtrl->detach();
}

// Counts back from six days ago to today, so the list runs oldest first and today is last. With 3
// March 2025 as today, n = 6 gives 25 February, titled "25号", n = 1 gives "2号", and n = 0 gives
// "今日". addDays carries over month ends, so the titles may drop from 28 to 1 within one list.
DateScopeList FinanceCashPage::dayPages(const QDate &today)
{
    DateScopeList pages;
    for (int n = kDayPages - 1; n >= 0; --n) {
        const QDate day = today.addDays(-n);
        const QString title =
            n > 0 ? ttArgs(QStringLiteral("%s号"), {QString::number(day.day())}) : tt(QStringLiteral("今日"));
        pages.append({title, QDateTime(day, QTime(0, 0, 0)), QDateTime(day, QTime(23, 59, 59))});
    }
    return pages;
}

// Serves both the balance on an account's card and the subject handed to its ledger, so the two
// show the same figure. With 120.50 received and no payment figure, the total is 120.50; with 20
// received and 50 paid it is -30.
FinanceTotalData FinanceCashPage::subjectOf(const CashAccountData &row)
{
    FinanceTotalData subject;
    subject.shopId = row.shopId;
    subject.subjectCode = row.subjectCode;
    subject.subjectName = row.subjectName;
    subject.total = difference(row.receiptTotal.value_or(0), row.payTotal.value_or(0));
    return subject;
}

QCoro::Task<void> FinanceCashPage::initData()
{
    loadShops(); // not awaited: the accounts load beside it
    co_await loadData();
}

QCoro::Task<void> FinanceCashPage::loadShops()
{
    // The page can be destroyed while the request is pending. The QPointer turns null then, and it
    // has to be tested before any member is touched.
    const QPointer<FinanceCashPage> self(this);
    // A failed load leaves only "全部机构".
    const QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!self)
        co_return;
    m_shops.append(shops);
    // The menu may not exist yet when the list arrives. Nothing is lost then, because
    // buildHeaderActions reads the names from m_shops when it creates the menu. The names keep the
    // order of m_shops, since chooseShop takes the menu index as an index into that list.
    if (m_shopMenu) {
        QStringList names;
        for (const ShopListData &s : std::as_const(m_shops))
            names << s.name;
        m_shopMenu->setItems(names);
    }
}

// Asks for the totals and then the accounts, and checks after each answer whether the page still
// exists and whether a newer choice has been made. If one has, the answers are dropped and the
// method calls itself to load for the current choice.
QCoro::Task<void> FinanceCashPage::loadData()
{
    // The request is kept as a flag, not a count: three changes during one load lead to a single
    // reload, which reads the members afresh and so uses the last choice.
    if (m_loading) {
        m_reloadWanted = true;
        co_return;
    }
    m_loading = true;
    const QPointer<FinanceCashPage> self(this);
    // Both requests use these copies. The members can change while the coroutine is suspended, and
    // reading them again for the second request could pair one period's totals with another
    // period's accounts.
    const std::optional<QDateTime> start = m_start;
    const std::optional<QDateTime> end = m_end;
    const std::optional<qint64> shopId = m_shopId;
    const std::optional<CashTotalData> totals = co_await FinanceModel::getCashTotal(end, start, shopId);
    if (!self)
        co_return;
    // A choice made meanwhile makes these answers stale: the next load asks again.
    if (m_reloadWanted) {
        // m_loading has to be cleared before the nested call. Otherwise that call would take the
        // branch at the top, set m_reloadWanted and return, and no load would be running to honour
        // it.
        m_loading = false;
        m_reloadWanted = false;
        co_await loadData();
        co_return;
    }
    // This request takes a plain number, so no chosen institution goes out as 0, while the totals
    // request takes the empty optional itself.
    const QList<CashAccountData> accounts = co_await FinanceModel::getCashAccount(end, shopId.value_or(0), start);
    if (!self)
        co_return;
    m_loading = false;
    if (m_reloadWanted) {
        m_reloadWanted = false;
        co_await loadData();
        co_return;
    }
    // The two results are stored only once both have arrived, so the tiles and the cards change
    // together. Until then the previous figures stay in the members.
    m_totals = totals;
    m_accounts = accounts;
    redrawBody();
}

QWidget *FinanceCashPage::title()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const TextStyle style = currentTheme().components.appBarTitle;
    QLabel *text = plainLabel(tt(QStringLiteral("账户收支表")), style.size, style.color, style.weight);
    text->setObjectName(QStringLiteral("financeCashTitle"));
    row->addWidget(text);
    row->addWidget(new ModuleVideoIcon({.id = kModule}));
    return box;
}

// Builds the institution menu and marks the entry whose id equals m_shopId. When none matches,
// index 0 stays chosen, which is the entry for all institutions.
QList<QWidget *> FinanceCashPage::buildHeaderActions()
{
    const QPointer<FinanceCashPage> self(this);
    MenuButton::Params p;
    for (const ShopListData &s : std::as_const(m_shops))
        p.items << s.name;
    int chosen = 0;
    for (int i = 0; i < m_shops.size(); ++i)
        if (m_shops.at(i).id == m_shopId)
            chosen = i;
    p.selectedIndex = chosen;
    p.icon = kMenuGlyph;
    p.menuTextStyle = TextStyle{14, QFont::Normal, currentTheme().page.text};
    p.selectedTextStyle = TextStyle{14, QFont::Bold, currentTheme().primary};
    p.onSelected = [self](int index) {
        if (self)
            self->chooseShop(index);
    };
    // The pointer is kept so that loadShops can fill in the names when the institutions arrive
    // after the menu was built.
    m_shopMenu = new MenuButton(std::move(p));
    m_shopMenu->setObjectName(QStringLiteral("financeCashShops"));
    return {m_shopMenu};
}

// Expects an index in the order of m_shops. One outside the list is ignored, leaving the choice as
// it is and starting no load.
void FinanceCashPage::chooseShop(int index)
{
    if (index < 0 || index >= m_shops.size())
        return;
    m_shopId = m_shops.at(index).id;
    loadData(); // not awaited
}

// Called by the period bar with its current list of periods, the chosen index and the kind of
// period. The choice is stored first, then the pages follow it, and the reload comes last because
// loadData reads the new m_start and m_end at once.
void FinanceCashPage::choosePeriod(const DateScopeList &list, int index, TimeScopeType kind)
{
    // An index outside the list leaves the start and end dates as they were; the list, index and
    // kind are still taken over.
    if (index >= 0 && index < list.size()) {
        m_start = list.at(index).start;
        m_end = list.at(index).end;
    }
    m_periods = list;
    m_periodIndex = index;
    m_kind = kind;
    if (m_pagesView) {
        // The count goes first, so that the index set below refers to a page of the new list.
        m_pagesView->setPageCount(int(list.size()));
        m_pagesView->setSwipeEnabled(kind == TimeScopeType::section);
        m_pagesView->setCurrentPage(index);
    }
    loadData(); // not awaited
}

// Builds the app bar, the period bar and the scrolled body. With `again` set it first takes down
// the earlier frame, and the new one is filled from the members without a new load.
void FinanceCashPage::buildFrame(bool again)
{
    if (again) {
        // The controller belongs to the page and outlives the frame, so it is detached before the
        // widgets using it are deleted. The other pointers are plain ones that would dangle, so
        // they are cleared too; redrawBody and accountCards return early on null.
        m_pageCtrl->detach();
        m_shopMenu = nullptr;
        m_periodBar = nullptr;
        m_pagesView = nullptr;
        m_body = nullptr;
        m_bodyColumn = nullptr;
        delete m_frame;
    }
    const QPointer<FinanceCashPage> self(this);
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    m_frame = new QWidget(this);
    root->addWidget(m_frame, 1);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    DateScopePageSelector::Params bp;
    bp.controller = m_pageCtrl;
    bp.start = m_start;
    bp.end = m_end;
    bp.type = m_kind;
    bp.list = m_periods;
    bp.count = int(m_periods.size());
    bp.visibleTitles = 5;
    bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bp.onChange = [self](const DateScopeList &list, int index, TimeScopeType kind) {
        if (self)
            self->choosePeriod(list, index, kind);
    };
    m_periodBar = new DateScopePageSelector(std::move(bp));
    m_periodBar->setObjectName(QStringLiteral("financeCashPeriod"));
    column->addWidget(m_periodBar);

    // The period pages: every page shows the same figures, so one body moves to the page shown.
    m_pagesView = new PeriodPagesView(m_pageCtrl, PeriodPagesView::Height::fillView);
    m_pagesView->setObjectName(QStringLiteral("financeCashPages"));
    m_pagesView->setPageCount(int(m_periods.size()));
    auto *inner = new QWidget;
    m_bodyColumn = new QVBoxLayout(inner);
    m_bodyColumn->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_bodyColumn->setSpacing(kMargin);
    m_body = new MousePanScrollView(inner, {});
    m_body->setObjectName(QStringLiteral("financeCashBody"));
    m_pagesView->setContent(m_body);
    m_pagesView->setSwipeEnabled(m_kind == TimeScopeType::section);
    m_pagesView->setCurrentPage(m_periodIndex);
    column->addWidget(m_pagesView, 1);
    // Draws what is held at this moment: after a rebuild the figures already loaded, and before
    // any load has ended zeros in the tiles and the empty notice.
    redrawBody();
}

// Replaces the whole content of the body column: the tiles, then one card holding all the accounts
// or the empty notice. It does nothing while there is no column, and buildFrame calls it again
// once there is one.
void FinanceCashPage::redrawBody()
{
    if (!m_bodyColumn)
        return;
    retireLayoutItems(m_bodyColumn);
    m_bodyColumn->addWidget(buildTiles());
    if (m_accounts.isEmpty()) {
        auto *empty = new EmptyListWidget(EmptyListWidget::defaultTitle());
        empty->setObjectName(QStringLiteral("financeCashEmpty"));
        m_bodyColumn->addWidget(empty);
    } else {
        QList<QWidget *> cards;
        for (const CashAccountData &row : std::as_const(m_accounts))
            cards << buildAccountCard(row);
        auto *card = new CardPanel({.children = cards,
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .padding = QMargins(kMargin, 0, kMargin, 0),
                                    .borderRadius = CornerRadii::all(10)});
        card->setObjectName(QStringLiteral("financeCashAccounts"));
        m_bodyColumn->addWidget(card);
    }
    // The stretch takes the spare height, so a short list stays at the top of the view. It is an
    // item of the column like the others, hence added anew with each redraw.
    m_bodyColumn->addStretch(1);
}

// trcheck: shown
QWidget *FinanceCashPage::buildTiles()
{
    const ThemeData &theme = currentTheme();
    const bool dark = theme.dark;
    // Makes one coloured tile. `colour` is taken by value, so dimming it for the dark theme leaves
    // the shared constants alone. An absent amount shows a bare "0", while a present one, even
    // zero, goes through roundToCurrency.
    const auto tile = [&](const QString &caption, const std::optional<double> &amount, QColor colour,
                          const QString &name) {
        if (dark)
            colour.setAlphaF(0.5);
        QLabel *label = plainLabel(tt(caption), 13, Qt::white);
        label->setAlignment(Qt::AlignCenter);
        QLabel *figure =
            plainLabel(amount ? roundToCurrency(*amount) : QStringLiteral("0"), 15, Qt::white, QFont::Bold);
        figure->setAlignment(Qt::AlignCenter);
        figure->setObjectName(name);
        auto *box = new CardPanel({.children = {label, figure},
                                   .axis = FlexAxis::column,
                                   .mainAxisAlignment = MainAxisAlignment::center,
                                   .crossAxisAlignment = CrossAxisAlignment::stretch,
                                   .padding = QMargins(4, 12, 4, 12),
                                   .borderRadius = CornerRadii::all(8),
                                   .color = colour});
        return box;
    };
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("financeCashTiles"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kMargin);
    // Without totals all three tiles get an empty amount. The balance here is the one delivered
    // with the totals, not worked out from the other two as on the account cards.
    const std::optional<CashTotalData> &t = m_totals;
    line->addWidget(tile(QStringLiteral("合计收入"), t ? t->receiptTotal : std::nullopt, kIncomeTile,
                         QStringLiteral("financeCashIncome")),
                    1);
    line->addWidget(tile(QStringLiteral("合计支出"), t ? t->payTotal : std::nullopt, kExpenseTile,
                         QStringLiteral("financeCashExpense")),
                    1);
    line->addWidget(
        tile(QStringLiteral("结余"), t ? t->total : std::nullopt, theme.primary, QStringLiteral("financeCashBalance")),
        1);
    return row;
}
// trcheck: end

QWidget *FinanceCashPage::buildAccountCard(const CashAccountData &row)
{
    const PageStyle &page = currentTheme().page;
    const QPointer<FinanceCashPage> self(this);
    // The tap keeps its own copy of the row, because m_accounts is replaced by the next load and a
    // reference into it would dangle.
    auto *card = new ClickArea([self, row] {
        if (self)
            self->openLedger(row);
    });
    card->setObjectName(QStringLiteral("financeCashAccount"));
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(0, 12, 0, 12);
    lines->setSpacing(8);

    // A row without a code is treated like an empty code and gets the default icon and text
    // colour. The icon and the name share one colour.
    const AccountKind kind = kindOf(row.subjectCode.value_or(QString()));
    const QColor nameColour = kind.color.value_or(page.text);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new ExIcon(kind.glyph, 20, nameColour));
    QLabel *name = plainLabel(row.subjectName.value_or(QString()), 14.2, nameColour, QFont::Bold);
    name->setObjectName(QStringLiteral("financeCashAccountName"));
    head->addWidget(name, 1);
    head->addWidget(new ExIcon(kArrowGlyph, 16, page.secondaryText));
    lines->addLayout(head);

    auto *figures = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    QLabel *income =
        plainLabel(tt(QStringLiteral("收入")) + tt(QStringLiteral("：")) + roundToTotal(row.receiptTotal.value_or(0)),
                   13, page.text);
    income->setObjectName(QStringLiteral("financeCashAccountIncome"));
    QLabel *expense = plainLabel(
        tt(QStringLiteral("支出")) + tt(QStringLiteral("：")) + roundToTotal(row.payTotal.value_or(0)), 13, page.text);
    expense->setObjectName(QStringLiteral("financeCashAccountExpense"));
    left->addWidget(income);
    left->addWidget(expense);
    figures->addLayout(left, 1);
    figures->addWidget(plainLabel(tt(QStringLiteral("结余")) + tt(QStringLiteral("：")), 13, page.secondaryText));
    auto *balance = new TotalText(
        {.total = subjectOf(row).total, .totalStyle = TextStyle{16, QFont::Bold, kBalance}, .showCurrency = true});
    balance->setObjectName(QStringLiteral("financeCashAccountBalance"));
    figures->addWidget(balance);
    lines->addLayout(figures);
    return card;
}

void FinanceCashPage::openLedger(const CashAccountData &row)
{
    // Tests the two figures and not the balance: 50 in and 50 out leaves 0 but has entries to
    // show, so its ledger opens. Only when both are zero or absent does the tap end in the notice.
    if (row.receiptTotal.value_or(0) == 0 && row.payTotal.value_or(0) == 0) {
        uiToast(tt(QStringLiteral("无明细单据")));
        return;
    }
    FinanceDetailPage::Args args;
    args.line = subjectOf(row);
    args.start = m_start;
    args.end = m_end;
    args.shopId = m_shopId;
    (void)Routes::inst().to<FinanceDetailPage>(std::move(args));
}

QList<QWidget *> FinanceCashPage::accountCards() const
{
    if (!m_body)
        return {};
    QList<QWidget *> out;
    // isHidden is true only for a card that was itself hidden, so the cards still count while the
    // page as a whole is not on screen.
    for (QWidget *w : m_body->findChildren<QWidget *>(QStringLiteral("financeCashAccount")))
        if (!w->isHidden())
            out << w;
    return out;
}
