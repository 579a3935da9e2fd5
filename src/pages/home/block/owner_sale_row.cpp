/*
 * Lays out a staff member's name, sales amount and share ring in one clickable row. The
 * constructor does all the work: it copies what the tap needs into the click action, builds the
 * three parts from the parameters, then makes them transparent to the mouse. The static share()
 * feeds both the ring and percentText(), so the drawn arc and the written figure come from the
 * same division. Nothing is updated later; new figures need a new row.
 */
#include "pages/home/block/owner_sale_row.h"

#include "pages/report/owner/performance_info_page.h"
#include "util/pub_function.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr QRgb kRingRest = 0xFFE8E8E8;
constexpr double kNameSize = 13;
constexpr double kAmountSize = 13;
constexpr double kCentreSize = 9;

} // namespace

// The click action copies the member and the period while params is still whole; the base class is
// initialised first, and the move into m_params comes after it.
OwnerSaleRow::OwnerSaleRow(Params params, QWidget *parent)
    : ClickArea(
          [member = params.member, start = params.start, end = params.end] {
              (void)Routes::inst().to<PerformanceInfoPage>({.data = member, .startTime = start, .endTime = end});
          },
          parent),
      m_params(std::move(params))
{
    setObjectName(QStringLiteral("ownerSaleRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QColor text = currentTheme().components.textColor;

    m_name = new ElidedLabel(m_params.member.name);
    m_name->setObjectName(QStringLiteral("ownerSaleName"));
    m_name->setFont(sysFont(kNameSize));
    QPalette pal = m_name->palette();
    pal.setColor(QPalette::WindowText, text);
    m_name->setPalette(pal);

    TotalText::Params amount;
    amount.total = m_params.member.saleTotal;
    amount.totalStyle = TextStyle{kAmountSize, QFont::Normal, text};
    amount.showCurrency = false;
    amount.textAlign = Qt::AlignRight;
    m_amount = new TotalText(amount);
    m_amount->setObjectName(QStringLiteral("ownerSaleAmount"));

    // Sales of 250 in a block total of 1000 give 0.25 for the coloured arc and 0.75 for the grey
    // rest. With a total of 0 the whole ring is grey.
    const double part = share(m_params.member.saleTotal, m_params.blockTotal);
    m_ring = new DoughnutChart({.size = kRingSize, .holeSize = 0.7, .spacing = 0, .animationMs = 0});
    m_ring->setObjectName(QStringLiteral("ownerSaleRing"));
    m_ring->setSections({{part, RankPalette::of(m_params.index)}, {1 - part, QColor::fromRgba(kRingRest)}});
    m_centre = plainLabel(percentText(m_params.member.saleTotal, m_params.blockTotal), kCentreSize, text);
    m_centre->setObjectName(QStringLiteral("ownerSaleShare"));
    m_centre->setAlignment(Qt::AlignCenter);
    m_ring->setCentre(m_centre);

    // Adding the parts to a layout installed on the row makes them its children, so the loop
    // below, which looks for children, has to come after this.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    row->addWidget(m_name, 1);
    row->addWidget(m_amount, 1);
    row->addWidget(m_ring);
    // The parts pass presses on to the row.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString OwnerSaleRow::shareText() const
{
    return m_centre->text();
}

double OwnerSaleRow::share(double amount, double total)
{
    // A block without sales would otherwise divide by zero and hand the ring a NaN or an infinity.
    return total == 0 ? 0 : amount / total;
}

QString OwnerSaleRow::percentText(double amount, double total)
{
    if (total == 0)
        return QStringLiteral("0%");
    // Rounding comes after the step to hundredths: 1 of 3 is rounded from 33.33..., not from
    // 0.33..., while the ring keeps the unrounded share.
    return roundToTotal(share(amount, total) * 100, {.def = QStringLiteral("0")}) + u'%';
}
