#pragma once

#include <QChar>

class QPainter;
class QRectF;

// Draws one box-drawing character of a print table as lines through the centre of its box, so
// that rules and bars meet whatever font the preview uses. Any other character draws nothing.
class TableChar
{
public:
    explicit TableChar(QChar character) : m_character(character) {}

    QChar character() const { return m_character; }
    void paint(QPainter &painter, const QRectF &box) const;

private:
    QChar m_character;
};
