/*
 * Edits working copies of a bill's fee lines, income lines and payment accounts, and writes them
 * into the bill when the user confirms. loadData() fetches the subject lists and lays the bill's
 * amounts over them; redraw() then builds the section on show. Typing changes a line directly and
 * refreshes just the payment rows and card styles, so the field in use survives. confirm() first
 * demands that the fees paid by our side equal the payments. The state sits in Impl, and the
 * coroutines look at its life token after an await before they touch it.
 */
#include "pages/bill/info/expenses_info_page.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "util/num_util.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCheckGlyph = 58906;
constexpr int kSortGlyph = 0xE7F2;
const QString kSortKey = QStringLiteral("subjectSort");

// This and customerSide() choose the wording of the fee type tips; a type in neither group, such
// as 15 or 16, gets no tips.
bool supplierSide(qint64 t)
{
    return t == 13 || t == 1 || t == 2 || t == 3;
}

bool customerSide(qint64 t)
{
    return t == 14 || t == 4 || t == 5 || t == 6;
}

// The fee subjects are loaded only where a bill carries fees of its own.
bool loadsFees(qint64 t)
{
    return t == 4 || t == 5 || t == 1 || t == 2 || t == 15;
}

// An amount as an exact decimal, so that sums of typed cents compare as typed.
Decimal exact(double value)
{
    // As doubles 0.1 + 0.2 does not equal 0.3, which would make a matching payment fail the check
    // in confirm(). A value that cannot be converted counts as zero.
    return Decimal::fromDouble(value).valueOr(Decimal());
}

// A separate item, so that edits on the page do not reach the bill before confirm(). Just these
// five fields are carried over; others, such as sortId, keep their defaults.
std::shared_ptr<SubjectItem> copyPayment(const SubjectItem &from)
{
    auto item = std::make_shared<SubjectItem>();
    item->code = from.code;
    item->name = from.name;
    item->money = from.money;
    item->isSelect = from.isSelect;
    item->type = from.type;
    return item;
}

QString amountText(double money)
{
    // Zero gives an empty field, so the user types into a blank and not behind a 0.
    return money == 0 ? QString() : roundToTotal(money);
}

// A card that reports a press anywhere outside its amount field.
class TapCard : public QFrame
{
public:
    std::function<void()> onTap;

protected:
    // The amount field takes its own presses, while a press on the name label is passed up by
    // QLabel and lands here. Accepting it keeps it from travelling on to the grid.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (onTap)
            onTap();
        e->accept();
    }
};

} // namespace

// The page's working state. The selection is the pair of selSubject and selIndex: selSubject
// points at the expenses or income member of this same object, not at a list of the bill, and
// selIndex is a position in its itemList.
struct ExpensesInfoPage::Impl
{
    explicit Impl(const Args &a) : args(a), expenses(a.bm), income(a.bm), expCash(a.bm) {}

    Args args;
    BillSubject expenses;
    BillSubject income;
    BillSubject expCash;
    bool isExpense = true;
    BillSubject *selSubject = nullptr;
    std::optional<qsizetype> selIndex;
    int sortIndex = 0;
    bool sortAsc = false;
    QStringList tips;
    bool loaded = false;
    // True while the dialog about unequal sums is open, so that a second press on the check button
    // does nothing.
    bool confirming = false;
    QPointer<QWidget> content;
    QPointer<QVBoxLayout> column;
    QList<QPointer<TextEditor>> fields; // the shown section's amount fields, in card order
    // cards and names run parallel to fields: entry i of all three belongs to line i of the
    // section on show. redraw() clears them together and buildGrid() fills them again.
    QList<QPointer<TapCard>> cards;
    QList<QPointer<QLabel>> names;
    QPointer<QWidget> payBox;
    QPointer<QLabel> typeText;
    QPointer<TextTabBar> tabs;
    QPointer<QVariantAnimation> endScroll;
    LifeGuard life;

    // This and draft() read the bill without a null check, so callers test args.bm first.
    qint64 type() const { return args.bm->typeId; }
    bool draft() const { return args.bm->status == 0; }

    // Matches by subject code, in the bill's one list that holds fees and income alike. A line the
    // bill does not have keeps what it was loaded with.
    void copyFromBill(BillSubject &subject) const
    {
        for (const auto &line : subject.itemList)
            if (SubjectItem *own = args.bm->expenses().findItem(line->code)) {
                line->money = own->money;
                line->type = own->type;
            }
    }

