/*
 * Shows how one goods' stock moved over a period: a head with photo and period picker, a card of
 * five figures, and a scrolling list of bills. The frame is built once per buildFrame call, while
 * loads only change m_totals, m_history and m_paging and leave it to redraw to bring the widgets
 * in line. A period change writes its bounds into the shared model's filter first, then asks for
 * the totals, then starts the history again. Each coroutine holds the model itself and tests a
 * QPointer to the page after its request, before it touches a member.
 */
#include "pages/report/goods/goods_jxc_info_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/user_rights.h"
#include "pages/report/customer/customer_card.h"
#include "pages/report/report_detail_parts.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/list/list_footer.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 12;
constexpr int kPhotoSize = 50;
constexpr double kRadius = 9;
constexpr int kHistoryGlyph = 0xE769; // bills
const QColor kHighlight = QColor::fromRgba(0xFFFB7135);
// Marks come in pairs around the styled part, so a caption or unit containing this character would
// shift the styling of the rest of the line.
const QString kMark = QStringLiteral("┋");

// Grey text whose "┋"-marked parts are bold in the orange highlight.
SuperRichText *markedLine(const QString &text, qreal size, const QColor &color, Qt::Alignment align, const char *name)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    o.textAlign = align;
    auto *line = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, kHighlight})}, text, o);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

// Quantities and amounts with "+" before positive values; negative ones keep their "-".
QString qtyText(double v, bool sign)
{
    return roundToQty(v, {.def = QStringLiteral("0"), .sign = sign});
}

// The amounts are stock values at cost: hidden from users without the cost right.
QString moneyText(double v, bool sign)
{
    // The mask replaces the whole text, so the sign of the amount is hidden along with its size.
    if (!UserRights::viewCostPrice())
        return QStringLiteral("***");
    return roundToCurrency(v, {.def = QStringLiteral("0"), .sign = sign});
}

// Adds from left to right through NumUtil::add and falls back to plain double addition for a step
// where that gives no value, so a sum always comes out.
double sumInOrder(std::initializer_list<double> values)
{
    double sum = 0;
    for (const double v : values)
        sum = NumUtil::add(sum, v).valueOr(sum + v);
    return sum;
}

} // namespace

// The argument is not looked at: opening by an untyped route argument always ends in this error.
Result<GoodsJxcInfoPage::Args> GoodsJxcInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the purchase-sale-stock detail is opened only with its record and statistics model")};
}

// The totals start as a copy of the opener's record, so the figures can be drawn before any
// request has been answered.
GoodsJxcInfoPage::GoodsJxcInfoPage(const Args &args) : m_args(args), m_totals(args.record)
{
    setObjectName(QStringLiteral("GoodsJxcInfoPage"));
    backgroundColor = currentTheme().general.scaffoldBackground;
    // The substitute model keeps m_args.model non-null, which changePeriod, loadHistory and
    // buildHeadRow rely on when they dereference it.
    ERP_ASSERT(m_args.model, m_args.model = std::make_shared<GoodsTotalModel>());
    // Nothing is fetched by scrolling before the first page is in.
    m_paging.noMore = true;
}

GoodsJxcInfoPage::~GoodsJxcInfoPage() = default;

// Sales are subtracted by being negative themselves: opening 10, purchases 5, sales -3, transfers
// 0 and adjustments 1 give 10 + 5 - 3 + 0 + 1 = 13.
double GoodsJxcInfoPage::closingQty(const GoodsJxcListData &t)
{
    return sumInOrder({t.upQty, t.purQty, t.saleQty, t.transQty, t.adjQty});
}

// Returns the bare amount whatever the user's rights; hiding it is left to moneyText at display
// time.
double GoodsJxcInfoPage::closingTotal(const GoodsJxcListData &t)
{
    return sumInOrder({t.upTotal, t.purTotal, t.saleTotal, t.transTotal, t.adjTotal});
}

// Only the history is requested here, because the totals for the opener's period came with the
// record.
QCoro::Task<void> GoodsJxcInfoPage::initData()
{
    co_await loadHistory(true);
}

