/*
 * Two list pages: the customers with overdue debts, and the overdue bills of the one tapped. The
 * first holds an optional number of days that goes into the row request, the totals request and
 * the arguments of the detail page, so a change of days has to reload rows and totals together.
 * The totals arrive apart from the rows: the footer is built from m_sum as it stands and gets its
 * text again when an answer comes. The detail page works on its own copy of the customer's row and
 * of the days.
 */
#include "pages/report/statement/expire_statement_pages.h"

#include "entity/bill/bill_list_item.h"
#include "model/bill/bm.h"
#include "model/statement_list_model.h"
#include "pages/report/statement/statement_list_page_parts.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Stands on both sides of a value inside a text; the rich text gives what lies between two marks
// its own style, so marks must come in pairs.
const QString kMark = QStringLiteral("┋");

double sumValue(const Json &sum, const char *key)
{
    return strToDouble(jsonMemberText(sum, key));
}

// A whole number as the answer gave it; empty when it gave none.
QString wholeNumber(const Json &sum, const char *key)
{
    // The text is tested before it is parsed, so that a count the answer lacks stays blank in the
    // footer instead of being shown as a number: "12.0" is parsed and written as a whole number,
    // "" stays "".
    const QString text = jsonMemberText(sum, key);
    return text.isEmpty() ? QString() : toIntStr(strToDouble(text));
}

} // namespace

ExpireStatementPage::ExpireStatementPage()
{
    setObjectName(QStringLiteral("ExpireStatementPage"));
    pageSize = kPageSize;
}

QCoro::Task<void> ExpireStatementPage::initialData()
{
    // The list itself is drawn without colour or shadow because each row brings its own card and
    // the gap below it. These values are set before rebuild(), so that the page is built with
    // them.
    listColor = Qt::transparent;
    listShadow = BoxShadow{Qt::transparent, 0, {}};
    listMargin = QMargins(10, 10, 10, 0);
    centerTitle = false;
    rebuild();
    loadSum(); // not awaited: the rows need not wait for the totals
    co_return;
}

QCoro::Task<void> ExpireStatementPage::loadSum()
{
    // The page may be closed while the answer is on its way; no member may be touched after the
    // co_await until this pointer has been checked.
    const QPointer<QObject> alive(this);
    // The totals count by the same days as the rows they stand under.
    Json sum = co_await StatementListModel::loadExpireSum(m_expireDays);
    if (!alive)
        co_return;
    // An answer that is no object is replaced by an empty one, so m_sum is an object at all times
    // and footerText() can look up its members. The footer may not be built yet; in that case
    // buildListFooter() picks up m_sum later.
    m_sum = sum.is_object() ? std::move(sum) : Json::object();
    if (m_footer)
        m_footer->setText(footerText());
}

QCoro::Task<std::optional<QList<StatementExpireData>>> ExpireStatementPage::loadPageData(int page)
{
    // The days are read anew for each page. Every change of m_expireDays must therefore be
    // followed by reloadAll(), or further pages would be counted by other days than the rows above
    // them.
    co_return co_await StatementListModel::loadExpireList(m_expireDays, page, pageSize);
}

QWidget *ExpireStatementPage::title()
{
    return plainLabel(tt(QStringLiteral("超期应收款")), currentTheme().page.titleSize, currentTheme().page.text,
                      QFont::Bold);
}

QString ExpireStatementPage::daysTitle() const
{
    // With 30 days set this gives the caption, a space and "30"; with none set, the caption and
    // the space alone. 0 is a set value and is shown.
    return tt(QStringLiteral("超期天数")) + QStringLiteral(" ") +
           (m_expireDays ? QString::number(*m_expireDays) : QString());
}

QList<QWidget *> ExpireStatementPage::buildHeaderActions()
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    QLabel *days = plainLabel(daysTitle(), 13, look.text);
    days->setObjectName(QStringLiteral("expireDaysTitle"));
    // Kept as a guarded pointer, like the box below, so that onDaysChecked() can change the text
    // in place and finds null if the header has gone meanwhile.
    m_daysTitle = days;
    column->addWidget(days);
    column->addWidget(plainLabel(tt(QStringLiteral("未勾选则按客户设置")), 10, look.grey));
    auto *box = new ExCheckBox({.title = texts, .value = m_expireDays.has_value(), .onChanged = [this](bool checked) {
                                    onDaysChecked(checked);
                                }});
    box->setObjectName(QStringLiteral("expireDaysBox"));
    m_daysBox = box;
    return {box};
}

