/*
 * Shows customers as cards with their debts, under a line of totals, and leads from there to a
 * statement, a receipt, the search and the filter. The filter record and the sort state sit in
 * m_model, which the filter panel and pickSort() change; the load calls pass neither of them. Rows
 * and totals are fetched separately: rows arrive page by page through loadPageData(), while
 * loadSum() fills m_sum and refreshes the line in the head. Coroutines here that use the page
 * after a wait first check a QPointer, since the page may have been closed meanwhile.
 */
#include "pages/report/statement/statement_list_page.h"

#include "pages/bill/info/bill_info_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_filter.h"
#include "pages/report/statement/statement_list_page_parts.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/painted_card.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantMap>

#include <cmath>

namespace {

constexpr int kSearchGlyph = 59260;
constexpr int kFilterGlyph = 0xE61F;
constexpr int kDownGlyph = 0xE7F1;
constexpr int kUpGlyph = 0xE7F2;

// Stands before and after a stretch of text that is to take the marker's style, so the signs have
// to come in pairs.
const QString kMark = QStringLiteral("┋");

double sumValue(const Json &sum, const char *key)
{
    return strToDouble(jsonMemberText(sum, key));
}

// The strip over the rows: a touch on it first takes the keyboard focus away.
class HeadStrip : public PaintedCard
{
public:
    using PaintedCard::PaintedCard;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        takeFocusAway();
        PaintedCard::mousePressEvent(event);
    }
};

// The glyph is a code in the icon font, so the label needs that font as well as the text to draw
// it.
QLabel *glyphLabel(int glyph, double size, const QColor &color)
{
    QLabel *l = plainLabel(IconFont::glyph(glyph), size, color);
    l->setFont(IconFont::font(size));
    return l;
}

} // namespace

StatementListPage::StatementListPage() : m_model(std::make_unique<StatementListModel>())
{
    setObjectName(QStringLiteral("StatementListPage"));
    pageSize = kPageSize;
}

StatementListPage::~StatementListPage() = default;

// The filter has to be in place before anything is loaded. It is assigned into the record the
// model already holds, so that record must exist by now; the pointer itself does not change.
QCoro::Task<void> StatementListPage::initialData()
{
    // A remembered filter that cannot be read as a whole starts from the defaults.
    const std::optional<TpDrawerData> remembered =
        Prefs::getInstance().getObj<TpDrawerData>(kFilterKey, [](const Json &json) -> std::optional<TpDrawerData> {
            Result<TpDrawerData> read = TpDrawerData::fromJson(json);
            if (!read.ok())
                return std::nullopt;
            return std::move(read).value();
        });
    *m_model->drawerData = remembered.value_or(TpDrawerData());
    // Each row is a card of its own.
    listColor = Qt::transparent;
    listShadow = BoxShadow{Qt::transparent, 0, {}};
    listMargin = QMargins(10, 0, 10, 0);
    centerTitle = false;
    rebuild();
    loadSum(); // not awaited: the rows need not wait for the totals
    co_return;
}

QCoro::Task<void> StatementListPage::loadSum()
{
    // The answer may come after the page is gone, so no member may be touched after the wait until
    // this has been checked.
    const QPointer<QObject> alive(this);
    Json sum = co_await m_model->loadListSum(int(kCustomer));
    if (!alive)
        co_return;
    // Anything but an object is replaced by an empty one, which keeps m_sum an object for the
    // lookups in sumText().
    m_sum = sum.is_object() ? std::move(sum) : Json::object();
    // The line is null when no head has been built yet. Nothing is lost then, because
    // buildListHead() takes its text from sumText() and so from the new m_sum.
    if (m_sumLine)
        m_sumLine->setText(sumText());
}

QCoro::Task<std::optional<QList<StatementListData>>> StatementListPage::loadPageData(int page)
{
    // The model lives as long as the page; the base drops the answer when the page went.
    co_return co_await m_model->loadList(page, pageSize, int(kCustomer));
}

