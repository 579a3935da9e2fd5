#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

// A label that shows its text as typed, never as markup (names that users typed pass through
// labels), in the screen family at a size in pixels; an invalid colour keeps the palette's.
QLabel *plainLabel(const QString &text, qreal size, QColor color = {}, QFont::Weight weight = QFont::Normal);

// One line of plain text, cut with an ellipsis at the width it is given. It asks for no width of
// its own as a minimum, so a long text never widens the row it stands in; one that asks for its
// whole width is given it by its row while the row has the room, and is cut, with the ellipsis,
// only in a row too narrow for all it holds.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    void setAsksWholeWidth(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_asksWholeWidth = false;
};
