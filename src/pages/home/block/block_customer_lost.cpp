/*
 * Draws a home page card of customers who have stopped trading, with a subtitle naming the firm's
 * number of days. The constructor lays out title, subtitle and card and calls build(), which shows
 * the empty text until rows arrive. loadData() turns the number of days into a time range, asks
 * for one page, stores it in m_rows and calls build() again. Without a number of days it sends no
 * request and the card stays as it is.
 */
#include "pages/home/block/block_customer_lost.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/block/customer_block_row.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNameMark = QStringLiteral("┋");

// "lost_cust_days" as a whole number; empty when the firm has none.
QString daysText()
{
    const std::optional<qint64> days = Firm::cfg().lostCustDays;
    return days ? toIntStr(double(*days)) : QString();
}

} // namespace

BlockCustomerLost::BlockCustomerLost(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock209"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin,
                               BlockParts::kBlockMargin);
    column->setSpacing(4);
    column->addWidget(BlockParts::title(tt(QStringLiteral("新增流失客户"))));
    m_subtitle = plainLabel(ttArgs(QStringLiteral("%s天无交易"), {daysText()}), 11, QColor::fromRgba(BlockParts::kGrey));
    m_subtitle->setObjectName(QStringLiteral("blockSubtitle"));
    column->addWidget(m_subtitle);
    column->addSpacing(4);
    m_card = new BlockParts::BlockCard;
    column->addWidget(m_card);
    build();
}

QList<CustomerBlockRow *> BlockCustomerLost::rowWidgets() const
{
    return m_card->findChildren<CustomerBlockRow *>();
}

// Two days at 15:00 on 10 March go back 2 * 24 * 3600 = 172800 seconds, to 15:00 on 8 March when
// no clock change lies between; the end is the close of 10 March. Zero days start the range at now
// itself.
std::pair<QDateTime, QDateTime> BlockCustomerLost::period(qint64 days, const QDateTime &now)
{
    return {now.addSecs(-days * 24 * 3600), TimeUtils::dayEnd(now)};
}

// Redoes the subtitle as well as the card, so a number of days changed since the last build shows
// up here.
void BlockCustomerLost::build()
{
    m_subtitle->setText(ttArgs(QStringLiteral("%s天无交易"), {daysText()}));
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    if (m_rows.isEmpty()) {
        QLabel *none = plainLabel(tt(QStringLiteral("无流失客户")), 12, QColor::fromRgba(BlockParts::kGrey));
        none->setObjectName(QStringLiteral("blockEmpty"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        return;
    }
    // The marks around the name select the larger bold style; the second line, made from
    // createTime, keeps the grey base style.
    const QList<MarkerText> markers{MarkerText(kNameMark, RichTextStyle{13, QFont::Bold, std::nullopt})};
    const RichTextStyle base{11, std::nullopt, QColor::fromRgba(BlockParts::kGrey)};
    for (const CustomerLostData &row : std::as_const(m_rows)) {
        column->addWidget(new CustomerBlockRow(
            {.id = row.id,
             .img = row.img.value_or(QString()),
             .tel = row.tel.value_or(QString()),
             .text = kNameMark + row.name.value_or(QString()) + kNameMark + u'\n' +
                     TimeUtils::pastText(row.createTime.value_or(QString())),
             .markers = markers,
             .style = base}));
    }
    // Fewer than five rows mean the page was not filled, so the link is offered only from a full
    // page on.
    if (m_rows.size() < kPageSize)
        return;
    // The same setting the subtitle has just shown, copied so that the page opens with the days of
    // this build.
    const QString days = daysText();
    column->addWidget(BlockParts::linkButton(tt(QStringLiteral("更多")), 11, QColor::fromRgba(BlockParts::kGrey),
                                             [days] {
                                                 BlockParts::openReport(
                                                     {.formRoute = QStringLiteral("CustomerTrendForm"),
                                                      .pageRoute = QStringLiteral("CustomerTrendDetailPage"),
                                                      .pageArguments = QVariantMap{
                                                          {QStringLiteral("dateType"), QStringLiteral("days")},
                                                          {QStringLiteral("date"), days},
                                                          {QStringLiteral("type"), QStringLiteral("lazy")}}});
                                             }),
                      0, Qt::AlignHCenter);
}

QCoro::Task<void> BlockCustomerLost::loadData()
{
    // Copied before the wait. The range needs a number, so a firm without one ends here and the
    // rows are left alone.
    const std::optional<qint64> days = Firm::cfg().lostCustDays;
    if (!days)
        co_return;
    // The clock is read once and both ends come from that moment.
    const auto [start, end] = period(*days, TimeUtils::now());
    Json query{{"start_time", queryTime(start)}, {"end_time", queryTime(end)}, {"page", 1}, {"page_size", kPageSize}};
    QPointer<BlockCustomerLost> self(this);
    const auto answer = co_await apiRequest<CustomerLostEntity>(Method::GET, QStringLiteral("home/block/customer_lost"),
                                                                std::move(query));
    // The request may outlive the block, so self comes first and guards the member call after it.
    // If tookAnswer() returns false, the former rows stay on screen.
    if (!self || !tookAnswer(answer.ok))
        co_return;
    m_rows = BlockParts::drawnRows(dataList(answer), kPageSize);
    build();
}