    // Sums the fees our side pays: type 0, advanced for the partner, and type 2, our own cost.
    // Type 1 is paid by the partner and stays out. Lines of 100 with type 0, 30 with type 1 and 20
    // with type 2 give 120.
    Decimal paidFees() const
    {
        Decimal sum;
        for (const auto &line : expenses.itemList)
            if (line->type == 0 || line->type == 2)
                sum = sum + exact(line->money);
        return sum;
    }

    // Adds up every account, ticked or not, because an amount can also be typed in without a tick.
    // Negative amounts reduce the sum.
    Decimal payments() const
    {
        Decimal sum;
        for (const auto &line : expCash.itemList)
            sum = sum + exact(line->money);
        return sum;
    }
};

Result<ExpensesInfoPage::Args> ExpensesInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the fee and income page works on an open bill and is not opened by name")};
}

ExpensesInfoPage::ExpensesInfoPage(const Args &args) : d(std::make_unique<Impl>(args))
{
    setObjectName(QStringLiteral("ExpensesInfoPage"));
    d->expenses.parCode = QStringLiteral("6403");
    d->income.parCode = QStringLiteral("6003");
    d->expCash.parCode = QStringLiteral("10");
    if (args.bm) {
        // Type 16 opens on income, the one section that title() names for it; other types open on
        // fees.
        d->isExpense = args.bm->typeId != 16;
        const QStringList names = ExpenseTypes();
        if (supplierSide(d->type()))
            d->tips = {tt(QStringLiteral("费用算供应商，但由我方垫付，下单后减少应付款")),
                       tt(QStringLiteral("费用算我方，但由供应商垫付，下单后增加应付款")),
                       tt(QStringLiteral("费用和供应商无关，算我方成本，不产生应付账"))};
        else if (customerSide(d->type()))
            d->tips = {tt(QStringLiteral("费用算客户，但由我方垫付，下单后增加应收款")),
                       tt(QStringLiteral("费用算我方，但由客户垫付，下单后减少应收款")),
                       tt(QStringLiteral("费用和客户无关，算我方成本，不产生应收账"))};
    }
    // The stored setting may be absent or hold other kinds of values; such parts are passed over,
    // which leaves sorting by code, descending. A stored index of 7 becomes 2, so it always names
    // one of the three sort keys.
    if (const std::optional<Json> sort = Prefs::getInstance().getObject(kSortKey); sort && sort->is_object()) {
        if (sort->contains("sort_index") && (*sort)["sort_index"].is_number_integer())
            d->sortIndex = std::clamp((*sort)["sort_index"].get<int>(), 0, 2);
        if (sort->contains("sort_asc") && (*sort)["sort_asc"].is_boolean())
            d->sortAsc = (*sort)["sort_asc"].get<bool>();
    }
}

ExpensesInfoPage::~ExpensesInfoPage() = default;

const ExpensesInfoPage::Args &ExpensesInfoPage::args() const
{
    return d->args;
}
BillSubject &ExpensesInfoPage::expenseLines() const
{
    return d->expenses;
}
BillSubject &ExpensesInfoPage::incomeLines() const
{
    return d->income;
}
BillSubject &ExpensesInfoPage::payLines() const
{
    return d->expCash;
}
bool ExpensesInfoPage::isExpense() const
{
    return d->isExpense;
}
bool ExpensesInfoPage::loaded() const
{
    return d->loaded;
}
BillSubject *ExpensesInfoPage::selectedSubject() const
{
    return d->selSubject;
}
std::optional<qsizetype> ExpensesInfoPage::selectedIndex() const
{
    return d->selIndex;
}
int ExpensesInfoPage::sortIndex() const
{
    return d->sortIndex;
}
bool ExpensesInfoPage::sortAsc() const
{
    return d->sortAsc;
}

const QVariantAnimation *ExpensesInfoPage::endScroll() const
{
    return d->endScroll;
}

void ExpensesInfoPage::scrollToEnd()
{
    // The end is asked in 300 µs, below the 1 ms grain of Qt's animations: the smallest one runs.
    constexpr int kEndScrollMs = 1;
    // Rows may just have been rebuilt. Settling the layout now lets the scroll range be read with
    // them counted in.
    if (QWidget *content = scrollController->widget(); content && content->layout())
        content->layout()->activate();
    QScrollBar *bar = scrollController->verticalScrollBar();
    // One animation is made on the first call and reused. It holds the scroll bar through a
    // guarded pointer, since the bar may be destroyed before the animation.
    if (!d->endScroll) {
        auto *animation = new QVariantAnimation(this);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        const QPointer<QScrollBar> target(bar);
        connect(animation, &QVariantAnimation::valueChanged, this, [target](const QVariant &v) {
            if (target)
                target->setValue(int(std::lround(v.toDouble())));
        });
        d->endScroll = animation;
    }
    // Stopped before the new range is set, so a call during a run starts over from where the bar
    // stands now.
    d->endScroll->stop();
    d->endScroll->setStartValue(double(bar->value()));
    d->endScroll->setEndValue(double(bar->maximum()));
    d->endScroll->setDuration(kEndScrollMs);
    d->endScroll->start();
}

