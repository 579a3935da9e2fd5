/*
 * Checks a row whose switch drives two other parts: a caption that changes with the status and an
 * extra widget that is visible only while the status is on. A click and setStatus() both bring
 * switch and extra content into line, but only the click reaches onChanged.
 */
#include "widgets/switch/status_bar.h"

#include "support/eventually.h"
#include "widgets/switch/f_switch.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class StatusBars : public UiRootFixture
{
};

} // namespace

TEST_F(StatusBars, SwitchTurnsTheCaptionAndTheExtraContent)
{
    QList<bool> reports;
    auto *extra = new QLabel("每单最多优惠 10 元");
    auto *bar = new StatusBar({.title = new QLabel("商品状态"),
                               .titleWidth = 90,
                               .captions = QStringList{"停用", "启用"},
                               .onChanged = [&](bool v) { reports << v; },
                               .padding = {15, 0, 15, 0},
                               .expandedChild = extra},
                              root());
    bar->resize(400, bar->sizeHint().height());
    bar->show();
    // Lets the layout settle before positions are read.
    QApplication::processEvents();
    EXPECT_GE(bar->height(), StatusBar::kMinRowHeight);
    EXPECT_EQ(bar->fswitch()->trackHeight(), 20);
    // trackRect() is a QRectF, whose right edge is x plus width, so the expected value is 400 - 15
    // = 385 with no pixel taken off.
    EXPECT_EQ(bar->fswitch()->mapTo(bar, bar->fswitch()->trackRect().topRight().toPoint()).x(), 400 - 15)
        << "the switch sits at the row's end";
    // The first caption belongs to off, the second to on.
    EXPECT_EQ(bar->caption()->text(), "停用");
    EXPECT_FALSE(extra->isVisible());

    QTest::mouseClick(bar->fswitch(), Qt::LeftButton);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_TRUE(bar->status());
    EXPECT_EQ(bar->caption()->text(), "启用");
    EXPECT_EQ(bar->caption()->palette().color(QPalette::WindowText), TST::normalPrimaryBold().color);
    EXPECT_TRUE(extra->isVisible());
    // Polled because the track colour is animated; caption and extra content were checked straight
    // after the click.
    EXPECT_EVENTUALLY_EQ(bar->fswitch()->trackColor(), FSwitchStyle::current().openColor);
    shot("status_bar_on");

    QTest::mouseClick(bar->fswitch(), Qt::LeftButton);
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_FALSE(extra->isVisible()) << "switching off hides the extra content at once";

    bar->setStatus(true);
    EXPECT_TRUE(bar->fswitch()->value());
    EXPECT_TRUE(extra->isVisible());
    EXPECT_EQ(reports.size(), 2) << "the parent's status is not reported back";
}

// With a widget of its own the bar makes no caption label, so caption() is null and callers must
// allow for that. The given widget is taken into the bar and shown with it.
TEST_F(StatusBars, CaptionWidgetStandsInForCaptions)
{
    auto *own = new QLabel("自定义");
    auto *bar = new StatusBar({.title = new QLabel("上架"), .titleWidth = 80, .captionWidget = own}, root());
    bar->show();
    EXPECT_EQ(bar->caption(), nullptr);
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(bar->isAncestorOf(own));
}
