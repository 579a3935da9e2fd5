#include "print/pdf_fonts.h"

#include "util/font_file.h"
#include "util/font_util.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QList>

#include <cstdint>
#include <map>
#include <vector>

namespace {

using FontFile::append16;
using FontFile::append32;
using FontFile::be16;
using FontFile::be32;
using FontFile::tag;
using FontFile::Table;

// ---- The character map.

using CharMap = std::map<quint32, quint16>;

void readFormat4(const QByteArray &d, qsizetype at, CharMap &map)
{
    const int segments = be16(d, at + 6) / 2;
    const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    ranges = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const quint16 end = be16(d, ends + 2 * s), start = be16(d, starts + 2 * s);
        const quint16 delta = be16(d, deltas + 2 * s), range = be16(d, ranges + 2 * s);
        for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (range == 0) {
                glyph = quint16(c + delta);
            } else {
                const qsizetype g = ranges + 2 * s + range + 2 * (c - start);
                glyph = be16(d, g);
                if (glyph)
                    glyph = quint16(glyph + delta);
            }
            if (glyph)
                map.emplace(c, glyph);
        }
    }
}

void readFormat12(const QByteArray &d, qsizetype at, CharMap &map)
{
    const quint32 groups = be32(d, at + 12);
    for (quint32 g = 0; g < groups; ++g) {
        const qsizetype r = at + 16 + 12 * qsizetype(g);
        const quint32 start = be32(d, r), end = be32(d, r + 4), glyph = be32(d, r + 8);
        if (end < start || end - start > 0x10FFFF)
            return;
        for (quint32 c = start; c <= end; ++c)
            map[c] = quint16(glyph + (c - start));
    }
}

// A PDF writer that maps a glyph back to text takes the first character it finds for the glyph.
// This font's radicals share their glyphs with the ordinary characters of the same shape (the
// "page" character and its radical twin), and control characters share the blank glyph, so those
// are taken out of the map: every glyph then reads back as the character that was printed.
bool dropped(quint32 c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x2E80 && c <= 0x2FDF);
}

QByteArray format4(const CharMap &map)
{
    struct Segment
    {
        quint16 start, end, delta;
    };
    std::vector<Segment> segments;
    for (const auto &[c, glyph] : map) {
        if (c >= 0xFFFF)
            break;
        const quint16 delta = quint16(glyph - c);
        if (!segments.empty() && segments.back().end + 1 == c && segments.back().delta == delta)
            segments.back().end = quint16(c);
        else
            segments.push_back({quint16(c), quint16(c), delta});
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const qsizetype n = qsizetype(segments.size());
    const qsizetype length = 16 + 8 * n;
    if (length > 0xFFFF)
        return {};
    QByteArray out;
    append16(out, 4);
    append16(out, quint16(length));
    append16(out, 0);
    append16(out, quint16(2 * n));
    int entry = 0;
    while ((2 << entry) <= n)
        ++entry;
    append16(out, quint16(2 << entry));
    append16(out, quint16(entry));
    append16(out, quint16(2 * n - (2 << entry)));
    for (const Segment &s : segments)
        append16(out, s.end);
    append16(out, 0);
    for (const Segment &s : segments)
        append16(out, s.start);
    for (const Segment &s : segments)
        append16(out, s.delta);
    for (qsizetype i = 0; i < n; ++i)
        append16(out, 0);
    return out;
}

QByteArray format12(const CharMap &map)
{
    struct Group
    {
        quint32 start, end, glyph;
    };
    std::vector<Group> groups;
    for (const auto &[c, glyph] : map) {
        if (!groups.empty() && groups.back().end + 1 == c && groups.back().glyph + (c - groups.back().start) == glyph)
            groups.back().end = c;
        else
            groups.push_back({c, c, glyph});
    }
    QByteArray out;
    append16(out, 12);
    append16(out, 0);
    append32(out, quint32(16 + 12 * groups.size()));
    append32(out, 0);
    append32(out, quint32(groups.size()));
    for (const Group &g : groups) {
        append32(out, g.start);
        append32(out, g.end);
        append32(out, g.glyph);
    }
    return out;
}

// The cmap without the dropped characters: a BMP map (when it fits its format), the full map,
// and the variation sequences unchanged. Empty when the table cannot be read.
QByteArray cleanCmap(const QByteArray &d, const Table &t)
{
    CharMap map;
    QByteArray variations;
    const quint16 count = be16(d, t.offset + 2);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype r = t.offset + 4 + 8 * qsizetype(i);
        const quint16 platform = be16(d, r), encoding = be16(d, r + 2);
        const qsizetype at = qsizetype(t.offset) + be32(d, r + 4);
        const quint16 format = be16(d, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 4)
            readFormat4(d, at, map);
        else if (format == 12)
            readFormat12(d, at, map);
        else if (format == 14 && variations.isEmpty())
            variations = d.mid(at, be32(d, at + 2));
    }
    if (map.empty())
        return {};
    for (auto it = map.begin(); it != map.end();)
        it = dropped(it->first) ? map.erase(it) : std::next(it);

    struct Sub
    {
        quint16 platform, encoding;
        QByteArray data;
    };
    std::vector<Sub> subs;
    const QByteArray bmp = format4(map);
    const QByteArray full = format12(map);
    if (!variations.isEmpty())
        subs.push_back({0, 5, variations});
    if (!bmp.isEmpty())
        subs.push_back({3, 1, bmp});
    subs.push_back({3, 10, full});

    QByteArray out;
    append16(out, 0);
    append16(out, quint16(subs.size()));
    quint32 offset = quint32(4 + 8 * subs.size());
    for (const Sub &s : subs) {
        append16(out, s.platform);
        append16(out, s.encoding);
        append32(out, offset);
        offset += quint32(s.data.size());
    }
    for (const Sub &s : subs)
        out.append(s.data);
    return out;
}

