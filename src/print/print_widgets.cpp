/*
 * Paints print rows, whole pages and goods label elements with QPainter, for a PDF or for the
 * screen, and holds the widgets that show them. A row goes through paintRowWith(), which lets
 * CellText draw the text cells from left to right and then adds the pictures; PrintDrawStyle
 * decides where PDF and screen differ. Box characters bound for a PDF are gathered in a Strokes
 * object, so whoever starts a row or page has to flush it before the painter's transform changes
 * and at the end. Label elements go through paintLabelField(), which measures without a painter
 * and paints with one, so size and drawing agree. Decoded pictures and generated codes stay in
 * static caches shared by these paths.
 */
#include "print/print_widgets.h"

#include "model/print_label_model.h"
#include "print/pdf_fonts.h"
#include "print/print_qr.h"
#include "print/table_char.h"
#include "services/image_utils.h"
#include "util/font_util.h"
#include "util/translate.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QVarLengthArray>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>

namespace {

// The field style whose text CellText::paintText() stretches to the width of its cell instead of
// drawing it at the font size.
const QString kRepeatStyle = QStringLiteral("循环字符");

// Colours of the template image's texts.
constexpr QRgb kNoImageColor = 0xFFCCCCCC;
constexpr QRgb kBrokenImageColor = 0xFFFF3660;
constexpr double kImageMessageSize = 11;

// A field without a type reads as an empty string, which isPicture() takes for a text cell.
QString typeOf(const PrintCell &cell)
{
    return cell.field.type.value_or(QString());
}

bool isPicture(const PrintCell &cell)
{
    const QString type = typeOf(cell);
    return type == QLatin1String("image") || type == QLatin1String("qrcode");
}

// The drawing code below knows two groups of values: 2 and 3 count as framed, 0 and 1 as unframed.
// photoBox(), photoRoom() and the editor row have to agree on this grouping.
int borderOf(const PrintRow &row)
{
    return int(row.row.rowTableBorder);
}

// The fonts and metrics of one painting pass, made once per size and weight.
class FontCache
{
public:
    // Keeps a reference to the style and a bare pointer to the device, so both must outlive the
    // cache. Callers make one per painting pass, because the fonts depend on the dots per inch of
    // that device.
    FontCache(const PrintDrawStyle &style, const QPaintDevice *device) : m_style(style), m_device(device) {}

    struct Entry
    {
        double size = 0;
        bool bold = false;
        QFont font;
        QFontMetricsF metrics{QFont()};
    };

    // The reference points into m_entries, and adding another size or weight may move the entries.
    // Use it before the next get() and don't keep it. The search is linear and compares sizes
    // exactly, which suits the few fonts of a pass.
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
    // Horizontal strokes are joined when they meet end to end. In ━┳━ with squares 10 wide, the
    // first arm runs 0 to 10, the second extends it to 20 and the third to 30; the vertical of ┳
    // is appended separately and leaves m_lastHorizontal alone. The result is two lines instead of
    // four, with no visible joints in the long one.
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
        // Square caps reach half a pen width past the end points, which closes the corner where
        // the two arms of a character such as ┏ meet.
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(m_lines.constData(), int(m_lines.size()));
        painter.restore();
        m_lines.clear();
        // The index refers to the list just cleared; left as it was, the next add() would reach
        // into a line that is gone.
        m_lastHorizontal = -1;
    }

private:
    QVarLengthArray<QLineF, 64> m_lines;
    // An index and not a pointer, since appending may move the lines to new memory. It is -1 while
    // no horizontal stroke has been gathered.
    qsizetype m_lastHorizontal = -1;
};

// The segments of one box character in a square, from the left (x) and the bottom (y upwards).
void boxStrokes(QChar c, const QRectF &sq, Strokes &out)
{
    const double w = sq.width(), h = sq.height();
    // Turns the y axis round, as QPainter counts downwards. In a square 10 high with its bottom at
    // 100, y = 10 is the top edge at 90, and a negative y lies below the square.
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
        // The downward arm ends one square height below the square. With the bottom at 100 and a
        // height of 10 it runs from 95 to 110, and so reaches towards the characters of the row
        // underneath.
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
    // Centred text keeps its padding, because blanks on either side shift the middle of what is
    // measured.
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
    // Measuring is skipped for left-aligned text that need not be fitted, as neither its start nor
    // its scale depends on the width.
    const bool measure = align != 0 || fitWidth;
    const double tw = measure ? fm.horizontalAdvance(text) : 0;
    // A text 80 wide in a box 60 wide is scaled by 0.75 in both directions, which keeps the glyph
    // shapes. The caller's sx and sy multiply this, so a double-width text still comes out twice
    // as wide as the fitted one.
    if (fitWidth && tw > box.width() && tw > 0) {
        const double fit = box.width() / tw;
        sx *= fit;
        sy *= fit;
    }
    const double x0 = align == 0 ? 0 : (align == 1 ? -tw / 2 : -tw);
    // Puts the middle of the glyph box on the centre line. With an ascent of 8 and a descent of 2
    // the baseline lies 3 below the centre, so the glyphs span from 5 above to 5 below.
    const double baseline = (fm.ascent() - fm.descent()) / 2;
    painter.setFont(font.font);
    if (sx == 1 && sy == 1) {
        painter.drawText(QPointF(ax + x0, cy + baseline), text);
        return;
    }
    painter.save();
    // The origin moves to the alignment point before scaling, so a left-aligned text grows to the
    // right, a centred one to both sides and a right-aligned one to the left.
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
    // For a 200 by 100 image in a 50 by 50 box the factors are 0.25 and 0.5. Contain takes 0.25
    // and draws 50 by 25; cover takes 0.5 and draws 100 by 50, of which the clip leaves the middle
    // 50. The align argument moves the image sideways only; vertically it is centred.
    const double k = contain ? std::min(kx, ky) : std::max(kx, ky);
    const QSizeF size(image.width() * k, image.height() * k);
    double x = box.left() + (box.width() - size.width()) / 2;
    if (align & Qt::AlignLeft)
        x = box.left();
    else if (align & Qt::AlignRight)
        x = box.right() - size.width();
    const double y = box.top() + (box.height() - size.height()) / 2;
    painter.save();
    // Intersecting keeps a clip the painter already has, where replacing it could let the picture
    // out of an area set by the caller.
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
    // A cell with imageRatio brings its own number of lines; otherwise the photo is as high as the
    // row has lines.
    const int n = cell.imageRatio ? cell.imageLines : row.lineCount;
    // charWidth counts half font sizes. With s = 10, charWidth = 8 and 3 lines, an unframed photo
    // gets 8 * 5 - 2 = 38 by 28, and a framed one 10 * 5 - 2 = 48 by 38. The result is cut at
    // zero, since a tiny font size would make the subtraction negative.
    const double w = (framed ? (cell.charWidth + 2) : cell.charWidth) * s / 2 - 2;
    const double h = framed ? s * (n + 1) - 2 : s * n - 2;
    return QRectF(centreX - w / 2, top, std::max(w, 0.0), std::max(h, 0.0));
}

