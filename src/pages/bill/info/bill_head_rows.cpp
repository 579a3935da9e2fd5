/*
 * Builds the head rows of a bill (customer, supplier, warehouse, owner, shop, date and the status
 * flag), each a view over one shared BM. The rows redraw when a provider signals a change: the
 * customer row listens to the body and the bill itself, the others to the head provider. A choice
 * goes the other way: it is written into the bill first, and then the row refreshes itself or
 * notifies the providers so that the rest of the page follows. Editing hangs on status 0 in the
 * partner and date rows. Several handlers are coroutines that outlive a single event, so they take
 * a life watch or a QPointer before waiting and stop afterwards if the row has gone.
 */
#include "pages/bill/info/bill_head_rows.h"

#include "entity/report/statement_list_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/cust_info_model.h"
#include "model/firm.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "model/tp_model.h"
#include "model/warehouse_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/rebuy_button.h"
#include "pages/report/statement/statement_detail_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/bill/cash_or_pay_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/paint/top_float_flag.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kGap = 10;
constexpr int kChooserGlyph = 59148;
// The list starts this far below the row's top-left corner.
constexpr int kListOffset = 80;

// An empty fixed-height spacer. The customer row shows it in place of the summary line, while the
// supplier row puts it under everything.
QWidget *gap(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("headGap"));
    w->setFixedHeight(kGap);
    return w;
}

// The summary line of a partner row: the summary (a tap opens the statement) and, at its right,
// the place of the partner button.
QWidget *makeSummaryLine(const BM &bm, bool customer, std::function<void()> onTap, SuperRichText **text,
                         QWidget **buttonSlot, QWidget *parent)
{
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("partnerSummaryLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 6);
    row->setSpacing(6);
    // The tap area is the parent of the text, and the text lets mouse events through, so a tap on
    // the words lands here and runs onTap.
    auto *box = new BillHeadTapArea(std::move(onTap), line);
    box->setObjectName(QStringLiteral("partnerSummaryBox"));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    SuperRichText::Options o;
    o.style = RichTextStyle{style.smallSize, 400, style.grey};
    o.softWrap = true;
    // Each marker character in the summary text switches a style on and off around a value: the
    // first changes only the colour, the second, used for the debt, sets weight and colour.
    const QList<MarkerText> marks{
        MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, std::nullopt, style.text}),
        MarkerText(QStringLiteral("‡"), RichTextStyle{std::nullopt, 700, style.debt})};
    *text = new SuperRichText(marks, partnerSummaryText(bm, customer), o, box);
    (*text)->setObjectName(QStringLiteral("partnerSummary"));
    (*text)->setAttribute(Qt::WA_TransparentForMouseEvents);
    boxRow->addWidget(*text, 1);
    row->addWidget(box, 1);
    // The receipt or payment shortcut and "调单" take this place once they are built.
    *buttonSlot = new QWidget(line);
    (*buttonSlot)->setObjectName(QStringLiteral("partnerButtonSlot"));
    (*buttonSlot)->setProperty("partnerButton", int(partnerButton(bm)));
    row->addWidget(*buttonSlot, 0, Qt::AlignVCenter);
    return line;
}

// Puts the button the bill's partner line ends with into its place.
void fillPartnerButton(QWidget *slot, BM &bm, BillHeadProvider *head, BillBodyProvider *body,
                       BillFooterProvider *footer)
{
    // A null slot means there is no summary line to fill. Otherwise the slot must be fresh, as a
    // widget takes only one layout; both callers pass the slot that makeSummaryLine has just made.
    if (!slot)
        return;
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, 0, 0);
    switch (partnerButton(bm)) {
    case PartnerButton::CashOrPay:
        row->addWidget(new CashOrPayButton(bm, slot));
        break;
    case PartnerButton::Rebuy:
        row->addWidget(new RebuyButton(bm, head, body, footer, slot));
        break;
    // The slot stays in the line with an empty layout, so the summary simply gets the remaining
    // width.
    case PartnerButton::None:
        break;
    }
}

// The parent may be null: the customer row makes its title that way and hands it to the selector
// through the parameters.
QLabel *rowTitle(const QString &text, QWidget *parent)
{
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    QLabel *l = plainLabel(text, style.titleSize, style.grey);
    l->setParent(parent);
    l->setObjectName(QStringLiteral("headRowTitle"));
    l->setWordWrap(true); // a title longer than its share of a head row takes two lines
    return l;
}