// Tells whether the payment rows are shown and checked. Type 15 loads fees as well but is not in
// this list, so it has neither the rows nor the check.
bool ExpensesInfoPage::hasMyPay() const
{
    const qint64 t = d->type();
    if (!(t == 4 || t == 5 || t == 1 || t == 2))
        return false;
    // Looks for a single nonzero line and not at the sum: fees of 50 and -50 of type 0 still
    // count, and the payments must then add up to 0.
    return std::any_of(d->expenses.itemList.cbegin(), d->expenses.itemList.cend(),
                       [](const auto &line) { return line->money != 0 && line->type != 1; });
}

// Lines with equal keys keep their earlier order. A line without a sortId counts as 0, so ids 3,
// none and 1 come out ascending as none, 1, 3.
void ExpensesInfoPage::sortItemList(BillSubject &subject) const
{
    const int by = d->sortIndex;
    const bool asc = d->sortAsc;
    std::stable_sort(subject.itemList.begin(), subject.itemList.end(), [by, asc](const auto &a, const auto &b) {
        int c = 0;
        if (by == 0)
            c = QString::compare(a->code, b->code);
        else if (by == 1)
            c = QString::compare(a->name, b->name);
        else
            c = a->sortId.value_or(0) < b->sortId.value_or(0) ? -1
                                                              : (a->sortId.value_or(0) > b->sortId.value_or(0) ? 1 : 0);
        // Descending order turns the comparison round instead of negating it: equal keys must give
        // false both ways, or the sort has no valid ordering to work with.
        return asc ? c < 0 : c > 0;
    });
}

// Choosing the current key flips the direction, a new key starts descending. From code descending,
// picking 0 gives code ascending, and picking 1 after that gives name descending. An index outside
// 0 to 2 is ignored.
void ExpensesInfoPage::setSortType(int index, bool expenseSection)
{
    if (index < 0 || index > 2)
        return;
    if (index == d->sortIndex) {
        d->sortAsc = !d->sortAsc;
    } else {
        d->sortIndex = index;
        d->sortAsc = false;
    }
    Prefs::getInstance().putObject(kSortKey, Json{{"sort_index", index}, {"sort_asc", d->sortAsc}});
    BillSubject &subject = expenseSection ? d->expenses : d->income;
    // The selection follows its line, not its position.
    std::shared_ptr<SubjectItem> selected;
    if (d->selSubject == &subject && d->selIndex && *d->selIndex < subject.itemList.size())
        selected = subject.itemList[*d->selIndex];
    sortItemList(subject);
    // indexOf() compares the shared pointers, so it finds this very line even if another has the
    // same name.
    if (selected)
        d->selIndex = subject.itemList.indexOf(selected);
    redraw();
}

// The page and the bill can each go away while a list loads, so both tokens are taken before the
// first await and read after each one. Types without fees of their own skip the first half and
// keep the fee and account lists empty.
QCoro::Task<void> ExpensesInfoPage::loadData()
{
    if (!d->args.bm)
        co_return;
    const Alive alive = d->life.watch();
    BM *bm = d->args.bm;
    const Alive bmAlive = bm->alive();
    if (loadsFees(d->type())) {
        co_await d->expenses.loadSubjectList(QStringLiteral("6403"));
        if (!alive || !bmAlive)
            co_return;
        d->copyFromBill(d->expenses);
        // Cleared first, so that loading again does not double the accounts.
        d->expCash.itemList.clear();
        for (const auto &account : bm->expCash().itemList)
            d->expCash.itemList.append(copyPayment(*account));
        sortItemList(d->expenses);
    }
    co_await d->income.loadSubjectList(QStringLiteral("6003"));
    if (!alive || !bmAlive)
        co_return;
    d->copyFromBill(d->income);
    // The selection starts in the income section, on the first line in sorted order that has an
    // amount, or on no line when all are zero.
    d->selSubject = &d->income;
    d->selIndex.reset();
    sortItemList(d->income);
    for (qsizetype i = 0; i < d->income.itemList.size(); ++i)
        if (d->income.itemList[i]->money != 0) {
            d->selIndex = i;
            break;
        }
    d->loaded = true;
    redraw();
}

