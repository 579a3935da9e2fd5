#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QScrollArea;

// A column of cards inside a scroll area of which only the cards in or near the view exist: the
// others stand in by their height (measured once built, else the first measured card's). A bill
// of hundreds of lines so builds a screenful of cards, on opening and on every scroll.
class BillCardList : public QWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;
    // Whether a built card no longer shows its item as it is now.
    using Stale = std::function<bool(QWidget *card)>;
    BillCardList(int count, Builder builder, QScrollArea *area, QWidget *parent = nullptr);

    // New content: with the same keys in the same order (the same lines) the built cards stay,
    // and only those that are stale are built anew; otherwise every card is built anew.
    void setItems(const QList<const void *> &keys, Builder builder, Stale stale = {});
    const QList<const void *> &keys() const { return m_keys; }

    int count() const { return int(m_heights.size()); }
    // The top of card index in this list, as laid out now.
    int offsetOf(int index) const;
    // The built card of index, or null.
    QWidget *cardAt(int index) const;
    int builtCount() const { return int(m_cards.size()); }
    // Builds the cards in and near the view, drops those far from it.
    void updateVisible();
    // The scroll position that puts card index at the top of the view, after the cards around it
    // were built and measured (their heights move it).
    int scrollValueFor(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int measure(QWidget *card) const;
    void relayout();
    void scheduleUpdate();

    Builder m_builder;
    QList<const void *> m_keys;
    QPointer<QScrollArea> m_area;
    std::vector<int> m_heights;
    std::vector<bool> m_measured;
    std::vector<int> m_offsets;
    std::map<int, QWidget *> m_cards;
    int m_estimate = 0;
    bool m_updating = false;
    bool m_scheduled = false;
};