// A name table of its own, so that the cleaned font is never taken for an installed copy of the
// same family; the PostScript name (what a PDF lists) stays.
QByteArray ownNames(const QString &family, const QString &postscript)
{
    const QList<std::pair<quint16, QString>> names = {
        {1, family}, {2, QStringLiteral("Regular")}, {3, family}, {4, family}, {6, postscript}};
    QByteArray strings;
    QByteArray out;
    append16(out, 0);
    append16(out, quint16(names.size()));
    append16(out, quint16(6 + 12 * names.size()));
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar ch : text)
            append16(utf16, ch.unicode());
        append16(out, 3);
        append16(out, 1);
        append16(out, 0x409);
        append16(out, id);
        append16(out, quint16(utf16.size()));
        append16(out, quint16(strings.size()));
        strings.append(utf16);
    }
    return out + strings;
}

// The font data with the cleaned character map under the family name given; the data unchanged
// when it is no single font whose map can be read (a collection, a damaged file).
//
// Without shaping the glyph substitutions go as well: a PDF maps only the glyphs of the character
// map back to text, so the forms a substitution puts in (the Latin digits after a letter, the
// "fi" ligature, the long dash pair) would read back as nothing. The base print font writes
// Chinese and Latin, which need none of them; the extra fonts keep theirs for the scripts that
// cannot do without.
QByteArray printFace(const QByteArray &d, const QString &family, bool keepShaping)
{
    const quint32 version = be32(d, 0);
    if (version != 0x00010000 && version != tag("OTTO") && version != tag("true"))
        return d;
    std::vector<Table> tables = FontFile::tablesAt(d);
    if (!keepShaping)
        std::erase_if(tables, [](const Table &t) { return t.tag == tag("GSUB"); });
    const Table *cmap = nullptr;
    const Table *name = nullptr;
    for (const Table &t : tables) {
        if (t.tag == tag("cmap"))
            cmap = &t;
        else if (t.tag == tag("name"))
            name = &t;
    }
    if (!cmap)
        return d;
    const QByteArray newCmap = cleanCmap(d, *cmap);
    if (newCmap.isEmpty())
        return d;
    QString postscript = name ? FontFile::names(d, *name, 6).value(0) : QString();
    if (postscript.isEmpty())
        postscript = family;
    const QByteArray newName = ownNames(family, postscript);

    return FontFile::write(version, tables, [&](const Table &t) {
        if (t.tag == tag("cmap"))
            return newCmap;
        if (t.tag == tag("name"))
            return newName;
        return d.mid(t.offset, t.length);
    });
}

struct Registered
{
    QByteArray data; // held, so that its address is not reused by other data
    QString family;
};

// The family of font data, registering its print face on first use; empty when it is no usable
// font.
QString familyOf(const QByteArray &data, bool keepShaping)
{
    static QList<Registered> known;
    for (const Registered &r : known) {
        if (r.data.constData() == data.constData() && r.data.size() == data.size())
            return r.family;
    }
    const QString wanted = QStringLiteral("ErpPrintFace%1").arg(known.size() + 1);
    const int id = QFontDatabase::addApplicationFontFromData(printFace(data, wanted, keepShaping));
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = names.isEmpty() ? QString() : names.first();
    known.append({data, family});
    return family;
}

} // namespace

QStringList PdfFonts::families()
{
    QStringList out;
    const std::optional<QByteArray> &base = FontUtil::printFontBytes();
    if (!base)
        return out;
    const QString baseFamily = familyOf(*base, false);
    if (baseFamily.isEmpty())
        return out;
    out.append(baseFamily);
    for (const QByteArray &extra : FontUtil::appendBytes()) {
        const QString family = familyOf(extra, true);
        if (!family.isEmpty() && !out.contains(family))
            out.append(family);
    }
    return out;
}

QFont PdfFonts::font(double size, bool bold)
{
    QFont f;
    f.setFamilies(families());
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}