QWidget *ExpensesInfoPage::title()
{
    // Types 15 and 16 have a single section and get a plain label; the others, and a page without
    // a bill, get the two tabs.
    const qint64 t = d->args.bm ? d->type() : 0;
    if (t == 15 || t == 16) {
        auto *label = new QLabel(t == 15 ? tt(QStringLiteral("相关费用")) : tt(QStringLiteral("相关收入")));
        label->setObjectName(QStringLiteral("expensesTitle"));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    auto *tabs = new TextTabBar(TextTabBar::Params{
        .titles = {tt(QStringLiteral("相关费用")), tt(QStringLiteral("相关收入"))},
        .onChange =
            [this](int index) {
                // Amounts live in the lines and not in the fields, so a change of tab can throw
                // the widgets away without losing input.
                d->isExpense = index == 0;
                redraw();
            },
        .initialIndex = d->isExpense ? 0 : 1,
        .alignment = Qt::AlignCenter,
    });
    tabs->setObjectName(QStringLiteral("expensesTabs"));
    d->tabs = tabs;
    return tabs;
}

// The button's state is fixed when the header is built; confirm() asks for the draft status again
// by itself.
QList<QWidget *> ExpensesInfoPage::buildHeaderActions()
{
    const bool draft = d->args.bm && d->draft();
    auto *ok = new ExIconButton(ExIconButton::Params{
        .icon = kCheckGlyph,
        .onPressed = draft ? std::function<void()>([this] { onSaveInfo(); }) : std::function<void()>(),
        .iconSize = 24,
        .enabled = draft,
    });
    ok->setObjectName(QStringLiteral("expensesConfirm"));
    return {ok};
}

void ExpensesInfoPage::onSaveInfo()
{
    confirm();
}

QCoro::Task<void> ExpensesInfoPage::confirm()
{
    if (!d->args.bm || !d->draft() || d->confirming)
        co_return;
    const Alive alive = d->life.watch();
    BM *bm = d->args.bm;
    // Fees of 100 with type 0 and 20 with type 2 need payments of 120. With 100 paid the dialog
    // opens and the bill is left as it was; another 20 lets the save through.
    if (hasMyPay() && !(d->paidFees() == d->payments())) {
        d->isExpense = true;
        d->confirming = true;
        // Brings the payment rows into view before the dialog covers the page: the fee tab, then a
        // fresh body, then the scroll to its end, where the rows stand.
        if (d->tabs)
            d->tabs->setSelectedIndex(0);
        if (QWidget *f = focusWidget())
            f->clearFocus();
        redraw();
        scrollToEnd();
        co_await showTipsDialog(TipsDialogArgs{
            .content =
                ttArgs(QStringLiteral("我方支付费用（我方垫付+我方自付）合计：%s，付款金额合计：%s，必须相等才能保存"),
                       {roundToTotal(d->paidFees().toDouble()), roundToTotal(d->payments().toDouble())})});
        // The flag belongs to the page, which may have been closed while the dialog was up.
        if (alive)
            d->confirming = false;
        co_return;
    }
    // There is no await from here on, so the whole merge runs in one go and the bill cannot
    // disappear halfway.
    BillSubject &own = bm->expenses();
    for (BillSubject *section : {&d->expenses, &d->income})
        for (const auto &line : section->itemList) {
            if (SubjectItem *item = own.findItem(line->code)) {
                // Zeros are written too, so an amount cleared on the page is also cleared in the
                // bill.
                item->money = line->money;
                item->type = line->type;
            } else {
                // The bill gets its own copy, not a pointer shared with the page's line.
                own.itemList.append(std::make_shared<SubjectItem>(*line));
            }
        }
    // Accounts are updated and not added, because loadData() took the page's list from the bill's
    // own.
    for (const auto &account : d->expCash.itemList)
        if (SubjectItem *item = bm->expCash().findItem(account->code)) {
            item->money = account->money;
            item->isSelect = account->isSelect;
            item->type = account->type;
        }
    Routes::inst().back(QVariant(true));
}

QWidget *ExpensesInfoPage::buildBody()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("expensesBody"));
    d->content = content;
    d->column = new QVBoxLayout(content);
    d->column->setContentsMargins(10, 10, 10, 10);
    d->column->setSpacing(10);
    // A bill that is no longer a draft is shown only.
    content->setEnabled(d->args.bm && d->draft());
    redraw();
    return content;
}

