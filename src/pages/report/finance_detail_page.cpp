/*
 * Lists the ledger lines of one account on the phone and opens the bill behind a tapped line. The
 * arguments come through fromVariant, which turns a missing subject into an error, and the
 * constructor keeps a copy that the title and the requests read. loadPageData asks FinanceModel
 * for one page by the account's code, period and institution, buildListItem draws one line, and
 * onPressedItem walks the loaded lines to give the opened bill its neighbours.
 */
#include "pages/report/finance_detail_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/finance_model.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

const QColor kPositive = QColor::fromRgba(0xFFFFA000);
const QColor kNegative = QColor::fromRgba(0xFF43A047);

} // namespace

Result<FinanceDetailPage::Args> FinanceDetailPage::Args::fromVariant(const QVariant &arguments)
{
    // The answer has two layers: it can be an error, or a success whose optional is empty. Both
    // end as an error here, so a caller that gets a value holds real Args.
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
}

QWidget *FinanceDetailPage::title()
{
    auto *t = new QLabel(m_args.line.subjectName.value_or(QString()) + tt(QStringLiteral("明细账")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<std::optional<QList<FinanceDetailData>>> FinanceDetailPage::loadPageData(int page)
{
    const Args args = m_args; // the page may go while the lines are on their way
    // A failed request was told by the client and adds no lines.
    co_return co_await FinanceModel::getFinanceDetail(page, pageSize, args.line.subjectCode.value_or(QString()),
                                                      args.start, args.end, args.shopId);
}

QWidget *FinanceDetailPage::buildListItem(int, const FinanceDetailData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("financeDetailRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 15, 10);
    line->setSpacing(10);
    const qint64 type = row.billTypeId.value_or(0);
    line->addWidget(new BillTypeIcon({.typeId = type, .iconWidth = 36}), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(billTypeName(type) + QStringLiteral(" ") + row.billCode.value_or(QString()), 14.2,
                                theme.page.text, QFont::Bold));
    // The first ten characters are the length of a yyyy-MM-dd date, so a time behind it is cut
    // off; a shorter text stays whole.
    QString place = row.billDate.value_or(QString()).left(10);
    if (!row.shopName.value_or(QString()).isEmpty())
        place += QStringLiteral("  ") + *row.shopName;
    texts->addWidget(plainLabel(place, 12, theme.page.secondaryText));
    if (!row.comment.value_or(QString()).isEmpty())
        texts->addWidget(plainLabel(*row.comment, 12, theme.page.secondaryText));
    line->addLayout(texts, 1);

    const double total = row.total.value_or(0);
    // A missing total counts as 0. The plus is put on by hand: 12.5 gets a plus and amber, -12.5
    // turns green, and 0 keeps the page's text colour with no plus.
    QLabel *amount = plainLabel((total > 0 ? QStringLiteral("+") : QString()) + roundToTotal(total), 15,
                                total > 0 ? kPositive : total < 0 ? kNegative : theme.page.text, QFont::Bold);
    amount->setObjectName(QStringLiteral("financeDetailTotal"));
    line->addWidget(amount, 0, Qt::AlignVCenter);
    return item;
}

void FinanceDetailPage::onPressedItem(const FinanceDetailData &row)
{
    if (!row.billId)
        return;
    // The lines with a bill, in load order, so that the bill steps through them all.
    BillList following;
    // std::as_const keeps the loop from detaching a shared Qt list, which would copy it. A line
    // without a type goes in as type 0, as the tapped one does.
    for (const FinanceDetailData &r : std::as_const(listData))
        if (r.billId)
            following.append(BillListItem{*r.billId, r.billTypeId.value_or(0)});
    openBillFromPage(row.billTypeId.value_or(0), *row.billId, following);
}
