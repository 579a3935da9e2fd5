/*
 * Shows what one customer bought in a chosen period: summary figures, goods lines and a bill
 * history loaded page by page. loadData fetches the summary into m_summary and then starts
 * loadHistory, which fills m_history and is given redraw to show the outcome. Period changes and
 * refreshes go through both loaders, while scrolling asks only for further history. The period's
 * dates live in the CustTotalModel that the caller may share, so they have to be written there
 * before a load starts. buildFrame lays out empty placeholders, and redraw swaps in cards built
 * from the two data members.
 */
#include "pages/report/customer/cust_sale_info_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/cust_info_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/report/customer/customer_card.h"
#include "pages/report/report_detail_parts.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/media/load_image.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

using reportparts::heading;
using reportparts::replaceIn;

// Both colours are 0xAARRGGBB with a full alpha byte. buildHistoryHead reads them through
// QColor::fromRgba, which honours that byte, so a value written without the leading FF would give
// invisible text.
constexpr QRgb kSaleColour = 0xFFFB7135;
constexpr QRgb kBackColour = 0xFF59B21E;
constexpr int kSide = 12;
constexpr int kSummaryGlyph = 0xE6DB; // statistics
constexpr int kGoodsGlyph = 0xE779;   // goods
constexpr int kBillsGlyph = 0xE769;   // bills
// The same kind of code point as the glyphs above, only written in decimal: 59148 is 0xE70C.
constexpr int kArrowGlyph = 59148;

// Hands back the label it was given, so that a label can be created, named and added to a layout
// in one expression.
QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

// The object name goes on the value label, not on the cell, so a lookup by name finds the number
// itself. The cell has no parent yet; the layout that takes it gives it one.
QWidget *figure(const QString &value, const QString &caption, const QString &name)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *v = named(plainLabel(value, 16, currentTheme().page.text, QFont::Bold), name);
    v->setAlignment(Qt::AlignCenter);
    QLabel *c = plainLabel(caption, 12, currentTheme().page.secondaryText);
    c->setAlignment(Qt::AlignCenter);
    column->addWidget(v);
    column->addWidget(c);
    return cell;
}

} // namespace

Result<CustSaleInfoPage::Args> CustSaleInfoPage::Args::fromVariant(const QVariant &arguments)
{
    // An argument that is no map turns into an empty one here, and so ends in the error below.
    const QVariantMap map = arguments.toMap();
    bool ok = false;
    Args args;
    // ok becomes false when "tpId" is missing or can't be read as an integer, so an id of 0 that
    // was really passed is told apart from no id. "name" need only be present and may be empty;
    // "tel" and "img" may be left out and are then empty.
    args.tpId = map.value(QStringLiteral("tpId")).toLongLong(&ok);
    args.name = map.value(QStringLiteral("name")).toString();
    args.tel = map.value(QStringLiteral("tel")).toString();
    args.img = map.value(QStringLiteral("img")).toString();
    if (!ok || !map.contains(QStringLiteral("name")))
        return Error{QStringLiteral("a customer's sales take \"tpId\" and \"name\"")};
    // The caller's model, whose filter the page reports under; a fresh one (all time) otherwise.
    const QVariant model = map.value(QStringLiteral("model"));
    // The type has to match exactly, so a pointer to another model type is ignored. A null pointer
    // of the right type gets through here and is replaced just below.
    if (model.metaType() == QMetaType::fromType<std::shared_ptr<CustTotalModel>>())
        args.model = model.value<std::shared_ptr<CustTotalModel>>();
    if (!args.model)
        args.model = std::make_shared<CustTotalModel>();
    return args;
}

CustSaleInfoPage::CustSaleInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("CustSaleInfoPage"));
    // Args can also be filled in directly, without fromVariant. Later code uses m_args.model
    // without a null check, so the constructor makes sure there is one.
    if (!m_args.model)
        m_args.model = std::make_shared<CustTotalModel>();
    m_periods = DateScopeList(kPeriodCount);
    // Nothing is fetched by scrolling before the first page has come.
    m_paging.noMore = true;
    // Created once with the page as its parent, not in buildFrame, because it has to outlive a
    // frame that is deleted and built again.
    m_pageController = new PageController(0, this);
}

