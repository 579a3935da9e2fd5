/*
 * Shows one bill in a frame whose middle part depends on the bill's type, and handles stepping to
 * a neighbouring bill, restoring a kept one and leaving. loadData fills the shared bill object and
 * then fires the notifiers; the body notifier comes back through onBodyChanged, which swaps the
 * sub-page if the type's family changed and redraws the title. The sub-page refers to that same
 * bill and those notifiers, so it has to be destroyed before them. The page can be closed during a
 * wait, so the coroutines hold a QPointer to it and test it before they go on. The back key, the
 * mouse's back button and the title's arrow all meet in systemBack, which asks first when an
 * unsaved draft has changed.
 */
#include "pages/bill/info/bill_info_page.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/info/bill_account_info.h"
#include "pages/bill/info/bill_expense_info.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "util/json.h"
#include "util/translate.h"
#include "util/translate_sense.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRestoreGlyph = 59082;
constexpr int kPrevGlyph = 59312;
constexpr int kNextGlyph = 59313;
constexpr int kListGlyph = 58928;
constexpr QRgb kRestoreColor = 0xFF19BE6B;
constexpr QRgb kShopOrderColor = 0xFFF13D92;

// Which sub-page a type gets: 0 goods, 1 money, 2 expense, 3 account, 4 none.
int familyOf(qint64 type)
{
    // The tests run in order, so a type accepted by more than one of them goes to the first.
    // placeSubPage switches on these numbers, so both places change together.
    if (BT::isGoodsBill(type))
        return 0;
    if (BT::isMoneyBill(type))
        return 1;
    if (BT::isExpenseBill(type))
        return 2;
    if (BT::isAccountBill(type))
        return 3;
    return 4;
}

// Builds one icon button for the app bar. Without a colour of its own it takes the theme's text
// colour, read once, at the moment it is built.
ExIconButton *actionButton(int glyph, const QString &tooltip, const QString &name, std::optional<QColor> color,
                           std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.color = color.value_or(currentTheme().page.text);
    p.tooltip = tooltip;
    p.padding = QMargins(6, 6, 6, 6);
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// The head without the line counter that every new line moves on.
Json comparableHead(Json head)
{
    // The head comes in by value, so the erase leaves the caller's copy whole. Anything but an
    // object has no such key and passes through as it is.
    if (head.is_object())
        head.erase("max_autoId");
    return head;
}

} // namespace

// Reads the route's arguments and stops at the first error. typeId must be there, the other
// numbers may be missing. The owner, the warehouse and the callbacks are not read from the map;
// they keep their defaults here.
Result<BillInfoPage::Args> BillInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    args.typeId = *typeId;
    // Each row pairs a key with the field it fills, so one loop reads them all and a further
    // optional number needs just one more row.
    const std::pair<const char *, std::optional<qint64> Args::*> optionals[] = {{"billId", &Args::billId},
                                                                                {"status", &Args::status},
                                                                                {"tpId", &Args::tpId},
                                                                                {"tpAddrId", &Args::tpAddrId},
                                                                                {"shopId", &Args::shopId}};
    for (const auto &[key, field] : optionals) {
        const Result<std::optional<qint64>> value = routeOptionalInt(map, QString::fromLatin1(key));
        if (!value)
            return value.error();
        // An empty value stays empty instead of turning into 0. For billId that decides the path:
        // loadData starts a new bill when it is empty, but would try to load a bill numbered 0.
        args.*field = *value;
    }
    args.shopName = map.value(QStringLiteral("shopName")).toString();
    // A missing key gives an empty list, and buildHeaderActions then leaves out the previous and
    // next buttons. An id that is missing or not a number becomes 0, and its entry keeps its
    // place.
    for (const QVariant &entry : map.value(QStringLiteral("nextBillList")).toList()) {
        const QVariantMap item = entry.toMap();
        args.nextBillList << BillListItem{item.value(QStringLiteral("billId")).toLongLong(),
                                          item.value(QStringLiteral("typeId")).toLongLong()};
    }
    return args;
}

