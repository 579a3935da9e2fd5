// trcheck: lists every fixed text handed to tt/ttArgs/tFix in the sources, and every text of the
// tables marked "// trcheck: shown" (texts the program shows through a variable), that a
// translation file lacks, and helps fill the files.
//
//   trcheck --src DIR [--src DIR...] --assets DIR [--root DIR] [--lang CODE...] [--require CODE...]
//           [--append FILE] [--merge FILE]
//
// --assets   the folder holding language.json and the translation files
// --root     file names are printed relative to it (default: the current folder)
// --lang     check only these languages (default: every language of language.json)
// --require  exit with 1 when one of these languages lacks a text (default: report only)
// --append   add each missing (language, text) to FILE, one JSON object a line:
//            {"lang": ..., "text": ..., "translation": "", "at": "file:line"}. Pairs already in
//            FILE are kept as they are; zh_CN lines come filled (the text is its own translation).
// --merge    first copy every line of FILE with a non-empty "translation" into its language's file
//            (texts already there are left alone), then check.
//
// --simplified FILE  the characters zh_TW must not hold (lines starting with # are comments)
// --glossary DIR     DIR/terms.json maps each trade word (in English) to its Chinese forms, and
//                    DIR/<lang>.json to the language's word: an entry whose source holds a Chinese
//                    form but whose translation lacks the word is a warning
//
// Every entry of a checked language must also keep its source's form: the "%s" and "%d" in the
// same order, as many "┋" and "‡" markers and as many line breaks.
//
// Output: one line per missing text, "file:line: "text" missing in: en, zh_TW", one per entry of
// another form, then a summary.
// Exit status: 0 done, 1 a required language lacks a text or has an entry of another form, 2 bad
// arguments or unreadable files.

#include "source_scan.h"
#include "table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

namespace {
struct Language
{
    QString code;
    QString file;
    TableFile table;
    bool changed = false;
};

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

const QString kSourceLanguage = QStringLiteral("zh_CN");

bool readLanguages(const QString &assets, const QStringList &only, QList<Language> &langs)
{
    QFile f(QDir(assets).filePath(QStringLiteral("language.json")));
    if (!f.open(QIODevice::ReadOnly)) {
        err() << f.fileName() << ": cannot be read\n";
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isArray()) {
        err() << f.fileName() << ": not a JSON array\n";
        return false;
    }
    for (const auto &v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QString code = o.value(QStringLiteral("code")).toString();
        if (code.isEmpty() || (!only.isEmpty() && !only.contains(code)))
            continue;
        Language l;
        l.code = code;
        l.file = QDir(assets).filePath(o.value(QStringLiteral("json")).toString() + QStringLiteral(".json"));
        QString why;
        auto table = readTableFile(l.file, &why);
        if (!table) {
            err() << l.file << ": " << why << "\n";
            return false;
        }
        l.table = std::move(*table);
        langs.append(std::move(l));
    }
    for (const QString &code : only) {
        if (std::none_of(langs.begin(), langs.end(), [&](const Language &l) { return l.code == code; })) {
            err() << "language " << code << " is not in language.json\n";
            return false;
        }
    }
    return true;
}

QString lineKey(const QString &lang, const QString &text)
{
    return lang + QChar(0) + text;
}

// The (language, text) pairs already in an append file, and its lines.
bool readPending(const QString &path, QList<QJsonObject> &lines)
{
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        err() << path << ": cannot be read\n";
        return false;
    }
    int n = 0;
    while (!f.atEnd()) {
        ++n;
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (!doc.isObject()) {
            err() << path << ":" << n << ": not a JSON object\n";
            return false;
        }
        lines.append(doc.object());
    }
    return true;
}

bool merge(const QString &path, QList<Language> &langs)
{
    QList<QJsonObject> lines;
    if (!readPending(path, lines))
        return false;
    int added = 0;
    for (const QJsonObject &o : lines) {
        const QString lang = o.value(QStringLiteral("lang")).toString();
        const QString text = o.value(QStringLiteral("text")).toString();
        const QString translation = o.value(QStringLiteral("translation")).toString();
        if (text.isEmpty() || translation.isEmpty())
            continue;
        for (Language &l : langs) {
            if (l.code == lang && !l.table.contains(text)) {
                l.table.add(text, translation);
                l.changed = true;
                ++added;
            }
        }
    }
    for (const Language &l : langs) {
        QString why;
        if (l.changed && !writeTableFile(l.file, l.table, &why)) {
            err() << l.file << ": " << why << "\n";
            return false;
        }
    }
    out() << "merged " << added << " translations from " << path << "\n";
    return true;
}

