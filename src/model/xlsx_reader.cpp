/*
 * Reads the first sheet of an xlsx workbook into rows of display texts. Both entry points open the
 * archive and pass it to readZip, which follows the relationships from the package to the workbook
 * and on to the sheet, shared strings and styles. The strings and styles are loaded first because
 * cells refer to them by index; readSheet then streams the cells and renderCell turns each into
 * text. Parts are read one after another through PartStream, as the archive has a single current
 * entry. Failures travel up as Error values.
 */
#include "model/xlsx_reader.h"

#include "util/currency.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <memory>

namespace {

// 65536 inflated bytes are asked for at a time.
constexpr qint64 kChunk = 1 << 16;
// The largest row and column numbers a spreadsheet can hold: a reference past them is refused
// rather than letting it size the row list.
constexpr int kMaxRow = 1048576;
// Column XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int kMaxColumn = 16384;

// One part of the archive inflated chunk by chunk into a stream reader, so that no part is held
// whole and none can inflate past the bound.
class PartStream
{
public:
    // Makes the named part the archive's current one, so two streams on one archive must not be in
    // use together. An absent part sets no failure: the caller decides through found() whether
    // that is an error. A part that is present but cannot be opened makes the first next() return
    // Invalid, with the reason in error().
    PartStream(QuaZip &zip, QString name) : m_file(&zip), m_name(std::move(name))
    {
        m_found = zip.setCurrentFile(m_name);
        if (m_found && !m_file.open(QIODevice::ReadOnly))
            m_failure = QStringLiteral("cannot read %1 (zip error %2)").arg(m_name).arg(m_file.getZipError());
    }
    // Closes the part on early returns too, so that the archive can move on to another one.
    ~PartStream()
    {
        if (m_file.isOpen())
            m_file.close();
    }

    bool found() const { return m_found; }
    // Open for looking at the current token. Advancing must go through next(); calling readNext()
    // directly would report the end of a chunk as broken XML.
    QXmlStreamReader x;

    // The next token, inflating more of the part when the reader runs dry; Invalid on broken
    // XML or a damaged or oversized part (error() tells which).
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            // A premature end only means that the bytes fed so far are used up; the reader resumes
            // after addData. It is a real error once the part has ended or reading has failed, and
            // without those two conditions the loop would not stop.
            if (t != QXmlStreamReader::Invalid || x.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
                m_atEnd || !m_failure.isEmpty())
                return t;
            feed();
        }
    }

    QString error() const
    {
        // The read failure goes first because it is the cause; the XML error it leaves behind
        // would only say that the document ended early.
        if (!m_failure.isEmpty())
            return m_failure;
        return QStringLiteral("broken XML in %1: %2 (line %3)").arg(m_name, x.errorString()).arg(x.lineNumber());
    }
    bool opened() const { return m_found && m_failure.isEmpty(); }

private:
    void feed()
    {
        const QByteArray chunk = m_file.read(kChunk);
        if (chunk.isEmpty()) {
            m_atEnd = true;
            // Nothing read while bytes remain means that inflating stopped early, not that the
            // part is finished.
            if (m_file.getZipError() != 0 || m_file.bytesAvailable() > 0)
                m_failure = QStringLiteral("cannot read %1 (zip error %2)").arg(m_name).arg(m_file.getZipError());
            m_file.close();
            // The checksum of an entry is verified as it is closed, so damage can show up only now
            // and the error has to be asked for again.
            if (m_failure.isEmpty() && m_file.getZipError() != 0)
                m_failure = QStringLiteral("%1 is damaged (zip error %2)").arg(m_name).arg(m_file.getZipError());
            return;
        }
        // Counts the bytes that really come out, not the size the archive states, and stops before
        // the excess reaches the parser.
        m_inflated += chunk.size();
        if (m_inflated > XlsxReader::kMaxPartBytes) {
            m_failure = QStringLiteral("%1 inflates past %2 bytes").arg(m_name).arg(XlsxReader::kMaxPartBytes);
            return;
        }
        x.addData(chunk);
    }

    QuaZipFile m_file;
    QString m_name;
    bool m_found = false;
    bool m_atEnd = false;
    qint64 m_inflated = 0;
    QString m_failure;
};