BillInfoPage::BillInfoPage(const Args &args) : m_args(args), m_bm(std::make_unique<BM>())
{
    setFocusPolicy(Qt::StrongFocus);
    // Set before anything loads, so that a frame built early already finds the right family and
    // type name.
    m_bm->typeId = m_args.typeId;
    connect(&m_body, &ChangeNotifier::changed, this, &BillInfoPage::onBodyChanged);
}

// Members are destroyed before the QWidget base deletes its children, so a sub-page left to the
// base would outlive the bill it refers to. Deleting it here also takes it off the child list, so
// it is not deleted twice.
BillInfoPage::~BillInfoPage()
{
    // The parts go first: they hold the bill and the notifiers by reference.
    delete m_subPage;
    m_subPage = nullptr;
    // Whatever still follows the bill (an entry sheet left open when the program closes) must not
    // redraw into a window that is going away.
    const QSignalBlocker quiet(m_bm->notifier());
    // Runs while the blocker above is still in scope, so nothing the notifier emits during the
    // clearing reaches a listener.
    m_bm->clearCache();
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> BillInfoPage::initData()
{
    m_started = true;
    co_await loadData(m_args.billId, m_args.typeId);
}

// Loads the bill with this id, or starts a new one of the given type when id is empty. It runs
// again on the same page for each bill stepped to.
QCoro::Task<void> BillInfoPage::loadData(std::optional<qint64> id, qint64 typeId)
{
    // The reference bm points into the page and dies with it. Each wait below is therefore
    // followed by a test of self before bm or a member is touched; a new wait needs the same.
    const QPointer<BillInfoPage> self(this);
    BM &bm = *m_bm;
    // A count and not a flag, since openNextBill can start a load while another still waits. Each
    // way out on which the page is still alive has to take its one back.
    ++m_loads;
    {
        const BillEdit edit(&bm);
        bm.status = m_args.status.value_or(0);
        bm.typeId = typeId;
    }
    if (!id) {
        NewBillArgs a;
        a.owner = m_args.owner;
        a.whse = m_args.warehouse;
        a.tpId = m_args.tpId;
        a.tpAddrId = m_args.tpAddrId;
        // The shop's name goes along only with its id; a name alone is ignored.
        if (m_args.shopId) {
            a.shopId = m_args.shopId;
            a.shopName = m_args.shopName;
        }
        co_await bm.newBillData(typeId, a);
        if (!self)
            co_return;
        if (m_args.onInit) {
            co_await m_args.onInit(bm);
            if (!self)
                co_return;
            // The opener's hook may have changed what the totals are made of, so they are worked
            // out again before the parts are told to redraw.
            bm.refreshTotal();
        }
        m_body.notifyListeners();
        m_head.notifyListeners();
        m_footer.refresh();
    } else {
        if (BT::allowPay(typeId)) {
            co_await bm.cash().loadSubjectList(QStringLiteral("10"));
            if (!self)
                co_return;
            if (BT::isSaleBill(typeId) || BT::isPurchaseBill(typeId))
                bm.rebuildExpCash();
        }
        const bool ok = co_await bm.loadBillInfo(*id, typeId);
        if (!self)
            co_return;
        // The parts are told before the outcome is looked at, so onBodyChanged puts up the
        // sub-page for the type the bill now holds even when the load failed.
        m_body.notifyListeners();
        m_head.notifyListeners();
        if (!ok) {
            // This way out does not reach the decrement at the end, so it gives back its own
            // count, and does so before the dialog: the page is not counted as loading while the
            // tip waits to be closed.
            --m_loads;
            ToastHost::dismissAll();
            TipsDialogArgs tips;
            tips.content = tt(QStringLiteral("单据不存在或已被删除"));
            co_await showTipsDialog(tips);
            if (self)
                self->leave();
            co_return;
        }
        co_await bm.loadBillExtraInfo();
        if (!self)
            co_return;
        m_body.notifyListeners();
        m_head.notifyListeners();
        m_footer.refresh();
        // Taken once both loads are through, so that what loading itself filled in does not count
        // as a change. billChanged compares the head with this.
        bm.headJson = bm.billHeadToJson();
        ToastHost::dismissAll();
    }
    if (BT::isGoodsBill(bm.typeId) && bm.status == 0 && bm.id == 0) {
        // The cache is offered from the first frame on; the bill was drawn by then.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_bm->readLostCache();
            self->refreshTitle();
            // A kept bill whose save went out unanswered is offered once the server said it has
            // none.
            if (self->m_bm->hasSentLostBills())
                [](QPointer<BillInfoPage> page) -> QCoro::Task<void> {
                    // The page comes in as a parameter because a coroutine keeps copies of its
                    // parameters in its frame. A capture would live in the lambda object, which is
                    // gone as soon as the first wait returns to the caller.
                    const bool changed = co_await page->m_bm->checkSentLostBills();
                    if (page && changed)
                        page->refreshTitle();
                }(self); // not awaited
        });
        startAutosave();
    }
    if (BT::namesCartStates(bm.typeId) && bm.status == 0) {
        const auto config = Firm::billConfigList.constFind(bm.typeId);
        // A type without a configuration still gets an empty first name, so 赠送 stays at index 1
        // and, for type 4, 退换入库 at index 2.
        QStringList names{config == Firm::billConfigList.cend() ? QString() : config->shortName.value_or(QString()),
                          tt(QStringLiteral("赠送"))};
        if (bm.typeId == 4)
            names << tt(QStringLiteral("退换入库"));
        bm.cartStateNames = names;
    }
    --m_loads;
    refreshTitle();
}

