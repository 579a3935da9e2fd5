#include "print/print_widgets.h"

#include "print/pdf_fonts.h"
#include "print/print_qr.h"
#include "print/table_char.h"
#include "services/image_utils.h"
#include "util/font_util.h"
#include "util/translate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

const QString kRepeatStyle = QStringLiteral("循环字符");

// Colours of the template image's texts.
constexpr QRgb kNoImageColor = 0xFFCCCCCC;
constexpr QRgb kBrokenImageColor = 0xFFFF3660;
constexpr double kImageMessageSize = 11;

QString typeOf(const PrintCell &cell)
{
    return cell.field.type.value_or(QString());
}

bool isPicture(const PrintCell &cell)
{
    const QString type = typeOf(cell);
    return type == QLatin1String("image") || type == QLatin1String("qrcode");
}

int borderOf(const PrintRow &row)
{
    return int(row.row.rowTableBorder);
}

// The fonts and metrics of one painting pass, made once per size and weight.
class FontCache
{
public:
    FontCache(const PrintDrawStyle &style, const QPaintDevice *device) : m_style(style), m_device(device) {}

    struct Entry
    {
        double size = 0;
        bool bold = false;
        QFont font;
        QFontMetricsF metrics{QFont()};
    };

    const Entry &get(double size, bool bold)
    {
        for (const Entry &e : m_entries)
            if (e.size == size && e.bold == bold)
                return e;
        Entry e;
        e.size = size;
        e.bold = bold;
        e.font = m_style.font(size, bold, m_device);
        e.metrics = QFontMetricsF(e.font, m_device);
        m_entries.append(std::move(e));
        return m_entries.last();
    }

private:
    const PrintDrawStyle &m_style;
    const QPaintDevice *m_device;
    QList<Entry> m_entries;
};

// The horizontal and vertical segments of box characters, gathered so that a run of rules goes
// out as one line.
class Strokes
{
public:
    void add(QPointF a, QPointF b)
    {
        if (a.y() == b.y()) {
            // The horizontal arm of the last character goes on where this one starts.
            if (m_lastHorizontal >= 0) {
                QLineF &last = m_lines[m_lastHorizontal];
                if (last.p1().y() == a.y() && std::abs(last.p2().x() - a.x()) < 1e-9) {
                    last.setP2(b);
                    return;
                }
            }
            m_lastHorizontal = m_lines.size();
        }
        m_lines.append(QLineF(a, b));
    }
    void flush(QPainter &painter, double width)
    {
        if (m_lines.isEmpty())
            return;
        painter.save();
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(m_lines.constData(), int(m_lines.size()));
        painter.restore();
        m_lines.clear();
        m_lastHorizontal = -1;
    }

private:
    QVarLengthArray<QLineF, 64> m_lines;
    qsizetype m_lastHorizontal = -1;
};

// The segments of one box character in a square, from the left (x) and the bottom (y upwards).
void boxStrokes(QChar c, const QRectF &sq, Strokes &out)
{
    const double w = sq.width(), h = sq.height();
    const auto pt = [&sq](double x, double y) { return QPointF(sq.left() + x, sq.bottom() - y); };
    const auto line = [&](double x1, double y1, double x2, double y2) { out.add(pt(x1, y1), pt(x2, y2)); };
    switch (c.unicode()) {
    case u'┃':
        line(w / 2, 0, w / 2, h);
        break;
    case u'━':
        line(0, h / 2, w, h / 2);
        break;
    case u'┏':
        line(w / 2, h / 2, w, h / 2);
        line(w / 2, h / 2, w / 2, -h);
        break;
    case u'┳':
        line(0, h / 2, w, h / 2);
        line(w / 2, h / 2, w / 2, -h);
        break;
    case u'┓':
        line(0, h / 2, w / 2, h / 2);
        line(w / 2, h / 2, w / 2, -h);
        break;
    case u'┣':
        line(w / 2, 0, w / 2, h);
        line(w / 2, h / 2, w, h / 2);
        break;
    case u'╋':
        line(0, h / 2, w, h / 2);
        line(w / 2, 0, w / 2, h);
        break;
    case u'┫':
        line(0, h / 2, w / 2, h / 2);
        line(w / 2, 0, w / 2, h);
        break;
    case u'┗':
        line(w / 2, h / 2, w, h / 2);
        line(w / 2, h, w / 2, h / 2);
        break;
    case u'┻':
        line(0, h / 2, w, h / 2);
        line(w / 2, h / 2, w / 2, h);
        break;
    case u'┛':
        line(0, h / 2, w / 2, h / 2);
        line(w / 2, h / 2, w / 2, h);
        break;
    default:
        break;
    }
}