// Free room a photo keeps below it.
double photoRoom(const PrintRow &row, double s)
{
    const int border = borderOf(row);
    // With s = 10 this is 10 for an unframed row and 14 for a framed one.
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
        // A charWidth of 10 at font size 8 gives 40, times the field's widthScale. The width comes
        // from the cell and not from the glyphs, so columns line up whatever text they hold.
        return m_cell.charWidth * style.fontSize / 2 * m_cell.field.widthScale;
    }

    // Each text piece takes the full cell width and each box character one font size. For ┃abc┃
    // with charWidth 6 and font size 10 that is 10 + 30 + 10 = 50.
    double width(const PrintDrawStyle &style) const
    {
        double w = 0;
        for (const PrintTextPiece &p : splitCellText(m_cell.value))
            w += p.box ? style.fontSize : textBoxWidth(style);
        return w;
    }

    // Draws the pieces one after another and answers how far it advanced, which the caller adds to
    // find the next cell. For the PDF the box characters only land in strokes and show once the
    // caller flushes; on screen TableChar paints them at once.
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
        // The flags count extra sizes: 0 draws at normal size, 1 at double.
        const double dw = double(f.width) + 1, dh = double(f.height) + 1;
        painter.setPen(m_selected ? style.selectedColor : style.textColor);

        if (f.style.value_or(QString()) == kRepeatStyle) {
            const FontCache::Entry &font = fonts.get(s, false);
            // An empty or zero-width text would lead to a division by zero below.
            const double tw = font.metrics.horizontalAdvance(text);
            if (tw <= 0)
                return;
            // A text 20 wide in a cell of charWidth 12 at font size 10 gets 60 / 20 = 3. The same
            // factor is used for the height, so the characters keep their proportions while they
            // fill the width.
            const double k = (m_cell.charWidth * s / 2) / tw;
            // The double flags scale the PDF's box; on screen they do not apply.
            const double sx = style.forPdf ? dw : 1, sy = style.forPdf ? dh : 1;
            // The box is made exactly as wide as the text and sits around the middle of the cell,
            // so the stretch spreads evenly to both sides.
            drawAlignedText(painter, font, text, QRectF(box.center().x() - tw / 2, box.top(), tw, box.height()), 1,
                            k * sx, k * sy, false);
            return;
        }
        // A photo takes the place of the text: the method returns before the value would be drawn.
        if (!m_cell.imageUrl.isEmpty()) {
            const QImage photo = printPicture(m_cell.pdfImage);
            // Placed at 0 just to learn the height. Photo and free room are then centred together,
            // so the photo sits above the row's middle by half that room: with a height of 28 and
            // a room of 10, the top is 19 above the centre.
            const QRectF probe = photoBox(m_cell, m_row, s, box.center().x(), 0);
            const double container = probe.height() + photoRoom(m_row, s);
            double top = box.center().y() - container / 2;
            if (!style.forPdf)
                top -= s / 2 - 1;
            const QRectF pbox = photoBox(m_cell, m_row, s, box.center().x(), top);
            // In the PDF the photo covers its box and loses what sticks out; on screen it is shown
            // whole.
            drawFitted(painter, photo, pbox, !style.forPdf, Qt::AlignHCenter);
            return;
        }
        const bool bold = f.weight == 1;
        const FontCache::Entry &font = fonts.get(s, bold);
        const QString shown = drawnText(text, align);
        const bool oneLine = f.wrap == 1;
        // Here wrap 1 means one line, of which the part before the first line break is drawn. In
        // labelText() below it is wrap 0 that means one line.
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
    // The sum of the weights has to be known before the first picture is placed. In a row 300
    // wide, weights of 1 and 2 give parts of 100 and 200. Cells with a weight of zero or less are
    // floating and take no share.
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
            // Moved on before anything is drawn, so a picture without usable bytes still keeps its
            // share and the next one stays in place.
            x += w;
            const int align = int(f.align.value_or(1));
            // Scaling happens around the aligned side, so a left-aligned picture stays at the left
            // edge of its part whatever its scale factors are.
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
        // Floating pictures are placed from the top left corner of the row and may overlap its
        // text and the other pictures.
        const QPointF at(box.left() + f.x.value_or(0), box.top() + f.y.value_or(0));
        const double h = double(f.height) * 0.6;
        if (qr) {
            PrintQr(f.value).paint(painter, QRectF(at, QSizeF(h, h)));
            continue;
        }
        const QImage image = printPicture(cell->pdfImage);
        if (image.isNull() || h <= 0)
            continue;
        // The height is given and the width follows the image: a height of 30 for a 200 by 100
        // image makes it 60 wide. The null test above keeps the division away from a zero image
        // height.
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
    // A page up to 110 wide gets the thicker rules, a wider one the thin ones. It matters to the
    // PDF alone, as the strokes drawn with this width are gathered only there.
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
    // No line width is set for the screen, because CellText gathers no strokes in this mode and
    // flush() returns at once.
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
    // Qt turns points into pixels with the device's dpi, and this undoes it. A size of 12 becomes
    // 9 points at 96 dpi, which is 12 pixels again, and stays 12 points at 72 dpi. Qt refuses
    // point sizes of zero or less, hence the lower bound of 0.1.
    f.setPointSizeF(std::max(size, 0.1) * 72.0 / (dpi > 0 ? dpi : 72));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// ---- Cell texts

