#include "support/eventually.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/floating_window.h"
#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/ui_root_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A window form: a title strip to drag it by and a button that closes it with its answer.
class WindowForm : public QWidget
{
    Q_OBJECT
public:
    explicit WindowForm(const QString &answer = QStringLiteral("picked"))
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        title = new MouseMovedTitle(new QLabel(QStringLiteral("窗口标题")));
        button = new QPushButton(answer);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(title);
        column->addStretch();
        column->addWidget(button);
        connect(button, &QPushButton::clicked, this, [answer] { Routes::inst().back(answer); });
    }
    MouseMovedTitle *title;
    QPushButton *button;
};

// Writes what it hears.
class Listener : public RouteAware
{
public:
    explicit Listener(QStringList &log) : m_log(log) {}
    void didPushNext() override { m_log << QStringLiteral("pushNext"); }
    void didPopNext() override { m_log << QStringLiteral("popNext"); }

private:
    QStringList &m_log;
};

// An editor that holds unsaved input while `dirty`: its back then asks (counted) and stays.
class EditorScreen : public InfoPageState
{
    Q_OBJECT
public:
    bool dirty = false;
    int asks = 0;

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("编辑")); }
    QWidget *buildBody() override { return new QLineEdit; }
    void onCancelInfo() override
    {
        if (dirty)
            ++asks;
        else
            InfoPageState::onCancelInfo();
    }
};

// A screen with a bar and no back of its own.
class PlainScreen : public ScreenState
{
    Q_OBJECT
public:
    bool dirty = false;
    int asks = 0;
    void requestBack() override
    {
        if (dirty)
            ++asks;
        else
            ScreenState::requestBack();
    }

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("帮助")); }
    void buildFrame(bool) override
    {
        auto *root = makeRootColumn();
        root->addWidget(makeAppBar(new MouseMovedTitle(title()), true, 0));
        root->addStretch();
    }
};

FloatingWindowFrame *frameOf(const QWidget *form)
{
    return form ? qobject_cast<FloatingWindowFrame *>(form->parentWidget()) : nullptr;
}

} // namespace

// Floating windows over the main window of a shown root, the first screen in.
class FloatingWindowTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        ENV::desktopMode = true;
        hostNavigator(QStringLiteral("main"));
        nav = Routes::inst().navigatorKey();
        mainScreen = nav->top();
        root()->resize(1000, 800);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Routes::routesList.clear();
        ENV::desktopMode = true;
        UiRootFixture::TearDown();
    }

    // The geometry of form's window in the root's coordinates.
    QRect windowRect(const QWidget *form) const
    {
        const FloatingWindowFrame *frame = frameOf(form);
        return frame ? QRect(frame->mapTo(root(), QPoint(0, 0)), frame->size()) : QRect();
    }

    RouteNavigator *nav = nullptr;
    QWidget *mainScreen = nullptr;
};

