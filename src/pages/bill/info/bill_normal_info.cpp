/*
 * Fills the slots of one page frame with a bill's head card, goods sections, money, send and
 * comment blocks, information block and action bar, all reading one shared BM. Three notifiers
 * drive the redraws: the head one builds the head card anew, the body one first tries to update in
 * place and otherwise rebuilds around the kept card lists, and the footer one renews the bar and
 * the information block. The entry buttons open pages that get the bill's address, and body and
 * footer are notified once such a page has ended. This widget may be deleted during such a wait,
 * so the coroutines hold a QPointer to it and test that before touching a member.
 */
#include "pages/bill/info/bill_normal_info.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "model/user_rights.h"
#include "pages/bill/cart/bill_goods_card.h"
#include "pages/bill/cart/bill_scanner_page.h"
#include "pages/bill/cart/bill_search_goods_page.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/info/bill_body_frame.h"
#include "pages/bill/info/bill_card_list.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/bill_service_fee_block.h"
#include "pages/bill/info/normal_comment.h"
#include "pages/bill/info/normal_money.h"
#include "pages/bill/info/normal_send.h"
#include "pages/config/bill_config_info_page.h"
#include "services/permission_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/divider_line.h"
#include "widgets/card/list_circle.h"
#include "widgets/date/date_time_editor.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSearchGlyph = 59260;
constexpr int kFoldOpenGlyph = 58956;
constexpr int kFoldClosedGlyph = 58953;
constexpr int kScanGlyph = 58949;
constexpr int kInputGlyph = 59260;
constexpr int kSelectGlyph = 59104;
constexpr int kEditGlyph = 58951;
constexpr int kConfigGlyph = 59224;
constexpr QRgb kSelectBackground = 0xFFE3F1FF;
// The state label sits this far from the head card's right edge.
// More distinct goods than this in a section bring the search and fold buttons.
constexpr int kFoldFrom = 10;
// Shared by the section headers and the card lists, so that their edges line up; the information
// block adds 10 to it and so stands 20 in from each side.
constexpr int kSideMargin = 10;

// Status 0 is what the body treats as open to editing: the entry row and the shop button are
// built, and the time editor enabled, for it alone. It does not mean that the bill was never
// saved; that is told by an id of 0.
bool isDraft(const BM &bm)
{
    return bm.status == 0;
}

// A missing id and an id of 0 both count as no partner.
bool hasPartner(const BM &bm)
{
    return bm.customer.id.value_or(0) != 0;
}

// A row of head fields sharing the width by the given factors.
QWidget *headRow(const QList<QWidget *> &fields, const QList<int> &flexes)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (int i = 0; i < fields.size(); ++i) {
        // The factors share the width whatever the fields' texts ask for, so that a longer
        // language wraps a title rather than pushing the row past the page.
        fields[i]->setSizePolicy(QSizePolicy::Ignored, fields[i]->sizePolicy().verticalPolicy());
        // A field past the end of the factor list gets the factor 1. With factors 4, 3, 3 and a
        // row 316 wide, the two gaps of 8 leave 300, which gives 120, 90 and 90 to fields without
        // a minimum width of their own.
        line->addWidget(fields[i], flexes.value(i, 1));
    }
    return row;
}

// Gives the three entries of a section one look; they differ in glyph, text, object name, tooltip
// and background, where nullopt sets no background colour.
ExIconButton *entryButton(int glyph, const QString &text, const QString &name, const QString &tooltip,
                          std::optional<QColor> background, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 18;
    p.color = currentTheme().primary;
    p.text = buttonLabel(text, TextStyle{14, QFont::Normal, currentTheme().page.text});
    p.infoStyle = ButtonInfoStyle::RIT;
    p.padding = QMargins(4, 8, 4, 8);
    p.backgroundColor = background;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

} // namespace

// The notifiers and the bill are held by reference, not owned, so whoever creates this widget must
// keep them alive longer than it.
BillNormalInfo::BillNormalInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                               std::function<void()> onDeleted, std::function<void(const EffectBillData &)> onSaved,
                               QWidget *parent)
    : QWidget(parent), m_headProvider(head), m_bodyProvider(body), m_footerProvider(footer), m_bm(bm),
      m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("billNormalInfo"));
    // The frame comes first: the connections below need its scroll area, and the first rebuilds
    // need its slots.
    const BillBodyFrame frame = BillBodyFrame::build(this, QStringLiteral("billNormalColumn"));
    m_content = frame.content;
    m_headSlot = frame.headSlot;
    m_bodySlot = frame.bodySlot;
    m_barSlot = frame.barSlot;
    m_scroll = frame.scroll;

    m_backTop = new statepage::BackTopButton(this);
    m_backTop->setObjectName(QStringLiteral("billBackTop"));
    connect(m_backTop, &statepage::BackTopButton::clicked, this,
            [this] { m_scroll->verticalScrollBar()->setValue(0); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });

    connect(&m_headProvider, &ChangeNotifier::changed, this, &BillNormalInfo::rebuildHead);
    connect(&m_bodyProvider, &ChangeNotifier::changed, this, &BillNormalInfo::rebuildBody);
    connect(&m_footerProvider, &ChangeNotifier::changed, this, &BillNormalInfo::rebuildFooter);
    // The footer needs no call of its own here. No body shape is stored yet, so rebuildBody builds
    // in full, and that includes the information block and, through placeBar, the action bar.
    rebuildHead();
    rebuildBody();
}

