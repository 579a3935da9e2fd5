/*
 * Exercises the translation helpers against small tables built in each test: lookup order,
 * placeholders, fixed words, word senses, word joining and value lists. Tests fill the fixture's
 * source with load(), then apply() hands it to LocaleShell and sets the current locale, with zh_CN
 * as fallback. The helpers take no locale argument: they answer from the state LocaleShell holds
 * for the whole process, so the order of load, apply and lookup matters. The parameterized suites
 * hold one row per rule, and a row's name becomes the name of its test.
 */
#include "qstring_print.h"
#include "util/join_words.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "util/translate_sense.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace {
// Rows go in in the order written. The result is a shared pointer, so a test can keep it and write
// to the table after loading it.
TransTablePtr makeTable(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    auto t = std::make_shared<TransTable>();
    for (const auto &[k, v] : rows)
        t->insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return t;
}

// Sets the shell up as a run that loaded these tables in this order and switched to locale.
class ShellFixture : public ::testing::Test
{
protected:
    // The shell's state is static and outlives the fixture. Without this reset a locale set by one
    // test would reach those that expect none, such as TFixWithoutLocaleReturnsText.
    void TearDown() override { LocaleShell::resetForTest(); }

    // Fills only the fixture's own source; the shell gets it through apply() or a direct
    // setTranslationSource() call.
    void load(const QString &code, TransTablePtr table) { m_source.setTable(code, std::move(table)); }
    // An empty country stands for the language alone: {"en", ""} reaches the table loaded as "en"
    // by its exact key, while {"en", "US"} has no table of its own and reaches it through the
    // same-language step.
    void apply(const QString &lang, const QString &country)
    {
        LocaleShell::setTranslationSource(m_source);
        LocaleShell::setLocale(AppLocale{lang, country});
        LocaleShell::setFallbackLocale(AppLocale{QStringLiteral("zh"), QStringLiteral("CN")});
    }

    TranslationTable m_source;
};
} // namespace

struct LookupCase
{
    const char *name;
    const char *lang;
    const char *country;
    const char *text;
    const char *expected;
    // GoogleTest finds this function by argument-dependent lookup and prints the name in a failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }
};

class TtLookupTest : public ShellFixture, public ::testing::WithParamInterface<LookupCase>
{
protected:
    void SetUp() override
    {
        // Load order matters for the same-language step: of zh, zh_CN and zh_TW the last wins.
        load("zh", makeTable({{"丁", "丁(zh)"}, {"戊", "戊(zh)"}}));
        // The suffix of an answer tells which table gave it. 甲 is only in zh_CN, 乙 only in zh_TW,
        // 丁 only in zh and 丙 only in en; 共 and 戊 are in several tables and show which one wins.
        load("zh_CN", makeTable({{"甲", "甲(简)"}, {"共", "共(简)"}}));
        load("zh_TW", makeTable({{"乙", "乙(繁)"}, {"共", "共(繁)"}, {"戊", "戊(繁)"}}));
        load("en", makeTable({{"丙", "C"}, {"共", "Shared"}}));
    }
};

