/*
 * Drives the progress box that stands over the window during long work, partly through the hooks
 * of the UI seam and partly through ProgressBox::open itself. The fixture installs the dialog
 * hooks on a fresh root, and the cases then read ProgressBox::current() and the open routes to see
 * what a call did. Both paths lead to the same single box, so one opened by a hook can be read,
 * moved and closed from either side.
 */
#include "widgets/dialog/progress_box.h"

#include "util/ui_seam.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class ProgressBoxTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        installDialogSeam(root());
    }
    void TearDown() override
    {
        // The box goes while the root it stands over still exists. The hooks are reset next, so
        // none of them is left pointing at a root that the base class then takes down.
        ProgressBox::close();
        uiSeam() = UiSeam();
        UiRootFixture::TearDown();
    }

    static UiProgressOptions options(const QString &message, int maximum, quint32 background = 0xFFFDEBBB)
    {
        UiProgressOptions o;
        o.message = message;
        o.maximum = maximum;
        o.background = background;
        return o;
    }

    // The colour painted just inside the box's top edge, in the middle.
    static QColor boxColour(ProgressBox *box)
    {
        // Pending layout and paint events run first, so that the grab shows the box at its final
        // width.
        QApplication::processEvents();
        return box->grab().toImage().pixelColor(box->width() / 2, 3);
    }
};

TEST_F(ProgressBoxTest, ShowsMessageAndBarMovesWithTheWorkAndClosesOnlyWhenTold)
{
    ASSERT_TRUE(uiSeam().openProgress(options(QStringLiteral("正在导入货品，请稍后..."), 10)));
    ProgressBox *box = ProgressBox::current();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(find<QLabel>("progressMessage")->text(), QStringLiteral("正在导入货品，请稍后..."));
    ASSERT_NE(box->bar(), nullptr);
    EXPECT_TRUE(box->bar()->isVisible());
    EXPECT_EQ(box->bar()->maximum(), 10);
    EXPECT_EQ(boxColour(box), QColor::fromRgba(0xFFFDEBBB));

    uiSeam().setProgress(4, QStringLiteral("4/10"));
    EXPECT_EQ(box->bar()->value(), 4);
    EXPECT_EQ(box->message(), QStringLiteral("4/10"));
    shot(QStringLiteral("progress_box"));

    // Neither Esc nor a tap beside the box ends the work it stands for.
    key(Qt::Key_Escape);
    tapBarrier();
    QApplication::processEvents();
    EXPECT_EQ(ProgressBox::current(), box);

    uiSeam().closeProgress();
    EXPECT_EQ(ProgressBox::current(), nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    // Closing again, and moving a closed box, do nothing.
    uiSeam().closeProgress();
    uiSeam().setProgress(5, QStringLiteral("5/10"));
}

TEST_F(ProgressBoxTest, WithoutAMaximumOnlyTheMessageAndANewBoxReplacesTheOpenOne)
{
    ASSERT_TRUE(ProgressBox::open(options(QStringLiteral("第一"), 5)));
    ProgressBox *first = ProgressBox::current();
    ASSERT_TRUE(ProgressBox::open(options(QStringLiteral("正在回溯单据数据，请稍后..."), 0, 0xFF303030)));
    ProgressBox *second = ProgressBox::current();
    ASSERT_NE(second, nullptr);
    // The first box is compared by address and not read again, since opening the second one has
    // already taken it off the routes.
    EXPECT_NE(second, first);
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1);
    // A maximum of 0 gives a box without a bar, so bar() is null here and callers have to check
    // it.
    EXPECT_EQ(second->bar(), nullptr);
    EXPECT_EQ(second->message(), QStringLiteral("正在回溯单据数据，请稍后..."));
    EXPECT_EQ(boxColour(second), QColor::fromRgba(0xFF303030));
    shot(QStringLiteral("progress_box_message"));
    // The 3 has no bar to move, yet the text still has to change.
    uiSeam().setProgress(3, QStringLiteral("仍在回溯"));
    EXPECT_EQ(second->message(), QStringLiteral("仍在回溯"));
}

TEST_F(ProgressBoxTest, ScopedProgressClosesOnLeavingAndNoWindowRefuses)
{
    {
        // The inner braces matter: the box closes in the destructor of progress, at the end of
        // this block.
        UiProgress progress(options(QStringLiteral("请稍后..."), 0));
        EXPECT_TRUE(progress.shown());
        EXPECT_NE(ProgressBox::current(), nullptr);
    }
    EXPECT_EQ(ProgressBox::current(), nullptr);

    DialogEnv::setRoot(nullptr);
    EXPECT_FALSE(uiSeam().openProgress(options(QStringLiteral("请稍后..."), 0)));
    UiProgress refused(options(QStringLiteral("请稍后..."), 0));
    EXPECT_FALSE(refused.shown());
    // The root comes back before refused is destroyed and before TearDown, which both run after
    // this line.
    DialogEnv::setRoot(root());
}

} // namespace