BillNormalInfo::~BillNormalInfo() = default;

// --- scrolling -----------------------------------------------------------------------------------

void BillNormalInfo::listenScroll()
{
    const bool show = m_scroll->verticalScrollBar()->value() >= kShowTopOffset;
    // Scrolling reports many values; the button is touched only when one crosses kShowTopOffset in
    // either direction.
    if (show == m_showTop)
        return;
    m_showTop = show;
    m_backTop->setShown(show);
}

void BillNormalInfo::placeBackTop()
{
    // With a box of 56 and an icon of 40, the box starts at x = 30 - 8 = 22, and its lower edge
    // lies 80 above the bottom of this widget.
    const int box = currentTheme().page.backTopBox;
    // The round button's centre lies 30 from the left and 80 from the bottom of the body.
    m_backTop->setGeometry(30 - (box - currentTheme().page.backTopIconSize) / 2, height() - 80 - box, box, box);
    // Keeps the button above children that were added to this widget after it.
    m_backTop->raise();
}

void BillNormalInfo::resizeEvent(QResizeEvent *event)
{
    // The button's place is counted from the bottom edge, so it has to be worked out again
    // whenever the height changes.
    QWidget::resizeEvent(event);
    placeBackTop();
}

// The index counts the lines whose expand flag is false, in the order of goodsList, as findLine
// does. The result is false for an index out of range or when there is no main list, as while it
// is folded or the bill has no lines.
bool BillNormalInfo::scrollToMainLine(int index)
{
    if (!m_mainCards || index < 0 || index >= m_mainCards->count())
        return false;
    // Called for its effect, which is to put the card at the top of the view; the value it returns
    // is not needed here.
    m_mainCards->scrollValueFor(index);
    return true;
}

// --- the head card -------------------------------------------------------------------------------

void BillNormalInfo::rebuildHead()
{
    // The kept customer row leaves the old card before it goes.
    if (m_customerRow) {
        m_customerRow->hide();
        // Qt deletes a widget's children along with it. As a child of this widget the row survives
        // the old card, and buildHeadCard moves it into the new one.
        m_customerRow->setParent(this);
    }
    retireLayoutItems(m_headSlot);
    m_headCard = buildHeadCard();
    m_headSlot->addWidget(m_headCard);
}

QWidget *BillNormalInfo::buildHeadCard()
{
    BM &bm = m_bm;
    const qint64 type = bm.typeId;
    auto *card = new BillStateCard(bm, m_headProvider);
    card->setObjectName(QStringLiteral("billHeadCard"));
    // The rows may need less than this; the stretch added at the end takes the rest, so that they
    // stay at the top.
    card->setMinimumHeight(135);
    QBoxLayout *rows = card->rows();
    // Each call builds a new widget, so the warehouse field can be made twice, once with target
    // false and once with true. Capturing by reference holds because the lambdas run only inside
    // this method.
    auto warehouse = [&](bool target) {
        return new BillHeadWarehouse(bm, m_headProvider, target, nullptr, &m_bodyProvider);
    };
    auto owner = [&] { return new BillHeadOwner(bm, m_headProvider); };
    auto date = [&] { return new BillHeadDate(bm, m_headProvider); };
    // rebuildHead has parked the row on this widget, so without the delete it would stay on as a
    // hidden child that no card shows.
    if (!BT::isSaleBill(type))
        delete m_customerRow; // a bill of another type stepped to in place
    if (BT::isSaleBill(type)) {
        if (!m_customerRow)
            m_customerRow = new BillHeadCustomer(bm, m_bodyProvider, nullptr, &m_footerProvider, &m_headProvider);
        rows->addWidget(m_customerRow);
        m_customerRow->show();
        m_customerBelow = headRow({warehouse(false), owner(), date()}, {4, 3, 3});
        // rebuildBody sets the same visibility again, so a change of expandTp reported by the body
        // notifier shows without a new head card.
        m_customerBelow->setVisible(!bm.expandTp);
        rows->addWidget(m_customerBelow);
    } else if (BT::isPurchaseBill(type)) {
        rows->addWidget(new BillHeadSupplier(bm, m_headProvider, nullptr, &m_bodyProvider, &m_footerProvider));
        rows->addWidget(headRow({warehouse(false), owner(), date()}, {7, 6, 6}));
    } else if (type == 7 || type == 11) {
        // These two types name two warehouses, so the second field is built with target true; the
        // other types get a single one.
        rows->addWidget(headRow({warehouse(false), warehouse(true)}, {1, 1}));
        rows->addSpacing(10);
        rows->addWidget(headRow({owner(), date()}, {1, 1}));
    } else {
        rows->addWidget(warehouse(false));
        rows->addSpacing(10);
        rows->addWidget(headRow({owner(), date()}, {1, 1}));
    }
    rows->addStretch(1);
    return card;
}

