/*
 * Draws the body of an expense or income bill from the bill object and runs the actions of its
 * bottom strip. Widgets hold no state worth keeping: a handler changes the bill, then redraw
 * throws the column away and builds it again, strip included. Lines picked or typed pass through
 * linesChanged, which recounts the money before drawing. Placing runs its checks and its question
 * and then uses the same save as a draft, and a successful save or rollback is told through the
 * body notifier, which leads back to redraw, and then the saved callback. The coroutines hold a
 * guarded pointer to the widget and test it before touching members after a wait.
 */
#include "pages/bill/info/bill_expense_info.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/info/bill_body_frame.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/expenses_info_page.h"
#include "pages/bill/info/normal_comment.h"
#include "pages/partner/tp_search_page.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/painted_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDeleteGlyph = 0xE6F3;
// The info lines are inset by this plus 10, so they start at 20, further in than the cards.
constexpr int kSideMargin = 10;

// The layout makes the box the parent of the widget passed in. The box itself has no parent until
// the caller adds it to a layout.
QWidget *sideMargins(QWidget *w)
{
    auto *box = new QWidget;
    auto *line = new QVBoxLayout(box);
    line->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    line->addWidget(w);
    return box;
}

} // namespace

// The notifiers and the bill are kept by reference or pointer, so all of them must outlive this
// widget. The two type names are settled here from the bill's type and are not renewed by a
// redraw.
BillExpenseInfo::BillExpenseInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                                 BillDeleted onDeleted, BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved)),
      m_head(&head), m_footer(&footer)
{
    setObjectName(QStringLiteral("BillExpenseInfo"));
    const bool receiving = BT::isReceivingBill(bm.typeId);
    m_expTypeName = receiving ? tt(QStringLiteral("收入")) : tt(QStringLiteral("费用"));
    m_cashTypeName = receiving ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
    // The slots and the scroll view must be set before the redraw at the end, which fills both
    // slots and reads the scroll bar.
    const BillBodyFrame frame = BillBodyFrame::build(this, QStringLiteral("expenseColumn"), 0, 10);
    m_column = frame.bodySlot;
    m_scroll = frame.scroll;
    m_footerSlot = frame.barSlot;
    // The bill page keeps this body across saves: it redraws itself when told.
    connect(&m_body, &ChangeNotifier::changed, this, &BillExpenseInfo::redraw);
    // A footer change renews just the strip. A body change renews the strip too, because redraw
    // ends with rebuildFooter.
    connect(m_footer, &ChangeNotifier::changed, this, &BillExpenseInfo::rebuildFooter);
    redraw();
}

void BillExpenseInfo::redraw()
{
    QScrollBar *scrollBar = m_scroll->verticalScrollBar();
    const int keep = scrollBar->value();
    // A redraw can start inside a handler of one of these widgets, as with a line's delete button,
    // so the widgets being dropped here may still have a call running on them.
    retireLayoutItems(m_column);
    const bool draft = m_bm.status == 0;
    // Lines of zero money count here as well. After the last amount is deleted the cash block and
    // the partner row stay, though the total card shows no line.
    const bool hasLines = !m_bm.expenses().itemList.isEmpty();
    m_column->addWidget(sideMargins(buildHeadCard()));
    // Flagged as saved and without an id, the bill has nothing left to edit, and the result
    // buttons stand in for lines, cash, partner and info. With an id the normal view is drawn even
    // if the flag is set, but rebuildFooter then leaves the strip empty.
    if (m_bm.isSaved && m_bm.id == 0) {
        m_column->addWidget(new BillOkButtonList(m_bm, *m_head, m_body, *m_footer));
    } else {
        QWidget *card = buildTotalCard();
        // Qt passes the disabled state on to the children, so one call blocks input in the whole
        // card once the bill is past draft.
        card->setEnabled(draft);
        m_column->addWidget(sideMargins(card));
        if (hasLines) {
            auto *cash = new BillCashList(m_bm);
            cash->setEnabled(draft);
            m_column->addWidget(cash);
            m_column->addWidget(new NormalComment(m_bm, buildPartnerRow()));
        }
        m_column->addWidget(buildInfoLines());
    }
    rebuildFooter();
    // The layout runs now instead of at the next event. A scroll bar clamps setValue to its
    // present range, so with a range still too short the kept position would be cut.
    m_scroll->widget()->layout()->activate();
    scrollBar->setValue(keep);
}

// Shop, owner and date share the space by stretch 2 : 1 : 2.
QWidget *BillExpenseInfo::buildHeadCard()
{
    auto *card = new BillStateCard(m_bm, *m_head, true);
    card->setObjectName(QStringLiteral("expenseHeadCard"));
    card->rows()->addWidget(new BillHeadShop(m_bm, *m_head), 2);
    card->rows()->addWidget(new BillHeadOwner(m_bm, *m_head, tt(QStringLiteral("业务员"))), 1);
    card->rows()->addWidget(new BillHeadDate(m_bm, *m_head), 2);
    card->setEnabled(m_bm.status == 0);
    return card;
}