// Rebuilds the section on show from the lines. It does nothing before buildBody() has made the
// column; buildBody() calls it itself, so the data may arrive before or after the body is built.
void ExpensesInfoPage::redraw()
{
    if (!d->column || !d->args.bm)
        return;
    while (QLayoutItem *item = d->column->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The guarded pointers stay set until the deferred deletion happens, so without clearing the
    // lists the new cards would line up behind the old ones and card numbers would no longer match
    // the lines.
    d->fields.clear();
    d->cards.clear();
    d->names.clear();
    d->typeText.clear();
    d->payBox.clear();
    const qint64 t = d->type();
    if (d->isExpense) {
        // For a type that loads fees the grid appears even when the list is empty, so its add card
        // can be reached.
        if (!d->expenses.itemList.isEmpty() || loadsFees(t)) {
            d->column->addWidget(buildHeader(true));
            d->column->addWidget(buildGrid(d->expenses));
        }
        // The box is made even when it stays empty, so that typing the first fee can fill it
        // through redrawPayments(). The income section has no box, which turns that call into a
        // no-op there.
        d->payBox = new QWidget;
        d->payBox->setObjectName(QStringLiteral("expensesPayBox"));
        new QVBoxLayout(d->payBox);
        d->payBox->layout()->setContentsMargins(0, 0, 0, 0);
        d->column->addWidget(d->payBox);
        redrawPayments();
    } else if (!d->income.itemList.isEmpty()) {
        d->column->addWidget(buildHeader(false));
        d->column->addWidget(buildGrid(d->income));
    }
    d->column->addStretch(1);
    restyleCards();
}

QWidget *ExpensesInfoPage::buildHeader(bool expenseSection)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *sort = new ExIconButton(ExIconButton::Params{
        .icon = kSortGlyph,
        .text = new QLabel(d->sortIndex == 0   ? tt(QStringLiteral("科目号"))
                           : d->sortIndex == 1 ? tt(QStringLiteral("科目名称"))
                                               : tt(QStringLiteral("序号"))),
        .iconSize = 16,
    });
    sort->setObjectName(expenseSection ? QStringLiteral("expenseSort") : QStringLiteral("incomeSort"));
    sort->setProperty("ascending", d->sortAsc);
    // Guarded, because a redraw replaces the header and this button with it.
    QPointer<ExIconButton> sortButton(sort);
    sort->setOnPressed([this, expenseSection, sortButton] { chooseSort(expenseSection, sortButton); });
    line->addWidget(sort);
    auto *hint = new QLabel(expenseSection ? tt(QStringLiteral("请点选输入金额"))
                                           : tt(QStringLiteral("请点选收入类型，并输入金额")));
    hint->setStyleSheet(QStringLiteral("color:%1").arg(currentTheme().general.hint.name()));
    line->addWidget(hint, 1);
    // The menu for who bears and who pays a fee exists just in the fee section of a goods bill;
    // otherwise typeText stays null and restyleCards() passes over it.
    if (expenseSection && d->args.goodsBill) {
        QList<QWidget *> items;
        const QStringList names = ExpenseTypes();
        for (int i = 0; i < names.size(); ++i) {
            auto *entry = new QLabel(i < d->tips.size() ? names[i] + QLatin1Char('\n') + d->tips[i] : names[i]);
            entry->setObjectName(QStringLiteral("expenseTypeEntry%1").arg(i));
            entry->setStyleSheet(QStringLiteral("color:white;padding:4px"));
            items.append(entry);
        }
        d->typeText = new QLabel;
        auto *menu = new PopMenuButton(PopMenuButton::Params{
            .items = items,
            .text = d->typeText,
            .onSelected =
                [this](int index) {
                    if (!d->selSubject || !d->selIndex || *d->selIndex >= d->selSubject->itemList.size())
                        return;
                    // The menu position is stored as the type itself, so the order of
                    // ExpenseTypes() has to agree with the numbers 0, 1 and 2 that paidFees() and
                    // hasMyPay() test.
                    d->selSubject->itemList[*d->selIndex]->type = index;
                    // A new type can move the line into or out of the fees we pay. If the one fee
                    // with an amount goes from type 0 to 1, the payment rows vanish.
                    redrawPayments();
                    restyleCards();
                },
        });
        menu->setObjectName(QStringLiteral("expenseTypeMenu"));
        line->addWidget(menu);
    }
    return row;
}