// --- the body ------------------------------------------------------------------------------------

BillNormalInfo::BodyShape BillNormalInfo::bodyShape() const
{
    // Gathers what decides which blocks the body has, together with values that refreshBody has no
    // in-place update for, such as the comment and the number of images. Equal shapes let the
    // standing blocks stay. A block whose presence comes to depend on another value needs that
    // value in here, or the body keeps its old layout when the value changes.
    const BM &bm = m_bm;
    const BillConfigData *config = Firm::billConfig(bm.typeId);
    BodyShape shape;
    shape.type = bm.typeId;
    shape.status = bm.status;
    shape.id = bm.id;
    shape.saved = bm.isSaved;
    shape.expanded = m_listExpanded;
    const int main = bm.getCartGoodsCount(false);
    const int finished = bm.getCartGoodsCount(true);
    shape.lines = !bm.goodsList.isEmpty();
    // The same test as in buildSection: a count of 10 brings no buttons, 11 brings them. Crossing
    // that border changes the shape and so forces the rebuild that adds or removes them.
    shape.mainButtons = main > kFoldFrom;
    shape.finishedLines = finished > 0;
    shape.finishedButtons = finished > kFoldFrom;
    // Has to agree with the conditions in buildPayment. A placed bill of a type other than 11 with
    // both amounts at 0 has no payment block; once one amount becomes 5, this turns true and the
    // body is built anew with the block in it.
    shape.payment = config && config->showPay &&
                    (bm.typeId == 11 || m_bm.cash().sumMoney != 0 || bm.otherWriteMoney != 0 || isDraft(bm));
    shape.info = config && config->showOther;
    shape.editBeforeSend = bm.editBeforeSend();
    shape.comment = bm.comment;
    shape.invoice = bm.invoice;
    shape.images = bm.imageFiles.size();
    return shape;
}

// Returns true when the standing blocks could be brought up to date where they are, and false when
// rebuildBody has to build them.
bool BillNormalInfo::refreshBody()
{
    const BodyShape shape = bodyShape();
    const bool same = m_bodyShape && *m_bodyShape == shape;
    // Stored on both ways out: after a false the caller builds the body for exactly this shape, so
    // the next call has the right one to compare with.
    m_bodyShape = shape;
    // A bill just saved shows the buttons of what comes next, built anew each time.
    if (!same || (m_bm.isSaved && m_bm.id == 0))
        return false;
    // Each pointer is null while its block is absent, for example m_mainCards while the list is
    // folded, hence the separate tests.
    if (m_mainSummary)
        m_mainSummary->setText(sectionText(m_mainTitle, false));
    if (m_finishedSummary)
        m_finishedSummary->setText(sectionText(m_finishedTitle, true));
    // Given the standing list, buildCards only sets its items again; the list widget and its place
    // in the layout stay.
    if (m_mainCards)
        buildCards(false, m_mainCards);
    if (m_finishedCards)
        buildCards(true, m_finishedCards);
    if (m_cash)
        m_cash->redraw();
    if (m_serviceFee)
        m_serviceFee->redraw();
    placeBar(false);
    return true;
}