// The lines are shown from the bill as it stands; nothing is recounted here, so callers refresh
// the sums first. In a draft a line can be tapped to edit it and has a delete button; later it is
// plain text.
QWidget *BillExpenseInfo::buildTotalCard()
{
    const ThemeData &t = currentTheme();
    auto *card = new PaintedCard(10);
    card->setObjectName(QStringLiteral("expenseTotalCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(15, 6, 5, 6);
    col->setSpacing(0);
    auto *topBox = new QWidget;
    topBox->setMinimumHeight(44);
    auto *top = new QHBoxLayout(topBox);
    top->setContentsMargins(0, 0, 0, 0);
    const QString mark = QStringLiteral("┋");
    SuperRichText::Options o;
    o.style = RichTextStyle{15, 400, t.page.text};
    // The amount stands between two marks, which set it apart for the bold style. It is shown
    // without its sign, while the lines below keep theirs: a sum of -30 reads 30.
    auto *total = new SuperRichText({MarkerText(mark, RichTextStyle{std::nullopt, 700, std::nullopt})},
                                    tt(QStringLiteral("合计")) + tt(QStringLiteral("：")) + mark +
                                        roundToTotal(std::abs(m_bm.expenses().sumMoney)) + mark,
                                    o);
    total->setObjectName(QStringLiteral("expenseTotal"));
    top->addWidget(total, 1);
    if (m_bm.status == 0) {
        auto *type = new ExIconButton(ExIconButton::Params{
            .text = plainLabel(m_expTypeName + QLatin1Char(' ') + tt(QStringLiteral("类型")), 14, t.primary),
            .onPressed = [this] { chooseLines(); },
            .padding = QMargins(10, 8, 10, 8)});
        type->setObjectName(QStringLiteral("expenseTypeButton"));
        top->addWidget(type);
    }
    col->addWidget(topBox);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("color:%1").arg(t.general.divider.name()));
    col->addWidget(divider);
    const bool draft = m_bm.status == 0;
    const auto &lines = m_bm.expenses().itemList;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Zero lines stay in the list and are just not drawn, so i is the index in itemList and
        // not the number of the row. With amounts 5, 0 and 7 the second row drawn carries index 2.
        if (lines[i]->money == 0)
            continue;
        ClickItem::Params p;
        p.title = lines[i]->name;
        p.value = roundToTotal(lines[i]->money);
        p.textAlign = Qt::AlignRight;
        if (draft) {
            auto *del = new ExIconButton(ExIconButton::Params{.icon = kDeleteGlyph,
                                                              .onPressed =
                                                                  [this, i] {
                                                                      // The handler holds an index, not the line itself,
                                                                      // and the list may have become shorter since the row
                                                                      // was drawn.
                                                                      if (i >= m_bm.expenses().itemList.size())
                                                                          return;
                                                                      // Deleting means setting the amount to zero. The
                                                                      // entry stays, so the indexes held by the other rows
                                                                      // still fit.
                                                                      m_bm.expenses().itemList[i]->money = 0;
                                                                      m_bm.expenses().refreshMoney();
                                                                      redraw();
                                                                  },
                                                              .color = QColor::fromRgba(0xFFE53935)});
            del->setObjectName(QStringLiteral("expenseLineDelete"));
            p.leading = del;
            p.onTap = [this, i] { editLine(i); };
        } else {
            p.trailing = new QWidget; // no end mark on a bill that takes no input
        }
        auto *row = new ClickItem(std::move(p));
        row->setObjectName(QStringLiteral("expenseLine"));
        col->addWidget(row);
    }
    return card;
}

// The row has no parent yet; redraw hands it to the comment block. It is disabled past draft, so
// neither its tap nor its clear handler can then be reached.
QWidget *BillExpenseInfo::buildPartnerRow()
{
    ClickItem::Params p;
    p.title = tt(QStringLiteral("客户/供应商"));
    const QString name = m_bm.customer.name.value_or(QString());
    if (!name.isEmpty())
        p.value = name;
    p.textAlign = Qt::AlignRight;
    const bool draft = m_bm.status == 0;
    p.canClear = draft;
    if (!draft)
        p.trailing = new QWidget; // no arrow on a row that takes no input
    p.onTap = [this] { choosePartner(); };
    p.onClear = [this] {
        // The id goes with the rest of the partner, so place() again demands that the line total
        // equals the cash total.
        m_bm.customer = TpData{};
        m_bm.customer.name = QString();
        redraw();
    };
    auto *row = new ClickItem(std::move(p));
    row->setObjectName(QStringLiteral("expensePartner"));
    row->setEnabled(draft);
    return row;
}

