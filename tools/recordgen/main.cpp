// recordgen: turns the record declaration files (src/entity/<folder>/<file>.rec) into the record
// structs, their readers and writers, and the rows of the record type registry.
//
//   recordgen <entity source dir> <output dir>
//
// Writes <out>/entity/<folder>/<file>.h, <out>/generated/json/<folder>/<file>.g.cpp and
// <out>/generated/json/base/json_convert_rows.g.cpp with <out>/generated/json/base/record_types.h;
// a file whose content is unchanged is left
// untouched so that nothing downstream rebuilds. See README.md for the declaration format.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const QStringList kFolders = {"base", "bill", "home", "mall", "other", "report"};

enum class Kind { Defaulted, Optional, Required };

struct Type
{
    QString base;           // String int double bool DateTime Map Any, or a class name
    bool list = false;      // [base]
    bool elementMayBeAbsent = false; // [base?]
};

struct Field
{
    QString key;
    QString member;
    Type type;
    Kind kind = Kind::Defaulted;
    QString defaultText; // as written after '='
    int line = 0;
};

struct Class
{
    QString name;
    QList<Field> fields;
    QStringList methods;
    QString file; // path of the declaration
    int line = 0;
};

struct DeclFile
{
    QString folder;
    QString stem; // file name without .rec
    QString path;
    QStringList includes;
    QStringList externs;
    QList<Class> classes;
};

[[noreturn]] void die(const QString &where, int line, const QString &message)
{
    std::fprintf(stderr, "%s:%d: error: %s\n", qPrintable(where), line, qPrintable(message));
    std::exit(1);
}

const QSet<QString> kBuiltins = {"String", "int", "double", "bool", "DateTime", "Map", "Any"};

const QSet<QString> kCppKeywords = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "concept",
    "const", "consteval", "constexpr", "constinit", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr",
    "operator", "or", "private", "protected", "public", "register", "requires", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor", "signals", "slots",
    "emit", "foreach"};
const QSet<QString> kReservedMembers = {"fromJson", "toJson", "read", "kTypeName"};

// "firm_id" -> "firmId"; a key already in camelCase stays as it is.
QString memberNameOf(const QString &key)
{
    QString out;
    bool upper = false;
    for (QChar c : key) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QLatin1Char('.')) {
            upper = !out.isEmpty();
            continue;
        }
        if (!(c.isLetterOrNumber()))
            continue;
        out += upper ? c.toUpper() : c;
        upper = false;
    }
    if (out.isEmpty() || out.at(0).isDigit())
        out.prepend(QLatin1Char('k'));
    if (kCppKeywords.contains(out))
        out += QLatin1Char('_');
    return out;
}

Type parseType(QString t, const QString &where, int line)
{
    Type type;
    if (t.startsWith(QLatin1Char('['))) {
        if (!t.endsWith(QLatin1Char(']')))
            die(where, line, "unclosed list type " + t);
        type.list = true;
        t = t.mid(1, t.size() - 2);
        if (t.endsWith(QLatin1Char('?'))) {
            type.elementMayBeAbsent = true;
            t.chop(1);
        }
    }
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!ident.match(t).hasMatch())
        die(where, line, "bad type name \"" + t + "\"");
    if (type.list && (t == "Map" || t == "Any"))
        die(where, line, "lists of " + t + " are not supported");
    type.base = t;
    return type;
}