// Runs on the body notifier, on folding and unfolding, and after the settings page. When an update
// in place is not possible, it lifts the card lists and the information block out of the slot,
// retires the rest, and builds from top to bottom. A kept widget that is taken back has its local
// pointer set to null, so whatever those pointers still hold at the end is no longer wanted and is
// deleted.
void BillNormalInfo::rebuildBody()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Read before anything changes height: shorter content in between would pull the scroll bar
    // back, and the user's place would be lost.
    const int keep = bar->value();
    if (m_customerBelow)
        m_customerBelow->setVisible(!m_bm.expandTp);
    if (refreshBody()) {
        // The heights are worked out before the position is set, because a scroll bar cuts a value
        // down to the range it has at that moment.
        m_content->layout()->activate();
        bar->setValue(keep);
        return;
    }
    // The card lists outlive a redraw: a change of one line keeps the cards of all the others.
    BillCardList *keptMain = m_mainCards;
    BillCardList *keptFinished = m_finishedCards;
    for (BillCardList *list : {keptMain, keptFinished})
        if (list) {
            // Out of the layout, the list is not among the items that retireLayoutItems clears
            // below.
            m_bodySlot->removeWidget(list);
            list->hide();
        }
    // So does the information block: it redraws on the footer notifier.
    QWidget *keptInfo = m_infoHolder;
    if (keptInfo) {
        m_bodySlot->removeWidget(keptInfo);
        keptInfo->hide();
    }
    retireLayoutItems(m_bodySlot);
    // From here on no member may point at a retired block. refreshBody and findLine go by these
    // pointers, and only the blocks built below set them again.
    m_mainCards = nullptr;
    m_finishedCards = nullptr;
    m_mainSummary = nullptr;
    m_finishedSummary = nullptr;
    m_cash = nullptr;
    m_serviceFee = nullptr;
    BM &bm = m_bm;
    const qint64 type = bm.typeId;
    const BillConfigData *config = Firm::billConfig(type);

    // Saved with an id of 0 is the state just after a save: the buttons for what comes next take
    // the place of the whole body. refreshBody declines this state as well, so each notice builds
    // them again.
    if (bm.isSaved && bm.id == 0) {
        delete keptMain;
        delete keptFinished;
        delete keptInfo;
        m_info = nullptr;
        // rebuildFooter goes by this pointer; cleared, it keeps a later footer notice from filling
        // the layout of the block deleted above.
        m_infoSlot = nullptr;
        m_bodySlot->addWidget(new BillOkButtonList(bm, m_headProvider, m_bodyProvider, m_footerProvider));
        placeBar(false);
        return;
    }
    const bool hasLines = !bm.goodsList.isEmpty();
    const bool draft = isDraft(bm);

    m_bodySlot->addSpacing(10);
    // Type 11 has two sections and needs titles to tell them apart. With an empty title,
    // sectionText starts straight at the counts.
    m_mainTitle = type == 11 ? tt(QStringLiteral("原料出库")) : QString();
    m_bodySlot->addWidget(buildSection(m_mainTitle, false));
    if (hasLines && m_listExpanded) {
        // The exchange hands the kept list over and leaves null behind, so the clean-up at the end
        // does not delete a list in use. While folded this branch is skipped, and the list goes
        // there.
        m_mainCards = buildCards(false, std::exchange(keptMain, nullptr));
        m_bodySlot->addWidget(m_mainCards);
        m_mainCards->show();
        m_bodySlot->addWidget(new ListCircleBottom);
    }
    if (type == 11) {
        m_bodySlot->addSpacing(10);
        m_finishedTitle = tt(QStringLiteral("成品入库"));
        m_bodySlot->addWidget(buildSection(m_finishedTitle, true));
        if (hasLines) {
            if (draft)
                m_bodySlot->addWidget(dividerLine());
            m_finishedCards = buildCards(true, std::exchange(keptFinished, nullptr));
            m_bodySlot->addWidget(m_finishedCards);
            m_finishedCards->show();
            // The bill can have lines and still no finished ones, when the expand flag is false on
            // each of them; the rounded bottom edge is then left out.
            if (m_finishedCards->count() > 0)
                m_bodySlot->addWidget(new ListCircleBottom);
        }
    }
    // A draft without lines ends after its entry rows and, if configured, the information block. A
    // placed bill gets the blocks below even without lines.
    if (hasLines || !draft) {
        m_bodySlot->addSpacing(10);
        if (BT::isSaleBill(type) || BT::isPurchaseBill(type))
            m_bodySlot->addWidget(new NormalMoney(bm, m_bodyProvider));
        if (QWidget *payment = buildPayment())
            m_bodySlot->addWidget(payment);
        m_bodySlot->addWidget(new NormalSend(bm, m_headProvider, m_bodyProvider));
    }
    if (hasLines)
        m_bodySlot->addWidget(new NormalComment(bm));
    if (config && config->showOther) {
        // Kept only while it shows the bill as it is drawn now (a draft edits shop and time).
        const InfoShape shape{type, bm.status, bm.id};
        // If the draft was placed in between, its status went from 0 to another value and the
        // shapes differ: holder is null, a new block is built, and the old one remains in keptInfo
        // for the clean-up.
        QWidget *holder = shape == m_infoShape ? std::exchange(keptInfo, nullptr) : nullptr;
        m_infoShape = shape;
        if (!holder) {
            holder = new QWidget;
            // A layout of its own inside the holder lets rebuildFooter exchange the block without
            // touching the rest of the body.
            m_infoSlot = new QVBoxLayout(holder);
            m_infoSlot->setContentsMargins(0, 0, 0, 0);
            m_info = buildInfoBlock();
            m_infoSlot->addWidget(m_info);
        }
        m_infoHolder = holder;
        m_bodySlot->addWidget(holder);
        holder->show();
    } else {
        m_info = nullptr;
        m_infoSlot = nullptr;
    }
    // Lists no longer shown go once the event that asked for the redraw has run.
    for (BillCardList *list : {keptMain, keptFinished})
        if (list)
            list->deleteLater();
    if (keptInfo)
        keptInfo->deleteLater();
    placeBar(false);
    m_content->layout()->activate();
    bar->setValue(keep);
}

// Returns null when the bill shows no payment, and the caller then adds nothing. It also sets
// m_serviceFee or m_cash, never both, which refreshBody uses to redraw the block in place.
QWidget *BillNormalInfo::buildPayment()
{
    BM &bm = m_bm;
    const BillConfigData *config = Firm::billConfig(bm.typeId);
    if (!config || !config->showPay)
        return nullptr;
    if (bm.typeId == 11) {
        m_serviceFee = new BillServiceFeeBlock(bm, m_serviceCashLine);
        return m_serviceFee;
    }
    // Both amounts at 0 drop the block from a placed bill; a draft has it even then.
    if (bm.cash().sumMoney == 0 && bm.otherWriteMoney == 0 && !isDraft(bm))
        return nullptr;
    auto *cash = new BillCashList(bm);
    // A placed bill's payments change only with the right to take receipts.
    if (!isDraft(bm) && !Firm::data.receiptBill.optional().value_or(false))
        cash->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cash = cash;
    return cash;
}