// The alignment point of a box by the field's align: its left, middle or right on its centre line.
double alignX(const QRectF &box, int align)
{
    if (align == 0)
        return box.left();
    if (align == 1)
        return box.center().x();
    return box.right();
}

// The text of a piece as it is drawn: padding on the side the alignment leaves free changes
// nothing on the page, so it is not drawn.
QString drawnText(const QString &text, int align)
{
    if (align == 0) {
        qsizetype n = text.size();
        while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
            --n;
        return text.left(n);
    }
    if (align == 2) {
        qsizetype i = 0;
        while (i < text.size() && text.at(i) == QLatin1Char(' '))
            ++i;
        return text.mid(i);
    }
    return text;
}

// Draws text on the centre line of box, aligned by align, scaled by sx and sy about the
// alignment point; fitWidth (screen) shrinks a text wider than the box first.
void drawAlignedText(QPainter &painter, const FontCache::Entry &font, const QString &text, const QRectF &box, int align,
                     double sx, double sy, bool fitWidth)
{
    if (text.isEmpty())
        return;
    const double ax = alignX(box, align);
    const double cy = box.center().y();
    const QFontMetricsF &fm = font.metrics;
    const bool measure = align != 0 || fitWidth;
    const double tw = measure ? fm.horizontalAdvance(text) : 0;
    if (fitWidth && tw > box.width() && tw > 0) {
        const double fit = box.width() / tw;
        sx *= fit;
        sy *= fit;
    }
    const double x0 = align == 0 ? 0 : (align == 1 ? -tw / 2 : -tw);
    const double baseline = (fm.ascent() - fm.descent()) / 2;
    painter.setFont(font.font);
    if (sx == 1 && sy == 1) {
        painter.drawText(QPointF(ax + x0, cy + baseline), text);
        return;
    }
    painter.save();
    painter.translate(ax, cy);
    painter.scale(sx, sy);
    painter.drawText(QPointF(x0, baseline), text);
    painter.restore();
}

// Draws image inside box: contain keeps it whole, otherwise it covers the box, clipped to it.
void drawFitted(QPainter &painter, const QImage &image, const QRectF &box, bool contain, Qt::Alignment align)
{
    if (image.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    const double kx = box.width() / image.width(), ky = box.height() / image.height();
    const double k = contain ? std::min(kx, ky) : std::max(kx, ky);
    const QSizeF size(image.width() * k, image.height() * k);
    double x = box.left() + (box.width() - size.width()) / 2;
    if (align & Qt::AlignLeft)
        x = box.left();
    else if (align & Qt::AlignRight)
        x = box.right() - size.width();
    const double y = box.top() + (box.height() - size.height()) / 2;
    painter.save();
    if (!contain)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(x, y), size), image);
    painter.restore();
}

Qt::Alignment alignmentOf(int align)
{
    return align == 0 ? Qt::AlignLeft : (align == 2 ? Qt::AlignRight : Qt::AlignHCenter);
}

// The photo box of a photo cell (rule of the goods photos in table cells), its top at top.
QRectF photoBox(const PrintCell &cell, const PrintRow &row, double s, double centreX, double top)
{
    const int border = borderOf(row);
    const bool framed = border == 2 || border == 3;
    const int n = cell.imageRatio ? cell.imageLines : row.lineCount;
    const double w = (framed ? (cell.charWidth + 2) : cell.charWidth) * s / 2 - 2;
    const double h = framed ? s * (n + 1) - 2 : s * n - 2;
    return QRectF(centreX - w / 2, top, std::max(w, 0.0), std::max(h, 0.0));
}