void BillInfoPage::startAutosave()
{
    // loadData comes here again when another new bill is loaded on this page; one timer serves
    // them all, and as a child of the page it stops with it.
    if (m_autosave)
        return;
    m_autosave = new QTimer(this);
    m_autosave->setObjectName(QStringLiteral("billAutosave"));
    m_autosave->setInterval(kAutosaveMs);
    // The bill decides what it writes: nothing once it is saved, loaded or without goods.
    connect(m_autosave, &QTimer::timeout, this, [this] { m_bm->saveBillLostCache(); });
    m_autosave->start();
}

void BillInfoPage::openNextBill(std::optional<qint64> id, qint64 typeId)
{
    // Without this an empty id would make loadData start a new bill.
    if (!id)
        return;
    showLoadingBill();
    loadData(id, typeId); // not awaited: the page redraws on its notifiers
}

void BillInfoPage::stepBill(int direction)
{
    const BillList &list = m_args.nextBillList;
    // The place is looked up by the id of the bill now shown, not the one the page was opened
    // with, so repeated steps move on through the list. It stays -1 when the bill is not in it.
    int position = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].id == m_bm->id) {
            position = i;
            break;
        }
    const ToastOptions centred{.position = ToastPosition::Center};
    if (direction < 0) {
        // Covers the first entry (0) and a bill that is not in the list (-1); both get the toast,
        // and position - 1 below is never negative.
        if (position < 1) {
            Toast::show(tt(QStringLiteral("已经是列表第一张单据了")), centred);
            return;
        }
        openNextBill(list[position - 1].id, list[position - 1].typeId);
        return;
    }
    // A bill that is not in the list goes on with the list's first one.
    if (position < int(list.size()) - 1) {
        // With three entries, position 1 passes as 1 < 2 and opens entry 2, while position 2 fails
        // as 2 < 2 and gets the toast. An empty list compares -1 < -1 and ends at the toast too.
        openNextBill(list[position + 1].id, list[position + 1].typeId);
        return;
    }
    Toast::show(tt(QStringLiteral("已经是列表最后一张单据了")), centred);
}

