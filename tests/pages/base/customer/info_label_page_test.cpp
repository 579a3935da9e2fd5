/*
 * Drives the label chooser with mouse and key events over a scripted server and compares three
 * views after the steps: the chips on screen, the page's selection and the request bodies sent.
 * SetUp registers the answers before a page opens, and each test then opens the page with labels
 * already chosen. What a closed page hands back is read from the shared outcome. Requests are
 * counted across a whole test, so the expected sizes build on the steps before them.
 */
#include "pages/base/customer/info_label_page.h"

#include "pages/route_screen_fixture.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Sets id and name alone. The group that the rename test finds in its request therefore cannot
// come from the opener's data, only from the catalogue served in SetUp.
CustomerLabelData chosen(qint64 id, const char *name)
{
    CustomerLabelData l;
    l.id = id;
    l.name = QString::fromUtf8(name);
    return l;
}

// Keeps the order of the items, so comparing the result also checks the order of choice, not just
// which labels are in it.
QList<qint64> idsOf(const QList<PubSelectItem> &items)
{
    QList<qint64> out;
    for (const PubSelectItem &i : items)
        out << i.id.get();
    return out;
}

} // namespace

// The chooser over a desktop window. The stand-in serves two groups, adds labels with ids from
// 900 and says that label 4 is used by the supplier "义乌商城".
class InfoLabelPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Json groups = Json::array();
        groups.push_back(
            Json{{"type_name", "客户类型"},
                 {"label_list", Json::array({label(1, "批发商", "客户类型"), label(2, "零售店", "客户类型"),
                                             label(3, "连锁超市", "客户类型")})}});
        groups.push_back(Json{{"type_name", "区域"}, {"label_list", Json::array({label(4, "华东", "区域")})}});
        server.onJson("GET", "base/customer/label_group", ok(groups));
        // The counter is raised before use: the first add gets id 901, the second 902. These
        // cannot collide with the catalogue's ids 1 to 4, so a new chip can be looked up by its
        // id.
        server.on("POST", "base/customer/label", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(ok(Json{{"id", 900 + ++added}}));
        });
        server.onJson("DELETE", "base/customer/label", ok());
        // The page asks here who uses a label before deleting it. Null data with retCode 0 is a
        // success that found nobody, which lets the delete go ahead without a question.
        server.on("GET", "base/customer/search_label", [](const StandinServer::Request &r) {
            if (r.query.queryItemValue(QStringLiteral("label_id")) == QStringLiteral("4"))
                return StandinServer::Reply::json(ok(Json{{"tp_name", "义乌商城"}, {"type", 0}}));
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
        });
    }

    // A manual clock replaces time for the whole process, so one still installed is removed here
    // before it can reach the next test.
    void TearDown() override
    {
        if (ManualClock::installed())
            ManualClock::uninstall();
        RouteScreenFixture::TearDown();
    }

    static Json label(qint64 id, const char *name, const char *group)
    {
        return Json{{"id", id}, {"name", name}, {"type_name", group}, {"firm_id", 1}, {"sort_id", id}, {"sys", false}};
    }

    // Ready means loaded and the chip of label 1 built. A catalogue without label 1 would keep the
    // page from ever counting as ready. The order of labels is the order of choice the page starts
    // with.
    InfoLabelPage *open(QList<CustomerLabelData> labels)
    {
        return RouteScreenFixture::open<InfoLabelPage>(
            InfoLabelPage::Args{QStringLiteral("客户属性"), std::move(labels)},
            [](InfoLabelPage *page) { return page->loaded() && page->chip(1); });
    }

    // Border and text must both have the theme's primary colour; one alone counts as unmarked. A
    // border colour that is not set compares unequal to the primary one.
    static bool marked(ExButton *chip)
    {
        const QColor primary = currentTheme().primary;
        const auto *text = qobject_cast<QLabel *>(chip->label());
        return chip->params().borderColor == std::optional<QColor>(primary) &&
               text->palette().color(QPalette::WindowText) == primary;
    }

    // The caller must have installed the manual clock. Moving it by the long-press time between
    // press and release makes the press a long one without real waiting.
    static void longPress(QWidget *w)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    // Opens the chip's menu (a right click or a long press) and picks an entry of it.
    void menu(InfoLabelPage *page, qint64 id, bool rightClick, const char *entry)
    {
        // A failed ASSERT in here ends this helper only; the calling test carries on with its next
        // line.
        ExButton *chip = page->chip(id);
        ASSERT_NE(chip, nullptr);
        if (rightClick) {
            QTest::mouseClick(chip, Qt::RightButton, {}, chip->rect().center());
        } else {
            // The manual clock covers the press alone and is gone before the menu is waited for.
            ManualClock::install();
            longPress(chip);
            ManualClock::uninstall();
        }
        // The label of the first entry stands for the whole menu: once it shows, the wanted entry
        // can be found and clicked, and once it is gone the menu has closed.
        EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("labelMenu0")) != nullptr);
        click(visible<QLabel>(QString::fromUtf8(entry)));
        EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("labelMenu0")) == nullptr);
    }

    // Reads the cards on screen, not the page's data; page->groups() is checked separately where
    // the data matters.
    QStringList groupNames() const
    {
        QStringList out;
        for (QWidget *card : shown<QWidget>(QStringLiteral("labelGroup")))
            out << card->property("typeName").toString();
        return out;
    }

    // Adds answered so far. Each test gets a new fixture, so the ids start at 901 again in every
    // test.
    int added = 0;
};

