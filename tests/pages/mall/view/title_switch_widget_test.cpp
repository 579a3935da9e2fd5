/*
 * Puts a TitleSwitchWidget around a small preview label and drives it with simulated mouse clicks,
 * checking both the widget's own state and what its owner is told. The fixture's make() wires the
 * owner callbacks to one shared record, and pick() opens the menu and clicks an entry by its
 * index. That index doubles as the value reported: 0 to 4 arrive as statuses, while 5 goes to the
 * edit callback.
 */
#include "pages/mall/view/title_switch_widget.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/button/menu_button.h"
#include "widgets/picture_test_support.h"

#include <QLabel>

namespace {

class TitleSwitch : public BillScreenFixture
{
protected:
    struct Heard
    {
        int edits = 0;
        QList<int> statuses;
    };

    // With withEdit false, onEdit stays empty, so a test can see how the widget acts without an
    // edit action. Both callbacks write into the fixture's heard, so all widgets made in one test
    // share the same record.
    TitleSwitchWidget *make(int status, bool withEdit = true)
    {
        auto *preview = new QLabel(QStringLiteral("preview"));
        preview->setObjectName(QStringLiteral("previewChild"));
        preview->setFixedHeight(80);
        TitleSwitchWidget::Params p;
        p.title = new QLabel(QStringLiteral("轮播图"));
        p.status = status;
        p.child = preview;
        if (withEdit)
            p.onEdit = [this] { ++heard.edits; };
        p.onStatus = [this](int value) { heard.statuses << value; };
        auto *w = new TitleSwitchWidget(std::move(p));
        w->setFixedWidth(400);
        place(w);
        EXPECT_EVENTUALLY(w->isVisible());
        return w;
    }

    // Opens the menu with a real click and picks the entry with a real click.
    void pick(TitleSwitchWidget *w, int value)
    {
        QTest::mouseClick(w->menuButton(), Qt::LeftButton);
        QWidget *menu = nullptr;
        // The assignment sits inside the condition so that menu holds the pointer from the latest
        // poll. A failed EXPECT runs on, hence the null check that follows; a failed ASSERT leaves
        // pick() but not the calling test.
        EXPECT_EVENTUALLY((menu = w->menuButton()->menu()) && menu->isVisible());
        ASSERT_NE(menu, nullptr);
        const auto entries = menu->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_EQ(entries.size(), 6);
        QTest::mouseClick(entries[value], Qt::LeftButton);
        QApplication::processEvents();
    }

    Heard heard;
};

TEST_F(TitleSwitch, MenuOffersSixValues)
{
    auto *w = make(1);
    QTest::mouseClick(w->menuButton(), Qt::LeftButton);
    QWidget *menu = nullptr;
    EXPECT_EVENTUALLY((menu = w->menuButton()->menu()) && menu->isVisible());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QWidget *entry : menu->findChildren<QWidget *>(QStringLiteral("menuEntry")))
        texts << entry->property("text").toString();
    // pick() relies on this order: position 2 is the delete entry, so pick(w, 2) asks to delete.
    EXPECT_EQ(texts, (QStringList{"隐藏", "显示", "删除", "置顶", "置尾", "修改"}));
    EXPECT_FALSE(w->menuButton()->label().has_value());
    saveShot(*menu, QStringLiteral("mall_title_switch_menu"));
    saveShot(*w, QStringLiteral("mall_title_switch"));
    QTest::keyClick(menu, Qt::Key_Escape);
}

TEST_F(TitleSwitch, ChoicesChangeTheStatusBeforeTheOwnerHears)
{
    auto *w = make(1);
    QWidget *area = w->previewArea();

    pick(w, 0); // hide: the preview goes at once
    EXPECT_EQ(w->status(), 0);
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(heard.statuses, QList<int>{0});

    pick(w, 1); // show: it comes back
    EXPECT_EQ(w->status(), 1);
    EXPECT_TRUE(area->isVisible());

    pick(w, 3); // move to the top
    pick(w, 4); // move to the end
    EXPECT_EQ(heard.statuses, (QList<int>{0, 1, 3, 4}));
    EXPECT_TRUE(area->isVisible());

    pick(w, 5); // edit: the edit action, not the status action
    EXPECT_EQ(heard.edits, 1);
    EXPECT_EQ(heard.statuses.size(), 4);
}

TEST_F(TitleSwitch, DeleteAsksFirst)
{
    auto *w = make(1);
    pick(w, 2);
    EXPECT_EQ(question(), QStringLiteral("确认删除当前组件吗?"));
    answerQuestion(false);
    // Pending events run before the checks, so a notification queued by the refusal would already
    // be in heard.
    QApplication::processEvents();
    EXPECT_EQ(w->status(), 1);
    EXPECT_TRUE(heard.statuses.isEmpty());

    pick(w, 2);
    EXPECT_EQ(question(), QStringLiteral("确认删除当前组件吗?"));
    answerQuestion(true);
    EXPECT_EVENTUALLY(heard.statuses == QList<int>{2});
    EXPECT_EQ(w->status(), 2);
}

TEST_F(TitleSwitch, TapOnThePreviewEdits)
{
    // This widget reports into the same record as the next one, but it is never clicked, so the
    // single edit counted below comes from w.
    auto *hidden = make(0);
    EXPECT_FALSE(hidden->previewArea()->isVisible());

    auto *w = make(1);
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("previewChild")), Qt::LeftButton);
    EXPECT_EQ(heard.edits, 1);
    EXPECT_TRUE(heard.statuses.isEmpty());

    // without an edit action neither the tap nor "修改" does anything
    heard = {};
    // The record had to be emptied first, because the tap on the earlier widget left edits at 1.
    auto *plain = make(1, false);
    QTest::mouseClick(plain->findChild<QWidget *>(QStringLiteral("previewChild")), Qt::LeftButton);
    pick(plain, 5);
    EXPECT_EQ(heard.edits, 0);
    EXPECT_TRUE(heard.statuses.isEmpty());
    EXPECT_TRUE(plain->previewArea()->isVisible());
}

} // namespace