// Settles m_expireDays first, then brings the box and its caption in line with it, then reloads.
// The box shows whether days are set, not what was last clicked: ticking it and leaving the dialog
// without a number unticks it again.
QCoro::Task<void> ExpireStatementPage::onDaysChecked(bool checked)
{
    const QPointer<QObject> alive(this);
    if (checked) {
        InputDialogArgs args;
        args.keyboardType = KeyboardType::number();
        // Seven digits give at most 9999999, which fits the int the answer is stored in.
        args.maxLength = kDaysLength;
        const std::optional<QString> answer =
            co_await showInputDialog(tt(QStringLiteral("输入超期天数")) + QStringLiteral(" ") +
                                         (m_expireDays ? QString::number(*m_expireDays) : QString()),
                                     std::move(args));
        // The dialog can stay open longer than the page lives, so the members are off limits until
        // this check.
        if (!alive)
            co_return;
        // Text that reads as no number counts as 0 days.
        if (answer && !answer->isEmpty())
            m_expireDays = int(strToInt(*answer));
        else
            m_expireDays.reset();
    } else {
        m_expireDays.reset();
    }
    // Needed after a cancelled or empty answer: the click has ticked the box, yet no days are set,
    // so its value is put back to false here.
    if (m_daysBox)
        m_daysBox->setValue(m_expireDays.has_value());
    if (m_daysTitle)
        m_daysTitle->setText(daysTitle());
    // Runs on every path, a cancelled dialog included, since that path has cleared the days as
    // well.
    reloadAll();
}

void ExpireStatementPage::reloadAll()
{
    // Both loads are started side by side and neither is awaited; each puts its own result on the
    // page when it ends.
    loadListData(true);
    loadSum();
}

QWidget *ExpireStatementPage::buildListItem(int, const StatementExpireData &row)
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *debt = new TotalText({.title = tt(QStringLiteral("欠款")) + tt(QStringLiteral("：")),
                                .titleStyle = TextStyle{look.lineSize, QFont::Normal, look.grey},
                                .total = row.debt,
                                .totalStyle = TextStyle{look.amountSize, QFont::Bold, look.orange},
                                .showCurrency = false});
    QWidget *card = StatementRows::customerCard(row.name, StatementRows::tradeText(row.billCount, row.billTotal),
                                                StatementRows::recentText(row.accountTime), debt);
    auto *item = new QWidget;
    auto *line = new QVBoxLayout(item);
    // The gap between cards is the bottom margin of this wrapper, through which the page shows
    // because the list is transparent.
    line->setContentsMargins(0, 0, 0, look.cardGap);
    line->addWidget(card);
    return item;
}

void ExpireStatementPage::onPressedItem(const StatementExpireData &row)
{
    // The days travel with the row, so the bills on the next page are chosen by the same days as
    // the debt that was tapped.
    Routes::inst().to(new ExpireStatementDetailPage({row, m_expireDays})); // not awaited
}

QString ExpireStatementPage::footerText() const
{
    // The values fill the five places in this order. The amount traded includes the expenses: a
    // bill_total of 1000 and a bill_expense of 20 show as 1020. The customer count alone is left
    // blank when the answer has none.
    return ttArgs(QStringLiteral("共 ┋%s┋ 家客户，合计交易 ┋%s┋ 单 ┋%s┋，收款 ┋%s┋，欠款 ┋%s┋"),
                  {wholeNumber(m_sum, "tp_count"), toIntStr(sumValue(m_sum, "bill_count")),
                   roundToCurrency(sumValue(m_sum, "bill_total") + sumValue(m_sum, "bill_expense")),
                   roundToCurrency(sumValue(m_sum, "bill_cash")), roundToCurrency(sumValue(m_sum, "debt"))});
}

QWidget *ExpireStatementPage::buildListFooter()
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("expireFooter"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(15, 10, 15, 12);
    SuperRichText::Options options;
    options.style = RichTextStyle{13, 400, look.text};
    auto *text =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.orange})}, footerText(), options);
    text->setObjectName(QStringLiteral("expireFooterText"));
    // Remembered so that loadSum() can replace the text; footerText() above already holds the
    // totals if they came before this footer was built.
    m_footer = text;
    line->addWidget(text);
    return box;
}

// The detail page.

ExpireStatementDetailPage::ExpireStatementDetailPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("ExpireStatementDetailPage"));
    pageSize = kPageSize;
}

QCoro::Task<void> ExpireStatementDetailPage::initialData()
{
    listMargin = QMargins(10, 0, 10, 0);
    listRadius = 10;
    pageSize = kPageSize;
    rebuild();
    co_return;
}

