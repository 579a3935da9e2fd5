/*
 * Adds up stock rows by goods class or warehouse and shows the groups as a ring, a legend and two
 * pairs of choices. loadData stores the rows of an answer, groupData turns them into sorted groups
 * and their sum, and redraw builds the card anew from these. A tap on a choice goes back to
 * groupData with the stored rows, so switching sends no request. Legend and ring match only
 * through the group index, from which both take their colour.
 */
#include "pages/home/block/block_stock_ratio.h"

#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPath = QStringLiteral("home/block/stock_ratio");
constexpr QRgb kChosen = 0xFF94D2F8;
constexpr double kLegendSize = 12;
constexpr double kChoiceSize = 13;
constexpr int kSquare = 12;
// The height is held even when there is no ring, so the choices below it don't move.
constexpr int kRingBox = 160;
// The ring: a hole of radius 35 inside a ring 15 wide.
constexpr int kHoleRadius = 35;
constexpr int kRingWidth = 15;

// A small square of one colour.
class ColourSquare : public QWidget
{
public:
    explicit ColourSquare(QColor colour) : m_colour(colour) { setFixedSize(kSquare, kSquare); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A choice of the right half: a text that is tapped; the chosen one bold in light blue.
class Choice : public ClickArea
{
public:
    Choice(const QString &text, bool chosen, std::function<void()> onTap) : ClickArea(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 2, 6, 2);
        label = plainLabel(text, kChoiceSize, chosen ? QColor::fromRgba(kChosen) : currentTheme().components.textColor,
                           chosen ? QFont::Bold : QFont::Normal);
        // Lets the press through to the Choice around the label, which is what runs onTap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }

    QLabel *label = nullptr;
};

} // namespace

BlockStockRatio::BlockStockRatio(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock204"));
    auto *layout = new QVBoxLayout(this);
    const int m = BlockParts::kBlockMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(6);
    layout->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("库存分布"))), nullptr));

    // A tap anywhere on the card but its choices opens the stock query.
    auto *tapArea = new ClickArea(&BlockStockRatio::openStockQuery);
    tapArea->setObjectName(QStringLiteral("stockRatioCard"));
    tapArea->setCursor(Qt::PointingHandCursor);
    auto *tapLayout = new QVBoxLayout(tapArea);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    m_card = new BlockParts::BlockCard;
    tapLayout->addWidget(m_card);
    layout->addWidget(tapArea);
    // Nothing is loaded yet, so this draws an empty legend and no ring, but both pairs of choices.
    redraw();
}

QCoro::Task<void> BlockStockRatio::loadData()
{
    // The block may be deleted while the answer is on its way. The pointer is tested first after
    // the wait, before tookAnswer or any member is touched.
    QPointer<BlockStockRatio> self(this);
    const auto answer = co_await apiRequest<StockRatioEntity>(Method::GET, kPath);
    if (!self || !tookAnswer(answer.ok))
        co_return;
    // Reached only by a good answer: after a failed one the old rows, groups and choices stay as
    // they were under the notice.
    m_rows = dataList(answer);
    groupData(kTotal, kByClass);
}

// An argument left out keeps the current choice. The groups are always made from all of m_rows, so
// the cut to kMaxGroups loses nothing for the next regrouping.
void BlockStockRatio::groupData(std::optional<QString> totalType, std::optional<QString> classType)
{
    if (totalType)
        m_totalType = *totalType;
    if (classType)
        m_classType = *classType;
    m_groups.clear();
    // Only kByClass and kQty are tested for: any other grouping counts as warehouse and any other
    // value kind as stock value.
    const bool byClass = m_classType == kByClass;
    const bool byQty = m_totalType == kQty;
    for (const StockRatioData &row : m_rows) {
        // Rows without a name fall together into one group with an empty name. A row without a
        // value adds 0 but still makes its group.
        const QString key = (byClass ? row.className : row.whseName).value_or(QString());
        const double value = (byQty ? row.stockQty : row.stockTotal).value_or(0);
        // Groups keep the order in which their names first appear, and the stable sort below
        // relies on it for equal values. Rows A 5, B 7, A 2 give A 7 and B 7, with A staying
        // first.
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&key](const Group &g) { return g.first == key; });
        if (it == m_groups.end())
            m_groups.append({key, value});
        else
            it->second += value;
    }
    // The sum is taken before the cut, so the shares of the groups shown may stay under 100%.
    double sum = 0;
    for (const Group &g : m_groups)
        sum += g.second;
    m_sum = sum;
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const Group &a, const Group &b) { return a.second > b.second; });
    // The test is needed because resize also grows a list: three groups would be filled up to ten
    // with empty ones.
    if (m_groups.size() > kMaxGroups)
        m_groups.resize(kMaxGroups);
    redraw();
}

QList<DoughnutChart::Section> BlockStockRatio::showingSections() const
{
    QList<DoughnutChart::Section> sections;
    // A sum not yet set counts as 0. Values that cancel out, such as 10 and -10, also give 0 and
    // so no ring.
    if (m_sum.value_or(0) == 0)
        return sections;
    // The 1.0 is a value in the same unit as the others, not a percentage: groups of 300 and 0
    // give sections of 300 and 1. The legend still shows the true 0.
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        sections.append({m_groups[i].second == 0 ? 1.0 : m_groups[i].second, RankPalette::of(i)});
    return sections;
}