// Works on a copy of the label's palette and replaces only the text role, so the other colours
// stay as they were.
void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// The partner's own type wins; only when it has none does the row's side decide, 1 for a customer
// and 0 for a supplier.
StatementDetailPage::Args statementArgs(const TpData &tp, bool customer)
{
    StatementDetailPage::Args args;
    args.data.id = tp.id;
    args.data.name = tp.name;
    args.data.type = tp.type.value_or(customer ? 1 : 0);
    return args;
}

// Adapts a loader that returns a plain list to the optional list the selectors expect. The result
// is engaged even for an empty list, so "nothing found" does not look like a missing result. The
// task is taken by value and so lives in the coroutine's frame during the wait.
template <class T> QCoro::Task<std::optional<QList<T>>> someOf(QCoro::Task<QList<T>> task)
{
    co_return co_await std::move(task);
}
} // namespace

// Without account data the two counts are blank and the three amounts are a formatted zero, so the
// sentence keeps its shape. Only the payment total changes sign for a supplier: a stored -250 is
// shown as 250, while the debt is shown with the sign it has.
QString partnerSummaryText(const BM &bm, bool customer)
{
    const std::optional<AcntTotalData> &acnt = bm.tpAccount;
    // A supplier's payments are stored as negative amounts; shown as paid.
    const double acntTotal = acnt ? (customer ? acnt->acntTotal : -acnt->acntTotal) : 0.0;
    // The order must match the placeholders in both texts below: number of bills, their total,
    // number of payments, their total, debt.
    const QStringList args{acnt ? QString::number(acnt->billCount) : QString(),
                           roundToCurrency(acnt ? acnt->billTotal : 0.0),
                           acnt ? QString::number(acnt->acntCount) : QString(), roundToCurrency(acntTotal),
                           roundToCurrency(acnt ? acnt->debt : 0.0)};
    return customer ? ttArgs(QStringLiteral("历史交易 ┋%s┋ 单 ┋%s┋\n收款 ┋%s┋ 笔 ┋%s┋，欠款 ‡%s‡"), args)
                    : ttArgs(QStringLiteral("历史交易 ┋%s┋ 单 ┋%s┋\n付款 ┋%s┋ 笔 ┋%s┋，欠款 ‡%s‡"), args);
}

// Picks by the bill's stage. A trade bill with a status other than 0 gets CashOrPay, saved or not.
// A saved bill still at status 0 gets None. An unsaved one at status 0 gets Rebuy, provided that
// it is a trade bill and has a partner. Bills that are not trade bills get None throughout.
PartnerButton partnerButton(const BM &bm)
{
    if (bm.isSaved || bm.status != 0)
        return BT::isTradeBill(bm.typeId) && bm.status != 0 ? PartnerButton::CashOrPay : PartnerButton::None;
    // "调单" draws nothing beyond the trade bills or without a partner.
    return BT::isTradeBill(bm.typeId) && bm.customer.id ? PartnerButton::Rebuy : PartnerButton::None;
}

// A bill type without a configuration counts as not showing the debt. The lookup uses constFind,
// so asking about an unknown type adds no entry to the list.
bool showsPartnerSummary(qint64 billType)
{
    const auto cfg = Firm::billConfigList.constFind(billType);
    return cfg != Firm::billConfigList.cend() && cfg->showDebt;
}

// --- BillHeadCustomer -----------------------------------------------------------------------

