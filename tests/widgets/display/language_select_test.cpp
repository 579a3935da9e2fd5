/*
 * Works the language chooser the way a user does: a click on its button opens a sheet, a picked
 * entry switches the program's language, and with askRelogin a confirm dialog decides whether the
 * toLogin hook is called. The current language, the stored preference and the UI hooks are
 * process-wide, so the fixture resets them around each test. Switching is asynchronous, so the
 * tests click first and then poll for the language code, the open dialog routes or a toast before
 * they check the outcome.
 */
#include "widgets/display/language_select.h"

#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/media/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// The chooser over a shown window with the program's own language list and tables, starting in
// simplified Chinese.
class LanguageSelectTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // The old state and the stored choice have to go, and the system locale has to be set,
        // before init() runs, since init() is what settles on the starting language.
        Language::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("currLanguage"));
        Language::setSystemLocaleForTest(SystemLocaleParts{"zh", "", "CN"});
        QCoro::waitFor(Language::init());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on from a
        // wrong starting language.
        ASSERT_EQ(Language::currLan().code, "zh_CN");
        uiSeam().toLogin = [this] { ++logins; };
    }

    void TearDown() override
    {
        // The hooks capture the fixture or locals of the test, so they are dropped before anything
        // else is torn down.
        uiSeam() = UiSeam();
        UiRootFixture::TearDown();
        Language::resetForTest();
        Language::setSystemLocaleForTest(std::nullopt);
        Prefs::getInstance().remove(QStringLiteral("currLanguage"));
        // Delivers what the teardown has left in the event queue, so it does not run in the middle
        // of the next test.
        QApplication::processEvents();
    }

    // The entries of the language sheet open now.
    QList<ExIconButton *> entries() const
    {
        // Stays empty when no sheet is open, so pick() then fails with its own message instead of
        // using a null sheet.
        QList<ExIconButton *> out;
        if (auto *sheet = find<QWidget>("languageSheet"))
            out = sheet->findChildren<ExIconButton *>("languageEntry");
        return out;
    }

    // Takes the first label below the entry as its name; the entry must have one.
    static QString entryName(ExIconButton *entry) { return entry->findChild<QLabel *>()->text(); }

    // Opens the sheet with a real click and picks the entry named `name`.
    void pick(LanguageSelect &select, const QString &name)
    {
        QTest::mouseClick(select.button(), Qt::LeftButton);
        const auto list = entries();
        ExIconButton *chosen = nullptr;
        for (ExIconButton *e : list)
            if (entryName(e) == name)
                chosen = e;
        // A fatal assertion leaves only this helper and the calling test goes on, so the message
        // names the entry that was missing.
        ASSERT_NE(chosen, nullptr) << "no entry " << name.toStdString();
        QTest::mouseClick(chosen, Qt::LeftButton);
    }

    // Waits until the switch (a file read and the re-translation) has ended.
    static void settle(const QString &code)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Language::currLan().code == code; }, 3000));
        QApplication::processEvents();
    }

    ConfirmDialog *confirm() const
    {
        // A closed dialog can stay in the widget tree until it is deleted. Its route is checked so
        // that a dialog answered earlier is not taken for the new question.
        for (auto *d : root()->findChildren<ConfirmDialog *>("confirmDialog")) {
            const DialogRoute *route = DialogRoute::of(d);
            if (route && !route->isClosed())
                return d;
        }
        return nullptr;
    }

    int logins = 0;
};

} // namespace

