/*
 * Turns the day's sales figures and the tab controller's position into a row of pages inside a
 * scroll area. Data takes one path: loadData() stores its answer in m_saleData and m_failed, then
 * redraw() makes all the pages anew from those two, so no text is edited in place. Position takes
 * another: followTabs() reads the controller and sets the scroll bar, and it runs after a
 * controller change, a resize, a new scroll range and each redraw. Both paths share m_pageWidth,
 * which is 0 until the first resize event. Pointers to the lines and the refresh button hold only
 * until the next redraw.
 */
#include "pages/home/block/home_tab_block.h"

#include "model/firm.h"
#include "model/home_model.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

const QString kRefreshEvent = QStringLiteral("refreshHomePage");
// Must be the same character as in the salesText() template: the text between two marks gets the
// larger figure style.
const QString kMark = QStringLiteral("┋");
constexpr int kRefreshGlyph = 0xE8BA;
constexpr int kPagePadding = 20;
// The strip stands on the header's colour: white text, the marked figures full white.
constexpr QRgb kSoftWhite = 0xD9FFFFFF;
constexpr double kSalesSize = 14;
constexpr double kFigureSize = 18;
constexpr double kReceiptsSize = 13;
constexpr double kAreaTitleSize = 18;
constexpr double kAreaTextSize = 13;

// Both texts are UTF-8 source strings that go through tt() when a page is built, so a redraw picks
// up the language then in force.
struct AreaPage
{
    const char *title;
    const char *text;
};

// Pages 1 to 5, in the order of the header's tabs.
const AreaPage kAreas[] = {
    {"货品", "首先应建立你的货品资料，方便后续业务。如果你此前有excel格式的货品资料，可批量导入。"},
    {"进货", "建好货品资料和供应商资料后，就可以进行开进货单业务，进货单入库后，将增加你的库存，同时产生对供货商的"
             "应付款。"},
    {"库存", "主要用于商品库存查询及盘点等业务，调拨模块主要用于多个店铺库存之间的调配。"},
    {"销售", "建立客户和不同的报价类型后，开销售单会自动带出客户对应价格。下单后，库存减少，改变客户应收款等。"},
    {"资金", "使用收付款单对往来单位进行结算。使用费用收入单记录企业内部账务。系统支持多店铺收支分账，核算利润，"
             "资产等相关报表。"},
};

// An amount in the currency format; "0" when there is none.
QString money(const std::optional<double> &value)
{
    // A missing amount skips the currency format altogether, while an amount of 0 still goes
    // through it.
    return value ? roundToCurrency(*value, {.def = QStringLiteral("0")}) : QStringLiteral("0");
}

// A strip the user cannot move: wheel and drag do nothing, only the tab controller scrolls it.
class FixedStrip : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    // Ignoring the event, rather than swallowing it, lets Qt offer the wheel to the parent
    // widgets, so a view around the strip can still scroll.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

} // namespace

