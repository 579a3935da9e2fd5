#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <vector>

// The tables of an OpenType font file, read and written as bytes: enough to take one face out of
// a collection and to write a font again with some of its tables replaced. Reads outside the data
// answer 0, so a damaged file gives odd values, never a read past its end.
namespace FontFile {

quint32 be32(const QByteArray &d, qsizetype at);
quint16 be16(const QByteArray &d, qsizetype at);
void put32(QByteArray &d, qsizetype at, quint32 v);
void append32(QByteArray &d, quint32 v);
void append16(QByteArray &d, quint16 v);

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

// The table directory of the face whose header starts at face (0 for a single font); empty when
// a table lies outside the data.
std::vector<Table> tablesAt(const QByteArray &d, qsizetype face = 0);

// The texts of name id `id` in a "name" table, from its Unicode, Windows and Macintosh Roman
// records, in the table's order.
QStringList names(const QByteArray &d, const Table &nameTable, quint16 id);

// A font file of the given tables in their order, each table's bytes from contents: a fresh
// directory, every table padded to four bytes with its own checksum, and the "head" table's
// checksum adjustment made over the whole file.
QByteArray write(quint32 version, const std::vector<Table> &tables,
                 const std::function<QByteArray(const Table &)> &contents);

} // namespace FontFile