// Fills a list with the cards of the lines whose expand flag equals the argument. Passing a kept
// list renews its items, passing null creates a list first. A line's address serves as its key, so
// a line still in the bill is recognised when others before it come or go.
BillCardList *BillNormalInfo::buildCards(bool expand, BillCardList *kept)
{
    QList<std::shared_ptr<CartGoods>> lines;
    QList<const void *> keys;
    for (const auto &line : m_bm.goodsList)
        if (line->expand == expand) {
            lines << line;
            keys << line.get();
        }
    // The builder may run later than this call, so it tests the widget before use. Its copy of the
    // shared pointers keeps each line alive, even one that has left goodsList meanwhile.
    const QPointer<BillNormalInfo> self(this);
    BillCardList::Builder builder = [self, lines, expand](int index) -> QWidget * {
        if (!self || index < 0 || index >= lines.size())
            return new QWidget;
        auto *card = new BillGoodsCard(lines[index], self->m_bodyProvider, index, expand, self->m_bm);
        card->setObjectName(QStringLiteral("billGoodsCard"));
        return card;
    };
    BillCardList *list = kept;
    // Created without items, so that a new list and a kept one are filled by the same setItems
    // call below.
    if (!list) {
        list = new BillCardList(0, {}, m_scroll->scrollArea());
        list->setObjectName(expand ? QStringLiteral("billFinishedCards") : QStringLiteral("billMainCards"));
        list->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    }
    // A key cannot tell that a line's contents changed, since the address stays the same; this
    // test asks the card itself.
    list->setItems(keys, std::move(builder), [](QWidget *card) {
        const auto *goods = qobject_cast<BillGoodsCard *>(card);
        return goods && goods->stale();
    });
    return list;
}

// Text between two ┋ marks is drawn bold, so the marks must stay in pairs, in translations too.
// With the title 原料出库 and a count of 3 the text begins "┋原料出库：┋共 ┋3┋ 款", which makes the title and
// the 3 bold.
QString BillNormalInfo::sectionText(const QString &title, bool expand) const
{
    const BM &bm = m_bm;
    const qint64 type = bm.typeId;
    const int count = bm.getCartGoodsCount(expand);
    double qty = 0;
    double amount = 0;
    // For this type the amount is a difference: a finalTotal of 120 and a sumTotal of 100 show 20.
    if (type == 12) {
        qty = bm.sumQty;
        amount = bm.finalTotal - bm.sumTotal;
    } else if (!expand) {
        qty = bm.sumQty;
        amount = bm.finalTotal;
    } else {
        qty = bm.expandQty;
        amount = bm.expandTotal;
    }
    // Only the amount is masked; the count and the quantity stay readable.
    const bool mask = UserRights::masksCostOf(type);
    QString text;
    if (!title.isEmpty())
        text = QStringLiteral("┋") + title + tt(QStringLiteral("：")) + QStringLiteral("┋");
    text += ttArgs(QStringLiteral("共 ┋%s┋ 款，数量 ┋%s┋ ，金额 ┋%s┋"),
                   {toIntStr(count), roundToQty(qty), roundToCurrency(amount, {.mask = mask})});
    return text;
}

