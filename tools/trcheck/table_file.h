#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A translation file as it is kept on disk: one flat JSON object of texts, in file order.
struct TableFile
{
    QStringList keys;
    QHash<QString, QString> values;

    bool contains(const QString &key) const { return values.contains(key); }
    void add(const QString &key, const QString &value);
};

// Reads a translation file; on failure, none and a reason (the program rejects such a file too).
std::optional<TableFile> readTableFile(const QString &path, QString *error);
// Writes it back in order, two-space indented, non-ASCII as is: the form the files are kept in.
bool writeTableFile(const QString &path, const TableFile &table, QString *error);

// A JSON string literal for text: quotes, backslashes and control characters escaped.
QString jsonQuote(const QString &text);