// Free room a photo keeps below it.
double photoRoom(const PrintRow &row, double s)
{
    const int border = borderOf(row);
    return border == 0 || border == 1 ? s : 1.5 * s - 1;
}

// The cell text pieces of one cell, for the PDF (forPdf) or the screen.
class CellText
{
public:
    CellText(const PrintCell &cell, const PrintRow &row, bool selected) : m_cell(cell), m_row(row), m_selected(selected)
    {
    }

    double textBoxWidth(const PrintDrawStyle &style) const
    {
        return m_cell.charWidth * style.fontSize / 2 * m_cell.field.widthScale;
    }

    double width(const PrintDrawStyle &style) const
    {
        double w = 0;
        for (const PrintTextPiece &p : splitCellText(m_cell.value))
            w += p.box ? style.fontSize : textBoxWidth(style);
        return w;
    }

    double paint(QPainter &painter, FontCache &fonts, Strokes &strokes, double left, const QRectF &rowBox,
                 const PrintDrawStyle &style) const
    {
        const double s = style.fontSize;
        const double cy = rowBox.center().y();
        double x = left;
        const QList<PrintTextPiece> pieces = splitCellText(m_cell.value);
        for (const PrintTextPiece &piece : pieces) {
            if (piece.box) {
                const QRectF square(x, cy - s / 2, s, s);
                if (style.forPdf) {
                    boxStrokes(piece.text.at(0), square, strokes);
                } else {
                    TableChar(piece.text.at(0)).paint(painter, square);
                }
                x += s;
                continue;
            }
            const QRectF box(x, rowBox.top(), textBoxWidth(style), rowBox.height());
            paintText(painter, fonts, piece.text, box, style);
            x += box.width();
        }
        // A cell without any piece still shows its photo.
        if (pieces.isEmpty() && !m_cell.imageUrl.isEmpty())
            paintText(painter, fonts, QString(), QRectF(x, rowBox.top(), textBoxWidth(style), rowBox.height()), style);
        return x - left;
    }

private:
    void paintText(QPainter &painter, FontCache &fonts, const QString &text, const QRectF &box,
                   const PrintDrawStyle &style) const
    {
        const PrtTemplateDataRowField &f = m_cell.field;
        const double s = style.fontSize;
        const int align = int(f.align.value_or(0));
        const double dw = double(f.width) + 1, dh = double(f.height) + 1;
        painter.setPen(m_selected ? style.selectedColor : style.textColor);

        if (f.style.value_or(QString()) == kRepeatStyle) {
            const FontCache::Entry &font = fonts.get(s, false);
            const double tw = font.metrics.horizontalAdvance(text);
            if (tw <= 0)
                return;
            const double k = (m_cell.charWidth * s / 2) / tw;
            // The double flags scale the PDF's box; on screen they do not apply.
            const double sx = style.forPdf ? dw : 1, sy = style.forPdf ? dh : 1;
            drawAlignedText(painter, font, text, QRectF(box.center().x() - tw / 2, box.top(), tw, box.height()), 1,
                            k * sx, k * sy, false);
            return;
        }
        if (!m_cell.imageUrl.isEmpty()) {
            const QImage photo = printPicture(m_cell.pdfImage);
            const QRectF probe = photoBox(m_cell, m_row, s, box.center().x(), 0);
            const double container = probe.height() + photoRoom(m_row, s);
            double top = box.center().y() - container / 2;
            if (!style.forPdf)
                top -= s / 2 - 1;
            const QRectF pbox = photoBox(m_cell, m_row, s, box.center().x(), top);
            drawFitted(painter, photo, pbox, !style.forPdf, Qt::AlignHCenter);
            return;
        }
        const bool bold = f.weight == 1;
        const FontCache::Entry &font = fonts.get(s, bold);
        const QString shown = drawnText(text, align);
        const bool oneLine = f.wrap == 1;
        const QString line = oneLine ? shown.section(QLatin1Char('\n'), 0, 0) : shown;
        drawAlignedText(painter, font, line, box, align, dw * f.widthScale, dh * f.heightScale, !style.forPdf);
    }