BillHeadCustomer::BillHeadCustomer(BM &bm, BillBodyProvider &body, QWidget *parent, BillFooterProvider *footer,
                                   BillHeadProvider *head)
    : QWidget(parent), m_bm(bm), m_body(body), m_footer(footer), m_head(head)
{
    setObjectName(QStringLiteral("BillHeadCustomer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    PartnerPickList::Params lp;
    lp.onPick = [this](TpData tp) { pick(std::move(tp)); };
    // The list must exist before placeBelow() runs, because that method reads the list's
    // visibility. It starts hidden and stays one object for the life of the row, which is how its
    // last search survives closing.
    m_list = new PartnerPickList(std::move(lp), this);
    m_list->hide();
    // placeField() inserts at index 0 and placeBelow() appends, so the column reads field, list,
    // then summary or gap.
    placeField();
    m_column->addWidget(m_list);
    placeBelow();
    // Both sources lead to the same sync(), which therefore has to be cheap and harmless when
    // nothing relevant has changed.
    connect(&m_body, &ChangeNotifier::changed, this, [this] { sync(); });
    connect(m_bm.notifier(), &BillNotifier::changed, this, [this] { sync(); });
}

BillHeadCustomer::~BillHeadCustomer() = default;

// The field is built with its editability, colour and callbacks fixed, so it is replaced only when
// the bill moves to or from status 0. In other cases just the title is rewritten, which keeps the
// focus and the typed text during a sync.
void BillHeadCustomer::placeField()
{
    const bool editable = m_bm.status == 0;
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    const bool has = m_bm.customer.id.has_value();
    const QString titleText =
        tt(QStringLiteral("客户")) +
        (has ? QStringLiteral("（") + tt(QStringLiteral("查看详情")) + QStringLiteral("）") : QString());
    if (m_field && editable == m_fieldEditable) {
        m_title->setText(titleText);
        return;
    }
    BillHeadListSelector::Params p;
    // The title is renewed together with the field, so the shortcut above writes to the label now
    // on screen.
    m_title = rowTitle(titleText, nullptr);
    p.title = m_title;
    p.hint = tt(QStringLiteral("请点击输入/选择"));
    p.billType = m_bm.typeId;
    p.selectorTitle = tt(QStringLiteral("客户"));
    p.initialText = m_bm.customer.name.value_or(QString());
    p.editable = editable;
    p.textColor = editable ? style.accent : style.text;
    p.onTap = [this] { openList(); };
    p.onChanged = [this](const QString &text) { typed(text); };
    p.onPicked = [this](const TpData &tp) { changePartner(tp); };
    p.onBack = [this] { return closeList(); };
    auto *field = new BillHeadListSelector(std::move(p), this);
    if (m_field) {
        // replaceWidget() hands back the old layout item, which belongs to the caller and is
        // deleted here. The old field itself goes later, since this may run inside one of its own
        // callbacks.
        delete m_column->replaceWidget(m_field, field);
        m_field->hide();
        m_field->deleteLater();
    } else {
        m_column->insertWidget(0, field);
    }
    m_field = field;
    m_fieldEditable = editable;
}

void BillHeadCustomer::placeBelow()
{
    // The row syncs on every notice of the body and the bill, a typed quantity among them: the
    // line under it is built anew only when what it shows changed.
    const bool summary = m_bm.customer.id && showsPartnerSummary(m_bm.typeId);
    // The key gathers what decides the look of the line. The separator keeps neighbouring values
    // apart: without it type 1 with status 23 and type 12 with status 3 would both read "123". An
    // empty key stands for the gap.
    const QString key = summary ? QStringList{QString::number(m_bm.customer.id.value_or(0)),
                                              QString::number(m_bm.typeId),
                                              QString::number(m_bm.status),
                                              QString::number(int(m_bm.isSaved)),
                                              QString::number(int(partnerButton(m_bm))),
                                              partnerSummaryText(m_bm, true)}
                                      .join(QChar(0x1f))
                                : QString();
    // m_below is tested as well because the gap's key is empty, just like the key before the first
    // build. Even when nothing is rebuilt, the visibility still has to follow the list.
    if (m_below && key == m_belowKey) {
        m_below->setVisible(!m_list->isVisible());
        return;
    }
    m_belowKey = key;
    if (m_below) {
        m_column->removeWidget(m_below);
        m_below->hide();
        m_below->deleteLater();
    }
    // These point into the old line, which is about to be deleted, and they stay null when a gap
    // is built instead.
    m_summaryLine = nullptr;
    m_summary = nullptr;
    m_buttonSlot = nullptr;
    if (m_bm.customer.id && showsPartnerSummary(m_bm.typeId)) {
        m_below = m_summaryLine = makeSummaryLine(
            m_bm, true, [this] { openStatement(); }, &m_summary, &m_buttonSlot, this);
        fillPartnerButton(m_buttonSlot, m_bm, m_head, &m_body, m_footer);
    } else
        m_below = gap(this);
    m_column->addWidget(m_below);
    // While the list is open it replaces everything under the row.
    m_below->setVisible(!m_list->isVisible());
}

bool BillHeadCustomer::listOpen() const
{
    // Asks relative to this row rather than with isVisible(), so an opened list counts as open
    // even while the page around the row is hidden.
    return m_list->isVisibleTo(this);
}

// Brings the row in line with the bill. The order matters: placeField() may replace m_field, which
// the next steps use, and placeBelow() comes last because it reads whether the list is still
// showing.
void BillHeadCustomer::sync()
{
    placeField();
    // The open state is shared through expandTp in the bill. When other code clears the flag, the
    // row notices it here and closes its list.
    if (listOpen() && !m_bm.expandTp) {
        m_list->hide();
        m_field->dropFocus();
    }
    const QString name = m_bm.customer.name.value_or(QString());
    // While the field has the focus its text belongs to the user. Writing the bill's name then
    // would wipe out a search being typed, as every notice of the body ends up here.
    if (!m_field->fieldHasFocus() && m_field->text() != name)
        m_field->setText(name);
    placeBelow();
}

void BillHeadCustomer::openList()
{
    if (m_bm.status != 0)
        return;
    // The last search stays, though the field is emptied for typing.
    m_field->setText(QString());
    // The list is given its origin in window coordinates: a row whose corner is at (0, 120) in the
    // window yields (0, 200).
    m_list->setOrigin(mapTo(window(), QPoint(0, 0)) + QPoint(0, kListOffset));
    m_list->show();
    m_below->hide();
    m_list->reload(m_list->search(), false);
    // The flag must be set before the notice goes out, since sync() hides an open list whenever
    // the flag is false.
    m_bm.expandTp = true;
    m_body.notifyListeners();
}

// Runs for each change of the text and also opens the list if typing began without a tap on the
// field.
void BillHeadCustomer::typed(const QString &text)
{
    if (m_bm.status != 0)
        return;
    // Remembers the state before the flag is set, so the body is notified only when the list opens
    // and not again for every further character.
    const bool wasOpen = m_bm.expandTp;
    m_bm.expandTp = true;
    m_list->show();
    m_below->hide();
    m_list->reload(text, true);
    if (!wasOpen)
        m_body.notifyListeners();
}

// Also serves as the field's back handler. True means that there was something to close, false
// that the list was already shut; either a visible list or a set flag is enough to go on.
bool BillHeadCustomer::closeList()
{
    if (!listOpen() && !m_bm.expandTp)
        return false;
    m_bm.expandTp = false;
    m_list->hide();
    m_field->dropFocus();
    m_body.notifyListeners();
    return true;
}

// Takes the choice from the list. The list closes before any waiting starts, so it does not stay
// open during the request.
QCoro::Task<void> BillHeadCustomer::pick(TpData tp)
{
    const Alive alive = m_life.watch();
    closeList();
    if (!tp.id) {
        // A placeholder: the customer is created by its name first.
        const std::optional<qint64> id = co_await TpModel::addTp(tp.name.value_or(QString()));
        if (!alive)
            co_return;
        // The customer could not be created. The bill is still unchanged, so sync() puts its
        // present partner's name back unless the field has the focus.
        if (!id) {
            sync();
            co_return;
        }
        // The fresh customer has only a name so far; it gets its new id and the firm's default
        // price level, or no level if the firm has none.
        tp.id = id;
        tp.levelId = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id.optional() : std::nullopt;
    }
    co_await changePartner(std::move(tp));
}

QCoro::Task<void> BillHeadCustomer::changePartner(TpData tp)
{
    const Alive alive = m_life.watch();
    // Choosing the present partner changes nothing in the bill, but opening the list emptied the
    // field, so sync() is still needed to restore the name. Two absent ids compare equal and end
    // here too.
    if (tp.id == m_bm.customer.id) {
        sync();
        co_return;
    }
    BM *bm = &m_bm;
    // The row and the bill can go away independently during the wait, so each has its own watch
    // and both are checked before a member is touched.
    const Alive bmAlive = m_bm.alive();
    co_await bm->changeTp(std::move(tp));
    if (!alive || !bmAlive)
        co_return;
    // Set directly because sync() skips a field that has the focus, and the new partner's name
    // should appear even then.
    m_field->setText(m_bm.customer.name.value_or(QString()));
    m_body.notifyListeners();
    sync();
}

// Only the left button is accepted; a press of another button is passed on to the parent widget.
void BillHeadCustomer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->setAccepted(m_pressed);
}

void BillHeadCustomer::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs the press and the release inside this row. Dragging out before letting go
    // cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        openDetails();
}