// Lookup tries the exact key, then tables of the same language with the last loaded first, then
// the fallback's zh_CN and zh tables, and at last gives the text itself. Take 戊, which is in zh
// and zh_TW: under zh_CN the same-language step gives the later 戊(繁), but under en the fallback
// has no such step, so zh answers with 戊(zh).
TEST_P(TtLookupTest, FollowsFallbackOrder)
{
    const auto &c = GetParam();
    apply(QString::fromUtf8(c.lang), QString::fromUtf8(c.country));
    EXPECT_EQ(tt(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
}

// The lambda at the end makes the row's name part of the test's name, so names must differ from
// each other and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TtLookupTest,
                         ::testing::Values(LookupCase{"EnOwnTable", "en", "", "丙", "C"},
                                           LookupCase{"EnSharedText", "en", "", "共", "Shared"},
                                           LookupCase{"EnFallsBackToZhCN", "en", "", "甲", "甲(简)"},
                                           LookupCase{"EnNeverUsesZhTW", "en", "", "乙", "乙"},
                                           LookupCase{"EnFallbackLanguageAlone", "en", "", "丁", "丁(zh)"},
                                           LookupCase{"EnFallbackSkipsSameLanguageStep", "en", "", "戊", "戊(zh)"},
                                           LookupCase{"EnUSFindsEnBySameLanguage", "en", "US", "丙", "C"},
                                           LookupCase{"ZhTWExactKey", "zh", "TW", "共", "共(繁)"},
                                           LookupCase{"ZhCNExactKey", "zh", "CN", "共", "共(简)"},
                                           LookupCase{"ZhCNTakesLaterSameLanguageTable", "zh", "CN", "乙", "乙(繁)"},
                                           LookupCase{"SameLanguageLaterTableWins", "zh", "CN", "戊", "戊(繁)"},
                                           LookupCase{"UnlistedLocaleFallsBack", "fr", "FR", "甲", "甲(简)"},
                                           LookupCase{"MissingEverywhereGivesText", "en", "", "未知", "未知"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Sets the shell up by hand, because apply() would set the locale and the fallback together and
// hide what each one adds.
TEST_F(ShellFixture, WithoutLocaleOrFallbackTextsStayUntranslated)
{
    load("en", makeTable({{"丙", "C"}}));
    load("zh_CN", makeTable({{"甲", "甲(简)"}}));
    LocaleShell::setTranslationSource(m_source);
    EXPECT_EQ(tt("丙"), "丙") << "no locale before the first switch";

    // The source is already in place, so the switch alone makes 丙 translatable. 甲 is loaded too,
    // but only under zh_CN, which nothing leads to from en without a fallback.
    LocaleShell::setLocale(AppLocale{"en", ""});
    EXPECT_EQ(tt("丙"), "C");
    EXPECT_EQ(tt("甲"), "甲") << "no fallback locale: no fallback step";
}

// Two words stand apart only in a language that writes a space between words.
TEST_F(ShellFixture, JoinedWordsTakeASpaceOnlyWhereTheLanguageWritesOne)
{
    EXPECT_EQ(joinWords("出库", "成功"), "出库成功") << "before the first switch texts are Chinese";
    // In the last row the first word is empty: even in English no space is put in front of the
    // second.
    const struct
    {
        const char *lang, *country, *first, *second, *joined;
    } cases[] = {
        {"zh", "CN", "出库", "成功", "出库成功"},
        {"zh", "TW", "出庫", "成功", "出庫成功"},
        {"ja", "", "出庫", "成功", "出庫成功"},
        {"th", "", "ส่งออก", "สำเร็จ", "ส่งออกสำเร็จ"},
        {"en", "", "Shipping", "succeeded", "Shipping succeeded"},
        {"es", "", "Salida", "correcta", "Salida correcta"},
        {"en", "", "", "succeeded", "succeeded"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.joined);
        // No table is loaded in this test, so the spacing can follow only from the locale.
        apply(QString::fromUtf8(c.lang), QString::fromUtf8(c.country));
        EXPECT_EQ(joinWords(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), QString::fromUtf8(c.joined));
    }
}

// One Chinese word with two meanings: a language with a word for the meaning named says it; with
// no table, or a table without it, the word is looked up as itself.
TEST_F(ShellFixture, ASenseOfAWordIsSaidWhereATableWordsIt)
{
    // The first argument is the key of the meaning, the second the plain word to use when the
    // meaning has no entry.
    EXPECT_EQ(ttSense("星期日", "日"), "日") << "before the first switch texts are Chinese";
    load("zh_CN", makeTable({{"日", "日"}, {"星期日", "日"}}));
    load("en", makeTable({{"日", "Day"}, {"星期日", "Su"}}));
    // Spanish has 日 but not 星期日. The meaning is looked for in the fallback before the plain word
    // is tried, so the answer is zh_CN's 日 and not Día, which would say "day" where Sunday is
    // meant.
    load("es", makeTable({{"日", "Día"}}));
    const struct
    {
        const char *lang, *country, *day, *sunday;
    } cases[] = {
        {"zh", "CN", "日", "日"},
        {"en", "", "Day", "Su"},
        {"es", "", "Día", "日"}, // no word for Sunday: the zh_CN table's, as for any missing text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        apply(QString::fromUtf8(c.lang), QString::fromUtf8(c.country));
        EXPECT_EQ(tt("日"), QString::fromUtf8(c.day));
        EXPECT_EQ(ttSense("星期日", "日"), QString::fromUtf8(c.sunday));
    }
}

TEST_F(ShellFixture, EntriesWrittenIntoALoadedTableAreSeenAtOnce)
{
    // The test keeps its own pointer and inserts after apply(), one new key and one replacement.
    // Both show up only if a lookup reads the shared table itself and not a copy or a remembered
    // answer.
    auto en = makeTable({{"丙", "C"}});
    load("en", en);
    apply("en", "");
    en->insert("新", "New");
    en->insert("丙", "See");
    EXPECT_EQ(tt("新"), "New");
    EXPECT_EQ(tt("丙"), "See");
    EXPECT_EQ(en->keys(), (QStringList{"丙", "新"})) << "a replaced entry keeps its place";
}

struct ArgsCase
{
    const char *name;
    QStringList args;
    const char *expected;
    friend void PrintTo(const ArgsCase &c, std::ostream *os) { *os << c.name; }
};

class TtArgsTest : public ShellFixture, public ::testing::WithParamInterface<ArgsCase>
{
};

// Arguments fill the translated template from left to right; placeholders without an argument
// stay, and surplus arguments are dropped. Inserted text is not scanned again, so the single
// argument "%s" gives the same result as no arguments, and "%1" is left as it is. An empty
// argument still uses up its placeholder: in ArgTakenLiterally it leaves "row :" with nothing
// between.
TEST_P(TtArgsTest, FillsPlaceholdersOfTheTranslatedTemplate)
{
    load("en", makeTable({{"%s第%s行%s没有输入单价，确认继续吗？", "%s row %s: %s has no price. Continue?"}}));
    apply("en", "");
    EXPECT_EQ(ttArgs("%s第%s行%s没有输入单价，确认继续吗？", GetParam().args), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TtArgsTest,
    ::testing::Values(
        ArgsCase{"NoArgs", {}, "%s row %s: %s has no price. Continue?"},
        ArgsCase{"FewerArgs", {"Sale", "3"}, "Sale row 3: %s has no price. Continue?"},
        ArgsCase{"AllArgs", {"Sale", "3", "Tea"}, "Sale row 3: Tea has no price. Continue?"},
        ArgsCase{"SurplusIgnored", {"Sale", "3", "Tea", "x"}, "Sale row 3: Tea has no price. Continue?"},
        // A name holding "%s" stays as typed; the next argument takes the next placeholder.
        ArgsCase{"NameWithPlaceholderKept", {"a%s", "b", "c"}, "a%s row b: c has no price. Continue?"},
        ArgsCase{"MiddleArgIsAPlaceholder", {"Sale", "%s", "Tea"}, "Sale row %s: Tea has no price. Continue?"},
        ArgsCase{"EveryArgHoldsPlaceholders", {"%s%s", "%s", "%s"}, "%s%s row %s: %s has no price. Continue?"},
        ArgsCase{"PlaceholderNameWithTooFewArgs", {"%s"}, "%s row %s: %s has no price. Continue?"},
        ArgsCase{"ArgTakenLiterally", {"%1\\n", "", "&"}, "%1\\n row : & has no price. Continue?"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellFixture, TtArgsLooksUpTheTemplateNotTheFilledText)
{
    // The filled text 共5条 is a key as well, so filling before the lookup would answer "wrong".
    load("en", makeTable({{"共%s条", "%s rows"}, {"共5条", "wrong"}}));
    apply("en", "");
    EXPECT_EQ(ttArgs("共%s条", {"5"}), "5 rows");
    // A template that no table has is still filled, with the untranslated text serving as the
    // template.
    EXPECT_EQ(ttArgs("未译%s", {"5"}), "未译5");
}

struct FixCase
{
    const char *name;
    const char *lang;
    const char *country;
    const char *text;
    const char *expected;
    friend void PrintTo(const FixCase &c, std::ostream *os) { *os << c.name; }
};

class TFixTest : public ShellFixture, public ::testing::WithParamInterface<FixCase>
{
protected:
    void SetUp() override
    {
        // Table entries that differ from the fixed words show which source answered.
        load("zh_CN", makeTable({{"货号", "表里的货号"}}));
        // 本部 has no fixed word in English, so the table answers, while 货号 has one and its table
        // entry must not show. In Portuguese 本部 is fixed, so the same kind of entry is passed
        // over.
        load("en", makeTable({{"本部", "Head office (table)"}, {"货号", "Item no. (table)"}}));
        load("th", makeTable({{"品名", "ชื่อสินค้า (table)"}}));
        load("pt", makeTable({{"本部", "Sede (table)"}}));
    }
};

// Fixed words are found by the exact locale only: en_US has none, so 货号 goes on to tt() and ends
// in the en table, although en itself has the fixed word Code. A word fixed to itself still counts
// as found, which is why zh_CN gives 货号 and not the table's text.
TEST_P(TFixTest, PrefersFixedWordThenTt)
{
    const auto &c = GetParam();
    apply(QString::fromUtf8(c.lang), QString::fromUtf8(c.country));
    EXPECT_EQ(tFix(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TFixTest,
                         ::testing::Values(FixCase{"ThNameHasNoFixedWord", "th", "", "品名", "ชื่อสินค้า (table)"},
                                           FixCase{"ThCodeIsFixed", "th", "", "货号", "รหัส"},
                                           FixCase{"EnHeadOfficeGoesToTt", "en", "", "本部", "Head office (table)"},
                                           FixCase{"PtHeadOfficeIsFixed", "pt", "", "本部", "Empresa"},
                                           FixCase{"EnCodeIsFixed", "en", "", "货号", "Code"},
                                           FixCase{"EnNumberSharesCode", "en", "", "编号", "Code"},
                                           FixCase{"ZhCNIdentityBeatsTable", "zh", "CN", "货号", "货号"},
                                           FixCase{"JaKeepsProductName", "ja", "", "栎川进销存", "栎川进销存"},
                                           FixCase{"PtProductName", "pt", "", "栎川进销存", "ERP ZANVO"},
                                           FixCase{"ViProductName", "vi", "", "栎川进销存", "ZANVO ERP"},
                                           FixCase{"ZhTWProductName", "zh", "TW", "栎川进销存", "栎川進銷存"},
                                           FixCase{"EnUSHasNoFixedMap", "en", "US", "货号", "Item no. (table)"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellFixture, TFixWithoutLocaleReturnsText)
{
    // Neither load() nor apply() has run here, so no locale is set and the text comes back as
    // passed in.
    EXPECT_EQ(tFix("货号"), "货号");
    EXPECT_EQ(APP_NAME(), "栎川进销存");
}

TEST(FixTransTableTest, HoldsEachLanguagesWords)
{
    const auto &t = fixTransTable();
    // The six codes in the loop plus id, th and pt make up the nine. Adding or dropping a language
    // or a fixed word means changing these counts with it.
    EXPECT_EQ(t.size(), 9);
    for (const char *code : {"zh_CN", "zh_TW", "en", "es", "ja", "vi"})
        EXPECT_EQ(t.value(code).size(), 14) << code;
    EXPECT_EQ(t.value("id").size(), 13);
    EXPECT_EQ(t.value("th").size(), 13);
    EXPECT_EQ(t.value("pt").size(), 18);
    // Each zh_CN word maps to itself, which keeps a table entry from replacing it in tFix().
    for (const QString &k : t.value("zh_CN").keys())
        EXPECT_EQ(t.value("zh_CN").value(k), k);
}

TEST_F(ShellFixture, ValueListsAreTranslatedAtEachRead)
{
    EXPECT_EQ(ExpenseTypes(), (QStringList{"我方垫付", "对方垫付", "我方自付"}));
    EXPECT_EQ(SETT_LIST(), (QStringList{"未结算", "部分结算", "已结清", "全部"}));
    EXPECT_EQ(SRC_LIST(), (QStringList{"线下", "微商", "全部"}));

    load("en", makeTable({{"未结算", "Unsettled"}, {"全部", "All"}, {"线下", "Offline"}}));
    apply("zh", "CN");
    // Read under zh_CN and kept across the switch, to compare with a list read afterwards.
    QStringList before = SETT_LIST();
    apply("en", "");
    const QStringList after = SETT_LIST();
    EXPECT_EQ(before.first(), "未结算") << "a list read earlier keeps its texts";
    // Entries are translated one by one: the en table lacks 部分结算 and 已结清, so they stay Chinese
    // between translated neighbours.
    EXPECT_EQ(after, (QStringList{"Unsettled", "部分结算", "已结清", "All"}));
    EXPECT_EQ(SRC_LIST(), (QStringList{"Offline", "微商", "All"}));
    EXPECT_EQ(APP_NAME(), "ZANVO ERP");

    before[0] = "changed";
    EXPECT_EQ(SETT_LIST().first(), "Unsettled") << "changing a read list leaves the next one alone";
}