bool isPrintBoxChar(QChar c)
{
    // The characters here must match the cases of boxStrokes(). One that is listed here but not
    // there would take up a square in the PDF and draw nothing in it.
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

// Cuts a value at its box characters: ┃ab┃ gives ┃, ab, ┃. A box piece holds exactly one
// character, which CellText::paint() relies on when it reads the first one; a text piece is never
// empty. Two box characters in a row produce no text piece between them, and an empty value gives
// an empty list.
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
    // Fonts and strokes live for this one cell. A caller with many cells pays for the fonts again
    // each time; paintPrintPage() shares one cache across the page.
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

// Decodes picture bytes through a small static cache. Missing or empty bytes give a null image,
// and so do bytes that cannot be decoded; that failure is cached too, so it is not tried again on
// each repaint.
QImage printPicture(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->isEmpty())
        return {};
    // The same bytes are drawn on every page that repeats their row: decoded once.
    static QList<std::pair<QByteArray, QImage>> cache;
    // Compares the address and size of the data, not its content, which makes a hit cheap even for
    // large pictures. It works because the cache holds its own QByteArray sharing that memory: the
    // address cannot be reused for other bytes while the entry lives. Equal bytes in another
    // buffer are decoded once more.
    for (const auto &[data, image] : cache)
        if (data.constData() == bytes->constData() && data.size() == bytes->size())
            return image;
    QImage image;
    image.loadFromData(*bytes);
    cache.append({*bytes, image});
    // At most 32 pictures are kept. The oldest entry leaves first, however often it was used.
    if (cache.size() > 32)
        cache.removeFirst();
    return image;
}

// ---- Rows and pages

namespace {

// Draws one row into box without flushing: strokes may still hold its rules on return, and the
// caller decides when they go out. Text cells follow each other from the left edge, picture cells
// are passed over here and drawn last by paintPictures(), so they lie on top.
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
            // On screen the row's image takes the full width and as much height as it needs, even
            // past the box. A 400 by 100 image in a box 200 wide is drawn 50 high from the top.
            // The PDF fits it inside the box instead.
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

// Adds up the heights given to the elements. vScale does not count here, as painting scales an
// element inside the height it already has.
double PrintPageRecord::contentHeight() const
{
    double h = 0;
    for (const PrintPageElement &e : elements)
        h += e.height;
    return h;
}

// The widest element sets the width; an empty page answers 0.
double PrintPageRecord::contentWidth() const
{
    double w = 0;
    for (const PrintPageElement &e : elements)
        w = std::max(w, e.width);
    return w;
}

// Paints the elements from top to bottom, sharing fonts and strokes among them, and adds the label
// in one corner. A null visible rectangle means that no element is skipped, otherwise elements
// well outside it are left out.
void paintPrintPage(QPainter &painter, const PrintPageRecord &page, const QRectF &content, const QString &label,
                    int corner, const PrintDrawStyle &style, const QRectF &visible)
{
    FontCache fonts(style, painter.device());
    Strokes strokes;
    double y = content.top();
    for (const PrintPageElement &e : page.elements) {
        const QRectF box(content.left(), y, e.width, e.height);
        // Advanced before the test below, so a skipped element still pushes the following ones
        // down.
        y += e.height;
        // Text and rules can reach past their row's box, as the lower arm of ┏ does, so two font
        // sizes of tolerance are kept. At font size 10 a row ending at 100 is skipped only when
        // the visible part starts below 120.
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
            // Moving to the centre and back makes the row stretch evenly up and down, so its
            // middle stays where the layout put it.
            painter.translate(-c);
            paintRowWith(painter, fonts, strokes, e.row, box, style);
            // The strokes of this row were gathered in its own coordinates and have to go out
            // before restore() takes the vertical scale away.
            strokes.flush(painter, style.lineWidth);
            painter.restore();
        } else {
            paintRowWith(painter, fonts, strokes, e.row, box, style);
        }
    }
    strokes.flush(painter, style.lineWidth);
    // Corners are numbered 1 top left, 2 top right, 3 bottom left and 4 bottom right; any other
    // number means no label.
    if (corner < 1 || corner > 4 || label.isEmpty())
        return;
    const FontCache::Entry &font = fonts.get(style.fontSize * 0.8, false);
    const double tw = font.metrics.horizontalAdvance(label);
    const double x = corner == 1 || corner == 3 ? content.left() : content.right() - tw;
    // drawText() takes a baseline, so the ascent is added at the top and the descent taken off at
    // the bottom. Either way the label stays within the height of the content area.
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
    // Qt no longer clears the background with this attribute, so paintEvent() must fill the whole
    // widget itself, which it does in white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setScale(1);
}

QSizeF PrintPageWidget::naturalSize() const
{
    // The size at scale 1, margins included. setScale() and paintEvent() both start from it, so
    // the widget and what is drawn in it stay in step.
    return {m_page.contentWidth() + m_page.margins.mLeft + m_page.margins.mRight,
            m_page.contentHeight() + m_page.margins.mTop + m_page.margins.mBottom};
}

