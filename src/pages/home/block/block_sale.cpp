/*
 * Draws today's sales amount, sale count and receipts on a gradient card. An answer from HomeModel
 * replaces m_saleData, and redraw passes it to the two labels and to the counting amount. When the
 * amount arrives at its end, keepShownFigures copies the figures to Firm::foreSaleData, from which
 * the next block built starts. The reload button repeats the request, while taps on the card and
 * on the receipts line open different pages.
 */
#include "pages/home/block/block_sale.h"

#include "model/firm.h"
#include "model/home_model.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/number_animation.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double kRadius = 10;
// The far corner of the card's gradient, a little lighter than the primary colour.
constexpr int kGradientLighter = 130;
// Also the room kept free around the card for its shadow: paintEvent insets the card by it and the
// constructor adds it to the layout's margins.
constexpr double kShadowBlur = 6;
constexpr int kPadding = 15;
constexpr double kAmountSize = 26;
constexpr double kCountSize = 13;
constexpr double kReceiptsSize = 12;
constexpr QRgb kReceiptsColour = 0xFFFBCE53;
constexpr int kReloadGlyph = 0xE74C;
constexpr double kReloadSize = 20;
constexpr int kWatermarkGlyph = 0xE66F;
constexpr double kWatermarkSize = 140;
constexpr double kWatermarkOpacity = 0.1;

// The card in the primary colour, with the faint watermark in its lower right; a tap on it (away
// from the receipts line and the reload button) opens the goods sales.
class SaleCard : public ClickArea
{
public:
    using ClickArea::ClickArea;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kShadowBlur, kShadowBlur, -kShadowBlur, -kShadowBlur);
        QColor shadow = theme.general.shadow;
        if (theme.dark)
            shadow = shadow.darker(200);
        paintBoxShadow(painter, box, CornerRadii::all(kRadius), BoxShadow{shadow, kShadowBlur, QPointF()});
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, theme.primary);
        fill.setColorAt(1, theme.primary.lighter(kGradientLighter));
        const QPainterPath outline = roundedPath(box, CornerRadii::all(kRadius));
        painter.fillPath(outline, fill);
        // From here on drawing is held to the rounded outline and nearly transparent. Set earlier,
        // the clip would cut off the shadow and the opacity would fade the fill.
        painter.setClipPath(outline);
        painter.setOpacity(kWatermarkOpacity);
        painter.setPen(Qt::white);
        painter.setFont(IconFont::font(kWatermarkSize));
        // The glyph's square starts 119 left of the card's right edge and 98 above its bottom, so
        // 21 of its 140 units hang over at the right and 42 below, where the clip cuts them off.
        const QRectF mark(box.right() - kWatermarkSize * 0.85, box.bottom() - kWatermarkSize * 0.7, kWatermarkSize,
                          kWatermarkSize);
        painter.drawText(mark, Qt::AlignLeft | Qt::AlignTop, IconFont::glyph(kWatermarkGlyph));
    }
};

QString money(const std::optional<double> &value)
{
    return roundToCurrency(value.value_or(0), {.def = QStringLiteral("0")});
}

} // namespace

