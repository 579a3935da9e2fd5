/*
 * Builds the statistics tab as one scrolled column over a painted background: head figures,
 * warning cards and report shortcuts. buildFrame makes empty containers for the first two, and
 * fillHead and fillWarnings fill them from m_totals and m_warn, which hold nothing until an answer
 * arrives, so the page stands with default values before that. initData starts both requests
 * without waiting; each stores its answer and refills its own container once the frame is built.
 * Cards carry a closure that opens a report page. The status bar colour follows the route
 * observer's calls, for which initData subscribes the page and the destructor removes it.
 */
#include "pages/home/home_report_page.h"

#include "model/firm.h"
#include "model/home_model.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/goods/goods_pur_list_page.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/statement/expire_statement_pages.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// ARGB with the alpha first; QColor::fromRgba keeps that alpha, so an opaque colour needs the
// leading FF.
constexpr QRgb kLightPageColor = 0xFFF4725C;
constexpr QRgb kDarkPageColor = 0xFF272727;
constexpr QRgb kGrey = 0xFFA5A5A5;
constexpr int kMenuGlyph = 0xE5D2;
// Shared by the solid band and the start of the fade; both are painted from this one value so that
// they meet without a gap.
constexpr int kBandHeight = 120;
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr double kCardRadius = 10;
constexpr double kCardOpacity = 0.85;
constexpr double kTitleSize = 15.5;
constexpr double kCaptionSize = 13;
constexpr double kAmountSize = 20;
constexpr double kSmallSize = 11;
constexpr double kHeadingSize = 15.6;
constexpr int kCardIcon = 20;
constexpr int kWarnIcon = 36;
// The expiry state of the batch report that shows expired and near-expiry batches.
constexpr qint64 kExpiredAndNear = 1;

// The theme is read at each call, so a card built after a theme change takes the new colour. The
// alpha of 0.85 lets the band and the fade tint the card from behind.
QColor cardColor()
{
    QColor c = currentTheme().general.card;
    c.setAlphaF(kCardOpacity);
    return c;
}

QColor textColor()
{
    return currentTheme().components.textColor;
}

// The band of the page colour and, below it, the fade to the page background.
class ReportBackground : public QWidget
{
public:
    explicit ReportBackground(QColor colour) : m_colour(std::move(colour)) {}

protected:
    // At a height of 600 the band fills rows 0 to 119 and the fade rows 120 to 599. The gradient
    // starts at the edge where the band ends, with the band's colour at stop 0, so no seam shows.
    // Its end colour comes from the theme at paint time, while m_colour is the one given at
    // construction.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), kBandHeight), m_colour);
        QLinearGradient fade(0, kBandHeight, 0, height());
        fade.setColorAt(0, m_colour);
        fade.setColorAt(1, currentTheme().general.scaffoldBackground);
        p.fillRect(QRect(0, kBandHeight, width(), height() - kBandHeight), fade);
    }

private:
    QColor m_colour;
};

// A rounded card that opens a page when tapped.
ExIconButton *tapCard(const QString &name, QWidget *content, std::function<void()> open)
{
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins(5, 5, 5, 5);
    // The content spans the card, so that right-aligned parts reach its right edge.
    p.alignment = Qt::Alignment();
    // Expanding in width, natural in height: the stretch in a caption row needs this width to push
    // the picture or the counts to the right.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    p.backgroundColor = cardColor();
    p.borderRadius = CornerRadii::all(kCardRadius);
    p.onPressed = std::move(open);
    auto *card = new ExIconButton(p);
    card->setObjectName(name);
    return card;
}

// A picture of the home pictures by file name.
QWidget *homePicture(const QString &name, int side)
{
    // The name comes without its extension: "gys" loads "gys.png". The side serves as both width
    // and height.
    return new ModulePicture(
        {.size = QSize(side, side), .radius = 0, .picture = ModulePicture::load(name + QStringLiteral(".png"))});
}

// The page type can't be deduced from the arguments, so each caller names it, as in
// opener<StockQueryPage>(). A page without special arguments uses the default Args.
template <class Screen> std::function<void()> opener(typename Screen::Args args = {})
{
    // The arguments are captured by value, because the closure lives on in a card long after the
    // table row that made it is gone. The result of the call is not awaited.
    return [args] { Routes::inst().to<Screen>(args); };
}

// The word and the count are parted by a space, the unit follows the count directly. With texts
// left untranslated and a count printed as 3, the words 积压 and 款 give "积压 3款". The literals are
// UTF-8 and must pass through fromUtf8 before they are translated.
QString countLine(const char *word, qint64 count, const char *unit)
{
    return tt(QString::fromUtf8(word)) + u' ' + roundToQty(count) + tt(QString::fromUtf8(unit));
}

} // namespace