void PrintPageWidget::setScale(double scale)
{
    // A scale of zero or less falls back to 1, since paintEvent() divides by it.
    m_scale = scale > 0 ? scale : 1;
    const QSizeF n = naturalSize();
    // Rounded up, so that the last fraction of a pixel of the page is not cut off.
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
    // The content area is the natural size less the margins, in unscaled units, because the
    // painter already carries the scale.
    const QRectF content(m.mLeft, m.mTop, n.width() - m.mLeft - m.mRight, n.height() - m.mTop - m.mBottom);
    // Only the rows that meet the repainted area: a long roll repaints what is in view.
    const QRectF dirty = event->rect();
    const QRectF visible(dirty.left() / m_scale, dirty.top() / m_scale, dirty.width() / m_scale,
                         dirty.height() / m_scale);
    paintPrintPage(painter, m_page, content, m_label, m_corner, m_style, visible);
    if (!m_last) {
        painter.setPen(QPen(QColor::fromRgba(0xFFA5A5A5), 0.6));
        // The pen is 0.6 thick and centred 0.3 above the lower edge, so the whole separator falls
        // inside this page.
        painter.drawLine(QPointF(0, n.height() - 0.3), QPointF(n.width(), n.height() - 0.3));
    }
}

// ---- Template editor row

PrintRowWidget::PrintRowWidget(PrintRow row, TapAction onTap, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_onTap(std::move(onTap)), m_style(PrintDrawStyle::screen())
{
    // The widget's size is settled once, here. Its height is the largest of the text line, the
    // height shared by weighted pictures, and the lower end of each floating picture, y plus
    // height.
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
        // The mouse passes through the picture to the row beneath, where cellAt() looks at the
        // text cells alone.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
}

// One font size, or two when the row asks for it or a text cell has its height flag set. One tall
// cell raises the whole line, so the others are centred in the same height.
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

// Full equality is tried first. The second comparison covers a field whose other values changed
// during layout; it needs colOrder to be set, so a field without one can match by equality alone.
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

// Lays the text cells out side by side and centres the group: cells of 240 in a widget 300 wide
// start at 30. Painting and hit testing both take their boxes from here, so a tap finds the cell
// that is seen at that spot. Picture cells are left out.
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
    // The boxes touch, and QRectF counts its edges as inside, so a point on the common edge goes
    // to the left cell. A point beside the cells or on a picture gives null.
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
            // The thumbnail's box includes half of the frame on each side. With s = 10, charWidth
            // 8 and 3 lines, an unframed photo gets 40 by 29 at the cell's left edge; a framed one
            // gets 50 by 39 and starts 5 further left and 5 higher.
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
            // Same rule as in paintPictures(): the code is scaled around its aligned side, so that
            // side does not move.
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
    // Only the left button picks a cell. Other buttons, and a row without an action, go to the
    // base class, which by default lets the parent have the event.
    if (event->button() != Qt::LeftButton || !m_onTap) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (const PrintCellPtr cell = cellAt(event->position()))
        m_onTap(cell);
}

// ---- Template image

namespace {

// Tells a stored picture from a local file by how the address begins. It is asked before the disk
// is, so an address such as goods/1.png is fetched even if a file of that name exists.
bool isStoredAddress(const QString &address)
{
    return address.startsWith(QLatin1String("template")) || address.startsWith(QLatin1String("sys")) ||
           address.startsWith(QLatin1String("goods")) || address.startsWith(QLatin1String("http"));
}

} // namespace

// Decides what an image control shows, and the order of the tests matters: given bytes win over
// the address, then come an empty address, a stored one, a local file, and last a file that is
// gone. For a stored address neither image nor message is set; the caller has to fetch it or show
// failedLoad().
TemplateImageSource templateImageSource(const QString &address, const std::optional<QByteArray> &bytes)
{
    TemplateImageSource source;
    const auto broken = [&source] {
        source.message = tt(QStringLiteral("图片已失效"));
        source.messageColor = QColor::fromRgba(kBrokenImageColor);
    };
    if (bytes && !bytes->isEmpty()) {
        source.image = printPicture(bytes);
    } else if (address.isEmpty()) {
        source.message = tt(QStringLiteral("无图片可显示"));
        source.messageColor = QColor::fromRgba(kNoImageColor);
    } else if (isStoredAddress(address)) {
        source.stored = true;
    } else if (QFileInfo::exists(address)) {
        if (!source.image.load(address))
            broken();
    } else {
        source.message = tt(QStringLiteral("原本地图片已丢失，要更换图片，请点左下角先删除，再新增"));
        source.messageColor = QColor::fromRgba(kBrokenImageColor);
    }
    return source;
}

TemplateImageSource TemplateImageSource::failedLoad()
{
    TemplateImageSource source;
    source.message = tt(QStringLiteral("图片已失效"));
    source.messageColor = QColor::fromRgba(kBrokenImageColor);
    return source;
}

