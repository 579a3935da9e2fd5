/*
 * Builds a scrolling bill body from a head card, a cash block, a comment and maker lines, over a
 * bar of actions. Three notifiers drive it: the head one redraws the card, the body one the column
 * and the bar with it, the footer one the bar alone. Blocks are made anew from the bill model,
 * except a customer row that is carried from one head card to the next. Delete, rollback, draft
 * and process are coroutines sharing one busy flag, and after an await they check that this widget
 * still exists before touching it.
 */
#include "pages/bill/info/bill_receipt_info.h"

#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/info/bill_body_frame.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/normal_comment.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/painted_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSideMargin = 10;

} // namespace

BillReceiptInfo::BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                                 BillDeleted onDeleted, BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_footer(&footer), m_bm(bm), m_onDeleted(std::move(onDeleted)),
      m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("billReceiptInfo"));

    const BillBodyFrame frame = BillBodyFrame::build(this, QStringLiteral("billReceiptColumn"));
    m_headSlot = frame.headSlot;
    m_bodySlot = frame.bodySlot;
    m_barSlot = frame.barSlot;
    m_scroll = frame.scroll;

    connect(&m_head, &ChangeNotifier::changed, this, &BillReceiptInfo::rebuildHead);
    connect(&m_body, &ChangeNotifier::changed, this, &BillReceiptInfo::rebuildBody);
    connect(m_footer, &ChangeNotifier::changed, this, &BillReceiptInfo::rebuildBar);
    rebuildHead();
    // Also builds the bar, since the body redraw ends in rebuildBar(); a separate call here would
    // build it twice.
    rebuildBody();
}

BillReceiptInfo::~BillReceiptInfo() = default;

// --- the head card -------------------------------------------------------------------------------

void BillReceiptInfo::rebuildHead()
{
    // The kept row moves out of the old card before that card is retired, otherwise it would go
    // with its parent. Until the new card takes it, it is a hidden child of this widget.
    if (m_partnerRow) {
        m_partnerRow->hide();
        m_partnerRow->setParent(this);
    }
    retireLayoutItems(m_headSlot);
    m_headCard = buildHeadCard();
    m_headSlot->addWidget(m_headCard);
}

QWidget *BillReceiptInfo::buildHeadCard()
{
    BM &bm = m_bm;
    auto *card = new BillStateCard(bm, m_head);
    card->setObjectName(QStringLiteral("billHeadCard"));
    QBoxLayout *rows = card->rows();
    if (bm.typeId == 14) {
        // Made once and then reused, so what the row holds outlasts a head redraw. The show()
        // below undoes the explicit hide() of rebuildHead(); a new parent alone would leave the
        // row hidden.
        if (!m_partnerRow)
            m_partnerRow = new BillHeadCustomer(bm, m_body, nullptr, m_footer, &m_head);
        rows->addWidget(m_partnerRow);
        m_partnerRow->show();
    } else {
        // After a change from type 14 to another type the row is still parked as a hidden child of
        // this widget, so it is deleted here. Without such a row this does nothing.
        delete m_partnerRow;
        rows->addWidget(new BillHeadSupplier(bm, m_head, nullptr, &m_body, m_footer));
    }
    auto *below = new QWidget;
    below->setObjectName(QStringLiteral("billReceiptHeadRow"));
    auto *line = new QHBoxLayout(below);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new BillHeadShop(bm, m_head), 2);
    line->addWidget(new BillHeadOwner(bm, m_head), 1);
    line->addWidget(new BillHeadDate(bm, m_head), 2);
    // Shop, owner and date give way while expandTp is set. rebuildBody() applies the same rule to
    // the existing row, so a body notification can switch it without a new head card.
    below->setVisible(!bm.expandTp);
    m_partnerBelow = below;
    rows->addWidget(below);
    rows->addStretch(1);
    return card;
}

// --- the body ------------------------------------------------------------------------------------