// The labels chosen at opening are marked and come back unchanged; taps pick and drop in tap
// order, re-marking the tapped chip alone; leaving gives nothing.
TEST_F(InfoLabelPageTest, ChosenLabelsAreMarkedAndComeBackInChoiceOrder)
{
    // Label 3 is passed twice on purpose: the page keeps its first place and drops the repeat, so
    // 3, 1, 3 comes back as 3, 1.
    InfoLabelPage *page = open({chosen(3, "连锁超市"), chosen(1, "批发商"), chosen(3, "连锁超市")});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(groupNames(), (QStringList{QStringLiteral("客户类型"), QStringLiteral("区域")}));
    EXPECT_TRUE(marked(page->chip(1)));
    EXPECT_TRUE(marked(page->chip(3)));
    EXPECT_FALSE(marked(page->chip(2)));
    EXPECT_FALSE(marked(page->chip(4)));
    // The note's indent is part of its text, as four leading spaces.
    EXPECT_EQ(visible<QLabel>(QStringLiteral("labelNote"))->text().left(4), QStringLiteral("    "));
    shot(QStringLiteral("erp-info-label-page"));
    // Alt+S closes the page with the choice as its result; Escape, further down, closes it without
    // one.
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    // The page takes CustomerLabelData but returns PubSelectItem, so the variant must be read as a
    // list of the latter.
    const auto same = outcome->result.value<QList<PubSelectItem>>();
    EXPECT_EQ(idsOf(same), (QList<qint64>{3, 1}));
    EXPECT_EQ(same.value(1).name.get(), QStringLiteral("批发商"));

    page = open({chosen(3, "连锁超市"), chosen(1, "批发商")});
    ASSERT_NE(page, nullptr);
    ExButton *one = page->chip(1);
    // Starting from 3, 1 the taps give: 1 drops out (3), 2 is added (3, 2), 1 returns at the end
    // (3, 2, 1), 4 is added and dropped again. The result is 3, 2, 1.
    for (qint64 id : {1, 2, 1, 4, 4})
        click(page->chip(id));
    // The chips were re-marked, not built again.
    EXPECT_EQ(page->chip(1), one);
    EXPECT_TRUE(marked(one));
    EXPECT_TRUE(marked(page->chip(2)));
    EXPECT_FALSE(marked(page->chip(4)));
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(idsOf(outcome->result.value<QList<PubSelectItem>>()), (QList<qint64>{3, 2, 1}));

    page = open({chosen(3, "连锁超市")});
    ASSERT_NE(page, nullptr);
    click(page->chip(2));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    // The tap on label 2 is lost with the page: the result is an invalid variant, neither the old
    // list nor the changed one.
    EXPECT_FALSE(outcome->result.isValid());
}

// Deleting asks only when a partner uses the label, naming it and its kind; a declined question
// keeps the label; a group left empty goes.
TEST_F(InfoLabelPageTest, DeletingAsksOnlyForAUsedLabelAndDropsAnEmptyGroup)
{
    // Label 2 has no user and two neighbours in its group; label 4 has a user and is alone in its
    // group. Together they cover both ways of deleting.
    InfoLabelPage *page = open({chosen(2, "零售店"), chosen(4, "华东")});
    ASSERT_NE(page, nullptr);

    // Unused: no question, the chip leaves and so does its choice.
    menu(page, 2, true, "labelMenu1");
    // Counts every request to this path whatever its method. The catalogue is loaded from
    // label_group and does not count, so the first delete makes it 1.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/label")).size() == 1);
    EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/label")).last().bodyJson(), (Json{{"id", 2}}));
    EXPECT_EVENTUALLY(page->chip(2) == nullptr);
    EXPECT_EQ(idsOf(page->selection()), (QList<qint64>{4}));

    // Used by a supplier: the question names it; declined, nothing is sent.
    menu(page, 4, false, "labelMenu1");
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
    // The text joins the label's name with the tp_name of the search answer, and type 0 in that
    // answer reads as supplier.
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("要删除的属性华东已经被【义乌商城】等供应商使用，确认继续删除吗？"));
    click(visible(QStringLiteral("cancelButton")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmMessage")) == nullptr);
    // Pending events run once more before counting, so that a delete sent in spite of the refusal
    // would show up.
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/label")).size(), 1);
    EXPECT_NE(page->chip(4), nullptr);

    // Confirmed: the last label of its group goes, and the group's card with it.
    menu(page, 4, true, "labelMenu1");
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) != nullptr);
    click(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(groupNames() == QStringList{QStringLiteral("客户类型")});
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/label")).size() == 2);
    // The choice began as 2 and 4, and each delete took its own label out of it.
    EXPECT_TRUE(page->selection().isEmpty());
}

