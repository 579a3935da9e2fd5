#include "print/pdf_fonts.h"

#include "util/font_util.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QList>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// ---- Reading and writing the big-endian numbers of a font file.

quint32 be32(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 4 > d.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(d.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 be16(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 2 > d.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(d.constData() + at);
    return quint16((p[0] << 8) | p[1]);
}

void put32(QByteArray &d, qsizetype at, quint32 v)
{
    d[at] = char(v >> 24);
    d[at + 1] = char(v >> 16);
    d[at + 2] = char(v >> 8);
    d[at + 3] = char(v);
}

void append32(QByteArray &d, quint32 v)
{
    d.append(4, '\0');
    put32(d, d.size() - 4, v);
}

void append16(QByteArray &d, quint16 v)
{
    d.append(char(v >> 8));
    d.append(char(v));
}

quint32 checksum(const QByteArray &d, qsizetype at, qsizetype len)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < len; i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < len ? uchar(d[at + i + k]) : 0);
        sum += word;
    }
    return sum;
}

constexpr quint32 tag(const char (&t)[5])
{
    return (quint32(uchar(t[0])) << 24) | (quint32(uchar(t[1])) << 16) | (quint32(uchar(t[2])) << 8) |
           quint32(uchar(t[3]));
}

struct Table
{
    quint32 tag = 0;
    quint32 offset = 0;
    quint32 length = 0;
};

std::vector<Table> tablesOf(const QByteArray &d)
{
    std::vector<Table> out;
    const quint16 n = be16(d, 4);
    for (quint16 i = 0; i < n; ++i) {
        const qsizetype r = 12 + 16 * qsizetype(i);
        Table t{be32(d, r), be32(d, r + 8), be32(d, r + 12)};
        if (qint64(t.offset) + t.length > d.size())
            return {};
        out.push_back(t);
    }
    return out;
}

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

QString nameOf(const QByteArray &d, const Table &t, quint16 wanted)
{
    const quint16 count = be16(d, t.offset + 2);
    const qsizetype strings = qsizetype(t.offset) + be16(d, t.offset + 4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype r = t.offset + 6 + 12 * qsizetype(i);
        const quint16 platform = be16(d, r), nameId = be16(d, r + 6);
        const quint16 len = be16(d, r + 8), off = be16(d, r + 10);
        if (nameId != wanted || strings + off + len > d.size())
            continue;
        const QByteArray raw = d.mid(strings + off, len);
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                s.append(QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1]))));
            return s;
        }
        if (platform == 1)
            return QString::fromLatin1(raw);
    }
    return {};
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
    std::vector<Table> tables = tablesOf(d);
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
    QString postscript = name ? nameOf(d, *name, 6) : QString();
    if (postscript.isEmpty())
        postscript = family;
    const QByteArray newName = ownNames(family, postscript);

    const quint16 n = quint16(tables.size());
    QByteArray out;
    out.reserve(d.size() + newCmap.size() + newName.size());
    append32(out, version);
    append16(out, n);
    quint16 entry = 0;
    while ((2u << entry) <= n)
        ++entry;
    append16(out, quint16(16u << entry));
    append16(out, entry);
    append16(out, quint16(n * 16 - (16u << entry)));
    const qsizetype records = out.size();
    out.append(qsizetype(16) * n, '\0');
    qsizetype headAt = -1;
    for (quint16 i = 0; i < n; ++i) {
        const Table &t = tables[i];
        const qsizetype at = out.size();
        if (t.tag == tag("cmap"))
            out.append(newCmap);
        else if (t.tag == tag("name"))
            out.append(newName);
        else
            out.append(d.constData() + t.offset, t.length);
        const qsizetype length = out.size() - at;
        if (t.tag == tag("head")) { // its adjustment is made over the whole file below
            headAt = at;
            put32(out, at + 8, 0);
        }
        while (out.size() % 4)
            out.append('\0');
        const qsizetype r = records + 16 * qsizetype(i);
        put32(out, r, t.tag);
        put32(out, r + 4, checksum(out, at, length));
        put32(out, r + 8, quint32(at));
        put32(out, r + 12, quint32(length));
    }
    if (headAt >= 0)
        put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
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
