/*
 * Builds an .xlsx workbook from rows of typed cells and saves it where the user chooses. The
 * callers at the end (reports, the bill import template, the list of refused import rows) only
 * shape rows and hand them to exportExcelFile, which has writeWorkbook encode them into a
 * temporary file and then asks for the target. Inside writeWorkbook the order is fixed: styles are
 * numbered before the sheet refers to them, and the shared strings part follows the sheet because
 * writing the cells is what collects the texts. Failures travel as Result values up to
 * exportExcelFile, which shows them as a toast.
 */
#include "model/excel_model.h"

#include "model/firm.h"

#include "util/pub_function.h"
#include "util/real_text.h"
#include "util/session.h"
#include "util/single_file_name.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "util/ui_seam.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

// The workbook is written part by part into a zip through QuaZip. The packaged spreadsheet
// writer library cannot share a process with QuaZip: both export the zip functions under the same
// names with different arguments, so one of them always calls the other's and crashes.
namespace {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Namespace of the r:id attribute in the workbook part; the .rels parts themselves use the package
// namespace below, and the two cannot be swapped.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Zero-based column index to sheet letters: 0 gives A, 25 gives Z, 26 gives AA.
QString columnName(qsizetype index)
{
    QString name;
    // Letters have no zero digit, so one is taken off before each division. Index 27 starts at n =
    // 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A in front, so AB.
    for (qsizetype n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + int((n - 1) % 26)));
    return name;
}

QString numberText(double value)
{
    QString text = realToQString(value);
    // Only a bare ".0" goes, so "11.0" becomes "11" while "10.05" keeps its digits.
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

// Writes the value as numberText does (the shortest digits that read back as the value, in plain
// notation, without a trailing ".0") and answers the end; at most 64 characters.
char *writeNumber(char *out, double value)
{
    const double mag = std::fabs(value);
    // Within these bounds plain notation stays short, about two dozen characters, and can go
    // straight into the caller's buffer. Other magnitudes take the slower way through a QString.
    // The sheet writer filters out NaN and infinities before it calls this.
    if (value == 0 || (mag >= 1e-6 && mag < 1e21))
        return std::to_chars(out, out + 64, value, std::chars_format::fixed).ptr;
    const QByteArray text = numberText(value).toLatin1();
    std::memcpy(out, text.constData(), size_t(text.size()));
    return out + text.size();
}

// The shared strings of a sheet in order of first use, found again by a cheap hash: the sheet
// looks up every text cell, so this lookup is the costliest step beside deflating.
class SharedStrings
{
public:
    // A text's position here is the number its cells carry in the sheet, so entries are only
    // appended, never moved or removed.
    QStringList texts;

    // Open addressing with linear probing: the search starts at the slot the hash selects and
    // walks on until it meets the text or an empty slot, which is where a new text is entered.
    int indexOf(const QString &text)
    {
        const quint64 h = hash(text);
        // The mask replaces a modulo and is right only while the slot count is a power of two:
        // 1024 at the start, doubled by grow().
        size_t i = size_t(h) & (m_slots.size() - 1);
        // The walk ends because at least half of the slots are empty (-1) whenever a lookup
        // begins.
        for (; m_slots[i] >= 0; i = (i + 1) & (m_slots.size() - 1)) {
            const int index = m_slots[i];
            // The stored hash is compared first, so the texts themselves are compared only when
            // the full 64 bits agree.
            if (m_hashes[size_t(index)] == h && texts[index] == text)
                return index;
        }
        const int index = int(texts.size());
        texts << text;
        m_hashes.push_back(h);
        m_slots[i] = index;
        // Keeps the table at most half full, which keeps the probe runs short. With 1024 slots the
        // 513th text (1026 > 1024) triggers the doubling.
        if (texts.size() * 2 > qsizetype(m_slots.size()))
            grow();
        return index;
    }

private:
    // FNV-1a over the UTF-16 units.
    static quint64 hash(QStringView text)
    {
        quint64 h = 14695981039346656037ULL;
        for (const QChar c : text) {
            h ^= c.unicode();
            h *= 1099511628211ULL;
        }
        // The multiplication carries only upwards, so the low bits would never see the higher bits
        // of the units. Since the slot is taken from the low bits, the upper part is folded down
        // into them.
        return h ^ (h >> 29);
    }
    // Doubles the slots and enters each text again by its stored hash. The texts are known to be
    // distinct, so no comparison is needed, and their indexes stay as they were, so numbers
    // already written to the sheet remain valid.
    void grow()
    {
        std::vector<qint32> table(m_slots.size() * 2, -1);
        for (size_t index = 0; index < m_hashes.size(); ++index) {
            size_t i = size_t(m_hashes[index]) & (table.size() - 1);
            while (table[i] >= 0)
                i = (i + 1) & (table.size() - 1);
            table[i] = qint32(index);
        }
        m_slots = std::move(table);
    }

    // Each slot holds an index into texts, or -1 when empty.
    std::vector<qint32> m_slots = std::vector<qint32>(1024, -1);
    // The hash of texts[i] at the same i; both lists must grow together.
    std::vector<quint64> m_hashes;
};

// An empty string counts as a value; only std::monostate does not. A row of one empty QString
// therefore makes a sheet row, while a row without cells does not. Style numbering and sheet
// writing both ask this, so they agree on which rows exist.
bool holdsValues(const ExcelRow &row)
{
    for (const ExcelCell &cell : row) {
        if (!std::holds_alternative<std::monostate>(cell))
            return true;
    }
    return false;
}

// The normalised form of a cell style. Equality decides whether two rows share one style, so the
// default size and the spelling of the colour are settled before a key is built.
struct StyleKey
{
    bool bold;
    double size;
    QString color;
    bool operator==(const StyleKey &) const = default;
};

// Frames one XML part: the constructor writes the declaration and the destructor ends the
// document. Parts are built in a block of their own so that the writer is finished before their
// bytes are used.
class PartWriter
{
public:
    explicit PartWriter(QByteArray &out) : x(&out) { x.writeStartDocument(QStringLiteral("1.0"), true); }
    ~PartWriter() { x.writeEndDocument(); }
    QXmlStreamWriter x;
};

// Adds one complete part as a zip entry. The zip takes one open entry at a time, so the entry is
// closed on the failed write as well.
Result<void> addPart(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return Error{QStringLiteral("cannot add %1 (%2)").arg(name).arg(file.getZipError())};
    if (file.write(bytes) != bytes.size()) {
        file.close();
        return Error{QStringLiteral("cannot write %1").arg(name)};
    }
    file.close();
    // Closing flushes the remaining deflated data and completes the entry, so some errors show
    // only now, after a write that seemed complete.
    if (file.getZipError() != 0)
        return Error{QStringLiteral("cannot write %1 (%2)").arg(name).arg(file.getZipError())};
    return {};
}

} // namespace

