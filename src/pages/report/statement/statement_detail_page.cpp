/*
 * Shows the statement of one account: four sums, the bills in groups and, if wanted, their lines.
 * A shared StatementModel holds the filters, flags, sums and bills; the controls write to it and
 * ask for a reload, and redraw() copies the outcome back into the widgets. The page's own loads
 * pass through runLoad(), which runs one at a time and remembers one waiting reload. The preview
 * and the export use the same model outside runLoad(), so their handlers wait for it to be idle
 * and bring the list up to date afterwards.
 */
#include "pages/report/statement/statement_detail_page.h"

#include "model/base_field.h"
#include "model/bill/bm.h"
#include "pages/report/statement/statement_preview_page.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/list_sheet.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

constexpr int kSearchGlyph = 59260;
constexpr int kSortGlyph = 0xE164;
constexpr int kDownGlyph = 0xE7F1;
constexpr int kUpGlyph = 0xE7F2;
constexpr int kTitleBarHeight = 50;
constexpr int kGoodsLineLimit = 99; // lines shown before the note that the rest are left out
// Put on both sides of a value in a text; MarkerText gives the part between two marks its own
// style, so they must come in pairs.
const QString kMark = QStringLiteral("┋");
// Read in the constructor and written by setSimpleMode(). Under another key the choice stored on
// the device would no longer be found and the mode would start switched off.
const QString kSimpleModeKey = QStringLiteral("statementSimpleMode");

// The look of the page, from the theme in force.
struct StatementLook
{
    QColor card, background, text, grey, lightGrey, orange, green, lightBlue, divider, primary;
    double radius = 10;
    int margin = 10;
    double amountSize = 15;
    double captionSize = 12;
    double smallSize = 11;
    double textSize = 13;

    // Reads the theme at each call, so widgets built after a change of theme get the new colours
    // while those already built keep theirs. Nothing here should be cached across a rebuild.
    static StatementLook current()
    {
        const ThemeData &t = currentTheme();
        StatementLook l;
        l.card = t.general.card;
        l.background = t.general.scaffoldBackground;
        l.text = t.components.textColor;
        l.grey = t.page.secondaryText;
        l.lightGrey = QColor::fromRgba(0xFFDDDDDD);
        l.orange = QColor::fromRgba(0xFFFF9800);
        l.green = QColor::fromRgba(0xFF4CAF50);
        l.lightBlue = QColor::fromRgba(0xFF03A9F4);
        l.divider = t.components.dividerLine;
        l.primary = t.primary;
        return l;
    }
    // A debt of exactly 0 counts as owed and is orange; only a negative one, where more was paid
    // than billed, is green.
    QColor debtColor(double debt) const { return debt >= 0 ? orange : green; }
};

// A debt with "+" before a value above 0, in the firm's total decimals.
QString signedTotal(double value)
{
    TotalOpts o;
    o.sign = true;
    return roundToTotal(value, o);
}

QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// An amount over its caption; the caption may be several labels side by side.
QWidget *figure(QLabel *amount, const QList<QLabel *> &captions, Qt::Alignment align)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(amount, 0, align);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->setContentsMargins(0, 0, 0, 0);
    for (QLabel *caption : captions)
        row->addWidget(caption);
    column->addLayout(row);
    // The caption row is a layout, not a widget, so its alignment can be set only once it is in
    // the column; without it the captions would not sit under the amount.
    column->setAlignment(row, align);
    return box;
}

QWidget *emptyCell()
{
    return new QWidget;
}

} // namespace

Result<StatementDetailPage::Args> StatementDetailPage::Args::fromVariant(const QVariant &arguments)
{
    // The route hands over a whole list row as a variant. Another type, or a row without an id, is
    // turned down here, so the value_or(0) for the id in the constructor matters only to callers
    // that build Args themselves.
    if (!arguments.canConvert<StatementListData>())
        return Error{QStringLiteral("the argument is no statement row")};
    Args args;
    args.data = arguments.value<StatementListData>();
    if (!args.data.id)
        return Error{QStringLiteral("the statement row has no id")};
    return args;
}

// The model is made here and held by shared pointer because the preview page is given the same
// object. The flags and titles must be in place before the first load and the first frame, which
// both read them.
StatementDetailPage::StatementDetailPage(const Args &args)
    : m_args(args),
      m_stm(std::make_shared<StatementModel>(args.data.id.value_or(0), args.data.name.value_or(QString())))
{
    setObjectName(QStringLiteral("statementDetailPage"));
    backgroundColor = currentTheme().general.scaffoldBackground;
    if (!args.data.email.isEmpty())
        m_stm->email = args.data.email;
    m_stm->simpleMode = Prefs::getInstance().getBool(kSimpleModeKey, false);
    // A row without a type becomes -1 and matches neither case, so the model keeps the titles it
    // was created with.
    const int type = int(args.data.type.value_or(-1));
    // The model keeps the words untranslated; they are translated where shown.
    if (type == 1) {
        m_stm->moneyTitle = QStringLiteral("收款");
        m_stm->totalTitle = QStringLiteral("应收");
    } else if (type == 0) {
        m_stm->moneyTitle = QStringLiteral("付款");
        m_stm->totalTitle = QStringLiteral("应付");
    }
}