CustSaleInfoPage::~CustSaleInfoPage() = default;

QWidget *CustSaleInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("客户销售详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> CustSaleInfoPage::initData()
{
    co_await loadData();
}

QCoro::Task<void> CustSaleInfoPage::loadData()
{
    // Each call takes a new ticket, and finish tells after the wait whether it still counts. If
    // the user picks period A and then B, A's late answer is dropped and can't overwrite B's
    // figures.
    const int ticket = m_summaryLoad.start();
    // The page can be destroyed while the request is out. No member may be touched after the
    // co_await until this pointer has been checked.
    const QPointer<CustSaleInfoPage> self(this);
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    std::optional<CustSaleInfoData> answer = co_await model->getCustSaleInfo(m_args.tpId);
    if (!self)
        co_return;
    // A later period or refresh asked again: its own answer is the one to show.
    if (!m_summaryLoad.finish(ticket))
        co_return;
    // A failed summary reads as one of zeros without goods lines.
    m_summary = answer.value_or(CustSaleInfoData{});
    // Nothing is drawn here: the new summary appears through the redraw that loadHistory passes
    // on. The history is started after a failed summary too.
    loadHistory(true); // not awaited
}

QCoro::Task<void> CustSaleInfoPage::loadHistory(bool reBuild)
{
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    // The id and the model are copied into the fetching lambda, so that it reaches no member of
    // the page when it asks for a page of bills.
    const qint64 tpId = m_args.tpId;
    // reBuild is true for a new period, a refresh or a finished summary, and false only when
    // listenScroll wants the next page. m_paging and m_history are handed over together, as the
    // page count and the rows must keep describing the same list.
    co_await reportparts::loadBillPage<CustSaleHistoryData>(
        this, m_paging, m_history, reBuild,
        [model, tpId](int page) { return model->getCustSaleHistory(page, kPageSize, tpId); }, [this] { redraw(); });
}

// Runs when the picker reports a choice. The dates have to be in the model before the loads at the
// end, since the model carries the filter the requests are made under.
void CustSaleInfoPage::changePeriod(const DateScopeList &list, int index, TimeScopeType kind)
{
    m_periods = list;
    m_periodIndex = index;
    const DateScopeEntry entry = reportparts::periodAt(list, index);
    // For "all" both ends are cleared whatever the entry holds, which leaves the period open on
    // both sides. For other kinds the entry's own ends are taken, and either may be unset.
    m_args.model->drawerData->begDate = kind == TimeScopeType::all ? std::nullopt : entry.start;
    m_args.model->drawerData->endDate = kind == TimeScopeType::all ? std::nullopt : entry.end;
    // Kept with m_periodIndex so that buildFrame can put a rebuilt view back on the same period.
    m_kind = kind;
    // The view stands on the chosen period's page, also after a preset gave way to all time.
    reportparts::standOnPeriod(m_pages, kind, m_periodIndex);
    loadData();        // not awaited
    loadHistory(true); // not awaited
}

// Asks again under the dates already in the model; the chosen period stays as it is.
void CustSaleInfoPage::refresh()
{
    loadData();        // not awaited
    loadHistory(true); // not awaited
}

// Sorts the loaded goods lines in place, without a request. With totals 5, 9, 2 and m_ascending
// true the order becomes 2, 5, 9, and the next press gives 9, 5, 2.
void CustSaleInfoPage::sortByTotal()
{
    if (m_summary.detail) {
        const bool ascending = m_ascending;
        // A stable sort keeps lines with equal totals in their present order, so they don't jump
        // about among themselves.
        std::stable_sort(m_summary.detail->begin(), m_summary.detail->end(),
                         [ascending](const CustSaleInfoDataDetail &a, const CustSaleInfoDataDetail &b) {
                             return ascending ? a.total < b.total : a.total > b.total;
                         });
    }
    // The flag holds the direction of the next press, not the one now shown. It flips even when
    // there are no goods lines, and a new summary doesn't reset it.
    m_ascending = !m_ascending;
    redraw();
}

// The index is looked up in m_history at the time of the click. Only the bill's id and type id are
// passed on, not the whole history record.
void CustSaleInfoPage::openBill(int index)
{
    reportparts::openBillAt(m_history, index, [](const CustSaleHistoryData &bill) {
        return BillListItem{bill.id.get(), bill.typeId.get()};
    });
}

// Fetches the customer's full record first, because this page holds only id, name, phone and
// image. If the fetch yields nothing, or this page is gone by then, no page is opened.
QCoro::Task<void> CustSaleInfoPage::openCustomer()
{
    const QPointer<CustSaleInfoPage> self(this);
    std::optional<CustomerData> customer = co_await CustInfoModel::loadCustomerInfo(m_args.tpId);
    if (!self || !customer)
        co_return;
    CustomerInfoPage::Args args;
    args.customer = std::move(customer);
    (void)Routes::inst().to<CustomerInfoPage>(std::move(args)); // not awaited
}

QList<QWidget *> CustSaleInfoPage::historyRows() const
{
    return reportparts::layoutWidgets(m_rows);
}

void CustSaleInfoPage::buildFrame(bool again)
{
    if (again) {
        // The controller survives the frame, so it is detached before the view it works with is
        // deleted.
        m_pageController->detach();
        delete m_frame;
    }
    // These pointed into the deleted frame. They stay null until buildContent sets up new
    // placeholders.
    m_summaryCard = m_detailCard = m_historyHead = nullptr;
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCustomerCard());
    column->addWidget(buildPeriodRow());

    // One page per period, all showing the one content, which stands on the chosen period's page.
    m_pages = new PeriodPagesView(m_pageController, PeriodPagesView::Height::fillView);
    m_pages->setObjectName(QStringLiteral("custSalePages"));
    m_pages->setPageCount(kPeriodCount);
    // The cast is unchecked and relies on buildContent returning a MousePanScrollView; if that
    // changes, this line must change with it.
    m_content = static_cast<MousePanScrollView *>(buildContent());
    m_pages->setContent(m_content);
    reportparts::standOnPeriod(m_pages, m_kind, m_periodIndex);
    column->addWidget(m_pages, 1);
    root->addWidget(m_frame, 1);
    redraw();
}