PrtTemplateImage::PrtTemplateImage(QString address, double width, double height, std::optional<QByteArray> bytes,
                                   Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_address(std::move(address)), m_width(width), m_height(height), m_alignment(alignment)
{
    setFixedSize(int(std::ceil(std::max(width, 0.0))), int(std::ceil(std::max(height, 0.0))));
    TemplateImageSource source = templateImageSource(m_address, bytes);
    m_image = std::move(source.image);
    m_message = std::move(source.message);
    m_messageColor = source.messageColor;
    // The returned task is dropped. A QCoro task starts running at once and goes on without it,
    // and load() takes its address by value, so the text outlives this call.
    if (source.stored)
        load(m_address);
}

QCoro::Task<void> PrtTemplateImage::load(QString url)
{
    // The widget can be deleted while the request is under way. The guarded pointer turns null
    // then, and nothing of the object may be touched after the wait before it is tested.
    QPointer<PrtTemplateImage> self(this);
    const std::optional<QByteArray> bytes =
        co_await ImageUtils::getNetImageBytes(url, QStringLiteral("?imageMogr2/thumbnail/480x"));
    if (!self)
        co_return;
    QImage image;
    if (bytes)
        image.loadFromData(*bytes);
    // No answer and an answer that is no picture end the same way, with the message for a failed
    // picture.
    if (image.isNull()) {
        const TemplateImageSource failed = TemplateImageSource::failedLoad();
        self->m_message = failed.message;
        self->m_messageColor = failed.messageColor;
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
    // The exact size asked for, while the widget itself is rounded up to whole pixels.
    const QRectF box(0, 0, m_width, m_height);
    if (!m_image.isNull()) {
        drawFitted(painter, m_image, box, true, m_alignment);
        return;
    }
    // While a stored picture is being fetched there is neither image nor message, so the control
    // stays blank until load() calls update().
    if (m_message.isEmpty())
        return;
    QFont f;
    f.setFamilies({FontUtil::previewFamily()});
    f.setPixelSize(int(kImageMessageSize));
    painter.setFont(f);
    painter.setPen(m_messageColor);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_message);
}

// ---- Goods label elements

namespace {

// Colours and sizes of the label elements as printed.
constexpr QRgb kLabelTextColor = 0xFF333333;
constexpr QRgb kLabelSelectedTextColor = 0xFFFB7135;
constexpr QRgb kLabelHintColor = 0xFFA5A5A5;   // QR captions, refused barcode data
constexpr QRgb kLabelNoCodeColor = 0xFFFFE6EB; // "no barcode"
constexpr QRgb kLabelSelectLayer = 0x80FF9800; // orange at half opacity over a selected code or image
constexpr double kLabelFontMm = 2.74;          // text height at factor 1
constexpr double kLabelHintPx = 10;
constexpr double kLabelNoCodePx = 12;
constexpr double kDefaultBarMm = 28; // a barcode of width 0
// Texts are shaped at this pixel size and scaled to theirs, so that a layout does not depend on
// the device and sizes need not be whole pixels.
constexpr double kRefPx = 100;

// Without hinting the glyph widths grow in proportion to the size, so a text measured at 100
// pixels can be scaled down and still match its measured width.
QFont labelRefFont(const QString &family, bool bold)
{
    QFont f;
    f.setFamilies({family});
    f.setPixelSize(int(kRefPx));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// One line of text at px pixels, drawn centred horizontally in box (or as flags says) and
// vertically in the box's height.
void drawScaledLine(QPainter &painter, const QRectF &box, const QString &text, double px, QColor color,
                    const QString &family, bool bold = false)
{
    if (text.isEmpty() || px <= 0)
        return;
    const double k = px / kRefPx;
    const QFont font = labelRefFont(family, bold);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text) * k;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The position is worked out with the scaled width and height, before the painter is scaled. A
    // size of 9 pixels gives k = 0.09, so a text 1000 wide at the reference size takes 90.
    painter.translate(box.left() + (box.width() - w) / 2, box.top() + (box.height() - fm.height() * k) / 2);
    painter.scale(k, k);
    painter.drawText(QPointF(0, fm.ascent()), text);
    painter.restore();
}

// Uses the same font as drawScaledLine() with its default weight, so the room kept for a line fits
// the line drawn.
double scaledLineHeight(double px, const QString &family)
{
    return QFontMetricsF(labelRefFont(family, false)).height() * px / kRefPx;
}

// A short hint text at a whole pixel size, wrapped in box.
void drawHint(QPainter &painter, const QRectF &box, const QString &text, double px, QColor color,
              Qt::Alignment align = Qt::AlignCenter)
{
    QFont f;
    f.setFamilies({FontUtil::previewFamily()});
    f.setPixelSize(int(px));
    painter.save();
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(box, int(align) | Qt::TextWordWrap, text);
    painter.restore();
}

// Has to use the same font size and word wrap as drawHint(), or the reserved height would not fit
// the text. The height of 1e6 is just a limit no hint reaches. Without a width nothing can be
// wrapped, and the height of one line is answered.
double hintHeight(const QString &text, double width, double px)
{
    QFont f;
    f.setFamilies({FontUtil::previewFamily()});
    f.setPixelSize(int(px));
    const QFontMetricsF fm(f);
    if (width <= 0)
        return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text).height();
}

// ---- Codes

enum class CodeKind
{
    Qr,
    Code128,
    Ean13,
    Code39,
    Code93,
    UpcA,
    Itf
};

CodeKind barcodeKind(const std::optional<QString> &name)
{
    const QString n = name.value_or(QString());
    if (n == u"EAN13")
        return CodeKind::Ean13;
    if (n == u"39")
        return CodeKind::Code39;
    if (n == u"93")
        return CodeKind::Code93;
    if (n == u"UPCA")
        return CodeKind::UpcA;
    if (n == u"ITF")
        return CodeKind::Itf;
    return CodeKind::Code128; // "CODE128" and every name not known
}

// Code128 leaves the switch and is answered at the end, as is any value outside the enumeration.
// Without a default branch, compilers can warn about an enumerator that has no case.
ZXing::BarcodeFormat zxingFormat(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Qr:
        return ZXing::BarcodeFormat::QRCode;
    case CodeKind::Ean13:
        return ZXing::BarcodeFormat::EAN13;
    case CodeKind::Code39:
        return ZXing::BarcodeFormat::Code39;
    case CodeKind::Code93:
        return ZXing::BarcodeFormat::Code93;
    case CodeKind::UpcA:
        return ZXing::BarcodeFormat::UPCA;
    case CodeKind::Itf:
        return ZXing::BarcodeFormat::ITF;
    case CodeKind::Code128:
        break;
    }
    return ZXing::BarcodeFormat::Code128;
}

// A generated QR code, one pixel per module, scaled up without smoothing; small enough to keep
// many.
struct CodeImage
{
    QImage image;
};

// A linear code's modules, dark or light from left to right, or the writer's reason to refuse its
// data. The bars are laid out when drawn, on the device's own pixels.
struct CodeBars
{
    std::vector<bool> modules;
    QString error;
};

// Never throws for data the chosen kind cannot hold, such as letters in an EAN13. The writer's
// exception becomes a text in error, and callers test that text to choose between bars and a
// message.
CodeBars encodeBarcode(const QString &data, CodeKind kind)
{
    CodeBars out;
    try {
        ZXing::MultiFormatWriter writer(zxingFormat(kind));
        writer.setMargin(0);
        // A requested size of 0 by 0 makes the writer use its smallest size, one column per
        // module, and the margin of 0 leaves out the light zone at the sides. That is why a column
        // can be read directly as a module.
        const ZXing::BitMatrix matrix = writer.encode(data.toStdWString(), 0, 0);
        const int row = matrix.height() / 2;
        out.modules.reserve(size_t(matrix.width()));
        for (int x = 0; x < matrix.width(); ++x)
            out.modules.push_back(matrix.get(x, row));
    } catch (const std::exception &e) {
        out.modules.clear();
        out.error = QString::fromUtf8(e.what());
        // An empty reason would look like success to the caller, which tests error alone, so there
        // is always some text.
        if (out.error.isEmpty())
            out.error = QStringLiteral("invalid data");
    }
    return out;
}