// The child widgets are deleted by the base class, after the members of this class are gone but
// before Qt drops the connections to this object. A scroll signal sent in between would run
// listenScroll() on dead members, hence the explicit disconnect.
StatementDetailPage::~StatementDetailPage()
{
    // Nothing of the list may reach a page going away.
    if (m_list) {
        disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
        disconnect(m_list, nullptr, this, nullptr);
    }
}

QCoro::Task<void> StatementDetailPage::initData()
{
    co_await reload();
}

QCoro::Task<void> StatementDetailPage::reload(bool withDetail)
{
    co_await runLoad(true, withDetail);
}

QCoro::Task<void> StatementDetailPage::loadMore()
{
    // Scrolling calls this many times near the end of the list. A running load, a finished list or
    // a waiting reload makes the call do nothing; in the last case a further page would be thrown
    // away by the reload anyway.
    if (m_stm->loading || m_stm->noMore || m_reloadWanted)
        co_return;
    co_await runLoad(false, false);
}

// With refresh the list starts again at page 1, otherwise the next page is added. During a running
// load a refresh is only noted and a further page is dropped. The call that owns the running load
// starts the noted refresh when it ends, so callers must not expect the data to be there when
// their own call returns.
QCoro::Task<void> StatementDetailPage::runLoad(bool refresh, bool withDetail)
{
    if (m_stm->loading) {
        // The model takes one load at a time: the reload runs once this one has ended.
        if (refresh) {
            m_reloadWanted = true;
            // Several reloads asked for during one load become a single one, and it takes the
            // detail option if any of them did: first without, then with, gives with.
            m_wantedWithDetail = m_wantedWithDetail || withDetail;
        }
        co_return;
    }
    // Cleared before the load starts, so that a request made while it runs is noted afresh and not
    // wiped out at the end.
    if (refresh) {
        m_reloadWanted = false;
        m_wantedWithDetail = false;
    }
    // The model's detail flag is put into the options only when the caller asks for it; otherwise
    // the option keeps its default.
    StatementModel::LoadOptions options;
    if (withDetail)
        options.containDetail = m_stm->containDetail;
    // The old bills leave the screen at once on a refresh, so that rows of the previous filter
    // cannot be tapped while the new ones load.
    if (m_list && refresh)
        m_list->setItems({});
    // The closing line shows the loading state with the number of bills that stay: 0 on a refresh,
    // since the list was just emptied, or the count so far for a further page.
    if (m_endLine)
        m_endLine->setState(false, true, refresh ? 0 : int(m_stm->billList.size()));
    // The page can be closed during the load; after the co_await neither m_stm nor any other
    // member may be used before this check.
    const QPointer<StatementDetailPage> self(this);
    co_await m_stm->loadList(refresh, options);
    if (!self)
        co_return;
    // The answer just received belongs to settings that have changed since, so it is not drawn;
    // the waiting reload runs in its place and does the drawing.
    if (m_reloadWanted) {
        co_await runLoad(true, m_wantedWithDetail);
        co_return;
    }
    redraw();
}

QWidget *StatementDetailPage::title()
{
    const TextStyle style = currentTheme().components.appBarTitle;
    SuperRichText::Options o;
    o.style = RichTextStyle{style.size, int(QFont::Bold), style.color};
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    auto *text = new SuperRichText({}, m_stm->name + tt(QStringLiteral("对账单")), o);
    text->setObjectName(QStringLiteral("statementTitle"));
    return text;
}

QList<QWidget *> StatementDetailPage::buildHeaderActions()
{
    const StatementLook look = StatementLook::current();
    ExIconButton::Params p;
    p.icon = kSearchGlyph;
    p.iconSize = 20;
    p.text = plainLabel(m_stm->q, look.textSize, look.text);
    p.infoStyle = ButtonInfoStyle::RTI;
    // The button's callback holds a guarded pointer and not this, so a press that arrives once the
    // page is gone does nothing. The other callbacks of the page follow the same pattern.
    const QPointer<StatementDetailPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->search(); // not awaited
    };
    m_search = new ExIconButton(std::move(p));
    m_search->setObjectName(QStringLiteral("statementSearch"));
    return {m_search};
}