bool append(const QString &path, const QList<std::pair<QString, TextUse>> &missing)
{
    QList<QJsonObject> lines;
    if (!readPending(path, lines))
        return false;
    QSet<QString> have;
    for (const QJsonObject &o : lines)
        have.insert(lineKey(o.value(QStringLiteral("lang")).toString(), o.value(QStringLiteral("text")).toString()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        err() << path << ": cannot be written\n";
        return false;
    }
    int added = 0;
    for (const auto &[lang, use] : missing) {
        if (have.contains(lineKey(lang, use.text)))
            continue;
        have.insert(lineKey(lang, use.text));
        const QString translation = lang == kSourceLanguage ? use.text : QString();
        const QString line = QStringLiteral("{\"lang\": %1, \"text\": %2, \"translation\": %3, \"at\": %4}\n")
                                 .arg(jsonQuote(lang), jsonQuote(use.text), jsonQuote(translation),
                                      jsonQuote(use.file + QLatin1Char(':') + QString::number(use.line)));
        f.write(line.toUtf8());
        ++added;
    }
    out() << "appended " << added << " lines to " << path << "\n";
    return true;
}
// The placeholders of a text in order ("%s", "%d").
QStringList placeholders(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'%' && (text[i + 1] == u's' || text[i + 1] == u'd')) {
            out << text.mid(i, 2);
            ++i;
        }
    }
    return out;
}

// Why a translation does not keep its source's form; empty when it does.
QString formProblem(const QString &source, const QString &translation)
{
    if (placeholders(source) != placeholders(translation))
        return QStringLiteral("placeholders %1 where the source has %2")
            .arg(placeholders(translation).join(u' '), placeholders(source).join(u' '));
    for (const QString &mark : {QStringLiteral("┋"), QStringLiteral("‡"), QStringLiteral("\n")}) {
        if (source.count(mark) != translation.count(mark))
            return QStringLiteral("%1 %2 where the source has %3")
                .arg(QString::number(translation.count(mark)), mark == u'\n' ? QStringLiteral("line breaks") : mark,
                     QString::number(source.count(mark)));
    }
    return {};
}

// The characters of a file, comment lines left out.
bool readCharacters(const QString &path, QSet<char32_t> &chars)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err() << path << ": cannot be read\n";
        return false;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith('#'))
            continue;
        for (char32_t c : QString::fromUtf8(line).toUcs4())
            chars.insert(c);
    }
    return true;
}

struct Glossary
{
    QList<std::pair<QString, QStringList>> terms; // English term, its Chinese forms
    QHash<QString, QHash<QString, QString>> words; // language, term -> word
};