// A relationship's target, taken relative to the folder of the part that names it.
QString resolve(const QString &folder, const QString &target)
{
    // Entry names in the archive have no leading slash. From folder "xl", "worksheets/sheet1.xml"
    // becomes "xl/worksheets/sheet1.xml" and "/xl/styles.xml" becomes "xl/styles.xml"; cleanPath
    // resolves "..".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part gives "_rels/.rels", the
// relationships of the package itself, which is how readZip finds the workbook.
QString relsOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file +
           QStringLiteral(".rels");
}

struct Relation
{
    QString type; // the last segment of the type ("worksheet", "sharedStrings", ...)
    // The path of the part inside the archive, already resolved, ready for PartStream.
    QString target;
};

// Id -> relation of a relationships part; a missing part gives none.
Result<QHash<QString, Relation>> readRelations(QuaZip &zip, const QString &part)
{
    QHash<QString, Relation> out;
    PartStream s(zip, relsOf(part));
    if (!s.found())
        return out;
    const QString folder = folderOf(part);
    while (!s.x.atEnd()) {
        if (s.next() == QXmlStreamReader::StartElement && s.x.name() == u"Relationship") {
            const QXmlStreamAttributes a = s.x.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            // An external target is an address outside the archive, so there is no part to
            // resolve.
            if (a.value(QLatin1String("TargetMode")) == u"External")
                continue;
            // Only the text after the last slash of the type is kept. A type without a slash stays
            // whole, as lastIndexOf gives -1 and mid then starts at 0.
            out.insert(a.value(QLatin1String("Id")).toString(),
                       Relation{type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                                resolve(folder, a.value(QLatin1String("Target")).toString())});
        }
        if (s.x.tokenType() == QXmlStreamReader::Invalid)
            return Error{s.error()};
    }
    return out;
}

// Whether a number format code shows a date: a date or time letter outside quoted texts,
// escaped characters and bracketed colours or locales.
bool isDateCode(QStringView code)
{
    // "yyyy-mm-dd" returns true at its first letter. In 0.00"m" the index jumps from the opening
    // quote to the closing one, so the m is not seen and the result is false. A quote that is
    // never closed ends the scan with false.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after a backslash is literal, after an underscore it gives a width and
            // after an asterisk a fill, so it is skipped even if it is a date letter.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            const QStringView inside = code.mid(i + 1, close - i - 1);
            // Elapsed hours, minutes or seconds ("[h]") are time letters too.
            if (!inside.isEmpty() && QStringLiteral("hHmMsS").contains(inside[0]))
                return true;
            i = close;
        } else if (QStringLiteral("dDmMyYhHsS").contains(c)) {
            return true;
        }
    }
    return false;
}

// The format numbers a workbook may use without spelling out their code. Number 14, a date, is in
// the list; 2, two decimals, is not.
bool isBuiltInDate(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

struct Styles
{
    QList<bool> dateXf; // per cell style index: whether it shows a date
};

Result<Styles> readStyles(QuaZip &zip, const QString &part)
{
    Styles out;
    // A workbook without styles is valid; its date serials then come out as plain numbers.
    if (part.isEmpty())
        return out;
    PartStream s(zip, part);
    if (!s.found())
        return out;
    // Format number to whether its code shows a date. An xf is judged as soon as it is met, which
    // relies on the number formats standing before cellXfs, as the schema orders them.
    QHash<int, bool> customDate;
    // The styles part also has xf elements in cellStyleXfs. Taking those in would shift the list,
    // whose positions must match the style index in the cells.
    bool inXfs = false;
    while (!s.x.atEnd()) {
        const QXmlStreamReader::TokenType t = s.next();
        if (t == QXmlStreamReader::StartElement) {
            const QStringView name = s.x.name();
            if (name == u"numFmt") {
                const QXmlStreamAttributes a = s.x.attributes();
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  isDateCode(a.value(QLatin1String("formatCode"))));
            } else if (name == u"cellXfs") {
                inXfs = true;
            } else if (name == u"xf" && inXfs) {
                const int id = s.x.attributes().value(QLatin1String("numFmtId")).toInt();
                // A code given in the workbook wins over the built-in meaning of the same number.
                out.dateXf.append(customDate.contains(id) ? customDate.value(id) : isBuiltInDate(id));
            }
        } else if (t == QXmlStreamReader::EndElement && s.x.name() == u"cellXfs") {
            inXfs = false;
        }
        if (s.x.tokenType() == QXmlStreamReader::Invalid)
            return Error{s.error()};
    }
    return out;
}

