/*
 * Runs the trcheck program as a separate process and checks its report, its exit code and the
 * files it writes. The first tests read a fixed set of sources and tables under kFixture. Those
 * that change tables work on copies in a temporary folder, so the fixture stays as it is. One test
 * runs over the real source tree and requires that every shipped language is complete. The last
 * ones build a full set of tables with checkComplete(), spoil one entry and look for the matching
 * complaint.
 */
#include "util/language.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include "support/test_paths.h"

namespace {
const QString kFixture = testDataPath(QStringLiteral("/tools/trcheck"));

// The code -1 stands for a run that timed out or crashed. It differs from the codes the tests
// below expect of trcheck: 0, 1 and 2.
struct ToolRun
{
    int code = -1;
    QString out;
    QString err;
};

ToolRun trcheck(const QStringList &args)
{
#ifdef ERP_TRCHECK_PATH
    QProcess p;
    // The macro has to expand to a string literal, since QStringLiteral takes nothing else.
    p.start(QStringLiteral(ERP_TRCHECK_PATH), args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
#else
    ADD_FAILURE() << "the build does not say where trcheck is";
    return {};
#endif
}

QStringList lines(const QString &text)
{
    // Skipping empty parts drops the piece after the last line break, which would otherwise count
    // as an extra line in the comparisons.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty. No failure is recorded here, so it shows up
    // later, in the checks on the content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves just this helper. The calling test is marked as failed but runs on with
    // the file unwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

TEST(TrcheckTest, ListsEachFixedTextALanguageLacksAtItsFirstUse)
{
    const ToolRun r = trcheck({"--src", kFixture + "/src", "--assets", kFixture + "/assets", "--root", kFixture});
    // Missing texts alone do not make the run fail: without --require the exit code is 0 even
    // though en lacks 12 texts.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList expected{
        R"(src/forms.cpp:7: "第%s行" missing in: en)",
        R"(src/forms.cpp:8: "包装" missing in: en)",
        R"(src/forms.cpp:9: "后缀" missing in: en)",
        R"(src/forms.cpp:10: "拼接" missing in: en)",
        R"(src/forms.cpp:11: "转义\"引号\"\n" missing in: en)",
        R"(src/forms.cpp:16: "固定" missing in: en)",
        R"(src/forms.cpp:17: "换行" missing in: en)",
        R"(src/forms.cpp:20: "原始\"引\"" missing in: en)",
        R"(src/forms.cpp:21: "来自UTF8" missing in: en)",
        R"(src/forms.cpp:22: "中" missing in: en)",
        R"(src/forms.cpp:23: "甲" missing in: en)",
        R"(src/forms.cpp:23: "乙" missing in: en)",
        "14 texts in the sources; zh_CN lacks 0; en lacks 12;",
    };
    EXPECT_EQ(lines(r.out), expected) << r.out.toStdString();
}

