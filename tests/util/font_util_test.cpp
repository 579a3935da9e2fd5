#include "util/font_util.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "util/utils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {
const QString kThai = QStringLiteral("assets/fonts/NotoSansThai.ttf");

QByteArray asset(const QString &path)
{
    QFile f(Utils::assetFilePath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class FontUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clear();
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
        ASSERT_FALSE(asset(QStringLiteral("assets/fonts/AppSans.ttf")).isEmpty())
            << "the build makes the shipped fonts";
    }
    void TearDown() override
    {
        clear();
        uiSeam() = UiSeam{};
    }
    static void clear()
    {
        FontUtil::resetForTest();
        Prefs::getInstance().remove("desktopFontPath");
        Prefs::getInstance().remove("desktopAppendFontPath");
        Language::setSystemLocaleForTest(std::nullopt);
        Language::resetForTest();
    }
    static void startIn(const QString &language)
    {
        Prefs::getInstance().remove("currLanguage");
        Language::setSystemLocaleForTest(SystemLocaleParts{language, "", ""});
        QCoro::waitFor(Language::init());
        ASSERT_EQ(Language::currLan().code, language);
    }
    QStringList toasts;
    QTemporaryDir dir;
};

TEST_F(FontUtilTest, ThaiStartAddsTheThaiFallbackOnceAndStoresIt)
{
    startIn("th");
    QCoro::waitFor(FontUtil::initDesktopPrintFont());
    EXPECT_EQ(FontUtil::appendFontPaths(), QStringList{kThai});
    EXPECT_EQ(Prefs::getInstance().getStringList("desktopAppendFontPath"), QStringList{kThai});
    ASSERT_EQ(FontUtil::appendBytes().size(), 1);
    EXPECT_EQ(FontUtil::appendBytes().first(), asset(kThai));
    // The base font is the shipped one, and no screen family was touched.
    EXPECT_EQ(FontUtil::printFontBytes(), asset(QStringLiteral("assets/fonts/AppSans.ttf")));
    EXPECT_TRUE(FontUtil::printFontPath().isEmpty());
}

