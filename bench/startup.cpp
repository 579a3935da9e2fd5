// The desktop program's start against a bare window of the toolkit. Every iteration starts a
// child anew (this program with --child=login for the desktop program, bench_startup_bare_window
// for the bare window), so each side pays for its own exec, libraries and first frame, measured
// in the same run:
// - exec to the first painted window: the login window of the program, started as its main
//   starts it, against a bare QWidget of the same size with one label (target: at most 1.5 times);
// - resident memory (VmRSS) of the child at that moment against the bare window's, and again
//   after the child has logged in to the demo service by typing into the login window and the
//   main window has painted (target: at most 2.5 times at both).
// The demo service runs beside the benchmark on a database of its own in a temporary folder;
// every child starts there from preferences of its own, those of a user who has started the
// program before (the server area chosen) but not logged in.
#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "network/deploy_config.h"
#include "offscreen_bench_main.h"
#include "platform/web_engine_view.h"
#include "startup/start_probe.h"
#include "sys_routes.h"
#include "util/prefs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kChildWaitMs = 60000;
// After the main window has painted, the home tab's first requests are answered within this.
constexpr int kAfterLoginMs = 1500;

// Turns the event loop until done() holds; false when it did not within ms.
bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

QLineEdit *loginField(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (QWidget *part : w->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (part->isVisible())
                if (auto *line = part->findChild<QLineEdit *>())
                    return line;
    return nullptr;
}

QWidget *shown(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (QWidget *part : w->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (part->isVisible())
                return part;
    return nullptr;
}

LoginForm *loginForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = w->findChild<LoginForm *>(); form && form->isVisible())
            return form;
    return nullptr;
}

// Types the demo's account and password into the login window and presses its main button;
// returns once the main window has painted. Tells the failing step on stderr.
bool logIn()
{
    // The window paints before its form has asked the server what it needs to show the fields.
    if (!spinUntil([] { return loginField("loginAccount") != nullptr; }, kChildWaitMs)) {
        std::fprintf(stderr, "no account field\n");
        return false;
    }
    QLineEdit *account = loginField("loginAccount");
    QTest::mouseClick(account, Qt::LeftButton);
    QTest::keyClicks(account, QStringLiteral("13800000001"));
    if (!spinUntil([] { return loginField("loginPassword") && loginForm() && loginForm()->isReady() &&
                               loginForm()->mainButtonText() == QStringLiteral("登录"); },
                   kChildWaitMs)) {
        std::fprintf(stderr, "the login window never asked for a password\n");
        return false;
    }
    QLineEdit *password = loginField("loginPassword");
    QTest::mouseClick(password, Qt::LeftButton);
    QTest::keyClicks(password, QStringLiteral("demo1234"));
    bool painted = false;
    startprobe::FirstPaint probe([](QObject *o) { return qobject_cast<MainForm *>(o) != nullptr; }, [&painted] { painted = true; });
    QWidget *button = shown("loginMain");
    if (!button) {
        std::fprintf(stderr, "no main button\n");
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    if (!spinUntil([&painted] { return painted; }, kChildWaitMs)) {
        std::fprintf(stderr, "the main window never painted\n");
        return false;
    }
    return true;
}

QCoro::Task<void> startProgram(std::unique_ptr<MyApp> &root)
{
    root.reset(co_await startApp(QApplication::arguments()));
}

// Starts the program and, once its login window has painted, logs in (unless `login` is false:
// --child=window stops there, for a profiler).
int loginChild(int argc, char **argv, bool login)
{
    // As the program's main starts it.
    keepLocalTimeZone();
    shareGraphicsContextsForWebEngine();
    QApplication app(argc, argv);
    auto deployment = loadDeployConfigFrom(deployConfigPlaces());
    if (!deployment) {
        std::fprintf(stderr, "%s\n", qPrintable(deployment.error().message));
        return 1;
    }
    DeployConfig::install(std::move(deployment).value());
    std::unique_ptr<MyApp> root;
    startprobe::FirstPaint probe([](QObject *o) { return qobject_cast<LoginForm *>(o) != nullptr; },
                     [login] {
                         startprobe::tellPainted();
                         if (login && logIn()) {
                             spinFor(kAfterLoginMs);
                             startprobe::tell("login_rss", startprobe::residentKb());
                         }
                         QCoreApplication::exit(0); // not quit(): the main window asks before it closes
                     });
    startProgram(root);
    const int status = app.exec();
    root.reset();
    return status;
}

// Leaves the preferences of a user who has started the program before: the server area is
// chosen, so the login window is the first screen.
int seedChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    return Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china")) ? 0 : 1;
}

// The folders of one user, below home: every child of the benchmark is a user of its own.
QProcessEnvironment userEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return env;
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

// The demo service, and the preferences every child starts from.
struct Scene
{
    QTemporaryDir dir;
    QProcess service;
    QString apiRoot;
    QString seeded = dir.filePath(QStringLiteral("seeded"));

