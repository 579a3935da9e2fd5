/*
 * Shows a long list of cards of unequal height while only those near the viewport exist as
 * widgets. Each index has a height, estimated until its card is measured; relayout turns the
 * heights into offsets, and updateVisible uses these to build and drop cards. Scrolling updates at
 * once, while other triggers mostly pass through scheduleUpdate, which joins them into one run.
 * Cards are deleted when they leave the range, so the builder must be able to make any index
 * again.
 */
#include "pages/bill/info/bill_card_list.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {
// A card stood in for before any was measured.
constexpr int kFirstEstimate = 120;
} // namespace

// No card is built here, only estimated heights are laid out. Without an area the list stays
// empty, as updateVisible then returns at once.
BillCardList::BillCardList(int count, Builder builder, QScrollArea *area, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_area(area), m_heights(std::max(0, count), 0),
      m_measured(std::max(0, count), false)
{
    setObjectName(QStringLiteral("billCardList"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_area) {
        connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisible(); });
        m_area->viewport()->installEventFilter(this);
    }
    m_estimate = kFirstEstimate;
    std::fill(m_heights.begin(), m_heights.end(), m_estimate);
    relayout();
}

void BillCardList::setItems(const QList<const void *> &keys, Builder builder, Stale stale)
{
    m_builder = std::move(builder);
    // The count is compared too because the constructor sets one without keys: a list made with 5
    // cards and then given no keys has equal keys but must still be reset.
    if (keys == m_keys && int(keys.size()) == count()) {
        // A change of one line rebuilds its card alone; the others show what they showed, so
        // they are neither built nor painted again.
        bool dropped = false;
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            if (stale && stale(it->second)) {
                it->second->hide();
                // Deleted later because the call may come from a handler of the card itself;
                // hiding takes it off the screen at once.
                it->second->deleteLater();
                it = m_cards.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
        if (dropped)
            updateVisible();
        return;
    }
    m_keys = keys;
    for (const auto &[index, card] : m_cards) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    // The estimate is the last one learned, a closer guess than the first constant.
    m_heights.assign(size_t(keys.size()), m_estimate);
    m_measured.assign(size_t(keys.size()), false);
    relayout();
    scheduleUpdate();
}

int BillCardList::offsetOf(int index) const
{
    if (index < 0 || index >= int(m_offsets.size()))
        return 0;
    return m_offsets[size_t(index)];
}

QWidget *BillCardList::cardAt(int index) const
{
    const auto it = m_cards.find(index);
    return it == m_cards.end() ? nullptr : it->second;
}

int BillCardList::measure(QWidget *card) const
{
    const QMargins m = contentsMargins();
    // Before the list has a width of its own, the viewport's stands in, so that wrapped text is
    // measured at a likely width.
    const int w = (width() > 0 ? width() : (m_area ? m_area->viewport()->width() : 0)) - m.left() - m.right();
    int h = card->hasHeightForWidth() && w > 0 ? card->heightForWidth(w) : -1;
    if (h < 0)
        h = card->sizeHint().height();
    return std::max({h, card->minimumSizeHint().height(), 1});
}

void BillCardList::relayout()
{
    m_offsets.resize(m_heights.size());
    int y = 0;
    // Heights of 120, 80 and 100 give offsets 0, 120 and 200 and a list 300 high.
    for (size_t i = 0; i < m_heights.size(); ++i) {
        m_offsets[i] = y;
        y += m_heights[i];
    }
    // Set only when it differs, since resizeEvent calls back into relayout.
    if (height() != y || minimumHeight() != y)
        setFixedHeight(y);
    const QMargins m = contentsMargins();
    for (const auto &[index, card] : m_cards)
        card->setGeometry(m.left(), m_offsets[size_t(index)], width() - m.left() - m.right(), m_heights[size_t(index)]);
}

void BillCardList::updateVisible()
{
    // Building and laying out cards can move the scroll bar and lead back here; the flag keeps a
    // nested call from changing m_cards during the loops.
    if (m_updating || !m_area || m_heights.empty() || !isVisible())
        return;
    m_updating = true;
    QWidget *viewport = m_area->viewport();
    // Up to the next measuring the range settles in a few rounds: built cards change the heights
    // below and above them.
    for (int round = 0; round < 4; ++round) {
        const int top = -mapTo(viewport, QPoint(0, 0)).y();
        const int extent = std::max(viewport->height(), 1);
        // One viewport height is kept ready on either side: with top 500 and a height of 600 the
        // range is -100 to 1700.
        const int from = top - extent;
        const int to = top + 2 * extent;
        bool changed = false;
        std::vector<int> wanted;
        for (int i = 0; i < count(); ++i) {
            const int y = m_offsets[size_t(i)];
            if (y + m_heights[size_t(i)] >= from && y <= to)
                wanted.push_back(i);
        }
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
                it->second->hide();
                it->second->deleteLater();
                it = m_cards.erase(it);
            } else {
                ++it;
            }
        }
        for (const int i : wanted) {
            if (m_cards.count(i))
                continue;
            QWidget *card = m_builder ? m_builder(i) : nullptr;
            // An empty widget stands in when the builder gives nothing, so the index counts as
            // built and is not asked for again each round.
            if (!card)
                card = new QWidget;
            card->setParent(this);
            card->installEventFilter(this);
            m_cards[i] = card;
            const int h = measure(card);
            // Must run before this card is marked as measured. If the first of 50 cards is 200
            // high, the list goes from 6000 to 10000 at once instead of growing as one scrolls.
            if (!std::any_of(m_measured.begin(), m_measured.end(), [](bool b) { return b; }) && h != m_estimate) {
                // The first card measured is the estimate of all the others.
                m_estimate = h;
                for (size_t k = 0; k < m_heights.size(); ++k)
                    if (!m_measured[k])
                        m_heights[k] = h;
                changed = true;
            }
            m_measured[size_t(i)] = true;
            if (m_heights[size_t(i)] != h) {
                m_heights[size_t(i)] = h;
                changed = true;
            }
            card->show();
        }
        relayout();
        if (!changed)
            break;
    }
    m_updating = false;
}