CodeImage renderQr(const QString &data)
{
    CodeImage out;
    const PrintQr qr(data);
    // Data that makes no code gives a null image, which paintLabelField() leaves undrawn.
    if (!qr.isValid())
        return out;
    const int n = qr.size();
    out.image = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < n; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.image.scanLine(y));
        // Light modules are transparent, so the background shows through. Opaque black and full
        // transparency read the same with or without premultiplied alpha, so no conversion is
        // needed.
        for (int x = 0; x < n; ++x)
            line[x] = qr.dark(x, y) ? 0xFF000000 : 0x00000000;
    }
    return out;
}

// Generated codes by data (and kind): the cards of one label repeat the same codes, and a list is
// drawn again after every change of quantities.
const CodeImage &cachedQr(const QString &data)
{
    static QCache<QString, CodeImage> cache(8 * 1024); // cost in KiB
    if (const CodeImage *hit = cache.object(data))
        return *hit;
    CodeImage made = renderQr(data);
    // At 4 bytes per module, a code of 29 by 29 takes 3364 bytes and costs 3. The smallest codes
    // would round down, and the minimum of 1 keeps every entry counted.
    const qsizetype cost = std::max<qsizetype>(1, made.image.sizeInBytes() / 1024);
    // QCache deletes an object at once when its cost is above the limit, which would leave kept
    // dangling below. The reference answered in either case is good until the next call, since a
    // later insertion may evict the entry.
    if (cost > cache.maxCost()) {
        static CodeImage once; // too large to keep: drawn this once
        once = std::move(made);
        return once;
    }
    auto *kept = new CodeImage(std::move(made));
    cache.insert(data, kept, cost);
    return *kept;
}

const CodeBars &cachedBars(const QString &data, CodeKind kind)
{
    static QCache<QString, CodeBars> cache(4096); // codes; a code's modules are a few hundred bits
    // The kind comes first and is a plain number, so the first bar ends it without doubt, even
    // when the data contains a bar itself. The same data in two kinds gets two entries.
    const QString key = QString::number(int(kind)) + u'|' + data;
    if (const CodeBars *hit = cache.object(key))
        return *hit;
    // Refused data is cached with its error, so it is not encoded again at each repaint. As with
    // cachedQr(), the reference should be used before the next call.
    auto *kept = new CodeBars(encodeBarcode(data, kind));
    cache.insert(key, kept);
    return *kept;
}

void drawCode(QPainter &painter, const QRectF &box, const QImage &image)
{
    painter.save();
    // Smoothing would blur the edges between modules when one pixel per module is enlarged to the
    // box.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(box, image);
    painter.restore();
}

// A linear code's bars, laid out on the device's pixels: every module the same whole number of
// pixels, the largest that fits the box (at least one, so a code too long for its box runs past
// it on both sides), and the code centred in the box. A scanner reads a code by the ratios of its
// bar widths; bars stretched to the box would be of one or another pixel width at random.
void drawBars(QPainter &painter, const QRectF &box, const std::vector<bool> &modules)
{
    if (modules.empty())
        return;
    const QTransform toDevice = painter.deviceTransform();
    // A transform that flattens everything, such as a scale of 0, cannot be turned back, and
    // nothing would be visible anyway.
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (!invertible)
        return;
    const QRectF device = toDevice.mapRect(box);
    const auto count = qint64(modules.size());
    // 95 modules in 300 device pixels give 3.157, so 3 pixels each and 285 in all, with 7.5 left
    // over on each side before rounding. The 1e-9 keeps a width that is a hair below an exact
    // multiple from losing a whole pixel per module.
    const qint64 unit = std::max<qint64>(1, qint64(std::floor(device.width() / double(count) + 1e-9)));
    const qint64 left = std::llround(device.left() + (device.width() - double(unit * count)) / 2);
    const qint64 top = std::llround(device.top());
    const qint64 bottom = std::llround(device.bottom());
    if (bottom <= top)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (qint64 i = 0; i < count;) {
        if (!modules[size_t(i)]) {
            ++i;
            continue;
        }
        qint64 end = i;
        // Neighbouring dark modules become one rectangle, so no seam can appear inside a wide bar.
        while (end < count && modules[size_t(end)])
            ++end;
        // Whole device pixels, taken back to the painter's own coordinates.
        const QRectF bar(double(left + i * unit), double(top), double((end - i) * unit), double(bottom - top));
        painter.fillRect(toLogical.mapRect(bar), Qt::black);
        i = end;
    }
    painter.restore();
}

// ---- Text-like elements