    const PrintCell &m_cell;
    const PrintRow &m_row;
    bool m_selected;
};

// The pictures of a row: those sharing its width by flex weight, and the floating ones.
void paintPictures(QPainter &painter, const PrintRow &row, const QRectF &box, const PrintDrawStyle &style)
{
    double flexSum = 0;
    for (const PrintCellPtr &cell : row.cells)
        if (cell && isPicture(*cell) && cell->field.flexValue > 0)
            flexSum += double(cell->field.flexValue);
    double x = box.left();
    for (const PrintCellPtr &cell : row.cells) {
        if (!cell || !isPicture(*cell))
            continue;
        const PrtTemplateDataRowField &f = cell->field;
        const bool qr = typeOf(*cell) == QLatin1String("qrcode");
        if (f.flexValue > 0) {
            const double w = flexSum > 0 ? box.width() * double(f.flexValue) / flexSum : 0;
            const QRectF part(x, box.top(), w, box.height());
            x += w;
            const int align = int(f.align.value_or(1));
            const QPointF anchor(alignX(part, align), part.center().y());
            painter.save();
            painter.translate(anchor);
            painter.scale(f.widthScale, f.heightScale);
            painter.translate(-anchor);
            if (qr) {
                const double side = std::min(part.width(), part.height());
                double qx = part.center().x() - side / 2;
                if (align == 0)
                    qx = part.left();
                else if (align == 2)
                    qx = part.right() - side;
                PrintQr(f.value).paint(painter, QRectF(qx, part.center().y() - side / 2, side, side));
            } else {
                drawFitted(painter, printPicture(cell->pdfImage), part, true, alignmentOf(align));
            }
            painter.restore();
            continue;
        }
        const QPointF at(box.left() + f.x.value_or(0), box.top() + f.y.value_or(0));
        const double h = double(f.height) * 0.6;
        if (qr) {
            PrintQr(f.value).paint(painter, QRectF(at, QSizeF(h, h)));
            continue;
        }
        const QImage image = printPicture(cell->pdfImage);
        if (image.isNull() || h <= 0)
            continue;
        const double w = h * image.width() / image.height();
        drawFitted(painter, image, QRectF(at, QSizeF(w, h)), true, Qt::AlignHCenter);
    }
}

} // namespace

// ---- Style

PrintDrawStyle PrintDrawStyle::pdf(const PrtTemplateData &tmpl)
{
    PrintDrawStyle s;
    s.forPdf = true;
    s.fontSize = PrintModel::printFontSize();
    s.lineWidth = tmpl.pageWidth <= 110 ? 0.8 : 0.3;
    s.families = PdfFonts::families();
    s.textColor = QColor::fromRgba(0xFF000000);
    return s;
}

PrintDrawStyle PrintDrawStyle::screen()
{
    PrintDrawStyle s;
    s.forPdf = false;
    s.fontSize = PrintModel::printFontSize();
    s.families = {FontUtil::previewFamily()};
    s.textColor = QColor::fromRgba(0xFF333333);
    return s;
}

QFont PrintDrawStyle::font(double size, bool bold, const QPaintDevice *device) const
{
    QFont f;
    if (!families.isEmpty())
        f.setFamilies(families);
    // size is in the device's own units: points of a 72 dpi PDF, logical pixels on screen.
    const int dpi = device ? device->logicalDpiY() : 72;
    f.setPointSizeF(std::max(size, 0.1) * 72.0 / (dpi > 0 ? dpi : 72));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// ---- Cell texts

bool isPrintBoxChar(QChar c)
{
    switch (c.unicode()) {
    case u'┃':
    case u'━':
    case u'┏':
    case u'┳':
    case u'┓':
    case u'┣':
    case u'╋':
    case u'┫':
    case u'┗':
    case u'┻':
    case u'┛':
        return true;
    default:
        return false;
    }
}

QList<PrintTextPiece> splitCellText(const QString &value)
{
    QList<PrintTextPiece> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!isPrintBoxChar(value.at(i)))
            continue;
        if (i > start)
            out.append({value.mid(start, i - start), false});
        out.append({QString(value.at(i)), true});
        start = i + 1;
    }
    if (start < value.size())
        out.append({start == 0 ? value : value.mid(start), false});
    return out;
}

