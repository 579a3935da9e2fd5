#include "qstring_print.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/pub_value.h"
#include "util/ui_seam.h"
#include "util/utils.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <ostream>

namespace {
const char *kThreeLanguages = R"([
  {"code": "zh_CN", "name": "简体中文", "json": "zh_CN", "asset_flag": "cn"},
  {"code": "en", "name": "English", "json": "en", "asset_flag": "en"},
  {"code": "vi", "name": "Tiếng Việt", "json": "vi", "asset_flag": "vi"}
])";

// A language run against a folder of assets made by the test, with toasts and hooks recorded.
class LanguageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_assets.isValid());
        Language::resetForTest();
        Utils::setAssetRootForTest(m_assets.path());
        QDir(m_assets.path()).mkpath("json");
        Prefs::getInstance().remove("currLanguage");
        Prefs::getInstance().remove("moduleNameTrans");
        Language::setSystemLocaleForTest(SystemLocaleParts{"fr", "", "FR"});
        uiSeam().toast = [this](const QString &m, int) { m_events << "toast:" + m; };
        Language::hooks().dismissAllToasts = [this] { m_events << "dismiss"; };
        Language::hooks().retranslateBillConfigs = [this] { m_events << "bills:" + Language::currLan().code; };
        Language::hooks().retranslateModules = [this] { m_events << "modules"; };
        Language::hooks().transFieldTitle = [this] { m_events << "fields"; };
    }

    void TearDown() override
    {
        uiSeam().toast = nullptr;
        Language::resetForTest();
        Language::setSystemLocaleForTest(std::nullopt);
        Utils::setAssetRootForTest(QString());
        Prefs::getInstance().remove("currLanguage");
        Prefs::getInstance().remove("moduleNameTrans");
    }

    void write(const QString &name, const QByteArray &content)
    {
        QFile f(m_assets.path() + "/json/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    void writeThreeLanguages()
    {
        write("language.json", kThreeLanguages);
        write("zh_CN.json", R"({"全部": "全部", "销售单": "销售单", "只在简体": "只在简体"})");
        write("en.json", R"({"全部": "All", "销售单": "Sales", "正在加载语言...": "Loading...",
                             "%s语言翻译文件加载失败": "Cannot load %s"})");
    }

    static void init() { QCoro::waitFor(Language::init()); }
    static void change(std::optional<LanguageItem> lan = std::nullopt) { QCoro::waitFor(Language::changeLan(lan)); }
    static LanguageItem item(const QString &code)
    {
        for (const auto &l : Language::lanList()) {
            if (l.code == code)
                return l;
        }
        ADD_FAILURE() << "no language " << code.toStdString();
        return {};
    }
    static std::optional<QString> stored() { return Prefs::getInstance().getString("currLanguage"); }

    QTemporaryDir m_assets;
    QStringList m_events;
};
} // namespace

TEST_F(LanguageFixture, InitReadsListAndStoredChoiceButSetsNoLocale)
{
    writeThreeLanguages();
    Prefs::getInstance().putString("currLanguage", "en");
    init();

    ASSERT_EQ(Language::lanList().size(), 3);
    EXPECT_EQ(Language::lanList()[2], (LanguageItem{"vi", "Tiếng Việt", "vi", "vi"}));
    EXPECT_EQ(Language::currLan().code, "en");
    EXPECT_FALSE(Language::currLan().isChinese());
    ASSERT_NE(Language::dataTable(), nullptr);
    EXPECT_EQ(Language::dataTable()->tables().size(), 1);
    EXPECT_TRUE(Language::dataTable()->hasTable("en"));
    EXPECT_FALSE(LocaleShell::locale().has_value());
    EXPECT_EQ(tt("全部"), "全部") << "no locale before the first switch";

    change();
    EXPECT_EQ(tt("全部"), "All");
    EXPECT_EQ(stored(), "en");
    EXPECT_FALSE(m_events.join(' ').contains("toast")) << m_events.join(' ').toStdString();
}