// Splits a field line into tokens: a quoted key, words, and the rest after '='.
DeclFile parseFile(const QString &path, const QString &folder)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        die(path, 0, "cannot read");
    DeclFile file;
    file.folder = folder;
    file.path = path;
    file.stem = QFileInfo(path).completeBaseName();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    Class *current = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const int ln = i + 1;
        QString line = lines[i];
        // Strip a comment: '#' outside a quoted text.
        bool inQuote = false;
        for (int k = 0; k < line.size(); ++k) {
            if (line[k] == QLatin1Char('\\') && inQuote) {
                ++k;
                continue;
            }
            if (line[k] == QLatin1Char('"'))
                inQuote = !inQuote;
            else if (line[k] == QLatin1Char('#') && !inQuote) {
                line.truncate(k);
                break;
            }
        }
        const bool indented = !line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t'));
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!indented) {
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
            if (word == "class") {
                static const QRegularExpression ident("^[A-Z][A-Za-z0-9_]*$");
                if (!ident.match(rest).hasMatch())
                    die(path, ln, "bad class name \"" + rest + "\"");
                file.classes.append(Class{rest, {}, {}, path, ln});
                current = &file.classes.last();
            } else if (word == "include") {
                if (!rest.startsWith(QLatin1Char('"')) || !rest.endsWith(QLatin1Char('"')))
                    die(path, ln, "include wants a quoted header path");
                file.includes << rest;
                current = nullptr;
            } else if (word == "extern") {
                file.externs << rest;
                current = nullptr;
            } else {
                die(path, ln, "expected class, include or extern, got \"" + word + "\"");
            }
            continue;
        }
        if (!current)
            die(path, ln, "field outside a class");
        if (line.startsWith("method ")) {
            current->methods << line.mid(7).trimmed();
            continue;
        }
        Field field;
        field.line = ln;
        int pos = 0;
        // key, quoted or bare, with an optional ":member"
        if (line.startsWith(QLatin1Char('"'))) {
            const int close = line.indexOf(QLatin1Char('"'), 1);
            if (close < 0)
                die(path, ln, "unclosed quoted key");
            field.key = line.mid(1, close - 1);
            pos = close + 1;
        } else {
            while (pos < line.size() && !line[pos].isSpace() && line[pos] != QLatin1Char(':'))
                ++pos;
            field.key = line.left(pos);
        }
        if (pos < line.size() && line[pos] == QLatin1Char(':')) {
            int start = ++pos;
            while (pos < line.size() && !line[pos].isSpace())
                ++pos;
            field.member = line.mid(start, pos - start);
        }
        QString rest = line.mid(pos).trimmed();
        const int eq = rest.indexOf(QLatin1Char('='));
        QString typeText = (eq < 0 ? rest : rest.left(eq)).trimmed();
        if (typeText.isEmpty())
            die(path, ln, "field \"" + field.key + "\" has no type");
        if (eq >= 0) {
            field.kind = Kind::Defaulted;
            field.defaultText = rest.mid(eq + 1).trimmed();
            if (field.defaultText.isEmpty())
                die(path, ln, "empty default");
        } else if (typeText.endsWith(QLatin1Char('?'))) {
            field.kind = Kind::Optional;
            typeText.chop(1);
        } else if (typeText.endsWith(QLatin1Char('!'))) {
            field.kind = Kind::Required;
            typeText.chop(1);
        } else {
            die(path, ln, "field \"" + field.key + "\" needs a kind: '?' optional, '!' required or '= default'");
        }
        field.type = parseType(typeText, path, ln);
        if (field.member.isEmpty())
            field.member = memberNameOf(field.key);
        if (kCppKeywords.contains(field.member) || kReservedMembers.contains(field.member))
            die(path, ln, "member name \"" + field.member + "\" is reserved; give another with key:member");
        current->fields.append(field);
    }
    return file;
}

QString cppScalar(const QString &base)
{
    if (base == "String")
        return "QString";
    if (base == "int")
        return "qint64";
    if (base == "double")
        return "double";
    if (base == "bool")
        return "bool";
    if (base == "DateTime")
        return "QDateTime";
    if (base == "Map" || base == "Any")
        return "Json";
    return base;
}

QString cppValueType(const Type &t)
{
    const QString e = cppScalar(t.base);
    if (!t.list)
        return e;
    return "QList<" + (t.elementMayBeAbsent ? "std::optional<" + e + ">" : e) + ">";
}

QString cppMemberType(const Field &f)
{
    const QString v = cppValueType(f.type);
    switch (f.kind) {
    case Kind::Optional:
        return "std::optional<" + v + ">";
    case Kind::Required:
        return "Required<" + v + ">";
    case Kind::Defaulted:
        break;
    }
    return v;
}

QString cppStringLiteral(const QString &text)
{
    QString out = "\"";
    for (unsigned char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += QLatin1Char('\\') + QChar(c);
        else if (c < 0x20 || c >= 0x7f)
            out += QString("\\%1").arg(int(c), 3, 8, QLatin1Char('0'));
        else
            out += QChar(c);
    }
    return out + "\"";
}