// Rich runs are joined; phonetic runs are not part of the text.
Result<QStringList> readSharedStrings(QuaZip &zip, const QString &part)
{
    QStringList out;
    if (part.isEmpty())
        return out;
    PartStream s(zip, part);
    if (!s.found())
        return out;
    QString text;
    // Text inside a phonetic run is a reading aid; while the count is above 0, t elements are
    // ignored.
    int phonetic = 0;
    bool inText = false;
    while (!s.x.atEnd()) {
        switch (s.next()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = s.x.name();
            if (name == u"si")
                text.clear();
            else if (name == u"rPh")
                ++phonetic;
            else if (name == u"t")
                inText = phonetic == 0;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = s.x.name();
            // Appended even when empty, because cells refer to strings by position and a skipped
            // one would shift all that follow. Runs "ab" and "cd" in one item give "abcd".
            if (name == u"si")
                out.append(text);
            else if (name == u"rPh")
                --phonetic;
            else if (name == u"t")
                inText = false;
            break;
        }
        // One text may arrive in several tokens, at a chunk's end for example, so it is appended
        // and never assigned.
        case QXmlStreamReader::Characters:
            if (inText)
                text.append(s.x.text());
            break;
        default:
            break;
        }
        if (s.x.tokenType() == QXmlStreamReader::Invalid)
            return Error{s.error()};
    }
    return out;
}

QString numberText(double d, const QString &decimal)
{
    // Without a precision, to_chars writes the shortest digits that read back as the same number:
    // 0.1 stays "0.1", and 1e21 is written out with its zeros, without an exponent. 400 characters
    // are enough for every finite double in this form.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (ec != std::errc())
        return QString();
    QString out = QString::fromLatin1(buf, end - buf);
    // Negative zero would otherwise show its sign.
    if (out == QLatin1String("-0"))
        return QStringLiteral("0");
    if (decimal != QLatin1String("."))
        out.replace(QLatin1Char('.'), decimal);
    return out;
}

// Turns a day serial into a date, with the time when there is one. The serial must not be
// negative; renderCell checks that. 45000.5 gives "2023-03-15 12:00:00".
QString dateText(double serial, bool date1904)
{
    // Rounded to whole seconds before days and time are split, so that a fraction just below 1
    // carries into the next day instead of giving 23:59:60.
    qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    seconds %= 86400;
    QDate base;
    if (date1904)
        base = QDate(1904, 1, 1);
    else if (days < 61)
        base = QDate(1899, 12, 31); // before the leap day the 1900 system counts that never was
    else
        base = QDate(1899, 12, 30);
    const QDate day = base.addDays(days);
    // A whole day is shown without a time.
    if (seconds == 0)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    return day.toString(QStringLiteral("yyyy-MM-dd ")) + QTime(0, 0).addSecs(int(seconds)).toString(u"HH:mm:ss");
}

