// The home search's hit list: laying out and painting 20 kinds of 100 hits each with the search
// text marked in every line, against the same lines with nothing to mark.
#include "offscreen_bench_main.h"

#include "pages/home/home_search_page.h"
#include "util/seam_timer.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>

#include <memory>

namespace {

constexpr int kKinds = 20;
constexpr int kHitsPerKind = 100;
const QSize kPhone(390, 760);

// Every line holds the marked text "杯" once or twice.
Json hits()
{
    Json out = Json::object();
    for (int k = 0; k < kKinds; ++k) {
        Json list = Json::array();
        for (int i = 0; i < kHitsPerKind; ++i)
            list.push_back(Json{{"id", k * 1000 + i},
                                {"code", QStringLiteral("BL-%1-%2").arg(k).arg(i).toStdString()},
                                {"name", (i % 2 ? QStringLiteral("保温杯杯盖 %1号") : QStringLiteral("玻璃杯 %1ml"))
                                             .arg(i * 10)
                                             .toStdString()}});
        out[QStringLiteral("种类%1").arg(k).toStdString()] = std::move(list);
    }
    return out;
}

struct Scene
{
    Scene()
    {
        ManualClock::install(); // the typing pause never ends: no request is sent
        page = std::make_unique<HomeSearchPage>();
        page->resize(kPhone);
        page->show();
        turnEventLoop();
    }

    // Lists the hits for the text in the field and paints the whole list, a screen at a time.
    void draw(const QString &text)
    {
        page->searchField()->setText(text);
        page->setResults(results);
        turnEventLoop();
        QWidget *content = page->body()->widget();
        content->layout()->activate();
        const int width = page->body()->scrollArea()->viewport()->width();
        content->resize(width, content->layout()->heightForWidth(width) > 0 ? content->layout()->heightForWidth(width)
                                                                           : content->sizeHint().height());
        for (int y = 0; y < content->height(); y += kPhone.height()) {
            image.fill(Qt::white);
            content->render(&image, QPoint(), QRegion(0, y, width, kPhone.height()));
        }
    }

    Json results = hits();
    std::unique_ptr<HomeSearchPage> page;
    QImage image{kPhone, QImage::Format_ARGB32_Premultiplied};
};

Scene &scene()
{
    static Scene s;
    return s;
}

void run(benchmark::State &state, const QString &text)
{
    Scene &s = scene();
    for (auto _ : state)
        s.draw(text);
    state.counters["hits"] = kKinds * kHitsPerKind;
}

void BM_HomeSearchHitsMarked(benchmark::State &state) { run(state, QStringLiteral("杯")); }
// The same lines: the text is in none of them.
void BM_HomeSearchHitsPlain(benchmark::State &state) { run(state, QStringLiteral("§")); }

BENCHMARK(BM_HomeSearchHitsMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeSearchHitsPlain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        scene().page.reset();
        std::printf("\n");
        reporter.ratio("20 kinds x 100 hits, laid out and painted", "marked / plain", "BM_HomeSearchHitsMarked",
                       "BM_HomeSearchHitsPlain", 1.5);
    });
}
