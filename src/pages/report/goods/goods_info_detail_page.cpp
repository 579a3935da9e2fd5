/*
 * Shows what was sold or purchased of one goods item in a chosen period: the totals, the trading
 * partners, the SKU lines and a history of bills that grows as it is scrolled. One class serves
 * both sides; isSale() picks the captions, the masked figures and the way a bill opens. The period
 * lives in the filter of the shared GoodsTotalModel, so changePeriod writes it there before it
 * starts the requests. loadData stores its answer in m_totals, loadHistory fills m_history, and
 * both end in redraw, which builds the parts of the page anew from these members. buildFrame lays
 * down the empty slots that redraw fills, so data may come before or after the frame.
 */
#include "pages/report/goods/goods_info_detail_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/customer/customer_card.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "pages/report/report_detail_parts.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

using reportparts::heading;
using reportparts::iconLabel;
using reportparts::replaceIn;

// The orange of the bill count and the green of the returns and of a profit.
constexpr QRgb kCountColour = 0xFFFB7135;
constexpr QRgb kGreenColour = 0xFF59B21E;
constexpr int kSide = 12;
constexpr int kPartnerGlyph = 0xE7AE;
constexpr int kLinesGlyph = 0xE779;
constexpr int kHistoryGlyph = 0xE769;
constexpr int kArrowGlyph = 59148;
// A text part between two of these marks is drawn in the style of the MarkerText with the same
// mark. The translated templates below contain this character literally, so a change here must be
// made in them as well.
const QString kMark = QStringLiteral("┋");
const QString kBackMark = QStringLiteral("‡");
// Stands in for purchase prices, amounts and profits when viewCost() is false.
const QString kMask = QStringLiteral("***");

// Names a widget and hands back the same pointer in its own type, so that a new widget can be
// named inside the call that uses it.
template <class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// The value between marks, bold, over its caption.
QWidget *figure(const QString &value, const QString &caption, const QString &name)
{
    const PageStyle &st = currentTheme().page;
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *v = named(new SuperRichText({MarkerText(kMark, RichTextStyle{16, int(QFont::Bold), st.text})},
                                      kMark + value + kMark,
                                      SuperRichText::Options{.style = RichTextStyle{16, std::nullopt, st.text},
                                                             .textAlign = Qt::AlignHCenter,
                                                             .softWrap = false}),
                    name);
    QLabel *c = plainLabel(caption, 12, st.secondaryText);
    c->setAlignment(Qt::AlignCenter);
    column->addWidget(v, 0, Qt::AlignHCenter);
    column->addWidget(c);
    return cell;
}

// A part with nothing to show still needs a widget in its place: redraw replaces the widget of
// each slot, so the slot has to stay in the layout for a later answer that does have data.
QWidget *emptyPart()
{
    auto *none = new QWidget;
    none->setFixedHeight(0);
    return none;
}

// Colour and size each bring their own slash and are left out when empty: spec A1 without a colour
// in size L gives A1/L, and with the colour Red it gives A1/Red/L.
QString skuName(const GoodsInfoDetailPage::Line &line)
{
    QString name = line.specName;
    if (!line.colorName.isEmpty())
        name += QStringLiteral("/") + line.colorName;
    if (!line.sizeName.isEmpty())
        name += QStringLiteral("/") + line.sizeName;
    return name;
}

} // namespace

// Ignores its argument and fails in every case, because the page works on a live model object
// shared with its opener, which has to be handed over in GoodsInfoDetailArgs directly.
Result<GoodsInfoDetailArgs> GoodsInfoDetailArgs::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the goods detail is opened only with its goods and statistics model")};
}

GoodsInfoDetailPage::GoodsInfoDetailPage(const GoodsInfoDetailArgs &args, Side side)
    : m_args(args), m_side(side), m_totalModel(args.model)
{
    // The purchase page is always handed a model; should one be missing it reports under a fresh
    // filter as the sales page does, rather than fail at the first request.
    if (!m_totalModel) {
        ERP_ASSERT(side == Side::sale, (void)0);
        m_totalModel = std::make_shared<GoodsTotalModel>();
    }
    m_periods = DateScopeList(kPeriodCount);
    // Nothing is fetched by scrolling before the first page has come.
    m_paging.noMore = true;
    // Owned by the page and not by the frame, because the period picker and the pages view share
    // it and both are created again when the frame is rebuilt.
    m_pageController = new PageController(0, this);
}