void paintPdfBoxChar(QPainter &painter, QChar c, const QRectF &square, double lineWidth)
{
    Strokes strokes;
    boxStrokes(c, square, strokes);
    strokes.flush(painter, lineWidth);
}

double PdfCellText::width(const PrintDrawStyle &style) const
{
    return CellText(m_cell, m_row, false).width(style);
}

void PdfCellText::paint(QPainter &painter, double left, const QRectF &rowBox, const PrintDrawStyle &style) const
{
    FontCache fonts(style, painter.device());
    Strokes strokes;
    CellText(m_cell, m_row, false).paint(painter, fonts, strokes, left, rowBox, style);
    strokes.flush(painter, style.lineWidth);
}

double PreviewCell::width(const PrintDrawStyle &style) const
{
    return CellText(m_cell, m_row, m_selected).width(style);
}

void PreviewCell::paint(QPainter &painter, double left, const QRectF &rowBox, const PrintDrawStyle &style) const
{
    FontCache fonts(style, painter.device());
    Strokes strokes;
    CellText(m_cell, m_row, m_selected).paint(painter, fonts, strokes, left, rowBox, style);
    strokes.flush(painter, style.lineWidth);
}

QImage printPicture(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->isEmpty())
        return {};
    // The same bytes are drawn on every page that repeats their row: decoded once.
    static QList<std::pair<QByteArray, QImage>> cache;
    for (const auto &[data, image] : cache)
        if (data.constData() == bytes->constData() && data.size() == bytes->size())
            return image;
    QImage image;
    image.loadFromData(*bytes);
    cache.append({*bytes, image});
    if (cache.size() > 32)
        cache.removeFirst();
    return image;
}

// ---- Rows and pages

namespace {

void paintRowWith(QPainter &painter, FontCache &fonts, Strokes &strokes, const PrintRow &row, const QRectF &box,
                  const PrintDrawStyle &style)
{
    double x = box.left();
    for (const PrintCellPtr &cell : row.cells) {
        if (!cell || isPicture(*cell))
            continue;
        x += CellText(*cell, row, false).paint(painter, fonts, strokes, x, box, style);
    }
    if (row.imageBytes) {
        const QImage image = printPicture(row.imageBytes);
        if (style.forPdf) {
            drawFitted(painter, image, box, true, Qt::AlignHCenter);
        } else if (!image.isNull()) {
            const double h = box.width() * image.height() / image.width();
            drawFitted(painter, image, QRectF(box.left(), box.top(), box.width(), h), true, Qt::AlignHCenter);
        }
    }
    paintPictures(painter, row, box, style);
}

} // namespace

void paintPrintRow(QPainter &painter, const PrintRow &row, const QRectF &box, const PrintDrawStyle &style)
{
    FontCache fonts(style, painter.device());
    Strokes strokes;
    paintRowWith(painter, fonts, strokes, row, box, style);
    strokes.flush(painter, style.lineWidth);
}

double PrintPageRecord::contentHeight() const
{
    double h = 0;
    for (const PrintPageElement &e : elements)
        h += e.height;
    return h;
}

double PrintPageRecord::contentWidth() const
{
    double w = 0;
    for (const PrintPageElement &e : elements)
        w = std::max(w, e.width);
    return w;
}

