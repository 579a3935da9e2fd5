#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

// A goods row that a drag towards the start slides open over one action, a share of the row's
// width wide. Taps and long presses stay with the row button around it, which the row watches: a
// drag is neither, and a press on an open row only closes it.
class GoodsSwipeRow : public QWidget
{
    Q_OBJECT
public:
    GoodsSwipeRow(QWidget *content, QWidget *action, qreal actionShare, QWidget *parent = nullptr);
    ~GoodsSwipeRow() override;

    bool isOpen() const { return m_offset > 0; }
    int offset() const { return m_offset; }
    int actionWidth() const { return qRound(width() * m_share); }
    QWidget *action() const { return m_action; }
    void close();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class DragClaim;
    void watchParent();
    void claimMove(const QPoint &at);
    void endClaim();
    void place();
    // Ends the row button's press away from it: no tap and no long press come of a drag.
    void cancelButtonPress();

    // A move this far sideways is a drag, not a tap.
    static constexpr int kDragStart = 8;

    QWidget *m_content;
    QWidget *m_action;
    qreal m_share;
    QPointer<QWidget> m_watched;
    int m_offset = 0;
    int m_startOffset = 0;
    QPoint m_pressAt;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_swallow = false; // the press closed the open row; its release goes too
    bool m_cancelling = false;
    bool m_claimed = false;
    DragClaim *m_claim;
};