// The initialiser of a defaulted member, checked against its type.
QString cppDefault(const Field &f, const QString &where)
{
    const QString d = f.defaultText;
    if (f.type.list) {
        if (d != "[]")
            die(where, f.line, "a list default must be []");
        return "{}";
    }
    const QString b = f.type.base;
    if (b == "String") {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(("[" + d + "]").toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1 || !doc.array().at(0).isString())
            die(where, f.line, "a text default must be a quoted text, got " + d);
        const QString s = doc.array().at(0).toString();
        return s.isEmpty() ? "{}" : "QStringLiteral(" + cppStringLiteral(s) + ")";
    }
    if (b == "int") {
        static const QRegularExpression re("^-?[0-9]+$");
        if (!re.match(d).hasMatch())
            die(where, f.line, "an integer default must be digits, got " + d);
        return d;
    }
    if (b == "double") {
        bool ok = false;
        d.toDouble(&ok);
        if (!ok)
            die(where, f.line, "a real default must be a number, got " + d);
        return d.contains(QLatin1Char('.')) || d.contains(QLatin1Char('e')) ? d : d + ".0";
    }
    if (b == "bool") {
        if (d != "true" && d != "false")
            die(where, f.line, "a boolean default must be true or false");
        return d;
    }
    if (b == "Map") {
        if (d != "{}")
            die(where, f.line, "a map default must be {}");
        return "Json::object()";
    }
    if (b == "Any" || b == "DateTime")
        die(where, f.line, b + " fields take no default; make them optional");
    if (d != "{}")
        die(where, f.line, "a record default must be {} (the plain constructor)");
    return "{}";
}

struct Model
{
    QList<DeclFile> files;
    QHash<QString, const DeclFile *> fileOfClass;
    QHash<QString, const Class *> classByName;
    QSet<QString> externs;
};

bool writeIfChanged(const QString &path, const QString &content)
{
    QFile existing(path);
    const QByteArray bytes = content.toUtf8();
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return false;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        die(path, 0, "cannot write");
    out.write(bytes);
    return true;
}

// Distinct keys of a class in order of first appearance.
QStringList distinctKeys(const Class &c)
{
    QStringList keys;
    for (const Field &f : c.fields)
        if (!keys.contains(f.key))
            keys << f.key;
    return keys;
}

// A switch on the key's length, then on its most telling character, then exact compares.
QString keyDispatch(const Class &c)
{
    const QStringList keys = distinctKeys(c);
    QMap<int, QList<int>> byLength;
    for (int i = 0; i < keys.size(); ++i)
        byLength[int(keys[i].toUtf8().size())].append(i);
    QString s;
    QTextStream o(&s);
    o << "int " << c.name << "KeyIndex(std::string_view key)\n{\n";
    if (keys.isEmpty()) {
        o << "    (void)key;\n    return -1;\n}\n";
        return s;
    }
    o << "    const char *k = key.data();\n    switch (key.size()) {\n";
    for (auto it = byLength.cbegin(); it != byLength.cend(); ++it) {
        const int len = it.key();
        const QList<int> &ids = it.value();
        o << "    case " << len << ":\n";
        auto compare = [&](int id, const QString &indent) {
            o << indent << "if (std::memcmp(k, " << cppStringLiteral(keys[id]) << ", " << len << ") == 0)\n"
              << indent << "    return " << id << ";\n";
        };
        if (ids.size() <= 2 || len == 0) {
            for (int id : ids)
                compare(id, "        ");
            o << "        return -1;\n";
            continue;
        }
        int bestPos = 0, bestCount = 0;
        for (int p = 0; p < len; ++p) {
            QSet<char> seen;
            for (int id : ids)
                seen.insert(keys[id].toUtf8().at(p));
            if (seen.size() > bestCount) {
                bestCount = int(seen.size());
                bestPos = p;
            }
        }
        QMap<int, QList<int>> byChar;
        for (int id : ids)
            byChar[(unsigned char)keys[id].toUtf8().at(bestPos)].append(id);
        o << "        switch (static_cast<unsigned char>(k[" << bestPos << "])) {\n";
        for (auto ct = byChar.cbegin(); ct != byChar.cend(); ++ct) {
            o << "        case " << ct.key() << ":\n";
            for (int id : ct.value())
                compare(id, "            ");
            o << "            return -1;\n";
        }
        o << "        default:\n            return -1;\n        }\n";
    }
    o << "    default:\n        return -1;\n    }\n}\n";
    return s;
}

