/*
 * Reads big-endian font data and builds new font files from it. The directory reader yields table
 * positions, which the name reader and the caller's contents function use to find bytes. Writing
 * lays out header, directory and tables, then fills in checksums once the bytes they cover are in
 * place.
 */
#include "util/font_file.h"

namespace FontFile {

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

// Overwrites four bytes that must already exist; unlike the readers, it checks no bounds.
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

namespace {

// Sums big-endian words modulo 2^32. Missing bytes at the end count as zero, so 5 bytes make two
// words.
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

} // namespace

std::vector<Table> tablesAt(const QByteArray &d, qsizetype face)
{
    std::vector<Table> out;
    const quint16 n = be16(d, face + 4);
    for (quint16 i = 0; i < n; ++i) {
        // Records of 16 bytes follow a 12-byte header; the stored checksum at r + 4 is skipped
        // because writing computes it anew.
        const qsizetype r = face + 12 + 16 * qsizetype(i);
        const Table t{be32(d, r), be32(d, r + 8), be32(d, r + 12)};
        // Added in 64 bits, as a large offset plus length would wrap in 32. Offsets count from the
        // start of the data, also for a face inside a collection.
        if (qint64(t.offset) + t.length > d.size())
            return {};
        out.push_back(t);
    }
    return out;
}

QStringList names(const QByteArray &d, const Table &nameTable, quint16 id)
{
    QStringList out;
    const quint16 count = be16(d, nameTable.offset + 2);
    const qsizetype strings = qsizetype(nameTable.offset) + be16(d, nameTable.offset + 4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype r = nameTable.offset + 6 + 12 * qsizetype(i);
        const quint16 platform = be16(d, r), nameId = be16(d, r + 6);
        const quint16 len = be16(d, r + 8), off = be16(d, r + 10);
        if (nameId != id || strings + off + len > d.size())
            continue;
        const QByteArray raw = d.mid(strings + off, len);
        // These platforms store two bytes per character, high byte first; an odd last byte is
        // dropped.
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                s.append(QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1]))));
            out << s;
        } else if (platform == 1) {
            out << QString::fromLatin1(raw);
        }
    }
    return out;
}

QByteArray write(quint32 version, const std::vector<Table> &tables,
                 const std::function<QByteArray(const Table &)> &contents)
{
    const quint16 n = quint16(tables.size());
    QByteArray out;
    append32(out, version);
    append16(out, n);
    quint16 entry = 0;
    // Finds the largest power of two not above n for the search fields: 10 tables give entry 3,
    // then 128, 3 and 32.
    while ((2u << entry) <= n)
        ++entry;
    append16(out, quint16(16u << entry));
    append16(out, entry);
    append16(out, quint16(n * 16 - (16u << entry)));
    const qsizetype records = out.size();
    // Reserved as zeros, because offsets and lengths are known only after each table is appended.
    out.append(qsizetype(16) * n, '\0');
    qsizetype headAt = -1;
    for (quint16 i = 0; i < n; ++i) {
        const Table &t = tables[i];
        const qsizetype at = out.size();
        out.append(contents(t));
        const qsizetype length = out.size() - at;
        if (t.tag == tag("head")) { // its adjustment is made over the whole file below
            headAt = at;
            put32(out, at + 8, 0);
        }
        // Padding comes after the length is taken: a 5-byte table gains three zeros but is
        // recorded as 5.
        while (out.size() % 4)
            out.append('\0');
        const qsizetype r = records + 16 * qsizetype(i);
        put32(out, r, t.tag);
        put32(out, r + 4, checksum(out, at, length));
        put32(out, r + 8, quint32(at));
        put32(out, r + 12, quint32(length));
    }
    // Must stay last, when all records are filled and the field is still zero; the whole file then
    // sums to the constant.
    if (headAt >= 0)
        put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
}

} // namespace FontFile
