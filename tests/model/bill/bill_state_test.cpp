/*
 * Checks how a bill's status and warehouses are presented: status texts by bill type, source and
 * language, label and head flag colours, and warehouse titles. The status results depend on
 * process-wide state, namely Firm::billConfigList, ThemeArgb, ENV::darkMode and the current
 * Language. The fixture fills that state before a test and restores or clears it afterwards, while
 * useLanguage writes translation tables into a temporary folder and switches to them. Each test
 * walks a table of cases and traces the case at hand, so a failure names its row and the remaining
 * rows still run.
 */
#include "model/bill/bm.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/theme_argb.h"
#include "util/utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

namespace {

// Bill types configured with their status steps, the theme's colours pinned, and the
// interface language chosen per test from a small set of tables.
class BillStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_assets.isValid());
        Firm::billConfigList.clear();
        configure(4, QStringLiteral("保存,审核,发货"));
        configure(6, QStringLiteral("保存,审核,发货"));
        // Type 5 has an empty middle step, so index 1 is a configured step without a name. It must
        // read as an empty text and not as the 全部 that an index past the steps gives.
        configure(5, QStringLiteral("保存,,发货"));
        // The globals are saved before they are overwritten, because TearDown restores them from
        // these members. The two test colours differ, so an expected value tells which of them was
        // used.
        m_primary = ThemeArgb::primary;
        m_deepPrimary = ThemeArgb::deepPrimary;
        m_dark = ENV::darkMode;
        ThemeArgb::primary = 0xFF112233;
        ThemeArgb::deepPrimary = 0xFF445566;
        Language::resetForTest();
    }

    void TearDown() override
    {
        Firm::billConfigList.clear();
        ThemeArgb::primary = m_primary;
        ThemeArgb::deepPrimary = m_deepPrimary;
        ENV::darkMode = m_dark;
        Language::resetForTest();
        Utils::setAssetRootForTest(QString());
        // useLanguage stores its choice in the preferences, which outlive the fixture; left there,
        // it could decide the language of a later test.
        Prefs::getInstance().remove(QStringLiteral("currLanguage"));
    }

    static void configure(qint64 type, const QString &statusName)
    {
        BillConfigData c;
        c.typeId = type;
        c.statusNameKey = statusName;
        c.statusName = statusName;
        Firm::billConfigList.insert(type, c);
    }

    // The json folder must exist already, as opening a QFile creates no directories; useLanguage
    // makes it first. The file is closed when f goes out of scope, so the content can be read once
    // the method returns.
    void write(const QString &name, const QByteArray &content)
    {
        QFile f(m_assets.path() + QStringLiteral("/json/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Switches the interface to `code`; zh_CN is the language before any choice.
    void useLanguage(const QString &code)
    {
        // Relies on a freshly reset language, which SetUp and the end of each round of the
        // language loop provide.
        if (code == QLatin1String("zh_CN"))
            return;
        Utils::setAssetRootForTest(m_assets.path());
        QDir(m_assets.path()).mkpath(QStringLiteral("json"));
        write(QStringLiteral("language.json"), R"([
          {"code": "zh_CN", "name": "简体中文", "json": "zh_CN", "asset_flag": "cn"},
          {"code": "zh_TW", "name": "繁體中文", "json": "zh_TW", "asset_flag": "cn"},
          {"code": "en", "name": "English", "json": "en", "asset_flag": "en"}])");
        write(QStringLiteral("zh_CN.json"), "{}");
        write(QStringLiteral("zh_TW.json"), R"({"商城订单": "商城訂單", "完成": "完成", "全部": "全部",
            "草稿": "草稿", "已下单": "已下單", "已发货": "已發貨"})");
        write(QStringLiteral("en.json"), R"({"商城订单": "Mall order", "完成": "Done", "全部": "All",
            "草稿": "Draft", "已下单": "Placed", "已发货": "Shipped", "已保存": "Saved"})");
        // The choice has to be stored before init runs. Both calls are coroutines, and waitFor
        // blocks until they finish, so the texts are ready when this method returns.
        Prefs::getInstance().putString(QStringLiteral("currLanguage"), code);
        QCoro::waitFor(Language::init());
        QCoro::waitFor(Language::changeLan());
        ASSERT_EQ(Language::currLan().code, code);
    }

private:
    QTemporaryDir m_assets;
    quint32 m_primary = 0;
    quint32 m_deepPrimary = 0;
    bool m_dark = false;
};

