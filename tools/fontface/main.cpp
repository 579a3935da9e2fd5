// fontface <input.ttc|.otf|.ttf> <family> <output>
// Writes the face of a font collection whose family name (name id 1) is <family> as one font
// file. A single font of that family is copied unchanged. The tables are copied as they are;
// only the file's own checksum adjustment is made anew.
#include "util/font_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <cstdint>
#include <optional>
#include <vector>

namespace {
using FontFile::be32;

// The family names (id 1) of the face whose header starts at face.
QStringList familiesOf(const QByteArray &d, qsizetype face)
{
    QStringList out;
    for (const FontFile::Table &t : FontFile::tablesAt(d, face))
        if (t.tag == FontFile::tag("name"))
            out << FontFile::names(d, t, 1);
    return out;
}

// The face as a font file of its own, its tables copied as they are.
QByteArray writeFace(const QByteArray &d, qsizetype face)
{
    return FontFile::write(be32(d, face), FontFile::tablesAt(d, face),
                           [&](const FontFile::Table &t) { return d.mid(t.offset, t.length); });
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
        if (!familiesOf(d, face).contains(family))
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