void paintPrintPage(QPainter &painter, const PrintPageRecord &page, const QRectF &content, const QString &label,
                    int corner, const PrintDrawStyle &style, const QRectF &visible)
{
    FontCache fonts(style, painter.device());
    Strokes strokes;
    double y = content.top();
    for (const PrintPageElement &e : page.elements) {
        const QRectF box(content.left(), y, e.width, e.height);
        y += e.height;
        if (!visible.isNull() &&
            (box.bottom() + 2 * style.fontSize < visible.top() || box.top() - 2 * style.fontSize > visible.bottom()))
            continue;
        if (e.vScale != 1) {
            // The strokes gathered so far are drawn before the scale changes.
            strokes.flush(painter, style.lineWidth);
            painter.save();
            const QPointF c = box.center();
            painter.translate(c);
            painter.scale(1, e.vScale);
            painter.translate(-c);
            paintRowWith(painter, fonts, strokes, e.row, box, style);
            strokes.flush(painter, style.lineWidth);
            painter.restore();
        } else {
            paintRowWith(painter, fonts, strokes, e.row, box, style);
        }
    }
    strokes.flush(painter, style.lineWidth);
    if (corner < 1 || corner > 4 || label.isEmpty())
        return;
    const FontCache::Entry &font = fonts.get(style.fontSize * 0.8, false);
    const double tw = font.metrics.horizontalAdvance(label);
    const double x = corner == 1 || corner == 3 ? content.left() : content.right() - tw;
    const double baseline =
        corner <= 2 ? content.top() + font.metrics.ascent() : content.bottom() - font.metrics.descent();
    painter.setFont(font.font);
    painter.setPen(style.textColor);
    painter.drawText(QPointF(x, baseline), label);
}

// ---- Preview page

PrintPageWidget::PrintPageWidget(PrintPageRecord page, QString label, int corner, bool last, QWidget *parent)
    : QWidget(parent), m_page(std::move(page)), m_label(std::move(label)), m_corner(corner), m_last(last),
      m_style(PrintDrawStyle::screen())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setScale(1);
}

QSizeF PrintPageWidget::naturalSize() const
{
    return {m_page.contentWidth() + m_page.margins.mLeft + m_page.margins.mRight,
            m_page.contentHeight() + m_page.margins.mTop + m_page.margins.mBottom};
}

void PrintPageWidget::setScale(double scale)
{
    m_scale = scale > 0 ? scale : 1;
    const QSizeF n = naturalSize();
    setFixedSize(int(std::ceil(n.width() * m_scale)), int(std::ceil(n.height() * m_scale)));
    update();
}

void PrintPageWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(m_scale, m_scale);
    const QSizeF n = naturalSize();
    const PrintPageMargins &m = m_page.margins;
    const QRectF content(m.mLeft, m.mTop, n.width() - m.mLeft - m.mRight, n.height() - m.mTop - m.mBottom);
    // Only the rows that meet the repainted area: a long roll repaints what is in view.
    const QRectF dirty = event->rect();
    const QRectF visible(dirty.left() / m_scale, dirty.top() / m_scale, dirty.width() / m_scale,
                         dirty.height() / m_scale);
    paintPrintPage(painter, m_page, content, m_label, m_corner, m_style, visible);
    if (!m_last) {
        painter.setPen(QPen(QColor::fromRgba(0xFFA5A5A5), 0.6));
        painter.drawLine(QPointF(0, n.height() - 0.3), QPointF(n.width(), n.height() - 0.3));
    }
}

// ---- Template editor row