// Lets the user choose a kept bill, then either loads it over the current one or throws it away.
// Leaving the chooser without a key changes nothing.
QCoro::Task<void> BillInfoPage::restoreLostBill()
{
    const QPointer<BillInfoPage> self(this);
    const std::optional<QString> key = co_await m_bm->chooseLostBill();
    if (!self || !key)
        co_return;
    ConfirmDialogArgs args;
    args.confirmTitle = tt(QStringLiteral("加载"));
    args.cancelTitle = tt(QStringLiteral("放弃"));
    // Only "放弃" throws the kept bill away, never a stray tap beside the dialog.
    args.barrierDismissible = false;
    const bool load =
        co_await showConfirmDialog(tt(QStringLiteral("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?")), args);
    if (!self)
        co_return;
    if (!load) {
        m_bm->discardLostCache(*key);
        // The current bill stays as it is; only the title is redrawn, which decides again whether
        // the restore button shows.
        refreshTitle();
        co_return;
    }
    m_bm->restoreBillLostCache(*key);
    co_await m_bm->loadBillExtraInfo();
    if (!self)
        co_return;
    m_head.notifyListeners();
    // refreshTitle is not called here because this notifier already reaches it through
    // onBodyChanged.
    m_body.notifyListeners();
    m_footer.refresh();
    ToastHost::dismissAll();
}

// --- the exit ------------------------------------------------------------------------------------

bool BillInfoPage::billChanged() const
{
    // Both sides are compared as JSON text with the line counter taken out, so a counter that
    // moved is not a change by itself.
    const Json now = comparableHead(m_bm->billHeadToJson());
    const Json before = comparableHead(m_bm->headJson);
    if (writeJsonText(now) != writeJsonText(before))
        return true;
    return m_bm->oldImageFiles.size() != m_bm->imageFiles.size();
}