QWidget *BillNormalInfo::buildSection(const QString &title, bool expand)
{
    BM &bm = m_bm;
    const int count = bm.getCartGoodsCount(expand);

    auto *section = new QWidget;
    section->setObjectName(expand ? QStringLiteral("billFinishedSection") : QStringLiteral("billMainSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(5, 0, 0, 0);
    header->setSpacing(4);
    SuperRichText::Options o;
    o.style = RichTextStyle{13, int(QFont::Normal), currentTheme().page.text};
    // Kept in m_mainSummary or m_finishedSummary, so that refreshBody can set a new text without
    // building the section again.
    auto *summary = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, int(QFont::Bold), std::nullopt})},
        sectionText(title, expand), o);
    summary->setObjectName(QStringLiteral("billSectionSummary"));
    (expand ? m_finishedSummary : m_mainSummary) = summary;
    header->addWidget(summary, 1);
    if (count > kFoldFrom) {
        const QPointer<BillNormalInfo> self(this);
        ExIconButton::Params search;
        search.icon = kSearchGlyph;
        search.iconSize = 20;
        search.color = currentTheme().page.text;
        search.onPressed = [self] {
            if (self)
                self->findLine(); // not awaited
        };
        auto *searchButton = new ExIconButton(std::move(search));
        searchButton->setObjectName(QStringLiteral("billSectionSearch"));
        header->addWidget(searchButton);
        ExIconButton::Params fold;
        fold.icon = m_listExpanded ? kFoldOpenGlyph : kFoldClosedGlyph;
        fold.iconSize = 20;
        fold.color = currentTheme().page.text;
        fold.onPressed = [self] {
            if (!self)
                return;
            // The fold state is part of the body shape, so this change alone makes rebuildBody
            // build the blocks rather than update them in place.
            self->m_listExpanded = !self->m_listExpanded;
            self->rebuildBody();
        };
        auto *foldButton = new ExIconButton(std::move(fold));
        foldButton->setObjectName(QStringLiteral("billSectionFold"));
        header->addWidget(foldButton);
    }
    column->addLayout(header);
    column->addSpacing(5);

    const bool sectionHasLines = count > 0;
    // A bill past the draft state has no entry row. Its header ends with the rounded top of the
    // card list instead, which is left out while the list is folded or the bill has no lines.
    if (!isDraft(bm)) {
        if (m_listExpanded && !bm.goodsList.isEmpty())
            column->addWidget(new ListCircleTop);
        return section;
    }
    const QPointer<BillNormalInfo> self(this);
    FlexList::Params row;
    row.axis = FlexAxis::row;
    row.color = currentTheme().page.card;
    // With lines, only the upper corners are round, so that the row joins the list below; an empty
    // section's row is a card of its own and has all four rounded.
    row.borderRadius = sectionHasLines ? CornerRadii::top(10) : CornerRadii::all(10);
    row.padding = QMargins(8, 8, 8, 8);
    row.flexes = {1};
    // Each handler captures expand, so the page it opens is told which section asked for goods.
    row.children = {
        entryButton(kScanGlyph, tt(QStringLiteral("扫码")), QStringLiteral("billScanButton"),
                    tt(QStringLiteral("手机扫描商品条码或二维码选择商品")), std::nullopt,
                    [self, expand] {
                        if (self)
                            self->scanGoods(expand); // not awaited
                    }),
        entryButton(kInputGlyph, tt(QStringLiteral("输入")), QStringLiteral("billInputButton"), QString(), std::nullopt,
                    [self, expand] {
                        if (self)
                            self->searchGoodsPage(expand); // not awaited
                    }),
        entryButton(kSelectGlyph, tt(QStringLiteral("选货")), QStringLiteral("billSelectButton"), QString(),
                    QColor::fromRgba(kSelectBackground),
                    [self, expand] {
                        if (self)
                            self->selectGoods(expand); // not awaited
                    }),
    };
    auto *entries = new FlexList(std::move(row));
    entries->setObjectName(QStringLiteral("billEntryRow"));
    column->addWidget(entries);
    return section;
}

// --- the entry buttons ---------------------------------------------------------------------------

bool BillNormalInfo::partnerChecked()
{
    // Sale and purchase bills need a partner before goods can be chosen; other types pass without
    // one. The message is shown here, so callers simply stop on false.
    const qint64 type = m_bm.typeId;
    const ToastOptions twoSeconds{.durationMs = 2000};
    if (BT::isSaleBill(type) && !hasPartner(m_bm)) {
        Toast::show(tt(QStringLiteral("销售单请先选择客户！")), twoSeconds);
        return false;
    }
    if (BT::isPurchaseBill(type) && !hasPartner(m_bm)) {
        Toast::show(tt(QStringLiteral("请先选择供应商！")), twoSeconds);
        return false;
    }
    return true;
}

QCoro::Task<void> BillNormalInfo::selectGoods(bool expand)
{
    takeFocusAway();
    if (!partnerChecked())
        co_return;
    // Taken before the wait: if this widget is deleted while the page is open, the pointer reads
    // null and no member is touched afterwards.
    const QPointer<BillNormalInfo> self(this);
    // The page works on this same bill and its result is not read, so the redraw follows however
    // the page was left.
    co_await Routes::inst().to<BillSelectGoodsPage>({&m_bm, expand});
    if (!self)
        co_return;
    m_bodyProvider.notifyListeners();
    m_footerProvider.refresh();
}

// Takes the same steps as selectGoods with another page; a change to the partner check or to the
// notices afterwards concerns both.
QCoro::Task<void> BillNormalInfo::searchGoodsPage(bool expand)
{
    takeFocusAway();
    if (!partnerChecked())
        co_return;
    const QPointer<BillNormalInfo> self(this);
    co_await Routes::inst().to<BillSearchGoodsPage>({&m_bm, expand});
    if (!self)
        co_return;
    m_bodyProvider.notifyListeners();
    m_footerProvider.refresh();
}

QCoro::Task<void> BillNormalInfo::scanGoods(bool expand)
{
    const QPointer<BillNormalInfo> self(this);
    // The partner is asked for by the goods entry a code leads to.
    const bool granted =
        co_await PermissionUtil::requestPermission(PermissionType::camera, tt(QStringLiteral("为了扫描商品条码")));
    // The widget may be gone by the time the permission question is answered, so it is tested
    // again here and once more after the scanner page.
    if (!self || !granted)
        co_return;
    const QVariant scanned = co_await Routes::inst().to<BillScannerPage>({&m_bm, expand});
    // Here the redraw depends on the page's result: a page left without one gives an empty
    // QVariant, which reads as false, and nothing is notified.
    if (!self || !scanned.toBool())
        co_return;
    m_bodyProvider.notifyListeners();
    m_footerProvider.refresh();
}