QCoro::Task<void> BillExpenseInfo::choosePartner()
{
    const QPointer<BillExpenseInfo> self(this);
    const QVariant result =
        co_await Routes::inst().to<TpSearchPage>({.hintText = tt(QStringLiteral("输入名称，编号，电话等查找"))});
    // The page can be closed while the search is open; the guarded pointer is then null and the
    // choice is dropped.
    if (!self)
        co_return;
    const QVariantMap map = result.toMap();
    // Leaving the search without a choice gives a map without this key, and the present partner
    // stays.
    if (!map.contains(QStringLiteral("item")))
        co_return;
    const Result<TpData> tp = TpData::fromJson(map.value(QStringLiteral("item")).value<PubItem>().data);
    // place() takes the id as the sign that a partner is chosen. One without an id would show a
    // name and still count as none, so it is refused.
    if (!tp || !tp->id) {
        Toast::show(tt(QStringLiteral("往来单位的资料无法读取")));
        co_return;
    }
    m_bm.customer = *tp;
    redraw();
}

QWidget *BillExpenseInfo::buildInfoLines()
{
    // The lines tell the current step, not the placing one.
    return billMakerLines(m_bm, int(m_bm.status), QStringLiteral("expenseInfoLines"),
                          QMargins(kSideMargin + 10, 0, kSideMargin + 10, 10));
}

// Common end of picking and typing lines. The order matters: the subject is recounted, its sum
// loses the sign, and after that the bill's total is refreshed and the view drawn.
void BillExpenseInfo::linesChanged()
{
    BillSubject &subject = m_bm.expenses();
    subject.refreshMoney();
    // The sum is kept as a magnitude, so -120 becomes 120. place() compares it with the cash sum
    // as it is stored.
    subject.sumMoney = std::abs(subject.sumMoney);
    m_bm.refreshTotal();
    redraw();
}

QCoro::Task<void> BillExpenseInfo::chooseLines()
{
    const QPointer<BillExpenseInfo> self(this);
    const QVariant result = co_await Routes::inst().to<ExpensesInfoPage>({.bm = &m_bm, .goodsBill = false});
    // The page gets the bill by pointer and answers with a bool. Without a true answer nothing is
    // recounted or redrawn.
    if (self && routeResult<bool>(result) == true)
        linesChanged();
}

QCoro::Task<void> BillExpenseInfo::editLine(qsizetype index)
{
    const QPointer<BillExpenseInfo> self(this);
    if (index >= m_bm.expenses().itemList.size())
        co_return;
    const std::optional<QString> text =
        co_await showInputDialog(tt(QStringLiteral("输入金额")),
                                 InputDialogArgs{.decimalPlaces = BillMath::totalDecimals(),
                                                 .iniValue = roundToTotal(m_bm.expenses().itemList[index]->money),
                                                 .keyboardType = KeyboardType::number(true),
                                                 .maxLength = 8});
    // The index is tested a second time because the list can change while the dialog is open. No
    // text means no answer, and the amount stays.
    if (!self || !text || index >= m_bm.expenses().itemList.size())
        co_return;
    // A typed 0 has the same effect as the delete button: the line stays in the list and the next
    // drawing skips it.
    m_bm.expenses().itemList[index]->money = strToDouble(*text);
    linesChanged();
}

// The strip stays empty for a saved bill and for one without lines. Otherwise its buttons follow
// from id and status.
void BillExpenseInfo::rebuildFooter()
{
    retireLayoutItems(m_footerSlot);
    if (m_bm.isSaved || m_bm.expenses().itemList.isEmpty())
        return;
    QHBoxLayout *row = nullptr;
    QWidget *bar = billBarStrip(QStringLiteral("expenseFooter"), row);
    const QPointer<BillExpenseInfo> self(this);
    // Wraps an action for a button, with the widget tested at the press. A coroutine started this
    // way runs on by itself, which is why save, place, rollback and remove each make a guarded
    // pointer of their own before the first wait.
    const auto run = [self](auto action) {
        return [self, action] {
            if (self)
                action(self.data()); // not awaited
        };
    };
    const TextStyle plain{15, QFont::Normal, currentTheme().page.text};
    const qint64 type = m_bm.typeId;
    const bool draft = m_bm.status == 0;
    // A draft with id 0 gets print, draft and place; with id 7 delete comes in front. At status 1
    // there are just the return to draft and print.
    if (m_bm.id != 0 && draft)
        row->addWidget(billBarButton(tt(QStringLiteral("删除")), "expenseDelete", plain, std::nullopt,
                                     run([](BillExpenseInfo *p) { p->remove(); })),
                       1);
    if (m_bm.status > 0)
        row->addWidget(billBarButton(tt(QStringLiteral("改为草稿")), "expenseRollback",
                                     plain.withColor(BillFunctionBarLook{}.rollbackText), std::nullopt,
                                     run([](BillExpenseInfo *p) { p->rollback(); })),
                       1);
    row->addWidget(
        billBarButton(tt(QStringLiteral("打印")), "expensePrint", plain, std::nullopt, run([](BillExpenseInfo *p) {
                          if (QWidget *page = buildPrintBillPage(p->m_bm))
                              Routes::inst().to(page); // not awaited
                      })),
        1);
    if (draft) {
        row->addWidget(billBarButton(BS::getActionName(type, 0), "expenseDraft", plain, std::nullopt,
                                     run([](BillExpenseInfo *p) { p->save(0); })),
                       1);
        row->addWidget(billBarButton(BS::getActionName(type, 1), "expensePlace",
                                     TextStyle{15, QFont::Bold, QColor(Qt::white)}, currentTheme().deepPrimary,
                                     run([](BillExpenseInfo *p) { p->place(); })),
                       1);
    }
    m_footerSlot->addWidget(bar);
}

