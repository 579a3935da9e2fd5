/*
 * Shows the account lines of one bill in a head, a body and a bar, and lets a draft be edited,
 * saved, deleted or printed. The three parts are thrown away and rebuilt from the same live BM, so
 * the widgets hold no bill data that could fall out of step with it. Edits follow one path: test
 * for a draft, change the bill inside a BillEdit scope, then call linesChanged, which re-sums and
 * tells the body and footer providers. Methods that wait hold a QPointer to the page and test it
 * after each co_await, since the page may be gone by then.
 */
#include "pages/bill/info/bill_account_info.h"

#include "entity/base/subject_account_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/info/account_info_page.h"
#include "pages/bill/info/bill_body_frame.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/divider_line.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/painted_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAddGlyph = 59104;
constexpr int kRemoveGlyph = 0xE6F3;
constexpr int kEditGlyph = 58951;
constexpr int kSideMargin = 10;
constexpr int kLineHeight = 50;
const QColor kAmber = QColor::fromRgba(0xFFFFA000);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kRollbackText = QColor::fromRgba(0xFF43A047);

// Status 0 is the one state in which lines can be changed. With any other status the cards ignore
// the mouse and the editing methods return at once.
bool isDraft(const BM &bm)
{
    return bm.status == 0;
}

// A row that runs its action when pressed and released on it.
class TapRow : public QWidget
{
public:
    explicit TapRow(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that took the press even when the pointer has left
        // it, so the position is tested too: pressing here and letting go elsewhere is no tap.
        const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        // Cleared before the callback runs, as that may end in the body being rebuilt and this row
        // replaced; no member is written after it.
        m_pressed = false;
        e->accept();
        if (tap && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

ExIconButton *markButton(int glyph, const char *name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 18;
    p.color = currentTheme().page.secondaryText;
    p.padding = QMargins(4, 4, 4, 4);
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The providers and the bill are kept as references and not owned, so they must outlive this
// widget.
BillAccountInfo::BillAccountInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                                 BillDeleted onDeleted, BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_footer(footer), m_bm(bm), m_onDeleted(std::move(onDeleted)),
      m_onSaved(std::move(onSaved))
{
    init();
}

BillAccountInfo::~BillAccountInfo() = default;

void BillAccountInfo::init()
{
    setObjectName(QStringLiteral("billAccountInfo"));
    const BillBodyFrame frame = BillBodyFrame::build(this, QString(), kSideMargin, 10);
    m_content = frame.content;
    m_headSlot = frame.headSlot;
    m_bodySlot = frame.bodySlot;
    m_barSlot = frame.barSlot;
    m_scroll = frame.scroll;

    connect(&m_head, &ChangeNotifier::changed, this, &BillAccountInfo::rebuildHead);
    connect(&m_body, &ChangeNotifier::changed, this, &BillAccountInfo::rebuildBody);
    connect(&m_footer, &ChangeNotifier::changed, this, &BillAccountInfo::rebuildFooter);
    // The connections only react to later changes, so the first drawing is made by hand.
    rebuildHead();
    rebuildBody();
    rebuildFooter();
    // Comes last because loadData ends in rebuildBody, which needs the slots set above.
    loadData(); // not awaited
}

QCoro::Task<void> BillAccountInfo::loadData()
{
    const QPointer<BillAccountInfo> self(this);
    const QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!self)
        co_return;
    {
        // The edit scope closes before the body is rebuilt below, so the widgets are made from a
        // bill whose edit has ended.
        const BillEdit edit(&m_bm);
        // A line without a link id is passed over, and one whose id matches no loaded shop keeps
        // the name it had.
        for (const auto &item : m_bm.account().itemList)
            for (const ShopListData &shop : shops)
                if (item && item->linkId && shop.id == item->linkId) {
                    item->shopName = shop.name;
                    break;
                }
    }
    m_shopsLoaded = true;
    // Called directly instead of through the body notifier: only this widget needs the new names,
    // and other listeners are left alone.
    rebuildBody();
}

// --- the head card -------------------------------------------------------------------------------

void BillAccountInfo::rebuildHead()
{
    // The slot has to be emptied first, or each head notification would put another card under the
    // last one.
    retireLayoutItems(m_headSlot);
    auto *card = new BillStateCard(m_bm, m_head, true);
    card->setObjectName(QStringLiteral("accountHeadCard"));
    QBoxLayout *row = card->rows();
    // The stretch factors share the width 2:1:2, so of 300 free pixels the shop and the date get
    // about 120 each and the owner 60.
    row->addWidget(new BillHeadShop(m_bm, m_head), 2);
    row->addWidget(new BillHeadOwner(m_bm, m_head, tt(QStringLiteral("业务员"))), 1);
    row->addWidget(new BillHeadDate(m_bm, m_head), 2);
    // Has to follow the addWidget calls, since the rows become direct children of the card only
    // there. The attribute also covers whatever lies inside each child.
    if (!isDraft(m_bm))
        for (QWidget *child : card->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headSlot->addWidget(card);
}

// --- the body ------------------------------------------------------------------------------------

void BillAccountInfo::rebuildBody()
{
    retireLayoutItems(m_bodySlot);
    // A bill that is saved but carries no id has nothing to show here, so the follow-up buttons
    // take the place of both the lines and the maker block. rebuildFooter leaves the bar out for
    // it as well, because isSaved is set.
    if (m_bm.isSaved && m_bm.id == 0) {
        m_bodySlot->addWidget(new BillOkButtonList(m_bm, m_head, m_body, m_footer));
        return;
    }
    m_bodySlot->addWidget(buildAccountCard());
    m_bodySlot->addWidget(buildInfo());
}

QWidget *BillAccountInfo::buildAccountCard()
{
    BM &bm = m_bm;
    const bool draft = isDraft(bm);
    const ThemeData &theme = currentTheme();
    BillSubject &account = bm.account();
    auto *card = new PaintedCard(10);
    card->setObjectName(QStringLiteral("accountLinesCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 6, 0, 6);
    // The sum is shown without its sign, so -120 reads as 120; the direction can be seen on the
    // single lines.
    const QString sum = roundToTotal(std::fabs(account.sumMoney));
    // The marker stands on both sides of the sum, which sets the number itself in the heavier
    // style of size 13 while the label keeps size 15.
    auto *total = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{13, 700, std::nullopt})},
                                    tt(QStringLiteral("合计")) + tt(QStringLiteral("：")) + QStringLiteral("┋") + sum +
                                        QStringLiteral("┋"),
                                    SuperRichText::Options{RichTextStyle{15, 400, theme.page.text}});
    total->setObjectName(QStringLiteral("accountSum"));
    header->addWidget(total, 1, Qt::AlignVCenter);
    if (draft) {
        ExIconButton::Params p;
        p.icon = kAddGlyph;
        p.iconSize = 18;
        p.color = theme.primary;
        p.text = buttonLabel(tt(QStringLiteral("选择账户")), TextStyle{14, QFont::Normal, theme.primary});
        p.infoStyle = ButtonInfoStyle::RIT;
        p.padding = QMargins(4, 4, 4, 4);
        const QPointer<BillAccountInfo> self(this);
        p.onPressed = [self] {
            if (self)
                self->chooseAccounts(); // not awaited
        };
        auto *choose = new ExIconButton(std::move(p));
        choose->setObjectName(QStringLiteral("accountChoose"));
        header->addWidget(choose, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    if (!account.itemList.isEmpty())
        column->addWidget(dividerLine());
    // Lines at zero stay in the bill but get no row. This is how a removed line disappears, as
    // removeLine only clears its money.
    for (const auto &item : account.itemList)
        if (item && item->money != 0)
            column->addWidget(buildLine(item, draft));
    if (!draft)
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
    return card;
}

QWidget *BillAccountInfo::buildLine(const std::shared_ptr<SubjectItem> &item, bool draft)
{
    const ThemeData &theme = currentTheme();
    const QPointer<BillAccountInfo> self(this);
    // The row holds the line weakly, so an old row cannot keep alive a line the bill has dropped.
    // A tap on such a row does nothing.
    const std::weak_ptr<SubjectItem> weak = item;
    auto *line = new TapRow([self, weak] {
        if (auto kept = weak.lock(); kept && self)
            self->editLine(kept.get()); // not awaited
    });
    line->setObjectName(QStringLiteral("accountLine"));
    line->setFixedHeight(kLineHeight);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (draft)
        row->addWidget(markButton(kRemoveGlyph, "accountLineRemove",
                                  [self, weak] {
                                      if (auto kept = weak.lock(); kept && self)
                                          self->removeLine(kept.get());
                                  }),
                       0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addStretch(1);
    names->addWidget(plainLabel(item->name, 15, theme.page.text, QFont::Bold));
    QLabel *shop = plainLabel(item->shopName, 12, theme.page.secondaryText);
    shop->setObjectName(QStringLiteral("accountLineShop"));
    names->addWidget(shop);
    names->addStretch(1);
    row->addLayout(names, 1);
    const double money = item->money;
    // Only the plus has to be added, as a minus comes with the number: 25 shows as +25 in amber,
    // -25 in green. Zero does not arrive from buildAccountCard, which skips such lines.
    QLabel *amount = plainLabel((money > 0 ? QStringLiteral("+") : QString()) + roundToTotal(money), 15,
                                money >= 0 ? kAmber : kGreen, QFont::Bold);
    amount->setObjectName(QStringLiteral("accountLineMoney"));
    row->addWidget(amount, 0, Qt::AlignVCenter);
    if (draft) {
        row->addWidget(new ExIcon(kEditGlyph, 16, theme.page.secondaryText), 0, Qt::AlignVCenter);
    }
    return line;
}

QWidget *BillAccountInfo::buildInfo()
{
    // Step 1 is the same number the bar hands to save for its second saving step, so the wording
    // here and on that button comes from one action name.
    return billMakerLines(m_bm, 1, QStringLiteral("accountInfoBlock"), QMargins(10, 0, 10, 0));
}

void BillAccountInfo::linesChanged()
{
    {
        // The account's sum is renewed first so that refreshTotal finds it up to date. The scope
        // ends before the listeners are told, because they rebuild from these sums.
        const BillEdit edit(&m_bm);
        m_bm.account().refreshMoney();
        m_bm.refreshTotal();
    }
    m_body.notifyListeners();
    m_footer.refresh();
}

// --- lines ---------------------------------------------------------------------------------------

QCoro::Task<void> BillAccountInfo::chooseAccounts()
{
    if (!isDraft(m_bm))
        co_return;
    takeFocusAway();
    const QPointer<BillAccountInfo> self(this);
    const QVariant result = co_await Routes::inst().to<AccountInfoPage>({&m_bm});
    // A page left without the check mark gives a result that holds no list, and the bill then
    // stays untouched.
    if (!self || !result.canConvert<QList<SubjectAccountData>>())
        co_return;
    const QList<SubjectAccountData> accounts = result.value<QList<SubjectAccountData>>();
    {
        const BillEdit edit(&m_bm);
        BillSubject &subject = m_bm.account();
        for (const SubjectAccountData &account : accounts) {
            // An account left without an entry keeps the line made for it earlier.
            if (account.inputTotal == 0)
                continue;
            SubjectItem *item = subject.findAddItem(account.code, 0, account.total, account.shopId, std::nullopt,
                                                    account.name, account.shopName);
            // For type 17 the entry is the balance wanted and the line stores the difference: with
            // a balance of 100, entering 130 gives +30 and entering 80 gives -20. Rounding takes
            // off the floating-point tail, as 0.3 - 0.1 is not exactly 0.2. For other types the
            // entry is the amount itself.
            item->money =
                m_bm.typeId == 17 ? BillMath::roundTotal(account.inputTotal - item->balance) : account.inputTotal;
        }
    }
    // Called once after all accounts are taken over, so a long list causes one re-sum and one
    // redraw.
    linesChanged();
}

QCoro::Task<void> BillAccountInfo::editLine(SubjectItem *item)
{
    if (!item || !isDraft(m_bm))
        co_return;
    // The pointer is only compared, not read, until it is found among the bill's lines; one that
    // is not there ends the call. The shared_ptr copy lives in the coroutine and keeps the line
    // alive while the dialog is open, even if the bill drops it.
    const std::shared_ptr<SubjectItem> kept = [&]() -> std::shared_ptr<SubjectItem> {
        for (const auto &line : m_bm.account().itemList)
            if (line.get() == item)
                return line;
        return nullptr;
    }();
    if (!kept)
        co_return;
    const QPointer<BillAccountInfo> self(this);
    InputDialogArgs args;
    args.iniValue = roundToTotal(kept->money);
    args.keyboardType = KeyboardType::number(true, true);
    args.decimalPlaces = BillMath::totalDecimals();
    args.maxLength = 10;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入金额")), std::move(args));
    // A dialog closed without an answer gives no text, and the amount stays as it was.
    if (!self || !text)
        co_return;
    {
        // On a type 17 bill with a balance of 100, typing 45 here stores +45, while 45 entered on
        // the account page would store -55.
        const BillEdit edit(&m_bm);
        // For a change too the entry is the change itself, not the new balance.
        kept->money = strToDouble(*text);
    }
    linesChanged();
}

// Unlike editLine this does not look the line up in the bill, so the caller must pass one that is
// alive; buildLine does so by locking its weak pointer for the length of the call.
void BillAccountInfo::removeLine(SubjectItem *item)
{
    if (!item || !isDraft(m_bm))
        return;
    {
        // The line stays in the bill with nothing on it, which is not sent.
        const BillEdit edit(&m_bm);
        item->money = 0;
    }
    linesChanged();
}

// --- the bar -------------------------------------------------------------------------------------

void BillAccountInfo::rebuildFooter()
{
    retireLayoutItems(m_barSlot);
    // Reset together with the slot, or functionBar() would hand out the retired widget. After the
    // early return below it stays null, so callers have to expect that.
    m_bar = nullptr;
    const BM &bm = m_bm;
    if (bm.account().itemList.isEmpty() || bm.isSaved)
        return;
    const ThemeData &theme = currentTheme();
    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("accountBar"));
    m_bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    const QPointer<BillAccountInfo> self(this);
    // Turns an action on the page into a button callback that does nothing once the page is gone.
    // The callback returns nothing, so the coroutines started through it run on without being
    // awaited.
    const auto run = [self](auto action) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    const TextStyle plain{15, QFont::Normal, theme.page.text};
    const bool draft = isDraft(bm);
    // The bar depends on id and status: a new draft has print and the two saving buttons, a stored
    // draft has delete as well, and any other status has print and back to draft.
    if (bm.id != 0 && draft)
        row->addWidget(billBarButton(tt(QStringLiteral("删除")), "accountDelete", plain, std::nullopt,
                                     run([](BillAccountInfo &s) { s.deleteBill(); })),
                       1);
    row->addWidget(billBarButton(tt(QStringLiteral("打印")), "accountPrint", plain, std::nullopt,
                                 run([](BillAccountInfo &s) { s.print(); })),
                   1);
    if (!draft)
        row->addWidget(billBarButton(tt(QStringLiteral("改为草稿")), "accountRollback", plain.withColor(kRollbackText),
                                     std::nullopt, run([](BillAccountInfo &s) { s.rollback(); })),
                       1);
    if (draft) {
        // The label is looked up with the same number that is passed to save, here 0 and below 1,
        // so the two must be changed together.
        row->addWidget(billBarButton(BS::getActionName(bm.typeId, 0), "accountSaveDraft", plain, std::nullopt,
                                     run([](BillAccountInfo &s) { s.save(0); })),
                       1);
        row->addWidget(billBarButton(BS::getActionName(bm.typeId, 1), "accountPlace",
                                     TextStyle{15, QFont::Bold, Qt::white}, theme.deepPrimary,
                                     run([](BillAccountInfo &s) { s.save(1); })),
                       1);
    }
    m_barSlot->addWidget(m_bar);
}

QCoro::Task<void> BillAccountInfo::deleteBill()
{
    BM &bm = m_bm;
    const QPointer<BillAccountInfo> self(this);
    // A type without a configuration gives null; the question is then asked with an empty type
    // name before the bill's code.
    const BillConfigData *config = Firm::billConfig(bm.typeId);
    const QString typeName = config ? config->typeName.value_or(QString()) : QString();
    const bool sure = co_await showConfirmDialog(
        ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"), {typeName, bm.code}));
    if (!self || !sure)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(bm.id);
    if (!self || !deleted)
        co_return;
    // Copied into the coroutine because the callback may destroy this page and m_onDeleted with
    // it. After it runs no member is used, only the route singleton.
    const BillDeleted onDeleted = m_onDeleted;
    if (onDeleted)
        onDeleted();
    Routes::inst().back();
}

void BillAccountInfo::print()
{
    takeFocusAway();
    // Without a print page for this bill, null comes back and no route is opened.
    if (QWidget *page = buildPrintBillPage(m_bm))
        Routes::inst().to(page); // not awaited
}

QCoro::Task<void> BillAccountInfo::rollback()
{
    BM &bm = m_bm;
    // A draft has nothing to take back, so no question is asked.
    if (bm.status == 0)
        co_return;
    const QPointer<BillAccountInfo> self(this);
    const bool sure =
        co_await showConfirmDialog(tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？")));
    if (!self || !sure)
        co_return;
    const bool done = co_await bm.rollbackBill(bm.id);
    if (!self || !done)
        co_return;
    // All three parts are redrawn because each depends on the status: the head and the lines
    // become editable again and the bar changes its buttons. The callback comes after that, so it
    // meets a page already up to date.
    m_body.notifyListeners();
    m_head.notifyListeners();
    m_footer.refresh();
    if (m_onSaved)
        m_onSaved(bm.effectBill);
}

// A status of 0 saves as draft and 1 takes the second step. If saving fails, nothing is redrawn
// and m_onSaved is not called.
QCoro::Task<void> BillAccountInfo::save(qint64 status)
{
    takeFocusAway();
    const QPointer<BillAccountInfo> self(this);
    // No step name: processing asks for no confirmation here.
    const bool saved = co_await m_bm.saveBill(status);
    if (!self || !saved)
        co_return;
    m_body.notifyListeners();
    m_head.notifyListeners();
    m_footer.refresh();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}