// Writes rows as the single sheet of a new workbook at path. The keys of rowStyle are indexes into
// rows, not sheet row numbers. On failure the error is returned and whatever was already written
// stays at path, so the caller should give it a path it can throw away.
Result<void> ExcelModel::writeWorkbook(const QString &path, const QList<ExcelRow> &rows, const ExcelRowStyles &rowStyle)
{
    // Styles in order of first use; index 0 is the workbook default.
    QList<StyleKey> styles;
    // Answers the style's number in the cellXfs list, entering it on first use. Numbers start at 1
    // because 0 is the default: the first style gets 1, and a later equal one gets 1 again.
    const auto styleIndex = [&styles](const ExcelCellStyle &s) {
        StyleKey key{s.bold, s.fontSize.value_or(11.0), QString()};
        bool ok = false;
        const uint argb = s.fontColor.toUInt(&ok, 16);
        // Colours are read as hexadecimal and written back as eight upper-case digits, so
        // "ff1a2b3c" and "FF1A2B3C" become one style. A text that is empty or not a hexadecimal
        // number leaves the style without a colour.
        if (ok && !s.fontColor.isEmpty())
            key.color = QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
        const qsizetype found = styles.indexOf(key);
        if (found >= 0)
            return int(found) + 1;
        styles.append(key);
        return int(styles.size());
    };

    QByteArray workbook;
    {
        PartWriter w(workbook);
        QXmlStreamWriter &x = w.x;
        x.writeStartElement(QStringLiteral("workbook"));
        x.writeDefaultNamespace(kMainNs);
        x.writeNamespace(kRelNs, QStringLiteral("r"));
        x.writeStartElement(QStringLiteral("sheets"));
        // An empty element stays open for attributes until the next element is written, so its
        // attributes must follow it directly.
        x.writeEmptyElement(QStringLiteral("sheet"));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Sheet1"));
        x.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        // Must name the sheet's entry in the workbook relations below; they are numbered in list
        // order, so the worksheet has to stay first there.
        x.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId1"));
        x.writeEndElement();
        x.writeEndElement();
    }

    // Builds a .rels part from pairs of type and target, numbering them rId1, rId2 and so on in
    // the order given.
    const auto relations = [](const QList<std::pair<QString, QString>> &targets) {
        QByteArray out;
        PartWriter w(out);
        QXmlStreamWriter &x = w.x;
        x.writeStartElement(QStringLiteral("Relationships"));
        x.writeDefaultNamespace(kPackageRelNs);
        int id = 0;
        for (const auto &[type, target] : targets) {
            x.writeEmptyElement(QStringLiteral("Relationship"));
            x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
            x.writeAttribute(QStringLiteral("Type"), type);
            x.writeAttribute(QStringLiteral("Target"), target);
        }
        x.writeEndElement();
        return out;
    };
    const QString docRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    const QByteArray rootRels =
        relations({{docRel + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}});
    // Targets are relative to the folder of the workbook part, so "styles.xml" here means
    // xl/styles.xml in the zip.
    const QByteArray bookRels =
        relations({{docRel + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                   {docRel + QStringLiteral("styles"), QStringLiteral("styles.xml")},
                   {docRel + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml")}});

    QByteArray types;
    {
        PartWriter w(types);
        QXmlStreamWriter &x = w.x;
        x.writeStartElement(QStringLiteral("Types"));
        x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        x.writeEmptyElement(QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        x.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        x.writeEmptyElement(QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        x.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const QString ml = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
        // The workbook's own parts are .xml files, for which the default above gives only a
        // general type, so each needs its specific type here. Part names begin with a slash,
        // unlike the names of the zip entries. A further part needs an entry here, a relation and
        // an addPart call.
        for (const auto &[part, kind] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("/xl/workbook.xml"), QStringLiteral("sheet.main+xml")},
                 {QStringLiteral("/xl/worksheets/sheet1.xml"), QStringLiteral("worksheet+xml")},
                 {QStringLiteral("/xl/styles.xml"), QStringLiteral("styles+xml")},
                 {QStringLiteral("/xl/sharedStrings.xml"), QStringLiteral("sharedStrings+xml")}}) {
            x.writeEmptyElement(QStringLiteral("Override"));
            x.writeAttribute(QStringLiteral("PartName"), part);
            x.writeAttribute(QStringLiteral("ContentType"), ml + kind);
        }
        x.writeEndElement();
    }

    // The sheet is by far the largest part. It is written by hand, byte by byte as the stream
    // writer would, and handed to the zip in slices as it grows, so that building it costs little
    // beside deflating it and no copy of the whole sheet is ever held.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return Error{QStringLiteral("cannot create the workbook (%1)").arg(zip.getZipError())};
    // Closes the zip and passes the first error on unchanged.
    const auto fail = [&zip](Result<void> failed) {
        zip.close();
        return failed;
    };
    for (const auto &[name, bytes] :
         QList<std::pair<QString, QByteArray>>{{QStringLiteral("[Content_Types].xml"), types},
                                               {QStringLiteral("_rels/.rels"), rootRels},
                                               {QStringLiteral("xl/workbook.xml"), workbook},
                                               {QStringLiteral("xl/_rels/workbook.xml.rels"), bookRels}}) {
        if (Result<void> added = addPart(zip, name, bytes); !added)
            return fail(added);
    }

    // Styles are numbered by first use, in row order.
    std::vector<int> styleOfRow(size_t(rows.size()), 0);
    for (auto it = rowStyle.begin(); it != rowStyle.end(); ++it) {
        // Keys outside the list and rows that make no sheet row are passed over, so they add no
        // unused style. Rows not named in rowStyle keep 0, the default.
        if (it.key() >= 0 && it.key() < rows.size() && holdsValues(rows[it.key()]))
            styleOfRow[size_t(it.key())] = styleIndex(*it);
    }

    SharedStrings sharedStrings;
    // A view of a list that is still empty here; it fills as cells are written and is complete
    // only after the sheet loop.
    const QStringList &shared = sharedStrings.texts;
    {
        const QString sheetName = QStringLiteral("xl/worksheets/sheet1.xml");
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(sheetName)))
            return fail(Error{QStringLiteral("cannot add %1 (%2)").arg(sheetName).arg(file.getZipError())});
        qsizetype widest = 0;
        for (const ExcelRow &row : rows)
            widest = std::max(widest, row.size());
        std::vector<QByteArray> columnNames;
        columnNames.reserve(size_t(widest));
        // Named once per column instead of once per cell.
        for (qsizetype c = 0; c < widest; ++c)
            columnNames.push_back(columnName(c).toLatin1());

        // Written through a pointer into a slice with room for the longest row; a full slice goes
        // to the zip.
        constexpr qsizetype kSlice = 1 << 18;
        constexpr qsizetype kCellRoom = 128; // the longest cell: reference, style, type, number
        // The slice is checked for fullness only after a whole row, so beyond kSlice it needs room
        // for one more row. The fixed 64 covers the row's own tags with its number (at most 26
        // characters) and the sheet's closing text (25). Cell texts never enter the slice, only
        // their index does, so their length does not matter.
        const qsizetype rowRoom = 64 + widest * kCellRoom;
        QByteArray slice(kSlice + rowRoom, Qt::Uninitialized);
        // These pointers hold as long as slice is not resized or detached, so nothing else may
        // modify it during the loop.
        char *const begin = slice.data();
        char *out = begin;
        bool written = true;
        // Hands over what has gathered and starts again at the front. After the first failed write
        // nothing more goes to the zip; the loop runs on and the failure is reported once the
        // entry is closed.
        const auto flush = [&] {
            if (written && file.write(begin, out - begin) != out - begin)
                written = false;
            out = begin;
        };
        // Copies without a bounds check and relies on rowRoom. Whoever adds attributes or tags to
        // a cell or row must check that the room still covers them.
        const auto put = [&out](const char *text, qsizetype len) {
            std::memcpy(out, text, size_t(len));
            out += len;
        };
// Takes the length from the literal's array size, less the terminating null; with a pointer it
// would yield the pointer's size instead.
#define ERP_PUT(literal) put(literal, qsizetype(sizeof(literal) - 1))
        const QByteArray prologue =
            QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")") +
            kMainNs.toLatin1() + QByteArrayLiteral(R"("><sheetData>)");
        put(prologue.constData(), prologue.size());
        char rowDigits[24];
        int sheetRow = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ExcelRow &row = rows[i];
            if (!holdsValues(row))
                continue; // a row without values makes no sheet row
            // Counts rows written, not rows given, so skipped rows leave no gap: with values in
            // rows 0 and 2 only, row 2 of the list becomes sheet row 2. The style is still looked
            // up by the list index i.
            ++sheetRow;
            const int s = styleOfRow[size_t(i)];
            // The digits serve the row tag and the reference of each cell in it, as in "B7".
            const qsizetype rowLen = std::to_chars(rowDigits, rowDigits + sizeof rowDigits, sheetRow).ptr - rowDigits;
            ERP_PUT(R"(<row r=")");
            put(rowDigits, rowLen);
            ERP_PUT(R"(">)");
            for (qsizetype c = 0; c < row.size(); ++c) {
                const ExcelCell &cell = row[c];
                const bool absent = std::holds_alternative<std::monostate>(cell);
                // An absent cell may be left out because every written cell names its own column.
                // In a styled row it is still written, empty, so that the style covers it too.
                if (absent && s == 0)
                    continue;
                ERP_PUT(R"(<c r=")");
                const QByteArray &name = columnNames[size_t(c)];
                put(name.constData(), name.size());
                put(rowDigits, rowLen);
                *out++ = '"';
                if (s != 0) {
                    ERP_PUT(R"( s=")");
                    out = std::to_chars(out, out + 24, s).ptr;
                    *out++ = '"';
                }
                if (const auto *text = std::get_if<QString>(&cell)) {
                    // Type "s" marks the value as an index into the shared strings. This call also
                    // collects the text, which is why the strings part can only be built after the
                    // loop.
                    ERP_PUT(R"( t="s"><v>)");
                    out = std::to_chars(out, out + 24, sharedStrings.indexOf(*text)).ptr;
                    ERP_PUT("</v></c>");
                } else if (const auto *integer = std::get_if<qint64>(&cell)) {
                    ERP_PUT("><v>");
                    out = std::to_chars(out, out + 24, *integer).ptr;
                    ERP_PUT("</v></c>");
                } else if (const auto *real = std::get_if<double>(&cell)) {
                    // The format has no number for NaN or infinity, so such a cell is written
                    // empty, keeping its style.
                    if (std::isfinite(*real)) {
                        ERP_PUT("><v>");
                        out = writeNumber(out, *real);
                        ERP_PUT("</v></c>");
                    } else {
                        ERP_PUT("/>");
                    }
                } else if (const auto *truth = std::get_if<bool>(&cell)) {
                    if (*truth)
                        ERP_PUT(R"( t="b"><v>1</v></c>)");
                    else
                        ERP_PUT(R"( t="b"><v>0</v></c>)");
                } else {
                    // An absent cell of a styled row: style only, no value.
                    ERP_PUT("/>");
                }
            }
            ERP_PUT("</row>");
            if (out - begin >= kSlice)
                flush();
        }
        ERP_PUT("</sheetData></worksheet>\n");
#undef ERP_PUT
        // Sends the last slice, which did not reach kSlice; it has to happen before the entry is
        // closed.
        flush();
        file.close();
        if (!written || file.getZipError() != 0)
            return fail(Error{QStringLiteral("cannot write %1 (%2)").arg(sheetName).arg(file.getZipError())});
    }

    QByteArray strings;
    {
        PartWriter w(strings);
        QXmlStreamWriter &x = w.x;
        x.writeStartElement(QStringLiteral("sst"));
        x.writeDefaultNamespace(kMainNs);
        x.writeAttribute(QStringLiteral("count"), QString::number(shared.size()));
        x.writeAttribute(QStringLiteral("uniqueCount"), QString::number(shared.size()));
        for (const QString &text : shared) {
            x.writeStartElement(QStringLiteral("si"));
            x.writeStartElement(QStringLiteral("t"));
            // Readers may drop white space at the ends of a text unless the element asks to keep
            // it. " A1" gets the attribute, "A 1" does not need it.
            if (text != text.trimmed())
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x.writeCharacters(text);
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }

    QByteArray styleXml;
    {
        PartWriter w(styleXml);
        QXmlStreamWriter &x = w.x;
        x.writeStartElement(QStringLiteral("styleSheet"));
        x.writeDefaultNamespace(kMainNs);
        // Writes one font; the children keep the order b, sz, color, name.
        const auto font = [&x](const StyleKey &k) {
            x.writeStartElement(QStringLiteral("font"));
            if (k.bold)
                x.writeEmptyElement(QStringLiteral("b"));
            x.writeEmptyElement(QStringLiteral("sz"));
            x.writeAttribute(QStringLiteral("val"), numberText(k.size));
            if (!k.color.isEmpty()) {
                x.writeEmptyElement(QStringLiteral("color"));
                x.writeAttribute(QStringLiteral("rgb"), k.color);
            }
            x.writeEmptyElement(QStringLiteral("name"));
            x.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
            x.writeEndElement();
        };
        x.writeStartElement(QStringLiteral("fonts"));
        x.writeAttribute(QStringLiteral("count"), QString::number(styles.size() + 1));
        // Font 0 is the default, so the font of styles[i] gets number i + 1, the same number
        // styleIndex answered for it.
        font(StyleKey{false, 11.0, QString()});
        for (const StyleKey &k : styles)
            font(k);
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("fills"));
        // Spreadsheet programs reserve the first two fills for "none" and "gray125", so both are
        // written although the cell formats below use only fill 0.
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const char *pattern : {"none", "gray125"}) {
            x.writeStartElement(QStringLiteral("fill"));
            x.writeEmptyElement(QStringLiteral("patternFill"));
            x.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(pattern));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("borders"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeStartElement(QStringLiteral("border"));
        for (const char *side : {"left", "right", "top", "bottom", "diagonal"})
            x.writeEmptyElement(QString::fromLatin1(side));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellStyleXfs"));
        x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x.writeEmptyElement(QStringLiteral("xf"));
        x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("cellXfs"));
        x.writeAttribute(QStringLiteral("count"), QString::number(styles.size() + 1));
        // Runs to size() inclusive: format 0 is the default and format i uses font i. Two styles
        // give formats 0, 1 and 2, matching the s attributes already written in the sheet.
        for (qsizetype i = 0; i <= styles.size(); ++i) {
            x.writeEmptyElement(QStringLiteral("xf"));
            x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
            x.writeAttribute(QStringLiteral("fontId"), QString::number(i));
            x.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
            x.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
            x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            if (i > 0)
                x.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        }
        x.writeEndElement();
        x.writeEndElement();
    }

    for (const auto &[name, bytes] : QList<std::pair<QString, QByteArray>>{
             {QStringLiteral("xl/styles.xml"), styleXml}, {QStringLiteral("xl/sharedStrings.xml"), strings}}) {
        if (Result<void> added = addPart(zip, name, bytes); !added)
            return fail(added);
    }
    // Closing writes the zip's central directory, without which the file cannot be opened, so its
    // error counts as much as that of a part.
    zip.close();
    if (zip.getZipError() != 0)
        return Error{QStringLiteral("cannot finish the workbook (%1)").arg(zip.getZipError())};
    return {};
}