namespace {
struct WindowCase
{
    const char *name;
    QSize area;
    ToOptions options;
    QRect expected;
    bool squareCorners;
};
void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class FloatingWindowGeometry : public FloatingWindowTest, public ::testing::WithParamInterface<WindowCase>
{
};

// The window is 40 % of the main window's width (468 to 688) and 90 % of its height, centred,
// with round corners; a requested width is used as it is; maxWindow fills the main window with
// square corners. The main window stays in view beneath a barrier of black at 54 %.
TEST_P(FloatingWindowGeometry, SizedPlacedAndClipped)
{
    const WindowCase &c = GetParam();
    root()->resize(c.area);
    QApplication::processEvents();
    const QImage before = root()->grab().toImage();
    auto *form = new WindowForm;
    auto task = Routes::inst().to(form, c.options);
    QApplication::processEvents();
    EXPECT_EQ(windowRect(form), c.expected);
    FloatingWindowFrame *frame = frameOf(form);
    ASSERT_NE(frame, nullptr);
    if (c.squareCorners) {
        EXPECT_TRUE(frame->mask().isEmpty());
    } else {
        const QRegion mask = frame->mask();
        EXPECT_FALSE(mask.contains(QPoint(1, 1))) << "the corner is cut";
        EXPECT_TRUE(mask.contains(QPoint(10, 1)));
        EXPECT_TRUE(mask.contains(QPoint(frame->width() / 2, frame->height() / 2)));
        EXPECT_FALSE(mask.contains(QPoint(frame->width() - 2, frame->height() - 2)));
    }
    EXPECT_EQ(nav->windowCount(), 1);
    EXPECT_EQ(nav->currentWidget(), mainScreen) << "the main window stays beneath";
    shot(QStringLiteral("floating_window_%1").arg(QString::fromLatin1(c.name)));
    if (!c.squareCorners) {
        // Outside the window the main window shows darkened by the barrier.
        const QImage after = root()->grab().toImage();
        const QColor under = before.pixelColor(3, 3);
        const QColor over = after.pixelColor(3, 3);
        const double keep = 1.0 - 0x8A / 255.0;
        EXPECT_NEAR(over.red(), under.red() * keep, 2);
        EXPECT_NEAR(over.green(), under.green() * keep, 2);
        EXPECT_NEAR(over.blue(), under.blue() * keep, 2);
    }
    Routes::inst().back();
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FloatingWindowGeometry,
    ::testing::Values(WindowCase{"default", {1000, 800}, {}, {266, 40, 468, 720}, false},
                      WindowCase{"wide", {2000, 800}, {}, {656, 40, 688, 720}, false},
                      WindowCase{"narrowRequest", {1000, 800}, {.width = 300}, {350, 40, 300, 720}, false},
                      WindowCase{"sizedAndOpaque", {1000, 800}, {.height = 400, .opaque = true, .width = 500},
                                 {250, 200, 500, 400}, false},
                      WindowCase{"max", {1000, 800}, {.height = 300, .maxWindow = true, .width = 200},
                                 {0, 0, 1000, 800}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A see-through window leaves its form's shape to the form: the frame neither clips nor paints,
// so where the form paints nothing the darkened main window shows, inside the window's rectangle.
TEST_F(FloatingWindowTest, SeeThroughWindowPaintsNothingOfItsOwn)
{
    root()->resize(1000, 800);
    QApplication::processEvents();
    auto *form = new QWidget;
    auto task = Routes::inst().to(form, {.seeThrough = true});
    QApplication::processEvents();
    const QRect window = windowRect(form);
    ASSERT_EQ(window, QRect(266, 40, 468, 720));
    EXPECT_TRUE(frameOf(form)->mask().isEmpty());
    const QImage shown = root()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(window.topLeft() + QPoint(1, 1)), shown.pixelColor(3, 3));
    EXPECT_EQ(shown.pixelColor(window.center()), shown.pixelColor(3, 3));
    Routes::inst().back();
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
}

// A window dragged away goes back to the centre, at its computed size, when the main window is
// resized; a form that fits its height is placed anew at once.
TEST_F(FloatingWindowTest, ResizeCentresADraggedWindowAgain)
{
    auto *form = new WindowForm;
    auto task = Routes::inst().to(form);
    QApplication::processEvents();
    ASSERT_EQ(windowRect(form), QRect(266, 40, 468, 720));
    ASSERT_TRUE(form->title->isActive());

    const QPoint from(100, 10);
    QTest::mousePress(form->title, Qt::LeftButton, {}, from);
    QTest::mouseMove(form->title, from + QPoint(0, 20));
    QTest::mouseMove(form->title, from + QPoint(-100, 70));
    QTest::mouseRelease(form->title, Qt::LeftButton, {}, from + QPoint(-100, 70));
    EXPECT_EQ(windowRect(form), QRect(166, 90, 468, 720));

    root()->resize(1200, 900);
    EXPECT_EVENTUALLY_EQ(windowRect(form), QRect(360, 45, 480, 810));

    // The form fits its height: the window follows, centred.
    WindowProvider *provider = WindowProvider::of(form);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->area(), QSizeF(1200, 900));
    provider->windHeight = 300;
    provider->reSetWindowPosition();
    provider->notifyListeners();
    EXPECT_EQ(windowRect(form), QRect(360, 300, 480, 300));
    shot(QStringLiteral("floating_window_fitted"));

    Routes::inst().back();
    QCoro::waitFor(std::move(task));
}

// back answers the awaiting `to` with its result and tells the screen beneath; with no window
// open it changes nothing. Windows and dialogs share one layer: the later one lies on top.
TEST_F(FloatingWindowTest, BackAnswersTheWindowAndTellsTheScreenBeneath)
{
    QStringList log;
    Listener beneath(log);
    AppRouteObserver::routeObserver().observe(nav);
    AppRouteObserver::routeObserver().subscribe(&beneath, nav->top());

    auto *dialogPage = new QLabel(QStringLiteral("对话框"));
    DialogRoute *dialog = DialogRoute::open(dialogPage, dialogPage, {false, Qt::transparent});
    ASSERT_NE(dialog, nullptr);

    auto *form = new WindowForm(QStringLiteral("picked"));
    QPointer<QWidget> guard(form);
    auto task = Routes::inst().to(form);
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList{QStringLiteral("pushNext")});
    EXPECT_EQ(nav->top(), form);
    EXPECT_EQ(nav->currentWidget(), mainScreen) << "the stack still shows the main window";
    EXPECT_EQ(DialogRoute::openRoutes().size(), 2);
    EXPECT_EQ(DialogRoute::openRoutes().last(), DialogRoute::of(form));
    const QPoint buttonCentre = form->button->mapTo(root(), form->button->rect().center());
    EXPECT_EQ(root()->childAt(buttonCentre), form->button) << "the window lies over the dialog";

    QTest::mouseClick(form->button, Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), QStringLiteral("picked"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("pushNext"), QStringLiteral("popNext")}));
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EVENTUALLY(guard.isNull());
    EXPECT_EQ(DialogRoute::openRoutes(), QList<DialogRoute *>{dialog}) << "the dialog beneath stays";

    EXPECT_FALSE(Routes::inst().back(QStringLiteral("again")));
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_FALSE(dialog->isClosed());
    AppRouteObserver::routeObserver().unsubscribe(&beneath);
}

