#pragma once

#include "widgets/text/marker_text.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class SuperRichText;

// Colours and sizes of the phone statement lists, from the theme in force.
struct StatementPageLook
{
    QColor text;
    QColor grey;
    QColor card;
    QColor divider;
    QColor orange = QColor::fromRgba(0xFFFF9800);
    QColor green = QColor::fromRgba(0xFF4CAF50);
    QColor lightGrey = QColor::fromRgba(0xFFD0D0D0);
    QColor sheet = QColor::fromRgba(0xFFF5F5F5);
    qreal nameSize = 15;
    qreal lineSize = 12.5;
    qreal amountSize = 15;
    int cardRadius = 10;
    int cardGap = 10;

    static StatementPageLook fromTheme();
};

namespace StatementRows {

// Marked text ("┋…┋") with the marked parts bold, in `emphasis` when given.
SuperRichText *marked(const QString &text, qreal size, const QColor &color, const QColor &emphasis = {});
// "累计交易：" with the count and the amount marked.
QString tradeText(qint64 count, double amount);
// "最近交易：" with the time-ago text marked; empty when the time is empty or unreadable.
QString recentText(const QString &accountTime);

// One customer of a phone statement list as a rounded card: the name, the trade line, the recent
// trade line when there is one, and at the right the debt figure and a chevron.
QWidget *customerCard(const QString &name, const QString &trade, const QString &recent, QWidget *debt);

} // namespace StatementRows

// A row that a drag towards the start slides open over one action a quarter of its width; a tap
// on a closed row is the row's tap, on an open one it closes the row again.
class StatementSwipeRow : public QWidget
{
    Q_OBJECT
public:
    StatementSwipeRow(QWidget *content, QWidget *action, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isOpen() const { return m_offset > 0; }
    int offset() const { return m_offset; }
    QWidget *action() const { return m_action; }
    void close();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int actionWidth() const { return width() / 4; }
    void place();

    // A move this far sideways is a drag, not a tap.
    static constexpr int kDragStart = 8;

    QWidget *m_content;
    QWidget *m_action;
    std::function<void()> m_onTap;
    int m_offset = 0;
    int m_startOffset = 0;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};
