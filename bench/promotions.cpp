// The special-price editor, its scheme and goods coming from the local stand-in of the API:
//
// A keystroke in a price field (a digit typed and taken back, the entry found and set, the field
// repainted) with 999 goods of 5 variants each loaded costs at most 1.5 times the same keystroke
// with 20 goods loaded, so that typing does not walk the entries. Both pages stand in the same
// phone-sized window; the ratio is printed after the benchmarks.

#include "offscreen_bench_main.h"

#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "pages/mall/promote/special_info_page.h"
#include "support/standin_server.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "widgets/editor/text_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kVariants = 5;
constexpr qint64 kLargeScheme = 1; // 999 goods
constexpr qint64 kSmallScheme = 2; // 20 goods

StandinServer *g_server = nullptr;

Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

Json scheme(qint64 id, int goods)
{
    Json ids = Json::array();
    for (int g = 1; g <= goods; ++g)
        ids.push_back(g);
    return Json{{"begin_date", "2026-05-01 00:00:00"},
                {"day_begin_time", "00:00:00"},
                {"day_end_time", "23:59:59"},
                {"end_date", "2026-05-31 23:59:59"},
                {"goods_id_list", ids},
                {"id", id},
                {"name", "特价"},
                {"repeat_days", ""},
                {"repeat_type", "每天"},
                {"status", 1},
                {"tp_list", ""}};
}

Json goodsRows(const Json &ids)
{
    Json rows = Json::array();
    for (const Json &id : ids) {
        const qint64 g = id.get<qint64>();
        Json lines = Json::array();
        for (int k = 1; k <= kVariants; ++k)
            lines.push_back(Json{{"price", 10.0 + k},
                                 {"spec_id", g * 10 + k},
                                 {"spec_name", "规格" + std::to_string(k)},
                                 {"special_price", 8.5}});
        rows.push_back(Json{{"code", "G" + std::to_string(g)},
                            {"def_price", 11.0},
                            {"default_spec_id", g * 10 + 1},
                            {"id", g},
                            {"name", "货品" + std::to_string(g)},
                            {"photo", ""},
                            {"price_list", lines}});
    }
    return rows;
}

void prepare()
{
    DeployConfig config;
    config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
    DeployConfig::install(config);
    DeviceUtils::setDesktopForTest(false);
    ENV::desktopMode = false;
    PriceLevelData level;
    level.id = 1;
    level.name = QStringLiteral("零售价");
    Firm::defaultPriceLevel = level;

    g_server = new StandinServer;
    if (!g_server->start())
        qFatal("the stand-in server did not start");
    g_server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    HttpUtils::instance().setBaseUrl(g_server->root(QStringLiteral("globle_zone/v1/")));
    g_server->setRecording(false);
    g_server->on("GET", "mall/special/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(ok(scheme(id, id == kLargeScheme ? 999 : 20)));
    });
    g_server->on("POST", "mall/special/raw_goods_list", [](const StandinServer::Request &r) {
        return StandinServer::Reply::json(ok(goodsRows(r.bodyJson().value("goods_id_list", Json::array()))));
    });
}

// One editor in a phone-sized window with every goods of its scheme loaded, the focus in the
// first goods' first price field.
struct Editor
{
    explicit Editor(qint64 schemeId, int goods)
    {
        window.resize(390, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new SpecialInfoPage(schemeId);
        layout->addWidget(page);
        window.show();
        // Scrolled to the end page after page, as a reader would, until every goods is in.
        for (int i = 0; i < 20000 && (page->loading || int(page->listData.size()) < goods); ++i) {
            turnEventLoop();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!page->loading) {
                QScrollBar *bar = page->scrollController->verticalScrollBar();
                bar->setValue(bar->maximum());
            }
        }
        if (int(page->listData.size()) != goods)
            qFatal("the editor did not load its goods");
        page->scrollController->verticalScrollBar()->setValue(0);
        for (int i = 0; i < 5; ++i)
            turnEventLoop();
        field = page->findChild<TextEditor *>(QStringLiteral("specialPrice_1_11"));
        if (!field)
            qFatal("no price field");
        field->focusField();
        turnEventLoop();
        // The field selects its text on focus: the caret goes to the end, so a digit adds to it.
        key(Qt::Key_End, QString());
        turnEventLoop();
    }

    void key(int key, const QString &text)
    {
        QWidget *input = field->field();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(input, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(input, &release);
    }

    QWidget window;
    SpecialInfoPage *page = nullptr;
    TextEditor *field = nullptr;
};

struct Scene
{
    Editor small{kSmallScheme, 20};
    Editor large{kLargeScheme, 999};
};

Scene &scene()
{
    return sceneOf<Scene>();
}

void keystroke(benchmark::State &state, Editor &editor)
{
    for (auto _ : state) {
        editor.key(Qt::Key_1, QStringLiteral("1"));
        turnEventLoop();
        editor.key(Qt::Key_Backspace, QString());
        turnEventLoop();
    }
    const SpecialInfoPage::Entry *entry = editor.page->entryOf(1, 11);
    if (!entry || entry->price != 8.5)
        state.SkipWithError("the keystrokes did not reach the entry");
    state.counters["entries"] = double(editor.page->entries().size());
}

void BM_Keystroke20Goods(benchmark::State &state)
{
    keystroke(state, scene().small);
}
BENCHMARK(BM_Keystroke20Goods)->Unit(benchmark::kMicrosecond);

void BM_Keystroke999Goods(benchmark::State &state)
{
    keystroke(state, scene().large);
}
BENCHMARK(BM_Keystroke999Goods)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            reporter.ratio("Keystroke", "999 goods / 20 goods", "BM_Keystroke999Goods", "BM_Keystroke20Goods", 1.5);
            sceneSlot<Scene>().reset();
            delete g_server;
            g_server = nullptr;
        },
        [] { prepare(); });
}