TEST_F(LanguageFixture, MissingMemberReadsEmpty)
{
    write("language.json", R"([{"code": "en", "json": "en"}])");
    init();
    ASSERT_EQ(Language::lanList().size(), 1);
    EXPECT_EQ(Language::lanList()[0], (LanguageItem{"en", "", "en", ""}));
}

struct BadListCase
{
    const char *name;
    const char *content; // nullptr: no asset at all
    friend void PrintTo(const BadListCase &c, std::ostream *os) { *os << c.name; }
};

class BadLanguageListTest : public LanguageFixture, public ::testing::WithParamInterface<BadListCase>
{
};

TEST_P(BadLanguageListTest, GivesTheBuiltInSix)
{
    if (GetParam().content)
        write("language.json", GetParam().content);
    init();
    QStringList codes;
    for (const auto &l : Language::lanList())
        codes << l.code;
    EXPECT_EQ(codes, (QStringList{"zh_CN", "zh_TW", "en", "es", "pt", "ja"}));
    // Each as the shipped list has it: a language named in its own language.
    QFile shipped(sourcePath() + "/assets/json/language.json");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(shipped.readAll()).array();
    ASSERT_GE(list.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QJsonObject o = list[i].toObject();
        EXPECT_EQ(Language::lanList()[i], (LanguageItem{o["code"].toString(), o["name"].toString(),
                                                        o["json"].toString(), o["asset_flag"].toString()}));
    }
    EXPECT_EQ(Language::lanList()[4].name, "Português");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLanguageListTest,
                         ::testing::Values(BadListCase{"Missing", nullptr}, BadListCase{"NotJson", "[{"},
                                           BadListCase{"NotArray", R"({"code": "en"})"},
                                           BadListCase{"ElementNotObject", R"([{"code": "en"}, "vi"])"},
                                           BadListCase{"MemberNotText", R"([{"code": "en"}, {"code": 7}])"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageFixture, StoredCodeNamingNoListedLanguageKeepsBuiltInZhCN)
{
    writeThreeLanguages();
    Prefs::getInstance().putString("currLanguage", "de");
    init();
    EXPECT_EQ(Language::currLan(), (LanguageItem{"zh_CN", "简体中文", "zh_CN", "cn"}));
    EXPECT_TRUE(Language::currLan().isChina());
}

struct SystemLocaleCase
{
    const char *name;
    SystemLocaleParts locale;
    const char *expected;
    friend void PrintTo(const SystemLocaleCase &c, std::ostream *os) { *os << c.name; }
};

class SystemLocaleTest : public LanguageFixture, public ::testing::WithParamInterface<SystemLocaleCase>
{
};

TEST_P(SystemLocaleTest, ChoosesFirstLanguageWithoutStoredChoice)
{
    write("language.json", R"([{"code": "zh_CN", "json": "zh_CN"}, {"code": "zh_TW", "json": "zh_TW"},
                              {"code": "en", "json": "en"}, {"code": "pt", "json": "pt"}])");
    Language::setSystemLocaleForTest(GetParam().locale);
    init();
    EXPECT_EQ(Language::currLan().code, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLocaleTest,
                         ::testing::Values(SystemLocaleCase{"ZhHantTW", {"zh", "Hant", "TW"}, "zh_TW"},
                                           SystemLocaleCase{"ZhHantHK", {"zh", "Hant", "HK"}, "zh_TW"},
                                           SystemLocaleCase{"ZhHansCN", {"zh", "Hans", "CN"}, "zh_CN"},
                                           SystemLocaleCase{"ZhHKWithoutScript", {"zh", "", "HK"}, "zh_CN"},
                                           SystemLocaleCase{"EnGB", {"en", "Latn", "GB"}, "en"},
                                           SystemLocaleCase{"PtBR", {"pt", "", "BR"}, "pt"},
                                           SystemLocaleCase{"FrFRNotListed", {"fr", "", "FR"}, "zh_CN"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageFixture, BrokenCurrentFileAtInitIsReadAgainBySwitch)
{
    writeThreeLanguages();
    write("en.json", R"({"全部": 1})");
    Prefs::getInstance().putString("currLanguage", "en");
    init();
    EXPECT_EQ(Language::currLan().code, "en");
    EXPECT_FALSE(Language::dataTable()->hasTable("en"));

    write("en.json", R"({"全部": "All"})");
    change();
    EXPECT_EQ(tt("全部"), "All");
    EXPECT_EQ(m_events.first(), "toast:正在加载语言...");
}

struct BadFileCase
{
    const char *name;
    const char *content; // nullptr: the file is missing
    friend void PrintTo(const BadFileCase &c, std::ostream *os) { *os << c.name; }
};

class BadTranslationFileTest : public LanguageFixture, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadTranslationFileTest, SwitchShowsFailureAndChangesNothing)
{
    writeThreeLanguages();
    if (GetParam().content)
        write("vi.json", GetParam().content);
    init();
    change(item("en"));
    ASSERT_EQ(Language::currLan().code, "en");
    m_events.clear();
    int languageChanges = 0;
    struct Counter : QObject
    {
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            *n += e->type() == QEvent::LanguageChange;
            return false;
        }
    } counter;
    counter.n = &languageChanges;
    QCoreApplication::processEvents();
    qApp->installEventFilter(&counter);

    change(item("vi"));
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);

    EXPECT_EQ(m_events, (QStringList{"toast:Loading...", "dismiss", "toast:Cannot load vi"}));
    EXPECT_EQ(Language::currLan().code, "en");
    EXPECT_EQ(LocaleShell::locale(), (AppLocale{"en", ""}));
    EXPECT_EQ(stored(), "en");
    EXPECT_FALSE(Language::dataTable()->hasTable("vi"));
    EXPECT_EQ(tt("全部"), "All");
    EXPECT_EQ(languageChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTranslationFileTest,
                         ::testing::Values(BadFileCase{"Missing", nullptr}, BadFileCase{"Empty", ""},
                                           BadFileCase{"NotJson", R"({"全部": "Tất cả")"},
                                           BadFileCase{"NotObject", R"(["全部", "Tất cả"])"},
                                           BadFileCase{"ValueNotText", R"({"全部": "Tất cả", "线下": null})"},
                                           BadFileCase{"NestedObject", R"({"全部": {"a": "b"}})"},
                                           BadFileCase{"TrailingText", R"({"全部": "Tất cả"} x)"},
                                           BadFileCase{"BadUtf8", "{\"\xff\": \"x\"}"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageFixture, SwitchSetsLocaleStoresChoiceAndRetranslatesInOrder)
{
    writeThreeLanguages();
    init();
    ASSERT_EQ(Language::currLan().code, "zh_CN");
    int languageChanges = 0;
    struct Counter : QObject
    {
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            *n += e->type() == QEvent::LanguageChange;
            return false;
        }
    } counter;
    counter.n = &languageChanges;
    qApp->installEventFilter(&counter);
    change();
    change(item("en"));
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);

    EXPECT_EQ(m_events, (QStringList{"bills:zh_CN", "modules", "fields", "toast:正在加载语言...", "dismiss", "bills:en",
                                     "modules", "fields"}));
    EXPECT_EQ(LocaleShell::locale(), (AppLocale{"en", ""}));
    EXPECT_EQ(stored(), "en");
    EXPECT_GE(languageChanges, 1) << "screens are told to rebuild";
    EXPECT_EQ(tt("只在简体"), "只在简体");
    EXPECT_EQ(tt("销售单"), "Sales");

    // The same language again reads no file (it is gone now) but re-applies everything else.
    ASSERT_TRUE(QFile::remove(m_assets.path() + "/json/en.json"));
    Prefs::getInstance().putString("currLanguage", "zh_CN");
    m_events.clear();
    change();
    EXPECT_EQ(m_events, (QStringList{"bills:en", "modules", "fields"}));
    EXPECT_EQ(stored(), "en");
}

TEST_F(LanguageFixture, TransLooksOnlyInCurrentTable)
{
    writeThreeLanguages();
    init();
    change();
    change(item("en"));
    EXPECT_EQ(Language::trans("销售单"), "Sales");
    EXPECT_EQ(Language::trans("只在简体"), "只在简体") << "no fallback to zh_CN";
    EXPECT_EQ(Language::trans("   "), "");
    EXPECT_EQ(Language::trans(QString()), "");
    EXPECT_EQ(Language::trans("未知模块"), "未知模块");
    EXPECT_EQ(Language::trans(" 销售单"), " 销售单") << "looked up untrimmed";
}

TEST_F(LanguageFixture, TransWithoutCurrentTableGivesName)
{
    writeThreeLanguages();
    write("zh_CN.json", "not json");
    init();
    EXPECT_EQ(Language::trans("销售单"), "销售单");
}

TEST_F(LanguageFixture, CustomModuleNamesReplaceTranslationOfNextLanguage)
{
    writeThreeLanguages();
    init();
    change();
    Prefs::getInstance().putObject("moduleNameTrans", Json{{"销售单", "My sales"}, {"采购单", "My buys"}, {"x", 1}});
    change(item("en"));
    EXPECT_EQ(Language::trans("销售单"), "My sales");
    EXPECT_EQ(tt("采购单"), "My buys");
    EXPECT_EQ(Language::moduleCustomNameMap().keys(), (QStringList{"销售单", "采购单"}));
    EXPECT_EQ(Language::dataTable()->table("zh_CN")->value("销售单"), "销售单") << "only the switched-to table";

    Prefs::getInstance().putString("moduleNameTrans", "[1, 2]");
    change();
    EXPECT_TRUE(Language::moduleCustomNameMap().isEmpty());
}

TEST(ShippedLanguagesTest, EveryListedLanguageSwitchesWithoutFailure)
{
    Language::resetForTest();
    Utils::setAssetRootForTest(QString());
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    Prefs::getInstance().putString("currLanguage", "en");
    QCoro::waitFor(Language::init());
    QCoro::waitFor(Language::changeLan());
    LocaleShell::setFallbackLocale(AppLocale{"zh", "CN"});

    const QStringList expected{"zh_CN", "zh_TW", "en", "es", "pt", "ja", "id", "vi", "th"};
    QStringList codes;
    for (const auto &l : Language::lanList())
        codes << l.code;
    EXPECT_EQ(codes, expected);
    for (const QString &code : QStringList{"zh_CN", "en"} + expected) {
        const auto &list = Language::lanList();
        auto it = std::find_if(list.begin(), list.end(), [&](const LanguageItem &l) { return l.code == code; });
        ASSERT_NE(it, list.end());
        QCoro::waitFor(Language::changeLan(*it));
        EXPECT_EQ(Language::currLan().code, code);
        EXPECT_EQ(Prefs::getInstance().getString("currLanguage"), code);
    }
    for (const QString &t : toasts)
        EXPECT_FALSE(t.contains("%s") || t.contains("失败") || t.contains("fail", Qt::CaseInsensitive))
            << t.toStdString();
    EXPECT_EQ(Language::dataTable()->tables().size(), 9);

    QCoro::waitFor(Language::changeLan(Language::lanList()[1]));
    EXPECT_EQ(SETT_LIST().last(), "全部");
    EXPECT_EQ(tt("正在加载语言..."), "正在載入語言...");
    QCoro::waitFor(Language::changeLan(Language::lanList()[0]));
    EXPECT_EQ(tt("正在加载语言..."), "正在加载语言...") << "zh_CN's own entry wins over zh_TW's";
    EXPECT_EQ(APP_NAME(), "栎川进销存");

    uiSeam().toast = nullptr;
    Language::resetForTest();
    Prefs::getInstance().remove("currLanguage");
}