TEST(TrcheckTest, ShownTablesGiveEveryChineseTextOfTheirLiterals)
{
    const ToolRun r = trcheck({"--src", kFixture + "/tables", "--assets", kFixture + "/assets", "--root", kFixture});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Only a table of lists splits its literals at commas (a bill type's steps); a table runs to its
    // end mark or to the end of the file; texts outside a table and in comments are no texts.
    const QStringList expected{
        R"(tables/menu.cpp:5: "货品" missing in: zh_CN, en)",    R"(tables/menu.cpp:7: "分段" missing in: zh_CN, en)",
        R"(tables/menu.cpp:7: "宽" missing in: zh_CN, en)",      R"(tables/menu.cpp:8: "甲,乙" missing in: zh_CN, en)",
        R"(tables/menu.cpp:13: "保存" missing in: zh_CN, en)",   R"(tables/menu.cpp:13: "入库" missing in: zh_CN, en)",
        R"(tables/menu.cpp:18: "未结束" missing in: zh_CN, en)", "8 texts in the sources; zh_CN lacks 7; en lacks 7;",
    };
    EXPECT_EQ(lines(r.out), expected) << r.out.toStdString();
}

TEST(TrcheckTest, RequiredLanguageDecidesExitStatus)
{
    const QStringList base{"--src", kFixture + "/src", "--assets", kFixture + "/assets", "--root", kFixture};
    // The same gap in en that gave exit code 0 above gives 1 once en is required. zh_CN lacks
    // nothing, so requiring it changes nothing.
    EXPECT_EQ(trcheck(base + QStringList{"--require", "en"}).code, 1);
    EXPECT_EQ(trcheck(base + QStringList{"--require", "zh_CN"}).code, 0);
    // --lang narrows both the listing and the summary: the 12 gaps of en vanish and one line is
    // left.
    const ToolRun onlyZh = trcheck(base + QStringList{"--lang", "zh_CN"});
    EXPECT_EQ(lines(onlyZh.out), QStringList{"14 texts in the sources; zh_CN lacks 0;"});
    // A language that is not in the list is a usage error with code 2, distinct from the 1 of an
    // incomplete language.
    EXPECT_EQ(trcheck(base + QStringList{"--require", "de"}).code, 2);
}

TEST(TrcheckTest, BrokenInputIsReportedNotGuessed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("language.json"), R"([{"code": "en", "json": "en"}])");
    // The number under "c" is the broken part: the value of an entry has to be a string. The
    // message must name the file and the reason.
    writeFile(dir.filePath("en.json"), R"({"a": "b", "c": 1})");
    const ToolRun r = trcheck({"--src", kFixture + "/src", "--assets", dir.path()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("en.json") && r.err.contains("not a text")) << r.err.toStdString();
    EXPECT_EQ(trcheck({"--assets", dir.path()}).code, 2);
}

TEST(TrcheckTest, AppendsMissingTextsOnceAndMergesFilledOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"language.json", "zh_CN.json", "en.json"})
        writeFile(dir.filePath(name), readFile(kFixture + "/assets/" + name));
    // zh_CN lacks one text: its line comes filled, the text being its own translation.
    writeFile(dir.filePath("zh_CN.json"),
              QByteArray(readFile(dir.filePath("zh_CN.json"))).replace(R"(  "中": "中",)", ""));
    const QString pending = dir.filePath("pending.jsonl");
    const QStringList base{"--src", kFixture + "/src", "--assets", dir.path(), "--root", kFixture};

    // The second run finds its texts already waiting in the pending file and must add none of them
    // again.
    ASSERT_EQ(trcheck(base + QStringList{"--append", pending}).code, 0);
    ASSERT_EQ(trcheck(base + QStringList{"--append", pending}).code, 0);
    QList<QJsonObject> rows;
    // The file holds one JSON object per line. The piece after the last line break is empty and is
    // skipped.
    for (const QByteArray &line : readFile(pending).split('\n')) {
        if (!line.isEmpty())
            rows << QJsonDocument::fromJson(line).object();
    }
    ASSERT_EQ(rows.size(), 13) << "12 for en, 1 for zh_CN, none twice";
    const auto zh = std::find_if(rows.begin(), rows.end(), [](const QJsonObject &o) { return o["lang"] == "zh_CN"; });
    ASSERT_NE(zh, rows.end());
    EXPECT_EQ((*zh)["text"], "中");
    EXPECT_EQ((*zh)["translation"], "中");
    EXPECT_EQ((*zh)["at"], "src/forms.cpp:22");

    // Fill all but one English line, merge, and check again.
    QByteArray filled;
    // o is a copy, so rows keeps the unfilled objects. The row for "换行" is written back without a
    // translation, and the zh_CN row keeps the one trcheck gave it.
    for (QJsonObject o : rows) {
        if (o["lang"] == "en" && o["text"] != "换行")
            o["translation"] = "EN " + o["text"].toString();
        filled += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    }
    writeFile(pending, filled);
    // Merging and checking happen in one run, and the check sees the merged tables. Of the 13
    // rows, 11 English ones and the zh_CN one are filled, which makes 12 merged. "换行" is still
    // open, so the required en gives code 1.
    const ToolRun merged = trcheck(base + QStringList{"--merge", pending, "--require", "en", "--require", "zh_CN"});
    EXPECT_EQ(merged.code, 1);
    EXPECT_TRUE(merged.out.contains("merged 12 translations")) << merged.out.toStdString();
    EXPECT_TRUE(merged.out.contains(R"(src/forms.cpp:17: "换行" missing in: en)")) << merged.out.toStdString();
    EXPECT_TRUE(merged.out.contains("zh_CN lacks 0; en lacks 1;")) << merged.out.toStdString();

    // The written file is one the program itself reads, in the old order with the new texts after.
    const auto en = Language::decodeTable(QString::fromUtf8(readFile(dir.filePath("en.json"))));
    ASSERT_TRUE(en.has_value());
    // The fixture's en table has 2 entries and 11 were merged, which gives 13.
    ASSERT_EQ(en->size(), 13);
    EXPECT_EQ(en->keys().mid(0, 3), (QStringList{"普通", "全部", "第%s行"}));
    // Quotes and a line break pass through the pending file, the merge and the table, with JSON
    // escaping at each stage. The key must come out unchanged.
    EXPECT_EQ(en->value("转义\"引号\"\n"), "EN 转义\"引号\"\n");
}