QWidget *CustSaleInfoPage::buildCustomerCard()
{
    const PageStyle &st = currentTheme().page;
    const QPointer<CustSaleInfoPage> self(this);
    // The click handlers hold a QPointer rather than a bare this, so a click delivered after the
    // page has gone does nothing.
    auto *card = new CustomerCard(CornerRadii::all(9), [self] {
        if (self)
            self->openCustomer(); // not awaited
    });
    card->setObjectName(QStringLiteral("custSaleCustomer"));
    auto *outer = new QWidget;
    auto *margin = new QVBoxLayout(outer);
    // The bottom margin is 0 because the period row beneath brings 6 pixels of its own.
    margin->setContentsMargins(kSide, kSide, kSide, 0);
    margin->addWidget(card);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(10);
    // Without an image path no thumbnail is added, and the texts move to the left edge.
    if (!m_args.img.isEmpty()) {
        LoadImageArgs a;
        a.path = m_args.img;
        a.width = kThumbSize;
        a.height = kThumbSize;
        a.fit = ImageFit::cover;
        a.borderRadius = CornerRadii::all(9);
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("custSaleImage"));
        image->setFixedSize(kThumbSize, kThumbSize);
        line->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *name = named(plainLabel(m_args.name, 15, st.text, QFont::Bold), QStringLiteral("custSaleName"));
    name->setWordWrap(true);
    // Limits a wrapped name to two lines plus 2 pixels: with a line spacing of 20 the label gets
    // at most 42. Longer names are cut off.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name);
    texts->addWidget(
        named(plainLabel(tt(QStringLiteral("电话")) + tt(QStringLiteral("：")) + m_args.tel, 13, st.secondaryText),
              QStringLiteral("custSaleTel")));
    line->addLayout(texts, 1);
    auto *arrow = new QLabel(IconFont::glyph(kArrowGlyph));
    arrow->setFont(IconFont::font(16));
    line->addWidget(arrow, 0, Qt::AlignVCenter);
    // The member keeps the card itself, while the caller gets the outer widget that only adds the
    // margins.
    m_customerCard = card;
    return outer;
}

