// fontface <input.ttc|.otf|.ttf> <family> <output>
// Writes the face of a font collection whose family name (name id 1) is <family> as one font
// file. A single font of that family is copied unchanged. The tables are copied as they are;
// only the file's own checksum adjustment is made anew.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <cstdint>
#include <optional>
#include <vector>

namespace {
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

struct Table
{
    quint32 tag, offset, length;
};

std::vector<Table> tablesAt(const QByteArray &d, qsizetype face)
{
    std::vector<Table> out;
    const quint16 n = be16(d, face + 4);
    for (quint16 i = 0; i < n; ++i) {
        const qsizetype r = face + 12 + 16 * i;
        out.push_back({be32(d, r), be32(d, r + 8), be32(d, r + 12)});
    }
    return out;
}

// Family names (id 1) of a face, read from its Windows Unicode and Macintosh Roman records.
QStringList familiesOf(const QByteArray &d, const std::vector<Table> &tables)
{
    QStringList names;
    for (const Table &t : tables) {
        if (t.tag != 0x6E616D65) // 'name'
            continue;
        const quint16 count = be16(d, t.offset + 2);
        const quint32 strings = t.offset + be16(d, t.offset + 4);
        for (quint16 i = 0; i < count; ++i) {
            const qsizetype r = t.offset + 6 + 12 * i;
            const quint16 platform = be16(d, r), nameId = be16(d, r + 6);
            const quint16 len = be16(d, r + 8), off = be16(d, r + 10);
            if (nameId != 1 || strings + off + len > quint32(d.size()))
                continue;
            const QByteArray raw = d.mid(strings + off, len);
            if (platform == 3 || platform == 0) {
                QString s;
                for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
                    s.append(QChar(char16_t((uchar(raw[k]) << 8) | uchar(raw[k + 1]))));
                names << s;
            } else if (platform == 1) {
                names << QString::fromLatin1(raw);
            }
        }
    }
    return names;
}

QByteArray writeFace(const QByteArray &d, qsizetype face)
{
    std::vector<Table> tables = tablesAt(d, face);
    const quint16 n = quint16(tables.size());
    QByteArray out;
    append32(out, be32(d, face));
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
        out.append(d.mid(t.offset, t.length));
        if (t.tag == 0x68656164) { // 'head': the adjustment is computed over the whole file below
            headAt = at;
            put32(out, at + 8, 0);
        }
        while (out.size() % 4)
            out.append('\0');
        const qsizetype r = records + 16 * i;
        put32(out, r, t.tag);
        put32(out, r + 4, checksum(out, at, t.length));
        put32(out, r + 8, quint32(at));
        put32(out, r + 12, t.length);
    }
    if (headAt >= 0)
        put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 4) {
        err << "usage: fontface <input> <family> <output>\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << in.fileName() << "\n";
        return 1;
    }
    const QByteArray d = in.readAll();
    const QString family = QString::fromUtf8(argv[2]);
    std::vector<qsizetype> faces;
    if (d.startsWith("ttcf")) {
        const quint32 count = be32(d, 8);
        for (quint32 i = 0; i < count; ++i)
            faces.push_back(be32(d, 12 + 4 * i));
    } else {
        faces.push_back(0);
    }
    for (qsizetype face : faces) {
        if (!familiesOf(d, tablesAt(d, face)).contains(family))
            continue;
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!out.open(QIODevice::WriteOnly) || out.write(writeFace(d, face)) < 0) {
            err << "cannot write " << out.fileName() << "\n";
            return 1;
        }
        return 0;
    }
    err << "no face of family \"" << family << "\" in " << in.fileName() << "\n";
    return 1;
}