void StatementDetailPage::buildFrame(bool again)
{
    // On a rebuild the old list is cut off before its frame is deleted, since signals sent during
    // the deletion would reach the page while m_list still points at the dying list. The builders
    // below then replace every pointer into the old frame.
    if (again) {
        if (m_list) {
            disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
            disconnect(m_list, nullptr, this, nullptr);
        }
        delete m_frame;
    }
    const StatementLook look = StatementLook::current();
    auto *root = makeRootColumn();
    statepage::AppBar *bar = makeAppBar(title(), false, 0);
    bar->setFixedHeight(kTitleBarHeight);
    root->addWidget(bar);

    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSortRow());
    column->addWidget(buildSums());
    column->addWidget(buildChecks());

    ListFooterOptions fo;
    fo.style = TextStyle{currentTheme().page.endLineTextSize, QFont::Normal, look.grey};
    fo.height = 60;
    // Made before the list because it is handed over as the list's closing view; listenScroll()
    // asks the list whether that view has been built.
    m_endLine = new ListFooter(fo);
    m_endLine->setObjectName(QStringLiteral("statementEndLine"));
    const QPointer<StatementDetailPage> self(this);
    StatementBillList::Params lp;
    lp.items = m_stm->billList;
    // Bills without a key fall under the empty key, for which buildGroupHeader() gives no header.
    lp.groupBy = [](const StatementDetailDataBillList &bill) { return bill.groupKey.value_or(QString()); };
    lp.groupHeaderBuilder = [self](const StatementDetailDataBillList &bill) -> QWidget * {
        return self ? self->buildGroupHeader(bill) : nullptr;
    };
    lp.itemBuilder = [self](const StatementDetailDataBillList &bill, int index, GroupPosition position) -> QWidget * {
        return self ? self->buildBillCard(bill, index, position) : nullptr;
    };
    // Asked for again whenever the list needs one, so it follows the detail flag: with lines shown
    // the cards stand without a divider. Its side margins equal those of the bill cards, so that
    // the line and the cards of a group look like one surface.
    lp.separator = [self]() -> QWidget * {
        if (!self || self->m_stm->containDetail)
            return nullptr;
        // A divider inside the group's card: the card colour on both sides of the line.
        const StatementLook l = StatementLook::current();
        auto *box = new FlexList({.children = {makeLine(l.divider)},
                                  .axis = FlexAxis::column,
                                  .crossAxisAlignment = CrossAxisAlignment::stretch,
                                  .padding = QMargins(l.margin, 0, l.margin, 0),
                                  .margin = QMargins(l.margin, 0, l.margin, 0),
                                  .color = l.card});
        box->setObjectName(QStringLiteral("statementBillDivider"));
        return box;
    };
    lp.loadMoreWidget = m_endLine;
    m_list = new StatementBillList(std::move(lp));
    m_list->setObjectName(QStringLiteral("statementBills"));
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    // The pull has to reach the theme's threshold; a shorter one reloads nothing.
    connect(m_list, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= currentTheme().page.pullThreshold)
            reload(); // not awaited
    });
    column->addWidget(m_list, 1);
    column->addWidget(buildShareRow());
    root->addWidget(m_frame, 1);
    // The builders leave the sums empty and the visibility of the specification box open, so the
    // frame is complete only after this call. It comes last because redraw() uses the list, the
    // closing line and the boxes.
    redraw();
}