// Built at the first call and shared from then on, so the reference stays valid. The order here is
// the order on the screen, for groups and tiles alike. The texts are kept as raw literals and
// translated only when buildShortcuts makes the tiles, so the table does not depend on the
// language.
const QList<HomeReportPage::ShortcutGroup> &HomeReportPage::shortcutGroups()
{
    static const QList<ShortcutGroup> groups{
        {"进货",
         {{207, "最近进了那些货"},
          {208, "多种角度分析进货状况"},
          {210, "从货品分类角度层叠汇总进货数据"},
          {212, "统计进货订单的订货到货数据"},
          {205, "我欠供应商多少钱"}}},
        {"销售",
         {{307, "近期销售了什么？那些货品卖得好"},
          {314, "货品等卖给了那些客户，利润如何？"},
          {313, "客户主要买了什么，老客户喜欢买什么？"},
          {316, "从货品分类角度层叠汇总销售数据"},
          {319, "统计销售订单的订货发货数据"},
          {310, "图形分析销售及回款趋势"},
          {315, "哪些货品退得多"},
          {306, "客户欠我多少钱，那些客户欠得多？"}}},
        {"库存",
         {{402, "快速查询货品当前库存"},
          {411, "货品在一段时间的进货，销售，调拨等变化"},
          {418, "查看库存在不同分类下的分布汇总"},
          {413, "多角度统计各门店的配送申请及调拨结果"},
          {408, "库存是否滞销积压、是否有缺货"},
          {409, "批次查询及保质期预警"},
          {410, "跟踪序列号出入库历史"}}},
        {"资金",
         {{507, "每天各门店现金、微信、支付宝收支状况"},
          {508, "经营利润如何？那些成本开支比较大？"},
          {509, "现金、银行等账户余额多少？应收应付余额？"}}},
        {"其它",
         {{311, "老客户活跃度如何？有没流失可能？"},
          {308, "老客户最近售价多少？是否修改？"},
          {309, "员工季度销售业绩？擅长销售什么？"}}},
    };
    return groups;
}

HomeReportPage::HomeReportPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("homeReportPage"));
}

// The observer received this pointer in initData; without the removal it could still call
// didPushNext or didPopNext on a destroyed page.
HomeReportPage::~HomeReportPage()
{
    AppRouteObserver::routeObserver().unsubscribe(this);
}

// The theme is asked once and the answer kept in m_backColor, so the app bar, the band and the
// status bar agree even if the theme changes while the page lives.
QColor HomeReportPage::pageColor()
{
    if (!m_backColor)
        m_backColor = QColor::fromRgba(currentTheme().dark ? kDarkPageColor : kLightPageColor);
    return *m_backColor;
}

QString HomeReportPage::stockCountsText(const DesktopWarnData &d)
{
    // An upperCount of 2 and a lowerCount of 5 give a 积压 line with 2 above a 缺货 line with 5; the
    // label on the card is a single text with a line break.
    return countLine("积压", d.upperCount, "款") + u'\n' + countLine("缺货", d.lowerCount, "款");
}

QString HomeReportPage::shelfLifeCountsText(const DesktopWarnData &d)
{
    return countLine("临期", d.adventCount, "款") + u'\n' + countLine("过期", d.expireCount, "款");
}

QString HomeReportPage::arrearsCountsText(const DesktopWarnData &d)
{
    // The customers are counted in whole numbers; the bills like any quantity.
    return QString::number(d.arrearsTpCount) + u' ' + tt(QStringLiteral("个客户")) + u'\n' +
           roundToQty(d.arrearsCount) + u' ' + tt(QStringLiteral("单"));
}

// Climbs to the widget directly below a RouteNavigator, or to the topmost parent where there is
// none. isVisibleTo then asks whether the page would show if that screen were shown: a page on a
// hidden tab gives false, while a route lying over the whole screen changes nothing. A page that
// is its own screen has no tab above it, so the answer is true without asking.
bool HomeReportPage::chosenOnItsScreen() const
{
    const QWidget *screen = this;
    while (screen->parentWidget() && !qobject_cast<RouteNavigator *>(screen->parentWidget()))
        screen = screen->parentWidget();
    return screen == this || isVisibleTo(screen);
}

// The bar is the page's only while it is the chosen tab: behind another tab the navigator colours
// it for that one.
void HomeReportPage::didPushNext()
{
    if (chosenOnItsScreen())
        ThemeEnv::setStatusBarColor(false, pageColor());
}