QString StatementListPage::sumText() const
{
    // The closing debt is the opening debt plus trade and expense, less the cash received. With
    // 100, 50, 10 and 40 the line shows a trade of 60 and a debt of 100 + 60 - 40 = 120.
    const double ini = sumValue(m_sum, "ini_debt");
    const double total = sumValue(m_sum, "bill_total") + sumValue(m_sum, "bill_expense");
    const double cash = sumValue(m_sum, "bill_cash");
    QString count = jsonMemberText(m_sum, "tp_count");
    if (count.isEmpty())
        count = QStringLiteral("0");
    // Only the last part, the debt, stands between marks, so it alone gets the bold orange style
    // set in buildListHead().
    return tt(QStringLiteral("共")) + QStringLiteral(" ") + count + QStringLiteral(" ") + tt(QStringLiteral("家")) +
           QStringLiteral(" ") + tt(QStringLiteral("客户")) + QStringLiteral("，") + tt(QStringLiteral("期初欠款")) +
           QStringLiteral(" ") + roundToCurrency(ini) + QStringLiteral("，") + tt(QStringLiteral("交易")) +
           QStringLiteral(" ") + roundToCurrency(total) + QStringLiteral("，") + tt(QStringLiteral("收款")) +
           QStringLiteral(" ") + roundToCurrency(cash) + QStringLiteral("，") + kMark + tt(QStringLiteral("欠款")) +
           QStringLiteral(" ") + roundToCurrency(ini + total - cash) + kMark;
}

QWidget *StatementListPage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(plainLabel(tt(QStringLiteral("客户对账")), currentTheme().page.titleSize, currentTheme().page.text,
                               QFont::Bold));
    line->addWidget(new ModuleVideoIcon({.id = kModule, .exId = 1, .size = 20}));
    line->addStretch();
    return box;
}

QList<QWidget *> StatementListPage::buildHeaderActions()
{
    const QColor color = currentTheme().page.text;
    auto *search =
        new ExIconButton({.icon = kSearchGlyph, .onPressed = [this] { openSearch(); }, .iconSize = 22, .color = color});
    search->setObjectName(QStringLiteral("statementSearch"));
    auto *filter =
        new ExIconButton({.icon = kFilterGlyph, .onPressed = [this] { openFilter(); }, .iconSize = 22, .color = color});
    filter->setObjectName(QStringLiteral("statementFilterButton"));
    return {search, filter};
}

// Each build makes new widgets and points m_sumLine, m_sortButton and m_head at them. The outer
// widget carries the margins, while m_head keeps the strip itself, from which openSortMenu()
// measures.
QWidget *StatementListPage::buildListHead()
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *outer = new QWidget;
    auto *outerLine = new QVBoxLayout(outer);
    outerLine->setContentsMargins(10, 10, 10, look.cardGap);
    auto *strip = new HeadStrip(look.cardRadius);
    strip->setObjectName(QStringLiteral("statementListHead"));
    outerLine->addWidget(strip);
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(12, 8, 6, 8);
    line->setSpacing(6);

    SuperRichText::Options options;
    options.style = RichTextStyle{12.5, 400, look.text};
    // The marker gives a weight and a colour but no size, so the debt keeps the size of the rest
    // of the line.
    auto *sumLine =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.orange})}, sumText(), options);
    sumLine->setObjectName(QStringLiteral("statementSumLine"));
    m_sumLine = sumLine;
    line->addWidget(sumLine, 1);

    // Title and arrow are read from the model once, at build time, so a change of the sort shows
    // only after a rebuild.
    const QString sortTitle =
        QString::fromStdString(m_model->sortList.value(m_model->sortTypeIndex()).value("title", std::string()));
    auto *sort = new ExIconButton({.icon = m_model->sortAsc ? kUpGlyph : kDownGlyph,
                                   .text = plainLabel(sortTitle, 13, look.text),
                                   .onPressed = [this] { openSortMenu(); },
                                   .iconSize = 16,
                                   .color = look.text,
                                   .infoStyle = ButtonInfoStyle::RTI});
    sort->setObjectName(QStringLiteral("statementSortButton"));
    m_sortButton = sort;
    line->addWidget(sort, 0, Qt::AlignVCenter);
    m_head = strip;
    return outer;
}

