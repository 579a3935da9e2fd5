/*
 * Unpacks a workbook's zip archive and streams its XML parts into one XlsxBook value, which then
 * answers lookups of texts and fonts by row and column. The shared strings are collected before
 * the sheet is walked, since a text cell holds just an index into them. The sheet comes from one
 * fixed path in the archive; the other parts may be absent and then leave their fields empty. Rows
 * count from 1 and columns from 0.
 */
#pragma once

#include <quazip.h>
#include <quazipfile.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

// An xlsx file read back from its parts: the first sheet's cells with their types, the shared
// strings, and the fonts of the cell styles.
struct XlsxCell
{
    QString type;  // "s" shared text, "n" number, "b" boolean, "" blank
    QString value; // the text (shared strings resolved), the number or 0/1
    // Index into XlsxBook::cellFonts; a cell without a style attribute keeps 0.
    int style = 0;
};

// A property the font element does not give stays at its default; a colour given by theme has no
// rgb attribute, so color is then empty.
struct XlsxFont
{
    bool bold = false;
    QString size;
    QString color; // "FFRRGGBB"
};

struct XlsxBook
{
    QStringList sheetNames;
    QList<int> rowNumbers;               // rows present, 1-based
    QMap<int, QMap<int, XlsxCell>> rows; // row -> column (0 = A) -> cell
    QList<XlsxFont> cellFonts;           // font of each cell style index

    // value() inserts nothing and falls back to a default, so an absent row or cell reads as an
    // empty text.
    QString text(int row, int col) const { return rows.value(row).value(col).value; }
    // The texts of one row, A onward, up to its last cell.
    QStringList rowTexts(int row) const
    {
        QStringList out;
        const auto cells = rows.value(row);
        // lastKey() must not be called on an empty map, so an absent or empty row leaves here.
        if (cells.isEmpty())
            return out;
        // Columns the sheet skips become empty texts: cells in A and C alone give three texts.
        for (int c = 0; c <= cells.lastKey(); ++c)
            out << cells.value(c).value;
        return out;
    }
    // An absent cell counts as style 0 and so reports the first style's font; a style beyond the
    // list gives a default font.
    XlsxFont fontAt(int row, int col) const { return cellFonts.value(rows.value(row).value(col).style); }
};

namespace XlsxReadBack {

// QuaZipFile opens the archive's current entry, so setCurrentFile must come first. An empty entry
// still gives a value, not nullopt.
inline std::optional<QByteArray> part(QuaZip &zip, const QString &name)
{
    if (!zip.setCurrentFile(name))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Reads the letters as base-26 digits with A = 1 and stops at the row number: "AB12" gives 1 * 26
// + 2 = 28, less one is 27. Expects capitals; no letters at all give -1.
inline int columnOf(const QString &ref)
{
    int col = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        col = col * 26 + (ch.toLatin1() - 'A' + 1);
    }
    return col - 1;
}

inline std::optional<XlsxBook> read(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    XlsxBook book;

    QStringList shared;
    if (const auto sst = part(zip, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*sst);
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                // Appended, not assigned, because rich text splits one string over several t
                // elements.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                inSi = false;
                // Empty strings are added too, so that list positions match the indexes in the
                // cells.
                shared << current;
            }
        }
    }

    if (const auto wb = part(zip, QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader x(*wb);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet")
                book.sheetNames << x.attributes().value(QLatin1String("name")).toString();
        }
    }

    if (const auto styles = part(zip, QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader x(*styles);
        QList<XlsxFont> fonts;
        // The same element names occur elsewhere in the styles, such as xf under cellStyleXfs, so
        // both flags limit the reading to the right section.
        bool inFonts = false;
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                if (n == u"fonts")
                    inFonts = true;
                else if (n == u"cellXfs")
                    inXfs = true;
                else if (inFonts && n == u"font")
                    fonts << XlsxFont{};
                else if (inFonts && n == u"b")
                    fonts.last().bold = true;
                else if (inFonts && n == u"sz")
                    fonts.last().size = x.attributes().value(QLatin1String("val")).toString();
                else if (inFonts && n == u"color")
                    fonts.last().color = x.attributes().value(QLatin1String("rgb")).toString();
                else if (inXfs && n == u"xf")
                    book.cellFonts << fonts.value(x.attributes().value(QLatin1String("fontId")).toInt());
            } else if (x.isEndElement()) {
                if (n == u"fonts")
                    inFonts = false;
                else if (n == u"cellXfs")
                    inXfs = false;
            }
        }
    }

    const auto sheet = part(zip, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet)
        return std::nullopt;
    QXmlStreamReader x(*sheet);
    int row = 0;
    int col = 0;
    XlsxCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            row = x.attributes().value(QLatin1String("r")).toInt();
            book.rowNumbers << row;
            // The lookup alone creates the entry, so a row without cells is still present.
            book.rows[row];
        } else if (x.isStartElement() && x.name() == u"c") {
            col = columnOf(x.attributes().value(QLatin1String("r")).toString());
            // Starts afresh, or a cell without a value would keep the previous cell's.
            cell = XlsxCell{};
            cell.type = x.attributes().value(QLatin1String("t")).toString();
            if (cell.type.isEmpty())
                cell.type = QString(); // blank until a value arrives
            cell.style = x.attributes().value(QLatin1String("s")).toInt();
        } else if (x.isStartElement() && x.name() == u"v") {
            cell.value = x.readElementText();
            // A number cell usually carries no type attribute, so a value under an empty type
            // makes it a number.
            if (cell.type.isEmpty())
                cell.type = QStringLiteral("n");
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        } else if (x.isEndElement() && x.name() == u"c") {
            // Stored at the end tag, once the value is in; the stream reader reports an end for
            // self-closed cells as well.
            book.rows[row][col] = cell;
        }
    }
    return book;
}

} // namespace XlsxReadBack
