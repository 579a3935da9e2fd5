/*
 * Checks which help topics the home tab's strip shows and what clicks on it open. Each case fills
 * Firm::helpList first and then constructs a HelpWidget, which the base fixture's place() puts
 * into a shown work area. A recording opener and a fixed picture host stand in for the real ones
 * while a test runs, so full addresses can be compared as text.
 */
#include "forms/home/help_widget.h"

#include "forms/home/home_widget_fixture.h"
#include "network/server_area.h"
#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "widgets/media/load_image.h"
#include "widgets/text/super_rich_text.h"

namespace {

// The id goes into both paths, so topic(3, ...) has the video desktop/v3.mp4 and the thumbnail
// desktop/t3.png, and an opened address tells which topic it came from.
HelpDataItems topic(qint64 id, const QString &title)
{
    HelpDataItems item;
    item.id = id;
    item.title = title;
    item.video = QStringLiteral("desktop/v%1.mp4").arg(id);
    item.videoThumbnail = QStringLiteral("desktop/t%1.png").arg(id);
    return item;
}

HelpData group(QList<HelpDataItems> items)
{
    HelpData g;
    g.typeName = QStringLiteral("入门");
    g.items = std::move(items);
    return g;
}

} // namespace

class HelpWidgetTest : public HomeWidgetFixture
{
protected:
    void SetUp() override
    {
        HomeWidgetFixture::SetUp();
        FileOpener::setForTest(&opener);
        // The picture host belongs to the shared current area, so the old value is kept for
        // TearDown() to put back.
        m_host = ServerArea::currArea().picHost;
        ServerArea::currArea().picHost = QStringLiteral("img.example.test");
    }
    void TearDown() override
    {
        ServerArea::currArea().picHost = m_host;
        // The opener is a member of this fixture and dies with it, so the global pointer must be
        // cleared first.
        FileOpener::setForTest(nullptr);
        HomeWidgetFixture::TearDown();
    }
    static QStringList captions(HelpWidget *w)
    {
        QStringList out;
        for (auto *caption : w->findChildren<SuperRichText *>("helpCaption"))
            out << caption->plainText();
        return out;
    }

    RecordingOpener opener;

private:
    QString m_host;
};

TEST_F(HelpWidgetTest, ShowsTheDesktopTopicsOfTheFirstGroup)
{
    struct Case
    {
        const char *name;
        QList<HelpData> list;
        QStringList captions;
    };
    // In the first case topic 2 drops out because its title does not name the desktop, and topic 4
    // because it stands in the second group; 1 and 3 remain.
    const QList<Case> cases{
        {"desktop titles of the first group",
         {group({topic(1, "电脑端开单"), topic(2, "手机端开单"), topic(3, "电脑端打印")}), group({topic(4, "电脑端库存")})},
         {"电脑端开单\nhelp-1", "电脑端打印\nhelp-3"}},
        {"no desktop title", {group({topic(2, "手机端开单")})}, {}},
        {"an empty list", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::helpList = c.list;
        auto *w = place(new HelpWidget);
        EXPECT_EQ(w->findChild<QLabel *>("helpTitle")->text(), "帮助中心");
        EXPECT_NE(w->findChild<QWidget *>("helpMore"), nullptr);
        EXPECT_EQ(captions(w), c.captions);
        EXPECT_EQ(w->findChild<QWidget *>("helpTopics") != nullptr, !c.captions.isEmpty());
        if (!c.captions.isEmpty()) {
            EXPECT_EQ(w->findChild<QWidget *>("helpTopics")->height(), 80);
            const auto thumbs = w->findChildren<LoadImage *>("helpThumbnail");
            ASSERT_EQ(thumbs.size(), 2);
            EXPECT_EQ(thumbs[0]->netUrl(),
                      "https://img.example.test/sys/help/desktop/t1.png?imageMogr2/crop/200x200/gravity/center");
            w->resize(700, w->sizeHint().height());
            shot(w, "help_strip");
        }
        delete w;
    }
}

TEST_F(HelpWidgetTest, ATopicOpensItsVideoAndMoreOpensTheHelpCentreAsAWindow)
{
    Firm::helpList = {group({topic(1, "电脑端开单"), topic(3, "电脑端打印")})};
    auto *w = place(new HelpWidget);
    click(w->findChild<QWidget *>("helpTopic3"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toString(), "https://img.example.test/sys/help/desktop/v3.mp4");

    click(w->findChild<QWidget *>("helpMore"));
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0].route, "HelpCenterPage");
    auto *navigator = Routes::inst().navigatorKey();
    // The window may open only after further events, so the count is awaited before top() is
    // compared.
    EXPECT_EVENTUALLY_EQ(navigator->windowCount(), 1);
    EXPECT_EQ(navigator->top(), built[0].form.data());
    // The work area stays; no tab was added.
    EXPECT_EQ(tabTitles(), QStringList{"首页"});
}