GoodsInfoDetailPage::~GoodsInfoDetailPage() = default;

QWidget *GoodsInfoDetailPage::title()
{
    auto *t = new QLabel(isSale() ? tt(QStringLiteral("货品销售详情")) : tt(QStringLiteral("货品进货详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Asked again each time a part is built and not kept in a member, so a redraw follows the right as
// it stands at that moment.
bool GoodsInfoDetailPage::viewCost() const
{
    return UserRights::viewCostPrice();
}

// One call is enough for the first load, since loadData goes on to the history once the totals are
// shown.
QCoro::Task<void> GoodsInfoDetailPage::initData()
{
    co_await loadData();
}

QCoro::Task<void> GoodsInfoDetailPage::loadData()
{
    const int ticket = m_totalsLoad.start();
    // The page can be destroyed while the request is under way, and this pointer then turns null.
    // After the co_await no member may be touched before it has been checked, the ticket included.
    const QPointer<GoodsInfoDetailPage> self(this);
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<GoodsTotalModel> model = m_totalModel;
    std::optional<Totals> answer = co_await fetchTotals(model, m_args.goodsId);
    if (!self)
        co_return;
    // A later period or refresh asked again: its own answer is the one to show.
    if (!m_totalsLoad.finish(ticket))
        co_return;
    // Failed, or no data: every figure 0, no partners and no SKU lines.
    m_totals = answer.value_or(Totals{});
    // The totals are drawn before the history is asked for, so the figures do not wait for the
    // bills.
    redraw();
    co_await loadHistory(true);
}

// Loads one page of bills into m_history and redraws. reBuild is true when the list starts over,
// for a new period, a refresh or fresh totals, and false when scrolling asks for the page that
// follows. m_paging carries the state between calls, and listenScroll reads the same object to
// decide whether to ask.
QCoro::Task<void> GoodsInfoDetailPage::loadHistory(bool reBuild)
{
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<GoodsTotalModel> model = m_totalModel;
    co_await reportparts::loadBillPage<Bill>(
        this, m_paging, m_history, reBuild,
        [this, model](int page) { return fetchHistory(model, m_args.goodsId, page); }, [this] { redraw(); });
}

// Called by the picker with its list of periods, the chosen index and the kind of period. The
// requests are handed the model and the goods but no dates, so begDate and endDate must be in the
// model's filter before either load starts. m_periodIndex and m_kind are kept as well, because
// buildFrame needs them to put a new pages view on the same period.
void GoodsInfoDetailPage::changePeriod(const DateScopeList &list, int index, TimeScopeType kind)
{
    m_periods = list;
    m_periodIndex = index;
    const DateScopeEntry entry = reportparts::periodAt(list, index);
    // The opener's filter: its totals page reports this period too.
    m_totalModel->drawerData->begDate = entry.start;
    m_totalModel->drawerData->endDate = entry.end;
    m_kind = kind;
    reportparts::standOnPeriod(m_pages, kind, m_periodIndex);
    loadData();        // not awaited
    loadHistory(true); // not awaited
}

// Loads the same period again; the filter, the index and the kind of period stay as they are.
void GoodsInfoDetailPage::refresh()
{
    loadData();        // not awaited
    loadHistory(true); // not awaited
}

// m_ascending holds the direction of the next press and flips after each sort. If it is true,
// quantities 5, 2, 9 become 2, 5, 9, and the press after that gives 9, 5, 2. The stable sort
// leaves lines of equal quantity in their previous order. The order is kept in m_totals itself, so
// the next answer from loadData replaces it, while the direction flag carries on.
void GoodsInfoDetailPage::sortLines()
{
    const bool ascending = m_ascending;
    std::stable_sort(m_totals.lines.begin(), m_totals.lines.end(),
                     [ascending](const Line &a, const Line &b) { return ascending ? a.qty < b.qty : a.qty > b.qty; });
    m_ascending = !m_ascending;
    redraw();
}

void GoodsInfoDetailPage::openBill(int index)
{
    // The index was captured when the row was drawn, and the list may have been reloaded since.
    // With 10 bills left, a press that still carries index 12 does nothing.
    if (index < 0 || index >= m_history.size())
        return;
    // Each bill is reduced to its id and type, which is what the opened bill needs to step on to
    // its neighbours.
    BillList following = reportparts::billsToStep(m_history, [](const Bill &bill) {
        return BillListItem{bill.id, bill.typeId};
    });
    const Bill &bill = m_history.at(index);
    if (isSale()) {
        // Over a desktop window the page gives way to the bill's tab; on the phone the bill page.
        openBillFromPage(bill.typeId, bill.id, following);
        return;
    }
    // A purchase bill opens in the phone bill page in either layout.
    showLoadingBill();
    BillInfoPage::Args args;
    args.typeId = bill.typeId;
    args.billId = bill.id;
    args.nextBillList = std::move(following);
    ToOptions options;
    // The type travels twice: as a typed field in args and under its name in the route's argument
    // map.
    options.arguments = QVariantMap{{QStringLiteral("typeId"), bill.typeId}};
    (void)Routes::inst().to<BillInfoPage>(std::move(args), std::move(options)); // not awaited
}

void GoodsInfoDetailPage::openGoods()
{
    (void)Routes::inst().to<GoodsInfoPage>({.goodsId = m_args.goodsId}); // not awaited
}

// Hands on the same model, so the partners are reported for the period chosen here. tpType does
// not go through tt() as the captions do: it is passed as a value for the other page to work with,
// and must not change with the language.
void GoodsInfoDetailPage::openPartners()
{
    (void)Routes::inst().to<GoodsTpTotalPage>({.model = m_totalModel,
                                               .tpType = isSale() ? QStringLiteral("销售") : QStringLiteral("进货"),
                                               .goodsName = m_args.goodsName.value_or(QString()),
                                               .goodsId = m_args.goodsId,
                                               .count = m_totals.tpCount}); // not awaited
}

QList<QWidget *> GoodsInfoDetailPage::historyRows() const
{
    return reportparts::layoutWidgets(m_rows);
}

// Builds the whole page below the app bar. With again set, an earlier frame is taken down first;
// the loaded data, the period and the controller belong to the page and carry over to the new
// frame.
void GoodsInfoDetailPage::buildFrame(bool again)
{
    if (again) {
        // The controller outlives the frame, so it has to let go of the old widgets before they
        // are deleted and before the new picker and view are given it.
        m_pageController->detach();
        delete m_frame;
    }
    // The old slots went with the deleted frame. They are cleared here and set again in
    // buildContent, so that no stale pointer is left in between.
    m_figures = m_partnerSlot = m_linesHead = m_lines = m_historyHead = nullptr;
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeadRow());

    // One page per period, all showing the one content, which stands on the chosen period's page.
    m_pages = named(new PeriodPagesView(m_pageController, PeriodPagesView::Height::fillView),
                    QStringLiteral("goodsDetailPages"));
    // The picker gets the same count, so an index means the same period in both.
    m_pages->setPageCount(kPeriodCount);
    // buildContent declares a plain QWidget but returns the MousePanScrollView it creates. The
    // cast is unchecked, so that must stay true if the content is ever wrapped in something else.
    m_content = static_cast<MousePanScrollView *>(buildContent());
    m_pages->setContent(m_content);
    reportparts::standOnPeriod(m_pages, m_kind, m_periodIndex);
    column->addWidget(m_pages, 1);
    root->addWidget(m_frame, 1);
    // Fills the fresh slots from the data already held, so a rebuilt frame needs no new request.
    // Before the first answer this shows zero figures.
    redraw();
}

QWidget *GoodsInfoDetailPage::buildHeadRow()
{
    const PageStyle &st = currentTheme().page;
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(kSide, 8, kSide, 8);
    line->setSpacing(8);

    const QPointer<GoodsInfoDetailPage> self(this);
    auto *goods = named(new ClickArea([self] {
                            if (self)
                                self->openGoods();
                        }),
                        QStringLiteral("goodsDetailGoods"));
    auto *goodsLine = new QHBoxLayout(goods);
    goodsLine->setContentsMargins(0, 0, 0, 0);
    goodsLine->setSpacing(8);
    const QString code = m_args.goodsCode.value_or(QString());
    const QString name = m_args.goodsName.value_or(QString());
    const QString photo = m_args.photo.value_or(QString());
    // Without a photo no image widget is made, and the names begin at the left edge.
    if (!photo.isEmpty()) {
        auto *image =
            named(new GoodsImageWidget({.url = photo, .size = kThumbSize}), QStringLiteral("goodsDetailPhoto"));
        // The whole area opens the goods, the picture too.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        goodsLine->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A setting decides whether code or name stands on top. The object names below tell the
    // position of a label and not its content, so goodsDetailFirstName holds the code when the
    // code comes first.
    const bool codeFirst = BaseField::codeBeforeName();
    const QString firstText = codeFirst ? code : name;
    const QString secondText = codeFirst ? name : code;
    for (const auto &[text, objectName] : {std::pair{firstText, QStringLiteral("goodsDetailFirstName")},
                                           std::pair{secondText, QStringLiteral("goodsDetailSecondName")}}) {
        auto *label = named(new ElidedLabel(text), objectName);
        label->setFont(sysFont(14, QFont::Bold));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, st.text);
        label->setPalette(pal);
        texts->addWidget(label);
    }
    goodsLine->addLayout(texts, 1);
    line->addWidget(goods, 1);
    m_goodsHead = goods;

    DateScopePageSelector::Params p;
    p.controller = m_pageController;
    // The dates are read from the filter, where changePeriod writes them, so a rebuilt picker
    // starts from the period last chosen and not from a default.
    p.start = m_totalModel->drawerData->begDate;
    p.end = m_totalModel->drawerData->endDate;
    p.type = m_kind;
    p.count = kPeriodCount;
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    p.onChange = [self](const DateScopeList &list, int index, TimeScopeType kind) {
        if (self)
            self->changePeriod(list, index, kind);
    };
    m_picker = named(new DateScopePageSelector(std::move(p)), QStringLiteral("goodsDetailPeriod"));
    // The fixed width leaves all the remaining room to the goods, whose names are shortened when
    // they do not fit.
    m_picker->setFixedWidth(kPickerWidth);
    line->addWidget(m_picker, 0, Qt::AlignVCenter);
    return row;
}

// Lays out the scrolling body from top to bottom with empty widgets as slots, which redraw later
// swaps for the real parts. The partner heading is no slot: it is made once with the frame and
// stays even when there are no partners to list under it.
QWidget *GoodsInfoDetailPage::buildContent()
{
    auto *body = new QWidget;
    m_parts = new QVBoxLayout(body);
    m_parts->setContentsMargins(kSide, 0, kSide, kSide);
    m_parts->setSpacing(10);
    m_figures = new QWidget;
    m_parts->addWidget(m_figures);
    m_parts->addWidget(heading(isSale() ? tt(QStringLiteral("客户")) : tt(QStringLiteral("供应商")), kPartnerGlyph));
    m_partnerSlot = new QWidget;
    m_parts->addWidget(m_partnerSlot);
    m_linesHead = new QWidget;
    m_parts->addWidget(m_linesHead);
    m_lines = new QWidget;
    m_parts->addWidget(m_lines);
    m_parts->addSpacing(6);
    m_historyHead = new QWidget;
    m_parts->addWidget(m_historyHead);

    m_rows = reportparts::addHistoryList(m_parts, m_endLine, QStringLiteral("goodsDetailEndLine"));

    auto *view = named(new MousePanScrollView(body), QStringLiteral("goodsDetailContent"));
    // The first callback lets a scroll ask for more bills, the second loads the current period
    // again.
    reportparts::watchContent(
        view, this, [this] { listenScroll(); }, [this] { refresh(); });
    return view;
}

void GoodsInfoDetailPage::listenScroll()
{
    if (reportparts::wantsNextPage(m_content, m_paging))
        loadHistory(false); // not awaited
}

void GoodsInfoDetailPage::redraw()
{
    // An answer can arrive before the frame exists. Nothing is lost by leaving here, because the
    // data is already in the members and buildFrame ends with a redraw of its own.
    if (!frameBuilt() || !m_parts)
        return;
    // Each part is built anew and takes the place of the widget in its slot. A pointer to
    // something inside a part is therefore good until the next redraw at most, which is why
    // m_partnerLine and m_sort are reset by the methods that build them.
    replaceIn(m_parts, m_figures, buildFigures());
    replaceIn(m_parts, m_partnerSlot, buildPartnerLine());
    replaceIn(m_parts, m_linesHead, buildLinesHead());
    replaceIn(m_parts, m_lines, buildLines());
    replaceIn(m_parts, m_historyHead, buildHistoryHead());
    // The bill rows live in their own layout and are made on demand from their index in m_history,
    // so the count passed here must match that list.
    reportparts::showBillRows(m_rows, m_endLine, m_paging, int(m_history.size()),
                              [this](int i) { return buildHistoryRow(i); });
}

QWidget *GoodsInfoDetailPage::buildFigures()
{
    const bool cost = viewCost();
    const bool sale = isSale();
    // The purchase price and amount are cost figures; so is the gross profit of the sales.
    const bool maskPurchase = !sale && !cost;
    const Totals &t = m_totals;
    auto *card = named(new CustomerCard, QStringLiteral("goodsDetailFigures"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 14, 10, 14);
    column->setSpacing(14);
    auto *first = new QHBoxLayout;
    first->addWidget(figure(roundToQty(t.qty), sale ? tt(QStringLiteral("销售数量")) : tt(QStringLiteral("进货数量")),
                            QStringLiteral("goodsDetailQty")),
                     1);
    // Without the cost right the purchase page hides price and amount, while the sales page shows
    // both and hides the gross profit further down.
    first->addWidget(figure(maskPurchase ? kMask : roundToCurrency(t.price),
                            sale ? tt(QStringLiteral("销售均价")) : tt(QStringLiteral("进货均价")),
                            QStringLiteral("goodsDetailPrice")),
                     1);
    first->addWidget(figure(maskPurchase ? kMask : roundToCurrency(t.total),
                            sale ? tt(QStringLiteral("销售总额")) : tt(QStringLiteral("进货总额")),
                            QStringLiteral("goodsDetailTotal")),
                     1);
    // The second row also has three parts of equal stretch. The purchase page has no profit
    // figure, and an empty stretch takes its place so that the two figures keep to their columns.
    auto *second = new QHBoxLayout;
    second->addWidget(
        figure(roundToQty(t.backQty), tt(QStringLiteral("退货数量")), QStringLiteral("goodsDetailBackQty")), 1);
    second->addWidget(
        figure(roundToCurrency(t.backTotal), tt(QStringLiteral("退货金额")), QStringLiteral("goodsDetailBackTotal")),
        1);
    if (sale)
        second->addWidget(figure(cost ? roundToCurrency(t.profit) : kMask, tt(QStringLiteral("销售毛利")),
                                 QStringLiteral("goodsDetailProfit")),
                          1);
    else
        second->addStretch(1);
    column->addLayout(first);
    column->addLayout(second);
    return card;
}

QWidget *GoodsInfoDetailPage::buildPartnerLine()
{
    // Cleared first, because the card it pointed to is being replaced and no new one is made when
    // the count is below 1.
    m_partnerLine = nullptr;
    const qint64 count = m_totals.tpCount;
    if (count < 1)
        return emptyPart();
    const PageStyle &st = currentTheme().page;
    // The values fill the placeholders in order: the first partner, a word for "and others" from
    // two partners up, and the count. With partner A and a count of 3 the sales text reads
    // 销售给了【A】等 ┋3┋ 家客户; with a count of 1 the middle value is empty.
    const QStringList fill{m_totals.tpFirst, count >= 2 ? tt(QStringLiteral("等")) : QString(),
                           toIntStr(double(count))};
    const QString text = isSale() ? ttArgs(QStringLiteral("销售给了【%s】%s ┋%s┋ 家客户"), fill)
                                  : ttArgs(QStringLiteral("从【%s】%s ┋%s┋ 家供应商进货"), fill);
    const QPointer<GoodsInfoDetailPage> self(this);
    auto *card = named(new CustomerCard(CornerRadii::all(9),
                                        [self] {
                                            if (self)
                                                self->openPartners();
                                        }),
                       QStringLiteral("goodsDetailPartner"));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    line->addWidget(
        named(new SuperRichText(
                  {MarkerText(kMark, RichTextStyle{14, int(QFont::Bold), QColor::fromRgba(kCountColour)})}, text,
                  SuperRichText::Options{.style = RichTextStyle{14, std::nullopt, st.text},
                                         .maxLines = 2,
                                         .overflow = TextOverflow::Ellipsis}),
              QStringLiteral("goodsDetailPartnerText")),
        1);
    line->addWidget(iconLabel(kArrowGlyph, st.secondaryText), 0, Qt::AlignVCenter);
    m_partnerLine = card;
    return card;
}

QWidget *GoodsInfoDetailPage::buildLinesHead()
{
    // Stays null when the head is left out, so the old button cannot be reached through it.
    m_sort = nullptr;
    // The sales page shows the head only over lines; the purchase page always.
    if (isSale() && m_totals.lines.isEmpty())
        return emptyPart();
    QWidget *head = heading(tt(QStringLiteral("明细")), kLinesGlyph);
    ExButton::Params sort;
    sort.text = tt(QStringLiteral("排序"));
    sort.style = TextStyle{13, QFont::Normal, currentTheme().primary};
    sort.borderColor = currentTheme().primary;
    sort.padding = QMargins(10, 4, 10, 4);
    const QPointer<GoodsInfoDetailPage> self(this);
    sort.onPressed = [self] {
        if (self)
            self->sortLines();
    };
    m_sort = named(new ExButton(std::move(sort)), QStringLiteral("goodsDetailSort"));
    // The button joins the heading's own row. The unchecked cast relies on heading() giving its
    // widget a QHBoxLayout, as does the one in buildHistoryHead.
    static_cast<QHBoxLayout *>(head->layout())->addWidget(m_sort);
    return head;
}

QWidget *GoodsInfoDetailPage::buildLines()
{
    if (m_totals.lines.isEmpty())
        return emptyPart();
    const PageStyle &st = currentTheme().page;
    // The purchase prices and totals are cost figures.
    const bool mask = !isSale() && !viewCost();
    auto *card = named(new CustomerCard, QStringLiteral("goodsDetailLines"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(0);
    for (const Line &l : std::as_const(m_totals.lines)) {
        auto *entry = named(new QWidget, QStringLiteral("goodsDetailLine"));
        auto *line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(8);
        // No marker styles are passed, so the whole SKU name is drawn in the one style.
        auto *name = named(new SuperRichText({}, skuName(l),
                                             SuperRichText::Options{.style = RichTextStyle{14, std::nullopt, st.text},
                                                                    .maxLines = 2,
                                                                    .overflow = TextOverflow::Ellipsis}),
                           QStringLiteral("goodsDetailLineName"));
        line->addWidget(name, 2);
        // The quantity stays readable when the price is masked: the text then ends in x *** in
        // place of the price.
        QLabel *qtyPrice =
            named(plainLabel(roundToQty(l.qty) + QStringLiteral(" x ") + (mask ? kMask : roundToPrice(l.price)), 13,
                             st.secondaryText),
                  QStringLiteral("goodsDetailLineQty"));
        qtyPrice->setAlignment(Qt::AlignCenter);
        line->addWidget(qtyPrice, 2);
        TotalText::Params tp;
        tp.total = l.total;
        // TotalText is told to hide the amount through its own flag and is not given the mask
        // text, since it takes the total as a number.
        tp.hidden = mask;
        tp.totalStyle = TextStyle{14, QFont::Bold, st.text};
        tp.textAlign = Qt::AlignRight;
        line->addWidget(named(new TotalText(std::move(tp)), QStringLiteral("goodsDetailLineTotal")), 1,
                        Qt::AlignVCenter | Qt::AlignRight);
        column->addWidget(entry);
    }
    return card;
}

QWidget *GoodsInfoDetailPage::buildHistoryHead()
{
    const PageStyle &st = currentTheme().page;
    const Totals &t = m_totals;
    QWidget *head = named(heading(tt(QStringLiteral("历史")), kHistoryGlyph), QStringLiteral("goodsDetailHistoryHead"));
    // The returns are mentioned from one return up. For 12 bills and 2 returns the sales text is
    // 销售 ┋12┋ 笔 退 ‡2‡ 单; without returns the last placeholder is filled with an empty text.
    const QString back = t.backCount > 0
                             ? tt(QStringLiteral("退")) + QStringLiteral(" ") + kBackMark + numToStr(t.backCount) +
                                   kBackMark + QStringLiteral(" ") + tt(QStringLiteral("单"))
                             : QString();
    const QString text = isSale() ? ttArgs(QStringLiteral("销售 ┋%s┋ 笔 %s"), {numToStr(t.count), back})
                                  : tt(QStringLiteral("进货")) + QStringLiteral(" ") + kMark + numToStr(t.count) +
                                        kMark + QStringLiteral(" ") + tt(QStringLiteral("笔")) + back;
    // Two different marks are needed because one text has two highlights: the bill count in orange
    // and the return count in green.
    m_billCount =
        named(new SuperRichText(
                  {MarkerText(kMark, RichTextStyle{13, int(QFont::Bold), QColor::fromRgba(kCountColour)}),
                   MarkerText(kBackMark, RichTextStyle{13, int(QFont::Bold), QColor::fromRgba(kGreenColour)})},
                  text, SuperRichText::Options{.style = RichTextStyle{13, std::nullopt, st.text}, .softWrap = false}),
              QStringLiteral("goodsDetailBillCount"));
    static_cast<QHBoxLayout *>(head->layout())->addWidget(m_billCount);
    return head;
}

QWidget *GoodsInfoDetailPage::buildHistoryRow(int index)
{
    const PageStyle &st = currentTheme().page;
    const Bill &bill = m_history.at(index);
    const bool sale = isSale();
    const bool cost = viewCost();
    const CornerRadii radius = reportparts::rowRadii(index, int(m_history.size()), 9);
    const QPointer<GoodsInfoDetailPage> self(this);
    // The callback keeps the index and not a reference to the bill, because m_history can be
    // reloaded or grow while the row is on screen. openBill checks the index against the list as
    // it is at the press.
    auto *card = named(new CustomerCard(radius,
                                        [self, index] {
                                            if (self)
                                                self->openBill(index);
                                        }),
                       QStringLiteral("goodsDetailRow"));
    card->setFixedHeight(kHistoryRowHeight);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 5, 12, 5);
    line->setSpacing(10);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    // A bill type may have no configuration. The row then shows an empty type name, and the
    // pointer must not be used unchecked.
    const BillConfigData *config = Firm::billConfig(bill.typeId);
    const QString typeName = config ? config->typeName.value_or(QString()) : QString();
    left->addWidget(named(plainLabel(typeName, 13, st.text, QFont::Bold), QStringLiteral("goodsDetailRowType")));
    const auto leftLine = [&](const QString &text, const QString &name) {
        auto *label = named(new ElidedLabel(text), name);
        label->setFont(sysFont(12));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, st.secondaryText);
        label->setPalette(pal);
        left->addWidget(label);
    };
    leftLine(bill.tpName, QStringLiteral("goodsDetailRowPartner"));
    // An empty date is not given to the converter, and a text that cannot be read as a time is
    // shown as it came.
    leftLine(bill.date.isEmpty() ? QString() : timeStrToDate(bill.date).valueOr(bill.date),
             QStringLiteral("goodsDetailRowDate"));
    if (sale)
        leftLine(bill.summary, QStringLiteral("goodsDetailRowSummary"));
    line->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    // This stretch and the one after the last value centre the values vertically, whether there
    // are two on the purchase page or three on the sales page.
    right->addStretch(1);
    // Captions are translated in here, so callers pass the raw text; translating it before the
    // call would run it through tt() twice.
    const auto valueLine = [&](const QString &caption, const QString &value, const QString &name, QColor valueColour) {
        right->addWidget(
            named(new SuperRichText({MarkerText(kMark, RichTextStyle{13, int(QFont::Bold), valueColour})},
                                    tt(caption) + tt(QStringLiteral("：")) + kMark + value + kMark,
                                    SuperRichText::Options{.style = RichTextStyle{13, std::nullopt, st.text},
                                                           .textAlign = Qt::AlignRight,
                                                           .softWrap = false}),
                  name),
            0, Qt::AlignRight);
    };
    // A return comes with negative figures; its type name already tells the kind.
    valueLine(QStringLiteral("数量"), roundToQty(std::abs(bill.qty)), QStringLiteral("goodsDetailRowQty"), st.text);
    valueLine(QStringLiteral("金额"), !sale && !cost ? kMask : roundToCurrency(std::abs(bill.total)),
              QStringLiteral("goodsDetailRowTotal"), st.text);
    if (sale) {
        // Unlike quantity and amount, the profit keeps its sign, since a loss must be told from a
        // gain: 8 gets a plus, and 0 or a negative value goes to roundToCurrency without one.
        // Without the cost right the mask replaces sign and number together.
        const QString profit =
            cost ? (bill.profit > 0 ? QStringLiteral("+") : QString()) + roundToCurrency(bill.profit) : kMask;
        valueLine(QStringLiteral("利润"), profit, QStringLiteral("goodsDetailRowProfit"),
                  QColor::fromRgba(kGreenColour));
    }
    right->addStretch(1);
    line->addLayout(right);
    return card;
}