TEST(TrcheckTest, ShippedTranslationsCoverEveryTextInTheSources)
{
    const QString root = sourcePath();
    QStringList args{"--src",        root + "/src",
                     "--src",        root + "/demo",
                     "--assets",     root + "/assets/json",
                     "--root",       root,
                     "--simplified", root + "/tools/trcheck/simplified_characters.txt",
                     "--glossary",   root + "/tools/trcheck/glossary"};
    // Every language of the list, each complete and in its sources' form.
    for (const char *code : {"zh_CN", "zh_TW", "en", "es", "pt", "ja", "id", "vi", "th"})
        args << "--require" << code;
    const ToolRun r = trcheck(args);
    EXPECT_EQ(r.code, 0) << "add these texts to the translation files (trcheck --append FILE lists them for "
                            "filling, --merge FILE adds them):\n"
                         << r.out.toStdString() << r.err.toStdString();
    // A run that found no texts would lack none and exit with 0. This line keeps a wrong source
    // path from passing.
    EXPECT_FALSE(r.out.startsWith("0 texts")) << r.out.toStdString();
}

namespace {
// A complete set of tables over the fixture's sources, each entry in its source's form; `change`
// edits one table's JSON text before the check runs.
ToolRun checkComplete(const std::function<void(QMap<QString, QJsonObject> &)> &change)
{
    // The folder is deleted when this function returns. That is late enough, because trcheck()
    // waits for the process to end.
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QMap<QString, QJsonObject> tables;
    const QJsonObject zh = QJsonDocument::fromJson(readFile(kFixture + "/assets/zh_CN.json")).object();
    tables["zh_CN"] = zh;
    // This entry is not among the 14 texts of the fixture's sources, so the checks on it show that
    // table entries are examined even when no source uses them.
    tables["zh_CN"]["┋重点┋仓库"] = "┋重点┋仓库";
    // Just the words whose characters differ are listed; the rest of a text stays as it is.
    // "来自UTF8" becomes "來自UTF8", and "┋重点┋仓库" becomes "┋重點┋倉庫".
    const QMap<QString, QString> traditional{{"包装", "包裝"}, {"后缀", "後綴"}, {"转义", "轉義"}, {"换行", "換行"},
                                             {"来自", "來自"}, {"仓库", "倉庫"}, {"点", "點"}};
    for (auto it = tables["zh_CN"].begin(); it != tables["zh_CN"].end(); ++it) {
        QString tw = it.key();
        for (auto t = traditional.begin(); t != traditional.end(); ++t)
            tw.replace(t.key(), t.value());
        tables["zh_TW"][it.key()] = tw;
        tables["en"][it.key()] = "EN " + it.key();
    }
    // The general "EN " form would keep 仓库 and lack the glossary's word "warehouse", so the
    // unchanged tables would already give a warning.
    tables["en"]["┋重点┋仓库"] = "┋Key┋ warehouse";
    // The edit comes after all entries are set and before the files are written, so nothing
    // overwrites it.
    change(tables);
    for (auto it = tables.begin(); it != tables.end(); ++it)
        writeFile(dir.filePath(it.key() + ".json"), QJsonDocument(it.value()).toJson());
    writeFile(dir.filePath("language.json"), R"([{"code": "zh_CN", "json": "zh_CN"}, {"code": "zh_TW", "json": "zh_TW"},
                                                 {"code": "en", "json": "en"}])");
    QDir(dir.path()).mkdir("glossary");
    // terms.json ties a term to its source words and en.json gives the English word for it. An
    // entry whose source contains 仓库 is thus expected to contain "warehouse".
    writeFile(dir.filePath("glossary/terms.json"), R"({"warehouse": ["仓库"]})");
    writeFile(dir.filePath("glossary/en.json"), R"({"warehouse": "warehouse"})");
    // The zh_TW table built above has none of these three characters: it writes 後, 點 and 倉. A case
    // has to put one back to be refused.
    writeFile(dir.filePath("simplified.txt"), "# refused in zh_TW\n后点仓\n");
    return trcheck({"--src", kFixture + "/src", "--assets", dir.path(), "--root", dir.path(), "--require", "zh_CN",
                    "--require", "zh_TW", "--require", "en", "--simplified", dir.filePath("simplified.txt"),
                    "--glossary", dir.filePath("glossary")});
}
} // namespace

