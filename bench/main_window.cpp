// The main window against a bare main window of the toolkit, measured in the same run:
// - first grab: the main window with a full module list made, shown and grabbed, against a
//   QMainWindow holding a QTabWidget with one label per module (target: at most 2 times);
// - tab switching: one step through 50 open tabs, the strip's selection changed and the window
//   repainted, against the same in a QTabWidget (target: at most 1.5 times).
// Ratios are printed after the benchmarks; on a busy machine run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true.
#include "forms/home/home_tab_view.h"
#include "forms/home/main_form.h"
#include "model/firm.h"
#include "network/http_utils.h"
#include "offscreen_bench_main.h"
#include "util/env.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize kWindow{1260, 720};
constexpr int kTabs = 50;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The modules of every group, as a firm with the whole product sees them.
int fillModules()
{
    int count = 0;
    for (int group = 1; group <= 7; ++group) {
        for (int i = 1; i <= 12; ++i) {
            ModuleData m;
            m.id = group * 100 + i;
            m.name = QStringLiteral("模块%1").arg(group * 100 + i);
            m.formNames = QStringLiteral("Form%1").arg(group * 100 + i);
            m.power = true;
            Firm::moduleList.insert(*m.id, m);
            ++count;
        }
    }
    return count;
}

void prepare()
{
    QStandardPaths::setTestModeEnabled(true);
    // Nobody answers on the loopback, so the update check fails at once and quietly.
    HttpUtils::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
    ENV::desktopMode = true;
    FirmData data;
    data.firmName = QStringLiteral("甲公司");
    data.shopName = QStringLiteral("总店");
    data.userName = QStringLiteral("张三");
    data.admin = true;
    Firm::data = data;
    fillModules();
}

std::unique_ptr<QWidget> mainWindow(MainForm **form)
{
    auto root = std::make_unique<QWidget>();
    root->resize(kWindow);
    auto *layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(0, 0, 0, 0);
    *form = new MainForm(root.get());
    layout->addWidget(*form);
    return root;
}

void BM_MainFormFirstGrab(benchmark::State &state)
{
    for (auto _ : state) {
        MainForm *form = nullptr;
        std::unique_ptr<QWidget> root = mainWindow(&form);
        root->show();
        benchmark::DoNotOptimize(root->grab());
        state.PauseTiming();
        root.reset();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainFormFirstGrab)->Unit(benchmark::kMillisecond);

void BM_QMainWindowFirstGrab(benchmark::State &state)
{
    const qsizetype labels = Firm::moduleList.size();
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->resize(kWindow);
        auto *tabs = new QTabWidget;
        auto *home = new QWidget;
        auto *column = new QVBoxLayout(home);
        for (const auto &[id, module] : Firm::moduleList)
            column->addWidget(new QLabel(module.name.value_or(QString())));
        tabs->addTab(home, QStringLiteral("首页  "));
        window->setCentralWidget(tabs);
        window->statusBar()->addWidget(new QLabel(QStringLiteral("操作员：张三")));
        window->show();
        benchmark::DoNotOptimize(window->grab());
        benchmark::DoNotOptimize(labels);
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QMainWindowFirstGrab)->Unit(benchmark::kMillisecond);

void BM_MainFormTabSwitch(benchmark::State &state)
{
    MainForm *form = nullptr;
    std::unique_ptr<QWidget> root = mainWindow(&form);
    root->show();
    settle();
    for (int i = 1; i < kTabs; ++i)
        FormRoutes::formTabController().add(new QLabel(QStringLiteral("表单%1").arg(i)),
                                            QStringLiteral("模块%1").arg(i));
    settle();
    QTabBar *bar = form->tabView()->tabBar();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % kTabs;
        bar->setCurrentIndex(next);
        root->repaint();
    }
    root.reset();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_MainFormTabSwitch)->Unit(benchmark::kMicrosecond);

void BM_QTabWidgetTabSwitch(benchmark::State &state)
{
    auto window = std::make_unique<QMainWindow>();
    window->resize(kWindow);
    auto *tabs = new QTabWidget;
    tabs->setTabsClosable(true);
    for (int i = 0; i < kTabs; ++i)
        tabs->addTab(new QLabel(QStringLiteral("表单%1").arg(i)), QStringLiteral("模块%1").arg(i));
    window->setCentralWidget(tabs);
    window->show();
    settle();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % kTabs;
        tabs->setCurrentIndex(next);
        window->repaint();
    }
}
BENCHMARK(BM_QTabWidgetTabSwitch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            std::printf("\n");
            reporter.ratio("main window, full module list", "first grab, main form / QMainWindow",
                           "BM_MainFormFirstGrab", "BM_QMainWindowFirstGrab", 2.0);
            reporter.ratio("50 open tabs", "tab switch, main form / QTabWidget", "BM_MainFormTabSwitch",
                           "BM_QTabWidgetTabSwitch", 1.5);
        },
        prepare);
}