void BillReceiptInfo::rebuildBody()
{
    QScrollBar *scrollBar = m_scroll->verticalScrollBar();
    // Retiring the blocks can shrink the column and move the scroll position, so the offset is
    // read before anything is removed.
    const int keep = scrollBar->value();
    if (m_partnerBelow)
        m_partnerBelow->setVisible(!m_bm.expandTp);
    retireLayoutItems(m_bodySlot);
    BM &bm = m_bm;
    // Saved with id 0 means the result block stands in for the whole body. A saved bill with
    // another id still gets its cash, comment and maker lines, though rebuildBar() leaves both
    // without a bar.
    if (bm.isSaved && bm.id == 0) {
        m_bodySlot->addWidget(new BillOkButtonList(bm, m_head, m_body, *m_footer));
    } else {
        m_bodySlot->addSpacing(10);
        m_bodySlot->addWidget(new BillCashList(bm));
        m_bodySlot->addWidget(new NormalComment(bm));
        m_bodySlot->addWidget(buildInfoLines());
    }
    rebuildBar();
    // The new blocks are laid out before the offset goes back, because a scroll bar clamps to its
    // range: an offset of 300 set on a range ending at 120 would land on 120.
    m_scroll->widget()->layout()->activate();
    scrollBar->setValue(keep);
}

QWidget *BillReceiptInfo::buildInfoLines()
{
    return billMakerLines(m_bm, 1, QStringLiteral("billInfoBlock"),
                          QMargins(kSideMargin + 10, 10, kSideMargin + 10, 10));
}

// --- the bar -------------------------------------------------------------------------------------

void BillReceiptInfo::rebuildBar()
{
    retireLayoutItems(m_barSlot);
    // Cleared before the early return, so that m_bar does not point at a retired bar while the
    // bill is saved.
    m_bar = nullptr;
    BM &bm = m_bm;
    if (bm.isSaved)
        return;
    QHBoxLayout *row = nullptr;
    QWidget *bar = billBarStrip(QStringLiteral("billReceiptBar"), row);
    const QPointer<BillReceiptInfo> self(this);
    // Turns a member coroutine into a button callback. It holds a guarded pointer, so a press
    // arriving after this widget is gone does nothing.
    const auto run = [self](QCoro::Task<void> (BillReceiptInfo::*action)()) {
        return [self, action] {
            if (self)
                (self->*action)(); // not awaited
        };
    };
    const TextStyle plain{15, QFont::Normal, currentTheme().page.text};
    // Status and id choose the buttons: a new bill (id 0, status 0) gets print, share, draft and
    // process; a stored draft gets delete as well; a bill with status 1 gets rollback, print and
    // share.
    const bool draft = bm.status == 0;
    if (bm.id != 0 && draft)
        row->addWidget(billBarButton(tt(QStringLiteral("删除")), "barDelete", plain, std::nullopt,
                                     run(&BillReceiptInfo::deleteBill)),
                       1);
    if (bm.status > 0)
        row->addWidget(billBarButton(tt(QStringLiteral("改为草稿")), "barRollback", plain, std::nullopt,
                                     run(&BillReceiptInfo::rollback)),
                       1);
    row->addWidget(billBarButton(tt(QStringLiteral("打印")), "barPrint", plain, std::nullopt,
                                 [self] {
                                     if (self)
                                         self->print();
                                 }),
                   1);
    row->addWidget(
        billBarButton(tt(QStringLiteral("分享")), "barShare", plain, std::nullopt, run(&BillReceiptInfo::share)), 1);
    if (draft) {
        row->addWidget(billBarButton(BS::getActionName(bm.typeId, 0), "barDraft", plain, std::nullopt,
                                     run(&BillReceiptInfo::saveDraft)),
                       1);
        row->addWidget(billBarButton(BS::getActionName(bm.typeId, 1), "barPlace",
                                     TextStyle{15, QFont::Bold, QColor(Qt::white)}, currentTheme().deepPrimary,
                                     run(&BillReceiptInfo::process)),
                       1);
    }
    m_bar = bar;
    m_barSlot->addWidget(bar);
}

// --- the actions ---------------------------------------------------------------------------------

