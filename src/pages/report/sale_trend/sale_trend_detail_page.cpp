/*
 * Lists the bills of one period and kind page by page, each row with its type name, date, summary
 * and amount. The base list page drives the work: initialData sets the page size, loadPageData
 * fetches with it, the build methods make the widgets and onPressedItem opens the tapped bill. The
 * arguments are fixed at construction, so the request, the head and the amount shown on the rows
 * agree on period and kind.
 */
#include "pages/report/sale_trend/sale_trend_detail_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/bill/bm.h"
#include "model/finance_model.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

const QColor kOrange = QColor::fromRgba(0xFFEEA300);

} // namespace

// Checks the arguments of the route in one place. A variant that is no map converts to an empty
// one, and a missing entry becomes an invalid date-time or an empty text, so the single test below
// covers these cases. The kind itself is not limited to known values.
Result<SaleTrendDetailPage::Args> SaleTrendDetailPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    // The values are matched to the fields of Args by position. The two date-times share a type,
    // so swapping them in the struct would still compile.
    Args args{map.value(QStringLiteral("startTime")).toDateTime(), map.value(QStringLiteral("endTime")).toDateTime(),
              map.value(QStringLiteral("type")).toString()};
    if (!args.startTime.isValid() || !args.endTime.isValid() || args.type.isEmpty())
        return Error{QStringLiteral("the sales trend bills take \"startTime\", \"endTime\" and \"type\"")};
    return args;
}

SaleTrendDetailPage::SaleTrendDetailPage(const Args &args, QWidget *parent) : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("SaleTrendDetailPage"));
}

QString SaleTrendDetailPage::spanText() const
{
    return timeToDate(m_args.startTime) + QStringLiteral("  ~  ") + timeToDate(m_args.endTime);
}

QWidget *SaleTrendDetailPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("销售回款明细账")));
    t->setObjectName(QStringLiteral("saleTrendDetailTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> SaleTrendDetailPage::initialData()
{
    // Must be set before the first page is requested, as loadPageData sends it. The co_return
    // makes this a coroutine although it awaits nothing.
    pageSize = kPageSize;
    co_return;
}

// The model's optional is handed on unchanged, so no answer stays distinct from a page without
// rows.
QCoro::Task<std::optional<QList<SaleTrendDetailData>>> SaleTrendDetailPage::loadPageData(int page)
{
    co_return co_await FinanceModel::getSaleTrendDetail(page, pageSize, m_args.startTime, m_args.endTime, m_args.type);
}

QWidget *SaleTrendDetailPage::buildListHead()
{
    QLabel *head = plainLabel(spanText(), 14.2, currentTheme().page.text, QFont::Bold);
    head->setObjectName(QStringLiteral("saleTrendDetailHead"));
    head->setContentsMargins(15, 10, 15, 10);
    return head;
}

// trcheck: shown
QWidget *SaleTrendDetailPage::buildListItem(int, const SaleTrendDetailData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("saleTrendDetailRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 15, 10);
    line->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const qint64 type = row.typeId.get();
    QLabel *name = BT::isFinanceBill(type) ? plainLabel(billTypeName(type), 14.2, kOrange)
                                           : plainLabel(billTypeName(type), 14.2, theme.page.text, QFont::Bold);
    name->setObjectName(QStringLiteral("saleTrendDetailName"));
    texts->addWidget(name);
    // A date text that cannot be converted is shown as it came; a missing date counts as an empty
    // text.
    const QString date = timeStrToDate(row.date.value_or(QString())).valueOr(row.date.value_or(QString()));
    QLabel *dateLabel = plainLabel(date, 12, theme.page.secondaryText);
    dateLabel->setObjectName(QStringLiteral("saleTrendDetailDate"));
    texts->addWidget(dateLabel);
    QLabel *summary = plainLabel(row.summary.value_or(QString()), 12, theme.page.secondaryText);
    summary->setObjectName(QStringLiteral("saleTrendDetailSummary"));
    summary->setWordWrap(true);
    summary->setVisible(!summary->text().isEmpty());
    texts->addWidget(summary);
    line->addLayout(texts, 1);

    // The amount of the kind asked for; another kind shows none.
    const bool sales = m_args.type == u"S";
    // The kind comes from the page's arguments, not from the row. For "P", a row with a cart total
    // of 80 and no cash amount shows 0, not 80.
    if (sales || m_args.type == u"P") {
        const QColor colour = sales ? theme.page.text : kOrange;
        auto *figure = new QHBoxLayout;
        figure->setSpacing(0);
        figure->addWidget(plainLabel(
            tt(sales ? QStringLiteral("销售") : QStringLiteral("回款")) + tt(QStringLiteral("：")), 13, colour));
        QLabel *amount = plainLabel(roundToCurrency(sales ? row.cartTotal.value_or(0) : row.cashMoney.value_or(0)),
                                    14.2, colour, QFont::Bold);
        amount->setObjectName(QStringLiteral("saleTrendDetailAmount"));
        figure->addWidget(amount);
        line->addLayout(figure);
    }
    return item;
}
// trcheck: end

void SaleTrendDetailPage::onPressedItem(const SaleTrendDetailData &row)
{
    // The tapped bill is opened together with all rows loaded so far, itself included, in list
    // order: after two full pages that is 60 bills. BillListItem takes the id first, while
    // openBillFromPage takes the type first.
    BillList following;
    for (const SaleTrendDetailData &r : std::as_const(listData))
        following.append(BillListItem{r.id.get(), r.typeId.get()});
    openBillFromPage(row.typeId.get(), row.id.get(), following);
}
