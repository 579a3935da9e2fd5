#include "print/print_qr.h"

#include <QPainter>
#include <QPainterPath>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Two modules of quiet zone: enough for a reader, little enough for a narrow receipt.
constexpr int kQuietZone = 2;

} // namespace

PrintQr::PrintQr(const QString &text)
{
    if (text.isEmpty())
        return;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setMargin(0);
        // The lowest error correction: the fewest modules, so the code stays readable when a
        // narrow receipt prints it small.
        writer.setEccLevel(1);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        const int n = matrix.width();
        if (n <= 0 || matrix.height() != n)
            return;
        const int size = n + 2 * kQuietZone;
        auto modules = std::make_shared<std::vector<bool>>(size_t(size) * size, false);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                (*modules)[size_t(y + kQuietZone) * size + (x + kQuietZone)] = matrix.get(x, y);
        m_modules = std::move(modules);
        m_size = size;
    } catch (const std::exception &) {
        // A text the writer refuses (too long for any version) has no code.
        m_size = 0;
    }
}

bool PrintQr::dark(int x, int y) const
{
    if (!m_modules || x < 0 || y < 0 || x >= m_size || y >= m_size)
        return false;
    return (*m_modules)[size_t(y) * m_size + x];
}

void PrintQr::paint(QPainter &painter, const QRectF &box) const
{
    if (!isValid() || box.width() <= 0 || box.height() <= 0)
        return;
    const double side = std::min(box.width(), box.height());
    const double unit = side / m_size;
    const QPointF origin(box.center().x() - side / 2, box.center().y() - side / 2);
    // One path of the dark runs of every line: one fill, and no hairline seams between modules.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m_size; ++y) {
        int x = 0;
        while (x < m_size) {
            if (!dark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_size && dark(x, y))
                ++x;
            path.addRect(QRectF(origin.x() + start * unit, origin.y() + y * unit, (x - start) * unit, unit));
        }
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.restore();
}
