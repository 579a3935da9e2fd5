/*
 * Lists the bills of one time span a page at a time, each with its sales amount and the money
 * received. fromVariant checks the route's arguments before a page is made from them; the
 * constructor then keeps them, and both the title and the page requests read that same span. The
 * loaded rows stand in listData, which the tap handler turns into the run of bills handed to the
 * opened bill.
 */
#include "pages/report/sale_trend_detail_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/finance_model.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

QLabel *figure(const QString &caption, double amount)
{
    QLabel *l = plainLabel(tt(caption) + QStringLiteral("：") + roundToCurrency(amount), 13, currentTheme().page.text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

Result<SaleTrendDetailPage::Args> SaleTrendDetailPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    // A missing key, or a value that is no date-time, gives an invalid QDateTime here, and a
    // missing type gives an empty string, so the one test below turns down absent and unreadable
    // arguments alike; a type of "year" fails it too.
    Args args{map.value(QStringLiteral("startTime")).toDateTime(), map.value(QStringLiteral("endTime")).toDateTime(),
              map.value(QStringLiteral("type")).toString()};
    if (!args.startTime.isValid() || !args.endTime.isValid() || (args.type != u"day" && args.type != u"month"))
        return Error{QStringLiteral("the sales trend bills take \"startTime\", \"endTime\" and \"type\" (day or month)")};
    return args;
}

SaleTrendDetailPage::SaleTrendDetailPage(const Args &args, QWidget *parent) : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("SaleTrendDetailPage"));
}

QString SaleTrendDetailPage::spanText() const
{
    // Just the start is read, not the end: for a start of 2024-03-01 the text is "2024-03" by
    // month and "2024-03-01" by day.
    return formatDate(m_args.startTime, m_args.type == u"month" ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
}

QWidget *SaleTrendDetailPage::title()
{
    auto *t = new QLabel(spanText());
    t->setObjectName(QStringLiteral("saleTrendDetailTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<std::optional<QList<SaleTrendDetailData>>> SaleTrendDetailPage::loadPageData(int page)
{
    co_return co_await FinanceModel::getSaleTrendDetail(page, pageSize, m_args.startTime, m_args.endTime,
                                                        m_args.type);
}

QWidget *SaleTrendDetailPage::buildListItem(int, const SaleTrendDetailData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("saleTrendDetailRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 15, 10);
    line->setSpacing(10);
    line->addWidget(new BillTypeIcon({.typeId = row.typeId.get(), .iconWidth = 36}), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *name = plainLabel(billTypeName(row.typeId.get()) + QStringLiteral(" ") + row.code.value_or(QString()), 14.2,
                              theme.page.text, QFont::Bold);
    name->setObjectName(QStringLiteral("saleTrendDetailName"));
    texts->addWidget(name);
    // The first ten characters keep the day and cut the time: "2024-03-05 14:20:00" becomes
    // "2024-03-05". A row without a date gets an empty label.
    QLabel *date = plainLabel(row.date.value_or(QString()).left(10), 12, theme.page.secondaryText);
    date->setObjectName(QStringLiteral("saleTrendDetailDate"));
    texts->addWidget(date);
    if (const QString summary = row.summary.value_or(QString()); !summary.isEmpty()) {
        QLabel *s = plainLabel(summary, 12, theme.page.secondaryText);
        s->setObjectName(QStringLiteral("saleTrendDetailSummary"));
        s->setWordWrap(true);
        texts->addWidget(s);
    }
    line->addLayout(texts, 1);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(4);
    QLabel *total = figure(QStringLiteral("销售金额"), row.cartTotal.value_or(0));
    total->setObjectName(QStringLiteral("saleTrendDetailTotal"));
    QLabel *cash = figure(QStringLiteral("回款金额"), row.cashMoney.value_or(0));
    cash->setObjectName(QStringLiteral("saleTrendDetailCash"));
    figures->addWidget(total);
    figures->addWidget(cash);
    // The stretch keeps both amounts at the top when a long summary makes the left column taller.
    figures->addStretch(1);
    line->addLayout(figures);
    return item;
}

void SaleTrendDetailPage::onPressedItem(const SaleTrendDetailData &row)
{
    // All rows loaded so far go along in list order, the tapped one included; as_const keeps the
    // loop from detaching the list.
    BillList following;
    for (const SaleTrendDetailData &r : std::as_const(listData))
        following.append(BillListItem{r.id.get(), r.typeId.get()});
    openBillFromPage(row.typeId.get(), row.id.get(), following);
}