// Lays out a text-like element and paints it when painter is given; answers the element's size.
QSizeF labelText(QPainter *painter, QPointF topLeft, const LabelTemplateDataFields &f, double scale, double width,
                 bool isSelect, const QString &data, double *textWidth)
{
    // At a scale of 10 the text is 27.4 high and k becomes 0.274. The factors wf and hf stretch it
    // on top of that, separately for width and height.
    const double px = kLabelFontMm * scale;
    const double wf = f.width, hf = f.height;
    // The box: the whole label, the label right of x, or none (the text's own width).
    std::optional<double> box;
    // With a width of 400, x = 5 and a scale of 10, a wrapping text gets 400 - 50 = 350. The
    // spaceBetween setting is tested first and gives the full 400 whatever wrap says.
    if (f.spaceBetween == 1)
        box = width;
    else if (f.wrap == 1)
        box = width - double(f.x) * scale;
    // A box or a stretch of nothing draws nothing.
    if (px <= 0 || wf <= 0 || hf <= 0 || (box && *box <= 0)) {
        if (textWidth)
            *textWidth = 0;
        return QSizeF(std::max(box.value_or(0), 0.0), 0);
    }
    const double k = px / kRefPx;
    // Laid out in the width that stays inside the box once stretched, so a widened text still
    // breaks (or stops) at the box's edge instead of running off the label.
    std::optional<double> room;
    // For a box of 350, k = 0.274 and a width factor of 2, the layout gets about 639 reference
    // units. Stretched back by 0.548, that fills the 350 again.
    if (box)
        room = *box / (k * wf);

    const QFont font = labelRefFont(FontUtil::previewFamily(), f.bold == 1);
    // A line break of the text starts a new line (of which one-line texts show the first).
    QString text = data;
    // QTextLayout does not break at a plain newline, but it does at the Unicode line separator.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(f.wrap == 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    QVarLengthArray<double, 8> natural;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Without wrapping, or without a box, the line gets a width no text reaches. The lower
        // bound of 1 keeps a very narrow box from asking for a width of nearly nothing.
        line.setLineWidth(f.wrap == 0 || !room ? 1e7 : std::max(*room, 1.0));
        natural.append(line.naturalTextWidth());
        if (f.wrap == 0)
            break;
    }
    layout.endLayout();
    double content = 0;
    for (double w : natural)
        content = std::max(content, w);
    // A one-line text longer than its box counts as wide as the box; the rest is cut off by the
    // clip set when painting.
    if (f.wrap == 0 && room)
        content = std::min(content, *room);
    // At least one line is counted, so an empty text still keeps the height of a line although
    // nothing is drawn.
    const int lines = std::max(int(natural.size()), 1);

    const double drawnW = content * k * wf;
    const double drawnH = lines * px * hf;
    if (textWidth)
        *textWidth = std::max(drawnW, 0.0);
    const double elementW = box ? std::max(*box, 0.0) : std::max(drawnW, 0.0);
    const QSizeF size(elementW, std::max(drawnH, 0.0));
    // Measuring ends here. The size was computed before the painter is looked at, so both uses of
    // the method get the same answer.
    if (!painter || drawnW <= 0 || drawnH <= 0)
        return size;

    // The text's place in its box: left, centred, or right for any other alignment.
    double left = 0;
    if (box)
        left = f.align == 0 ? 0 : (f.align == 1 ? (elementW - drawnW) / 2 : elementW - drawnW);
    painter->save();
    painter->translate(topLeft.x() + left, topLeft.y());
    painter->scale(k * wf, k * hf);
    painter->setPen(QColor::fromRgba(isSelect ? kLabelSelectedTextColor : kLabelTextColor));
    if (f.wrap == 0 && room)
        painter->setClipRect(QRectF(0, 0, content, lines * kRefPx));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double lineW = natural.value(i);
        // For a clipped text this may be negative: 800 units in a content of 600 start at -100
        // when centred, which cuts both ends equally, and at -200 for right alignment, which shows
        // the end.
        const double x = f.align == 0 ? 0 : (f.align == 1 ? (content - lineW) / 2 : content - lineW);
        // Lines stand one font size apart, each glyph box centred on its line.
        const double y = i * kRefPx + (kRefPx - line.height()) / 2;
        // draw() adds the line's own position to the point it is given, so that position is taken
        // off first and the line lands exactly at x, y.
        line.draw(painter, QPointF(x - line.x(), y - line.y()));
    }
    painter->restore();
    return size;
}

// The picture of an image element: its bytes first, else its stored key or local file. A stored
// picture not yet fetched shows as failed: the printing screens fetch every picture beforehand.
TemplateImageSource labelPicture(const LabelTemplateDataFields &f)
{
    TemplateImageSource source = templateImageSource(f.value, labelImageBytes(f));
    if (source.stored)
        return TemplateImageSource::failedLoad();
    return source;
}

// The width is given and the height follows the picture: 40 wide for a 200 by 100 image makes it
// 20 high.
QSizeF pictureSize(const TemplateImageSource &source, double w)
{
    if (w <= 0)
        return QSizeF(0, 0);
    if (!source.image.isNull() && source.image.width() > 0)
        return QSizeF(w, w * source.image.height() / source.image.width());
    return QSizeF(w, w); // room for the text that says why there is none
}

} // namespace

bool isLabelTextType(const std::optional<QString> &type)
{
    return type == u"text" || type == u"field" || type == u"total";
}

