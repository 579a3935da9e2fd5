// trcheck: lists every fixed text handed to tt/ttArgs/tFix in the sources that a translation
// file lacks, and helps fill the files.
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
// Output: one line per missing text, "file:line: "text" missing in: en, zh_TW", then a summary.
// Exit status: 0 done, 1 a required language lacks a text, 2 bad arguments or unreadable files.

#include "source_scan.h"
#include "table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList srcDirs, only, required;
    QString assets, root = QDir::currentPath(), appendPath, mergePath;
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
        else {
            err() << "unknown or incomplete argument: " << a << "\n"
                  << "usage: trcheck --src DIR... --assets DIR [--root DIR] [--lang CODE...] [--require CODE...] "
                     "[--append FILE] [--merge FILE]\n";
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
    out() << uses.size() << " texts in the sources;";
    for (const Language &l : langs)
        out() << " " << l.code << " lacks " << missingCount.value(l.code) << ";";
    out() << "\n";
    out().flush();

    if (!appendPath.isEmpty() && !append(appendPath, missing))
        return 2;
    return requiredMissing ? 1 : 0;
}