QWidget *StatementDetailPage::buildSortRow()
{
    const StatementLook look = StatementLook::current();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(look.margin, 5, look.margin, 0);
    line->setSpacing(0);
    ExIconButton::Params p;
    p.icon = kSortGlyph;
    p.iconSize = 18;
    p.text = sortLabel();
    p.infoStyle = ButtonInfoStyle::RTI;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QPointer<StatementDetailPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->openSortSheet(); // not awaited
    };
    m_sort = new ExIconButton(std::move(p));
    m_sort->setObjectName(QStringLiteral("statementSort"));
    line->addWidget(m_sort, 2, Qt::AlignLeft | Qt::AlignVCenter);

    // One missing end is enough to count as no limit: a start without an end is shown as the whole
    // time. redraw() applies the same test and both must agree, or it would rebuild the row each
    // time.
    const bool all = !m_stm->startDate || !m_stm->endDate;
    DateScopeCombo::Params dp;
    dp.start = m_stm->startDate;
    dp.end = m_stm->endDate;
    dp.type = all ? TimeScopeType::all : TimeScopeType::scope;
    // Three fifths of the width between the margins, but at least 220: a page 420 wide gives 400 *
    // 3 / 5 = 240, one 360 wide gives 204 and so 220. The width is that of the moment the row is
    // built.
    dp.width = qMax(220, (width() - 2 * look.margin) * 3 / 5);
    dp.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (self)
            self->choosePeriod(std::move(start), std::move(end));
    };
    m_period = new DateScopeCombo(std::move(dp));
    m_period->setObjectName(QStringLiteral("statementPeriod"));
    line->addWidget(m_period, 3, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// Makes a new label at each call, as the sort button is given a fresh widget whenever its text
// changes. An option without a title gives an empty label.
QWidget *StatementDetailPage::sortLabel() const
{
    const StatementLook look = StatementLook::current();
    const Json &option = m_stm->sortList.value(m_stm->sortIndex);
    auto *label = plainLabel(QString::fromStdString(option.value("title", std::string())), look.textSize, look.text);
    label->setObjectName(QStringLiteral("statementSortTitle"));
    return label;
}

QWidget *StatementDetailPage::buildSums()
{
    const StatementLook look = StatementLook::current();
    // The labels of an earlier frame are deleted with it; their pointers must go from the lists
    // too, or redraw() would write to them.
    m_sumAmounts.clear();
    m_sumCaptions.clear();
    const QString current = tt(QStringLiteral("本期")) + QStringLiteral(" ");
    // The order is fixed: redraw() fills the amounts by position with the previous debt, the
    // period's total, the period's money and the current debt. A caption moved here needs its
    // value moved there.
    const QStringList captions{tt(QStringLiteral("上期欠款")), current + tt(m_stm->totalTitle),
                               current + tt(m_stm->moneyTitle), tt(QStringLiteral("累计欠款"))};
    QList<QWidget *> cells;
    for (int i = 0; i < captions.size(); ++i) {
        // The last figure, the accumulated debt, is the one set in orange and bold.
        const bool debt = i == 3;
        QLabel *amount = named(plainLabel(QString(), look.amountSize, debt ? look.orange : look.text,
                                          debt ? QFont::Bold : QFont::DemiBold),
                               "statementSumAmount");
        QLabel *caption = named(plainLabel(captions[i], look.captionSize, look.grey), "statementSumCaption");
        m_sumAmounts << amount;
        m_sumCaptions << caption;
        cells << figure(amount, {caption}, Qt::AlignHCenter);
    }
    auto *card = new FlexList({.children = cells,
                               .padding = QMargins(5, 12, 5, 12),
                               .margin = QMargins(look.margin, 5, look.margin, 5),
                               .color = look.card,
                               .borderRadius = CornerRadii::all(look.radius),
                               .flexes = {1},
                               .aligns = {1}});
    card->setObjectName(QStringLiteral("statementSums"));
    return card;
}

QWidget *StatementDetailPage::buildChecks()
{
    const StatementLook look = StatementLook::current();
    const QPointer<StatementDetailPage> self(this);
    // Builds one box from what differs between the three. Capturing by reference is fine as the
    // lambda is used only within this method; the callbacks passed in outlive it and capture the
    // guarded pointer by value.
    const auto box = [&](const QString &text, const char *name, bool value, std::function<void(bool)> changed,
                         std::optional<QString> tooltip) {
        ExCheckBox::Params p;
        p.title = plainLabel(text, look.textSize, look.text);
        p.value = value;
        p.onChanged = std::move(changed);
        p.tooltip = std::move(tooltip);
        auto *b = new ExCheckBox(std::move(p));
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_simpleBox = box(
        tt(QStringLiteral("简洁")), "statementSimple", m_stm->simpleMode,
        [self](bool on) {
            if (self)
                self->setSimpleMode(on);
        },
        tt(QStringLiteral("简洁模式下，不显示收付款单，显示核销金额和最终欠款")));
    m_detailBox = box(
        tt(QStringLiteral("明细")), "statementDetail", m_stm->containDetail,
        [self](bool on) {
            if (self)
                self->setDetail(on);
        },
        std::nullopt);
    m_specBox = box(
        tt(QStringLiteral("规格")), "statementSpec", m_stm->hasSpec,
        [self](bool on) {
            if (self)
                self->setSpec(on);
        },
        std::nullopt);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(look.margin, 0, look.margin, 0);
    line->setSpacing(5);
    line->addStretch(1);
    line->addWidget(m_simpleBox);
    line->addWidget(m_detailBox);
    line->addWidget(m_specBox);
    return row;
}

QWidget *StatementDetailPage::buildShareRow()
{
    const StatementLook look = StatementLook::current();
    const QPointer<StatementDetailPage> self(this);
    // Emptied first for the same reason as the sums: the buttons of an earlier frame no longer
    // exist.
    m_shareButtons.clear();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(look.margin, 5, look.margin, 10);
    line->setSpacing(look.margin);
    const auto add = [&](const QString &text, const char *name, std::function<void()> pressed) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{look.textSize, QFont::Bold, Qt::white};
        p.color = look.primary;
        p.borderColor = Qt::transparent;
        p.height = 40;
        p.radius = 20;
        p.onPressed = std::move(pressed);
        auto *button = new ExButton(std::move(p));
        button->setObjectName(QString::fromLatin1(name));
        line->addWidget(button, 1);
        m_shareButtons << button;
    };
    add(tt(QStringLiteral("分享对账单")), "statementShareImage", [self] {
        if (self)
            self->sharePreview(); // not awaited
    });
    add(tt(QStringLiteral("分享excel")), "statementShareExcel", [self] {
        if (self)
            self->shareExcel(); // not awaited
    });
    add(tt(QStringLiteral("分享小程序")), "statementShareWechat", [self] {
        if (self)
            self->shareWechat(); // not awaited
    });
    return row;
}

void StatementDetailPage::redraw()
{
    // Loads can end before the frame is there, and the state then stays in the model until
    // buildFrame() calls this again at its end.
    if (!frameBuilt() || !m_list)
        return;
    const StatementLook look = StatementLook::current();
    if (m_search)
        m_search->setText(plainLabel(m_stm->q, look.textSize, look.text));
    if (m_sort)
        m_sort->setText(sortLabel());

    // The period shown follows the model's, which an export moves to the dates of its bills.
    const bool all = !m_stm->startDate || !m_stm->endDate;
    // For a limited period the dates are compared, not the kind of period, so a preset whose dates
    // equal the model's stays as chosen. Without a limit the combo has to stand on "all".
    const bool shown = all ? m_period->timeType() == TimeScopeType::all
                           : m_period->timeType() != TimeScopeType::all && m_period->start() == m_stm->startDate &&
                                 m_period->end() == m_stm->endDate;
    if (!shown) {
        // The combo is replaced together with its whole row rather than changed. buildSortRow()
        // points m_period and m_sort at the new widgets, so the old row has to be fetched before
        // that call.
        QWidget *sortRow = m_period->parentWidget();
        QWidget *fresh = buildSortRow();
        if (auto *column = qobject_cast<QVBoxLayout *>(m_frame->layout())) {
            delete column->replaceWidget(sortRow, fresh); // the old row's layout item is the caller's
            // The old row is out of the layout but still a child of the frame; it is hidden at
            // once and deleted later, so that code of its widgets that may still be running
            // finishes on live objects.
            sortRow->hide();
            sortRow->deleteLater();
        }
    }

    // Same order as the captions in buildSums().
    const QList<double> sums{m_stm->prevDebt, m_stm->currTotal, m_stm->currMoney, m_stm->currDebt};
    for (int i = 0; i < m_sumAmounts.size() && i < sums.size(); ++i)
        m_sumAmounts[i]->setText(roundToCurrency(sums[i]));
    m_simpleBox->setValue(m_stm->simpleMode);
    m_detailBox->setValue(m_stm->containDetail);
    m_specBox->setValue(m_stm->hasSpec);
    // The specification is part of the goods lines, so its box appears only while those are shown;
    // its value is kept in the model while it is hidden.
    m_specBox->setVisible(m_stm->containDetail);
    m_list->setItems(m_stm->billList);
    m_endLine->setState(m_stm->noMore, m_stm->loading, int(m_stm->billList.size()));
}

void StatementDetailPage::listenScroll()
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    // The end counts once the closing view is built: the heights of rows not shown yet are guesses.
    if (bar->value() >= bar->maximum() && m_list->endBuilt())
        loadMore(); // not awaited
}