// The controller is not owned here. It is held in a QPointer, so once it is gone or if it was null
// from the start, the strip stands at page 0.
HomeTabBlock::HomeTabBlock(PageController *tabs, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    setObjectName(QStringLiteral("homeTabBlock"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The last shown figures stand until the answer is in; the quantity is not among them.
    m_saleData = Firm::foreSaleData;
    // Until a load succeeds salesText() gets an empty quantity and passes "0" as its default,
    // beside a count and amount that may come from an earlier load.
    m_saleData.qty.reset();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_strip = new FixedStrip;
    m_strip->setObjectName(QStringLiteral("homeTabStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps its own fixed size of six page widths instead of being fitted to the viewport;
    // the extra width is what gives the scroll bar its range.
    m_strip->setWidgetResizable(false);
    m_strip->setFocusPolicy(Qt::NoFocus);
    m_strip->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_strip);

    // A strip laid out after the controller moved gets to its place once it can scroll that far.
    connect(m_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &HomeTabBlock::followTabs);
    // Makes the pages at width 0 so that the lines and the button exist as soon as the constructor
    // returns; the first resizeEvent() gives them their real width.
    redraw();
    if (m_tabs)
        connect(m_tabs, &PageController::changed, this, &HomeTabBlock::followTabs);
    // The event only redraws: a changed theme, currency or number setting shows without a fetch.
    StateNotify::inst().listen(kRefreshEvent, this, [this](const QVariant &) { redraw(); });
    loadData(); // not awaited: the figures shown stay until the answer is in
}

HomeTabBlock::~HomeTabBlock()
{
    // The tabs first, then the event; a newer strip that took the event over keeps it.
    if (m_tabs)
        disconnect(m_tabs, nullptr, this, nullptr);
    StateNotify::inst().cancelOwn(kRefreshEvent, this);
}

// Runs from the constructor, the refresh button and a tap on the failed sales line. An empty
// answer counts as a failure: m_failed is set but m_saleData keeps its old figures, which
// salesPage() then leaves out. The next good answer clears the flag and replaces them.
QCoro::Task<void> HomeTabBlock::loadData()
{
    // The block can be destroyed while the request is pending, so no member may be touched after
    // the co_await before this pointer has been checked.
    const QPointer<HomeTabBlock> self(this);
    std::optional<BlockSaleData> data = co_await HomeModel::homeBlockSale();
    if (!self)
        co_return;
    m_failed = !data;
    if (data)
        m_saleData = std::move(*data);
    redraw();
}

// Reads the real scroll position, not the wanted one: before the layout has given the bar its
// range this is 0 even if the controller stands on page 2.
int HomeTabBlock::offset() const
{
    return m_strip->horizontalScrollBar()->value();
}

// The arguments fill the "%s" places in order: count, quantity, amount. A count of 3 becomes "┋3┋"
// and a missing count "┋0┋".
QString HomeTabBlock::salesText(const BlockSaleData &data)
{
    return ttArgs(QStringLiteral("今日销售 ┋%s┋ 笔，数量 ┋%s┋\n金额 ┋%s┋"),
                  {QString::number(data.count.value_or(0)), roundToQty(data.qty, {.def = QStringLiteral("0")}),
                   money(data.total)});
}

QString HomeTabBlock::receiptsText(const BlockSaleData &data)
{
    return ttArgs(QStringLiteral("回款 %s 笔，合计 %s"),
                  {QString::number(data.backCount.value_or(0)), money(data.backTotal)});
}

void HomeTabBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pageWidth = event->size().width();
    // Existing pages are resized in place, with no redraw. The row has to grow with them, since
    // its width sets how far the strip can scroll.
    if (m_row) {
        for (QWidget *page : std::as_const(m_pages))
            page->setFixedSize(m_pageWidth, kHeight);
        m_row->setFixedSize(m_pageWidth * kPageCount, kHeight);
    }
    followTabs();
}

// The controller's page may be fractional during a swipe: at a page width of 360, page 1.5 gives
// 540, halfway between pages 1 and 2. The scroll bar clamps the value to its range, which is why a
// call made too early has to be repeated when the range changes.
void HomeTabBlock::followTabs()
{
    const std::optional<qreal> page = m_tabs ? m_tabs->page() : std::nullopt;
    m_strip->horizontalScrollBar()->setValue(int(std::lround(page.value_or(0) * m_pageWidth)));
}

void HomeTabBlock::redraw()
{
    // The strip keeps its place while its pages are made anew.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("homeTabPages"));
    auto *pages = new QHBoxLayout(row);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    // The old pages are still alive here and belong to the old row; clearing the list drops just
    // the pointers.
    m_pages.clear();
    m_pages << salesPage();
    for (int i = 1; i < kPageCount; ++i)
        m_pages << areaPage(i);
    for (QWidget *page : std::as_const(m_pages)) {
        page->setFixedSize(m_pageWidth, kHeight);
        pages->addWidget(page);
    }
    row->setFixedSize(m_pageWidth * kPageCount, kHeight);
    // takeWidget() hands the old row over to the caller, so it must be deleted here, and its pages
    // go with it. The first call gets null, which delete accepts. By now salesPage() has already
    // pointed the line and button members at the new widgets.
    delete m_strip->takeWidget();
    m_strip->setWidget(row);
    // The scroll area fills what it is given; the strip shows the header's colour through.
    row->setAutoFillBackground(false);
    m_row = row;
    // setWidget() puts the scroll bars back to 0, so without this call each redraw would throw the
    // strip back to page 0.
    followTabs();
}

QWidget *HomeTabBlock::salesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("homeTabPage0"));
    const QColor white(Qt::white);
    // fromRgba() keeps the alpha byte, 0xD9 or about 85 percent; the plain QColor(QRgb)
    // constructor would drop it and give full white.
    const QColor soft = QColor::fromRgba(kSoftWhite);

    // Figures that did not come are not shown as if they had.
    const QString salesShown = m_failed ? tt(QStringLiteral("加载失败，点击重试")) : salesText(m_saleData);
    m_salesLine = new SuperRichText({MarkerText(kMark, RichTextStyle{kFigureSize, 700, white})}, salesShown,
                                    SuperRichText::Options{.style = RichTextStyle{kSalesSize, 400, soft}});
    m_salesLine->setObjectName(QStringLiteral("homeTabSales"));
    // One area serves two purposes, chosen at the moment of the tap: after a failure it loads
    // again, otherwise it opens the goods sales list.
    auto *sales = new ClickArea([this] {
        if (m_failed)
            loadData(); // not awaited
        else
            (void)Routes::inst().to<GoodsSaleListPage>();
    });
    sales->setObjectName(QStringLiteral("homeTabSalesArea"));
    auto *salesBox = new QVBoxLayout(sales);
    salesBox->setContentsMargins(0, 0, 0, 0);
    salesBox->addWidget(m_salesLine);

    // After a failure the line is empty rather than "0", so a missing answer cannot be read as a
    // day without receipts.
    m_receiptsLine = new SuperRichText({}, m_failed ? QString() : receiptsText(m_saleData),
                                       SuperRichText::Options{.style = RichTextStyle{kReceiptsSize, 400, soft}});
    m_receiptsLine->setObjectName(QStringLiteral("homeTabReceipts"));
    // The day's start and end are worked out at the tap, not when the page is built, so a strip
    // left standing past midnight opens the new day.
    auto *receipts = new ClickArea([] {
        (void)Routes::inst().to<SaleTrendDetailPage>(
            {.startTime = TimeUtils::dayStart(), .endTime = TimeUtils::dayEnd(), .type = QStringLiteral("P")});
    });
    receipts->setObjectName(QStringLiteral("homeTabReceiptsArea"));
    auto *receiptsBox = new QVBoxLayout(receipts);
    receiptsBox->setContentsMargins(0, 0, 0, 0);
    receiptsBox->addWidget(m_receiptsLine);

    ExIconButton::Params refresh;
    refresh.icon = kRefreshGlyph;
    refresh.iconSize = 22;
    refresh.color = white;
    refresh.onPressed = [this] { loadData(); };
    m_refresh = new ExIconButton(refresh);
    m_refresh->setObjectName(QStringLiteral("homeTabRefresh"));

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    lines->addWidget(sales);
    lines->addWidget(receipts);
    lines->addStretch();
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    row->setSpacing(10);
    // The stretch of 1 gives the lines all the spare width, which pushes the refresh button to the
    // right edge.
    row->addLayout(lines, 1);
    row->addWidget(m_refresh, 0, Qt::AlignTop);
    return page;
}

QWidget *HomeTabBlock::areaPage(int index)
{
    // Page 0 has no entry in the table, so page 1 reads kAreas[0] and page 5 reads kAreas[4]. An
    // index of 0 would read before the array, and a higher kPageCount needs a further entry.
    const AreaPage &area = kAreas[index - 1];
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("homeTabPage%1").arg(index));
    QLabel *title = plainLabel(tt(QString::fromUtf8(area.title)), kAreaTitleSize, Qt::white, QFont::Bold);
    title->setObjectName(QStringLiteral("homeTabTitle"));
    QLabel *text = plainLabel(tt(QString::fromUtf8(area.text)), kAreaTextSize, QColor::fromRgba(kSoftWhite));
    text->setObjectName(QStringLiteral("homeTabText"));
    text->setWordWrap(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(text);
    column->addStretch();
    return page;
}