// trcheck: shown
QCoro::Task<void> BillInfoPage::systemBack()
{
    // Set while the exit question is open, so a second back neither opens another question nor
    // leaves the page behind it.
    if (m_exiting)
        co_return;
    const QPointer<BillInfoPage> self(this);
    // Comes before the comparison below, so that anything a field hands to the bill on losing the
    // focus is counted in.
    takeFocusAway();
    BM &bm = *m_bm;
    if (bm.status == 0 && !bm.isSaved) {
        if (bm.expandTp) {
            // A back folds the unfolded partner list first.
            {
                // The braces end the edit before the notifiers below make the parts read the bill.
                const BillEdit edit(&bm);
                bm.expandTp = false;
            }
            takeFocusAway();
            m_head.notifyListeners();
            m_body.notifyListeners();
            // This back is used up by the folding; the next one goes on to the question.
            co_return;
        }
        if (billChanged()) {
            m_exiting = true;
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("billExitQuestion"));
            m_exitQuestion = content;
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(10, 20, 10, 10);
            column->setSpacing(20);
            QLabel *text =
                plainLabel(tt(QStringLiteral("确认放弃录入的数据，退出单据吗？")), 15, currentTheme().page.text);
            text->setObjectName(QStringLiteral("billExitText"));
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            auto saving = std::make_shared<bool>(false);
            const QPointer<QWidget> box(content);
            // One button of the question. Its value is also the dialog's answer, read back below:
            // 0 stays, 1 drops the input, 2 means the draft was saved.
            struct Choice
            {
                const char *name;
                const char *text;
                int value;
            };
            for (const Choice &c : {Choice{"billExitStay", "不退", 0}, Choice{"billExitDrop", "放弃", 1},
                                    Choice{"billExitDraft", "存为草稿", 2}}) {
                ExIconButton::Params p;
                // Here 放弃 throws the bill away; elsewhere it cancels a dialog.
                p.text = buttonLabel(c.value == 1 ? ttSense(QStringLiteral("放弃录入"), QString::fromUtf8(c.text))
                                                  : tt(QString::fromUtf8(c.text)),
                                     TextStyle{15, c.value == 2 ? QFont::Bold : QFont::Normal,
                                               c.value == 2 ? QColor(Qt::white) : currentTheme().page.text});
                p.backgroundColor = c.value == 2 ? currentTheme().primary : currentTheme().page.pageBackground;
                p.padding = QMargins(10, 8, 10, 8);
                p.borderRadius = CornerRadii::all(5);
                // Copied because c refers to an element of the loop's temporary list, which is
                // gone long before the button is pressed.
                const int value = c.value;
                // The handler needs the button, but the button is made from the parameters that
                // hold the handler. This shared slot is captured empty and filled once the button
                // exists.
                auto slot = std::make_shared<QPointer<ExIconButton>>();
                p.onPressed = [self, box, value, saving, slot] {
                    // The flag is shared by the three buttons, so while a draft is being saved the
                    // other two do nothing either.
                    if (!self || !box || *saving)
                        return;
                    if (value == 1) {
                        // Only this bill's kept copy goes; other bills' stay.
                        self->m_bm->discardOwnLostBill();
                        popDialog(box, 1);
                        return;
                    }
                    if (value == 0) {
                        popDialog(box, 0);
                        return;
                    }
                    // Saves as a draft with the question still open and closes it with 2 only on
                    // success. After a failure the button works again and the user can choose
                    // anew.
                    [](QPointer<BillInfoPage> page, QPointer<QWidget> dialog, std::shared_ptr<bool> busy,
                       QPointer<ExIconButton> button) -> QCoro::Task<void> {
                        // One save at a time; the button shows that it waits.
                        *busy = true;
                        if (button)
                            button->setButtonEnabled(false);
                        const bool ok = co_await page->m_bm->saveBill(0);
                        *busy = false;
                        if (button)
                            button->setButtonEnabled(true);
                        if (!page || !ok)
                            co_return; // the question stays
                        // The opener hears of the saved bill before the dialog closes, since
                        // closing it lets systemBack go on and leave the page.
                        if (page->m_args.onSaved)
                            page->m_args.onSaved(page->m_bm->effectBill);
                        if (dialog)
                            popDialog(dialog, 2);
                    }(self, box, saving, *slot);
                };
                auto *button = new ExIconButton(std::move(p));
                *slot = button;
                button->setObjectName(QString::fromLatin1(c.name));
                row->addWidget(button, 1);
            }
            column->addLayout(row);
            const QVariant answer = co_await showCustomDialog(content);
            if (!self)
                co_return;
            // Cleared whatever the answer was; otherwise a page the user chose to stay on could
            // not be left by a later back.
            m_exiting = false;
            // A dialog closed without one of the buttons gives an invalid answer, which counts as
            // 0: the page stays and nothing is dropped.
            const int choice = answer.isValid() ? answer.toInt() : 0;
            if (choice != 1 && choice != 2)
                co_return;
            bm.isSaved = false;
            takeFocusAway();
        }
    }
    // Reached without a question by a bill that is not a draft, is already saved or has no
    // changes, and after the question by the answers 1 and 2.
    leave();
}
// trcheck: end

void BillInfoPage::leave()
{
    // The callers come here after waits, when another page may lie on top. Going back then would
    // close that page instead of this one, so nothing is done.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}

void BillInfoPage::requestBack()
{
    // The title's arrow asks as the back key does: a changed new bill is not dropped unasked.
    systemBack(); // not awaited
}

// This handler and the mouse one below accept what they take, so the event does not travel on to a
// parent that might go back a second time. Everything else goes to the base class.
void BillInfoPage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Back || e->key() == Qt::Key_Escape) {
        systemBack(); // not awaited
        return e->accept();
    }
    ScreenState::keyPressEvent(e);
}

void BillInfoPage::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::BackButton) {
        systemBack(); // not awaited
        return e->accept();
    }
    ScreenState::mousePressEvent(e);
}

// --- the frame -----------------------------------------------------------------------------------

