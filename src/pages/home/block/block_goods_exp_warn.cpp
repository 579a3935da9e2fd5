/*
 * Fetches the expiry warnings and lists them in a card, each row showing the goods, the batch with
 * its stock, and the expiry date above a coloured state. loadData() replaces m_rows once an answer
 * is accepted, and redraw() then rebuilds the whole card from them. The constructor draws once
 * too, so the card shows its "no data" text until rows arrive. A tap on a row opens the stock
 * query for its goods and warehouse, and the button under a longer list opens the batch query.
 */
#include "pages/home/block/block_goods_exp_warn.h"

#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("home/block/goods_exp_warn");
constexpr QRgb kPurple = 0xFFBE73CC;
constexpr double kTextSize = 12;
// "过期+临期": the expired batches and those near expiry.
constexpr qint64 kExpiredOrNear = 1;

// Changes the text colour on a copy of the label's own palette, so its other colours stay, and
// hands the same label back for chaining.
QLabel *coloured(QLabel *label, QColor colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

ElidedLabel *line(const QString &text, QColor colour, const QString &name)
{
    auto *label = new ElidedLabel(text);
    label->setObjectName(name);
    label->setFont(sysFont(kTextSize));
    coloured(label, colour);
    return label;
}

// The batch query opens in the phone's form in both layouts.
void openBatches()
{
    (void)Routes::inst().to<BatchExpQueryPage>({.expState = kExpiredOrNear});
}

// Builds one row of three columns whose widths share the space 3 : 2 : 2. The row has no parent
// yet; it gets one when redraw() adds it to the card's column.
QWidget *buildRow(const GoodsExpWarnData &row)
{
    const QColor grey = QColor::fromRgba(BlockParts::kGrey);
    const QColor text = currentTheme().components.textColor;
    // Only the two ids are captured, by value: row refers into m_rows, which the next load
    // replaces while the click handler may still exist. A missing id is passed on as 0.
    auto *area = new ClickArea([goodsId = row.goodsId.value_or(0), whseId = row.whseId.value_or(0)] {
        (void)Routes::inst().to<StockQueryInfoPage>({.goodsId = goodsId, .whseId = whseId});
    });
    area->setObjectName(QStringLiteral("expWarnRow"));
    area->setCursor(Qt::PointingHandCursor);
    // A row keeps its height; a short host clips the block rather than squeezing its rows.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *cells = new QHBoxLayout(area);
    cells->setContentsMargins(0, 4, 0, 4);
    cells->setSpacing(6);

    auto *goods = new QVBoxLayout;
    goods->setSpacing(2);
    goods->addWidget(line(row.goodsCode.value_or(QString()), grey, QStringLiteral("expWarnCode")));
    goods->addWidget(line(row.goodsName.value_or(QString()), text, QStringLiteral("expWarnName")));
    cells->addLayout(goods, 3);

    // The label reads rich text, so the server's text is escaped; a batch code containing "<" then
    // appears as typed instead of being taken for a tag.
    const auto escaped = [](const QString &s, QColor c) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(c.name(), s.toHtmlEscaped());
    };
    // Two lines in one label: the caption, then the batch code, " x " and the stock. Without a
    // stock quantity nothing follows the " x ".
    auto *batch = new QLabel(escaped(tt(QStringLiteral("批号")), grey) + QStringLiteral("<br>") +
                             escaped(row.batchCode.value_or(QString()), text) + escaped(QStringLiteral(" x "), grey) +
                             escaped(row.stockQty ? roundToQty(*row.stockQty) : QString(), text));
    batch->setObjectName(QStringLiteral("expWarnBatch"));
    batch->setTextFormat(Qt::RichText);
    batch->setFont(sysFont(kTextSize));
    cells->addWidget(batch, 2);

    auto *expiry = new QVBoxLayout;
    expiry->setSpacing(2);
    QLabel *date = plainLabel(BlockGoodsExpWarn::expiryText(row) + u' ' + tt(QStringLiteral("到期")), kTextSize, text);
    date->setObjectName(QStringLiteral("expWarnDate"));
    date->setAlignment(Qt::AlignCenter);
    expiry->addWidget(date);
    QLabel *state =
        plainLabel(BlockGoodsExpWarn::stateText(row), kTextSize, BlockGoodsExpWarn::stateColor(row), QFont::Bold);
    state->setObjectName(QStringLiteral("expWarnState"));
    state->setAlignment(Qt::AlignCenter);
    expiry->addWidget(state);
    cells->addLayout(expiry, 2);

    // Lets clicks fall through the labels to the row itself. The search covers children at every
    // depth but only those already present, so it has to come after the last widget is added.
    for (QWidget *child : area->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return area;
}

} // namespace

