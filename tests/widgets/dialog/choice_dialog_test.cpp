/*
 * Opens the choice dialog through the same call the program uses, uiChoose(), and checks what it
 * shows and answers. The fixture connects that call to real dialogs over the test's root window
 * and disconnects it afterwards. A click answers the position of the chosen entry; leaving the
 * dialog, or having no window at all, answers nothing. The last test follows the way from a bill
 * type through its module to the picture on the button.
 */
#include "widgets/dialog/choice_dialog.h"

#include "model/firm.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class ChoiceDialogTest : public UiRootFixture
{
protected:
    // The root window comes from the base fixture, so that has to be set up first.
    void SetUp() override
    {
        UiRootFixture::SetUp();
        installDialogSeam(root());
    }
    // Resets the connection while the window still exists, so no later call can lead to a window
    // that is gone.
    void TearDown() override
    {
        uiSeam() = UiSeam();
        UiRootFixture::TearDown();
    }

    // Three bills of types 1, 2 and 1. The second has no trailing note and the texts differ in
    // length, which gives the column check something to catch.
    static QList<UiChoice> bills()
    {
        return {
            {1, QStringLiteral("CG-20260304-001"), QStringLiteral("x 2.5"), QStringLiteral("现金 120")},
            {2, QStringLiteral("CT-20260305-002"), QStringLiteral("x 1"), QString()},
            {1, QStringLiteral("CG-20260306-003"), QStringLiteral("x 12"), QStringLiteral("银行 880, 优惠 2")},
        };
    }

    // Null while no choice dialog is open.
    ChoiceDialog *dialog() const { return find<ChoiceDialog>("choiceDialog"); }
};

TEST_F(ChoiceDialogTest, ListsTheChoicesInOrderAndAClickAnswersItsIndex)
{
    // The dialog is there as soon as the call returns; the task stays open until a choice is made.
    auto task = uiChoose(QStringLiteral("选择打开执行生成的单据"), bills());
    ChoiceDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(find<QLabel>("choiceTitle")->text(), QStringLiteral("选择打开执行生成的单据"));
    ASSERT_EQ(d->buttons().size(), 3);
    const ChoiceButton *first = d->buttons()[0];
    EXPECT_EQ(first->captionLabel()->text(), QStringLiteral("CG-20260304-001"));
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("x 2.5"));
    EXPECT_EQ(first->trailingLabel()->text(), QStringLiteral("现金 120"));
    // The texts start in one column, with or without a trailing note in their row.
    for (const ChoiceButton *button : d->buttons())
        EXPECT_EQ(button->textLabel()->x(), first->textLabel()->x());
    // Caption, text and trailing note run from the start to the end of the row.
    EXPECT_LT(first->captionLabel()->geometry().right(), first->textLabel()->geometry().left());
    EXPECT_LT(first->textLabel()->geometry().right(), first->trailingLabel()->geometry().left());
    // One below the other, in the given order.
    EXPECT_LT(d->buttons()[0]->geometry().bottom(), d->buttons()[1]->geometry().top());
    shot(QStringLiteral("choice_dialog"));

    QTest::mouseClick(d->buttons()[2], Qt::LeftButton);
    // The third button answers 2: the position counted from 0, not the entry's type, which is 1.
    EXPECT_EQ(finish(task), std::optional<int>(2));
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

TEST_F(ChoiceDialogTest, EscapeOrATapBesideItDismissesAndNoWindowAnswersNothing)
{
    auto escaped = uiChoose(QStringLiteral("选择"), bills());
    ASSERT_NE(dialog(), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(finish(escaped), std::nullopt);

    auto tapped = uiChoose(QStringLiteral("选择"), bills());
    QApplication::processEvents();
    tapBarrier();
    EXPECT_EQ(finish(tapped), std::nullopt);

    // With no root window there is nowhere to show a dialog, and the task must still end instead
    // of waiting forever.
    DialogEnv::setRoot(nullptr);
    auto none = uiChoose(QStringLiteral("选择"), bills());
    EXPECT_EQ(finish(none), std::nullopt);
    // Puts the window back, so the fixture's teardown finds things as it set them up.
    DialogEnv::setRoot(root());
}

// Type 1 leads to module 11 and type 2 to module 12, so the first and third buttons must show the
// same picture and the second another.
TEST_F(ChoiceDialogTest, EachChoiceShowsItsBillTypeIconOverItsCaption)
{
    ModuleMap modules;
    for (const auto &[id, picture] : {std::pair{qint64(11), "purchase.png"}, std::pair{qint64(12), "back.png"}}) {
        ModuleData m;
        m.id = id;
        m.newIcon = QString::fromUtf8(picture);
        m.power = true;
        m.namedRoutes = true;
        modules.insert(id, m);
    }
    Firm::moduleList = modules;
    for (const auto &[type, modId] : {std::pair{qint64(1), qint64(11)}, std::pair{qint64(2), qint64(12)}}) {
        BillConfigData c;
        c.typeId = type;
        c.modId = modId;
        Firm::billConfigList.insert(type, c);
    }
    QList<UiChoice> choices = bills();
    // Type 0 has no configuration entry; its button must still carry an icon widget, only an empty
    // one.
    choices.append({0, QStringLiteral("XX-0"), QStringLiteral("x 3"), QString()});
    auto task = uiChoose(QStringLiteral("选择打开执行生成的单据"), choices);
    ChoiceDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    // The modules name pictures the program does not ship: each type shows the tile drawn for it.
    const QStringList expected{"assets/images/home/jhd.png", "assets/images/home/jhthd.png",
                               "assets/images/home/jhd.png", QString()};
    // Fatal, as the loop reads one button for each expected picture.
    ASSERT_EQ(d->buttons().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const BillTypeIcon *icon = d->buttons()[i]->typeIcon();
        ASSERT_NE(icon, nullptr);
        if (expected[i].isEmpty()) {
            EXPECT_TRUE(icon->isEmpty()) << "type 0 has no icon";
            continue;
        }
        ASSERT_FALSE(icon->isEmpty());
        EXPECT_EQ(icon->picture()->params().assetPath, expected[i]);
        EXPECT_EQ(icon->width(), 19);
        const QLabel *caption = d->buttons()[i]->captionLabel();
        // Both positions are turned into the dialog's coordinates, since icon and caption need not
        // share a parent; touching edges are allowed.
        EXPECT_LE(icon->mapTo(d, QPoint(0, icon->height())).y(), caption->mapTo(d, QPoint()).y())
            << "the icon stands over the caption";
    }
    shot(QStringLiteral("choice_dialog_icons"));
    key(Qt::Key_Escape);
    EXPECT_EQ(finish(task), std::nullopt);
    // Both lists are shared by the whole program, so the entries would otherwise carry over into
    // the tests that follow.
    Firm::moduleList = ModuleMap();
    Firm::billConfigList.clear();
}

} // namespace