// Looks through the main lines for the typed text in name or code, with upper and lower case
// distinct, and takes the first match. It then unfolds the list if needed and glides to the card.
QCoro::Task<void> BillNormalInfo::findLine()
{
    const QPointer<BillNormalInfo> self(this);
    const std::optional<QString> text = co_await showInputDialog(
        ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}));
    if (!self || !text)
        co_return;
    int index = 0;
    int found = -1;
    for (const auto &line : m_bm.goodsList) {
        // Finished lines are passed over without being counted, because the index must be a
        // position in m_mainCards. With the lines main, finished, main, a match on the third gives
        // 1, not 2.
        if (line->expand)
            continue;
        if (line->name.contains(*text) || line->code.contains(*text)) {
            found = index;
            break;
        }
        ++index;
    }
    if (found < 0) {
        Toast::show(tt(QStringLiteral("单据中没有找到")) + QStringLiteral(" ") + *text,
                    ToastOptions{.position = ToastPosition::Center});
        co_return;
    }
    // A folded body has no main card list; the rebuild creates it before the pointer is used
    // below.
    if (!m_listExpanded) {
        m_listExpanded = true;
        rebuildBody();
    }
    if (!m_mainCards || found >= m_mainCards->count())
        co_return;
    // Where the card stands at the top: measured by putting it there, then the view glides from
    // where it was (nothing is drawn in between).
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int from = bar->value();
    const int to = m_mainCards->scrollValueFor(found);
    bar->setValue(from);
    // Created at the first search and reused, so the handlers are connected once. For that reason
    // the end handler reads the target from m_findIndex rather than from a captured value.
    if (!m_findScroll) {
        m_findScroll = new QVariantAnimation(this);
        m_findScroll->setDuration(kFindScrollMs);
        connect(m_findScroll, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &v) { m_scroll->verticalScrollBar()->setValue(v.toInt()); });
        connect(m_findScroll, &QVariantAnimation::finished, this, [this] {
            // Cards built on the way may have moved the line: it ends exactly at the top.
            scrollToMainLine(m_findIndex);
            listenScroll();
        });
    }
    // A search may start while an earlier glide still runs. Stopping that one before its end emits
    // no finished signal, so its end handler cannot jump to a line in between.
    m_findScroll->stop();
    m_findIndex = found;
    m_findScroll->setStartValue(from);
    m_findScroll->setEndValue(to);
    m_findScroll->start();
}

// --- the footer: the action bar and the information block -----------------------------------------

void BillNormalInfo::rebuildFooter()
{
    // True builds the bar anew even where one stands, so that it shows the bill's present values;
    // the calls from the body pass false and act only when the bar has to appear or go.
    placeBar(true);
    if (m_infoSlot) {
        // Stored together with the new block, so that the next rebuildBody finds a match and keeps
        // this block instead of building it a second time.
        m_infoShape = InfoShape{m_bm.typeId, m_bm.status, m_bm.id};
        retireLayoutItems(m_infoSlot);
        m_info = buildInfoBlock();
        m_infoSlot->addWidget(m_info);
    }
}

void BillNormalInfo::placeBar(bool again)
{
    BM &bm = m_bm;
    // A new draft shows its bar once it has lines; a saved bill always, until it was just saved.
    const bool shown = BillFunctionBar::shownFor(bm);
    // Nothing to do when wish and state agree: shown with a bar in place, or not shown with none.
    if (!again && shown == (m_bar != nullptr))
        return;
    retireLayoutItems(m_barSlot);
    // Null has to mean that no bar stands, since the comparison above relies on it at the next
    // call.
    m_bar = nullptr;
    if (shown) {
        m_bar =
            new BillFunctionBar(bm, m_bodyProvider, m_footerProvider, m_onSaved, m_onDeleted, nullptr, &m_headProvider);
        m_barSlot->addWidget(m_bar);
    }
}