TEST_F(FontUtilTest, StoredExtraFontsWinOverTheThaiRule)
{
    const QString other = dir.filePath("missing.ttf");
    Prefs::getInstance().putStringList("desktopAppendFontPath", {other});
    startIn("th");
    QCoro::waitFor(FontUtil::initDesktopPrintFont());
    // A missing file stays listed and stored without data and without a message.
    EXPECT_EQ(FontUtil::appendFontPaths(), QStringList{other});
    EXPECT_TRUE(FontUtil::appendBytes().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
    FontUtil::removeAppendFonts(other);
    EXPECT_TRUE(FontUtil::appendFontPaths().isEmpty());
    EXPECT_FALSE(Prefs::getInstance().haveKey("desktopAppendFontPath").value_or(true));
}

TEST_F(FontUtilTest, AppendTwiceOrEmptyAndRemoveKeepOrder)
{
    QCoro::waitFor(FontUtil::appendFontBytesByFile(QString()));
    EXPECT_TRUE(FontUtil::appendFontPaths().isEmpty());
    const QString missing = dir.filePath("none.ttf");
    QCoro::waitFor(FontUtil::appendFontBytesByFile(kThai));
    QCoro::waitFor(FontUtil::appendFontBytesByFile(missing));
    QCoro::waitFor(FontUtil::appendFontBytesByFile(kThai));
    EXPECT_EQ(FontUtil::appendFontPaths(), (QStringList{kThai, missing}));
    EXPECT_EQ(FontUtil::appendBytes().size(), 1);
    FontUtil::removeAppendFonts(QStringLiteral("not-recorded.ttf"));
    EXPECT_EQ(Prefs::getInstance().getStringList("desktopAppendFontPath"), (QStringList{kThai, missing}));
    FontUtil::removeAppendFonts(kThai);
    EXPECT_TRUE(FontUtil::appendBytes().isEmpty());
    EXPECT_EQ(Prefs::getInstance().getStringList("desktopAppendFontPath"), QStringList{missing});
}

TEST_F(FontUtilTest, UnreadableAssetToastsAndStaysRecorded)
{
    const QString bad = QStringLiteral("assets/fonts/Nope.ttf");
    QCoro::waitFor(FontUtil::appendFontBytesByFile(bad));
    EXPECT_EQ(FontUtil::appendFontPaths(), QStringList{bad});
    EXPECT_EQ(toasts, QStringList{QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")});
}

TEST_F(FontUtilTest, ChosenFileThenRestoreDefault)
{
    const QString chosen = dir.filePath("chosen.ttf");
    ASSERT_TRUE(QFile::copy(Utils::assetFilePath(kThai), chosen));
    QCoro::waitFor(FontUtil::setFontPath(chosen));
    EXPECT_EQ(FontUtil::printFontPath(), chosen);
    EXPECT_EQ(FontUtil::printFontBytes(), asset(kThai));
    EXPECT_EQ(Prefs::getInstance().getString("desktopFontPath"), chosen);
    EXPECT_EQ(FontUtil::previewFamily(), QStringLiteral("printfont"));
    EXPECT_EQ(QFontInfo(QFont("printfont")).family(), QStringLiteral("Noto Sans Thai"));

    QCoro::waitFor(FontUtil::restoreDefaultFont());
    EXPECT_TRUE(FontUtil::printFontPath().isEmpty());
    EXPECT_FALSE(Prefs::getInstance().haveKey("desktopFontPath").value_or(true));
    EXPECT_EQ(FontUtil::previewFamily(), QStringLiteral("AppSans"));
    EXPECT_EQ(FontUtil::printFontBytes(), asset(QStringLiteral("assets/fonts/AppSans.ttf")));
}

TEST_F(FontUtilTest, FileThatIsNoFontFallsBackSilently)
{
    Prefs::getInstance().putString("desktopFontPath", "/earlier.ttf");
    const QString junk = dir.filePath("junk.ttf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a font");
    f.close();
    QCoro::waitFor(FontUtil::setFontPath(junk));
    EXPECT_EQ(FontUtil::printFontBytes(), asset(QStringLiteral("assets/fonts/AppSans.ttf")));
    EXPECT_EQ(Prefs::getInstance().getString("desktopFontPath"), QStringLiteral("/earlier.ttf"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(FontUtilTest, ScreenFamilyIsTheShippedChineseFace)
{
    QCoro::waitFor(FontUtil::setSystemAppSansFont());
    ASSERT_TRUE(FontUtil::sysFontBytes());
    EXPECT_EQ(QFontInfo(QFont("sysFamily")).family(), QStringLiteral("Noto Sans CJK SC"));
    FontUtil::declareAssetFamily();
    EXPECT_EQ(QFontInfo(QFont("AppSans")).family(), QStringLiteral("Noto Sans CJK SC"));
}

// The screen family and the print font are the shipped file, whole, in one shared buffer: the
// file is large, and neither may cost a copy of its own.
TEST_F(FontUtilTest, ScreenAndPrintShareOneCopyOfTheShippedFont)
{
    QCoro::waitFor(FontUtil::setSystemAppSansFont());
    QCoro::waitFor(FontUtil::setFontPath(std::nullopt));
    ASSERT_TRUE(FontUtil::sysFontBytes());
    ASSERT_TRUE(FontUtil::printFontBytes());
    EXPECT_EQ(*FontUtil::sysFontBytes(), asset(QStringLiteral("assets/fonts/AppSans.ttf")));
    EXPECT_EQ(FontUtil::printFontBytes()->constData(), FontUtil::sysFontBytes()->constData());
}

// A PDF made with the base print font carries Chinese text that poppler reads back.
TEST_F(FontUtilTest, PdfWithTheBaseFontHoldsChineseText)
{
    QCoro::waitFor(FontUtil::setFontPath());
    ASSERT_TRUE(FontUtil::printFontBytes());
    const QString family = FontUtil::registerFamily(*FontUtil::printFontBytes(), QStringLiteral("pdfBase"));
    ASSERT_FALSE(family.isEmpty());
    const QString pdf = dir.filePath("base.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter p(&writer);
        QFont font(family);
        font.setPointSize(14);
        p.setFont(font);
        p.drawText(QPointF(200, 400), QStringLiteral("栎川进销存 销售单 合计¥128.50"));
    }
    const QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("栎川进销存 销售单 合计¥128.50"))) << text.toStdString();
    const QString fonts = run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansCJKsc"))) << fonts.toStdString();
}