TEST_F(LanguageSelectTest, ShowsTheCurrentLanguageAndListsEveryLanguageInOrder)
{
    LanguageSelect select({.showFlag = true, .showName = true}, root());
    select.move(20, 20);
    select.show();
    auto *name = select.findChild<QLabel *>("languageName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "语言： 简体中文");
    EXPECT_EQ(name->palette().color(QPalette::WindowText).rgba(), 0xFFFFFFFF);
    EXPECT_EQ(name->font(), (TextStyle{13, QFont::Normal, QColor()}).font());
    auto *flag = select.findChild<LoadAssetImage *>("languageFlag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->assetPath().endsWith("flag/cn.png")) << flag->assetPath().toStdString();
    EXPECT_EQ(select.button()->params().tooltip, "简体中文");
    // An empty title removes the words but not the space before the name, which therefore reads "
    // 简体中文". Without showFlag no flag widget is made at all.
    LanguageSelect titled({.showName = true, .title = QString()}, root());
    EXPECT_EQ(titled.findChild<QLabel *>("languageName")->text(), " 简体中文");
    EXPECT_EQ(titled.findChild<LoadAssetImage *>("languageFlag"), nullptr);

    QTest::mouseClick(select.button(), Qt::LeftButton);
    QStringList shown;
    for (ExIconButton *e : entries())
        shown << entryName(e);
    QStringList listed;
    // Compared with the list the program itself loaded, so adding a language needs no change here.
    for (const LanguageItem &item : Language::lanList())
        listed << item.name;
    EXPECT_EQ(shown, listed);
    // Two empty lists would be equal as well, so a minimum length keeps the comparison above
    // meaningful.
    ASSERT_GE(listed.size(), 3);
    shot(QStringLiteral("language_sheet"));
}

TEST_F(LanguageSelectTest, ChoosingTheCurrentLanguageOnlyClosesTheSheet)
{
    // askRelogin is on, so the absence of a question comes from the choice being the current
    // language and not from the option.
    LanguageSelect select({.showName = true, .askRelogin = true}, root());
    select.show();
    pick(select, QStringLiteral("简体中文"));
    QApplication::processEvents();
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(Language::currLan().code, "zh_CN");
    EXPECT_EQ(logins, 0);
}

TEST_F(LanguageSelectTest, AnotherLanguageSwitchesAndAsksToLogInAgainOnlyWhenTold)
{
    LanguageSelect quiet({.showName = true}, root());
    quiet.show();
    pick(quiet, QStringLiteral("English"));
    settle(QStringLiteral("en"));
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty()) << "no question without askRelogin";
    EXPECT_EQ(logins, 0);

    struct Row
    {
        const char *name;
        bool yes;
    };
    // The rounds build on each other. "no" starts in en, switches to zh_CN and leaves logins at 0;
    // "yes" starts in zh_CN, switches back to en and brings it to 1.
    for (const Row r : {Row{"no stays here", false}, Row{"yes goes back to login", true}}) {
        SCOPED_TRACE(r.name);
        const QString from = Language::currLan().code;
        // Picks the other language, because choosing the current one would only close the sheet
        // and no question would come.
        const QString to = from == "en" ? QStringLiteral("简体中文") : QStringLiteral("English");
        LanguageSelect asking({.showName = true, .askRelogin = true}, root());
        asking.show();
        pick(asking, to);
        settle(from == "en" ? QStringLiteral("zh_CN") : QStringLiteral("en"));
        ConfirmDialog *ask = nullptr;
        // The question comes after the switch, so it is polled for; the lambda also stores the
        // dialog that it found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (ask = confirm()) != nullptr; }, 3000));
        // tt() is called after settle(), so the expected text is looked up in the language just
        // switched to.
        EXPECT_EQ(ask->findChild<SuperRichText *>("confirmMessage")->plainText(),
                  tt(QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？")));
        QTest::mouseClick(r.yes ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return DialogRoute::openRoutes().isEmpty(); }, 3000));
        QApplication::processEvents();
        EXPECT_EQ(logins, r.yes ? 1 : 0);
    }
}

TEST_F(LanguageSelectTest, ALanguageThatCannotBeLoadedAsksNothing)
{
    // The program's tables, and a listed language whose table is missing.
    QTemporaryDir assets;
    ASSERT_TRUE(assets.isValid());
    QDir dir(assets.path());
    ASSERT_TRUE(dir.mkpath("json"));
    // The path of the real tables has to be worked out before the asset root is moved to the
    // temporary directory below.
    const QString tables = QFileInfo(Utils::assetFilePath("assets/json/zh_CN.json")).absolutePath();
    for (const char *name : {"zh_CN.json", "en.json"})
        ASSERT_TRUE(QFile::copy(tables + "/" + name, dir.filePath(QStringLiteral("json/") + name)));
    QFile list(dir.filePath("json/language.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The second entry names vi_missing, a table that was never copied, so the language is listed
    // but its loading fails. Code and table name differ, which lets the toast check tell them
    // apart.
    list.write(R"([{"code": "zh_CN", "name": "简体中文", "json": "zh_CN", "asset_flag": "cn"},
                   {"code": "vi", "name": "Tiếng Việt", "json": "vi_missing", "asset_flag": "vi"}])");
    list.close();
    // SetUp has already loaded the real list, so that state is cleared before init() reads the one
    // in the temporary directory.
    Language::resetForTest();
    Utils::setAssetRootForTest(assets.path());
    QStringList toasts;
    uiSeam().toast = [&](const QString &m, int) { toasts << m; };
    QCoro::waitFor(Language::init());
    ASSERT_EQ(Language::lanList().size(), 2);

    LanguageSelect select({.showName = true, .askRelogin = true}, root());
    select.show();
    pick(select, QString::fromUtf8("Tiếng Việt"));
    // Waits for both the toast and the closed sheet; checking earlier could pass merely because
    // nothing had happened yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts.size() >= 1 && DialogRoute::openRoutes().isEmpty(); }, 3000));
    QApplication::processEvents();
    // Reset while the temporary directory still exists, so that no later asset lookup points into
    // a deleted one.
    Utils::setAssetRootForTest(QString());
    EXPECT_EQ(Language::currLan().code, "zh_CN");
    EXPECT_EQ(confirm(), nullptr) << "no question after a switch that did not happen";
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(toasts.last().contains("vi_missing")) << toasts.join('|').toStdString();
}