PrintRowWidget::PrintRowWidget(PrintRow row, TapAction onTap, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_onTap(std::move(onTap)), m_style(PrintDrawStyle::screen())
{
    const double width = PrintModel::instance().previewWidth;
    const double pictureHeight = m_row.getRowImageHeight(width);
    double height = lineHeight();
    double flexSum = 0;
    for (const PrintCellPtr &cell : m_row.cells)
        if (cell && isPicture(*cell) && cell->field.flexValue > 0)
            flexSum += double(cell->field.flexValue);
    double x = 0;
    for (const PrintCellPtr &cell : m_row.cells) {
        if (!cell || !isPicture(*cell))
            continue;
        const PrtTemplateDataRowField &f = cell->field;
        if (f.flexValue > 0)
            height = std::max(height, pictureHeight);
        else
            height = std::max(height, f.y.value_or(0) + double(f.height));
        if (typeOf(*cell) != QLatin1String("image"))
            continue;
        // An image is a template image control of its own: it may have to be fetched.
        PrtTemplateImage *image = nullptr;
        if (f.flexValue > 0) {
            const double w = flexSum > 0 ? width * double(f.flexValue) / flexSum : 0;
            image = new PrtTemplateImage(f.exValue, w, pictureHeight, cell->bytes,
                                         alignmentOf(int(f.align.value_or(1))) | Qt::AlignVCenter, this);
            image->move(int(x), 0);
            x += w;
        } else {
            image = new PrtTemplateImage(f.exValue, double(f.height) * 4, double(f.height), cell->bytes,
                                         Qt::AlignCenter, this);
            image->move(int(f.x.value_or(0)), int(f.y.value_or(0)));
        }
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
}

double PrintRowWidget::lineHeight() const
{
    bool tall = m_row.rowHeight == 1;
    for (const PrintCellPtr &cell : m_row.cells)
        if (cell && cell->field.height > 0 && !isPicture(*cell))
            tall = true;
    return m_style.fontSize * (tall ? 2 : 1);
}

QSize PrintRowWidget::sizeHint() const
{
    return size();
}

bool PrintRowWidget::isSelected(const PrintCell &cell) const
{
    if (!m_row.row.selectField)
        return false;
    const PrtTemplateDataRowField &sel = *m_row.row.selectField;
    if (cell.field == sel)
        return true;
    // A laid-out copy of the field names the same column by its order and kind.
    return sel.colOrder && sel.colOrder == cell.field.colOrder && sel.fieldId == cell.field.fieldId &&
           sel.type == cell.field.type && sel.key == cell.field.key;
}

QList<PrintRowWidget::Placed> PrintRowWidget::placedCells() const
{
    QList<Placed> out;
    double total = 0;
    for (const PrintCellPtr &cell : m_row.cells)
        if (cell && !isPicture(*cell))
            total += PreviewCell(*cell, m_row).width(m_style);
    double x = (width() - total) / 2;
    const double h = lineHeight();
    for (const PrintCellPtr &cell : m_row.cells) {
        if (!cell || isPicture(*cell))
            continue;
        const double w = PreviewCell(*cell, m_row).width(m_style);
        out.append({cell, QRectF(x, 0, w, h)});
        x += w;
    }
    return out;
}

PrintCellPtr PrintRowWidget::cellAt(const QPointF &pos) const
{
    for (const Placed &p : placedCells())
        if (p.box.contains(pos))
            return p.cell;
    return nullptr;
}

void PrintRowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    FontCache fonts(m_style, this);
    Strokes strokes;
    for (const Placed &p : placedCells()) {
        CellText(*p.cell, m_row, isSelected(*p.cell)).paint(painter, fonts, strokes, p.box.left(), p.box, m_style);
        // The editor shows a goods photo from its thumbnail over the cell's frame.
        if (!p.cell->imageUrl.isEmpty() && p.cell->bytes) {
            const double s = m_style.fontSize;
            const int border = borderOf(m_row);
            const double b = border == 2 || border == 3 ? 1 : 0;
            const int n = p.cell->imageRatio ? p.cell->imageLines : m_row.lineCount;
            const QRectF box(p.box.left() - b * s / 2, 1 - b * s / 2, (p.cell->charWidth + 2 * b) * s / 2,
                             (border == 0 || border == 1) ? s * n - 1 : s * (n + 1) - 1);
            drawFitted(painter, printPicture(p.cell->bytes), box, true, Qt::AlignHCenter);
        }
    }
    strokes.flush(painter, m_style.lineWidth);
    // QR codes of the row; its images are template image controls of their own.
    const double pictureHeight = m_row.getRowImageHeight(width());
    double flexSum = 0;
    for (const PrintCellPtr &cell : m_row.cells)
        if (cell && isPicture(*cell) && cell->field.flexValue > 0)
            flexSum += double(cell->field.flexValue);
    double x = 0;
    for (const PrintCellPtr &cell : m_row.cells) {
        if (!cell || !isPicture(*cell))
            continue;
        const PrtTemplateDataRowField &f = cell->field;
        const bool qr = typeOf(*cell) == QLatin1String("qrcode");
        if (f.flexValue > 0) {
            const double w = flexSum > 0 ? width() * double(f.flexValue) / flexSum : 0;
            const QRectF part(x, 0, w, pictureHeight);
            x += w;
            if (!qr)
                continue;
            const int align = int(f.align.value_or(1));
            const double side = std::min(part.width(), part.height());
            double qx = part.center().x() - side / 2;
            if (align == 0)
                qx = part.left();
            else if (align == 2)
                qx = part.right() - side;
            const QPointF anchor(alignX(part, align), part.center().y());
            painter.save();
            painter.translate(anchor);
            painter.scale(f.widthScale, f.heightScale);
            painter.translate(-anchor);
            PrintQr(f.value).paint(painter, QRectF(qx, part.center().y() - side / 2, side, side));
            painter.restore();
        } else if (qr) {
            const double h = double(f.height);
            PrintQr(f.value).paint(painter, QRectF(f.x.value_or(0), f.y.value_or(0), h, h));
        }
    }
}

void PrintRowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_onTap) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (const PrintCellPtr cell = cellAt(event->position()))
        m_onTap(cell);
}