QString readerOf(const Class &c)
{
    const QStringList keys = distinctKeys(c);
    QString s;
    QTextStream o(&s);
    o << c.name << " " << c.name << "FromJson(const Json &json)\n{\n";
    o << "    if (!json.is_object())\n"
      << "        JsonConvertDetail::fail(std::string(\"" << c.name << " is read from a JSON object, got \") + json.type_name(), \"#0 " << c.name
      << "FromJson\");\n";
    o << "    " << c.name << " r;\n";
    if (keys.isEmpty()) {
        o << "    return r;\n}\n";
        return s;
    }
    o << "    const Json *v[" << keys.size() << "] = {};\n";
    o << "    for (const auto &member : json.get_ref<const Json::object_t &>()) {\n"
      << "        const int i = " << c.name << "KeyIndex(member.first);\n"
      << "        if (i >= 0)\n            v[i] = &member.second;\n    }\n";
    o << "    const JsonConvert &jc = jsonConvert();\n    (void)jc;\n";
    // Fields in declared order, exactly as reading the keys one by one would.
    for (const Field &f : c.fields) {
        const int id = int(keys.indexOf(f.key));
        const QString p = QString("v[%1]").arg(id);
        o << "    if (" << p << " && !" << p << "->is_null()) { // " << f.key << "\n";
        const QString target = "r." + f.member;
        if (f.type.list) {
            QString elem = cppScalar(f.type.base);
            if (f.type.elementMayBeAbsent)
                elem = "std::optional<" + elem + ">";
            o << "        " << target << " = jc.readList<" << elem << ">(*" << p << ", " << cppStringLiteral(f.key) << ", \"" << c.name
              << "\");\n";
        } else if (f.type.base == "Map") {
            o << "        if (!" << p << "->is_object())\n"
              << "            JsonConvertDetail::fail(std::string(\"\\\"" << f.key << "\\\" of " << c.name
              << ": expected a JSON object, got \") + " << p << "->type_name(), \"#0 " << c.name << "FromJson\");\n"
              << "        " << target << " = *" << p << ";\n";
        } else if (f.type.base == "Any") {
            o << "        " << target << " = *" << p << ";\n";
        } else {
            o << "        if (auto x = jc.field<" << cppScalar(f.type.base) << ">(*" << p << ", " << cppStringLiteral(f.key)
              << ", \"" << c.name << "\"))\n"
              << "            " << target << " = std::move(*x);\n";
        }
        o << "    }";
        // A required field given null fails its record in an answer; an absent one stays unset.
        if (f.kind == Kind::Required)
            o << " else if (" << p << ") {\n        JsonConvertDetail::requiredNull(" << cppStringLiteral(f.key) << ", \""
              << c.name << "\");\n    }";
        o << "\n";
    }
    o << "    return r;\n}\n";
    return s;
}

// Keys that a reader may compare in place with the text: no quote, backslash or control character,
// so that bytes equal to the key are that key.
bool predictable(const QStringList &keys)
{
    for (const QString &k : keys)
        for (unsigned char c : k.toUtf8())
            if (c == '"' || c == '\\' || c < 0x20 || k.toUtf8().size() > 30)
                return false;
    return true;
}

// The keys in dispatch order, for the byte reader's guesses.
QString keyTableOf(const Class &c)
{
    const QStringList keys = distinctKeys(c);
    if (keys.isEmpty() || !predictable(keys))
        return {};
    QString s;
    QTextStream o(&s);
    o << "constexpr JsonByteReader::KeyText k" << c.name << "Keys[] = {";
    for (int i = 0; i < keys.size(); ++i)
        o << (i ? ", " : "") << "{" << cppStringLiteral(keys[i] + "\"") << ", " << keys[i].toUtf8().size() << "}";
    o << "};\n";
    return s;
}

