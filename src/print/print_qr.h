#pragma once

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

// A QR code of a text as its dark modules, drawn as black vector squares so that it stays sharp in
// a PDF and on screen at every size.
class PrintQr
{
public:
    explicit PrintQr(const QString &text);

    // False for an empty text or one too long for a QR code.
    bool isValid() const { return m_size > 0; }
    // Modules per side, quiet zone included.
    int size() const { return m_size; }
    bool dark(int x, int y) const;

    // Draws the code as the largest square that fits box, centred in it.
    void paint(QPainter &painter, const QRectF &box) const;

private:
    int m_size = 0;
    std::shared_ptr<const std::vector<bool>> m_modules;
};