QWidget *StatementListPage::buildListItem(int, const StatementListData &row)
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    // The same sum as in the totals line, for one customer: 200 opening debt, 300 trade, 20
    // expense and 150 cash give 370.
    const double amount = row.iniDebt + row.billTotal + row.billExpense - row.billCash;
    // The colour follows the server's own debt figure, not the sum worked out here.
    const bool owing = std::isnan(row.debt) || row.debt > 0;
    // A debt that is not a number counts as owing and is drawn orange; zero or less is green. A
    // row with an amount of 370 but a debt of 0 is therefore green.
    auto *debt =
        new TotalText({.title = tt(QStringLiteral("欠款")) + tt(QStringLiteral("：")),
                       .titleStyle = TextStyle{look.lineSize, QFont::Normal, look.grey},
                       .total = amount,
                       .totalStyle = TextStyle{look.amountSize, QFont::Bold, owing ? look.orange : look.green}});
    // Expense is added to the trade here too, so the cards and the totals line count trade the
    // same way.
    QWidget *card = StatementRows::customerCard(
        row.name.value_or(QString()), StatementRows::tradeText(row.billCount, row.billTotal + row.billExpense),
        StatementRows::recentText(row.accountTime.value_or(QString())), debt);

    // The row is captured by value, because the button is pressed long after this call, when the
    // reference may no longer be valid.
    auto *action = new ExIconButton({.text = plainLabel(tt(QStringLiteral("去收款")), 14, Qt::white, QFont::Bold),
                                     .onPressed = [this, row] { startReceipt(row); },
                                     .backgroundColor = look.orange,
                                     .borderRadius = CornerRadii::all(look.cardRadius)});
    action->setObjectName(QStringLiteral("statementReceipt"));
    auto *swipe = new StatementSwipeRow(card, action, [this, row] { onPressedItem(row); });
    swipe->setObjectName(QStringLiteral("statementSwipeRow"));

    // The gap between cards belongs to this outer widget, not to the swipe row, so the action
    // button uncovered by a swipe is exactly as tall as the card.
    auto *item = new QWidget;
    auto *itemLine = new QVBoxLayout(item);
    itemLine->setContentsMargins(0, 0, 0, look.cardGap);
    itemLine->addWidget(swipe);
    return item;
}

void StatementListPage::onPressedItem(const StatementListData &row)
{
    Routes::inst().to<StatementDetailPage>({row}); // not awaited
}

void StatementListPage::startReceipt(const StatementListData &row)
{
    BillInfoPage::Args args;
    args.typeId = kReceipt;
    args.tpId = row.id;
    ToOptions options;
    // The type is sent both in the page's arguments and in the route's; both take it from
    // kReceipt, so they cannot differ.
    options.arguments = QVariantMap{{QStringLiteral("typeId"), kReceipt}};
    Routes::inst().to<BillInfoPage>(std::move(args), std::move(options)); // not awaited
}

UiSelectorRow StatementListPage::searchRow(const Json &customer, const QString &search)
{
    // Phone and name are joined without a space, so "138" and "Li" read "138Li", and the hits are
    // looked for in that joined text.
    const QString shown = jsonMemberText(customer, "tel") + jsonMemberText(customer, "name");
    return UiSelectorRow{SuperSelector::markHits(shown, search), QString()};
}