TEST(TrcheckTest, EveryEntryKeepsItsSourcesPlaceholdersMarkersAndLineBreaks)
{
    // The unedited tables must pass first. Otherwise a code of 1 in the cases below could come
    // from the tables and not from the edit.
    const ToolRun complete = checkComplete([](auto &) {});
    EXPECT_EQ(complete.code, 0) << complete.out.toStdString() << complete.err.toStdString();

    struct Case
    {
        const char *what;
        std::function<void(QMap<QString, QJsonObject> &)> change;
        const char *said;
    };
    // In the message for the dropped %s two blanks stand side by side, because the list of
    // placeholders found is empty. The doubled %s shows that the number of placeholders counts,
    // not just their presence.
    const Case cases[] = {
        {"an entry removed", [](auto &t) { t["en"].remove("包装"); }, R"("包装" missing in: en)"},
        {"a %s dropped", [](auto &t) { t["en"]["第%s行"] = "Row"; }, R"("第%s行": placeholders  where the source has %s)"},
        {"a %s doubled", [](auto &t) { t["en"]["第%s行"] = "Row %s of %s"; }, "placeholders %s %s where the source has %s"},
        {"a ┋ dropped", [](auto &t) { t["en"]["┋重点┋仓库"] = "┋Key warehouse"; }, "1 ┋ where the source has 2"},
        {"a line break dropped", [](auto &t) { t["zh_TW"]["转义\"引号\"\n"] = "轉義\"引號\""; },
         "0 line breaks where the source has 1"},
        {"a Simplified character in zh_TW", [](auto &t) { t["zh_TW"]["后缀"] = "后綴"; }, "Simplified character 后"},
    };
    for (const Case &c : cases) {
        // The tables are built anew for each case, so the edits do not add up.
        const ToolRun r = checkComplete(c.change);
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.said))) << c.what << "\n" << r.out.toStdString();
    }
}

TEST(TrcheckTest, AGlossaryWordTranslatedOtherwiseIsAWarningOnly)
{
    const ToolRun r = checkComplete([](auto &t) { t["en"]["┋重点┋仓库"] = "┋Key┋ store"; });
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    // Both quoted words are "warehouse" because the glossary made above uses the same word as the
    // term's name and as its English form.
    EXPECT_TRUE(r.out.contains(R"(warning: en.json: "┋重点┋仓库": "warehouse" is not "warehouse")")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("en has 1 glossary warnings;")) << r.out.toStdString();
    // The counterpart: with the entry untouched the glossary gives no warning at all.
    EXPECT_FALSE(checkComplete([](auto &) {}).out.contains("warning:"));
}
