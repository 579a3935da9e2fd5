#include "print/bluetooth_commands.h"

#include "print/tsc_command.h"
#include "util/translate.h"

#include <QPainter>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;
constexpr char kEnd[] = "\r\n";
// A 58 mm roll holds 32 columns of the 12 x 24 font.
constexpr int kLineColumns = 32;
// A picture goes out in bands, so that no one command asks more of the printer's buffer.
constexpr int kBandRows = 240;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(qsizetype(values.size()));
    for (const int v : values)
        out += char(v);
    return out;
}

int intOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (it->is_number_integer())
        return int(it->get<qint64>());
    if (it->is_number())
        return int(it->get<double>());
    return 0;
}

QString textOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

Error badLine(const QString &what)
{
    return Error{ttArgs(QStringLiteral("无法识别的打印数据：%s"), {what})};
}

Result<QImage> pictureOf(const Json &line)
{
    const QImage image = QImage::fromData(QByteArray::fromBase64(textOf(line, "content").toLatin1()));
    if (image.isNull())
        return badLine(QStringLiteral("image"));
    return image;
}

// --- ESC/POS ----------------------------------------------------------------------------------------

QByteArray escAlign(int align)
{
    return bytes({ESC, 'a', std::clamp(align, 0, 2)});
}

// GS ! n: the width factor in the high nibble, the height factor in the low one, each less one.
QByteArray escSize(int width, int height)
{
    return bytes({GS, '!', ((std::clamp(width, 1, 8) - 1) << 4) | (std::clamp(height, 1, 8) - 1)});
}

QByteArray escStyle(int weight, int underline, int width, int height)
{
    return bytes({ESC, 'E', weight ? 1 : 0}) + bytes({ESC, '-', std::clamp(underline, 0, 2)}) + escSize(width, height);
}

QByteArray escFeed(int lines)
{
    return lines > 0 ? bytes({ESC, 'd', std::min(lines, 255)}) : QByteArray();
}

// GS V 66 0: feeds the paper to the cutter and cuts it, leaving a point uncut.
QByteArray escCut()
{
    return bytes({GS, 'V', 66, 0});
}

// ESC p 0 25 250: a pulse on the drawer's first pin, on for 50 ms and off for 500 ms.
QByteArray escDrawer()
{
    return bytes({ESC, 'p', 0, 25, 250});
}

// GS v 0 0 xL xH yL yH: a raster of rows of whole bytes, the leftmost dot in the top bit, a set
// bit printed.
QByteArray escRaster(const QImage &grey)
{
    const int rowBytes = (grey.width() + 7) / 8;
    QByteArray out;
    for (int top = 0; top < grey.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, grey.height() - top);
        out += bytes({GS, 'v', '0', 0, rowBytes & 0xFF, rowBytes >> 8, rows & 0xFF, rows >> 8});
        const qsizetype start = out.size();
        out.append(qsizetype(rowBytes) * rows, char(0));
        char *raster = out.data() + start;
        for (int y = 0; y < rows; ++y) {
            const uchar *line = grey.constScanLine(top + y);
            char *row = raster + qsizetype(y) * rowBytes;
            for (int x = 0; x < grey.width(); ++x)
                if (line[x] < 128)
                    row[x / 8] = char(uchar(row[x / 8]) | (0x80u >> (x % 8)));
        }
    }
    return out;
}

struct Cell
{
    QString text;
    int align = 0;
    int weight = 0;
    int underline = 0;
    int width = 1;
    int height = 1;
};

// One printed line of cells: a single cell aligned by the printer, several in equal columns, each
// aligned in its own with blanks of its size.
QByteArray escTextLine(const QList<Cell> &cells)
{
    QByteArray out;
    if (cells.size() == 1) {
        const Cell &c = cells.first();
        out += escAlign(c.align) + escStyle(c.weight, c.underline, c.width, c.height) + printerText(c.text);
    } else {
        out += escAlign(0);
        const int share = kLineColumns / int(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const Cell &c = cells[i];
            const int factor = std::clamp(c.width, 1, 8);
            const int columns = i + 1 < cells.size() ? share : kLineColumns - share * int(cells.size() - 1);
            const int blanks = std::max(0, (columns - printerColumns(c.text) * factor) / factor);
            const int before = c.align == 2 ? blanks : c.align == 1 ? blanks / 2 : 0;
            out += escStyle(c.weight, c.underline, c.width, c.height);
            out += QByteArray(before, ' ') + printerText(c.text) + QByteArray(blanks - before, ' ');
        }
    }
    out += escStyle(0, 0, 1, 1) + LF;
    return out;
}

QByteArray escRule()
{
    return escAlign(0) + escStyle(0, 0, 1, 1) + QByteArray(kLineColumns, '-') + LF;
}

// --- TSC --------------------------------------------------------------------------------------------

// A text between the double quotes of a TSC command: a quote is written \["], a line break
// becomes a blank.
QByteArray tscQuoted(const QByteArray &text)
{
    QByteArray out = text;
    out.replace('\r', ' ').replace('\n', ' ');
    out.replace("\"", "\\[\"]");
    return '"' + out + '"';
}

// The TSC names of the label editor's barcode kinds; an unknown one prints as Code 128.
QByteArray tscBarcodeKind(const QString &kind)
{
    if (kind == u"EAN13")
        return "EAN13";
    if (kind == u"39")
        return "39";
    if (kind == u"93")
        return "93";
    if (kind == u"UPCA")
        return "UPCA";
    if (kind == u"ITF")
        return "25";
    return "128";
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

} // namespace