// A rename shows the current name, changes the chip and the choice at once and sends the label
// with its group.
TEST_F(InfoLabelPageTest, RenameChangesTheChipAndTheChoice)
{
    InfoLabelPage *page = open({chosen(1, "批发商")});
    ASSERT_NE(page, nullptr);
    // Entry 3 of the menu renames, as entry 1 deletes.
    menu(page, 1, false, "labelMenu3");
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    EXPECT_EQ(visible<TextEditor>(QStringLiteral("inputField"))->text(), QStringLiteral("批发商"));
    enter(QStringLiteral("大客户"));
    // The chip is looked up again on each try, and the null check keeps the wait from reading the
    // text of a chip that is not there.
    EXPECT_EVENTUALLY(page->chip(1) && page->chip(1)->text() == QStringLiteral("大客户"));
    EXPECT_TRUE(marked(page->chip(1)));
    EXPECT_EQ(page->selection().value(0).name.get(), QStringLiteral("大客户"));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/label")).size() == 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/label")).last().bodyJson(),
              (Json{{"id", 1}, {"name", "大客户"}, {"type_name", "客户类型"}}));
}

// A group's plus chip takes several labels in one dialog, each chosen at once; the big plus makes
// a group with one label named like it; a refused add changes nothing.
TEST_F(InfoLabelPageTest, AddingChoosesTheNewLabelsAndMakesGroups)
{
    InfoLabelPage *page = open({chosen(3, "连锁超市")});
    ASSERT_NE(page, nullptr);
    // Index 1 is the plus chip of the second group, which is why the posts below carry that
    // group's type_name.
    click(shown<QWidget>(QStringLiteral("addLabel")).value(1));
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    enter(QStringLiteral("华西"));
    EXPECT_EVENTUALLY(page->chip(901) != nullptr);
    enter(QStringLiteral("华中"));
    EXPECT_EVENTUALLY(page->chip(902) != nullptr);
    ASSERT_NE(visible(QStringLiteral("inputField")), nullptr) << "the dialog stays for the next entry";
    click(visible(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
    // New labels join the end of the choice, behind label 3 which was there from the start.
    EXPECT_EQ(idsOf(page->selection()), (QList<qint64>{3, 901, 902}));
    EXPECT_TRUE(marked(page->chip(902)));
    const auto posts = server.requestsTo(QStringLiteral("base/customer/label"));
    ASSERT_EQ(posts.size(), 2);
    // A null id tells an add from a rename, which sends the label's own id to the same path.
    EXPECT_EQ(posts[0].bodyJson(), (Json{{"id", nullptr}, {"name", "华西"}, {"type_name", "区域"}}));
    // One label from the catalogue and the two just added.
    EXPECT_EQ(page->groups().value(1).labelList.size(), 3);

    click(visible(QStringLiteral("addLabelGroup")));
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    // The one entry serves as group name and label name, so name and type_name are equal in the
    // request.
    enter(QStringLiteral("结算方式"));
    EXPECT_EVENTUALLY(groupNames().size() == 3);
    EXPECT_EQ(groupNames().last(), QStringLiteral("结算方式"));
    EXPECT_EQ(page->groups().last().labelList.value(0).name, QStringLiteral("结算方式"));
    EXPECT_EQ(idsOf(page->selection()).last(), 903);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/label")).last().bodyJson(),
              (Json{{"id", nullptr}, {"name", "结算方式"}, {"type_name", "结算方式"}}));
    shot(QStringLiteral("erp-info-label-page-added"));

    // Replaces the handler that counts up, so from here on an add gets a refusal and no id.
    server.onJson("POST", "base/customer/label", Json{{"retCode", -1}, {"msg", "属性已存在"}});
    click(visible(QStringLiteral("addLabelGroup")));
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    enter(QStringLiteral("品牌"));
    // Two labels, one group and the refused add make four. The events are then run so that the
    // refusal can reach the page before its state is checked.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/label")).size() == 4);
    QApplication::processEvents();
    EXPECT_EQ(groupNames().size(), 3);
    // Still 3, 901, 902 and 903.
    EXPECT_EQ(page->selection().size(), 4);
}
