/*
 * Builds the button bar of a bill and carries out its actions, those on the bar and those in the
 * sheet behind the round button. The buttons are chosen once, from the bill's type, status and id,
 * so a change of these shows when a new bar is built. An action first copies what it needs into a
 * BarContext, because the redraw it asks for may replace the bar it came from, and after a wait it
 * tests that the bill still lives. The sheet closes with the number of the chosen entry, and
 * openSheet hands that on to the matching function. The strip and button helpers serve other bill
 * bodies as well.
 */
#include "pages/bill/info/bill_function_bar.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "model/print_label_model.h"
#include "model/user_rights.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/import_bill_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_send_page.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "util/translate.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kMoreGlyph = 59290;
constexpr int kMoreBox = 40;
// 1,000 seconds, nearly 17 minutes. It is just an upper limit, as printLabels dismisses the toast
// itself when the labels are ready.
constexpr int kLoadingMs = 1000 * 1000;

bool canViewCost()
{
    return UserRights::viewCostPrice();
}

// The text is taken by value so that the coroutine owns it during the wait. Callers may therefore
// start it without awaiting it.
QCoro::Task<void> showTips(QString text)
{
    TipsDialogArgs args;
    args.content = std::move(text);
    co_await showTipsDialog(std::move(args));
}

} // namespace

// What every action works on. The bar is rebuilt by the redraws its own actions ask for, so an
// action holds these instead of the bar; the bill's life guards them all (the page owns the bill
// and its notifiers).
struct BarContext
{
    BM *bm = nullptr;
    BillBodyProvider *body = nullptr;
    BillFooterProvider *footer = nullptr;
    // May be null; redraw then leaves the head out.
    BillHeadProvider *head = nullptr;
    // Both callbacks are copies, so they can still be called when the bar is gone. Either may be
    // empty.
    std::function<void(const EffectBillData &)> onSaved;
    std::function<void()> onDeleted;
    // Must be tested after a wait and before the pointers above are used: they point into the page
    // that owns the bill.
    Alive alive;

    // Passes on effectBill as it is at this moment, so it belongs after the save has succeeded.
    void saved() const
    {
        if (onSaved)
            onSaved(bm->effectBill);
    }
    // The head too, when the bill's type or status changed under it; the bar follows the bill.
    void redraw(bool withHead = false) const
    {
        if (withHead && head)
            head->notifyListeners();
        body->notifyListeners();
        footer->refresh();
    }
};