// Measures and, given a painter, also draws one label element; both take the same path so they
// cannot drift apart. The answer includes captions and texts under a code. textWidth, when given,
// receives the width of the text as drawn for text kinds and 0 for the others.
QSizeF paintLabelField(QPainter *painter, QPointF topLeft, const LabelTemplateDataFields &f, double scale, double width,
                       bool isSelect, const QString &data, bool showTitle, double *textWidth)
{
    if (isLabelTextType(f.type))
        return labelText(painter, topLeft, f, scale, width, isSelect, data, textWidth);
    if (textWidth)
        *textWidth = 0;

    QSizeF size(0, 0);
    if (f.type == u"qrcode") {
        const double side = std::max(f.width * scale, 0.0);
        // A negative width counts as 0 and then nothing is painted. The caption wraps within the
        // side of the code and adds its height below, so the element becomes taller but not wider.
        size = QSizeF(side, side);
        const bool caption = showTitle && !f.title.isEmpty();
        if (caption)
            size.rheight() += hintHeight(f.title, side, kLabelHintPx);
        if (painter && side > 0) {
            const QRectF box(topLeft, QSizeF(side, side));
            const CodeImage &code = cachedQr(data);
            if (!code.image.isNull())
                drawCode(*painter, box, code.image);
            if (caption)
                drawHint(*painter, QRectF(topLeft.x(), topLeft.y() + side, side, size.height() - side), f.title,
                         kLabelHintPx, QColor::fromRgba(kLabelHintColor), Qt::AlignHCenter | Qt::AlignTop);
        }
    } else if (f.type == u"image") {
        const TemplateImageSource source = labelPicture(f);
        size = pictureSize(source, f.width * scale);
        if (painter && !size.isEmpty()) {
            const QRectF box(topLeft, size);
            if (!source.image.isNull())
                drawFitted(*painter, source.image, box, true, Qt::AlignCenter);
            else
                drawHint(*painter, box, source.message, kImageMessageSize, source.messageColor);
        }
    } else if (f.type == u"barcode") {
        // A width of exactly 0 means the default width: at a scale of 10 the bars get 280. Other
        // widths are taken as they are.
        const double barW = (f.width == 0 ? kDefaultBarMm : f.width) * scale;
        const double barH = std::max(f.height * scale, 0.0);
        const QString family = FontUtil::previewFamily();
        if (data.isEmpty()) {
            size = QSizeF(std::max(barW, 0.0), barH);
            if (painter)
                drawHint(*painter, QRectF(topLeft, size), tt(QStringLiteral("货品无条码")), kLabelNoCodePx,
                         QColor::fromRgba(kLabelNoCodeColor));
        } else if (barW > 0) {
            const CodeBars &code = cachedBars(data, barcodeKind(f.exValue));
            if (!code.error.isEmpty()) {
                // The writer's reason stands in place of the bars, and the element grows when that
                // text needs more height than the bars would have had.
                size = QSizeF(barW, std::max(barH, hintHeight(code.error, barW, kLabelHintPx)));
                if (painter)
                    drawHint(*painter, QRectF(topLeft, size), code.error, kLabelHintPx,
                             QColor::fromRgba(kLabelHintColor));
            } else {
                // At a scale of 3.3 the text is 9 pixels high, at 6.6 it is 18, so it keeps its
                // proportion to the label.
                const double textPx = 9 * scale / 3.3;
                // For a barcode, bold set to 1 asks for the data in readable form below the bars;
                // the text itself is drawn in normal weight.
                const double textH = f.bold == 1 ? scaledLineHeight(textPx, family) : 0;
                size = QSizeF(barW, barH + textH);
                if (painter) {
                    if (barH > 0)
                        drawBars(*painter, QRectF(topLeft, QSizeF(barW, barH)), code.modules);
                    if (f.bold == 1)
                        drawScaledLine(*painter, QRectF(topLeft.x(), topLeft.y() + barH, barW, textH), data, textPx,
                                       QColor::fromRgba(kLabelTextColor), family);
                }
            }
        }
    } else {
        return QSizeF(0, 0); // a kind this renderer does not know: an empty box
    }
    // Painted last so that it lies over the finished element, including a caption. Text kinds
    // returned earlier and show their selection by the text colour.
    if (painter && isSelect && !size.isEmpty())
        painter->fillRect(QRectF(topLeft, size), QColor::fromRgba(kLabelSelectLayer));
    return size;
}

QSizeF labelElementSize(const LabelElementDraw &draw)
{
    return paintLabelField(nullptr, QPointF(), draw.field, draw.scale, draw.width, draw.isSelect, draw.data,
                           draw.showTitle);
}

void paintLabelElement(QPainter &painter, QPointF topLeft, const LabelElementDraw &draw)
{
    paintLabelField(&painter, topLeft, draw.field, draw.scale, draw.width, draw.isSelect, draw.data, draw.showTitle);
}

LabelPrtWidget::LabelPrtWidget(LabelElementDraw draw, std::function<void(double)> onMeasured, QWidget *parent)
    : QWidget(parent), m_draw(std::move(draw)), m_onMeasured(std::move(onMeasured))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // For a picture still to be fetched this is the square kept for a message; loadStored() sets
    // the final size later.
    const QSizeF size = labelElementSize(m_draw);
    setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (m_draw.field.type == u"image" && !labelImageBytes(m_draw.field) &&
        templateImageSource(m_draw.field.value, std::nullopt).stored) {
        // Set before the call, because the coroutine runs at once up to its first real wait. If it
        // finished without waiting, setting the flag afterwards would leave the widget blank for
        // good.
        m_loading = true;
        loadStored(m_draw.field.value);
    }
}

QCoro::Task<void> LabelPrtWidget::loadStored(QString address)
{
    QPointer<LabelPrtWidget> self(this);
    const std::optional<QByteArray> bytes =
        co_await ImageUtils::getNetImageBytes(address, QStringLiteral("?imageMogr2/thumbnail/480x"));
    if (!self)
        co_return;
    self->m_loading = false;
    // Only bytes that decode are put into the field. Otherwise the element keeps its stored
    // address without bytes, and labelPicture() shows the failure message.
    if (bytes && !printPicture(bytes).isNull())
        setLabelImageBytes(self->m_draw.field, bytes);
    // The picture's proportions are known only now, so the widget is measured again before it
    // repaints.
    const QSizeF size = labelElementSize(self->m_draw);
    self->setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    self->update();
}

QSize LabelPrtWidget::sizeHint() const
{
    return size();
}

void LabelPrtWidget::paintEvent(QPaintEvent *)
{
    // Stays blank during the fetch, since painting now would show the message for a failed
    // picture.
    if (m_loading)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintLabelElement(painter, QPointF(0, 0), m_draw);
}

void LabelPrtWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reports once per widget, at its first show, and only for text kinds, the ones that have a
    // text width. Later shows pass straight through.
    if (m_measured || !isLabelTextType(m_draw.field.type) || !m_onMeasured)
        return;
    m_measured = true;
    // Told after the frame, so that an owner that rebuilds on the news does not do it mid-show.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Measured when the queued call arrives. The widget is the context object of that
            // call, so Qt drops it if the widget is gone by then.
            double drawn = 0;
            paintLabelField(nullptr, QPointF(), m_draw.field, m_draw.scale, m_draw.width, m_draw.isSelect, m_draw.data,
                            m_draw.showTitle, &drawn);
            if (m_onMeasured)
                m_onMeasured(drawn);
        },
        Qt::QueuedConnection);
}