    Scene()
    {
        // The area is chosen, then the program started once up to its login window, so that
        // the timed starts find what an earlier start leaves.
        for (const char *step : {"--child=seed", "--child=window"}) {
            QProcess seed;
            seed.setProgram(QCoreApplication::applicationFilePath());
            seed.setArguments({QString::fromLatin1(step)});
            seed.setProcessEnvironment(userEnvironment(seeded));
            seed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            seed.start();
            if (!seed.waitForFinished(kChildWaitMs) || seed.exitCode() != 0)
                std::fprintf(stderr, "the preferences could not be made (%s)\n", step);
        }

        const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        service.setProgram(build + QStringLiteral("/demo/erp-demo-service"));
        QString deployment;
        for (const QString &place : deployConfigPlaces())
            if (deployment.isEmpty() && QFile::exists(place))
                deployment = place;
        service.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                              dir.filePath(QStringLiteral("demo.db")), QStringLiteral("--deployment"), deployment});
        service.start();
        static const QRegularExpression listening(QStringLiteral("listening on (http\\S+)"));
        QByteArray said;
        while (apiRoot.isEmpty() && service.waitForReadyRead(kChildWaitMs)) {
            said += service.readAllStandardOutput();
            if (const QRegularExpressionMatch m = listening.match(QString::fromUtf8(said)); m.hasMatch())
                apiRoot = m.captured(1);
        }
        if (apiRoot.isEmpty())
            std::fprintf(stderr, "the demo service did not start: %s\n", said.constData());
    }

    ~Scene()
    {
        service.terminate();
        service.waitForFinished();
    }
};

struct ChildRun
{
    double seconds = 0; // exec to the first painted window
    long rssKb = -1;
    long loginRssKb = -1;
};

std::optional<ChildRun> runChild(const QString &kind, int run)
{
    Scene &scene = sceneOf<Scene>();
    QProcess child;
    if (kind == QLatin1String("bare")) {
        child.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare_window"));
    } else {
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--child=login")});
    }
    // Every start is the same one, on preferences of its own.
    const QString home = scene.dir.filePath(QStringLiteral("home-%1-%2").arg(kind).arg(run));
    copyTree(scene.seeded, home);
    QProcessEnvironment env = userEnvironment(home);
    env.insert(QStringLiteral("ERP_DEV_API_ROOT"), scene.apiRoot);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = startprobe::monotonicNs();
    child.start();
    if (!child.waitForFinished(kChildWaitMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    ChildRun r;
    qint64 painted = 0;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.trimmed().split(' ');
        if (kv.size() != 2)
            continue;
        if (kv[0] == "painted")
            painted = kv[1].toLongLong();
        else if (kv[0] == "rss")
            r.rssKb = kv[1].toLong();
        else if (kv[0] == "login_rss")
            r.loginRssKb = kv[1].toLong();
    }
    if (painted <= started || r.rssKb <= 0)
        return std::nullopt;
    r.seconds = double(painted - started) / 1e9;
    return r;
}

void measureStart(benchmark::State &state, const QString &kind)
{
    static int run = 0;
    double rss = 0, loginRss = 0;
    for (auto _ : state) {
        const std::optional<ChildRun> r = runChild(kind, ++run);
        if (!r || (kind == QLatin1String("login") && r->loginRssKb <= 0)) {
            state.SkipWithError("the child did not paint (or log in); see its errors above");
            return;
        }
        state.SetIterationTime(r->seconds);
        rss += double(r->rssKb);
        loginRss += double(r->loginRssKb);
    }
    state.counters["rss_MB"] = benchmark::Counter(rss / 1024, benchmark::Counter::kAvgIterations);
    if (kind == QLatin1String("login"))
        state.counters["login_rss_MB"] = benchmark::Counter(loginRss / 1024, benchmark::Counter::kAvgIterations);
}

void BM_StartBareWindow(benchmark::State &state)
{
    measureStart(state, QStringLiteral("bare"));
}
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartLoginWindow(benchmark::State &state)
{
    measureStart(state, QStringLiteral("login"));
}
BENCHMARK(BM_StartLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=login" || arg == "--child=window" || arg == "--child=seed") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            int childArgc = 1;
            return arg == "--child=seed" ? seedChild(childArgc, argv)
                                         : loginChild(childArgc, argv, arg == "--child=login");
        }
    }
    std::vector<char *> args = interleavedRepetitions(argc, argv);
    const int code = runOffscreenBenchmarks(int(args.size()), args.data(), [](RatioReporter &reporter) {
        std::printf("\n");
        reporter.ratio("start-up", "exec to the first painted window, login / bare", "BM_StartLoginWindow",
                       "BM_StartBareWindow", 1.5);
        reporter.counterRatio("start-up", "resident memory at the login window / bare window", "BM_StartLoginWindow",
                              "rss_MB", "BM_StartBareWindow", "rss_MB", 2.5);
        reporter.counterRatio("start-up", "resident memory after login / bare window", "BM_StartLoginWindow",
                              "login_rss_MB", "BM_StartBareWindow", "rss_MB", 2.5);
        sceneSlot<Scene>().reset();
    });
    return code;
}