void BlockStockRatio::redraw()
{
    m_card->clear();
    // The old ring goes with the cleared card, so ring() must not hand it out when no new one is
    // made below.
    m_ring = nullptr;
    auto *halves = new QWidget;
    auto *row = new QHBoxLayout(halves);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("stockRatioLegend"));
    auto *legendColumn = new QVBoxLayout(legend);
    legendColumn->setContentsMargins(0, 0, 0, 0);
    legendColumn->setSpacing(6);
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        legendColumn->addWidget(legendEntry(int(i), m_groups[i]));
    // Takes the height left over, so that a short legend stays packed at the top.
    legendColumn->addStretch(1);
    row->addWidget(legend, 1);

    auto *right = new QWidget;
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    // The missing first argument in the callback keeps the value kind, so changing the grouping
    // leaves amount or quantity as chosen.
    rightColumn->addWidget(choiceRow(tt(QStringLiteral("大类")), tt(QStringLiteral("仓库")), m_classType == kByClass,
                                     QStringLiteral("stockRatioGrouping"),
                                     [this](bool first) { groupData(std::nullopt, first ? kByClass : kByWhse); }));
    auto *ringBox = new QWidget;
    ringBox->setObjectName(QStringLiteral("stockRatioRingBox"));
    ringBox->setFixedHeight(kRingBox);
    // The ring and its box take no presses, so a tap there counts as one on the card and opens the
    // stock query.
    ringBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *ringLayout = new QHBoxLayout(ringBox);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    const QList<DoughnutChart::Section> sections = showingSections();
    if (!m_rows.isEmpty() && !sections.isEmpty()) {
        // The outer radius is 35 + 15 = 50, so the chart is 100 pixels across with a hole of 35 /
        // 50 = 0.7 of it.
        const int outer = kHoleRadius + kRingWidth;
        m_ring = new DoughnutChart(
            {.size = 2 * outer, .holeSize = double(kHoleRadius) / outer, .spacing = 4, .animationMs = 150});
        m_ring->setObjectName(QStringLiteral("stockRatioRing"));
        m_ring->setSections(sections);
        ringLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    }
    rightColumn->addWidget(ringBox);
    // Tests against kQty just as groupData does, so the choice shown bold is the one the figures
    // were added up by.
    rightColumn->addWidget(choiceRow(tt(QStringLiteral("金额")), tt(QStringLiteral("数量")), m_totalType != kQty,
                                     QStringLiteral("stockRatioValueKind"),
                                     [this](bool first) { groupData(first ? kTotal : kQty, std::nullopt); }));
    row->addWidget(right, 1);
    m_card->column()->addWidget(halves);
}

// Writes a group as its value followed by its share of m_sum, which also counts the groups cut
// off. A group of 100 in a sum of 400 has a share of 100 / 400 * 100 = 25.
QWidget *BlockStockRatio::legendEntry(int index, const Group &group) const
{
    const QColor colour = RankPalette::of(index);
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("stockRatioEntry"));
    // With a fixed height the entry does not grow when the legend is higher than its entries need.
    entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *head = new QHBoxLayout;
    head->setSpacing(4);
    head->addWidget(new ColourSquare(colour));
    auto *name = new ElidedLabel(group.first);
    name->setObjectName(QStringLiteral("stockRatioName"));
    name->setFont(sysFont(kLegendSize, QFont::Bold));
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, colour);
    name->setPalette(pal);
    head->addWidget(name, 1);
    column->addLayout(head);
    const QString zero = QStringLiteral("0");
    const double sum = m_sum.value_or(0);
    // With a sum of 0 there is nothing to divide by, and the share is written as 0.
    const QString percent = sum == 0 ? zero : roundToTotal(group.second / sum * 100, {.def = zero});
    QLabel *value =
        plainLabel(roundToTotal(group.second, {.def = zero}) + QStringLiteral(" (") + percent + QStringLiteral("%)"),
                   kLegendSize, currentTheme().components.textColor);
    value->setObjectName(QStringLiteral("stockRatioValue"));
    column->addWidget(value);
    return entry;
}

QWidget *BlockStockRatio::choiceRow(const QString &first, const QString &second, bool firstChosen, const QString &name,
                                    std::function<void(bool first)> onChoose)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    // The choice redraws the card and so deletes the button tapped: the work is queued.
    const auto choose = [this, onChoose](bool which) {
        QMetaObject::invokeMethod(
            const_cast<BlockStockRatio *>(this), [onChoose, which] { onChoose(which); }, Qt::QueuedConnection);
    };
    // The choice already in force can be tapped too; it then groups and draws the same figures
    // again.
    auto *a = new Choice(first, firstChosen, [choose] { choose(true); });
    a->setObjectName(name + QStringLiteral("First"));
    auto *b = new Choice(second, !firstChosen, [choose] { choose(false); });
    b->setObjectName(name + QStringLiteral("Second"));
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch(1);
    return box;
}

// Needs no block, being static, and so can be handed to the tap area as a plain function.
void BlockStockRatio::openStockQuery()
{
    BlockParts::ReportTarget target;
    target.formRoute = QStringLiteral("StockQueryForm");
    target.pageRoute = QStringLiteral("StockQueryPage");
    BlockParts::openReport(target);
}