// Column index (0 for A) of a cell reference such as "AB12"; -1 when it names none.
int columnOf(QStringView ref)
{
    // Letters are digits of base 26 running from 1 to 26: "AB" gives 1 * 26 + 2 = 28, index 27.
    // The digits after the letters are not looked at; the row comes from the row element.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        // isLetter also accepts letters of other scripts, so the range is checked again.
        const char16_t c = ref[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return -1;
        col = col * 26 + (c - u'A' + 1);
        // Tested inside the loop so that a long run of letters cannot overflow the int.
        if (col > kMaxColumn)
            return -1;
    }
    return i == 0 ? -1 : col - 1;
}

// What a cell needs besides its own value to become text; filled by readZip before the sheet is
// read.
struct SheetContext
{
    QStringList shared;
    Styles styles;
    bool date1904 = false;
    QString decimal;
};

enum class Kind
{
    Number,
    Shared,
    Text,
    Bool,
    // ISO 8601 text in the cell. A date stored as a serial is a Number whose style shows a date.
    Date
};

Kind kindOf(QStringView type)
{
    // A cell without a type is a number by default.
    if (type.isEmpty() || type == u"n")
        return Kind::Number;
    if (type == u"s")
        return Kind::Shared;
    if (type == u"b")
        return Kind::Bool;
    if (type == u"d")
        return Kind::Date;
    return Kind::Text; // inline strings, formula strings and errors
}

// Gives the text to show for a stored value. readSheet treats an empty result as a cell without a
// value.
QString renderCell(const SheetContext &ctx, Kind type, int style, const QString &value)
{
    if (type == Kind::Shared) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // value() gives an empty text for an index outside the table, where at() would not allow
        // it.
        return ok ? ctx.shared.value(index) : QString();
    }
    if (type == Kind::Text)
        return value;
    if (type == Kind::Bool)
        return value.isEmpty()                       ? QString()
               : (value == u"1" || value == u"true") ? QStringLiteral("TRUE")
                                                     : QStringLiteral("FALSE");
    if (type == Kind::Date) {
        const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
        // Text that cannot be read as a date is kept as it stands, so no content is lost.
        if (!when.isValid())
            return value;
        return when.time() == QTime(0, 0) ? when.date().toString(u"yyyy-MM-dd")
                                          : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (value.isEmpty())
        return value;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return value; // out of range: the stored text
    // A style index outside the table counts as no date. The upper bound keeps the year at four
    // digits in the 1900 system, where serial 2958465 is 9999-12-31; larger numbers are shown as
    // numbers.
    if (style >= 0 && style < ctx.styles.dateXf.size() && ctx.styles.dateXf[style] && d >= 0 && d < 2958466)
        return dateText(d, ctx.date1904);
    return numberText(d, ctx.decimal);
}