QCoro::Task<std::optional<QList<StatementExpireData>>> ExpireStatementDetailPage::loadPageData(int page)
{
    const Args args = m_args; // the page may go while the bills are on their way
    // A row without a customer id asks with id 0.
    co_return co_await StatementListModel::loadExpireBill(args.expireDays, page, pageSize,
                                                          args.data.id.optional().value_or(0));
}

QWidget *ExpireStatementDetailPage::title()
{
    auto *t =
        plainLabel(tt(QStringLiteral("明细账")), currentTheme().page.titleSize, currentTheme().page.text, QFont::Bold);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QString ExpireStatementDetailPage::daysText() const
{
    // Days passed by the list win even when they are 0: with 0 passed and settlement days of 30
    // the head shows 0. The text after the colon is empty only when both are absent.
    const std::optional<qint64> days =
        m_args.expireDays ? std::optional<qint64>(*m_args.expireDays) : m_args.data.settleDays.optional();
    return tt(QStringLiteral("超期天数")) + tt(QStringLiteral("：")) + (days ? QString::number(*days) : QString());
}

QWidget *ExpireStatementDetailPage::buildListHead()
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("expireDetailHead"));
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(20, 12, 20, 12);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    auto *name = new ElidedLabel(m_args.data.name);
    name->setFont(sysFont(look.nameSize, QFont::Bold));
    left->addWidget(name);
    QLabel *days = plainLabel(daysText(), look.lineSize, look.grey);
    days->setObjectName(QStringLiteral("expireDetailDays"));
    left->addWidget(days);
    line->addLayout(left, 1);
    // This debt comes from the row tapped in the list, not from adding up the bills below, so it
    // does not change as further pages load.
    SuperRichText *debt = StatementRows::marked(tt(QStringLiteral("超期欠款")) + QStringLiteral(": ") + kMark +
                                                    roundToCurrency(m_args.data.debt) + kMark,
                                                look.lineSize, look.text, look.orange);
    debt->setObjectName(QStringLiteral("expireDetailDebt"));
    line->addWidget(debt, 0, Qt::AlignVCenter);
    return head;
}

QWidget *ExpireStatementDetailPage::buildListItem(int, const StatementExpireData &row)
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    const qint64 type = row.billTypeId.optional().value_or(0);
    auto *item = new QWidget;
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(15, 10, 15, 10);
    column->addLayout(line);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    // Finance bills are set apart by orange in normal weight, the others by the text colour in
    // bold. A row without a type counts as type 0.
    QLabel *typeName = plainLabel(billTypeName(type), 14.2, BT::isFinanceBill(type) ? look.orange : look.text,
                                  BT::isFinanceBill(type) ? QFont::Normal : QFont::Bold);
    typeName->setObjectName(QStringLiteral("expireBillType"));
    left->addWidget(typeName);
    left->addWidget(plainLabel(row.date, 11.5, look.grey));
    if (!row.comment.isEmpty())
        left->addWidget(plainLabel(row.comment, 12, look.grey));
    line->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    SuperRichText *total = StatementRows::marked(tt(QStringLiteral("金额")) + tt(QStringLiteral("：")) + kMark +
                                                     roundToCurrency(row.billTotal) + kMark,
                                                 look.lineSize, look.text);
    total->setObjectName(QStringLiteral("expireBillTotal"));
    right->addWidget(total, 0, Qt::AlignRight);
    SuperRichText *debt = StatementRows::marked(tt(QStringLiteral("欠款")) + tt(QStringLiteral("：")) + kMark +
                                                    roundToCurrency(row.debt) + kMark,
                                                look.lineSize, look.text, look.orange);
    debt->setObjectName(QStringLiteral("expireBillDebt"));
    right->addWidget(debt, 0, Qt::AlignRight);
    line->addLayout(right);

    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain QWidget paints no background of its own; with this flag it fills itself with the
    // palette's Window colour, which is what makes the one-pixel line visible.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, look.divider);
    divider->setPalette(pal);
    column->addWidget(divider);
    return item;
}

void ExpireStatementDetailPage::onPressedItem(const StatementExpireData &row)
{
    // Rows that carry no bill id have nothing to open. The loop below leaves them out for the same
    // reason, so get() is called on set ids only.
    if (!row.billId.isSet())
        return;
    // Every loaded bill, in load order, so that the bill page steps through them all.
    BillList following;
    for (const StatementExpireData &r : std::as_const(listData))
        if (r.billId.isSet())
            following.append(BillListItem{r.billId.get(), r.billTypeId.optional().value_or(0)});
    openBillFromPage(row.billTypeId.optional().value_or(0), row.billId.get(), following);
}
