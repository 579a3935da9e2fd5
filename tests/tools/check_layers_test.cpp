/*
 * Runs the check-layers script over small throwaway source trees and compares its exit code and
 * report with what each case expects. A case lists files with their contents. The test body writes
 * them into a temporary folder, passes that folder to checkLayers() and looks for the expected
 * report lines in the output. Cases with an empty report matter as much as the faulty ones, since
 * they show that allowed includes stay silent.
 */
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

// The layer check runs over the real tree as a test of its own; these cases run it over tiny trees
// made here, so that a check that reports nothing cannot pass unnoticed.
namespace {

// The start value -1 is a code no case expects, so a run that did not finish fails the comparison
// of exit codes.
struct ToolRun
{
    int code = -1;
    QString out;
};

ToolRun checkLayers(const QString &src)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        // ADD_FAILURE records the failure and goes on. ASSERT_* would not compile here, because it
        // returns void from a function that returns a ToolRun.
        ADD_FAILURE() << "python3 is not installed (scripts/setup installs it)";
        return {};
    }
    QProcess p;
    p.start(python, {sourcePath(QStringLiteral("/tools/check_layers/check-layers")), src});
    if (!p.waitForFinished(30000))
        return {};
    // exitCode() means nothing after a crash, so a crash is mapped to -1. Standard error is not
    // collected, so what the script writes there does not show in a failed test.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

using Files = QList<std::pair<QString, QByteArray>>;

struct LayerCase
{
    const char *name;
    Files files;
    int code;
    // Lines of the report, each found as given (empty: the report is empty).
    QStringList reported;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LayerCase.
// Without it a failure would show the raw bytes of the parameter.
void PrintTo(const LayerCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckLayersTest : public testing::TestWithParam<LayerCase>
{
};

TEST_P(CheckLayersTest, ReportsWhatCrossesTheLayers)
{
    const LayerCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every tree has the folders of the real one, so that only the case's files differ.
    for (const char *folder :
         {"util", "platform", "entity", "generated", "network", "services", "model", "widgets", "forms", "pages"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
    for (const auto &[path, text] : c.files) {
        const QString full = dir.filePath(path);
        // The folder of a file may lie outside the fixed list above: extras/ exists in just the
        // one case that names it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
        // f is closed, and so flushed, when it goes out of scope at the end of each round. The
        // script therefore finds complete files.
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const ToolRun r = checkLayers(dir.path());
    EXPECT_EQ(r.code, c.code) << r.out.toStdString();
    // An empty list is a demand of its own: the output must be wholly empty, so even a stray
    // notice fails a passing tree.
    if (c.reported.isEmpty())
        EXPECT_EQ(r.out, QString()) << r.out.toStdString();
    for (const QString &line : c.reported)
        EXPECT_TRUE(r.out.contains(line)) << "missing: " << line.toStdString() << "\nreport:\n" << r.out.toStdString();
}

const QByteArray kPlain = "#pragma once\n";

INSTANTIATE_TEST_SUITE_P(
    Trees, CheckLayersTest,
    testing::Values(
        LayerCase{"DownwardAndSidewaysIncludesPass",
                  {{"util/num.h", kPlain},
                   {"network/http.h", "#pragma once\n#include \"util/num.h\"\n"},
                   {"model/goods.cpp", "#include \"network/http.h\"\n#include <QString>\n#include \"moc_goods.cpp\"\n"},
                   {"forms/login.cpp", "#include \"pages/login_page.h\"\n#include \"model/goods.h\"\n"},
                   {"pages/login_page.h", kPlain},
                   {"main.cpp", "#include \"sys_routes.h\"\n#include \"forms/login.h\"\n"},
                   {"sys_routes.h", kPlain}},
                  0,
                  {}},
        LayerCase{"UpwardIncludeNamesFileAndLine",
                  {{"util/prefs.h", "#pragma once\n\n#include \"platform/keys.h\"\n"}, {"platform/keys.h", kPlain}},
                  1,
                  {R"(src/util/prefs.h:3: includes "platform/keys.h": platform/ (platform) is above util/ (util))"}},
        LayerCase{"RelativePathIsFollowedToItsFolder",
                  {{"util/crypto.cpp", "#include \"../network/deploy.h\"\n"}, {"network/deploy.h", kPlain}},
                  1,
                  {R"(src/util/crypto.cpp:1: includes "../network/deploy.h")"}},
        LayerCase{"RootFileIsTheTopLayer",
                  {{"widgets/toast.cpp", "#include \"sys_routes.h\"\n"}, {"sys_routes.h", kPlain}},
                  1,
                  {R"(src/widgets/toast.cpp:1: includes "sys_routes.h": src/ itself (screens) is above widgets/)"}},
        // The record headers are written into the build tree: the folder named is enough.
        LayerCase{"HeaderTheBuildWritesCountsAsItsFolder",
                  {{"util/image.h", "#pragma once\n#include \"entity/base/img_data.h\"\n"}},
                  1,
                  {R"(src/util/image.h:2: includes "entity/base/img_data.h": entity/ (records))"}},
        LayerCase{
            "CircleInsideOneLayerIsAFault",
            {{"entity/rec.h", "#include \"generated/conv.h\"\n"}, {"generated/conv.h", "#include \"entity/rec.h\"\n"}},
            1,
            {"include circle between entity/, generated/:", R"(src/entity/rec.h:1: includes "generated/conv.h")",
             R"(src/generated/conv.h:1: includes "entity/rec.h")"}},
        LayerCase{"FolderWithoutALayerIsAFault",
                  {{"extras/thing.cpp", "#include \"util/num.h\"\n"}, {"util/num.h", kPlain}},
                  1,
                  {"src/extras/: folder has no layer"}}),
    [](const testing::TestParamInfo<LayerCase> &info) { return std::string(info.param.name); });

} // namespace
