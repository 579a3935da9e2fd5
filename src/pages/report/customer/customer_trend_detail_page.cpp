/*
 * Lists the customers of one time span, page by page, with an age and a trade amount on each row.
 * window() turns the dateType and date texts into the span, which initialData() stores.
 * loadPageData() sends that stored span with every page instead of reading the clock again, so it
 * needs initialData() to have run. A row's phone button finds its customer by index in listData,
 * while a tap on the row works from the row data it is handed.
 */
#include "pages/report/customer/customer_trend_detail_page.h"

#include "network/api_request.h"
#include "pages/report/statement/statement_detail_page.h"
#include "platform/file_opener.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

// The age of a date-time text; empty when the text is not a readable date-time.
QString ageOf(const QString &text)
{
    // A text is unreadable when the parse fails, gives no value or gives an invalid date-time. The
    // checks must keep this order, as each one opens what the one before it has proved to be
    // there.
    const Result<std::optional<QDateTime>> read = strToDate(text);
    if (!read || !read.value() || !read.value()->isValid())
        return QString();
    return TimeUtils::pastFormat(*read.value());
}

QString withAge(const QString &age, const QString &rest)
{
    // An unreadable date drops both the age and its space, so the line shows just the rest.
    return age.isEmpty() ? rest : age + QStringLiteral(" ") + rest;
}

} // namespace

Result<CustomerTrendDetailPage::Args> CustomerTrendDetailPage::Args::fromVariant(const QVariant &arguments)
{
    // An argument that is not a map becomes an empty one and fails on the first key. Presence is
    // all that is checked: an unknown dateType passes here and gets an empty span from window().
    const QVariantMap map = arguments.toMap();
    for (const char *key : {"dateType", "date", "type"})
        if (!map.contains(QString::fromLatin1(key)))
            return Error{QStringLiteral("the customer list takes the texts \"dateType\", \"date\" and \"type\"")};
    return Args{map.value(QStringLiteral("dateType")).toString(), map.value(QStringLiteral("date")).toString(),
                map.value(QStringLiteral("type")).toString()};
}

CustomerTrendDetailPage::Window CustomerTrendDetailPage::window(const QString &dateType, const QString &date,
                                                                const QDateTime &now)
{
    // The split gives at least one part even for an empty text, so first() and last() are valid. A
    // plain number of days has no dash, and both are then the same part.
    const QStringList parts = date.split(QLatin1Char('-'));
    const qint64 first = strToInt(parts.first());
    const QString lastPart = parts.last();
    if (dateType == u"month") {
        // "2024-5" starts at midnight on 1 May 2024 and runs to the end of that month.
        const QDateTime start(QDate(int(first), int(strToInt(lastPart)), 1), QTime(0, 0));
        return {start, TimeUtils::monthEnd(start)};
    }
    if (dateType == u"quarter") {
        // "Q3": the quarter's number follows one leading character.
        const qint64 quarter = strToInt(lastPart.mid(1));
        // The first month of a quarter is 3 * quarter - 2: Q1 gives 1, Q3 gives 7 and Q4 gives 10.
        const QDateTime start(QDate(int(first), int(3 * quarter - 2), 1), QTime(0, 0));
        return {start, TimeUtils::quarterEnd(start)};
    }
    // Days are counted as 24 hours each, so "30" starts 2,592,000 seconds before now, not at
    // midnight, and ends with today. The number is a qint64, which keeps the product in 64 bits.
    if (dateType == u"days")
        return {now.addSecs(-first * 24 * 3600), TimeUtils::dayEnd(now)};
    // Birthdays from the end of today on, as the server reckons them.
    if (dateType == u"birthday")
        return {TimeUtils::dayEnd(now), now.addSecs(first * 24 * 3600)};
    return {std::nullopt, std::nullopt};
}

CustomerTrendDetailPage::CustomerTrendDetailPage(const Args &args, QWidget *parent)
    : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("CustomerTrendDetailPage"));
}

QCoro::Task<void> CustomerTrendDetailPage::initialData()
{
    const Window w = window(m_args.dateType, m_args.date, TimeUtils::now());
    m_startTime = w.first;
    m_endTime = w.second;
    co_return;
}

