#include "pages/config/help_center_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "network/server_area.h"
#include "pages/help/help_video_page.h"
#include "support/recording_opener.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QLineEdit>

namespace {

HelpDataItems item(qint64 id, const char *title)
{
    HelpDataItems i;
    i.id = id;
    i.title = QString::fromUtf8(title);
    i.sourceTitle = i.title;
    i.video = QStringLiteral("v%1.mp4").arg(id);
    i.videoThumbnail = QStringLiteral("v%1.png").arg(id);
    return i;
}

HelpData group(const char *name, QList<HelpDataItems> items)
{
    HelpData g;
    g.typeName = QString::fromUtf8(name);
    g.sourceTypeName = g.typeName.get();
    g.items = std::move(items);
    return g;
}

// The service lists the phone's group first and the desktop's in the middle. Item 1's
// description is a text of the translation tables; the others have none there.
QList<HelpData> helpList()
{
    return {group("手机端", {item(901, "扫码开单")}),
            group("电脑端", {item(902, "EXCEL IMPORT"), item(903, "Excel ┋export┋")}),
            group("入门", {item(1, "Print Labels"), item(904, "excel basics")})};
}

// The shown texts of every visible widget of a name under w, in creation order, once the widgets
// of a redrawn list have been shown.
template <class T> QStringList textsOf(QWidget *w, const QString &name)
{
    QApplication::processEvents();
    QStringList out;
    for (T *t : w->findChildren<T *>(name))
        if (t->isVisibleTo(w))
            out << t->text();
    return out;
}

QStringList groupNames(QWidget *page)
{
    return textsOf<QLabel>(page, QStringLiteral("helpGroupName"));
}

QStringList titles(QWidget *page)
{
    return textsOf<SuperRichText>(page, QStringLiteral("helpItemTitle"));
}

QString heading(const char *name)
{
    return Language::trans(QString::fromUtf8(name)) + QLatin1Char(' ') + tt(QStringLiteral("视频"));
}

// Runs on the test clock, so that the search delay passes only when a test says so.
template <class Base> class HelpCenterFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ManualClock::install();
        Firm::helpList = helpList();
    }
    void TearDown() override
    {
        Firm::helpList.clear();
        ManualClock::uninstall();
        Base::TearDown();
    }

    HelpCenterPage *open()
    {
        (void)Routes::inst().to<HelpCenterPage>();
        HelpCenterPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<HelpCenterPage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                          page->searchField() && page->isVisible());
        return page;
    }

    static QLineEdit *line(HelpCenterPage *page) { return qobject_cast<QLineEdit *>(page->searchField()->field()); }

    // Types keys into the search field, one change each.
    static void type(HelpCenterPage *page, const QString &keys) { QTest::keyClicks(line(page), keys); }

    static void clear(HelpCenterPage *page)
    {
        QTest::keyClick(line(page), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line(page), Qt::Key_Backspace);
    }
};

using HelpCenterDesktopTest = HelpCenterFixture<BillScreenFixture>;
using HelpCenterPhoneTest = HelpCenterFixture<PhoneScreenFixture>;

} // namespace

TEST_F(HelpCenterDesktopTest, ThePhonesGroupComesLastAndTheFieldHasTheFocus)
{
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(groupNames(page), (QStringList{heading("电脑端"), heading("入门"), heading("手机端")}));
    EXPECT_EQ(titles(page), (QStringList{"EXCEL IMPORT", "Excel export", "Print Labels", "excel basics", "扫码开单"}));
    // A description missing from the translation tables shows its key.
    const QStringList descriptions = textsOf<SuperRichText>(page, QStringLiteral("helpItemDescription"));
    ASSERT_EQ(descriptions.size(), 5);
    EXPECT_EQ(descriptions[0], QStringLiteral("help-902"));
    EXPECT_EVENTUALLY(line(page)->hasFocus());
    EXPECT_EQ(page->searchField()->hintText(), tt(QStringLiteral("请输入查询内容")));
    page->window()->grab().save(QDir::temp().filePath("erp-help-center-desktop.png"));
}

TEST_F(HelpCenterPhoneTest, TheDesktopsGroupComesLast)
{
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(groupNames(page), (QStringList{heading("手机端"), heading("入门"), heading("电脑端")}));
    root()->grab().save(QDir::temp().filePath("erp-help-center-phone.png"));
}