// A click on the barrier closes the window, without a value, only when the window allows it.
TEST_F(FloatingWindowTest, BarrierClickClosesOnlyWhenAllowed)
{
    for (const bool dismissible : {false, true}) {
        SCOPED_TRACE(dismissible ? "dismissible" : "kept");
        auto *form = new WindowForm;
        auto task = Routes::inst().to(form, {.barrierDismissible = dismissible});
        QApplication::processEvents();
        // A click inside the window is no barrier click.
        QTest::mouseClick(form->title, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        EXPECT_FALSE(task.isReady());
        tapBarrier();
        QApplication::processEvents();
        if (!dismissible) {
            EXPECT_FALSE(task.isReady());
            EXPECT_EQ(nav->top(), form);
            Routes::inst().back(QStringLiteral("closed"));
            EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), QStringLiteral("closed"));
            continue;
        }
        const QVariant answer = QCoro::waitFor(std::move(task));
        EXPECT_FALSE(answer.isValid());
        EXPECT_EQ(nav->depth(), 1);
        EXPECT_EQ(nav->windowCount(), 0);
        EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    }
}

// A window may answer a barrier click with a value of its own; Esc still closes it without one.
TEST_F(FloatingWindowTest, BarrierClickMayAnswerTheWindowsOwnValue)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "barrier");
        auto *form = new WindowForm;
        auto task = Routes::inst().to(form, {.barrierDismissible = true});
        QApplication::processEvents();
        DialogRoute *route = DialogRoute::of(form);
        ASSERT_NE(route, nullptr);
        route->setBarrierTapHandler([route] { route->close(QStringLiteral("kept")); });
        if (escape)
            QTest::keyClick(route, Qt::Key_Escape);
        else
            tapBarrier();
        const QVariant answer = QCoro::waitFor(std::move(task));
        EXPECT_EQ(answer, escape ? QVariant() : QVariant(QStringLiteral("kept")));
        EXPECT_EQ(nav->windowCount(), 0);
    }
}

// A screen floating over the main window ends its bar with a close control at the bar's right end;
// the control and Esc each close a window without unsaved input (no value) and ask the screen
// once where it holds some, leaving it open. On the navigator the bar has no such control.
TEST_F(FloatingWindowTest, ScreenWindowsCloseByTheirCloseControlAndByEsc)
{
    struct Row
    {
        const char *name;
        std::function<ScreenState *(bool dirty)> make;
        std::function<int(ScreenState *)> asks;
    };
    const QList<Row> rows{
        {"editor",
         [](bool dirty) {
             auto *s = new EditorScreen;
             s->dirty = dirty;
             return s;
         },
         [](ScreenState *s) { return static_cast<EditorScreen *>(s)->asks; }},
        {"plain screen",
         [](bool dirty) {
             auto *s = new PlainScreen;
             s->dirty = dirty;
             return s;
         },
         [](ScreenState *s) { return static_cast<PlainScreen *>(s)->asks; }},
    };
    for (const Row &row : rows)
        for (const bool byKey : {false, true})
            for (const bool dirty : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + (byKey ? " Esc" : " close control") +
                             (dirty ? " unsaved" : " clean"));
                ScreenState *screen = row.make(dirty);
                QPointer<ScreenState> guard(screen);
                auto task = Routes::inst().to(screen);
                QApplication::processEvents();
                ASSERT_NE(screen->appBar(), nullptr);
                auto *close = screen->appBar()->findChild<QWidget *>(QStringLiteral("windowCloseButton"));
                ASSERT_NE(close, nullptr);
                ASSERT_TRUE(close->isVisible());
                const QRect at(close->mapTo(screen->appBar(), QPoint(0, 0)), close->size());
                EXPECT_GE(at.right(), screen->appBar()->width() - 12) << "at the bar's right end";
                EXPECT_GE(at.top(), 0);
                EXPECT_LE(at.bottom(), screen->appBar()->height());
                if (byKey) {
                    QWidget *focused = QApplication::focusWidget();
                    QTest::keyClick(focused && screen->isAncestorOf(focused) ? focused : screen, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {},
                                      close->mapTo(root(), QPoint(close->width() / 2, 2)));
                }
                QApplication::processEvents();
                if (dirty) {
                    EXPECT_EQ(row.asks(screen), 1);
                    EXPECT_FALSE(task.isReady());
                    EXPECT_EQ(nav->top(), screen);
                    Routes::inst().back();
                }
                EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
                EXPECT_EQ(nav->windowCount(), 0);
                EXPECT_EVENTUALLY(guard.isNull());
            }

    auto *onStack = new EditorScreen;
    nav->push(onStack, QStringLiteral("editor"));
    QApplication::processEvents();
    ASSERT_NE(onStack->appBar(), nullptr);
    EXPECT_EQ(onStack->appBar()->findChild<QWidget *>(QStringLiteral("windowCloseButton")), nullptr);
    nav->pop();
}