QWidget *BillInfoPage::title()
{
    // Builds the title with empty texts and icons; refreshTitle fills them in and has to run
    // afterwards, as buildFrame does at its end.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("billTitle"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // An empty holder with its own layout, like the video icon's below: the icon inside is
    // replaced at each refresh while the holder keeps its place in the row.
    m_typeIcon = new QWidget(box);
    (new QHBoxLayout(m_typeIcon))->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_typeIcon);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    m_typeName = plainLabel(QString(), 16, currentTheme().page.text, QFont::Bold);
    m_typeName->setObjectName(QStringLiteral("billTypeName"));
    first->addWidget(m_typeName);
    m_videoIcon = new QWidget(box);
    (new QHBoxLayout(m_videoIcon))->setContentsMargins(0, 0, 0, 0);
    first->addWidget(m_videoIcon);
    first->addStretch(1);
    column->addLayout(first);
    {
        ExIconButton::Params p;
        p.text = buttonLabel(QString(), TextStyle{12, QFont::Normal, currentTheme().page.secondaryText});
        p.padding = QMargins();
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.onPressed = [this] { editBillCode(); };
        m_code = new ExIconButton(std::move(p), box);
        m_code->setObjectName(QStringLiteral("billCode"));
        column->addWidget(m_code, 0, Qt::AlignLeft);
    }
    row->addLayout(column);
    row->addStretch(1);
    return box;
}

QList<QWidget *> BillInfoPage::buildHeaderActions()
{
    QList<QWidget *> actions;
    // Built in any case; refreshTitle shows or hides it as kept bills come and go.
    m_restore =
        actionButton(kRestoreGlyph, tt(QStringLiteral("加载此前丢失未保存的临时单据")), QStringLiteral("billRestore"),
                     QColor::fromRgba(kRestoreColor), [this] { restoreLostBill(); });
    actions << m_restore;
    // Stay null for a page opened without a list of bills, so no pointer from an earlier build is
    // left behind.
    m_prev = m_next = nullptr;
    if (!m_args.nextBillList.isEmpty()) {
        m_prev = actionButton(kPrevGlyph, tt(QStringLiteral("上一张单据")), QStringLiteral("billPrev"), std::nullopt,
                              [this] { stepBill(-1); });
        m_next = actionButton(kNextGlyph, tt(QStringLiteral("下一张单据")), QStringLiteral("billNext"), std::nullopt,
                              [this] { stepBill(1); });
        actions << m_prev << m_next;
    }
    m_list = actionButton(kListGlyph, tt(QStringLiteral("单据中心")), QStringLiteral("billListButton"), std::nullopt,
                          [this] { openBillList(); });
    actions << m_list;
    return actions;
}

void BillInfoPage::buildFrame(bool again)
{
    // On a rebuild the sub-page is taken out of the old frame first, so that the same widget, with
    // the state it holds, moves into the new one.
    if (again && m_subPage)
        m_subPage->setParent(nullptr);
    m_root = makeRootColumn();
    m_root->addWidget(makeAppBar(title(), false, 0));
    if (m_subPage) {
        m_subPage->setParent(this);
        m_root->addWidget(m_subPage, 1);
        // Changing a widget's parent hides it, so it has to be shown again explicitly.
        m_subPage->show();
    } else {
        // m_root is set by now, which placeSubPage needs to put the new sub-page into the column.
        placeSubPage();
    }
    refreshTitle();
}