// Mirrors didPushNext with the same colour, but passes the flag as initData does at the first
// show.
void HomeReportPage::didPopNext()
{
    if (chosenOnItsScreen())
        ThemeEnv::setStatusBarColor(true, pageColor());
}

QCoro::Task<void> HomeReportPage::initData()
{
    // Colours the bar for the first show; later changes come through didPushNext and didPopNext,
    // which need the subscription made next.
    ThemeEnv::setStatusBarColor(true, pageColor());
    AppRouteObserver::routeObserver().subscribe(this, this);
    loadDesktopTotal(); // neither is awaited: each answer redraws its own part
    loadDesktopWarn();
    // Nothing above suspends; this statement is what makes the function a coroutine, as its Task
    // return type requires.
    co_return;
}

// Only an administrator's page asks for the figures. For other users m_totals stays empty and
// fillHead hides the head.
QCoro::Task<void> HomeReportPage::loadDesktopTotal()
{
    if (!Firm::data.admin)
        co_return;
    // The page may be destroyed while the request is out, and the coroutine can still resume
    // afterwards. The guard is therefore taken before the wait and tested right after it, before
    // any member is touched.
    QPointer<HomeReportPage> self(this);
    std::optional<DesktopTotalData> totals = co_await HomeModel::desktopTotal();
    if (!self)
        co_return;
    // An empty answer replaces earlier figures as well; the head then falls back to default
    // values.
    m_totals = std::move(totals);
    // Before the frame is built there is no m_head to fill. The answer waits in m_totals, and
    // buildFrame picks it up through fillHead.
    if (isMounted() && frameBuilt())
        fillHead();
}

// Runs like loadDesktopTotal but without the administrator check, since the warning cards are
// shown to other users too.
QCoro::Task<void> HomeReportPage::loadDesktopWarn()
{
    QPointer<HomeReportPage> self(this);
    std::optional<DesktopWarnData> warn = co_await HomeModel::desktopWarn();
    if (!self)
        co_return;
    m_warn = std::move(warn);
    if (isMounted() && frameBuilt())
        fillWarnings();
}

QWidget *HomeReportPage::title()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    ExIconButton::Params menu;
    menu.icon = kMenuGlyph;
    menu.iconSize = 22;
    menu.iconColor = QColor(Qt::white);
    // Captures nothing, so the button does not depend on the page; the drawer is reached through
    // published names alone, the request to show it before the one to refresh it.
    menu.onPressed = [] {
        StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    };
    auto *menuButton = new ExIconButton(menu);
    menuButton->setObjectName(QStringLiteral("reportMenuButton"));
    row->addWidget(menuButton);
    auto *label = plainLabel(tt(QStringLiteral("数据统计")), kTitleSize, Qt::white, QFont::Bold);
    label->setObjectName(QStringLiteral("reportTitle"));
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

// On a rebuild the old body is deleted first, and m_head and m_warnings, which lie inside it, go
// with it. Both pointers must be set anew before fillHead and fillWarnings run, which is why these
// calls come last.
void HomeReportPage::buildFrame(bool again)
{
    if (again)
        delete m_body;
    auto *root = makeRootColumn();
    statepage::AppBar *bar = makeAppBar(title(), false, 0);
    bar->setBackground(pageColor());
    // A tab of the home: the menu button leads, never a back arrow.
    bar->setBackVisible(false);
    root->addWidget(bar);

    m_body = new ReportBackground(pageColor());
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reportContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, kMargin, 0, kMargin);
    column->setSpacing(0);
    // The head and the warnings are kept as members because later answers refill them in place;
    // the shortcuts depend on no answer and need no pointer.
    m_head = new QWidget;
    m_head->setObjectName(QStringLiteral("reportHead"));
    m_warnings = new QWidget;
    m_warnings->setObjectName(QStringLiteral("reportWarnings"));
    column->addWidget(m_head);
    column->addWidget(m_warnings);
    column->addWidget(buildShortcuts());
    // Takes up spare height on a tall screen, so the parts stay together at the top.
    column->addStretch(1);
    auto *scroll = new MousePanScrollView(content);
    scroll->setObjectName(QStringLiteral("reportScroll"));
    // The band and fade show through the scrolled content.
    content->setAutoFillBackground(false);
    bodyLayout->addWidget(scroll);
    root->addWidget(m_body, 1);
    // Called even with no answer in hand, so the page starts with default values instead of gaps;
    // after a rebuild the same calls show the answers already held.
    fillHead();
    fillWarnings();
}