// The byte path's reader: the members as they come, each converted into its fields at once. A
// key met again starts its fields over from their defaults, so the last occurrence wins as in the
// tree; failures are kept by declared field and the first of them ends the reader, so result and
// error equal the tree reader's, which converts in declared order.
QString bytesReaderOf(const Class &c)
{
    const QStringList keys = distinctKeys(c);
    QString s;
    QTextStream o(&s);
    if (!keys.isEmpty()) {
        o << "namespace {\n\n";
        o << "void " << c.name << "Restart(" << c.name << " &r, int key, JsonByteReader::Failures &failures)\n{\n";
        o << "    switch (key) {\n";
        for (int k = 0; k < keys.size(); ++k) {
            o << "    case " << k << ":\n";
            for (int i = 0; i < c.fields.size(); ++i) {
                const Field &f = c.fields[i];
                if (f.key != keys[k])
                    continue;
                if (f.kind == Kind::Defaulted)
                    o << "        r." << f.member << " = " << cppDefault(f, c.file) << ";\n";
                else
                    o << "        r." << f.member << ".reset();\n";
                o << "        failures.clear(" << i << ");\n";
            }
            o << "        break;\n";
        }
        o << "    default:\n        break;\n    }\n}\n\n} // namespace\n\n";
    }
    o << c.name << " " << c.name << "::readBytes(JsonByteReader &in)\n{\n";
    o << "    const JsonByteReader::Kind kind = in.peek();\n";
    o << "    if (kind != JsonByteReader::Kind::Object)\n"
      << "        JsonConvertDetail::fail(std::string(\"" << c.name
      << " is read from a JSON object, got \") + JsonByteReader::typeName(kind), \"#0 " << c.name << "FromJson\");\n";
    o << "    " << c.name << " r;\n";
    if (keys.isEmpty()) {
        o << "    in.skipValue();\n    return r;\n}\n";
        return s;
    }
    o << "    if (!in.objectBegin())\n        return r;\n";
    o << "    std::uint64_t seen[" << (keys.size() + 63) / 64 << "] = {};\n";
    o << "    JsonByteReader::Failures failures;\n";
    // The key that followed each key (slot 0: the first key) in the last object read, plus one.
    o << "    static std::atomic<std::int16_t> follows[" << keys.size() + 1 << "];\n";
    o << "    int previous = -1;\n";
    o << "    do {\n";
    o << "        std::atomic<std::int16_t> &after = follows[previous + 1];\n";
    if (predictable(keys))
        o << "        const int key = in.keyIndex(k" << c.name << "Keys, after.load(std::memory_order_relaxed) - 1, &"
          << c.name << "KeyIndex);\n";
    else
        o << "        const int key = " << c.name << "KeyIndex(in.key());\n";
    o << "        if (key < 0) {\n            in.skipValue();\n            continue;\n        }\n";
    o << "        after.store(std::int16_t(key + 1), std::memory_order_relaxed);\n";
    o << "        previous = key;\n";
    o << "        const std::uint64_t bit = std::uint64_t(1) << (key & 63);\n";
    o << "        if (seen[key >> 6] & bit)\n            " << c.name << "Restart(r, key, failures);\n";
    o << "        seen[key >> 6] |= bit;\n";
    // A required field given null fails its record in an answer, in declared order as the other
    // failures.
    QString nullRequired;
    for (int k = 0; k < keys.size(); ++k) {
        QString cases;
        for (int i = 0; i < c.fields.size(); ++i)
            if (c.fields[i].key == keys[k] && c.fields[i].kind == Kind::Required)
                cases += QString("                failures.add(%1, JsonConvertDetail::requiredNullError(%2, \"%3\"));\n")
                             .arg(i)
                             .arg(cppStringLiteral(keys[k]), c.name);
        if (!cases.isEmpty())
            nullRequired += QString("            case %1:\n").arg(k) + cases + "                break;\n";
    }
    if (nullRequired.isEmpty())
        o << "        if (in.takeNull())\n            continue;\n";
    else
        o << "        if (in.takeNull()) {\n            if (JsonConvertDetail::readingAnswer()) {\n                switch (key) {\n"
          << nullRequired << "                default:\n                    break;\n                }\n            }\n            continue;\n        }\n";
    o << "        const char *start = in.pos();\n        const int depth = in.depth();\n";
    o << "        int field = -1;\n";
    o << "        try {\n            switch (key) {\n";
    for (int k = 0; k < keys.size(); ++k) {
        o << "            case " << k << ": // " << keys[k] << "\n";
        bool first = true;
        for (int i = 0; i < c.fields.size(); ++i) {
            const Field &f = c.fields[i];
            if (f.key != keys[k])
                continue;
            if (!first)
                o << "                in.rewind(start, depth);\n";
            first = false;
            o << "                field = " << i << ";\n";
            const QString target = "r." + f.member;
            if (f.type.list) {
                QString elem = cppScalar(f.type.base);
                if (f.type.elementMayBeAbsent)
                    elem = "std::optional<" + elem + ">";
                o << "                " << target << " = in.readList<" << elem << ">(" << cppStringLiteral(f.key)
                  << ", \"" << c.name << "\");\n";
            } else if (f.type.base == "Map") {
                o << "                " << target << " = in.readMap(" << cppStringLiteral(f.key) << ", \"" << c.name
                  << "\");\n";
            } else if (f.type.base == "Any") {
                o << "                " << target << " = in.readTree();\n";
            } else {
                o << "                if (auto x = in.field<" << cppScalar(f.type.base) << ">(" << cppStringLiteral(f.key)
                  << ", \"" << c.name << "\"))\n"
                  << "                    " << target << " = std::move(*x);\n";
            }
        }
        o << "                break;\n";
    }
    o << "            default:\n                break;\n            }\n";
    o << "        } catch (const RecordReadError &e) {\n";
    o << "            in.rewind(start, depth);\n            in.skipValue();\n            failures.add(field, e);\n     "
         "   }\n";
    o << "    } while (in.objectNext());\n";
    o << "    if (failures.any())\n        failures.rethrowFirst();\n";
    o << "    return r;\n}\n";
    return s;
}