QCoro::Task<void> StatementDetailPage::search()
{
    InputDialogArgs args;
    args.iniValue = m_stm->q;
    args.maxLength = 50;
    const QString heading = m_stm->containDetail ? tt(QStringLiteral("输入单号、备注、货号名称等查找"))
                                                 : tt(QStringLiteral("请输入单号，备注，往来单位名等查找"));
    const QPointer<StatementDetailPage> self(this);
    const std::optional<QString> text = co_await showInputDialog(heading, std::move(args));
    // Only a cancelled dialog ends here. An empty text is an answer and sets the search to empty.
    if (!self || !text)
        co_return;
    // The button takes the new text before the reload, as redraw() would show it only after the
    // answer has come.
    m_stm->q = *text;
    if (m_search)
        m_search->setText(plainLabel(m_stm->q, StatementLook::current().textSize, StatementLook::current().text));
    co_await reload();
}

QWidget *StatementDetailPage::buildSortItem(int index) const
{
    const StatementLook look = StatementLook::current();
    const Json &option = m_stm->sortList.value(index);
    const bool current = index == m_stm->sortIndex;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("statementSortItem"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 8, 15, 8);
    line->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(named(plainLabel(QString::fromStdString(option.value("title", std::string())), look.textSize,
                                      current ? look.orange : look.text, QFont::Bold),
                           "statementSortItemTitle"));
    texts->addWidget(
        plainLabel(QString::fromStdString(option.value("tips", std::string())), look.captionSize, look.grey));
    line->addLayout(texts, 1);
    line->addWidget(plainLabel(tt(QStringLiteral("点击反序")), look.captionSize, look.grey));
    ExIconButton::Params arrow;
    // Only the option in force can point up, and only when sorted ascending; the others show a
    // pale arrow down whatever the direction is.
    arrow.icon = current && m_stm->sortAsc ? kUpGlyph : kDownGlyph;
    arrow.iconSize = 18;
    arrow.color = current ? look.orange : look.lightGrey;
    auto *glyph = new ExIconButton(std::move(arrow));
    glyph->setObjectName(QStringLiteral("statementSortItemArrow"));
    // The arrow is a button by type but only decoration here; letting the mouse through makes a
    // tap on it count as a tap on the row.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(glyph);
    return item;
}

QCoro::Task<void> StatementDetailPage::openSortSheet()
{
    const QPointer<StatementDetailPage> self(this);
    ListSheetArgs args;
    args.offsetHeight = getOffsetHeight(m_sort).value_or(0);
    args.backColor = StatementLook::current().background;
    args.itemCount = int(m_stm->sortList.size());
    // The sheet can outlive the page and still ask for rows; it then gets a blank widget instead
    // of a null pointer.
    args.builder = [self](int index) -> QWidget * { return self ? self->buildSortItem(index) : new QWidget; };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    // Closing the sheet without a choice changes nothing and loads nothing. The index is checked
    // before it reaches the model, which uses it to find the option.
    if (!self || !chosen || *chosen < 0 || *chosen >= m_stm->sortList.size())
        co_return;
    m_stm->setSortType(*chosen);
    if (m_sort)
        m_sort->setText(sortLabel());
    co_await reload();
}

// Takes both ends as the combo gives them, empty ones included; the page treats a period with
// either end empty as unlimited.
void StatementDetailPage::choosePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    m_stm->startDate = std::move(start);
    m_stm->endDate = std::move(end);
    reload(); // not awaited
}

void StatementDetailPage::setSimpleMode(bool on)
{
    m_stm->simpleMode = on;
    // Of the three boxes only this one is remembered between visits; detail and specification
    // start from the model's own values.
    Prefs::getInstance().putBool(kSimpleModeKey, on);
    m_simpleBox->setValue(on);
    reload(); // not awaited
}