// Serves both the reload and the next page; m_paging decides which page is due, whether an answer
// still counts and whether a reload was asked for in the meantime.
QCoro::Task<void> GoodsJxcInfoPage::loadHistory(bool reBuild)
{
    // No page means there is nothing to request now. A reload asked for during a running load is
    // not lost: that load picks it up through takeReset below.
    const std::optional<int> page = m_paging.start(reBuild);
    if (!page)
        co_return;
    // The old rows go only once a page has been granted, so a reload that has to wait leaves the
    // list as it is for now.
    if (reBuild)
        m_history.clear();
    // For a reload this draws the emptied list, which retires every old row. Without it, 30 new
    // rows arriving over 30 built ones would look unchanged in number to redraw, and 29 stale rows
    // would stay.
    redraw();
    const QPointer<GoodsJxcInfoPage> self(this);
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    const QList<GoodsJxcInfoData> rows =
        co_await model->getGoodsJxcHistory(m_args.record.goodsId.value_or(0), *page, kPageSize);
    // The page may have been destroyed during the request, so even m_paging is out of reach until
    // this test has passed.
    if (!self)
        co_return;
    // A failed page comes as no rows: the list ends there until the next period change.
    if (m_paging.arrived()) {
        m_paging.advance(int(rows.size()));
        m_history.append(rows);
    }
    // The waiting reload does its own drawing, so this load returns without redraw. Nothing of the
    // page is touched after the inner await, since the page may be gone by then too.
    if (m_paging.takeReset()) {
        co_await loadHistory(true);
        co_return;
    }
    redraw();
}

QCoro::Task<void> GoodsJxcInfoPage::changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    // "全部时间" gives no bounds: everything from 1900 up to now.
    m_args.model->drawerData->begDate = start ? *start : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    // An open end is fixed at the moment of the choice, so later pages of the history use the same
    // bound.
    m_args.model->drawerData->endDate = end ? *end : TimeUtils::now();
    // If period B is picked while the totals for A are still on their way, A's answer fails the
    // finish test below and changes neither the figures nor the history; B's answer does both.
    const int ticket = m_totalsLoad.start();
    const QPointer<GoodsJxcInfoPage> self(this);
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    const Json data = co_await model->getGoodsJxcListSum(m_args.record.goodsId);
    if (!self)
        co_return;
    // A later period asked again: its own answer is the one to show.
    if (!m_totalsLoad.finish(ticket))
        co_return;
    // A failed or unreadable answer shows zeros without a unit.
    Result<GoodsJxcListData> read = GoodsJxcListData::fromJson(data.is_object() ? data : Json::object());
    // The new totals must be stored before the history reload, whose redraw puts them on the card.
    // When a history load is still running, they appear once that load has ended and the waiting
    // reload begins.
    m_totals = read ? std::move(*read) : GoodsJxcListData{};
    co_await loadHistory(true);
}

void GoodsJxcInfoPage::openBill(int index)
{
    reportparts::openBillAt(m_history, index, [](const GoodsJxcInfoData &bill) {
        return BillListItem{bill.id.get(), bill.typeId.get()};
    });
}

QList<QWidget *> GoodsJxcInfoPage::historyRows() const
{
    return reportparts::layoutWidgets(m_rows);
}

QWidget *GoodsJxcInfoPage::title()
{
    const PageStyle &st = currentTheme().page;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *name = plainLabel(m_args.record.goodsName.value_or(QString()), st.titleSize, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("jxcTitleName"));
    column->addWidget(name);
    QLabel *caption = plainLabel(tt(QStringLiteral("进销存详情")), 12, st.secondaryText);
    caption->setObjectName(QStringLiteral("jxcTitleCaption"));
    column->addWidget(caption);
    return box;
}

void GoodsJxcInfoPage::buildFrame(bool again)
{
    // On a rebuild the old scroll bar is disconnected first, so that nothing it emits while the
    // frame is being deleted can reach listenScroll. Deleting the frame takes its child widgets
    // and layouts along; the members pointing at them are set again below.
    if (again) {
        disconnect(m_view->verticalScrollBar(), nullptr, this, nullptr);
        delete m_frame;
    }
    m_figures = nullptr;
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), false, 0));

    m_frame = new QWidget(this);
    m_parts = new QVBoxLayout(m_frame);
    m_parts->setContentsMargins(kSide, 0, kSide, 0);
    m_parts->setSpacing(10);
    m_parts->addWidget(buildHeadRow());
    // Kept as a member because redraw swaps this card for a new one at the same place in m_parts.
    m_figures = buildFigures();
    m_parts->addWidget(m_figures);
    m_parts->addWidget(buildHistoryHead());

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rows = reportparts::addHistoryList(column, m_endLine, QStringLiteral("jxcEndLine"));
    m_view = new MousePanScrollView(content);
    m_view->setObjectName(QStringLiteral("jxcHistory"));
    // Has to follow the construction of the view, because QScrollArea::setWidget turns this
    // property on and the content would then paint over the page background.
    content->setAutoFillBackground(false);
    reportparts::watchContent(m_view, this, [this] { listenScroll(); });
    // The stretch gives the list all the height left over, so the head and the figures stay in
    // place while only the bills scroll.
    m_parts->addWidget(m_view, 1);
    root->addWidget(m_frame, 1);
    // The new row layout is empty, so after a rebuild every bill already in m_history gets its row
    // again without a request.
    redraw();
}