void BillReceiptInfo::afterSave()
{
    // The state label over the head card follows the bill's new status.
    m_head.notifyListeners();
    // This rebuilds the bar too, so the footer notifier need not fire. The callback comes last,
    // when the page already shows the new state.
    m_body.notifyListeners();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}

// Name and id are read before the question, so the bill deleted is the one the user was asked
// about even if the model changes meanwhile. The busy flag stays up through dialog and request,
// and comes down on refusal or failure so that the button works again.
QCoro::Task<void> BillReceiptInfo::deleteBill()
{
    if (m_busy)
        co_return;
    const QPointer<BillReceiptInfo> self(this);
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    const QString typeName = config ? config->typeName.value_or(QString()) : QString();
    const qint64 id = m_bm.id;
    m_busy = true;
    const bool sure = co_await showConfirmDialog(
        ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"), {typeName, m_bm.code}));
    if (!self)
        co_return;
    if (!sure) {
        m_busy = false;
        co_return;
    }
    const bool deleted = co_await BillListModel::deleteBill(id);
    if (!self)
        co_return;
    m_busy = false;
    if (!deleted)
        co_return;
    // The callback may close the page and this body with it.
    const BillDeleted onDeleted = m_onDeleted;
    if (onDeleted)
        onDeleted();
    Routes::inst().back();
}

QCoro::Task<void> BillReceiptInfo::rollback()
{
    // A draft has nothing to roll back, so status 0 ends here as a running action does.
    if (m_busy || m_bm.status == 0)
        co_return;
    const QPointer<BillReceiptInfo> self(this);
    m_busy = true;
    const bool sure =
        co_await showConfirmDialog(tt(QStringLiteral("改为草稿后，现金银行及往来账将进行还原！确认进行处理吗？")));
    if (!self)
        co_return;
    if (!sure) {
        m_busy = false;
        co_return;
    }
    const bool done = co_await m_bm.rollbackBill(m_bm.id);
    if (!self)
        co_return;
    // The account refresh is awaited before the flag falls and the page redraws, so the redraw
    // comes after it. A failed rollback skips both and leaves the page as it was.
    if (done) {
        co_await m_bm.refreshTpAccount();
        if (!self)
            co_return;
    }
    m_busy = false;
    if (done)
        afterSave();
}

QCoro::Task<void> BillReceiptInfo::saveDraft()
{
    if (m_busy)
        co_return;
    takeFocusAway();
    const QPointer<BillReceiptInfo> self(this);
    m_busy = true;
    // The 0 here and the 1 in process() are the same values that pick the two button labels in
    // rebuildBar(). Unlike process(), a draft save redraws without refreshing the account.
    const bool saved = co_await m_bm.saveBill(0);
    if (!self)
        co_return;
    m_busy = false;
    if (saved)
        afterSave();
}

QCoro::Task<void> BillReceiptInfo::process()
{
    if (m_busy)
        co_return;
    takeFocusAway();
    const QPointer<BillReceiptInfo> self(this);
    m_busy = true;
    const bool saved = co_await m_bm.saveBill(1, BS::getActionName(m_bm.typeId, 1));
    if (!self)
        co_return;
    if (saved) {
        co_await m_bm.refreshTpAccount();
        if (!self)
            co_return;
    }
    m_busy = false;
    if (saved)
        afterSave();
}

void BillReceiptInfo::print()
{
    takeFocusAway();
    // No page, no navigation: a null result leaves the bill on screen.
    if (QWidget *page = buildPrintBillPage(m_bm))
        Routes::inst().to(page); // not awaited
}

QCoro::Task<void> BillReceiptInfo::share()
{
    TipsDialogArgs args;
    args.content =
        tt(QStringLiteral("此单据类型不支持微信小程序分享。\n如需分享，可点击【打印】进入后，使用左下角箭头转发分享"));
    // Only informs the user. It changes nothing and uses no member after the await, hence neither
    // the busy flag nor a guarded pointer.
    co_await showTipsDialog(std::move(args));
}