BlockSale::BlockSale(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock101"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The last figures shown in this run stand until today's answer; the quantity is not among them.
    m_saleData = Firm::foreSaleData;
    m_saleData.qty.reset();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin,
                              BlockParts::kBlockMargin);
    m_card = new SaleCard([] { (void)Routes::inst().to<GoodsSaleListPage>(); });
    m_card->setObjectName(QStringLiteral("blockSaleCard"));
    m_card->setCursor(Qt::PointingHandCursor);
    outer->addWidget(m_card);

    const QColor white(Qt::white);
    auto *column = new QVBoxLayout(m_card);
    // Padding plus shadow room gives 15 + 6 = 21 at the sides and bottom, and 17 at the top.
    const int room = kPadding + int(kShadowBlur);
    column->setContentsMargins(room, room - 4, room, room);
    column->setSpacing(6);

    ExIconButton::Params reload;
    reload.icon = kReloadGlyph;
    reload.iconSize = kReloadSize;
    reload.color = white;
    reload.onPressed = [this] { loadData(); };
    m_reload = new ExIconButton(reload);
    m_reload->setObjectName(QStringLiteral("blockSaleReload"));
    // BlockParts::title would take the theme's text colour; on the primary colour this title is
    // white, with the same size, weight and object name.
    QLabel *title = plainLabel(tt(QStringLiteral("今日销售")), BlockParts::kTitleSize, white, QFont::Bold);
    title->setObjectName(QStringLiteral("blockTitle"));
    column->addWidget(BlockParts::headerRow(title, m_reload));

    // Begin and end are the same figure, so the amount has nothing to count until redraw gives it
    // a new end.
    const double shown = m_saleData.total.value_or(0);
    m_amount = new NumberAnimation({.begin = shown,
                                    .end = shown,
                                    .style = TextStyle{kAmountSize, QFont::Bold, white},
                                    .onEnd = [this] { keepShownFigures(); }});
    m_amount->setObjectName(QStringLiteral("blockSaleAmount"));
    m_count = plainLabel(countText(m_saleData), kCountSize, white);
    m_count->setObjectName(QStringLiteral("blockSaleCount"));
    auto *figures = new QHBoxLayout;
    figures->setSpacing(10);
    figures->addWidget(m_amount, 0, Qt::AlignBottom);
    figures->addWidget(m_count, 0, Qt::AlignBottom);
    figures->addStretch(1);
    column->addLayout(figures);

    // The day's bounds are read at the tap, not when the block is built, so a block kept open
    // overnight leads to the current day.
    m_receiptsArea = new ClickArea([] {
        (void)Routes::inst().to<SaleTrendDetailPage>(
            {.startTime = TimeUtils::dayStart(), .endTime = TimeUtils::dayEnd(), .type = QStringLiteral("P")});
    });
    m_receiptsArea->setObjectName(QStringLiteral("blockSaleReceiptsArea"));
    m_receiptsArea->setCursor(Qt::PointingHandCursor);
    auto *receiptsBox = new QHBoxLayout(m_receiptsArea);
    receiptsBox->setContentsMargins(0, 4, 0, 4);
    m_receipts = plainLabel(receiptsText(m_saleData), kReceiptsSize, QColor::fromRgba(kReceiptsColour));
    m_receipts->setObjectName(QStringLiteral("blockSaleReceipts"));
    receiptsBox->addWidget(m_receipts);
    // The stretch lies inside the area, so the free width beside the text takes the tap too.
    receiptsBox->addStretch(1);
    column->addWidget(m_receiptsArea);
}

QCoro::Task<void> BlockSale::loadData()
{
    // The block may be gone when the answer comes, so self is tested before a member is touched.
    const QPointer<BlockSale> self(this);
    std::optional<BlockSaleData> data = co_await HomeModel::homeBlockSale();
    // A failed request has shown its toast; the figures shown stay, under the notice.
    if (!self || !tookAnswer(data.has_value()))
        co_return;
    // The old figures are replaced as a whole: a field absent from the answer then shows as 0, not
    // as its earlier value.
    m_saleData = std::move(*data);
    redraw();
}

QString BlockSale::countText(const BlockSaleData &data)
{
    return tt(QStringLiteral("共")) + u' ' + QString::number(data.count.value_or(0)) + u' ' + tt(QStringLiteral("笔"));
}

QString BlockSale::receiptsText(const BlockSaleData &data)
{
    return ttArgs(QStringLiteral("销售回款共 %s 笔，合计 %s"),
                  {toIntStr(data.backCount.value_or(0), {.def = QStringLiteral("0")}), money(data.backTotal)});
}

// The count and receipts change at once, while the amount runs to its new value and reports back
// through keepShownFigures.
void BlockSale::redraw()
{
    m_count->setText(countText(m_saleData));
    m_receipts->setText(receiptsText(m_saleData));
    // From the amount shown now to the new one; the same amount only checks the end again.
    m_amount->setEnd(m_saleData.total.value_or(0));
}

// m_amount is null until the constructor has assigned it, so a call before that stores nothing. An
// end of 0 stores nothing either: with 500 kept and a new total of 0, the next block still starts
// from 500.
void BlockSale::keepShownFigures()
{
    // The amount tells of every frame at or past its end, also on the way down from a higher
    // figure: only the arrival at an end above 0 counts.
    if (!m_amount || m_amount->value() != m_amount->end() || m_amount->end() <= 0)
        return;
    // loadData replaces m_saleData and sets the amount's end without a wait between them, so these
    // fields belong to the amount that has arrived.
    Firm::foreSaleData.total = m_saleData.total;
    Firm::foreSaleData.count = m_saleData.count;
    Firm::foreSaleData.backTotal = m_saleData.backTotal;
    Firm::foreSaleData.backCount = m_saleData.backCount;
}