QByteArray printerText(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("GB18030", &status), &ucnv_close);
    if (U_FAILURE(status) || text.isEmpty())
        return text.toLatin1();
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source, int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return text.toLatin1();
    status = U_ZERO_ERROR;
    QByteArray out(needed, Qt::Uninitialized);
    ucnv_fromUChars(converter.get(), out.data(), needed, source, int32_t(text.size()), &status);
    return U_FAILURE(status) ? text.toLatin1() : out;
}

int printerColumns(const QString &text)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() > 255 ? 2 : 1;
    return columns;
}

QImage printerPicture(const QImage &picture, int width, int height)
{
    QImage source = picture;
    if (width > 0 && height > 0 && source.size() != QSize(width, height))
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (width > 0 && height <= 0 && source.width() != width)
        source = source.scaledToWidth(width, Qt::SmoothTransformation);
    // Clear parts of a picture are paper, not ink.
    QImage onWhite(source.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter p(&onWhite);
    p.drawImage(0, 0, source);
    p.end();
    return onWhite.convertToFormat(QImage::Format_Grayscale8);
}

Result<QByteArray> escPosReceipt(const Json &settings, const QList<Json> &lines)
{
    // ESC @ resets the printer; FS & takes the texts as double-byte Chinese characters.
    QByteArray out = bytes({ESC, '@', FS, '&'});
    out += escFeed(intOf(settings, "iniFeedLines"));
    QList<Cell> cells;
    const auto endLine = [&] {
        if (cells.isEmpty())
            return;
        out += escTextLine(cells);
        cells.clear();
    };
    for (const Json &line : lines) {
        const QString type = textOf(line, "type");
        if (type == u"text") {
            cells << Cell{textOf(line, "content"),  intOf(line, "align"), intOf(line, "weight"),
                          intOf(line, "underline"), intOf(line, "width"), intOf(line, "height")};
            if (intOf(line, "linefeed"))
                endLine();
            continue;
        }
        endLine();
        if (type == u"image") {
            const Result<QImage> picture = pictureOf(line);
            if (!picture)
                return picture.error();
            // The raster itself moves the paper on: no line feed after it.
            out += escAlign(intOf(line, "align")) + escRaster(printerPicture(*picture, intOf(line, "width")));
        } else if (type == u"startTableLine" || type == u"endTableLine") {
            out += escRule();
        } else if (type == u"line") {
            out += LF;
        } else if (type == u"cutPaper") {
            out += escCut();
        } else {
            return badLine(type);
        }
    }
    endLine();
    out += escFeed(intOf(settings, "endFeedLines"));
    if (intOf(settings, "cutPaper"))
        out += escCut();
    if (intOf(settings, "openTill"))
        out += escDrawer();
    return out;
}

Result<QByteArray> tscLabelJob(const Json &config, const QList<Json> &lines)
{
    const int width = intOf(config, "width");
    const int height = intOf(config, "height");
    if (width <= 0 || height <= 0)
        return badLine(QStringLiteral("width, height"));
    QByteArray out = tscHeader(width, height, std::max(0, intOf(config, "gap")));
    bool open = false; // lines since the last copy line
    for (const Json &line : lines) {
        const QString type = textOf(line, "type");
        const QByteArray at = number(intOf(line, "x")) + ',' + number(intOf(line, "y")) + ',';
        if (type == u"text") {
            // TSS24.BF2: the printers' 24-dot Simplified Chinese font, with Latin letters.
            out += "TEXT " + at + "\"TSS24.BF2\",0," + number(std::clamp(intOf(line, "width"), 1, 10)) + ',' +
                   number(std::clamp(intOf(line, "height"), 1, 10)) + ',' +
                   tscQuoted(printerText(textOf(line, "content"))) + kEnd;
        } else if (type == u"barcode") {
            const QByteArray kind = tscBarcodeKind(textOf(line, "barcodeType"));
            const int narrow = std::max(1, intOf(line, "width"));
            // Code 39 and interleaved 2 of 5 have wide bars twice the narrow ones; the others one width.
            const int wide = kind == "39" || kind == "25" ? narrow * 2 : narrow;
            out += "BARCODE " + at + '"' + kind + "\"," + number(std::max(1, intOf(line, "height"))) + ',' +
                   number(intOf(line, "weight") ? 1 : 0) + ",0," + number(narrow) + ',' + number(wide) + ',' +
                   tscQuoted(textOf(line, "content").toUtf8()) + kEnd;
        } else if (type == u"qrcode") {
            // Error correction M, automatic encoding, no rotation; the cell width in dots.
            out += "QRCODE " + at + "M," + number(std::clamp(intOf(line, "width"), 1, 10)) + ",A,0," +
                   tscQuoted(textOf(line, "content").toUtf8()) + kEnd;
        } else if (type == u"image") {
            const Result<QImage> picture = pictureOf(line);
            if (!picture)
                return picture.error();
            out += tscBitmap(printerPicture(*picture, intOf(line, "width"), intOf(line, "height")), intOf(line, "x"),
                             intOf(line, "y"));
        } else if (type == u"copy") {
            const int copies = intOf(line, "size");
            out += copies > 0 ? tscPrint(copies) : QByteArray("CLS") + kEnd;
            open = false;
            continue;
        } else {
            return badLine(type);
        }
        open = true;
    }
    // A label without its copy line would never print: the job is wrong, not short.
    if (open)
        return badLine(QStringLiteral("copy"));
    return out;
}