QString writerOf(const Class &c)
{
    const QStringList keys = distinctKeys(c);
    QString s;
    QTextStream o(&s);
    o << "Json " << c.name << "ToJson(const " << c.name << " &r)\n{\n";
    o << "    Json out = Json::object();\n";
    if (keys.isEmpty()) {
        o << "    (void)r;\n    return out;\n}\n";
        return s;
    }
    o << "    auto &o = out.get_ref<Json::object_t &>();\n    o.reserve(" << keys.size() << ");\n";
    // One entry per key at the place of its first member; the last member bound to it wins.
    for (const QString &key : keys) {
        const Field *last = nullptr;
        for (const Field &f : c.fields)
            if (f.key == key)
                last = &f;
        o << "    o.emplace_back(" << cppStringLiteral(key) << ", ";
        if (last->kind == Kind::Required)
            o << "JsonConvertDetail::requiredJson(r." << last->member << ", " << cppStringLiteral(c.name + "." + key);
        else
            o << "jsonOf(r." << last->member;
        o << "));\n";
    }
    o << "    return out;\n}\n";
    return s;
}

// Whether a record can be moved in memory as its bytes, so that lists of it grow by reallocation:
// texts, numbers, dates, lists and records of such fields can; a JSON value and a hand-written
// type are not assumed to.
bool relocatable(const Model &m, const QString &className)
{
    const Class *c = m.classByName.value(className);
    if (!c)
        return false;
    for (const Field &f : c->fields) {
        if (f.type.list)
            continue;
        const QString &b = f.type.base;
        if (b == "Map" || b == "Any")
            return false;
        if (!kBuiltins.contains(b) && !relocatable(m, b))
            return false;
    }
    return true;
}