QWidget *CustSaleInfoPage::buildPeriodRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(kSide, 6, kSide, 6);
    line->setSpacing(6);
    line->addWidget(heading(tt(QStringLiteral("销售汇总")), kSummaryGlyph), 0);
    DateScopePageSelector::Params p;
    // buildFrame gives the same controller to m_pages, which ties the picker to the pages below
    // it.
    p.controller = m_pageController;
    // Taken from the model, so a filter set by the caller is what the picker starts from.
    p.start = m_args.model->drawerData->begDate;
    p.end = m_args.model->drawerData->endDate;
    p.type = TimeScopeType::all;
    p.count = kPeriodCount;
    p.visibleTitles = 3;
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    const QPointer<CustSaleInfoPage> self(this);
    p.onChange = [self](const DateScopeList &list, int index, TimeScopeType kind) {
        if (self)
            self->changePeriod(list, index, kind);
    };
    m_picker = new DateScopePageSelector(std::move(p));
    m_picker->setObjectName(QStringLiteral("custSalePeriod"));
    line->addWidget(m_picker, 1);
    return row;
}

QWidget *CustSaleInfoPage::buildContent()
{
    auto *body = new QWidget;
    m_parts = new QVBoxLayout(body);
    m_parts->setContentsMargins(kSide, 0, kSide, kSide);
    m_parts->setSpacing(10);
    // Empty for now: it holds the summary's place in m_parts until redraw replaces it. The detail
    // card and the history head start out the same way, so the order of the addWidget calls here
    // fixes the order on screen.
    m_summaryCard = new QWidget;
    m_parts->addWidget(m_summaryCard);

    ExButton::Params sort;
    sort.text = tt(QStringLiteral("排序金额"));
    sort.style = TextStyle{13, QFont::Normal, currentTheme().primary};
    sort.borderColor = currentTheme().primary;
    sort.padding = QMargins(10, 4, 10, 4);
    const QPointer<CustSaleInfoPage> self(this);
    sort.onPressed = [self] {
        if (self)
            self->sortByTotal();
    };
    m_sort = new ExButton(std::move(sort));
    m_sort->setObjectName(QStringLiteral("custSaleSort"));
    QWidget *detailHead = heading(tt(QStringLiteral("销售明细")), kGoodsGlyph);
    // Relies on heading using a QHBoxLayout, as buildHistoryHead does too. The button sits in the
    // heading, outside m_detailCard, so a redraw of the goods lines leaves it alone.
    static_cast<QHBoxLayout *>(detailHead->layout())->addWidget(m_sort);
    m_parts->addWidget(detailHead);
    m_detailCard = new QWidget;
    m_parts->addWidget(m_detailCard);
    m_historyHead = new QWidget;
    m_parts->addWidget(m_historyHead);

    m_rows = reportparts::addHistoryList(m_parts, m_endLine, QStringLiteral("custSaleEndLine"));

    auto *view = new MousePanScrollView(body);
    view->setObjectName(QStringLiteral("custSaleContent"));
    // The first callback follows scrolling and may fetch more bills; the second loads everything
    // anew.
    reportparts::watchContent(
        view, this, [this] { listenScroll(); }, [this] { refresh(); });
    return view;
}

void CustSaleInfoPage::listenScroll()
{
    if (reportparts::wantsNextPage(m_content, m_paging))
        loadHistory(false); // not awaited
}

void CustSaleInfoPage::redraw()
{
    // A load may finish before the frame exists. Its data then simply stays in the members, and a
    // later redraw shows it.
    if (!frameBuilt() || !m_parts)
        return;
    // The cards are built anew from the current data instead of being updated, so don't keep
    // pointers to labels inside them across a redraw.
    replaceIn(m_parts, m_summaryCard, buildSummaryCard());
    replaceIn(m_parts, m_detailCard, buildDetailCard());
    replaceIn(m_parts, m_historyHead, buildHistoryHead());
    reportparts::showBillRows(m_rows, m_endLine, m_paging, int(m_history.size()),
                              [this](int i) { return buildHistoryRow(i); });
}