void BillInfoPage::refreshTitle()
{
    // A load may end before title() has made the labels; buildFrame calls this again once they
    // exist.
    if (!m_typeName)
        return;
    const BM &bm = *m_bm;
    const qint64 type = bm.typeId;
    const auto config = Firm::billConfigList.constFind(type);
    const bool configured = config != Firm::billConfigList.cend();
    m_typeName->setText(configured ? config->typeName.value_or(QString()) : QString());
    QPalette pal = m_typeName->palette();
    // The label is kept from bill to bill, so the normal colour is set back explicitly when the
    // next bill has another source.
    pal.setColor(QPalette::WindowText, bm.source == 2 ? QColor::fromRgba(kShopOrderColor) : currentTheme().page.text);
    m_typeName->setPalette(pal);

    // The old icon leaves the layout before the new one enters, else each refresh would add one
    // more beside it.
    retireLayoutItems(m_typeIcon->layout());
    m_typeIcon->layout()->addWidget(new BillTypeIcon({.typeId = type, .iconWidth = 26}));
    retireLayoutItems(m_videoIcon->layout());
    if (configured && config->modId) {
        ModuleVideoIcon::Params p;
        p.id = *config->modId;
        // The sales and purchase bills have their own help entries.
        if (type == 1 || type == 4)
            p.exId = 2;
        p.size = 20;
        m_videoIcon->layout()->addWidget(new ModuleVideoIcon(p));
    }

    QString number = bm.code.isEmpty() ? QStringLiteral("()  ") : bm.code;
    m_code->setText(buttonLabel(number, TextStyle{12, QFont::Normal, currentTheme().page.secondaryText}));
    // Null until the header actions are built. The button needs both a kept bill and the bill's
    // consent to offer it.
    if (m_restore)
        m_restore->setVisible(!bm.lostCache.empty() && bm.lostCacheOffered());
}

void BillInfoPage::placeSubPage()
{
    const int family = familyOf(m_bm->typeId);
    // Called at each body change, so the sub-page is kept as long as the family stays the same.
    // Stepping between two goods bills reuses the widget, which learns of the new bill through the
    // notifiers; going on to a money bill replaces it.
    if (m_subPage && family == m_subPageFamily)
        return;
    delete m_subPage;
    m_subPageFamily = family;
    switch (family) {
    case 0:
        m_subPage = new BillNormalInfo(m_head, m_body, m_footer, *m_bm, m_args.onDeleted, m_args.onSaved);
        break;
    case 1:
        m_subPage = new BillReceiptInfo(m_head, m_body, m_footer, *m_bm, m_args.onDeleted, m_args.onSaved);
        break;
    case 2:
        m_subPage = new BillExpenseInfo(m_head, m_body, m_footer, *m_bm, m_args.onDeleted, m_args.onSaved);
        break;
    case 3:
        m_subPage = new BillAccountInfo(m_head, m_body, m_footer, *m_bm, m_args.onDeleted, m_args.onSaved);
        break;
    default:
        // A type of no family gets a blank widget, so m_subPage is still set and the frame keeps
        // its filled middle.
        m_subPage = new QWidget;
        break;
    }
    m_subPage->setParent(this);
    if (m_root)
        m_root->addWidget(m_subPage, 1);
    m_subPage->show();
}

void BillInfoPage::onBodyChanged()
{
    // Notifications that come before the frame is built can be passed over: buildFrame places the
    // sub-page and fills the title from the bill as it is then.
    if (!frameBuilt())
        return;
    placeSubPage();
    refreshTitle();
}

QCoro::Task<void> BillInfoPage::editBillCode()
{
    const QPointer<BillInfoPage> self(this);
    InputDialogArgs args;
    args.iniValue = m_bm->code;
    args.maxLength = 50;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入单据编号")), std::move(args));
    // A cancelled dialog or an unchanged number ends here, before anything is sent.
    if (!self || !text || *text == m_bm->code)
        co_return;
    // The typed number shows at once; a saved bill shows its old number again when the server
    // refuses the new one.
    QCoro::Task<bool> change = m_bm->changeCode(*text);
    // A QCoro task runs at once up to its first wait, so changeCode has already begun when the
    // title is redrawn here, and its answer is awaited only afterwards.
    refreshTitle();
    const bool accepted = co_await std::move(change);
    if (self && !accepted)
        refreshTitle();
}

void BillInfoPage::openBillList()
{
    // Takes the type from the bill and not from the page's arguments, because stepping through the
    // list may have led to a bill of another type.
    Routes::inst().to<BillListPage>({.typeIdList = QList<qint64>{m_bm->typeId}}); // not awaited
}