QCoro::Task<void> ExpensesInfoPage::chooseSort(bool expenseSection, QPointer<ExIconButton> button)
{
    if (QWidget *f = focusWidget())
        f->clearFocus();
    const Alive alive = d->life.watch();
    const QStringList titles = {tt(QStringLiteral("科目号")), tt(QStringLiteral("科目名称")),
                                tt(QStringLiteral("序号"))};
    // Copied for the row builder, so that it does not reach into the page while the sheet is open.
    const int current = d->sortIndex;
    const bool asc = d->sortAsc;
    // The sheet opens 4 pixels below the button, in window coordinates: a lower edge at 120 gives
    // 124. Without a button it starts at the top.
    const double offset = button ? button->mapTo(window(), QPoint(0, button->height())).y() + 4 : 0;
    const std::optional<int> picked = co_await showListSheet(
        SheetPosition::top,
        ListSheetArgs{.builder =
                          [titles, current, asc](int i) {
                              auto *row = new QLabel(
                                  i == current ? titles[i] + QStringLiteral("  ") + tt(QStringLiteral("切换")) +
                                                     (asc ? QStringLiteral(" ↑") : QStringLiteral(" ↓"))
                                               : titles[i]);
                              row->setFixedHeight(60);
                              row->setContentsMargins(16, 0, 16, 0);
                              if (i == current)
                                  row->setStyleSheet(QStringLiteral("color:%1").arg(RGB::primary.name()));
                              return row;
                          },
                      .itemCount = 3,
                      .offsetHeight = offset});
    // A sheet closed without a choice gives no value and leaves the sorting alone.
    if (!alive || !picked)
        co_return;
    setSortType(*picked, expenseSection);
}