void StatementDetailPage::setDetail(bool on)
{
    m_stm->containDetail = on;
    m_detailBox->setValue(on);
    // Shown or hidden at once and not only in redraw(), so that the box follows the click while
    // the load is still running.
    m_specBox->setVisible(on);
    reload(on); // not awaited
}

void StatementDetailPage::setSpec(bool on)
{
    m_stm->hasSpec = on;
    m_specBox->setValue(on);
    // The current detail flag goes along, so that a change of specification does not lose the
    // detail option of the request.
    reload(m_stm->containDetail); // not awaited
}

QCoro::Task<void> StatementDetailPage::sharePreview()
{
    ToastHost::showWidget(new LoadingDialog(tt(QStringLiteral("正在加载历史数据..."))), ToastPosition::Center,
                          1000 * 1000, true, ToastAnimation::Fade);
    // The preview may stay open for long, so the page is checked again after it and once more
    // through the result of untilModelIdle().
    const QPointer<StatementDetailPage> self(this);
    co_await StatementPreviewPage::open(m_stm);
    // The preview left its own first page in the model, or is still loading it when closed early:
    // the list starts again from page 1 once that load has ended, so that no bill shows twice.
    if (!self || !co_await untilModelIdle())
        co_return;
    co_await reload();
}

// Looks every 20 ms until no load runs and tells whether the page still exists; on false the
// caller must leave without touching a member. On true the caller should start its work without
// waiting for anything else first, since a new load could begin in between.
QCoro::Task<bool> StatementDetailPage::untilModelIdle()
{
    const QPointer<StatementDetailPage> self(this);
    // The model tells nobody when a load ends; such a wait is rare and short.
    while (m_stm->loading) {
        // The loop condition reads m_stm, a member, so the page has to be checked after each sleep
        // and before the next round.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (!self)
            co_return false;
    }
    co_return true;
}

QCoro::Task<void> StatementDetailPage::shareExcel()
{
    const QPointer<StatementDetailPage> self(this);
    // The export reloads every bill; asked during a load, the model would refuse that reload and
    // the sheet would hold only what had arrived.
    if (!co_await untilModelIdle())
        co_return;
    co_await m_stm->exportExcel();
    if (!self)
        co_return;
    // The export does not go through runLoad(), so a reload asked for during it has no one to
    // start it; that is done here. Otherwise the bills, sums and period the export left in the
    // model are drawn.
    if (m_reloadWanted)
        co_await reload(m_wantedWithDetail);
    else
        redraw();
}

QCoro::Task<void> StatementDetailPage::shareWechat()
{
    co_await m_stm->shareWechat();
}

void StatementDetailPage::openBill(int index)
{
    // The index was fixed when the card was built, and the model may hold fewer bills by the time
    // of the click, for instance during a reload.
    if (index < 0 || index >= m_stm->billList.size())
        return;
    const StatementDetailDataBillList &bill = m_stm->billList.at(index);
    if (!bill.id)
        return;
    // Bills without an id are left out of the run: from the ids 7, none, 9 it becomes 7, 9. The
    // order is that of the list, so stepping on the bill page follows what is seen here.
    BillList following;
    for (const StatementDetailDataBillList &b : std::as_const(m_stm->billList))
        if (b.id)
            following.append(BillListItem{*b.id, b.typeId.optional().value_or(0)});
    openBillFromPage(bill.typeId.optional().value_or(0), *bill.id, following);
}