// The labels take the bill's values as they are now. A later change shows only when the block is
// built again, by rebuildFooter or by rebuildBody for another type, status or id.
QWidget *BillNormalInfo::buildInfoBlock()
{
    BM &bm = m_bm;
    const qint64 type = bm.typeId;
    const bool draft = isDraft(bm);
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("billInfoBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(kSideMargin + 10, 10, kSideMargin + 10, 10);
    column->setSpacing(6);
    const QString colon = tt(QStringLiteral("："));
    const QPointer<BillNormalInfo> self(this);

    const QString shopText = tt(QStringLiteral("业务归属")) + colon + bm.shopName;
    if (draft) {
        ExIconButton::Params p;
        p.icon = kEditGlyph;
        p.iconSize = 14;
        p.color = currentTheme().page.secondaryText;
        p.text = buttonLabel(shopText, TextStyle{12, QFont::Normal, currentTheme().page.secondaryText});
        p.infoStyle = ButtonInfoStyle::RTI;
        p.padding = QMargins();
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.onPressed = [self] {
            if (self)
                self->chooseShop(); // not awaited
        };
        auto *shop = new ExIconButton(std::move(p));
        shop->setObjectName(QStringLiteral("billShopButton"));
        column->addWidget(shop, 0, Qt::AlignLeft);
    } else {
        column->addWidget(billGreyLine(shopText));
    }
    // A bill never saved has no state yet: the draft's name ("已保存") would claim a save.
    if (bm.id != 0) {
        QString state = tt(QStringLiteral("单据状态")) + colon + BS::getText(type, bm.source, int(bm.status));
        if (bm.settle != 0)
            state += QStringLiteral("，") + tt(QStringLiteral("已结算"));
        if (bm.source == 2)
            state += QStringLiteral("，") + tt(QStringLiteral("商城订单"));
        auto *stateLine = billGreyLine(state);
        stateLine->setObjectName(QStringLiteral("billStateLine"));
        column->addWidget(stateLine);
    }
    column->addWidget(billGreyLine(tt(QStringLiteral("制单人")) + colon + bm.makerName));
    {
        DateTimeEditor::Params p;
        p.title = billGreyLine(tt(QStringLiteral("创建时间")) + colon);
        // The text can fail to parse, or parse to no time at all. Both are ruled out before the
        // value is unwrapped twice; otherwise the editor starts without a value.
        const Result<std::optional<QDateTime>> created = strToTime(bm.createTime);
        if (created.ok() && *created)
            p.value = **created;
        p.enabled = draft;
        p.style = TextStyle{12, QFont::Normal, currentTheme().page.secondaryText};
        p.onChange = [self](const QDateTime &time) {
            if (self)
                self->m_bm.createTime = timeToDateTime(time);
        };
        auto *editor = new DateTimeEditor(std::move(p));
        editor->setObjectName(QStringLiteral("billCreateTime"));
        column->addWidget(editor, 0, Qt::AlignLeft);
    }
    const QString place = BS::getActionName(type, 1);
    const QString send = BS::getActionName(type, 2);
    const QString who = tt(QStringLiteral("人"));
    const QString when = tt(QStringLiteral("时间"));
    // A type without that step (a purchase is placed but never shipped) has no rows for it.
    const auto stepLines = [&](const QString &step, const QString &name, const QString &time, const char *key) {
        if (step.isEmpty())
            return;
        // The key forms the object names: "Place" gives billPlaceName for this row and
        // billPlaceTime for the next.
        column->addWidget(billGreyLine(step + QStringLiteral(" ") + who + colon + name,
                                       QStringLiteral("bill%1Name").arg(QLatin1String(key))));
        column->addWidget(billGreyLine(step + QStringLiteral(" ") + when + colon + time,
                                       QStringLiteral("bill%1Time").arg(QLatin1String(key))));
    };
    stepLines(place, bm.accountName, bm.accountTime, "Place");
    stepLines(send, bm.sendName, bm.sendTime, "Send");
    column->addWidget(billGreyLine(tt(QStringLiteral("摘要")) + colon + bm.summary));
    if (bm.printCount > 0)
        column->addWidget(billGreyLine(tt(QStringLiteral("打印次数")) + colon + QString::number(bm.printCount)));
    {
        ExIconButton::Params p;
        p.icon = kConfigGlyph;
        p.iconSize = 16;
        p.color = currentTheme().primary;
        p.text = buttonLabel(tt(QStringLiteral("单据配置")), TextStyle{13, QFont::Normal, currentTheme().primary});
        p.infoStyle = ButtonInfoStyle::RIT;
        p.onPressed = [self] {
            if (self)
                self->openBillConfig(); // not awaited
        };
        auto *config = new ExIconButton(std::move(p));
        config->setObjectName(QStringLiteral("billConfigButton"));
        column->addWidget(config, 0, Qt::AlignHCenter);
    }
    return block;
}

QCoro::Task<void> BillNormalInfo::chooseShop()
{
    const QPointer<BillNormalInfo> self(this);
    const QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!self || shops.isEmpty())
        co_return;
    ListSheetArgs args;
    args.itemCount = int(shops.size());
    // The list is captured by value, so the builder has its own copy for as long as the sheet may
    // call it.
    args.builder = [shops](int index) -> QWidget * {
        QLabel *name = plainLabel(shops.value(index).name, 15, currentTheme().page.text);
        name->setContentsMargins(20, 12, 20, 12);
        return name;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
    // No value means that the sheet was closed without a choice. The range is tested before the
    // index is used on the list.
    if (!self || !chosen || *chosen < 0 || *chosen >= shops.size())
        co_return;
    {
        // The inner block ends the BillEdit before the footer is refreshed, so the redraw comes
        // after the edit is over.
        const BillEdit edit(&m_bm);
        m_bm.shopName = shops[*chosen].name;
        m_bm.shopId = shops[*chosen].id.value_or(0);
    }
    // The shop's name stands in the information block, which rebuildFooter builds anew; the body
    // needs no notice.
    m_footerProvider.refresh();
}

QCoro::Task<void> BillNormalInfo::openBillConfig()
{
    const QPointer<BillNormalInfo> self(this);
    const ModuleData *module = Firm::moduleList.find(603);
    // An entry whose right is unset counts as one without the right.
    if (module && !module->power.optional().value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限进入此模块！")));
        co_return;
    }
    co_await Routes::inst().to(new BillConfigInfoPage(BillConfigInfoPage::Args::forType(m_bm.typeId)));
    if (!self)
        co_return;
    // The settings decide what every block shows.
    m_bodyShape.reset();
    // With the stored shape gone, refreshBody finds nothing to match and the blocks are built
    // again, even if the shape itself came out the same. The card lists and the information block
    // can still be carried over.
    rebuildBody();
}