QCoro::Task<void> StatementListPage::openSearch()
{
    const QPointer<QObject> alive(this);
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("客户列表"));
    o.apiPath = QStringLiteral("base/customer/list");
    o.pageSize = kPageSize;
    o.recentKey = QStringLiteral("SearchCustomer");
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.itemBuilder = &StatementListPage::searchRow;
    const std::optional<Json> picked = co_await SuperSelector::select(std::move(o));
    // Nothing picked, or a pick that is not an object, ends the search without leaving the page.
    if (!alive || !picked || !picked->is_object())
        co_return;
    // Only the id, name and type are filled in; the debt and trade fields keep their defaults, so
    // the page opened from here cannot take figures from this row.
    StatementListData customer;
    if (const QString id = jsonMemberText(*picked, "id"); !id.isEmpty())
        customer.id = strToInt(id);
    customer.name = jsonMemberText(*picked, "name");
    customer.type = kCustomer;
    // An empty id text leaves the id unset above, and without one there is no statement to open.
    if (!customer.id)
        co_return;
    Routes::inst().to<StatementDetailPage>({customer}); // not awaited
}

QCoro::Task<void> StatementListPage::openFilter()
{
    const QPointer<QObject> alive(this);
    // The panel writes into the model through this plain pointer. When it returns true the record
    // already holds the new filter, so the loads below can start at once.
    const bool applied = co_await StatementFilter::show(m_model.get(), kFilterKey);
    if (!alive || !applied)
        co_return;
    // Rows and totals have to be loaded together, or the line in the head would describe a
    // different set of customers than the rows.
    loadListData(true);
    loadSum();
}

// The option in use is bold and orange, and it alone can show the up arrow. With the third option
// in use and ascending, that row points up while the others show a grey down arrow.
QWidget *StatementListPage::sortRow(int index) const
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    const Json &option = m_model->sortList.at(index);
    const bool current = index == m_model->sortTypeIndex();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("statementSortOption%1").arg(index));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(15, 8, 15, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *title = plainLabel(QString::fromStdString(option.value("title", std::string())), 14.2,
                               current ? look.orange : look.text, current ? QFont::Bold : QFont::Normal);
    title->setObjectName(QStringLiteral("statementSortTitle"));
    texts->addWidget(title);
    texts->addWidget(plainLabel(QString::fromStdString(option.value("tips", std::string())), 12, look.grey));
    line->addLayout(texts, 1);
    line->addWidget(plainLabel(tt(QStringLiteral("点击反序")), 12, look.grey), 0, Qt::AlignVCenter);
    line->addWidget(
        glyphLabel(current && m_model->sortAsc ? kUpGlyph : kDownGlyph, 18, current ? look.orange : look.lightGrey), 0,
        Qt::AlignVCenter);
    return row;
}

QCoro::Task<void> StatementListPage::openSortMenu()
{
    const QPointer<QObject> alive(this);
    ListSheetArgs args;
    args.backColor = StatementPageLook::fromTheme().sheet;
    args.itemCount = int(m_model->sortList.size());
    // The rows are built through the page, from the model's sort state at the time of the call.
    args.builder = [this](int index) { return sortRow(index); };
    // Measured from the head strip when there is one, otherwise from the page; if no height can be
    // found the offset is 0.
    args.offsetHeight = getOffsetHeight(m_head ? m_head.data() : this).value_or(0);
    const std::optional<int> picked = co_await showListSheet(SheetPosition::top, std::move(args));
    if (!alive || !picked)
        co_return;
    pickSort(*picked);
}

void StatementListPage::pickSort(int index)
{
    // The method is public, so the index is checked here before the model gets it.
    if (index < 0 || index >= m_model->sortList.size())
        return;
    // The option already in use is not filtered out: choosing it again reaches the model too, in
    // keeping with the hint on each option that a tap reverses the order.
    m_model->setSortTypeIndex(index);
    // Has to follow the change in the model, because the head reads the sort title and arrow while
    // it is being built. The new head shows the old totals until loadSum() brings fresh ones.
    rebuild();
    loadListData(true);
    loadSum();
}