// Lays the lines out in rows of three. The callbacks hold the line itself for its amount but only
// its position for the selection; positions hold because sorting and adding end in redraw(), which
// builds new cards.
QWidget *ExpensesInfoPage::buildGrid(BillSubject &subject)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const bool expenseSection = &subject == &d->expenses;
    const qsizetype n = subject.itemList.size();
    for (qsizetype i = 0; i < n; ++i) {
        const std::shared_ptr<SubjectItem> line = subject.itemList[i];
        auto *card = new TapCard;
        card->setObjectName(QStringLiteral("%1Card%2").arg(expenseSection ? u"expense" : u"income").arg(i));
        card->setMinimumHeight(72);
        auto *col = new QVBoxLayout(card);
        col->setContentsMargins(6, 6, 6, 6);
        auto *name = new QLabel(line->name);
        name->setWordWrap(true);
        // Caps the name at two lines of text, so a long one does not stretch its row of cards.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
        col->addWidget(name);
        // redraw() has emptied the field list, so this equals i. It lets the submit callback find
        // the next field; on the last card there is none and nothing happens.
        const int cardIndex = int(d->fields.size());
        auto *field = new TextEditor(TextEditor::Params{
            .initialText = amountText(line->money),
            .keyboardType = KeyboardType::number(true),
            .decimalLength = BillMath::totalDecimals(),
            .textInputAction = TextInputAction::Next,
            .selectAllOnFocus = true,
            .onChange =
                [this, line](const QString &text) {
                    line->money = strToDouble(text);
                    // Just the rows below and the styles are refreshed. A full redraw() would
                    // delete the field the user is typing in.
                    redrawPayments();
                    restyleCards();
                },
            .onSubmit =
                [this, cardIndex](const QString &) {
                    if (cardIndex + 1 < d->fields.size() && d->fields[cardIndex + 1])
                        d->fields[cardIndex + 1]->focusField();
                },
            .onFocus = [this, &subject, i] { select(subject, i, false); },
        });
        field->setObjectName(QStringLiteral("amount"));
        col->addWidget(field);
        card->onTap = [this, &subject, i] { select(subject, i, true); };
        d->fields.append(field);
        d->cards.append(card);
        d->names.append(name);
        layout->addWidget(card, int(i / 3), int(i % 3));
    }
    // The add card closes the grid.
    auto *face = new QWidget;
    auto *faceCol = new QVBoxLayout(face);
    auto *plus = new QLabel(QString(QChar(0x002B)));
    plus->setAlignment(Qt::AlignCenter);
    faceCol->addWidget(plus);
    auto *addText = new QLabel(tt(QStringLiteral("添加类型")));
    addText->setAlignment(Qt::AlignCenter);
    faceCol->addWidget(addText);
    auto *add = new TapCard;
    add->setObjectName(expenseSection ? QStringLiteral("expenseAdd") : QStringLiteral("incomeAdd"));
    auto *addCol = new QVBoxLayout(add);
    addCol->setContentsMargins(0, 0, 0, 0);
    addCol->addWidget(
        new DashedContainer(face, DashedContainer::Options{.color = currentTheme().general.hint, .radius = 5}));
    add->setMinimumHeight(72);
    add->onTap = [this, expenseSection] { addSubject(expenseSection); };
    // The place after the last line: 5 lines put it in row 1, column 2, and 6 lines start row 2.
    layout->addWidget(add, int(n / 3), int(n % 3));
    for (int c = 0; c < 3; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

void ExpensesInfoPage::select(BillSubject &subject, qsizetype index, bool focus)
{
    if (d->selSubject == &subject && d->selIndex == index)
        return;
    // Set before the focus moves, because the field's focus callback calls select() again; it then
    // finds the same line selected and returns at the check above.
    d->selSubject = &subject;
    d->selIndex = index;
    // The index counts within the section on show, as fields does. A call from the field's own
    // focus callback passes false, since the field already has the focus.
    if (focus && index < d->fields.size() && d->fields[index])
        d->fields[index]->focusField();
    restyleCards();
}

// Restyles the existing cards in place, so it can run on each keystroke. A nonzero amount makes
// the name bold; a zero one shows it in the hint colour.
void ExpensesInfoPage::restyleCards()
{
    BillSubject &shown = d->isExpense ? d->expenses : d->income;
    const bool sectionSelected = d->selSubject == &shown;
    for (qsizetype i = 0; i < d->cards.size() && i < shown.itemList.size(); ++i) {
        const bool selected = sectionSelected && d->selIndex == i;
        // The selector names this one card, so the border does not spread to its label and field.
        // An unselected card has a transparent border of the same 2 pixels, and nothing shifts
        // when the selection moves.
        if (d->cards[i])
            d->cards[i]->setStyleSheet(
                QStringLiteral("#%3{background:%1;border-radius:5px;border:%2;}")
                    .arg(currentTheme().general.card.name(),
                         selected ? QStringLiteral("2px solid #FF9800") : QStringLiteral("2px solid transparent"),
                         d->cards[i]->objectName()));
        if (d->cards[i])
            d->cards[i]->setProperty("selected", selected);
        if (d->names[i]) {
            QFont f = d->names[i]->font();
            f.setBold(shown.itemList[i]->money != 0);
            d->names[i]->setFont(f);
            d->names[i]->setStyleSheet(shown.itemList[i]->money != 0
                                           ? QString()
                                           : QStringLiteral("color:%1").arg(currentTheme().general.hint.name()));
        }
    }
    if (d->typeText) {
        const QStringList names = ExpenseTypes();
        QString text;
        if (d->selSubject && d->selIndex && *d->selIndex < d->selSubject->itemList.size()) {
            // A type outside the known names shows as blank text instead of reading past the list.
            const qint64 type = d->selSubject->itemList[*d->selIndex]->type;
            text = type >= 0 && type < names.size() ? names[int(type)] : QString();
        }
        d->typeText->setText(text);
    }
}

// The old rows are removed before hasMyPay() is asked, so they disappear as soon as no fee is left
// for our side to pay.
void ExpensesInfoPage::redrawPayments()
{
    if (!d->payBox)
        return;
    // redraw() gives the box a QVBoxLayout, which is what this cast relies on.
    auto *box = static_cast<QVBoxLayout *>(d->payBox->layout());
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!hasMyPay())
        return;
    const BillConfigData *config = Firm::billConfig(d->type());
    auto *band = new QLabel(ttArgs(QStringLiteral("请输入对 %s 费用的支付方式和金额..."),
                                   {config ? config->shortName.value_or(QString()) : QString()}));
    band->setObjectName(QStringLiteral("expensesPayBand"));
    box->addWidget(band);
    const bool draft = d->draft();
    for (qsizetype i = 0; i < d->expCash.itemList.size(); ++i) {
        const std::shared_ptr<SubjectItem> account = d->expCash.itemList[i];
        // A placed bill lists just the accounts that paid something; a draft lists them all, so
        // that any can be filled.
        if (!draft && account->money == 0)
            continue;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("payRow%1").arg(i));
        auto *line = new QHBoxLayout(row);
        const SubjectIcon icon = SubjectModel::icon(account->code);
        const QColor iconColor = QColor::fromRgba(icon.color);
        // The disabled colour is the same, so the glyph looks alike when the body of a placed bill
        // is disabled.
        auto *glyph = new ExIconButton(ExIconButton::Params{.icon = int(icon.glyph),
                                                            .iconSize = double(icon.size),
                                                            .iconColor = iconColor,
                                                            .disabledColor = iconColor});
        line->addWidget(glyph);
        auto *name = new QLabel(account->name);
        if (account->isSelect)
            name->setStyleSheet(QStringLiteral("color:%1").arg(RGB::primary.name()));
        line->addWidget(name, 1);
        auto *amount = new ExIconButton(ExIconButton::Params{
            .text = new QLabel(account->money != 0 ? roundToTotal(account->money)
                               : draft             ? tt(QStringLiteral("输入付款"))
                                                   : QStringLiteral("0")),
            .onPressed = [this, account] { editPayment(account); },
        });
        amount->setObjectName(QStringLiteral("payAmount"));
        line->addWidget(amount);
        if (draft) {
            auto *tick = new ExIconButton(ExIconButton::Params{
                .icon = kCheckGlyph,
                .onPressed = [this, account] { tickPayment(account); },
                .color = account->isSelect ? RGB::primary : currentTheme().general.hint,
            });
            tick->setObjectName(QStringLiteral("payTick"));
            line->addWidget(tick);
        }
        box->addWidget(row);
    }
}