// The sums of the whole group are carried by the bill passed in, so nothing is added up here and
// the figures do not depend on how many of the group's bills are loaded.
QWidget *StatementDetailPage::buildGroupHeader(const StatementDetailDataBillList &bill) const
{
    const QString label = bill.groupKey.value_or(QString());
    if (label.isEmpty())
        return nullptr;
    const StatementLook look = StatementLook::current();
    const double total = bill.sumFinalTotal.value_or(0.0);
    const double cash = bill.sumCashMoney.value_or(0.0);
    // Total less money: 100 billed and 130 received give -30, shown in green; 100 and 40 give 60,
    // shown as +60 in orange.
    const double debt = total - cash;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("statementGroupHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(look.margin + 5, 12, look.margin + 5, 6);
    column->setSpacing(4);
    column->addWidget(named(plainLabel(label, look.textSize + 1, look.text, QFont::Bold), "statementGroupLabel"));
    auto *line = new QHBoxLayout;
    line->setSpacing(5);
    // Only weight and colour are set; the size is left open and comes from the style of the text
    // around it.
    const RichTextStyle marked{std::nullopt, int(QFont::Bold), look.text};
    auto *sums =
        new SuperRichText({MarkerText(kMark, marked)},
                          tt(QStringLiteral("金额")) + tt(QStringLiteral("：")) + kMark + roundToTotal(total) + kMark +
                              QStringLiteral("  ") + tt(m_stm->moneyTitle) + tt(QStringLiteral("：")) + kMark +
                              roundToTotal(cash) + kMark,
                          SuperRichText::Options{.style = RichTextStyle{look.captionSize, std::nullopt, look.grey}});
    sums->setObjectName(QStringLiteral("statementGroupSums"));
    line->addWidget(sums, 1);
    line->addWidget(plainLabel(tt(QStringLiteral("欠款")) + tt(QStringLiteral("：")), look.captionSize, look.grey));
    line->addWidget(named(plainLabel(signedTotal(debt), look.captionSize + 1, look.debtColor(debt), QFont::Bold),
                          "statementGroupDebt"));
    column->addLayout(line);
    return header;
}

QWidget *StatementDetailPage::buildBillCard(const StatementDetailDataBillList &bill, int index, GroupPosition position)
{
    const StatementLook look = StatementLook::current();
    const qint64 typeId = bill.typeId.optional().value_or(0);
    // A settled bill is toned down: its type and figures are grey and in normal weight instead of
    // bold.
    const bool settled = bill.billSettle == 2;
    const TextStyle figureStyle = settled ? TextStyle{look.amountSize - 1, QFont::Normal, look.grey}
                                          : TextStyle{look.amountSize - 1, QFont::Bold, look.text};

    // 1: the type with its caption, code and date, comment and summary.
    auto *first = new QWidget;
    auto *firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    firstColumn->setSpacing(3);
    BillTypeIcon::Params ip;
    ip.typeId = typeId;
    ip.showName = true;
    ip.style =
        settled ? TextStyle{look.textSize, QFont::Normal, look.grey} : TextStyle{look.textSize, QFont::Bold, look.text};
    auto *icon = new BillTypeIcon(ip);
    icon->setObjectName(QStringLiteral("statementBillType"));
    firstColumn->addWidget(icon, 0, Qt::AlignLeft);
    firstColumn->addWidget(
        named(plainLabel(bill.code.value_or(QString()) + QStringLiteral("\n") + bill.date, look.smallSize, look.grey),
              "statementBillCode"));
    for (const QString &note : {bill.comment, bill.summary})
        if (!note.isEmpty()) {
            QLabel *l = named(plainLabel(note, look.smallSize, look.text), "statementBillNote");
            l->setWordWrap(true);
            firstColumn->addWidget(l);
        }

    // 2: the amount.
    QWidget *second = nullptr;
    // A total of 0 leaves the cell empty, as for a bill that only moves money.
    if (bill.finalTotal != 0) {
        QLabel *amount =
            named(plainLabel(roundToTotal(bill.finalTotal), figureStyle.size, figureStyle.color, figureStyle.weight),
                  "statementBillTotal");
        second =
            figure(amount, {plainLabel(tt(QStringLiteral("金额")), look.captionSize, look.grey)}, Qt::AlignHCenter);
    }

    // 3: the money paid and written off.
    QWidget *third = nullptr;
    // Each part is tested by itself, not their sum, so 100 paid and -100 written off still show a
    // 0 with both captions. With 300 paid and 50 written off the cell shows 350 over both words.
    if (bill.cashMoney != 0 || bill.writeMoney != 0) {
        QLabel *amount = named(plainLabel(roundToTotal(bill.cashMoney + bill.writeMoney), figureStyle.size,
                                          figureStyle.color, figureStyle.weight),
                               "statementBillMoney");
        QList<QLabel *> captions;
        if (bill.cashMoney != 0)
            captions << named(plainLabel(tt(m_stm->moneyTitle), look.captionSize, look.grey),
                              "statementBillMoneyCaption");
        if (bill.writeMoney != 0)
            captions << named(plainLabel(tt(QStringLiteral("核销")), look.captionSize, look.grey),
                              "statementBillMoneyCaption");
        third = figure(amount, captions, Qt::AlignHCenter);
    }

    // 4: the debt, or how far a settled goods bill is settled.
    QWidget *fourth = nullptr;
    // A settled bill shows the name of its settlement state in place of a debt, except for types
    // 13 and 14, which show the amount in either case.
    if (!settled || typeId == 13 || typeId == 14) {
        // The amount written off counts only in simple mode: with a total of 500, 300 paid and 50
        // written off the debt is 150 there and 200 otherwise.
        const double debt = bill.finalTotal - bill.cashMoney - (m_stm->simpleMode ? bill.writeMoney : 0.0);
        QLabel *amount = named(plainLabel(signedTotal(debt), figureStyle.size, look.debtColor(debt), QFont::Bold),
                               "statementBillDebt");
        fourth = figure(amount, {plainLabel(tt(QStringLiteral("欠款")), look.captionSize, look.grey)}, Qt::AlignRight);
    } else {
        fourth =
            named(plainLabel(billSettleName(typeId, bill.billSettle), look.textSize, look.grey), "statementBillDebt");
    }

    // An empty cell holds the place of a figure that is not shown.
    if (!second)
        second = emptyCell();
    if (!third)
        third = emptyCell();
    QList<QWidget *> rows;
    // Four children in fixed shares of 4, 3, 3 and 3. buildGoodsLine() uses the same shares and
    // alignments, so that the lines stand in columns under the bill's figures; change both
    // together.
    auto *main = new FlexList({.children = {first, second, third, fourth},
                               .crossAxisAlignment = CrossAxisAlignment::start,
                               .flexes = {4, 3, 3, 3},
                               .aligns = {0, 1, 1, 2}});
    rows << main;
    if (m_stm->containDetail) {
        for (int i = 0; i < bill.detail.size(); ++i) {
            if (i == kGoodsLineLimit) {
                rows << named(plainLabel(tt(QStringLiteral("本单明细达到100行,超出部分已省略...")), look.smallSize,
                                         look.lightBlue),
                              "statementLinesCut");
                break;
            }
            rows << buildGoodsLine(bill, bill.detail.at(i));
        }
    }

    CornerRadii radius;
    // Only the outer corners of a group are rounded, so its cards join into one; a card in the
    // middle keeps the default radius.
    switch (position) {
    case GroupPosition::ALL:
        radius = CornerRadii::all(look.radius);
        break;
    case GroupPosition::TOP:
        radius = CornerRadii::top(look.radius);
        break;
    case GroupPosition::BOTTOM:
        radius = CornerRadii::bottom(look.radius);
        break;
    case GroupPosition::CENTER:
        break;
    }
    auto *card = new FlexList({.children = rows,
                               .axis = FlexAxis::column,
                               .crossAxisAlignment = CrossAxisAlignment::stretch,
                               .padding = QMargins(look.margin, look.margin, look.margin, look.margin),
                               .color = look.card,
                               .borderRadius = radius});
    card->setObjectName(QStringLiteral("statementBillCard"));
    card->boxLayout()->setSpacing(6);
    // The card sits inside a transparent button that makes the whole of it clickable; the side
    // margins belong to the button's layout, so they are outside the coloured card.
    auto *button = new statepage::RowButton(card, Qt::transparent);
    button->setObjectName(QStringLiteral("statementBill"));
    button->layout()->setContentsMargins(look.margin, 0, look.margin, 0);
    const QPointer<StatementDetailPage> self(this);
    // The position is captured, not the bill, because the bill reference need not live until the
    // click. openBill() checks it against the list of that moment.
    connect(button, &statepage::RowButton::clicked, this, [self, index] {
        if (self) {
            self->openBill(index);
        }
    });
    return button;
}

QWidget *StatementDetailPage::buildGoodsLine(const StatementDetailDataBillList &bill,
                                             const StatementDetailDataBillListDetail &line) const
{
    const StatementLook look = StatementLook::current();
    const qint64 typeId = bill.typeId.optional().value_or(0);
    const bool money = BT::isFinanceBill(typeId);

    QString text;
    // A line of a finance bill has no goods, so just its name is shown, without code or
    // specification.
    if (money) {
        text = line.name;
    } else {
        // The order of code and name follows the firm-wide field setting, so the lines read as
        // goods do elsewhere.
        text = BaseField::codeBeforeName() ? line.code + line.name : line.name + line.code;
        if (m_stm->hasSpec)
            text += QStringLiteral(" ") + line.specName;
    }
    SuperRichText::Options to;
    to.style = RichTextStyle{look.captionSize, std::nullopt, look.grey};
    to.maxLines = 4;
    to.overflow = TextOverflow::Ellipsis;
    auto *first = new SuperRichText({}, text, to);
    first->setObjectName(QStringLiteral("statementLineText"));

    const double qty = line.qty.value_or(0.0);
    QWidget *second = nullptr;
    // Quantity and price appear only for goods with a quantity: 3 at a price of 25 reads as 3 x
    // 25, with both numbers in bold.
    if (qty != 0 && !money) {
        const RichTextStyle strong{std::nullopt, int(QFont::Bold), look.text};
        auto *qtyText = new SuperRichText(
            {MarkerText(kMark, strong)},
            kMark + roundToQty(qty) + kMark + QStringLiteral(" x ") + kMark + roundToPrice(line.price) + kMark,
            SuperRichText::Options{.style = RichTextStyle{look.captionSize, std::nullopt, look.grey},
                                   .textAlign = Qt::AlignHCenter});
        qtyText->setObjectName(QStringLiteral("statementLineQty"));
        second = qtyText;
    }

    const double cash = line.cash.value_or(0.0);
    // A zero is left blank in both money columns, so only lines that carry money or debt show a
    // figure.
    TotalOpts blank;
    blank.emptyZero = true;
    QLabel *third = named(plainLabel(roundToTotal(cash, blank), look.captionSize, look.grey), "statementLineCash");

    // For types 3 and 6 a line with a quantity has no debt of its own and the column stays blank.
    // In the other cases a line total of 80 with 30 paid gives 50; a missing total or payment
    // counts as 0.
    const bool noDebt = (typeId == 3 || typeId == 6) && qty != 0;
    const double debt = noDebt ? 0.0 : line.total.value_or(0.0) - cash;
    QLabel *fourth =
        named(plainLabel(roundToTotal(debt, blank), look.captionSize, look.debtColor(debt)), "statementLineDebt");

    // The row must have its four children for the shares and alignments below to fall on the right
    // columns.
    if (!second)
        second = emptyCell();
    auto *row = new FlexList({.children = {first, second, third, fourth},
                              .crossAxisAlignment = CrossAxisAlignment::start,
                              .flexes = {4, 3, 3, 3},
                              .aligns = {0, 1, 1, 2}});
    row->setObjectName(QStringLiteral("statementLine"));
    return row;
}