QWidget *HomeReportPage::homeLabel(const QString &label, std::optional<double> value)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto *name = plainLabel(label, kSmallSize, textColor());
    name->setObjectName(QStringLiteral("homeLabelTitle"));
    // Without a configuration, or with no decimals set in it, the value is passed on without this
    // rounding. With decimalTotal at 2, a value of 1234.567 becomes 1234.57 before it is
    // formatted. A missing value counts as 0.
    const std::optional<int> decimals = session().config ? session().config->decimalTotal : std::nullopt;
    const double shown = decimals ? roundTo(value.value_or(0.0), *decimals) : value.value_or(0.0);
    auto *amount = plainLabel(roundToTotal(shown, {.def = QStringLiteral("0")}), kSmallSize, textColor());
    amount->setObjectName(QStringLiteral("homeLabelAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(amount);
    return line;
}

void HomeReportPage::fillHead()
{
    // Deleting a layout leaves its widgets alive as children of m_head, so they are deleted in a
    // second step. The layout must go as well, because a widget that still has one does not accept
    // another. Only direct children are listed: each card deletes its own content, and a recursive
    // list would delete those inner widgets twice.
    delete m_head->layout();
    qDeleteAll(m_head->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The former cards are already gone here, so figures from an earlier fill don't linger in the
    // hidden head.
    if (!Firm::data.admin) {
        m_head->hide();
        return;
    }
    m_head->show();
    const DesktopTotalData d = m_totals.value_or(DesktopTotalData{});
    // One card as a row of data. amount may be empty, which is not the same as 0, and money
    // decides how that case is shown. yesterday is null for a card without a second line.
    struct Figure
    {
        const char *name;
        const char *caption;
        const char *icon;
        std::optional<double> amount;
        const char *yesterday;
        std::optional<double> yesterdayAmount;
        bool money;
        std::function<void()> open;
    };
    // The arrays are columns, not rows. Each holds one card with a line for yesterday and one
    // without, so the two columns need about the same height.
    const Figure left[] = {
        {"purchaseCard", "今日进货", "gys", d.todayPurTotal, "昨日进货", d.yesterdayPurTotal, false,
         opener<GoodsPurListPage>()},
        {"moneyCard", "今日收支", "fyd", d.balanceTotal, nullptr, std::nullopt, true, opener<FinanceCashPage>()},
    };
    const Figure right[] = {
        {"stockCard", "库存总额", "kccx", d.stockTotal, nullptr, std::nullopt, false, opener<StockQueryPage>()},
        {"saleCard", "今日销售", "xsd", d.todaySaleTotal, "昨日销售", d.yesterdaySaleTotal, false,
         opener<GoodsSaleListPage>()},
    };
    const auto card = [this](const Figure &f) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(5, 5, 5, 5);
        column->setSpacing(6);
        auto *captionRow = new QHBoxLayout;
        auto *caption = plainLabel(tt(QString::fromUtf8(f.caption)), kCaptionSize, textColor(), QFont::Bold);
        captionRow->addWidget(caption);
        captionRow->addStretch(1);
        captionRow->addWidget(homePicture(QString::fromUtf8(f.icon), kCardIcon));
        column->addLayout(captionRow);
        TotalText::Params p;
        p.totalStyle = TextStyle{kAmountSize, QFont::Bold, textColor()};
        p.smallCurrency = true;
        p.textAlign = Qt::AlignLeft;
        // Money shows a formatted zero while its answer is out; the others a bare "0".
        p.total = f.money ? std::optional<double>(f.amount.value_or(0.0)) : f.amount;
        // With no amount, a money card gets a total of 0.0 and emptyZero off, while the others get
        // an empty total and emptyZero on. An amount of 0 that was really read has emptyZero off
        // in both cases.
        p.emptyZero = !f.money && !f.amount.has_value();
        auto *amount = new TotalText(p);
        amount->setObjectName(QStringLiteral("figureAmount"));
        column->addWidget(amount);
        if (f.yesterday)
            column->addWidget(homeLabel(tt(QString::fromUtf8(f.yesterday)), f.yesterdayAmount));
        return tapCard(QString::fromUtf8(f.name), content, f.open);
    };
    auto *row = new QHBoxLayout(m_head);
    row->setContentsMargins(kMargin, 0, kMargin, kGap);
    row->setSpacing(kGap);
    // The arrays travel in reference wrappers, because in a plain braced list they would decay to
    // pointers and lose the length the inner loop needs. The list has one element type, so left
    // and right must keep equal lengths.
    for (const auto &figures : {std::cref(left), std::cref(right)}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(kGap);
        for (const Figure &f : figures.get())
            column->addWidget(card(f));
        // Equal stretch gives both columns the same share of the width, whatever the length of
        // their amounts.
        row->addLayout(column, 1);
    }
}

// Clears and rebuilds like fillHead, but never hides its container; until an answer is in, the
// cards show the counts of a default DesktopWarnData.
void HomeReportPage::fillWarnings()
{
    delete m_warnings->layout();
    qDeleteAll(m_warnings->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    const DesktopWarnData d = m_warn.value_or(DesktopWarnData{});
    // counts is a finished text of two lines and not a number, since each card words its own pair
    // of counts.
    struct Warning
    {
        const char *name;
        const char *title;
        const char *explanation;
        const char *icon;
        QString counts;
        std::function<void()> open;
    };
    // The texts are made from the answer held at this moment, so a new answer needs a new fill.
    // Only the batch report is opened with an argument, which narrows it to expired and
    // near-expiry batches.
    const Warning warnings[] = {
        {"stockWarnCard", "库存预警", "超过货品设定的库存上下限", "stock_warn", stockCountsText(d),
         opener<StockWarnListPage>()},
        {"shelfLifeCard", "保质期临期", "查询接近或超过货品保质期预警等", "batch_total", shelfLifeCountsText(d),
         opener<BatchExpQueryPage>({.expState = kExpiredAndNear})},
        {"arrearsCard", "超期应收款", "超过客户结算期限未结清的销售单", "khdz", arrearsCountsText(d),
         opener<ExpireStatementPage>()},
    };
    auto *column = new QVBoxLayout(m_warnings);
    column->setContentsMargins(kMargin, 0, kMargin, 0);
    column->setSpacing(kGap);
    for (const Warning &w : warnings) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(5, 5, 5, 5);
        row->setSpacing(10);
        row->addWidget(homePicture(QString::fromUtf8(w.icon), kWarnIcon));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(plainLabel(tt(QString::fromUtf8(w.title)), kCaptionSize, textColor(), QFont::Bold));
        texts->addWidget(plainLabel(tt(QString::fromUtf8(w.explanation)), kSmallSize, QColor::fromRgba(kGrey)));
        // The texts take the spare width, which leaves the counts at the right edge of the card.
        row->addLayout(texts, 1);
        auto *counts = plainLabel(w.counts, kSmallSize, textColor());
        counts->setObjectName(QStringLiteral("warnCounts"));
        counts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(counts);
        column->addWidget(tapCard(QString::fromUtf8(w.name), content, w.open));
    }
}

// Makes one heading and one card for each group of the table; called once per frame, as no later
// answer changes it.
QWidget *HomeReportPage::buildShortcuts()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("reportShortcuts"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ShortcutGroup &group : shortcutGroups()) {
        auto *heading = plainLabel(tt(QString::fromUtf8(group.heading)), kHeadingSize, textColor(), QFont::Bold);
        heading->setObjectName(QStringLiteral("shortcutHeading"));
        heading->setContentsMargins(kMargin + 5, 15, kMargin, 8);
        column->addWidget(heading);
        QList<QWidget *> tiles;
        for (const Shortcut &s : group.shortcuts) {
            auto *tile = new ModuleHorzIcon({.id = s.moduleId, .subTitle = tt(QString::fromUtf8(s.description))});
            // The id is kept on the widget as a property too, so a tile can be identified without
            // reading its text.
            tile->setProperty("moduleId", s.moduleId);
            tiles << tile;
        }
        auto *card = new CardPanel({.children = tiles,
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .margin = QMargins(kMargin, 0, kMargin, 0),
                                    .padding = QMargins(kMargin, 0, kMargin, 0),
                                    .borderRadius = CornerRadii::all(kCardRadius),
                                    .color = cardColor()});
        card->setObjectName(QStringLiteral("shortcutCard"));
        // A card without tiles keeps a little height; a set minimum would let a long list of tiles
        // squeeze them below their own height, so only an empty card gets one.
        const bool empty = std::none_of(tiles.begin(), tiles.end(), [](QWidget *t) { return t->sizeHint().height() > 0; });
        // The test looks at size hints and not at the number of tiles, because a tile may exist
        // and still take no height. If no hint is above 0, the card gets 2 * 10 = 20 pixels; a
        // group without any tile counts as empty too.
        if (empty)
            card->setMinimumHeight(2 * kMargin);
        column->addWidget(card);
    }
    return box;
}