// Takes the shared pointer by value, so the account stays valid through the await even if the rows
// are rebuilt meanwhile. A cancelled dialog leaves the amount unchanged.
QCoro::Task<void> ExpensesInfoPage::editPayment(std::shared_ptr<SubjectItem> account)
{
    const Alive alive = d->life.watch();
    const std::optional<QString> text = co_await showInputDialog(
        ttArgs(QStringLiteral("输入 %s 付款金额"), {account->name}),
        InputDialogArgs{.iniValue = account->money == 0 ? QString() : roundToTotal(account->money),
                        .inputFormatters = QList<InputFilter>{[](const QString &old, const QString &now) {
                            // One character that is not a digit, a minus or a point rejects the
                            // whole change: typing a after 12 leaves 12.
                            for (const QChar c : now)
                                if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')))
                                    return old;
                            return now;
                        }},
                        .keyboardType = KeyboardType::number(true, true),
                        .maxLength = 10});
    if (!alive || !text)
        co_return;
    account->money = strToDouble(*text);
    redrawPayments();
}

void ExpensesInfoPage::tickPayment(const std::shared_ptr<SubjectItem> &account)
{
    // Taken before the tick changes anything. With fees of 120 and 100 already on another account,
    // ticking an account that holds 0 gives it 20; unticking sets it back to 0.
    const Decimal rest = d->paidFees() - d->payments();
    account->isSelect = !account->isSelect;
    account->money = account->isSelect ? rest.toDouble() : 0;
    account->type = 2;
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // The tapped button goes with the rows: redraw once its press has ended.
    QTimer::singleShot(0, this, [this] { redrawPayments(); });
}

QCoro::Task<void> ExpensesInfoPage::addSubject(bool expenseSection)
{
    const Alive alive = d->life.watch();
    const std::optional<QString> name = co_await showInputDialog(tt(QStringLiteral("请输入名称")));
    // A cancelled dialog or a name of blanks adds nothing.
    if (!alive || !name || name->trimmed().isEmpty())
        co_return;
    const QString parCode = expenseSection ? QStringLiteral("6403") : QStringLiteral("6003");
    const std::optional<SavedSubject> saved = co_await SubjectModel::postSubject(*name, parCode);
    // The code is what copyFromBill() and confirm() match lines by, so a subject without one is
    // not added to the list.
    if (!alive || !saved || saved->code.isEmpty())
        co_return;
    BillSubject &subject = expenseSection ? d->expenses : d->income;
    auto item = std::make_shared<SubjectItem>();
    item->code = saved->code;
    item->name = *name;
    // Appended without sorting, so the new line is the last one and its index is the size less
    // one. The selection is set before redraw(), which then highlights the new card.
    subject.itemList.append(item);
    d->selSubject = &subject;
    d->selIndex = subject.itemList.size() - 1;
    redraw();
    // The focus waits half a second after the redraw. The index is tested again at that time,
    // because another redraw may have left fewer fields; if the page is destroyed first, the timer
    // does not fire.
    QTimer::singleShot(500, this, [this, index = subject.itemList.size() - 1] {
        if (index < d->fields.size() && d->fields[index])
            d->fields[index]->focusField();
    });
}
