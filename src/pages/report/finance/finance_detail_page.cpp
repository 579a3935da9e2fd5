/*
 * Lists the entries of one account's ledger for a period and institution, page by page, under a
 * head with the account's name and total. The subject and the filter come in as Args and stay
 * fixed in m_args; the title, the head and each request read from there. loadPageData fetches a
 * page of entries, buildListItem draws one of them, and onPressedItem opens the bill behind an
 * entry together with the other listed bills. A subject whose code is present but empty has no
 * ledger: initialData then sends the page back and loadPageData asks for nothing.
 */
#include "pages/report/finance/finance_detail_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/bill/bm.h"
#include "model/finance_model.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

const QColor kPositive = QColor::fromRgba(0xFFFB7135);
const QColor kNegative = QColor::fromRgba(0xFF59B21E);
const QColor kMoneyBill = QColor::fromRgba(0xFF59B21E);

// Makes a small secondary-coloured label; the object name is how the label can be found among the
// row's children.
QLabel *greyLine(const QString &text, const QString &name)
{
    QLabel *l = plainLabel(text, 12, currentTheme().page.secondaryText);
    l->setObjectName(name);
    return l;
}

} // namespace

// Has three outcomes: arguments that do not convert pass their error on, missing arguments become
// an error of their own, and otherwise the subject is returned. In the last line the first star
// opens the Result and the second the optional, which is why both checks must come before it.
Result<FinanceDetailPage::Args> FinanceDetailPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<Args>> args = routeOptionalValue<Args>(arguments, "ledger's subject");
    if (!args)
        return args.error();
    if (!*args)
        return Error{QStringLiteral("the ledger takes its subject")};
    return **args;
}

FinanceDetailPage::FinanceDetailPage(const Args &args, QWidget *parent) : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("FinanceDetailPage"));
    listMargin = QMargins(10, 0, 10, 10);
    appendPagesInPlace = true;
}

QWidget *FinanceDetailPage::title()
{
    auto *t = new QLabel(m_args.line.subjectName.value_or(QString()).trimmed() + tt(QStringLiteral("明细账")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> FinanceDetailPage::initialData()
{
    // loadPageData sends this size with every request.
    pageSize = kPageSize;
    // Only a code that is present and empty counts here. With no code at all the page stays open,
    // and loadPageData sends an empty string in its place.
    if (m_args.line.subjectCode && m_args.line.subjectCode->isEmpty()) {
        // Without an account there is no ledger: the page goes once it is up.
        const QPointer<FinanceDetailPage> self(this);
        // The queued call runs on a later turn of the event loop, not in the middle of setting the
        // page up. By then the page may be gone or covered by another, so it goes back only if it
        // is still on top; otherwise a different page would be closed.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && Routes::inst().navigatorKey()->top() == self)
                    Routes::inst().back();
            },
            Qt::QueuedConnection);
    }
    co_return;
}

QCoro::Task<std::optional<QList<FinanceDetailData>>> FinanceDetailPage::loadPageData(int page)
{
    // Gives an empty page of entries rather than no value, so this case is not taken for a failed
    // request.
    if (m_args.line.subjectCode && m_args.line.subjectCode->isEmpty())
        co_return QList<FinanceDetailData>();
    const Args args = m_args; // the page may go while the lines are on their way
    // A failed request was told by the client and adds no lines.
    co_return co_await FinanceModel::getFinanceDetail(page, pageSize, args.line.subjectCode.value_or(QString()),
                                                      args.start, args.end, args.shopId);
}

// The total is the one handed over by the opening page, not a sum of the entries, so it does not
// change as further pages are loaded.
QWidget *FinanceDetailPage::buildListHead()
{
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("financeDetailHead"));
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(15, 10, 15, 10);
    QLabel *name =
        plainLabel(m_args.line.subjectName.value_or(QString()).trimmed(), 15, currentTheme().page.text, QFont::Bold);
    name->setObjectName(QStringLiteral("financeDetailHeadName"));
    line->addWidget(name, 1);
    auto *total = new TotalText({.total = m_args.line.total,
                                 .totalStyle = TextStyle{16, QFont::Bold, currentTheme().page.text},
                                 .showCurrency = true,
                                 .smallCurrency = true});
    total->setObjectName(QStringLiteral("financeDetailHeadTotal"));
    line->addWidget(total);
    return head;
}