// Matching ignores letter case, marking does not; an item matches by its title or description,
// and groups without a match are not shown.
TEST_F(HelpCenterDesktopTest, SearchMatchesWithoutCaseAndMarksTheKeywordAsTyped)
{
    const QList<HelpData> before = Firm::helpList;
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    const struct
    {
        const char *keyword;
        QStringList groups;
        QStringList titles;
    } cases[] = {
        {"excel", {heading("电脑端"), heading("入门")}, {"EXCEL IMPORT", "Excel export", "┋excel┋ basics"}},
        {"EXCEL", {heading("电脑端"), heading("入门")}, {"┋EXCEL┋ IMPORT", "Excel export", "excel basics"}},
        {"Excel e", {heading("电脑端")}, {"┋Excel e┋xport"}},
        {"help-90",
         {heading("电脑端"), heading("入门"), heading("手机端")},
         {"EXCEL IMPORT", "Excel export", "excel basics", "扫码开单"}},
        {"zzz", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        clear(page);
        type(page, QString::fromUtf8(c.keyword));
        ManualClock::advance(HelpCenterPage::kSearchDelayMs);
        EXPECT_EQ(groupNames(page), c.groups);
        EXPECT_EQ(titles(page), c.titles);
    }
    // A description is marked the same way.
    const QStringList descriptions = textsOf<SuperRichText>(page, QStringLiteral("helpItemDescription"));
    EXPECT_TRUE(descriptions.isEmpty());
    clear(page);
    type(page, QStringLiteral("902"));
    ManualClock::advance(HelpCenterPage::kSearchDelayMs);
    EXPECT_EQ(textsOf<SuperRichText>(page, QStringLiteral("helpItemDescription")), QStringList{"help-┋902┋"});
    // The shared list keeps its own texts.
    EXPECT_EQ(Firm::helpList, before);
}

// The list follows the field 300 ms after the last keystroke; an emptied field shows every group
// at once.
TEST_F(HelpCenterDesktopTest, TheListFollowsTheLastKeystrokeAndAnEmptyFieldAtOnce)
{
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    const int builds = page->listBuilds();
    type(page, QStringLiteral("q"));
    ManualClock::advance(100);
    type(page, QStringLiteral("z"));
    EXPECT_EQ(page->pendingChanges(), 2);
    ManualClock::advance(HelpCenterPage::kSearchDelayMs - 1);
    EXPECT_EQ(page->listBuilds(), builds) << "the first key's delay ended without a redraw";
    EXPECT_EQ(groupNames(page).size(), 3);
    ManualClock::advance(1);
    EXPECT_EQ(page->listBuilds(), builds + 1);
    EXPECT_TRUE(groupNames(page).isEmpty()) << "nothing holds \"qz\"";
    ManualClock::advance(1000);
    EXPECT_EQ(page->listBuilds(), builds + 1);
    EXPECT_EQ(page->pendingChanges(), 0);

    clear(page);
    EXPECT_EQ(groupNames(page).size(), 3) << "before any delay ended";
    const int cleared = page->listBuilds();
    ManualClock::advance(HelpCenterPage::kSearchDelayMs);
    EXPECT_EQ(page->listBuilds(), cleared) << "the emptied field's delay draws nothing more";
}

TEST_F(HelpCenterDesktopTest, ARowOpensItsVideoInTheBrowser)
{
    RecordingOpener opener;
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    click(page->findChild<QWidget *>(QStringLiteral("helpItem902")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0],
              QUrl(QStringLiteral("https://") + ServerArea::currArea().picHost + QStringLiteral("/sys/help/v902.mp4")));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
}

TEST_F(HelpCenterPhoneTest, ARowOpensTheVideoPageWithItsShownTitle)
{
    RecordingOpener opener;
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    click(page->findChild<QWidget *>(QStringLiteral("helpItem903")));
    HelpVideoPage *video = nullptr;
    EXPECT_EVENTUALLY((video = qobject_cast<HelpVideoPage *>(phoneTop())) != nullptr);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->args().video, QStringLiteral("v903.mp4"));
    EXPECT_EQ(video->args().title, QStringLiteral("Excel export"));
    EXPECT_TRUE(opener.opened.isEmpty());
}

// The order follows the server's names, so it stays in another language.
TEST_F(HelpCenterDesktopTest, AnotherLanguageKeepsTheOrder)
{
    // The tables go back to the start-up state whatever happens here.
    struct Restore
    {
        ~Restore()
        {
            Language::resetForTest();
            Prefs::getInstance().remove(QStringLiteral("currLanguage"));
        }
    } restore;
    Language::resetForTest();
    QCoro::waitFor(Language::init());
    LanguageItem english;
    for (const LanguageItem &l : Language::lanList())
        if (l.code == QStringLiteral("en"))
            english = l;
    ASSERT_EQ(english.code, QStringLiteral("en"));
    QCoro::waitFor(Language::changeLan(english));
    HelpCenterPage *page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(groupNames(page), (QStringList{"Desktop videos", "Getting started videos", "Phone videos"}));
    const QStringList descriptions = textsOf<SuperRichText>(page, QStringLiteral("helpItemDescription"));
    ASSERT_EQ(descriptions.size(), 5);
    // Descriptions come from the tables under "help-" and the id.
    EXPECT_EQ(descriptions[2], QStringLiteral("Pick the customer and the goods, then save: the bill is placed."));
    EXPECT_EQ(descriptions[0], QStringLiteral("help-902"));
}