bool readGlossary(const QString &dir, const QList<Language> &langs, Glossary &g)
{
    auto object = [](const QString &path, QJsonObject &o) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        o = doc.object();
        return doc.isObject();
    };
    QJsonObject terms;
    if (!object(QDir(dir).filePath(QStringLiteral("terms.json")), terms)) {
        err() << dir << "/terms.json: cannot be read as a JSON object\n";
        return false;
    }
    for (auto it = terms.begin(); it != terms.end(); ++it) {
        QStringList forms;
        for (const auto &v : it.value().toArray())
            forms << v.toString();
        g.terms.append({it.key(), forms});
    }
    for (const Language &l : langs) {
        QJsonObject words;
        if (!object(QDir(dir).filePath(l.code + QStringLiteral(".json")), words))
            continue; // a language without a glossary is not checked against one
        for (auto it = words.begin(); it != words.end(); ++it)
            g.words[l.code].insert(it.key(), it.value().toString());
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList srcDirs, only, required;
    QString assets, root = QDir::currentPath(), appendPath, mergePath, simplifiedPath, glossaryDir;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--src") && hasValue)
            srcDirs.append(args[++i]);
        else if (a == QLatin1String("--assets") && hasValue)
            assets = args[++i];
        else if (a == QLatin1String("--root") && hasValue)
            root = args[++i];
        else if (a == QLatin1String("--lang") && hasValue)
            only.append(args[++i]);
        else if (a == QLatin1String("--require") && hasValue)
            required.append(args[++i]);
        else if (a == QLatin1String("--append") && hasValue)
            appendPath = args[++i];
        else if (a == QLatin1String("--merge") && hasValue)
            mergePath = args[++i];
        else if (a == QLatin1String("--simplified") && hasValue)
            simplifiedPath = args[++i];
        else if (a == QLatin1String("--glossary") && hasValue)
            glossaryDir = args[++i];
        else {
            err() << "unknown or incomplete argument: " << a << "\n"
                  << "usage: trcheck --src DIR... --assets DIR [--root DIR] [--lang CODE...] [--require CODE...] "
                     "[--append FILE] [--merge FILE] [--simplified FILE] [--glossary DIR]\n";
            return 2;
        }
    }
    if (srcDirs.isEmpty() || assets.isEmpty()) {
        err() << "trcheck needs --src and --assets\n";
        return 2;
    }
    for (const QString &code : required) {
        if (!only.isEmpty() && !only.contains(code))
            only.append(code);
    }

    QList<Language> langs;
    if (!readLanguages(assets, only, langs))
        return 2;
    for (const QString &code : required) {
        if (std::none_of(langs.begin(), langs.end(), [&](const Language &l) { return l.code == code; })) {
            err() << "required language " << code << " is not in language.json\n";
            return 2;
        }
    }
    if (!mergePath.isEmpty() && !merge(mergePath, langs))
        return 2;

    // Each distinct text once, at its first use.
    QList<TextUse> uses;
    QSet<QString> seen;
    const QDir rootDir(root);
    for (const QString &dir : srcDirs) {
        if (!QFileInfo(dir).isDir()) {
            err() << dir << ": not a folder\n";
            return 2;
        }
        for (const QString &file : sourceFiles(dir)) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                err() << file << ": cannot be read\n";
                return 2;
            }
            for (TextUse &u : scanSource(f.readAll(), rootDir.relativeFilePath(file))) {
                if (!seen.contains(u.text)) {
                    seen.insert(u.text);
                    uses.append(std::move(u));
                }
            }
        }
    }

    QList<std::pair<QString, TextUse>> missing;
    QHash<QString, int> missingCount;
    bool requiredMissing = false;
    for (const TextUse &u : uses) {
        QStringList lacking;
        for (const Language &l : langs) {
            if (!l.table.contains(u.text)) {
                lacking.append(l.code);
                missing.append({l.code, u});
                ++missingCount[l.code];
                if (required.contains(l.code))
                    requiredMissing = true;
            }
        }
        if (!lacking.isEmpty())
            out() << u.file << ":" << u.line << ": " << jsonQuote(u.text) << " missing in: " << lacking.join(", ")
                  << "\n";
    }
    // The form of every entry, the Traditional characters of zh_TW, the trade words.
    QSet<char32_t> simplified;
    if (!simplifiedPath.isEmpty() && !readCharacters(simplifiedPath, simplified))
        return 2;
    Glossary glossary;
    if (!glossaryDir.isEmpty() && !readGlossary(glossaryDir, langs, glossary))
        return 2;
    // The source of a key is its zh_CN text (the key itself for nearly every one).
    TableFile source;
    if (auto zh = std::find_if(langs.begin(), langs.end(), [](const Language &l) { return l.code == kSourceLanguage; });
        zh != langs.end()) {
        source = zh->table;
    } else if (QFileInfo::exists(QDir(assets).filePath(kSourceLanguage + QStringLiteral(".json")))) {
        QString why;
        auto table = readTableFile(QDir(assets).filePath(kSourceLanguage + QStringLiteral(".json")), &why);
        if (!table) {
            err() << why << "\n";
            return 2;
        }
        source = std::move(*table);
    }
    QHash<QString, int> formCount, warningCount;
    for (const Language &l : langs) {
        if (l.code == kSourceLanguage)
            continue;
        const QString file = rootDir.relativeFilePath(l.file);
        const QHash<QString, QString> words = glossary.words.value(l.code);
        for (const QString &key : l.table.keys) {
            const QString &value = l.table.values.value(key);
            QString why = formProblem(source.values.value(key, key), value);
            if (why.isEmpty() && l.code == QLatin1String("zh_TW")) {
                for (char32_t c : value.toUcs4()) {
                    if (simplified.contains(c)) {
                        why = QStringLiteral("Simplified character %1").arg(QString::fromUcs4(&c, 1));
                        break;
                    }
                }
            }
            if (!why.isEmpty()) {
                out() << file << ": " << jsonQuote(key) << ": " << why << "\n";
                ++formCount[l.code];
                if (required.contains(l.code))
                    requiredMissing = true;
            }
            for (const auto &[term, forms] : glossary.terms) {
                const QString word = words.value(term);
                if (word.isEmpty() || !std::any_of(forms.begin(), forms.end(), [&](const QString &f) { return key.contains(f); }))
                    continue;
                if (!value.contains(word, Qt::CaseInsensitive)) {
                    out() << "warning: " << file << ": " << jsonQuote(key) << ": \"" << term << "\" is not " << jsonQuote(word)
                          << "\n";
                    ++warningCount[l.code];
                }
            }
        }
    }
    out() << uses.size() << " texts in the sources;";
    for (const Language &l : langs) {
        out() << " " << l.code << " lacks " << missingCount.value(l.code) << ";";
        if (formCount.value(l.code))
            out() << " " << l.code << " has " << formCount.value(l.code) << " entries of another form;";
        if (warningCount.value(l.code))
            out() << " " << l.code << " has " << warningCount.value(l.code) << " glossary warnings;";
    }
    out() << "\n";
    out().flush();

    if (!appendPath.isEmpty() && !append(appendPath, missing))
        return 2;
    return requiredMissing ? 1 : 0;
}