// Encodes first and asks for the path afterwards, so an encoding failure is told before the user
// has to choose anything. The parameters are taken by value because the coroutine still needs them
// after a wait, when the caller's objects may be gone.
QCoro::Task<void> ExcelModel::exportExcelFile(QString fileName, QList<ExcelRow> rows,
                                              std::optional<ExcelRowStyles> rowStyle)
{
    const auto fail = [](const QString &error) { uiToast(ttArgs(QStringLiteral("excel导出失败: %s"), {error})); };

    // Removed with its contents when the coroutine ends, on the early exits too, so a half-written
    // workbook does not stay behind.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        fail(scratch.errorString());
        co_return;
    }
    const QString encodedPath = scratch.filePath(QStringLiteral("book.xlsx"));
    const Result<void> written = writeWorkbook(encodedPath, rows, rowStyle.value_or(ExcelRowStyles{}));
    if (!written) {
        fail(written.error().message);
        co_return;
    }
    QFile encoded(encodedPath);
    if (!encoded.open(QIODevice::ReadOnly)) {
        fail(encoded.errorString());
        co_return;
    }
    // The whole workbook is held in memory from here on; the temporary file is not read again
    // after the dialog.
    const QByteArray bytes = encoded.readAll();
    encoded.close();

    QVariantMap dialog;
    dialog.insert(QStringLiteral("title"), tt(QStringLiteral("选择保存文件路径")));
    // Sheets are often named after a partner, whose name may hold a path separator.
    dialog.insert(QStringLiteral("fileName"), fileNameOf(fileName) + QStringLiteral(".xlsx"));
    dialog.insert(QStringLiteral("mimeType"), mimeType);
    const QVariant chosen = co_await uiOpenRoute(saveRoute, std::move(dialog));
    const QString path = chosen.toString();
    if (path.isEmpty())
        co_return; // cancelled: nothing written, nothing said

    // QSaveFile writes beside the target and replaces it only in commit(). If the write or the
    // commit fails, an existing file at the path keeps its old content.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        fail(out.errorString());
        co_return;
    }
    // The tips dialog may stay open after the export has completed.
    uiTips(ttArgs(QStringLiteral("导出成功，文件存放到：\n%s"), {QDir::toNativeSeparators(path)}));
}