// Several windows: back closes the topmost one first.
TEST_F(FloatingWindowTest, BackClosesTheTopmostWindowFirst)
{
    auto *lower = new WindowForm(QStringLiteral("lower"));
    auto lowerTask = Routes::inst().to(lower);
    auto *upper = new WindowForm(QStringLiteral("upper"));
    auto upperTask = Routes::inst().to(upper, {.barrierDismissible = true});
    EXPECT_EQ(nav->windowCount(), 2);
    EXPECT_EQ(nav->top(), upper);
    ASSERT_TRUE(Routes::inst().back(1));
    EXPECT_EQ(QCoro::waitFor(std::move(upperTask)), QVariant(1));
    EXPECT_EQ(nav->top(), lower);
    EXPECT_FALSE(lowerTask.isReady());
    ASSERT_TRUE(Routes::inst().back(2));
    EXPECT_EQ(QCoro::waitFor(std::move(lowerTask)), QVariant(2));
}

// A model asks for a screen by name through the seam: on the desktop it floats, and the value it
// closes with reaches the model; an unknown name says so; on the phone it is pushed.
TEST_F(FloatingWindowTest, SeamOpensNamedScreensAsWindowsOnTheDesktop)
{
    struct RealSeam
    {
        explicit RealSeam(QWidget *root) { installDialogSeam(root); }
        ~RealSeam() { uiSeam() = kept; }
        UiSeam kept = uiSeam();
    } seam(root());
    QStringList toasts;
    uiSeam().toast = [&toasts](const QString &message, int) { toasts << message; };
    QVariant seen;
    Routes::routesList.insert(QStringLiteral("/PickerForm"), [&seen](QWidget *, const QVariant &arguments) {
        seen = arguments;
        return new WindowForm(QStringLiteral("chosen"));
    });

    auto task = uiOpenRoute(QStringLiteral("PickerForm"), QVariantMap{{QStringLiteral("kind"), 2}});
    QApplication::processEvents();
    EXPECT_EQ(seen.toMap().value(QStringLiteral("kind")).toInt(), 2);
    auto *form = qobject_cast<WindowForm *>(nav->top());
    ASSERT_NE(form, nullptr);
    EXPECT_NE(frameOf(form), nullptr);
    EXPECT_EQ(FormRoutes::formTabController().count(), 0) << "no tab";
    QTest::mouseClick(form->button, Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(std::move(task)).toString(), QStringLiteral("chosen"));

    auto missing = uiOpenRoute(QStringLiteral("NoSuchForm"), QVariant());
    EXPECT_FALSE(QCoro::waitFor(std::move(missing)).isValid());
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});

    ENV::desktopMode = false;
    RouteNavigator *pages = PageRoutes::inst().navigatorKey();
    PageRoutes::inst().removeUntil(new QLabel(QStringLiteral("phone")));
    auto pushed = uiOpenRoute(QStringLiteral("PickerForm"), QVariant());
    EXPECT_EQ(pages->routeNames().last(), QStringLiteral("/PickerForm"));
    EXPECT_TRUE(qobject_cast<WindowForm *>(pages->currentWidget()));
    PageRoutes::inst().back(QStringLiteral("phone answer"));
    EXPECT_EQ(QCoro::waitFor(std::move(pushed)).toString(), QStringLiteral("phone answer"));
}

#include "floating_window_test.moc"