// Rows land at their own number minus one, with empty rows in the gaps, so a row's position in the
// result is its place in the sheet. A negative rowLimit means no limit. The limit applies to the
// number of the last row with a value, not to how many rows hold one.
Result<XlsxSheet> readSheet(QuaZip &zip, const QString &part, const SheetContext &ctx, int rowLimit)
{
    PartStream s(zip, part);
    if (!s.found())
        return Error{QStringLiteral("the workbook has no sheet %1").arg(part), XlsxReader::kNoSheet};
    if (!s.opened())
        return Error{s.error()};
    XlsxSheet out;
    QStringList row;
    int rowNo = 0;
    int lastRow = 0; // the last row holding a value
    bool rowHasValue = false;
    bool counting = false; // past the limit: rows are only counted
    // nextCol is the place of a cell that carries no reference: right after the previous cell, or
    // the first column at a row's start.
    int nextCol = 0, col = 0, style = -1;
    Kind type = Kind::Number;
    QString value;
    bool inValue = false, inInline = false, inText = false;
    int phonetic = 0;
    while (!s.x.atEnd()) {
        switch (s.next()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = s.x.name();
            if (name == u"c") {
                const QXmlStreamAttributes a = s.x.attributes();
                const QStringView ref = a.value(QLatin1String("r"));
                col = ref.isEmpty() ? nextCol : columnOf(ref);
                // columnOf refuses bad and oversized references; the upper bound is for a cell
                // without a reference that follows the last column.
                if (col < 0 || col >= kMaxColumn)
                    return Error{QStringLiteral("bad cell reference \"%1\" in %2").arg(ref, part)};
                nextCol = col + 1;
                type = kindOf(a.value(QLatin1String("t")));
                const QStringView st = a.value(QLatin1String("s"));
                style = st.isEmpty() ? -1 : st.toInt();
                value.clear();
            } else if (name == u"row") {
                const QStringView r = s.x.attributes().value(QLatin1String("r"));
                // A row without a number follows the one before it. Text that is no number reads
                // as 0 and is refused below, so rowNo - 1 is a valid index later.
                rowNo = r.isEmpty() ? rowNo + 1 : r.toInt();
                if (rowNo < 1 || rowNo > kMaxRow)
                    return Error{QStringLiteral("bad row number \"%1\" in %2").arg(r, part)};
                row.clear();
                rowHasValue = false;
                nextCol = 0;
            } else if (name == u"v") {
                inValue = true;
            } else if (name == u"is") {
                inInline = true;
            } else if (name == u"rPh") {
                ++phonetic;
            } else if (name == u"t") {
                // Only text of an inline string counts, and not its phonetic runs. Formula text is
                // in neither v nor t and is therefore never collected.
                inText = inInline && phonetic == 0;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (inValue || inText)
                value.append(s.x.text());
            break;
        case QXmlStreamReader::EndElement: {
            const QStringView name = s.x.name();
            if (name == u"c") {
                if (counting) {
                    // Only a shared string can turn a stored value into an empty text, so only
                    // that kind is rendered here. This test must agree with the branch below on
                    // what counts as a value, or the reported last row would be off.
                    if (!value.isEmpty() && (type != Kind::Shared || !renderCell(ctx, type, style, value).isEmpty()))
                        rowHasValue = true;
                } else {
                    QString text = renderCell(ctx, type, style, value);
                    if (!text.isEmpty()) {
                        rowHasValue = true;
                        // Skipped cells are filled with empty texts: with only A read so far, a
                        // value in D adds two blanks for B and C and then itself.
                        while (row.size() < col)
                            row.append(QString());
                        if (row.size() == col)
                            row.append(std::move(text));
                        else
                            row[col] = std::move(text);
                    }
                }
            } else if (name == u"row") {
                // Rows holding only formatting neither move the last row nor count against the
                // limit.
                if (rowHasValue) {
                    lastRow = std::max(lastRow, rowNo);
                    // With a limit of 100, a value in row 101 drops the rows gathered so far and
                    // frees their memory. Reading goes on to the end because the error reports the
                    // number of the last row.
                    if (!counting && rowLimit >= 0 && lastRow > rowLimit) {
                        counting = true;
                        out.rows = {};
                    }
                    if (!counting) {
                        while (row.size() > 0 && row.last().isEmpty())
                            row.removeLast();
                        if (out.rows.size() < rowNo)
                            out.rows.resize(rowNo);
                        out.rows[rowNo - 1] = std::move(row);
                    }
                }
                row = QStringList();
            } else if (name == u"v") {
                inValue = false;
            } else if (name == u"is") {
                inInline = false;
            } else if (name == u"rPh") {
                --phonetic;
            } else if (name == u"t") {
                inText = false;
            }
            break;
        }
        default:
            break;
        }
        if (s.x.tokenType() == QXmlStreamReader::Invalid)
            return Error{s.error()};
    }
    // rowCountOf takes the number back out of this message, so it must stay the last word, after a
    // space.
    if (counting)
        return Error{QStringLiteral("too many rows: %1").arg(lastRow), XlsxReader::kTooManyRows};
    out.rows.resize(lastRow);
    return out;
}

Result<XlsxSheet> readZip(QuaZip &zip, int rowLimit)
{
    if (!zip.open(QuaZip::mdUnzip))
        return Error{QStringLiteral("not an xlsx workbook (zip error %1)").arg(zip.getZipError())};

    // The workbook part is the one the package names, xl/workbook.xml when it names none.
    QString bookPart = QStringLiteral("xl/workbook.xml");
    // The empty name stands for the package itself, see relsOf.
    const Result<QHash<QString, Relation>> root = readRelations(zip, QString());
    if (!root)
        return root.error();
    for (const Relation &r : *root) {
        if (r.type == u"officeDocument") {
            bookPart = r.target;
            break;
        }
    }

    SheetContext ctx;
    ctx.decimal = Currency::decimalChar();
    QString firstSheetId;
    // Kept apart from the id: a first sheet without an id must not let the second one take its
    // place, and it ends in a different error than a workbook without sheets.
    bool sawSheet = false;
    {
        // The enclosing block closes the workbook part before readRelations makes another part
        // current.
        PartStream s(zip, bookPart);
        if (!s.found())
            return Error{QStringLiteral("not an xlsx workbook: no %1").arg(bookPart)};
        while (!s.x.atEnd()) {
            if (s.next() == QXmlStreamReader::StartElement) {
                const QStringView name = s.x.name();
                if (name == u"workbookPr") {
                    const QStringView flag = s.x.attributes().value(QLatin1String("date1904"));
                    ctx.date1904 = flag == u"1" || flag == u"true";
                } else if (name == u"sheet" && !sawSheet) {
                    sawSheet = true;
                    for (const QXmlStreamAttribute &a : s.x.attributes()) {
                        // The relationship id is the attribute with a namespace; its address is
                        // not compared, as it differs between the variants of the format.
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            firstSheetId = a.value().toString();
                    }
                }
            }
            if (s.x.tokenType() == QXmlStreamReader::Invalid)
                return Error{s.error()};
        }
    }
    if (!sawSheet)
        return Error{QStringLiteral("the workbook holds no sheet"), XlsxReader::kNoSheet};

    const Result<QHash<QString, Relation>> rels = readRelations(zip, bookPart);
    if (!rels)
        return rels.error();
    QString sheetPart, sharedPart, stylesPart;
    for (auto it = rels->begin(); it != rels->end(); ++it) {
        if (it.key() == firstSheetId)
            sheetPart = it->target;
        // Strings and styles are found by type, not by a fixed path. Their names stay empty when
        // the workbook has none, and the readers then return empty tables.
        if (it->type == u"sharedStrings")
            sharedPart = it->target;
        else if (it->type == u"styles")
            stylesPart = it->target;
    }
    if (sheetPart.isEmpty())
        return Error{QStringLiteral("the workbook's first sheet has no part"), XlsxReader::kNoSheet};

    Result<QStringList> shared = readSharedStrings(zip, sharedPart);
    if (!shared)
        return shared.error();
    ctx.shared = std::move(shared).value();
    Result<Styles> styles = readStyles(zip, stylesPart);
    if (!styles)
        return styles.error();
    ctx.styles = std::move(styles).value();
    return readSheet(zip, sheetPart, ctx, rowLimit);
}

} // namespace

Result<XlsxSheet> XlsxReader::readFile(const QString &path, int rowLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    QuaZip zip(&file);
    Result<XlsxSheet> out = readZip(zip, rowLimit);
    zip.close();
    return out;
}

Result<XlsxSheet> XlsxReader::read(const QByteArray &bytes, int rowLimit)
{
    // QBuffer needs a pointer to a byte array it could change. The copy shares its data with bytes
    // until written to, and it must outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QuaZip zip(&buffer);
    Result<XlsxSheet> out = readZip(zip, rowLimit);
    zip.close();
    return out;
}

// Takes the row number from the end of the message: "too many rows: 70000" gives 70000. Errors
// with another code give 0.
int XlsxReader::rowCountOf(const Error &error)
{
    if (error.code != kTooManyRows)
        return 0;
    return error.message.mid(error.message.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
}