TEST_F(BillStateTest, StateNamesFollowTheConfiguredStepsAndTheLanguage)
{
    struct Case
    {
        qint64 type;
        qint64 source;
        int index;
        QString zhCN;
        QString zhTW;
        QString en;
    };
    // Types 4 and 6 have steps 0 to 2, so 3 and -1 give the text for all. Source 2 replaces the
    // text of index 0, even for type 99, which has no configuration. Type 6 words its last step as
    // completed although the configured name is 发货.
    const Case cases[] = {
        // English says a step the server names as done; a step it does not know keeps its name.
        {4, 0, 0, "已保存", "已保存", "Saved"},
        {4, 0, 2, "已发货", "已发货", "Shipped"},
        {4, 0, 3, "全部", "全部", "All"},
        {4, 0, -1, "全部", "全部", "All"},
        {4, 2, 0, "商城订单", "商城訂單", "Mall order"},
        {4, 2, 1, "已审核", "已审核", "审核"},
        {6, 0, 2, "已完成", "已完成", "Done"},
        {6, 2, 2, "已完成", "已完成", "Done"},
        {5, 0, 1, "", "", ""},
        {99, 0, 0, "", "", ""},
        {99, 2, 0, "商城订单", "商城訂單", "Mall order"},
        {99, 0, 1, "全部", "全部", "All"},
    };
    for (const QString &lan : {QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("en")}) {
        SCOPED_TRACE(lan.toStdString());
        useLanguage(lan);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " source " << c.source << " index " << c.index);
            const QString expected = lan == QLatin1String("en")      ? c.en
                                     : lan == QLatin1String("zh_TW") ? c.zhTW
                                                                     : c.zhCN;
            EXPECT_EQ(BS::getText(c.type, c.source, c.index), expected);
        }
        const QStringList states = BS::stateList();
        if (lan == QLatin1String("en"))
            EXPECT_EQ(states, (QStringList{"Draft", "Placed", "Shipped", "All"}));
        else if (lan == QLatin1String("zh_TW"))
            EXPECT_EQ(states, (QStringList{"草稿", "已下單", "已發貨", "全部"}));
        else
            EXPECT_EQ(states, (QStringList{"草稿", "已下单", "已发货", "全部"}));
        Language::resetForTest();
    }
}

TEST_F(BillStateTest, StateLabelColours)
{
    struct Case
    {
        qint64 status;
        qint64 source;
        quint32 colour;
    };
    // Source 2 has one colour for statuses 0 to 2, but status 3 is grey for either source.
    // 0xFF112233 is the primary colour pinned in SetUp.
    const Case cases[] = {
        {0, 0, 0xFF59B21E}, {1, 0, 0xFF112233}, {2, 1, 0xFFEEA300}, {3, 0, 0xFFA5A5A5}, {-1, 0, 0xFFA5A5A5},
        {0, 2, 0xFFF13D92}, {1, 2, 0xFFF13D92}, {2, 2, 0xFFF13D92}, {3, 2, 0xFFA5A5A5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " source " << c.source);
        EXPECT_EQ(BS::stateColor(c.status, c.source), c.colour);
    }
}

TEST_F(BillStateTest, HeadFlagBackgroundsInLightAndDarkThemes)
{
    struct Case
    {
        qint64 status;
        qint64 source;
        bool dark;
        std::optional<quint32> colour;
    };
    // The dark theme lowers the alpha byte: 0x80 is about half opaque and 0xB3 about 70 percent.
    // Status 1 with source 0 also changes its base from primary to deepPrimary. Statuses 0 and 3
    // give nullopt, meaning no background at all, which differs from a transparent colour.
    const Case cases[] = {
        {1, 2, false, 0xFFF13D92},   {1, 2, true, 0x80F13D92},   {1, 0, false, 0xFF112233},   {1, 0, true, 0x80445566},
        {2, 2, false, 0xFFFDEBBB},   {2, 2, true, 0xB3EEA300},   {2, 0, false, 0xFFFDEBBB},   {2, 0, true, 0xB3EEA300},
        {0, 0, false, std::nullopt}, {0, 2, true, std::nullopt}, {3, 0, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " source " << c.source << " dark " << c.dark);
        ENV::darkMode = c.dark;
        EXPECT_EQ(BS::backColor(c.status, c.source), c.colour);
    }
}

TEST_F(BillStateTest, WarehouseTitles)
{
    struct Case
    {
        qint64 type;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {4, "出货仓", "出货仓"},
        {5, "出货仓", "出货仓"},
        {6, "出货仓", "出货仓"},
        {1, "入货仓", "入货仓"},
        {2, "入货仓", "入货仓"},
        {3, "入货仓", "入货仓"},
        {7, "调出仓", "调入仓"},
        {11, "原料出", "成品入"},
        {8, QStringLiteral("仓\u3000库"), QStringLiteral("仓\u3000库")},
        {10, QStringLiteral("仓\u3000库"), QStringLiteral("仓\u3000库")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(BT::stockTypeName(c.type), c.first);
        EXPECT_EQ(BT::stockTypeName(c.type, true), c.second);
    }
}

} // namespace