QString headerOf(const Model &m, const DeclFile &file)
{
    QString s;
    QTextStream o(&s);
    o << "// Generated by recordgen from " << file.folder << "/" << file.stem << ".rec; do not edit.\n#pragma once\n\n";
    o << "#include \"generated/json/base/json_convert.h\"\n";
    QStringList deps;
    for (const Class &c : file.classes)
        for (const Field &f : c.fields) {
            const DeclFile *df = m.fileOfClass.value(f.type.base);
            if (df && df != &file) {
                const QString inc = "entity/" + df->folder + "/" + df->stem + ".h";
                if (!deps.contains(inc))
                    deps << inc;
            }
        }
    for (const QString &d : deps)
        o << "#include \"" << d << "\"\n";
    for (const QString &inc : file.includes)
        o << "#include " << inc << "\n";
    o << "\n";
    // Classes of the file that a class holds are defined before it.
    QList<const Class *> order;
    QSet<QString> done;
    std::function<void(const Class &, QSet<QString> &)> visit = [&](const Class &c, QSet<QString> &path) {
        if (done.contains(c.name))
            return;
        if (path.contains(c.name))
            die(file.path, c.line, "class " + c.name + " holds itself");
        path.insert(c.name);
        for (const Field &f : c.fields)
            for (const Class &d : file.classes)
                if (d.name == f.type.base)
                    visit(d, path);
        path.remove(c.name);
        done.insert(c.name);
        order << &c;
    };
    for (const Class &c : file.classes) {
        QSet<QString> path;
        visit(c, path);
    }
    for (const Class *c : order) {
        o << "struct " << c->name << "\n{\n";
        o << "    static constexpr std::string_view kTypeName = \"" << c->name << "\";\n\n";
        for (const Field &f : c->fields) {
            o << "    " << cppMemberType(f) << " " << f.member;
            if (f.kind == Kind::Defaulted)
                o << " = " << cppDefault(f, file.path);
            o << "; // \"" << f.key << "\"\n";
        }
        o << "\n    // Reads a record; a failure that ends the reader comes back as an error.\n";
        o << "    static Result<" << c->name << "> fromJson(const Json &json);\n";
        o << "    // The reader as the dispatcher runs it: a failure ends it with RecordReadError.\n";
        o << "    static " << c->name << " read(const Json &json);\n";
        o << "    // The same from a JSON text, read in one pass without a tree.\n";
        o << "    static Result<" << c->name << "> fromBytes(std::string_view text);\n";
        o << "    // The byte path's reader (json_byte_reader.h) of the object at the reader's position.\n";
        o << "    static " << c->name << " readBytes(JsonByteReader &in);\n";
        o << "    Json toJson() const;\n";
        for (const QString &decl : c->methods)
            o << "    " << decl << (decl.endsWith(QLatin1Char(';')) ? "" : ";") << "\n";
        o << "    bool operator==(const " << c->name << " &) const = default;\n";
        o << "};\n";
        if (relocatable(m, c->name))
            o << "Q_DECLARE_TYPEINFO(" << c->name << ", Q_RELOCATABLE_TYPE);\n";
        o << c->name << " " << c->name << "FromJson(const Json &json);\n";
        o << "Json " << c->name << "ToJson(const " << c->name << " &record);\n\n";
    }
    return s;
}

QString sourceOf(const DeclFile &file)
{
    QString s;
    QTextStream o(&s);
    o << "// Generated by recordgen from " << file.folder << "/" << file.stem << ".rec; do not edit.\n";
    o << "#include \"entity/" << file.folder << "/" << file.stem << ".h\"\n";
    o << "#include \"generated/json/base/record_row_of.h\"\n\n#include <atomic>\n#include <cstdint>\n#include "
         "<cstring>\n#include <string_view>\n\n";
    o << "namespace {\n\n";
    for (const Class &c : file.classes)
        o << keyDispatch(c) << "\n" << keyTableOf(c);
    o << "} // namespace\n\n";

    for (const Class &c : file.classes) {
        o << readerOf(c) << "\n" << writerOf(c) << "\n";
        o << c.name << " " << c.name << "::read(const Json &json) { return " << c.name << "FromJson(json); }\n\n";
        o << "Result<" << c.name << "> " << c.name << "::fromJson(const Json &json)\n{\n"
          << "    try {\n        return " << c.name << "FromJson(json);\n"
          << "    } catch (const RecordReadError &e) {\n        return makeError(QString::fromStdString(e.message));\n    }\n}\n\n";
        o << "Json " << c.name << "::toJson() const { return " << c.name << "ToJson(*this); }\n\n";
        o << bytesReaderOf(c) << "\n";
        o << "Result<" << c.name << "> " << c.name << "::fromBytes(std::string_view text) { return recordFromBytes<"
          << c.name << ">(text); }\n\n";
    }
    // The functions of the classes' registry rows.
    for (const Class &c : file.classes)
        o << "template struct RecordRowOf<" << c.name << ">;\n";
    return s;
}