QCoro::Task<void> BillExpenseInfo::save(qint64 status)
{
    // One save at a time: a second press during the wait ends here, so a new bill is not sent
    // twice.
    if (m_busy)
        co_return;
    const QPointer<BillExpenseInfo> self(this);
    m_busy = true;
    const bool saved = co_await m_bm.saveBill(status);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so that a failed save can be tried again.
    m_busy = false;
    if (!saved)
        co_return;
    m_body.notifyListeners();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}

QCoro::Task<void> BillExpenseInfo::place()
{
    const QPointer<BillExpenseInfo> self(this);
    const auto &lines = m_bm.expenses().itemList;
    // Deleted lines remain as zeros, so a filled list may hold no amount. An empty list is stopped
    // here too, as none_of is true for no elements.
    if (std::none_of(lines.cbegin(), lines.cend(), [](const auto &l) { return l->money != 0; })) {
        co_await showTipsDialog(TipsDialogArgs{
            .content = ttArgs(QStringLiteral("请添加与%s金额对应的%s类型再保存"), {m_cashTypeName, m_expTypeName})});
        co_return;
    }
    // Compared on the firm's total decimals: summed in doubles, 10.10 + 20.20 is not 30.30.
    const auto onTotal = [](double v) {
        return Decimal::fromDouble(v).valueOr(Decimal()).rounded(BillMath::totalDecimals(),
                                                                 Decimal::Rounding::HalfAwayFromZero);
    };
    const bool differ = !(onTotal(m_bm.expenses().sumMoney) == onTotal(m_bm.cash().sumMoney));
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    // Without a partner there is no account to carry a difference: lines of 100 against cash of 80
    // stop here. With a partner the same bill goes on, and the question says that the open rest
    // goes to that partner's account.
    if (!m_bm.customer.id && differ) {
        co_await showTipsDialog(TipsDialogArgs{
            .content =
                ttArgs(QStringLiteral("请输入%s金额。\n\n如果没有选择往来单位，则【%s类型合计】必须和【%s金额】相等"),
                       {m_cashTypeName, config ? config->shortName.value_or(QString()) : QString(), m_cashTypeName})});
        co_return;
    }
    const QString step = BS::getActionName(m_bm.typeId, 1);
    const QString question =
        differ ? ttArgs(QStringLiteral("%s后，将更新财务收支信息，未核销金额将计入%s往来账款，\n\n确认%s吗?"),
                        {step, m_bm.customer.name.value_or(QString()), step})
               : ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step});
    const bool sure = co_await showConfirmDialog(question);
    if (!self || !sure)
        co_return;
    // The busy test sits in save, so a confirmation given while another save runs has no effect.
    co_await save(1);
}

// Refusal and failure both end before the notifier and the callback, so the view stays as it was.
QCoro::Task<void> BillExpenseInfo::rollback()
{
    const QPointer<BillExpenseInfo> self(this);
    const bool sure =
        co_await showConfirmDialog(tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？")));
    if (!self || !sure)
        co_return;
    const bool done = co_await m_bm.rollbackBill(m_bm.id);
    if (!self || !done)
        co_return;
    m_body.notifyListeners();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}

QCoro::Task<void> BillExpenseInfo::remove()
{
    const QPointer<BillExpenseInfo> self(this);
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    const bool sure =
        co_await showConfirmDialog(ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"),
                                          {config ? config->typeName.value_or(QString()) : QString(), m_bm.code}));
    if (!self || !sure)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(m_bm.id);
    if (!self || !deleted)
        co_return;
    // The callback runs before going back, since leaving the page can delete this widget and the
    // callback with it.
    if (m_onDeleted)
        m_onDeleted();
    Routes::inst().back();
}