namespace {

// A bill without id, status or number, recomputed: what a copy or a conversion leaves.
void makeNewDraft(BM &bm, std::optional<qint64> type = std::nullopt)
{
    // The edit guard lives to the end of the function, so the field changes and the recount fall
    // within one edit. The open bill itself is turned into the draft and keeps its goods lines.
    // Bill 57 at status 2 becomes id 0 at status 0, for which the bar offers draft and place but
    // no rollback.
    const BillEdit edit(&bm);
    bm.id = 0;
    if (type)
        bm.typeId = *type;
    bm.status = 0;
    bm.summary.clear();
    bm.code.clear();
    bm.refreshTotal();
}

// Leaves the bill's totals untouched, so a recount has to follow. In convertBill makeNewDraft does
// it.
void clearMoneySubject(BillSubject &subject)
{
    subject.tips.clear();
    subject.parCode.clear();
    subject.sumMoney = 0;
    subject.itemList.clear();
}

QCoro::Task<void> forceEndOrRestore(BarContext c, bool restore)
{
    BM &bm = *c.bm;
    // Both calls get the id as it was before the wait; on success it is set to 0 further down.
    const qint64 billId = bm.id;
    const bool done = restore ? co_await BM::restoreEnd(billId) : co_await BM::forceEnd(QList<qint64>{billId});
    if (!c.alive || !done)
        co_return;
    {
        const BillEdit edit(&bm);
        // The calls answer with just yes or no, so the result to show is put together here from
        // the bill's own fields.
        EffectBillData result;
        result.code = bm.code;
        result.typeId = bm.typeId;
        result.status = bm.status;
        result.tips = restore ? tt(QStringLiteral("订单已取消强制完成")) : tt(QStringLiteral("订单已强制完成"));
        bm.effectBill = result;
        // With this flag set shownFor answers false, so the bar no longer belongs to the bill.
        bm.isSaved = true;
        bm.id = 0;
    }
    // Stands outside the block so that the edit guard is gone before the listeners read the bill.
    c.redraw();
}

QCoro::Task<void> convertBill(BarContext c)
{
    BM &bm = *c.bm;
    const qint64 oldType = bm.typeId;
    const std::optional<qint64> chosen = co_await BillBatchMergePage::show({oldType}, 400);
    if (!c.alive || !chosen)
        co_return;
    const qint64 newType = *chosen;
    {
        const BillEdit edit(&bm);
        // Cash, fees and partner are kept only if both the old and the new type are sale or
        // purchase types. If either one is not, all three go and the goods remain.
        if (!BT::isSaleOrPurchase(newType) || !BT::isSaleOrPurchase(oldType)) {
            clearMoneySubject(bm.cash());
            clearMoneySubject(bm.expenses());
            bm.clearTp();
        }
        // A customer is no supplier: the partner goes when the bill changes sides.
        if ((BT::isSaleBill(newType) && !BT::isSaleBill(oldType)) ||
            (BT::isPurchaseBill(newType) && !BT::isPurchaseBill(oldType)))
            bm.clearTp();
        // Comes after the clearing, because its recount has to work on the bill without the
        // dropped money.
        makeNewDraft(bm, newType);
    }
    c.redraw(true);
    Toast::show(tt(QStringLiteral("单据已经转换成功！")));
}

// The question is asked here, with the sheet already closed, and not through questionBefore.
// Refusing it leads back to the bill and not to the sheet.
QCoro::Task<void> deleteBill(BarContext c)
{
    BM &bm = *c.bm;
    const BillConfigData *config = Firm::billConfig(bm.typeId);
    const QString typeName = config ? config->typeName.value_or(QString()) : QString();
    const bool sure = co_await showConfirmDialog(
        ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"), {typeName, bm.code}));
    if (!c.alive || !sure)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(bm.id);
    if (!c.alive || !deleted)
        co_return;
    // The callback goes first, because going back deletes the page and the bill with it.
    if (c.onDeleted)
        c.onDeleted();
    Routes::inst().back();
}

QCoro::Task<void> printLabels(BarContext c)
{
    takeFocusAway();
    ToastHandle loading = ToastHost::showWidget(new LoadingDialog(tt(QStringLiteral("正在构建标签数据，请稍后"))),
                                                ToastPosition::Center, kLoadingMs, true, ToastAnimation::Fade);
    const QList<LabelGoods> labels = co_await PrintLabelModel::buildGoodsLabelList(c.bm->goodsList);
    // Dismissed before the life test, so that the toast also disappears when the bill was closed
    // during the wait.
    loading.dismiss();
    if (!c.alive)
        co_return;
    if (QWidget *page = buildPrintLabelPage(labels))
        co_await Routes::inst().to(page);
}

QCoro::Task<void> toggleCost(BarContext c)
{
    BM &bm = *c.bm;
    bm.setShowCost(!bm.showCost());
    // Goods data is fetched again just when costs are switched on for a sale draft. Switching them
    // off, or showing them on a placed bill, redraws with the figures already there.
    if (bm.showCost() && BT::isSaleBill(bm.typeId) && bm.status == 0) {
        co_await bm.refreshBillGoodsStock(false);
        if (!c.alive)
            co_return;
    }
    c.redraw();
}

void shareBill(const BM &bm)
{
    if (!BT::isSaleOrPurchase(bm.typeId)) {
        showTips(tt(QStringLiteral(
            "此单据类型不支持微信小程序分享。\n如需分享，可点击【打印】进入后，使用左下角箭头转发分享"))); // not
                                                                                                           // awaited
        return;
    }
    takeFocusAway();
    // Sharing is tried for a bill without id as well, but a failure is then passed over without a
    // tip.
    if (!BillListModel::shareBill(bm.id) && bm.id != 0)
        showTips(tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开"))); // not awaited
}

// A new entry needs a case here, in entryExplanation and in entryName. These switches have no
// default, so a compiler that warns about unhandled enum values points at the gap.
QString entryTitle(BillFunctionBar::Entry entry, const BM &bm)
{
    using E = BillFunctionBar::Entry;
    switch (entry) {
    case E::Share:
        return tt(QStringLiteral("分享"));
    case E::RestoreEnd:
        return tt(QStringLiteral("取消强制完成"));
    case E::ForceEnd:
        return tt(QStringLiteral("强制完成"));
    case E::Copy:
        return tt(QStringLiteral("复制新单"));
    case E::Convert:
        return tt(QStringLiteral("单据转换"));
    case E::Delete:
        return tt(QStringLiteral("删除"));
    case E::PrintLabels:
        return tt(QStringLiteral("打印标签"));
    case E::Cost:
        // The title names what a tap will do, not the present state: with costs shown it offers to
        // hide them.
        return bm.showCost() ? tt(QStringLiteral("隐藏成本和利润")) : tt(QStringLiteral("显示成本和利润"));
    }
    return {};
}

QString entryExplanation(BillFunctionBar::Entry entry)
{
    using E = BillFunctionBar::Entry;
    switch (entry) {
    case E::Share:
        return tt(QStringLiteral("将单据通过微信小程序分享给他人查看"));
    case E::RestoreEnd:
        return tt(QStringLiteral("取消订单强制完成状态及强制完成的数量。恢复到原订单状态。"));
    case E::ForceEnd:
        return tt(QStringLiteral("将订单剩余未到货/未发货商品，放弃预订，同时将订单改为完成状态。"));
    case E::Copy:
        return tt(QStringLiteral("将单据货品明细进行复制，生成一张新草稿"));
    case E::Convert:
        return tt(QStringLiteral("将单据货品明细进行复制，生成其他类型的新的草稿"));
    case E::Delete:
        return tt(QStringLiteral("删除草稿并返回"));
    case E::PrintLabels:
        return tt(QStringLiteral("将单据明细按标签形式打印"));
    case E::Cost:
        return tt(QStringLiteral("显示/隐藏 货品成本价和相关利润"));
    }
    return {};
}

const char *entryName(BillFunctionBar::Entry entry)
{
    using E = BillFunctionBar::Entry;
    switch (entry) {
    case E::Share:
        return "barEntryShare";
    case E::RestoreEnd:
        return "barEntryRestoreEnd";
    case E::ForceEnd:
        return "barEntryForceEnd";
    case E::Copy:
        return "barEntryCopy";
    case E::Convert:
        return "barEntryConvert";
    case E::Delete:
        return "barEntryDelete";
    case E::PrintLabels:
        return "barEntryPrintLabels";
    case E::Cost:
        return "barEntryCost";
    }
    return "";
}

// Asked with the sheet still open; declined, the sheet stays.
std::optional<QString> questionBefore(BillFunctionBar::Entry entry)
{
    using E = BillFunctionBar::Entry;
    switch (entry) {
    case E::ForceEnd:
        return tt(QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？"));
    case E::RestoreEnd:
        return tt(QStringLiteral("确定取消订单强制完成相关数据吗？"));
    case E::Copy:
        return tt(QStringLiteral("确认进行复制吗？"));
    // No question at this point. Delete ends up here too, since deleteBill asks for itself later.
    default:
        return std::nullopt;
    }
}

// One entry of the sheet: a tap (press and release on it) runs it.
class SheetEntryRow : public QWidget
{
public:
    // The callback receives the row itself, because popDialog needs a widget inside the sheet to
    // work from.
    SheetEntryRow(BillFunctionBar::Entry entry, const BM &bm, std::function<void(QWidget *)> onPressed)
        : m_onPressed(std::move(onPressed))
    {
        setObjectName(QString::fromLatin1(entryName(entry)));
        setCursor(Qt::PointingHandCursor);
        auto *lines = new QVBoxLayout(this);
        lines->setContentsMargins(20, 12, 20, 12);
        lines->setSpacing(4);
        QLabel *title = plainLabel(entryTitle(entry, bm), 15, currentTheme().page.text, QFont::Bold);
        title->setObjectName(QStringLiteral("barEntryTitle"));
        lines->addWidget(title);
        QLabel *explanation = plainLabel(entryExplanation(entry), 12, currentTheme().page.secondaryText);
        explanation->setObjectName(QStringLiteral("barEntryExplanation"));
        explanation->setWordWrap(true);
        lines->addWidget(explanation);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // A press with another button clears the mark, so a left release after it does not count
        // as a tap.
        m_pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. The test of the area lets the user cancel by sliding off the row.
        const bool tapped = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        // Cleared before the callback, which may close the sheet and take this row with it.
        // Nothing of the row is touched after the call.
        m_pressed = false;
        e->accept();
        if (tapped && m_onPressed)
            m_onPressed(this);
    }

private:
    std::function<void(QWidget *)> m_onPressed;
    bool m_pressed = false;
};

} // namespace

// Without a fill the button's colour is left unset. The button has no parent until the caller's
// layout takes it.
ExButton *billBarButton(const QString &text, const char *name, TextStyle style, std::optional<QColor> fill,
                        std::function<void()> onPressed)
{
    ExButton::Params p;
    p.text = text;
    p.style = style;
    p.borderColor = Qt::transparent;
    p.color = fill;
    p.radius = 6;
    p.height = 40;
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

BarContext BillFunctionBar::context() const
{
    // The values are matched to the fields of BarContext by position, so a field added or moved
    // there has to be followed here.
    return BarContext{&m_bm, &m_body, &m_footer, m_head, m_onSaved, m_onDeleted, m_bm.alive()};
}

// row is an output: its old value is overwritten with the layout for the buttons. The layout
// belongs to the returned bar.
QWidget *billBarStrip(const QString &name, QHBoxLayout *&row)
{
    auto *bar = new QWidget;
    bar->setObjectName(name);
    // A plain widget does not paint its background by itself; with this it is filled with the
    // Window colour set below.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    bar->setPalette(pal);
    row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    return bar;
}

BillFunctionBar::BillFunctionBar(BM &bm, BillBodyProvider &body, BillFooterProvider &footer,
                                 std::function<void(const EffectBillData &)> onSaved, std::function<void()> onDeleted,
                                 QWidget *parent, BillHeadProvider *head)
    : QWidget(parent), m_bm(bm), m_body(body), m_footer(footer), m_head(head), m_onSaved(std::move(onSaved)),
      m_onDeleted(std::move(onDeleted))
{
    setObjectName(QStringLiteral("billFunctionBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    setPalette(pal);

    const BillFunctionBarLook look;
    const qint64 type = bm.typeId;
    const qint64 status = bm.status;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    const QPointer<BillFunctionBar> self(this);
    // Each button runs its action on the bar as it is at the press; the action then outlives it.
    const auto run = [self](QCoro::Task<void> (BillFunctionBar::*action)()) {
        return [self, action] {
            if (self)
                (self->*action)(); // not awaited
        };
    };

    // Uses the same list as openSheet, so the button is missing when the sheet would be empty.
    if (!sheetEntries(bm).isEmpty()) {
        CircleButton::Params p;
        p.size = kMoreBox;
        p.color = look.moreCircle;
        p.icon = kMoreGlyph;
        p.onTap = run(&BillFunctionBar::openSheet);
        auto *more = new CircleButton(std::move(p));
        more->setObjectName(QStringLiteral("barMore"));
        row->addWidget(more, 0);
    }
    const TextStyle plain{15, QFont::Normal, currentTheme().page.text};
    if (status > 0) {
        ExButton *back =
            billBarButton(tt(QStringLiteral("改为草稿")), "barRollback", plain.withColor(look.rollbackText),
                          std::nullopt, run(&BillFunctionBar::rollback));
        back->setToolTip(tt(QStringLiteral("将此单产生的库存及账务还原，回溯到可修改删除的草稿状态")));
        row->addWidget(back, 1);
    }
    // print() is no coroutine and does not fit the member pointer that run takes, so it gets a
    // guarded lambda of its own.
    if (bm.printAllowed())
        row->addWidget(billBarButton(tt(QStringLiteral("打印")), "barPrint", plain, std::nullopt,
                                     [self] {
                                         if (self)
                                             self->print();
                                     }),
                       1);
    // Holds for a new bill or a fresh copy, and for a stored draft.
    if (bm.id == 0 || status == 0) {
        row->addWidget(billBarButton(BS::getActionName(type, 0), "barDraft", plain.withColor(look.draftText),
                                     look.draftFill, run(&BillFunctionBar::saveDraft)),
                       1);
        row->addWidget(billBarButton(BS::getActionName(type, 1), "barPlace",
                                     TextStyle{15, QFont::Bold, currentTheme().scheme.onPrimary},
                                     currentTheme().primary, run(&BillFunctionBar::place)),
                       1);
    }
    const BillConfigData *config = Firm::billConfig(type);
    // Type 4 can be shipped from draft or from status 1 if its configuration says so; a missing
    // configuration hides the button. At status 1 the bar then has rollback and ship, with print
    // between them where allowed. At status 2 ship is gone.
    if (type == 4 && status < 2 && config && config->showSend)
        row->addWidget(billBarButton(BS::getActionName(type, 2), "barShip", plain.withColor(look.shipText),
                                     look.shipFill, run(&BillFunctionBar::ship)),
                       1);
    if (BT::isOrderBill(type) && status == 1)
        row->addWidget(billBarButton(BS::getActionName(type, 2), "barExecute", plain.withColor(look.shipText),
                                     look.shipFill, run(&BillFunctionBar::executeOrder)),
                       1);
}

// A new bill without goods has nothing to act on yet. With one goods line the bar appears, and a
// stored bill keeps it even when its list is empty.
bool BillFunctionBar::shownFor(const BM &bm)
{
    if (bm.isSaved)
        return false;
    return !(bm.id == 0 && bm.goodsList.isEmpty());
}

// The order of the tests is the order of the rows in the sheet. A stored order at status 1 gives
// share, force end, copy and convert, followed by labels and cost if its type allows them.
QList<BillFunctionBar::Entry> BillFunctionBar::sheetEntries(const BM &bm)
{
    const qint64 type = bm.typeId;
    const bool order = BT::isOrderBill(type);
    QList<Entry> entries;
    if (bm.status > 0)
        entries << Entry::Share;
    if (bm.id > 0 && order && bm.status == 2 && bm.hasForceEnd())
        entries << Entry::RestoreEnd;
    if (bm.id > 0 && order && bm.status == 1)
        entries << Entry::ForceEnd;
    if (bm.id > 0)
        entries << Entry::Copy << Entry::Convert;
    if (bm.id > 0 && bm.status == 0)
        entries << Entry::Delete;
    if (BT::isSaleOrPurchase(type))
        entries << Entry::PrintLabels;
    if (BT::isSaleBill(type) && canViewCost())
        entries << Entry::Cost;
    return entries;
}

QCoro::Task<void> BillFunctionBar::openSheet()
{
    // Nothing below touches the bar after the first wait: the sheet's action may rebuild it.
    BarContext c = context();
    takeFocusAway();
    BM &bm = *c.bm;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("barSheet"));
    auto *rows = new QVBoxLayout(sheet);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const Entry entry : sheetEntries(bm)) {
        std::function<void(QWidget *)> onPressed;
        if (entry == Entry::Share) {
            const Alive alive = c.alive;
            // The bill is held by reference and the row can outlast it, so the life test comes
            // before the use.
            onPressed = [&bm, alive](QWidget *) {
                if (alive)
                    shareBill(bm); // the sheet stays open
            };
        } else if (const std::optional<QString> question = questionBefore(entry)) {
            const bool defOk = entry == Entry::Copy;
            onPressed = [entry, question, defOk](QWidget *inside) {
                // This coroutine captures nothing and takes what it needs as parameters, which are
                // copied into its frame. Captures would sit in the temporary lambda object, which
                // is gone once the first wait returns to the caller.
                [](QPointer<QWidget> at, Entry entry, QString question, bool defOk) -> QCoro::Task<void> {
                    ConfirmDialogArgs args;
                    args.defOk = defOk;
                    const bool sure = co_await showConfirmDialog(question, std::move(args));
                    // The sheet may have been closed while the question was open; the guarded
                    // pointer is then null and nothing is popped.
                    if (sure && at)
                        popDialog(at, int(entry));
                }(inside, entry, *question, defOk); // not awaited
            };
        } else {
            onPressed = [entry](QWidget *inside) { popDialog(inside, int(entry)); };
        }
        rows->addWidget(new SheetEntryRow(entry, bm, std::move(onPressed)));
    }
    const QVariant answer = co_await showBottomScrollSheet(sheet);
    if (!c.alive)
        co_return;
    // The rows close the sheet with the entry as an int. A sheet closed in another way carries no
    // such number, and nothing runs.
    const std::optional<int> chosen = routeResult<int>(answer);
    if (!chosen)
        co_return;
    switch (Entry(*chosen)) {
    case Entry::ForceEnd:
        co_await forceEndOrRestore(c, false);
        break;
    case Entry::RestoreEnd:
        co_await forceEndOrRestore(c, true);
        break;
    case Entry::Copy:
        makeNewDraft(bm);
        c.redraw(true);
        Toast::show(tt(QStringLiteral("已复制成功！")));
        break;
    case Entry::Convert:
        co_await convertBill(c);
        break;
    case Entry::Delete:
        co_await deleteBill(c);
        break;
    case Entry::PrintLabels:
        co_await printLabels(c);
        break;
    case Entry::Cost:
        co_await toggleCost(c);
        break;
    // Its row does not close the sheet, so it does not arrive as an answer. The case keeps the
    // switch complete.
    case Entry::Share:
        break;
    }
}

QCoro::Task<void> BillFunctionBar::saveDraft()
{
    const BarContext c = context();
    // Comes before the save, so an editor that hands over its text on losing the focus has done so
    // when the bill is sent.
    takeFocusAway();
    const bool saved = co_await c.bm->saveBill(0);
    if (!c.alive || !saved)
        co_return;
    c.saved();
    c.redraw();
}

QCoro::Task<void> BillFunctionBar::place()
{
    const BarContext c = context();
    takeFocusAway();
    // The life test stands to the right of the wait so that it is read after it. On failure there
    // is neither callback nor redraw, and the bill stays open as it is.
    if (!co_await c.bm->mobileSave(1) || !c.alive)
        co_return;
    c.saved();
    c.redraw();
}

QCoro::Task<void> BillFunctionBar::ship()
{
    const BarContext c = context();
    BM &bm = *c.bm;
    takeFocusAway();
    // A stored bill ships at once whatever its length, and so does a new one with fewer than
    // kSendViewLines lines. A longer new bill goes through the send page first.
    if (bm.id > 0 || bm.goodsList.size() < kSendViewLines) {
        if (!co_await bm.mobileSave(2) || !c.alive)
            co_return;
        c.saved();
    } else {
        const QVariant result = co_await BillSendPage::open(bm);
        // An invalid answer means the page was left without a result; the bill is then neither
        // reported nor redrawn.
        if (!c.alive || !result.isValid())
            co_return;
        c.saved();
    }
    c.redraw();
}

QCoro::Task<void> BillFunctionBar::executeOrder()
{
    const BarContext c = context();
    BM &order = *c.bm;
    takeFocusAway();
    // An unset partner id and an id of 0 are treated alike: no partner, no import.
    if (order.customer.id.value_or(0) == 0) {
        co_await showTips(tt(QStringLiteral("必须选择客户才能调入单据")));
        co_return;
    }
    ToOptions options;
    options.opaque = false;
    const QVariant result = co_await Routes::inst().to<ImportBillPage>({&order, true}, std::move(options));
    // Leaving the import page without an answer gives a value that cannot be converted, and the
    // order stays open.
    if (!c.alive || !result.canConvert<QList<BillImportData>>())
        co_return;
    const QList<BillImportData> rows = result.value<QList<BillImportData>>();
    if (rows.isEmpty())
        co_return;
    // Everything the new bill takes is read now: going back deletes the order's page and bill.
    BillInfoPage::Args args;
    // Order type 6 leads to a bill of type 4, the other order types to type 1.
    args.typeId = order.typeId == 6 ? 4 : 1;
    args.tpId = order.customer.id;
    args.tpAddrId = order.selectAddr.id;
    args.warehouse = order.warehouse();
    args.owner = order.owner;
    args.shopId = order.shopId;
    args.shopName = order.shopName;
    args.status = 0;
    // The rows are captured by copy: this function does not wait for the new page, so its own
    // locals may be gone when the import runs.
    args.onInit = [rows](BM &bill) -> QCoro::Task<void> {
        co_await bill.importGoods(rows);
        ToastHost::dismissAll();
    };
    ToOptions open;
    open.arguments = QVariantMap{{QStringLiteral("typeId"), args.typeId}};
    // Going back first puts the new bill in the place of the order, so leaving it does not return
    // there. The order and the context must not be used after this line.
    Routes::inst().back();
    Routes::inst().to<BillInfoPage>(std::move(args), std::move(open)); // not awaited
}

QCoro::Task<void> BillFunctionBar::rollback()
{
    const BarContext c = context();
    BM &bm = *c.bm;
    // The bar shows the status it was built with. If the bill has become a draft since, there is
    // nothing to undo.
    if (bm.status == 0)
        co_return;
    const QString question =
        ttArgs(QStringLiteral("此单据已%s, 改为草稿后\n此单改变的库存和往来账等将进行还原!\n确认进行处理吗？"),
               {BS::getActionName(bm.typeId, int(bm.status))});
    const bool sure = co_await showConfirmDialog(question);
    if (!c.alive || !sure)
        co_return;
    const bool done = co_await bm.rollbackBill(bm.id);
    if (!c.alive || !done)
        co_return;
    // Undoing the bill changes the partner's account, so its figures are fetched before the redraw
    // that shows them. This is a further wait and needs its own life test.
    co_await bm.refreshTpAccount();
    if (!c.alive)
        co_return;
    c.redraw();
    // Redraw and callback both come before going back, which can delete the page that owns the
    // bill and its notifiers.
    c.saved();
    Routes::inst().back();
}

void BillFunctionBar::print()
{
    takeFocusAway();
    // No page means there is nothing to open, and the press ends without effect.
    if (QWidget *page = buildPrintBillPage(m_bm))
        Routes::inst().to(page); // not awaited
}
