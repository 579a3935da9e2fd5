#pragma once

// Full sample objects for records, built from their declaration files: every key of a class with
// a value of its type (nested records and lists filled the same way). A record read from its
// sample has every field set, required ones included, and both members of a two-member key hold
// the same text, so writing it must give the sample back, key for key and in the same order.

#include "generated/json/base/json_convert.h"
#include "generated/record_row_lookup.h"
#include "util/json.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <string>
#include "support/test_paths.h"

namespace record_samples {

struct Field
{
    QString key;
    QString base; // String int double bool DateTime Map Any, or a class name
    bool list = false;
};

struct Decl
{
    QString folder;
    QStringList order; // class names in declaration order
    QHash<QString, QList<Field>> fields;
};

inline QString stripComment(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char('#') && !quoted)
            return line.left(i);
    }
    return line;
}

// Reads every declaration file under src/entity; order lists the classes of all folders.
inline Decl readDeclarations()
{
    Decl d;
    const QDir root(sourcePath(QStringLiteral("/src/entity")));
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(folder));
        for (const QString &name : dir.entryList({QStringLiteral("*.rec")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString current;
            for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                const QString line = stripComment(raw);
                if (line.trimmed().isEmpty())
                    continue;
                if (line.startsWith(QLatin1String("class "))) {
                    current = line.mid(6).trimmed();
                    d.order << folder + QLatin1Char('/') + current;
                    d.fields[current];
                    continue;
                }
                if (!line.startsWith(QLatin1Char(' ')) || current.isEmpty())
                    continue;
                const QString body = line.trimmed();
                if (body.startsWith(QLatin1String("method ")))
                    continue;
                static const QRegularExpression re(QStringLiteral(R"(^("[^"]*"|\S+)\s+(\S+))"));
                const auto m = re.match(body);
                if (!m.hasMatch())
                    continue;
                QString key = m.captured(1);
                if (key.startsWith(QLatin1Char('"')))
                    key = key.mid(1, key.size() - 2);
                else
                    key = key.section(QLatin1Char(':'), 0, 0);
                QString type = m.captured(2);
                while (type.endsWith(QLatin1Char('?')) || type.endsWith(QLatin1Char('!')))
                    type.chop(1);
                Field field{key, type, false};
                if (type.startsWith(QLatin1Char('['))) {
                    field.list = true;
                    field.base = type.mid(1, type.indexOf(QLatin1Char(']')) - 1);
                    if (field.base.endsWith(QLatin1Char('?'))) // elements that may be absent
                        field.base.chop(1);
                }
                d.fields[current] << field;
            }
        }
    }
    return d;
}

// Class names declared in one folder, in declaration order.
inline QStringList classesOf(const Decl &d, const QString &folder)
{
    QStringList out;
    for (const QString &q : d.order)
        if (q.section(QLatin1Char('/'), 0, 0) == folder)
            out << q.section(QLatin1Char('/'), 1);
    return out;
}

inline Json sampleValue(const Decl &d, const QString &base, const QString &key, int depth);

inline Json sampleOf(const Decl &d, const QString &cls, int depth = 0)
{
    Json o = Json::object();
    for (const Field &f : d.fields.value(cls)) {
        if (o.contains(f.key.toStdString()))
            continue; // the second member of a key reads the same value
        Json v = sampleValue(d, f.base, f.key, depth + 1);
        if (f.list) {
            Json a = Json::array();
            a.push_back(v);
            if (f.base == QLatin1String("String") || f.base == QLatin1String("int"))
                a.push_back(sampleValue(d, f.base, f.key + QLatin1String("_2"), depth + 1));
            v = a;
        }
        o[f.key.toStdString()] = v;
    }
    return o;
}

inline Json sampleValue(const Decl &d, const QString &base, const QString &key, int depth)
{
    if (base == QLatin1String("String"))
        return Json("v:" + key.toStdString());
    if (base == QLatin1String("int"))
        return Json(qint64(7 + key.size()));
    if (base == QLatin1String("double"))
        return Json(2.5 + key.size());
    if (base == QLatin1String("bool"))
        return Json(true); // every boolean default is false or true: true differs from some
    if (base == QLatin1String("DateTime"))
        return Json("2024-05-06T07:08:09");
    if (base == QLatin1String("Map"))
        return Json::parse(R"({"k":1,"a":[true]})");
    if (base == QLatin1String("Any"))
        return Json::parse(R"([1,"x",{"y":null}])");
    if (depth > 6 || !d.fields.contains(base))
        return Json::object();
    return sampleOf(d, base, depth);
}

// Reads the sample as the class of that name, writes the record and reads the written object.
struct RoundTrip
{
    bool found = false;
    bool readOk = false;
    Json written;
    bool equalAfterReread = false;
};

inline RoundTrip roundTrip(const std::string &name, const Json &sample)
{
    RoundTrip r;
    const RecordRow *row = recordRowNamed(name);
    if (!row)
        return r;
    r.found = true;
    const Result<std::any> first = row->fromJson(sample);
    if (!first.ok())
        return r;
    r.readOk = true;
    r.written = row->writer(*first);
    const Result<std::any> second = row->fromJson(r.written);
    r.equalAfterReread = second.ok() && row->equal(*second, *first);
    return r;
}

} // namespace record_samples
