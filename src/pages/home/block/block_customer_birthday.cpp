/*
 * Draws a home page card of customers with a birthday coming up, one CustomerBlockRow each, under
 * a title that carries the firm's number of days ahead. The constructor makes title and card once
 * and calls build(), so the block shows its empty text before data has come. loadData() asks for
 * the first page, stores the answer in m_rows and calls build() again, which empties the card and
 * fills it from m_rows. A change to m_rows shows only after another build().
 */
#include "pages/home/block/block_customer_birthday.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/block/customer_block_row.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNameMark = QStringLiteral("┋");
constexpr QRgb kLightBlue = 0xFF94D2F8;

// Empty when the firm has no such setting; the title then has no number and the detail page gets
// an empty date.
QString aheadText()
{
    const std::optional<qint64> days = Firm::cfg().birthdayAhead.optional();
    return days ? toIntStr(double(*days)) : QString();
}

QString titleText()
{
    return ttArgs(QStringLiteral("%s日内生日客户"), {aheadText()});
}

} // namespace

BlockCustomerBirthday::BlockCustomerBirthday(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock210"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin,
                               BlockParts::kBlockMargin);
    column->setSpacing(8);
    m_title = BlockParts::title(titleText());
    column->addWidget(m_title);
    m_card = new BlockParts::BlockCard;
    column->addWidget(m_card);
    build();
}

QList<CustomerBlockRow *> BlockCustomerBirthday::rowWidgets() const
{
    return m_card->findChildren<CustomerBlockRow *>();
}

// Text that cannot be parsed and text that yields no date both end as an empty string, so a row
// without a birthday still shows its label.
QString BlockCustomerBirthday::birthdayText(const QString &birthday)
{
    const Result<std::optional<QDateTime>> date = strToDate(birthday.trimmed());
    if (!date.ok() || !date.value())
        return QString();
    return birthdayToStr(*date.value());
}

void BlockCustomerBirthday::build()
{
    m_title->setText(titleText());
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    if (m_rows.isEmpty()) {
        QLabel *none = plainLabel(tt(QStringLiteral("无客户")), 12, QColor::fromRgba(BlockParts::kGrey));
        none->setObjectName(QStringLiteral("blockEmpty"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        return;
    }
    const QList<MarkerText> markers{MarkerText(kNameMark, RichTextStyle{13, QFont::Bold, std::nullopt})};
    const RichTextStyle base{12, std::nullopt, QColor::fromRgba(kLightBlue)};
    // The pair of marks around the name selects the bold style. A customer "Li" without a birthday
    // gives "┋Li┋", a line break and "生日：" in the untranslated wording.
    for (const CustomerBirthdayData &row : std::as_const(m_rows)) {
        column->addWidget(new CustomerBlockRow({.id = row.id,
                                                .img = row.img.value_or(QString()),
                                                .tel = row.tel.value_or(QString()),
                                                .text = kNameMark + row.name.value_or(QString()) + kNameMark + u'\n' +
                                                        tt(QStringLiteral("生日")) + tt(QStringLiteral("：")) +
                                                        birthdayText(row.birthday.value_or(QString())),
                                                .markers = markers,
                                                .style = base}));
    }
    // Three rows bring the link although a page holds five; with one or two it is left out.
    if (m_rows.size() < kMoreFrom)
        return;
    // Copied into the tap handler, so the page opens with the number of days read at this build.
    const QString ahead = aheadText();
    column->addWidget(BlockParts::linkButton(tt(QStringLiteral("更多")), 11, QColor::fromRgba(BlockParts::kGrey),
                                             [ahead] {
                                                 (void)Routes::inst().to<CustomerTrendDetailPage>(
                                                     {.dateType = QStringLiteral("birthday"),
                                                      .date = ahead,
                                                      .type = QStringLiteral("birthday")});
                                             }),
                      0, Qt::AlignHCenter);
}

QCoro::Task<void> BlockCustomerBirthday::loadData()
{
    QPointer<BlockCustomerBirthday> self(this);
    const auto answer = co_await apiRequest<CustomerBirthdayEntity>(
        Method::GET, QStringLiteral("home/block/customer_birthday"), Json{{"page", 1}, {"page_size", kPageSize}});
    // The block may be gone once the request returns, so self is tested before the member call
    // tookAnswer(). If that returns false, the rows on screen stay.
    if (!self || !tookAnswer(answer.ok))
        co_return;
    m_rows = BlockParts::drawnRows(dataList(answer), kPageSize);
    build();
}