namespace {

struct ReportColumn
{
    QString title;
    QChar kind; // 'q', 't', 'p', 'd', or null for a plain column
};

// Splits a column description into title and kind: the title ends at the first comma and the kind
// follows the last. "Amount,x,t" gives "Amount" with kind 't'. Without a comma, or when the last
// piece is not exactly one of the four letters, the column is plain.
ReportColumn parseColumn(const QString &described)
{
    const qsizetype first = described.indexOf(u',');
    if (first < 0)
        return {described, QChar()};
    const QString kind = described.mid(described.lastIndexOf(u',') + 1);
    QChar k;
    if (kind.size() == 1 && QStringLiteral("qtpd").contains(kind[0]))
        k = kind[0];
    return {described.left(first), k};
}

// Decimals for a column kind from the session's settings; 'd' is the final else, so call this only
// for the four known kinds.
int decimalsFor(QChar kind)
{
    const auto values = session().config;
    std::optional<int> n;
    if (values) {
        if (kind == u'q')
            n = values->decimalQty;
        else if (kind == u't')
            n = values->decimalTotal;
        else if (kind == u'p')
            n = values->decimalPrice;
        else
            n = values->decimalDiscount;
    }
    // Used when the session holds no settings: two decimals.
    return n.value_or(2);
}

// A missing key, a record that is not an object, and a value that is not a JSON number each count
// as 0; a number held as a string is not converted. The key is trimmed so that the parts of "a +
// b" are found as "a" and "b".
double numberUnder(const Json &record, const QString &key)
{
    if (!record.is_object())
        return 0;
    const auto it = record.find(key.trimmed().toStdString());
    if (it == record.end() || !it->is_number())
        return 0;
    return it->get<double>();
}

// Keeps the JSON type, so whole numbers, reals and booleans become typed cells, not text. A
// missing key and a null give a default cell.
ExcelCell plainCell(const Json &record, const QString &key)
{
    if (!record.is_object())
        return {};
    const auto it = record.find(key.trimmed().toStdString());
    if (it == record.end())
        return {};
    switch (it->type()) {
    case Json::value_t::string:
        return QString::fromStdString(it->get<std::string>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return qint64(it->get<qint64>());
    case Json::value_t::number_float:
        return it->get<double>();
    case Json::value_t::boolean:
        return it->get<bool>();
    case Json::value_t::null:
        return {};
    // Arrays and objects have no cell type and are shown as their JSON text.
    default:
        return QString::fromStdString(writeJsonText(*it));
    }
}

QString totalText(double total, int decimals)
{
    // Rounded again so that sums of rounded values carry no binary residue (0.1 + 0.2).
    const double rounded = roundTo(total, decimals);
    // Tested after rounding, so a total of 0.004 at two decimals also gives an empty text instead
    // of "0".
    if (rounded == 0)
        return {};
    QString text = realToQString(rounded);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

} // namespace

// Lays out title, subtitle, a blank row, the column titles, one row per record, another blank row
// and the totals. Keys and columns belong together by position.
QList<ExcelRow> ExcelModel::reportRows(const QList<Json> &records, const QString &subtitle, const QStringList &keys,
                                       const QStringList &columns, const QString &title)
{
    QList<ReportColumn> cols;
    for (const QString &described : columns)
        cols << parseColumn(described);

    QList<ExcelRow> rows;
    // The blank row holds one empty string on purpose: a row without cells would be left out of
    // the sheet and the header would move up.
    rows << ExcelRow{title} << ExcelRow{subtitle} << ExcelRow{QString()};
    ExcelRow header;
    for (const ReportColumn &c : cols)
        header << c.title;
    rows << header;

    std::vector<double> totals(size_t(cols.size()), 0.0);
    for (const Json &record : records) {
        ExcelRow row;
        for (qsizetype j = 0; j < cols.size(); ++j) {
            // value() answers an empty string when there are fewer keys than columns, where
            // indexing would go out of range.
            const QString key = keys.value(j);
            const QChar kind = cols[j].kind;
            if (kind == u'q' || kind == u't') {
                const int n = decimalsFor(kind);
                double sum = 0;
                // A key may add several fields. Each part is rounded before it is added: at two
                // decimals 1.234 and 2.344 give 1.23 + 2.34 = 3.57, whereas rounding their sum
                // 3.578 would give 3.58. The totals add up these same sums, so they agree with the
                // rows shown.
                for (const QString &part : key.split(u'+'))
                    sum += roundTo(numberUnder(record, part), n);
                row << sum;
                totals[size_t(j)] += sum;
            } else if (kind == u'p' || kind == u'd') {
                // Rounded for display but not totalled; the total row leaves these columns blank.
                row << roundTo(numberUnder(record, key), decimalsFor(kind));
            } else {
                row << plainCell(record, key);
            }
        }
        rows << row;
    }

    rows << ExcelRow{QString()};
    ExcelRow totalRow;
    for (qsizetype j = 0; j < cols.size(); ++j) {
        // The first column holds the label even if its kind is 'q' or 't', so a sum for that
        // column is not shown. The others receive their total as text, not as a number.
        if (j == 0)
            totalRow << tt(QStringLiteral("合计")) + QStringLiteral("：");
        else if (cols[j].kind == u'q' || cols[j].kind == u't')
            totalRow << totalText(totals[size_t(j)], decimalsFor(cols[j].kind));
        else
            totalRow << QString();
    }
    // Without columns the loop adds nothing, so the label is put in here.
    if (cols.isEmpty())
        totalRow << tt(QStringLiteral("合计")) + QStringLiteral("：");
    rows << totalRow;
    return rows;
}

// Asks first when the records are incomplete; a refusal ends the export silently. The total row
// covers only the records passed in.
QCoro::Task<void> ExcelModel::exportReportExcel(QList<Json> records, QString subtitle, QStringList keys,
                                                QStringList columns, bool allLoaded, QString title)
{
    if (!allLoaded) {
        const bool go = co_await uiConfirm(
            tt(QStringLiteral("统计数据没有加载完全，可向下滑动全部数据后再试。\n确认生成不完整数据的excel吗？")));
        if (!go)
            co_return;
    }
    co_await exportExcelFile(title + subtitle, reportRows(records, subtitle, keys, columns, title));
}

namespace {

// Must equal the number of BillImportRun::Column values, A to T, and the number of titles
// billImportTitles returns.
constexpr int kBillImportColumns = 20;

} // namespace

ExcelRow ExcelModel::billImportTitles(int typeId)
{
    const bool stockIn = typeId == 19;
    const FirmDataConfig &cfg = Firm::cfg();
    // A and B are what the import compares its first row with, so they must not follow the
    // shipped translation files; F and G are the firm's own names for its dimensions.
    ExcelRow titles{tFix(QStringLiteral("货号")), tFix(QStringLiteral("品名"))};
    for (const char16_t *t : {u"单位", u"规格", u"换算比"})
        titles << tt(QString::fromUtf16(t));
    // A dimension without a name still gets its cell, with an empty title; leaving it out would
    // shift the titles after it by one.
    titles << cfg.colorTypeName.optional().value_or(QString()) << cfg.sizeTypeName.optional().value_or(QString());
    titles << tt(QStringLiteral("数量")) << tt(stockIn ? QStringLiteral("进货价") : QStringLiteral("单价"));
    for (const char16_t *t : {u"副单位数", u"副单位名", u"批号", u"生产日期", u"保质期天数", u"序列号", u"仓库", u"备注"})
        titles << tt(QString::fromUtf16(t));
    if (stockIn) {
        for (const char16_t *t : {u"零售价", u"批发价", u"条码"})
            titles << tt(QString::fromUtf16(t));
    } else {
        for (const char16_t *t : {u"自定义一", u"自定义二", u"自定义三"})
            titles << tt(QString::fromUtf16(t));
    }
    return titles;
}

// Saves a template for the bill import: the titles for this bill type and sample rows showing how
// goods, variants, packages and dual units are entered.
QCoro::Task<void> ExcelModel::downloadBillExcelGoods(int typeId)
{
    struct Sample
    {
        const char16_t *code, *name, *unit, *spec;
        qint64 rate;
        const char16_t *color, *size;
        qint64 qty, price;
        double dualQty; // 0: none
        const char16_t *dualUnit;
    };
    // One goods in two specs; a colour-and-size goods; a goods by the piece and by a package of
    // 12; a goods with a dual unit.
    static const Sample samples[] = {
        {u"A001", u"商品名称1", u"张", u"80mm", 1, u"", u"", 1, 100, 0, u""},
        {u"A001", u"商品名称1", u"张", u"120mm", 1, u"", u"", 2, 200, 0, u""},
        {u"B002", u"示例商品", u"件", u"件", 1, u"红色", u"x", 1, 153, 0, u""},
        {u"B002", u"示例商品", u"件", u"件", 1, u"红色", u"xl", 1, 153, 0, u""},
        {u"B002", u"示例商品", u"件", u"件", 1, u"红色", u"xxl", 2, 153, 0, u""},
        {u"B002", u"示例商品", u"件", u"件", 1, u"黑色", u"x", 1, 153, 0, u""},
        {u"C003", u"多包装商品", u"个", u"个", 1, u"", u"", 1, 10, 0, u""},
        {u"C003", u"多包装商品", u"个", u"件", 12, u"", u"", 1, 120, 0, u""},
        {u"C004", u"主副单位商品", u"个", u"个", 1, u"", u"", 1, 120, 5.5, u"kg"},
    };
    // Chinese words are shown translated; codes, sizes, "80mm" and "kg" stay as they are.
    const auto word = [](const char16_t *t) {
        const QString text = QString::fromUtf16(t);
        // An empty text is returned as it is and not looked up as a translation.
        return text.isEmpty() ? text : tt(text);
    };
    const auto plain = [](const char16_t *t) { return QString::fromUtf16(t); };
    QList<ExcelRow> rows{billImportTitles(typeId)};
    for (const Sample &s : samples) {
        ExcelRow row{plain(s.code), word(s.name), word(s.unit)};
        const QString spec = plain(s.spec);
        // Measures such as "80mm" stay as written; other specs are words and go through the
        // translation.
        row << (spec.endsWith(u"mm") ? spec : word(s.spec));
        row << s.rate << word(s.color) << plain(s.size) << s.qty << s.price;
        // Zero means no dual quantity and must show as a blank cell, not as the number 0.
        row << (s.dualQty != 0 ? ExcelCell{s.dualQty} : ExcelCell{QString()});
        row << plain(s.dualUnit);
        // The steps above fill eleven cells, A to K; nine empty ones bring the row to the full
        // width.
        while (row.size() < kBillImportColumns)
            row << QString();
        rows << row;
    }
    co_await exportExcelFile(tt(QStringLiteral("单据导入商品")), std::move(rows));
}

// Saves the refused rows under the same titles as the template, so the user can correct them and
// import the file again. Only the cell texts of each row are written, as text.
QCoro::Task<void> ExcelModel::downloadErrorBillImportGoods(int typeId, QList<ExcelImportFailure> failures)
{
    QList<ExcelRow> rows{billImportTitles(typeId)};
    for (const ExcelImportFailure &failure : failures) {
        // Exactly the columns the import reads, so a row never comes back empty or cut short.
        ExcelRow row;
        // value() gives an empty string past the end of a short row, and cells beyond T are not
        // copied.
        for (int c = 0; c < kBillImportColumns; ++c)
            row << failure.row.value(c);
        rows << row;
    }
    co_await exportExcelFile(tt(QStringLiteral("单据未导入明细")), std::move(rows));
}