QWidget *CustSaleInfoPage::buildSummaryCard()
{
    auto *card = new CustomerCard;
    card->setObjectName(QStringLiteral("custSaleSummary"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 14, 10, 14);
    column->setSpacing(14);
    auto *first = new QHBoxLayout;
    first->addWidget(
        figure(roundToQty(m_summary.saleQty), tt(QStringLiteral("销售数量")), QStringLiteral("custSaleSaleQty")), 1);
    first->addWidget(
        figure(roundToPrice(m_summary.price), tt(QStringLiteral("销售均价")), QStringLiteral("custSalePrice")), 1);
    first->addWidget(
        figure(roundToTotal(m_summary.saleTotal), tt(QStringLiteral("销售总额")), QStringLiteral("custSaleSaleTotal")),
        1);
    auto *second = new QHBoxLayout;
    // Return figures keep their sign here, unlike in the history rows, which show absolute values.
    second->addWidget(
        figure(roundToQty(m_summary.backQty), tt(QStringLiteral("退货数量")), QStringLiteral("custSaleBackQty")), 1);
    second->addWidget(
        figure(roundToTotal(m_summary.backTotal), tt(QStringLiteral("退货金额")), QStringLiteral("custSaleBackTotal")),
        1);
    // Takes the place of a third figure, so that the two return figures line up under the first
    // two of the row above.
    second->addStretch(1);
    column->addLayout(first);
    column->addLayout(second);
    return card;
}

QWidget *CustSaleInfoPage::buildDetailCard()
{
    // A missing list and an empty one look the same: a widget of no height. It can't be a null
    // pointer, because redraw needs a widget to put in the old card's place.
    if (!m_summary.detail || m_summary.detail->isEmpty()) {
        auto *none = new QWidget;
        none->setFixedHeight(0);
        return none;
    }
    const PageStyle &st = currentTheme().page;
    auto *card = new CustomerCard;
    card->setObjectName(QStringLiteral("custSaleDetail"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(0);
    // Lines appear in the order they were loaded until sortByTotal reorders them. as_const keeps
    // the loop from detaching, and so copying, a shared list.
    for (const CustSaleInfoDataDetail &d : std::as_const(*m_summary.detail)) {
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("custSaleGoods"));
        auto *line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 6, 0, 6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(named(plainLabel(d.goodsName, 14, st.text, QFont::Bold), QStringLiteral("custSaleGoodsName")));
        // Colour and size are added only when set: "500g", "Red" and "L" give "500g/Red/L", and
        // without a colour "500g/L".
        QString variant = d.specName;
        if (!d.colorName.isEmpty())
            variant += QStringLiteral("/") + d.colorName;
        if (!d.sizeName.isEmpty())
            variant += QStringLiteral("/") + d.sizeName;
        auto *below = new QHBoxLayout;
        below->setSpacing(8);
        QLabel *v = named(plainLabel(variant, 12, st.secondaryText), QStringLiteral("custSaleGoodsVariant"));
        // With the width hint ignored, a long variant can't push the quantity and the total out of
        // the card. The text is cut at 180 pixels, and the tooltip keeps it whole.
        v->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        v->setText(v->fontMetrics().elidedText(variant, Qt::ElideRight, 180));
        v->setToolTip(variant);
        below->addWidget(v, 1);
        below->addWidget(named(plainLabel(QStringLiteral("x ") + roundToQty(d.qty), 12, st.secondaryText),
                               QStringLiteral("custSaleGoodsQty")));
        texts->addLayout(below);
        line->addLayout(texts, 1);
        TotalText::Params tp;
        tp.total = d.total;
        tp.totalStyle = TextStyle{15, QFont::Bold, st.text};
        auto *total = new TotalText(std::move(tp));
        total->setObjectName(QStringLiteral("custSaleGoodsTotal"));
        line->addWidget(total, 0, Qt::AlignVCenter);
        column->addWidget(entry);
    }
    return card;
}

QWidget *CustSaleInfoPage::buildHistoryHead()
{
    const PageStyle &st = currentTheme().page;
    QWidget *head = heading(tt(QStringLiteral("销售历史")), kBillsGlyph);
    head->setObjectName(QStringLiteral("custSaleHistoryHead"));
    // A layout of its own with no spacing, so the pieces read as one sentence; the gaps come from
    // the spaces in the texts.
    auto *counts = new QHBoxLayout;
    counts->setSpacing(0);
    static_cast<QHBoxLayout *>(head->layout())->addLayout(counts);
    QHBoxLayout *line = counts;
    const auto text = [&st](const QString &t) { return plainLabel(t, 13, st.text); };
    line->addWidget(text(tt(QStringLiteral("销售")) + QStringLiteral(" ")));
    line->addWidget(named(plainLabel(numToStr(m_summary.saleCount), 13, QColor::fromRgba(kSaleColour), QFont::Bold),
                          QStringLiteral("custSaleCount")));
    line->addWidget(text(QStringLiteral(" ") + tt(QStringLiteral("笔"))));
    // With 12 sales and 3 returns the line reads "销售 12 笔 退 3 单"; without returns it ends after
    // "笔".
    if (m_summary.backCount > 0) {
        auto *back = new QWidget;
        back->setObjectName(QStringLiteral("custSaleBackPart"));
        auto *backLine = new QHBoxLayout(back);
        backLine->setContentsMargins(0, 0, 0, 0);
        backLine->setSpacing(0);
        backLine->addWidget(text(QStringLiteral(" ") + tt(QStringLiteral("退")) + QStringLiteral(" ")));
        backLine->addWidget(
            named(plainLabel(numToStr(m_summary.backCount), 13, QColor::fromRgba(kBackColour), QFont::Bold),
                  QStringLiteral("custSaleBackCount")));
        backLine->addWidget(text(QStringLiteral(" ") + tt(QStringLiteral("单"))));
        line->addWidget(back);
    }
    return head;
}

QWidget *CustSaleInfoPage::buildHistoryRow(int index)
{
    const PageStyle &st = currentTheme().page;
    // This reference is good only while the row is being built, as a later load may change the
    // list. The click handler therefore captures the index and not the bill.
    const CustSaleHistoryData &bill = m_history.at(index);
    // The corners depend on the number of rows as well as the index: row 19 is the last of 20 but
    // not of 40, so rows already shown need drawing again when a page is added.
    const CornerRadii radius = reportparts::rowRadii(index, int(m_history.size()), 9);
    const QPointer<CustSaleInfoPage> self(this);
    auto *card = new CustomerCard(radius, [self, index] {
        if (self)
            self->openBill(index);
    });
    card->setObjectName(QStringLiteral("custSaleRow"));
    card->setFixedHeight(kHistoryRowHeight);
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(10);
    line->addWidget(new BillTypeIcon({.typeId = bill.typeId.get(), .iconWidth = 36}), 0, Qt::AlignVCenter);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    const QString date = bill.date.value_or(QString());
    // A date that can't be parsed is shown as it came, and a missing one as empty text.
    left->addWidget(
        named(plainLabel(timeStrToDate(date).valueOr(date), 13, st.secondaryText), QStringLiteral("custSaleRowDate")));
    QLabel *summary =
        named(plainLabel(bill.summary.value_or(QString()), 12, st.secondaryText), QStringLiteral("custSaleRowSummary"));
    // As with the goods variant, a long summary must not widen the row and squeeze the figures on
    // the right.
    summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->addWidget(summary);
    line->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    // The caption is translated in here, so callers pass the untranslated text. The returned
    // layout has no parent until addLayout takes it over.
    const auto valueLine = [&st](const QString &caption, const QString &value, const QString &name) {
        auto *l = new QHBoxLayout;
        l->setSpacing(0);
        l->addStretch(1);
        l->addWidget(plainLabel(tt(caption) + tt(QStringLiteral("：")), 13, st.text));
        l->addWidget(named(plainLabel(value, 13, st.text, QFont::Bold), name));
        return l;
    };
    // Return bills come with negative figures; the badge already tells the kind.
    right->addLayout(valueLine(QStringLiteral("数量"), roundToQty(std::abs(bill.qty.value_or(0))),
                               QStringLiteral("custSaleRowQty")));
    // A total of -35 is formatted as 35, and a missing one as 0.
    right->addLayout(valueLine(QStringLiteral("金额"), roundToTotal(std::abs(bill.total.value_or(0))),
                               QStringLiteral("custSaleRowTotal")));
    line->addLayout(right);
    return card;
}