BlockGoodsExpWarn::BlockGoodsExpWarn(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock206"));
    auto *layout = new QVBoxLayout(this);
    const int m = BlockParts::kBlockMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(6);
    layout->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("保质期预警"))), nullptr));
    m_card = new BlockParts::BlockCard;
    layout->addWidget(m_card);
    // Needs m_card, so it comes last.
    redraw();
}

QCoro::Task<void> BlockGoodsExpWarn::loadData()
{
    // The block can be destroyed while the request is under way. The guarded pointer turns null in
    // that case, and it is tested first after the wait, before any member is touched.
    QPointer<BlockGoodsExpWarn> self(this);
    const auto answer = co_await apiRequest<GoodsExpWarnEntity>(Method::GET, kPath);
    // When the answer is not accepted, the rows of the last good load stay on screen.
    if (!self || !tookAnswer(answer.ok))
        co_return;
    m_rows = BlockParts::drawnRows(dataList(answer));
    redraw();
}

QString BlockGoodsExpWarn::expiryText(const GoodsExpWarnData &row)
{
    if (!row.prodDate || !row.expDays)
        return {};
    // Reading can fail in two ways, an error or a success that holds no date, and both end in an
    // empty text.
    const Result<std::optional<QDateTime>> prod = strToDate(*row.prodDate);
    if (!prod || !*prod)
        return {};
    // Counts in calendar days: produced on 10 January with a shelf life of 30 days gives 9
    // February.
    return birthdayToStr((*prod)->addDays(*row.expDays));
}

QString BlockGoodsExpWarn::stateText(const GoodsExpWarnData &row)
{
    // The sign picks the wording: 5 days are left, -3 days are shown as 3 days overdue, with the
    // minus dropped because the word already says it. Zero, and so a missing value, passes both
    // tests and reads as expiring now.
    const qint64 days = row.expireDays.value_or(0);
    if (days > 0)
        return tt(QStringLiteral("剩余")) + QString::number(days) + tt(QStringLiteral("天"));
    if (days < 0)
        return tt(QStringLiteral("过期")) + QString::number(-days) + tt(QStringLiteral("天"));
    return tt(QStringLiteral("已到期"));
}

QColor BlockGoodsExpWarn::stateColor(const GoodsExpWarnData &row)
{
    // Zero is still amber here although stateText() already calls it expired; purple starts at -1.
    return QColor::fromRgba(row.expireDays.value_or(0) < 0 ? kPurple : BlockParts::kAmber);
}

void BlockGoodsExpWarn::redraw()
{
    // Rows are not updated in place, so the old widgets have to go first or each load would add to
    // the previous list.
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    column->setSpacing(4);
    if (m_rows.isEmpty()) {
        QLabel *none = plainLabel(tt(QStringLiteral("无预警数据")), kTextSize, QColor::fromRgba(BlockParts::kGrey));
        none->setObjectName(QStringLiteral("expWarnNone"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
    for (const GoodsExpWarnData &row : m_rows)
        column->addWidget(buildRow(row));
    // With 4 rows there is no button, with 5 there is; it is added after the rows and so sits
    // below them.
    if (m_rows.size() >= kMoreFrom) {
        ExIconButton *more =
            BlockParts::linkButton(tt(QStringLiteral("更多")), kTextSize, QColor::fromRgba(BlockParts::kGrey),
                                   &openBatches, BlockParts::kForwardGlyph);
        more->setObjectName(QStringLiteral("expWarnMore"));
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
}