// Draws one entry: the bill type, institution, dates and comment at the left, the signed amount at
// the right. Absent texts become empty strings and an absent amount counts as 0.
QWidget *FinanceDetailPage::buildListItem(int, const FinanceDetailData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("financeDetailRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 15, 10);
    line->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    QLabel *name = nullptr;
    if (row.billTypeId) {
        const qint64 type = *row.billTypeId;
        nameLine->addWidget(new BillTypeIcon({.typeId = type, .iconWidth = 19}));
        // Finance bills stand out by colour in normal weight, while other bills use the text
        // colour in bold.
        name = BT::isFinanceBill(type) ? plainLabel(billTypeName(type), 14.2, kMoneyBill)
                                       : plainLabel(billTypeName(type), 14.2, theme.page.text, QFont::Bold);
    } else {
        // A posting without a bill.
        name = plainLabel(tt(QStringLiteral("入账")), 14.2, theme.page.text, QFont::Bold);
    }
    name->setObjectName(QStringLiteral("financeDetailName"));
    nameLine->addWidget(name, 1);
    texts->addLayout(nameLine);
    const QString colon = tt(QStringLiteral("："));
    texts->addWidget(greyLine(tt(QStringLiteral("机构")) + colon + row.shopName.value_or(QString()),
                              QStringLiteral("financeDetailShop")));
    // A date that cannot be converted is shown as it was delivered. The creation time below is
    // treated the same way.
    const QString billDate = row.billDate.value_or(QString());
    texts->addWidget(greyLine(tt(QStringLiteral("业务日期")) + colon + timeStrToDate(billDate).valueOr(billDate),
                              QStringLiteral("financeDetailBillDate")));
    const QString created = row.createTime.value_or(QString());
    texts->addWidget(greyLine(tt(QStringLiteral("制单时间")) + colon + timeStrToDateTime(created).valueOr(created),
                              QStringLiteral("financeDetailCreated")));
    QLabel *comment = greyLine(row.comment.value_or(QString()), QStringLiteral("financeDetailComment"));
    comment->setVisible(!comment->text().isEmpty());
    texts->addWidget(comment);
    line->addLayout(texts, 1);

    const double total = row.total.value_or(0);
    // Zero takes the positive colour, since the test is `>= 0`; only amounts below zero turn to
    // the other one.
    auto *amount = new TotalText({.total = total,
                                  .totalStyle = TextStyle{15, QFont::Bold, total >= 0 ? kPositive : kNegative},
                                  .showPlus = true,
                                  .showCurrency = false});
    amount->setObjectName(QStringLiteral("financeDetailTotal"));
    line->addWidget(amount, 0, Qt::AlignVCenter);
    return item;
}

// Opens the bill behind the entry. An entry lacking either the bill's id or its type cannot be
// opened, so a tap on it does nothing.
void FinanceDetailPage::onPressedItem(const FinanceDetailData &row)
{
    if (!row.billId || !row.billTypeId)
        return;
    // The lines with a bill, in load order, so that the bill steps through them all.
    BillList following;
    // Uses the same test as above, so the pressed bill is in the list itself. Entries are not
    // merged: a bill with two entries appears twice.
    for (const FinanceDetailData &r : std::as_const(listData))
        if (r.billId && r.billTypeId)
            following.append(BillListItem{*r.billId, *r.billTypeId});
    openBillFromPage(*row.billTypeId, *row.billId, following);
}