// ---- Template image

namespace {

bool isStoredAddress(const QString &address)
{
    return address.startsWith(QLatin1String("template")) || address.startsWith(QLatin1String("sys")) ||
           address.startsWith(QLatin1String("goods")) || address.startsWith(QLatin1String("http"));
}

} // namespace

PrtTemplateImage::PrtTemplateImage(QString address, double width, double height, std::optional<QByteArray> bytes,
                                   Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_address(std::move(address)), m_width(width), m_height(height), m_alignment(alignment)
{
    setFixedSize(int(std::ceil(std::max(width, 0.0))), int(std::ceil(std::max(height, 0.0))));
    const auto broken = [this] {
        m_message = tt(QStringLiteral("图片已失效"));
        m_messageColor = QColor::fromRgba(kBrokenImageColor);
    };
    if (bytes && !bytes->isEmpty()) {
        m_image.loadFromData(*bytes);
    } else if (m_address.isEmpty()) {
        m_message = tt(QStringLiteral("无图片可显示"));
        m_messageColor = QColor::fromRgba(kNoImageColor);
    } else if (isStoredAddress(m_address)) {
        load(m_address);
    } else if (QFileInfo::exists(m_address)) {
        if (!m_image.load(m_address))
            broken();
    } else {
        m_message = tt(QStringLiteral("原本地图片已丢失，要更换图片，请点左下角先删除，再新增"));
        m_messageColor = QColor::fromRgba(kBrokenImageColor);
    }
}

QCoro::Task<void> PrtTemplateImage::load(QString url)
{
    QPointer<PrtTemplateImage> self(this);
    const std::optional<QByteArray> bytes =
        co_await ImageUtils::getNetImageBytes(url, QStringLiteral("?imageMogr2/thumbnail/480x"));
    if (!self)
        co_return;
    QImage image;
    if (bytes)
        image.loadFromData(*bytes);
    if (image.isNull()) {
        self->m_message = tt(QStringLiteral("图片已失效"));
        self->m_messageColor = QColor::fromRgba(kBrokenImageColor);
    } else {
        self->m_image = std::move(image);
    }
    self->update();
}

QSize PrtTemplateImage::sizeHint() const
{
    return size();
}

void PrtTemplateImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box(0, 0, m_width, m_height);
    if (!m_image.isNull()) {
        drawFitted(painter, m_image, box, true, m_alignment);
        return;
    }
    if (m_message.isEmpty())
        return;
    QFont f;
    f.setFamilies({FontUtil::previewFamily()});
    f.setPixelSize(int(kImageMessageSize));
    painter.setFont(f);
    painter.setPen(m_messageColor);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_message);
}