QWidget *GoodsJxcInfoPage::buildHeadRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 0);
    line->setSpacing(10);
    const QString photo = m_args.record.photo.value_or(QString());
    if (!photo.isEmpty()) {
        LoadImageArgs a;
        a.path = photo;
        a.width = kPhotoSize;
        a.height = kPhotoSize;
        a.borderRadius = CornerRadii::all(kRadius);
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("jxcPhoto"));
        image->setFixedSize(kPhotoSize, kPhotoSize);
        line->addWidget(image, 0, Qt::AlignVCenter);
    }
    // The picker fills the rest of the row; before the page has its width, a phone's.
    const int room = (width() > 0 ? width() : 390) - 2 * kSide - (photo.isEmpty() ? 0 : kPhotoSize + line->spacing());
    DateScopeCombo::Params p;
    // Read from the shared filter, so a rebuilt head shows the period picked last and not the one
    // the page was opened with.
    p.start = m_args.model->drawerData->begDate;
    p.end = m_args.model->drawerData->endDate;
    p.type = TimeScopeType::scope;
    p.count = kPeriodCount;
    // At a width of 390 with a photo the room is 390 - 24 - (50 + 10) = 306, without one 366. At
    // 260 with a photo it would be 176, and the minimum of 200 applies.
    p.width = qMax(200, room);
    const QPointer<GoodsJxcInfoPage> self(this);
    p.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (self)
            self->changePeriod(std::move(start), std::move(end)); // not awaited
    };
    m_picker = new DateScopeCombo(std::move(p));
    m_picker->setObjectName(QStringLiteral("jxcPeriod"));
    line->addWidget(m_picker, 1, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// Makes a fresh card from m_totals on each call; no label is updated in place, so redraw needs no
// knowledge of the lines.
QWidget *GoodsJxcInfoPage::buildFigures()
{
    const PageStyle &st = currentTheme().page;
    const GoodsJxcListData &t = m_totals;
    const QString unit = t.unitName.value_or(QString());
    struct Figure
    {
        QString caption;
        double qty;
        double total;
        // True for movements, where a plus tells what came in; false for the two stock levels,
        // which are states and not changes.
        bool sign;
        const char *name;
    };
    const Figure figures[] = {
        {tt(QStringLiteral("上期库存")), t.upQty, t.upTotal, false, "jxcUp"},
        {tt(QStringLiteral("本期进货")), t.purQty, t.purTotal, true, "jxcPur"},
        {tt(QStringLiteral("本期销售")), t.saleQty, t.saleTotal, true, "jxcSale"},
        {tt(QStringLiteral("库存调整")), t.adjQty, t.adjTotal, true, "jxcAdj"},
        // Transfers have no line of their own; they count in the closing stock.
        {tt(QStringLiteral("期末库存")), closingQty(t), closingTotal(t), false, "jxcFinal"},
    };
    auto *card = new CustomerCard(CornerRadii::all(kRadius));
    card->setObjectName(QStringLiteral("jxcFigures"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    for (const Figure &f : figures) {
        // The unit stands inside the marks and is highlighted with its quantity; the amount has a
        // pair of marks of its own.
        const QString text = f.caption + QStringLiteral("  ") + kMark + qtyText(f.qty, f.sign) + unit + kMark +
                             QStringLiteral("  ") + kMark + moneyText(f.total, f.sign) + kMark;
        column->addWidget(markedLine(text, 14, st.secondaryText, Qt::AlignLeft, f.name));
    }
    return card;
}

QWidget *GoodsJxcInfoPage::buildHistoryHead()
{
    return reportparts::heading(tt(QStringLiteral("进销存历史")), kHistoryGlyph, QStringLiteral("jxcHistoryHead"));
}

QWidget *GoodsJxcInfoPage::buildHistoryRow(int index)
{
    const PageStyle &st = currentTheme().page;
    const GoodsJxcInfoData &bill = m_history.at(index);
    // The corners depend on the row's place and on the list's length, which is why the last row
    // has to be built again once more bills follow it.
    const CornerRadii radius = reportparts::rowRadii(index, int(m_history.size()), kRadius);
    const QPointer<GoodsJxcInfoPage> self(this);
    // Capturing the index is enough: further pages are only appended, so a row that stays keeps
    // its bill, and a reload retires all rows.
    auto *card = new CustomerCard(radius, [self, index] {
        if (self)
            self->openBill(index);
    });
    card->setObjectName(QStringLiteral("jxcRow"));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    // A bill type without a configuration leaves the type label empty; the rest of the row is
    // still shown.
    const BillConfigData *config = Firm::billConfig(bill.typeId.get());
    const QString typeName = config ? config->typeName.value_or(QString()) : QString();
    QLabel *type = plainLabel(typeName, 14, st.text, QFont::Bold);
    type->setObjectName(QStringLiteral("jxcRowType"));
    left->addWidget(type);
    const QString date = bill.date.value_or(QString());
    // A date that can't be converted is shown as the text received, a missing one as an empty
    // label.
    QLabel *day = plainLabel(date.isEmpty() ? QString() : timeStrToDate(date).valueOr(date), 12, st.secondaryText);
    day->setObjectName(QStringLiteral("jxcRowDate"));
    left->addWidget(day);
    QLabel *summary = plainLabel(bill.summary.value_or(QString()), 12, st.secondaryText);
    summary->setObjectName(QStringLiteral("jxcRowSummary"));
    // Ignoring the width hint keeps a long summary from widening the row and pushing the figures
    // out of view.
    summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->addWidget(summary);
    line->addLayout(left, 1);

    // The figures keep the sign the server gives them.
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    const auto valueLine = [&st](const QString &caption, const QString &value, const char *name) {
        SuperRichText::Options o;
        o.style = RichTextStyle{13, 400, st.text};
        o.textAlign = Qt::AlignRight;
        o.softWrap = false;
        auto *text = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})},
                                       caption + tt(QStringLiteral("：")) + kMark + value + kMark, o);
        text->setObjectName(QString::fromLatin1(name));
        return text;
    };
    // This stretch and the one after the two lines centre them vertically against the taller left
    // column.
    right->addStretch(1);
    right->addWidget(valueLine(tt(QStringLiteral("数量")), qtyText(bill.qty.value_or(0), true), "jxcRowQty"), 0,
                     Qt::AlignRight);
    right->addWidget(valueLine(tt(QStringLiteral("金额")), moneyText(bill.total.value_or(0), true), "jxcRowTotal"), 0,
                     Qt::AlignRight);
    right->addStretch(1);
    line->addLayout(right);
    return card;
}

void GoodsJxcInfoPage::listenScroll()
{
    // Scrolling can report the end many times over; the loading test keeps that to one request,
    // and noMore stops it after the last page.
    if (reportparts::atEnd(m_view) && !m_paging.loading && !m_paging.noMore)
        loadHistory(false); // not awaited
}

void GoodsJxcInfoPage::redraw()
{
    // A load can get here before there is a frame; the data then waits in the members until the
    // frame is built.
    if (!frameBuilt() || !m_parts)
        return;
    reportparts::replaceIn(m_parts, m_figures, buildFigures());

    // With 30 rows built and 60 bills fetched, from is 29: row 29 is built again for its corners
    // and rows 30 to 59 are added. With the history just cleared, 30 is more than 0 and from is 0.
    const int built = int(m_rows->count());
    const int from = built > m_history.size() || built == 0 ? 0 : built - 1;
    // Rows from `from` on are built anew: all after a reload, else the last one and the new ones.
    reportparts::retireFrom(m_rows, from);
    for (int i = from; i < m_history.size(); ++i)
        m_rows->addWidget(buildHistoryRow(i));
    m_endLine->setState(m_paging.noMore, !m_paging.noMore, int(m_history.size()));
}
