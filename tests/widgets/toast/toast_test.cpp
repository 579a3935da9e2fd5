/*
 * Checks where toasts sit, how long they stay, how they treat focus and clicks, and what their
 * handles can do. Toasts are opened through Toast::show() for messages or ToastHost::showWidget()
 * for other content, then inspected through ToastHost and the returned handle. Each test relies on
 * the root window of UiRootFixture, whose TearDown() dismisses what is left, so no toast reaches
 * the next test. Placement after a change needs a turn of the event loop, hence the
 * processEvents() calls before geometry is read.
 */
#include "widgets/toast/toast.h"

#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QLineEdit>

namespace {

class Toasts : public UiRootFixture
{
};

TEST_F(Toasts, MessageDefaultsToFourSecondsInTheCentre)
{
    Toast::show(QStringLiteral("保存成功"));
    const auto toasts = ToastHost::toasts();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(ToastHost::durationOf(toasts.first()), 4000);
    EXPECT_EQ(toasts.first()->geometry().center(), root()->rect().center());
    // It stays centred when the window changes size.
    root()->resize(800, 500);
    QApplication::processEvents();
    EXPECT_EQ(toasts.first()->geometry().center(), root()->rect().center());
    // Outlasts the fade, so the screenshot shows the toast at its full opacity.
    QTest::qWait(currentTheme().dialog.toastFadeMs + 50);
    shot("toast");
}

TEST_F(Toasts, PhoneLayoutPutsItNearTheBottom)
{
    // Has to precede show(), because the layout decides the default position. The fixture switches
    // back to the desktop layout.
    DialogEnv::setDesktopMode(false);
    Toast::show(QStringLiteral("网络连接失败"));
    const auto toasts = ToastHost::toasts();
    ASSERT_EQ(toasts.size(), 1);
    // QRect::bottom() is top + height - 1, hence the + 1: in a root 700 high the lower edge is at
    // 680 and bottom() returns 679.
    EXPECT_EQ(toasts.first()->geometry().bottom() + 1, root()->height() - 20);
    EXPECT_EQ(toasts.first()->geometry().center().x(), root()->rect().center().x());
}

TEST_F(Toasts, GoesAwayAfterItsDuration)
{
    ToastOptions quick;
    quick.durationMs = 30;
    Toast::show(QStringLiteral("短消息"), quick);
    Toast::show(QStringLiteral("长消息"));
    ASSERT_EQ(ToastHost::toasts().size(), 2);
    // The limit of 2000 ms is well above the short toast's 30 ms and below the other's 4000 ms, so
    // only the short one can leave in this time.
    EXPECT_TRUE(QTest::qWaitFor([] { return ToastHost::toasts().size() == 1; }, 2000));
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 4000);
}

TEST_F(Toasts, NothingForAnEmptyMessageOrWithoutRoot)
{
    Toast::show(QString());
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    DialogEnv::setRoot(nullptr);
    Toast::show(QStringLiteral("无处显示"));
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    // Without a root a caller still gets a handle it can ask, and it reports nothing shown.
    EXPECT_FALSE(ToastHost::showWidget(new QWidget, ToastPosition::Center, 100, false).isShown());
}

TEST_F(Toasts, TakesTheFocusAndLetsClicksThrough)
{
    auto *field = new QLineEdit(root());
    // Puts the field around the exact centre of the root, where the toast will cover it.
    field->setGeometry(root()->rect().center().x() - 50, root()->rect().center().y() - 10, 100, 20);
    field->show();
    field->setFocus();
    Toast::show(QStringLiteral("数量不能为空"));
    EXPECT_FALSE(field->hasFocus());
    // The toast over the field takes no input: a click reaches the field under it.
    QWidget *under = root()->childAt(root()->rect().center());
    // childAt() passes over widgets that are transparent for mouse events, so finding the field
    // proves that the toast on top is one.
    EXPECT_EQ(under, field);
}

TEST_F(Toasts, HandleDismissesOnlyItsToast)
{
    ToastHandle a = ToastHost::showWidget(new QWidget, ToastPosition::Center, 5000, false);
    ToastHandle b = ToastHost::showWidget(new QWidget, ToastPosition::Bottom, 5000, false);
    a.dismiss();
    EXPECT_FALSE(a.isShown());
    EXPECT_TRUE(b.isShown());
    // The last argument set to true takes away the toasts already open, which is why b goes and
    // one remains; with false above, a and b stood side by side.
    ToastHost::showWidget(new QWidget, ToastPosition::Center, 5000, true);
    EXPECT_FALSE(b.isShown());
    EXPECT_EQ(ToastHost::toasts().size(), 1);
}

TEST_F(Toasts, AMessageChangedManyTimesIsPlacedOnceForItsLastText)
{
    ToastHandle toast = Toast::show(QStringLiteral("开始"));
    ASSERT_TRUE(toast.isShown());
    const QSize before = toast.widget()->size();
    const QString longer = QStringLiteral("正在检查第 1000 行数据，请稍候再试");
    // The event loop does not run during these changes, so the toast keeps its old size until
    // processEvents() below.
    for (int i = 0; i < 1000; ++i)
        toast.setMessage(QStringLiteral("第 %1 行").arg(i));
    toast.setMessage(longer);
    EXPECT_EQ(ToastHost::messageOf(toast.widget()), longer) << "the text is taken at once";
    EXPECT_EQ(toast.widget()->size(), before) << "and placed only at the next frame";
    QApplication::processEvents();
    EXPECT_GT(toast.widget()->width(), before.width());
    EXPECT_EQ(toast.widget()->geometry().center(), root()->rect().center());
    EXPECT_EQ(ToastHost::toasts().size(), 1);

    // A toast taken away before its next frame, a gone toast and a toast of another content take
    // no text.
    toast.setMessage(QStringLiteral("最后"));
    // Comes before the event loop runs, so the placement still pending from the last text meets a
    // toast that is already dismissed.
    ToastHost::dismissAll();
    QApplication::processEvents();
    // The handle outlives its toast, and setting a text through it must do nothing.
    toast.setMessage(QStringLiteral("无"));
    ToastHandle other = ToastHost::showWidget(new QWidget, ToastPosition::Center, 5000, false);
    other.setMessage(QStringLiteral("无"));
    QApplication::processEvents();
    EXPECT_EQ(ToastHost::messageOf(other.widget()), QString());
    EXPECT_FALSE(Toast::show(QString()).isShown());
}

} // namespace

TEST_F(Toasts, SitsWhereItsPositionSays)
{
    const struct
    {
        ToastPosition position;
        const char *name;
    } cases[] = {{ToastPosition::Center, "centre"}, {ToastPosition::Bottom, "bottom"}, {ToastPosition::Top, "top"}};
    // Runs in the desktop layout, so it shows that an explicit Bottom gives the same gap of 20
    // that the phone layout uses by default.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ToastOptions options;
        options.position = c.position;
        ToastHandle toast = Toast::show(QStringLiteral("请在上面先点选择列"), options);
        ASSERT_TRUE(toast.isShown());
        QApplication::processEvents();
        const QRect box = toast.widget()->geometry();
        EXPECT_EQ(box.center().x(), root()->rect().center().x());
        if (c.position == ToastPosition::Top)
            EXPECT_EQ(box.top(), 10);
        else if (c.position == ToastPosition::Bottom)
            EXPECT_EQ(box.bottom() + 1, root()->height() - 20);
        else
            EXPECT_EQ(box.center().y(), root()->rect().center().y());
        // Removes the toast before the next position is tried, so each one is measured alone.
        toast.dismiss();
    }
}