QWidget *CustomerTrendDetailPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("客户列表")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<std::optional<QList<CustomerTrendDetailData>>> CustomerTrendDetailPage::loadPageData(int page)
{
    Json query{{"page", page}, {"page_size", pageSize}, {"type", m_args.type.toStdString()}};
    query["start_time"] = queryTime(m_startTime);
    query["end_time"] = queryTime(m_endTime);
    const auto answer =
        co_await apiRequest<CustomerTrendDetailEntity>(Method::GET, QStringLiteral("report/customer/list"), query);
    // A failure or an answer without a list is an empty page, which ends the list.
    co_return dataList(answer);
}

QWidget *CustomerTrendDetailPage::buildListItem(int index, const CustomerTrendDetailData &row)
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("customerTrendRow"));
    item->setFixedHeight(kRowHeight);
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    const QString img = row.img.value_or(QString());
    if (!img.isEmpty()) {
        LoadImageArgs a;
        a.path = img;
        // The 16 is the top and bottom margin of 8 each, so the picture fills the height left in
        // the row.
        a.height = kRowHeight - 16;
        a.fit = ImageFit::cover;
        a.borderRadius = CornerRadii::all(5);
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("customerTrendImage"));
        line->addWidget(image, 1);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *first = new QHBoxLayout;
    // Name and phone number are joined directly; when one is missing the other stands alone.
    const QString nameTel = row.name.value_or(QString()) + row.tel.value_or(QString());
    QLabel *name = plainLabel(nameTel, 14, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("customerTrendName"));
    // The text's width no longer counts in the layout, so a long name gives way instead of pushing
    // the phone button out of the row. The tooltip still holds it whole.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(nameTel);
    first->addWidget(name, 1);
    ExIconButton::Params call;
    call.icon = kCallGlyph;
    call.iconSize = 20;
    call.padding = QMargins();
    call.iconPadding = QMargins();
    call.color = theme.primary;
    const QPointer<CustomerTrendDetailPage> self(this);
    // The handler keeps the index, not the customer, and call() looks the row up at the time of
    // the press. The guarded pointer makes a press after the page is gone do nothing.
    call.onPressed = [self, index] {
        if (self)
            self->call(index);
    };
    auto *dial = new ExIconButton(std::move(call));
    dial->setObjectName(QStringLiteral("customerTrendCall"));
    dial->setFixedSize(28, 22);
    first->addWidget(dial);
    texts->addLayout(first);
    QLabel *created = plainLabel(withAge(ageOf(row.createTime), tt(QStringLiteral("创建"))), 12, st.secondaryText);
    created->setObjectName(QStringLiteral("customerTrendCreated"));
    texts->addWidget(created);
    QLabel *recent = nullptr;
    // No date means no trade yet. With a date that cannot be read the amount is still shown,
    // without an age, and a missing amount counts as 0.
    if (!row.recentDate) {
        recent = plainLabel(tt(QStringLiteral("最近无交易")), 12, st.secondaryText);
    } else {
        recent = plainLabel(withAge(ageOf(*row.recentDate), tt(QStringLiteral("交易金额")) + tt(QStringLiteral("：")) +
                                                                roundToCurrency(row.finalTotal.value_or(0))),
                            12, theme.primary);
    }
    recent->setObjectName(QStringLiteral("customerTrendRecent"));
    texts->addWidget(recent);
    line->addLayout(texts, 4);
    return item;
}

void CustomerTrendDetailPage::call(int index)
{
    // The index was fixed when the row was built, so it is checked against the list as it stands
    // now.
    if (index < 0 || index >= listData.size())
        return;
    // The system answers whether it has a dialler for the link; nothing shows when it has none.
    (void)FileOpener::instance().open(telUrl(listData.at(index).tel.value_or(QString())));
}

void CustomerTrendDetailPage::onPressedItem(const CustomerTrendDetailData &row)
{
    StatementListData data;
    data.id = row.id;
    data.name = row.name;
    data.type = 1;                                        // a customer
    (void)Routes::inst().to<StatementDetailPage>({data}); // not awaited
}