// Loads the full customer record first, as the bill holds only partner data. Nothing opens if
// there is no partner, if the record does not come back, or if the row has gone meanwhile.
QCoro::Task<void> BillHeadCustomer::openDetails()
{
    const Alive alive = m_life.watch();
    if (!m_bm.customer.id)
        co_return;
    std::optional<CustomerData> customer = co_await CustInfoModel::loadCustomerInfo(*m_bm.customer.id);
    if (!alive || !customer)
        co_return;
    CustomerInfoPage::Args args;
    args.customer = std::move(customer);
    Routes::inst().to<CustomerInfoPage>(std::move(args)); // not awaited
}

void BillHeadCustomer::openStatement()
{
    if (!m_bm.customer.id)
        return;
    Routes::inst().to<StatementDetailPage>(statementArgs(m_bm.customer, true)); // not awaited
}

// --- BillHeadSupplier -----------------------------------------------------------------------

BillHeadSupplier::BillHeadSupplier(BM &bm, BillHeadProvider &head, QWidget *parent, BillBodyProvider *body,
                                   BillFooterProvider *footer)
    : QWidget(parent), m_bm(bm), m_head(head), m_body(body), m_footer(footer)
{
    setObjectName(QStringLiteral("BillHeadSupplier"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Changing the partner ends in a notice of the head, so this connection is also what redraws
    // the row after its own choice.
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

// Empties the column and builds it again on every notice. There is no typed text or focus to
// preserve here, unlike in the customer row.
void BillHeadSupplier::refresh()
{
    // takeAt() only detaches the item: the item is deleted at once, its widget is hidden and
    // deleted later. Hiding keeps old and new rows from showing together, and the delay lets a
    // handler still running in the old widget finish.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_summaryLine = nullptr;
    m_summary = nullptr;
    m_buttonSlot = nullptr;
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    const bool editable = m_bm.status == 0;
    const bool has = m_bm.customer.id.has_value();

    m_column->addWidget(rowTitle(tt(QStringLiteral("供应商")), this));
    auto *box = new BillHeadTapArea([this] { openSelector(); }, this);
    box->setObjectName(QStringLiteral("supplierValue"));
    box->setTapEnabled(editable);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(4);
    m_value = new ElidedLabel(has ? m_bm.customer.name.value_or(QString()) : tt(QStringLiteral("点击选择")), box);
    m_value->setObjectName(QStringLiteral("headRowValue"));
    m_value->setFont(sysFont(style.valueSize, has ? QFont::Bold : QFont::Normal));
    // Light grey marks the prompt shown without a partner, whatever the status. A chosen name is
    // in the accent colour while it can be changed and in the plain text colour afterwards.
    setLabelColor(m_value, !has ? style.lightGrey : editable ? style.accent : style.text);
    line->addWidget(m_value, 1);
    if (editable) {
        QLabel *arrow = plainLabel(IconFont::glyph(kChooserGlyph), 20, style.grey);
        arrow->setFont(IconFont::font(20));
        arrow->setObjectName(QStringLiteral("headChooserArrow"));
        line->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    m_valueBox = box;
    m_column->addWidget(box);

    if (has && showsPartnerSummary(m_bm.typeId)) {
        m_summaryLine = makeSummaryLine(
            m_bm, false, [this] { openStatement(); }, &m_summary, &m_buttonSlot, this);
        fillPartnerButton(m_buttonSlot, m_bm, &m_head, m_body, m_footer);
        m_column->addWidget(m_summaryLine);
    }
    m_column->addWidget(gap(this));
}

// The status is tested again here although the tap area is disabled for other statuses. Leaving
// the selector without a choice leaves the bill as it is.
QCoro::Task<void> BillHeadSupplier::openSelector()
{
    const Alive alive = m_life.watch();
    if (m_bm.status != 0)
        co_return;
    const std::optional<TpData> picked = co_await selectSupplierPage();
    if (!alive || !picked)
        co_return;
    co_await changePartner(*picked);
}

QCoro::Task<void> BillHeadSupplier::changePartner(TpData tp)
{
    const Alive alive = m_life.watch();
    if (tp.id == m_bm.customer.id)
        co_return;
    co_await m_bm.changeTp(std::move(tp));
    if (!alive)
        co_return;
    // The notice reaches refresh() through the connection made in the constructor, so the row
    // needs no call of its own.
    m_head.notifyListeners();
}

void BillHeadSupplier::openStatement()
{
    if (!m_bm.customer.id)
        return;
    Routes::inst().to<StatementDetailPage>(statementArgs(m_bm.customer, false)); // not awaited
}

// --- BillHeadWarehouse ----------------------------------------------------------------------

BillHeadWarehouse::BillHeadWarehouse(BM &bm, BillHeadProvider &head, bool target, QWidget *parent,
                                     BillBodyProvider *body)
    : QWidget(parent), m_bm(bm), m_head(head), m_target(target), m_body(body)
{
    setObjectName(target ? QStringLiteral("BillHeadWarehouseEx") : QStringLiteral("BillHeadWarehouse"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BillHeadBottomSelector<WhseData>::Params p;
    p.title = BT::stockTypeName(bm.typeId, target);
    p.loader = [target](int page, int pageSize, QString search) {
        WarehouseModel::ListArgs args;
        args.page = page;
        args.pageSize = pageSize;
        args.q = std::move(search);
        // The target warehouse is not limited by the user's warehouse rights.
        args.skipPower = target;
        return WarehouseModel::tryLoadList(std::move(args));
    };
    // The pick callback is held by the selector's parameters and may come after a redraw has
    // deleted this row; the QPointer turns such a late pick into nothing.
    const QPointer<BillHeadWarehouse> self(this);
    p.onPick = [self](const WhseData &whse) {
        if (self)
            self->choose(whse);
    };
    p.onAdd = []() -> QCoro::Task<QList<WhseData>> {
        const QVariant saved = co_await Routes::inst().to<WarehouseInfoPage>({});
        // Waits for the page to close. Leaving it without saving gives a value that is no
        // warehouse, and the empty list then says that nothing was added.
        if (!saved.canConvert<WhseData>())
            co_return QList<WhseData>();
        co_return QList<WhseData>{saved.value<WhseData>()};
    };
    p.onEdit = [](WhseData whse) -> QCoro::Task<std::optional<WhseData>> {
        WarehouseInfoPage::Args args;
        args.whse = whse;
        const QVariant saved = co_await Routes::inst().to<WarehouseInfoPage>(std::move(args));
        // Without a saved result the entry goes back as it was, so a cancelled edit does not drop
        // it from the list.
        co_return saved.canConvert<WhseData>() ? saved.value<WhseData>() : whse;
    };
    m_selector = new BillHeadBottomSelector<WhseData>(std::move(p), bm, this);
    m_selector->setObjectName(QStringLiteral("headWarehouseSelector"));
    column->addWidget(m_selector);
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void BillHeadWarehouse::refresh()
{
    // The same widget serves both warehouses, and m_target alone decides which one is read. One
    // without an id is treated as not chosen.
    const WhseData &whse = m_target ? m_bm.warehouseEx() : m_bm.warehouse();
    m_selector->setCurrent(whse.id ? std::optional<WhseData>(whse) : std::nullopt);
}

QCoro::Task<void> BillHeadWarehouse::choose(WhseData whse)
{
    const Alive alive = m_life.watch();
    BM *bm = &m_bm;
    // Taken before the wait, because afterwards neither the row nor the bill can be assumed to
    // exist.
    const Alive bmAlive = m_bm.alive();
    if (m_target)
        bm->setWarehouseEx(whse);
    else
        bm->setWarehouse(whse);
    // The source lines, and the finished goods of an assembly, take the new warehouse's stock.
    if (!m_target || bm->typeId == 11) {
        // Runs after the warehouse is set so that the stock is that of the new one. For a target
        // warehouse this happens only at type 11; other types go straight on to the notices.
        co_await bm->refreshBillGoodsStock(m_target);
        if (!bmAlive)
            co_return;
    }
    const QPointer<BillBodyProvider> body = m_body;
    if (!alive)
        co_return;
    m_head.notifyListeners();
    if (body)
        body->notifyListeners();
    refresh();
}

// --- BillHeadOwner --------------------------------------------------------------------------

BillHeadOwner::BillHeadOwner(BM &bm, BillHeadProvider &head, QString title, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head),
      m_title(title.isEmpty() ? tt(QStringLiteral("业务员")) : std::move(title))
{
    setObjectName(QStringLiteral("BillHeadOwner"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BillHeadBottomSelector<OwnerData>::Params p;
    // Uses the member, since the constructor's title argument may have been moved from by now.
    p.title = m_title;
    p.loader = [](int page, int pageSize, QString search) {
        OwnerModel::ListArgs args;
        args.page = page;
        args.pageSize = pageSize;
        args.q = std::move(search);
        return someOf(OwnerModel::loadList(std::move(args)));
    };
    const QPointer<BillHeadOwner> self(this);
    p.onPick = [self](const OwnerData &owner) {
        if (self)
            self->choose(owner);
    };
    p.onAdd = []() -> QCoro::Task<QList<OwnerData>> {
        const QVariant saved = co_await Routes::inst().to<OwnerPage>({});
        if (!saved.canConvert<OwnerData>())
            co_return QList<OwnerData>();
        co_return QList<OwnerData>{saved.value<OwnerData>()};
    };
    p.onEdit = [](OwnerData owner) -> QCoro::Task<std::optional<OwnerData>> {
        OwnerPage::Args args;
        args.owner = owner;
        const QVariant saved = co_await Routes::inst().to<OwnerPage>(std::move(args));
        co_return saved.canConvert<OwnerData>() ? saved.value<OwnerData>() : owner;
    };
    m_selector = new BillHeadBottomSelector<OwnerData>(std::move(p), bm, this);
    m_selector->setObjectName(QStringLiteral("headOwnerSelector"));
    column->addWidget(m_selector);
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void BillHeadOwner::choose(const OwnerData &owner)
{
    {
        // The inner block limits the edit to the assignment: it ends before the row is refreshed.
        const BillEdit edit(&m_bm);
        m_bm.owner = owner;
    }
    refresh();
}

void BillHeadOwner::refresh()
{
    // A name alone is enough to show an owner, so a bill that carries the name without an id does
    // not look empty.
    m_selector->setCurrent(m_bm.owner.id || m_bm.owner.name ? std::optional<OwnerData>(m_bm.owner) : std::nullopt);
}

// --- BillHeadShop ---------------------------------------------------------------------------

BillHeadShop::BillHeadShop(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm), m_head(head)
{
    setObjectName(QStringLiteral("BillHeadShop"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BillHeadBottomSelector<ShopListData>::Params p;
    p.title = tt(QStringLiteral("所属机构"));
    p.loader = [](int page, int pageSize, QString search) {
        return someOf(ShopModel::loadList(page, pageSize, std::move(search)));
    };
    const QPointer<BillHeadShop> self(this);
    p.onPick = [self](const ShopListData &shop) {
        if (self)
            self->choose(shop);
    };
    p.onAdd = [self]() -> QCoro::Task<QList<ShopListData>> {
        // Adding is a member coroutine here, so the row must still exist when the selector asks
        // for it.
        if (!self)
            co_return QList<ShopListData>();
        co_return co_await self->addShop();
    };
    m_selector = new BillHeadBottomSelector<ShopListData>(std::move(p), bm, this);
    m_selector->setObjectName(QStringLiteral("headShopSelector"));
    column->addWidget(m_selector);
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void BillHeadShop::choose(const ShopListData &shop)
{
    {
        const BillEdit edit(&m_bm);
        // In the bill 0 stands for no shop; refresh() turns it back into an absent id.
        m_bm.shopId = shop.id.value_or(0);
        m_bm.shopName = shop.name;
    }
    refresh();
}

// Asks for a name, saves the shop and selects it at once, then returns it for the selector's list.
// Cancelling the dialog, a failed save or the row's deletion during either wait gives an empty
// list and leaves the bill's shop alone.
QCoro::Task<QList<ShopListData>> BillHeadShop::addShop()
{
    const QPointer<BillHeadShop> self(this);
    const std::optional<QString> name = co_await showInputDialog(tt(QStringLiteral("请输入机构名称")));
    if (!self || !name)
        co_return QList<ShopListData>();
    const std::optional<ShopListData> saved = co_await ShopModel::saveInfo(*name);
    if (!self || !saved)
        co_return QList<ShopListData>();
    choose(*saved);
    co_return QList<ShopListData>{*saved};
}

void BillHeadShop::refresh()
{
    ShopListData shop;
    if (m_bm.shopId != 0)
        shop.id = m_bm.shopId;
    shop.name = m_bm.shopName;
    // As with the owner, an id or a non-empty name is enough. With id 0 and no name the selector
    // gets no current value.
    m_selector->setCurrent(shop.id || !shop.name.isEmpty() ? std::optional<ShopListData>(shop) : std::nullopt);
}

// --- BillHeadDate ---------------------------------------------------------------------------

BillHeadDate::BillHeadDate(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm), m_head(head)
{
    setObjectName(QStringLiteral("BillHeadDate"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    // The text is left blank because refresh(), at the end of the constructor, chooses it by the
    // bill type.
    m_title = rowTitle(QString(), this);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_title);
    DateSelector::Params p;
    p.value = m_bm.billDate.isValid() ? std::optional<QDateTime>(m_bm.billDate) : std::nullopt;
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    p.height = 24;
    // The edit object lives until the lambda returns, so the new date is written while it is open.
    p.onChange = [this](const QDateTime &date) {
        const BillEdit edit(&m_bm);
        m_bm.billDate = date;
    };
    m_selector = new DateSelector(std::move(p), this);
    m_selector->setObjectName(QStringLiteral("headDateSelector"));
    column->addWidget(m_selector);
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void BillHeadDate::refresh()
{
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    const bool editable = m_bm.status == 0;
    // For an order the date means delivery, for other bills the business date; both are kept in
    // the same field, billDate.
    m_title->setText(BT::isOrderBill(m_bm.typeId) ? tt(QStringLiteral("交货日期")) : tt(QStringLiteral("业务日期")));
    // An invalid date is passed on as no value, so the selector does not have to display it.
    m_selector->setValue(m_bm.billDate.isValid() ? std::optional<QDateTime>(m_bm.billDate) : std::nullopt);
    m_selector->setStyle(TextStyle{style.valueSize, QFont::Bold, editable ? style.accent : style.text});
    m_selector->setSelectorEnabled(editable);
}

// --- BillHeadStateWidget --------------------------------------------------------------------

BillHeadStateWidget::BillHeadStateWidget(BM &bm, BillHeadProvider &head, int right, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_right(right)
{
    setObjectName(QStringLiteral("BillHeadStateWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_flag = new TopFloatFlag({}, this);
    column->addWidget(m_flag);
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

void BillHeadStateWidget::refresh()
{
    // The flag needs a bill type and a source of at least 1; with source 0 nothing is drawn.
    const bool shown = m_bm.typeId != 0 && m_bm.source >= 1;
    // The widget stays where the page put it; without a flag it takes no room.
    m_flag->setVisible(shown);
    if (!shown) {
        updateGeometry();
        return;
    }
    const bool dark = currentTheme().dark;
    const bool shopOrder = m_bm.source == 2;
    TopFloatFlag::Options o;
    o.text = BS::getText(m_bm.typeId, m_bm.source, int(m_bm.status));
    o.style = TextStyle{12, QFont::Normal, QColor()};
    // Status 0 is drawn as an outline with the text in the line's colour, pink for source 2 and
    // green for the rest. Other statuses get a filled flag.
    if (m_bm.status == 0) {
        const QColor line = shopOrder ? QColor::fromRgba(0xFFE91E63) : QColor::fromRgba(0xFF4CAF50);
        o.outlined = true;
        o.color = line;
        o.style.color = line;
    } else {
        // A status without a colour of its own falls back to dark grey. The text is light only at
        // status 1, slightly dimmed in the dark theme, and dark grey at the others.
        const std::optional<quint32> back = BS::backColor(m_bm.status, m_bm.source);
        o.color = back ? QColor::fromRgba(*back) : QColor::fromRgba(0xFF616161);
        o.style.color =
            m_bm.status == 1 ? (dark ? QColor::fromRgba(0xFFE0E0E0) : QColor(Qt::white)) : QColor::fromRgba(0xFF424242);
    }
    m_flag->setOptions(std::move(o));
    // The new text may be wider or narrower than the last one, so the widget takes its fitting
    // size again after the options are set.
    adjustSize();
}