// The rows name each class's functions (RecordRowOf<X>, instantiated in the class's own generated
// source), so this file needs no record header and stays cheap to compile.
QString rowsOf(const Model &m)
{
    QString s;
    QTextStream o(&s);
    o << "// Generated by recordgen from every record declaration; do not edit.\n";
    o << "#include \"generated/json/base/json_convert.h\"\n\n";
    for (const DeclFile &f : m.files)
        for (const Class &c : f.classes)
            o << "struct " << c.name << ";\n";
    o << "\nnamespace {\n\nconst RecordRow kRows[] = {\n";
    int n = 0;
    for (const DeclFile &f : m.files)
        for (const Class &c : f.classes) {
            const QString r = "RecordRowOf<" + c.name + ">::";
            o << "    {\"" << c.name << "\", &" << r << "factory, &" << r << "writer, &" << r << "fromJson, &" << r
              << "fromBytes, &" << r << "fromJsonAsT, &" << r << "blank, &" << r << "equal},\n";
            ++n;
        }
    if (n == 0)
        o << "    {\"\", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},\n";
    o << "};\n\n} // namespace\n\n";
    o << "const RecordRow *recordRows() { return kRows; }\nstd::size_t recordRowCount() { return " << n << "; }\n";
    return s;
}

// Every record type as a template argument, in registry order: for the registry test, which checks
// each row against the class it names.
QString typeListOf(const Model &m)
{
    QString s;
    QTextStream o(&s);
    o << "// Generated by recordgen from every record declaration; do not edit.\n#pragma once\n\n";
    for (const DeclFile &f : m.files)
        o << "#include \"entity/" << f.folder << "/" << f.stem << ".h\"\n";
    o << "\n// Calls f.template operator()<X>() for every record class X, in registry order.\n";
    o << "template <class F>\nvoid forEachRecordType(F &&f)\n{\n";
    for (const DeclFile &f : m.files)
        for (const Class &c : f.classes)
            o << "    f.template operator()<" << c.name << ">();\n";
    o << "}\n";
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: recordgen <entity source dir> <output dir>\n");
        return 2;
    }
    const QDir src(args[1]);
    const QString out = args[2];
    Model m;
    // Registry order: folders in this fixed order, files by name, classes as declared.
    for (const QString &folder : kFolders) {
        QDir d(src.filePath(folder));
        if (!d.exists())
            continue;
        QStringList names = d.entryList({"*.rec"}, QDir::Files);
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return QFileInfo(a).completeBaseName().toUtf8() < QFileInfo(b).completeBaseName().toUtf8();
        });
        for (const QString &n : names)
            m.files.append(parseFile(d.filePath(n), folder));
    }
    for (const DeclFile &f : m.files) {
        for (const QString &e : f.externs)
            m.externs.insert(e);
        for (const Class &c : f.classes) {
            if (m.classByName.contains(c.name))
                die(f.path, c.line, "class " + c.name + " is already declared in " + m.fileOfClass.value(c.name)->path);
            m.classByName.insert(c.name, &c);
            m.fileOfClass.insert(c.name, &f);
        }
    }
    for (const DeclFile &f : m.files)
        for (const Class &c : f.classes) {
            QHash<QString, QString> memberKeys;
            for (const Field &fl : c.fields) {
                if (!kBuiltins.contains(fl.type.base) && !m.classByName.contains(fl.type.base) && !m.externs.contains(fl.type.base))
                    die(f.path, fl.line, "unknown type " + fl.type.base);
                if (fl.kind == Kind::Defaulted)
                    cppDefault(fl, f.path);
                if (memberKeys.contains(fl.member))
                    die(f.path, fl.line, "member " + fl.member + " is declared twice");
                memberKeys.insert(fl.member, fl.key);
            }
        }
    int written = 0;
    for (const DeclFile &f : m.files) {
        written += writeIfChanged(out + "/entity/" + f.folder + "/" + f.stem + ".h", headerOf(m, f));
        written += writeIfChanged(out + "/generated/json/" + f.folder + "/" + f.stem + ".g.cpp", sourceOf(f));
    }
    written += writeIfChanged(out + "/generated/json/base/json_convert_rows.g.cpp", rowsOf(m));
    written += writeIfChanged(out + "/generated/json/base/record_types.h", typeListOf(m));
    std::printf("recordgen: %d declaration files, %d files rewritten\n", int(m.files.size()), written);
    return 0;
}