// This also scrolls: each round builds the cards around the target, whose real heights may shift
// its offset, and then aims again, four times at most. The scroll bar may stop short of the value
// returned.
int BillCardList::scrollValueFor(int index)
{
    if (!m_area || index < 0 || index >= count())
        return 0;
    QWidget *content = m_area->widget();
    int value = 0;
    for (int round = 0; round < 4; ++round) {
        const int listTop = content ? mapTo(content, QPoint(0, 0)).y() : 0;
        value = listTop + offsetOf(index);
        if (m_area->verticalScrollBar()->value() == value)
            break;
        m_area->verticalScrollBar()->setValue(value);
        updateVisible();
    }
    return value;
}

bool BillCardList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize) {
        scheduleUpdate();
    } else if (event->type() == QEvent::LayoutRequest) {
        // A card that grew or shrank inside is measured again.
        for (auto &[index, card] : m_cards) {
            if (card != watched)
                continue;
            const int h = measure(card);
            if (h != m_heights[size_t(index)]) {
                m_heights[size_t(index)] = h;
                relayout();
                scheduleUpdate();
            }
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BillCardList::scheduleUpdate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a request made during it plans another run.
        m_scheduled = false;
        updateVisible();
    });
}

void BillCardList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can change how text wraps, so built cards are measured again; the others keep
    // their heights until they are built.
    for (auto &[index, card] : m_cards)
        m_heights[size_t(index)] = measure(card);
    relayout();
    scheduleUpdate();
}

void BillCardList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move within the content brings other cards into view without any scrolling or resizing.
    scheduleUpdate();
}

void BillCardList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Nothing is built while the list is hidden, so the work is caught up here.
    scheduleUpdate();
}
