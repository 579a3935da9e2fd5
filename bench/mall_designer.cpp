// The shop home page designer. First: 100 widget rows (carousels, brochures of 20 goods and
// promotions, in turn) built as the designer builds them, each preview under its toolbar, in the
// designer's window of 400 x 800 shown and grabbed for the first time, against QPainter drawing
// the pictures and texts of all 100 rows bare. Second: one second of the promotions' countdowns, every row's tick
// and the repaint of the window, with 50 promotion rows against a single one; the window shows
// the same 400 x 800 either way. Third: closing the window of the first case once the event loop
// has turned, against building and first painting it.
//
// The rows are handed to the page as its list holds them after a load, so that no request is
// timed. The pictures are the shipped placeholders on both sides.
#include "offscreen_bench_main.h"

#include "entity/mall/mall_home_entity.h"
#include "pages/mall/mall_home_design_page.h"
#include "pages/mall/view/title_switch_widget.h"
#include "util/utils.h"
#include "widgets/display/countdown.h"

#include <QCoreApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100;
constexpr int kPromotionRows = 50;
constexpr int kGoods = 20;
constexpr int kWidth = 400;
constexpr int kHeight = 800;

// A tick source the bench drives by hand.
class HandTimer final : public CountdownTimer
{
public:
    void start(std::chrono::milliseconds, std::function<void()> onTick) override { m_tick = std::move(onTick); }
    void cancel() override { m_tick = {}; }
    bool isActive() const override { return bool(m_tick); }
    void tick() const
    {
        if (m_tick)
            m_tick();
    }

private:
    std::function<void()> m_tick;
};

Json goodsList(const char *priceKey)
{
    Json list = Json::array();
    for (int i = 0; i < kGoods; ++i)
        list.push_back(Json{{"code", "A" + std::to_string(i)},
                            {"id", i + 1},
                            {"name", "商品" + std::to_string(i)},
                            {"photo", ""},
                            {priceKey, 10.5 + i}});
    return list;
}

Json promotion(qint64 type)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString later = QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    return Json{{"name", "周末特价"},
                {"status", 1},
                {"begin_date", today.toStdString()},
                {"end_date", later.toStdString()},
                {"day_begin_time", "00:00:00"},
                {"day_end_time", "23:59:59"},
                {"goods_list", goodsList("def_price")}};
}

MallHomeData row(qint64 id, qint64 type)
{
    MallHomeData r;
    r.id = id;
    r.typeId = type;
    r.status = 1;
    r.typeName = QStringLiteral("栏目");
    r.goodsCols = 2;
    r.goodsRows = 2;
    if (type == 2)
        r.widget = Json{{"id", id},
                        {"style", 0},
                        {"ratio", 0.33},
                        {"image_list", Json::array({Json{{"image_url", ""}}, Json{{"image_url", ""}}})}};
    else if (type == 3)
        r.widget = Json{{"id", id}, {"name", "新品"}, {"caption", "本周上新"}, {"image", ""}, {"style", 0},
                        {"goods_list", goodsList("defPrice")}};
    else
        r.widget = promotion(type);
    return r;
}

// The designer with its list as a load leaves it, and the rows it builds in a column.
struct Rows
{
    explicit Rows(const QList<MallHomeData> &list)
    {
        page = std::make_unique<MallHomeDesignPage>();
        page->resize(kWidth, kHeight);
        page->countdownTimers = [this] {
            auto t = std::make_shared<HandTimer>();
            timers.push_back(t);
            return t;
        };
        page->listData = list;
        column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < list.size(); ++i)
            layout->addWidget(new TitleSwitchWidget(page->toolbarOf(i)));
        column->setFixedWidth(kWidth);
        column->adjustSize();
    }
    std::unique_ptr<MallHomeDesignPage> page;
    QWidget *column = nullptr;
    std::vector<std::shared_ptr<HandTimer>> timers;
};

QList<MallHomeData> mixedRows()
{
    QList<MallHomeData> list;
    const qint64 kinds[] = {2, 3, 9, 10, 11};
    for (int i = 0; i < kRows; ++i)
        list << row(i + 1, kinds[i % 5]);
    return list;
}

// The designer's window: the rows built as the page builds them, in a scrolling window of 400 x
// 800, shown and grabbed for the first time.
void BM_DesignerRowsFirstGrab(benchmark::State &state)
{
    const QList<MallHomeData> list = mixedRows();
    std::unique_ptr<Rows> rows;
    std::unique_ptr<QScrollArea> window;
    const auto build = [&] {
        rows = std::make_unique<Rows>(list);
        window = std::make_unique<QScrollArea>();
        window->setWidget(rows->column);
        window->resize(kWidth, kHeight);
        window->show();
        const QPixmap shot = window->grab();
        benchmark::DoNotOptimize(shot);
    };
    // The loop turns before the close, as on screen: closing rows whose posted events are still
    // queued costs the square of their widgets, and would only lengthen the run.
    const auto close = [&] {
        turnEventLoop();
        window.reset();
        rows.reset();
        turnEventLoop();
    };
    // A round untimed first: the font and picture caches filled, as the bare side has them.
    build();
    close();
    for (auto _ : state) {
        build();
        state.PauseTiming();
        close();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// Counts the events of each type delivered while it is installed.
class EventCount : public QObject
{
public:
    EventCount() { qApp->installEventFilter(this); }
    ~EventCount() override { qApp->removeEventFilter(this); }
    std::map<QEvent::Type, int> counts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        ++counts[event->type()];
        return false;
    }
};

// Closing the designer's window of the first case once it has painted and the event loop has
// turned, as it has by the time a user closes it: the window and its rows destroyed, and the turn
// of the event loop after. Every widget holds events Qt posted for it as it was made (a polish
// request each, the layouts' requests, updates for later) until the loop delivers them, and
// destroying a widget that still holds one scans the whole queue: closing rows the loop has not
// seen costs the square of their widgets. The counters give the events the turn before the close
// delivered, by type; the close itself then finds none.
void BM_DesignerRowsClose(benchmark::State &state)
{
    const QList<MallHomeData> list = mixedRows();
    std::map<QEvent::Type, int> held;
    for (auto _ : state) {
        state.PauseTiming();
        auto rows = std::make_unique<Rows>(list);
        auto window = std::make_unique<QScrollArea>();
        window->setWidget(rows->column);
        window->resize(kWidth, kHeight);
        window->show();
        benchmark::DoNotOptimize(window->grab());
        {
            EventCount count;
            QCoreApplication::sendPostedEvents();
            held = count.counts;
        }
        // And what those asked for: the repaint of what they marked dirty.
        turnEventLoop();
        state.ResumeTiming();
        window->close();
        window.reset();
        rows.reset();
        turnEventLoop();
    }
    state.counters["rows"] = kRows;
    for (const auto &[type, name] : {std::pair{QEvent::PolishRequest, "held_polish"},
                                     std::pair{QEvent::LayoutRequest, "held_layout"},
                                     std::pair{QEvent::UpdateLater, "held_update"}})
        state.counters[name] = held[type];
}

// The same pictures and texts of every row drawn straight with QPainter, a row at a time into one
// picture of the widest row's size: its title, and the carousel's picture, or the brochure's and
// promotion's name and goods cards (picture, name, price) two to a line.
void BM_DesignerRowsBare(benchmark::State &state)
{
    const QList<MallHomeData> list = mixedRows();
    QImage placeholder(Utils::assetFilePath(QStringLiteral("assets/images/mall/empty_goods.png")));
    if (placeholder.isNull()) {
        placeholder = QImage(180, 180, QImage::Format_ARGB32_Premultiplied);
        placeholder.fill(Qt::lightGray);
    }
    const int cardWidth = (kWidth - 30) / 2;
    const int goodsHeight = cardWidth + 50;
    const int tallest = 40 + 30 + (kGoods / 2) * goodsHeight;
    QImage image(kWidth, tallest, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        for (const MallHomeData &r : list) {
            image.fill(Qt::white);
            QPainter p(&image);
            p.drawText(QRect(10, 0, kWidth - 20, 40), Qt::AlignVCenter, r.typeName.value_or(QString()));
            int y = 40;
            if (r.typeId == 2) {
                p.drawImage(QRect(0, y, kWidth, int(kWidth * 0.33)), placeholder);
                continue;
            }
            p.drawText(QRect(10, y, kWidth - 20, 30), Qt::AlignVCenter,
                       QString::fromStdString(r.widget->value("name", std::string())));
            y += 30;
            const Json &goods = (*r.widget)["goods_list"];
            for (int g = 0; g < int(goods.size()); ++g) {
                const int x = 10 + (g % 2) * (cardWidth + 10);
                const int top = y + (g / 2) * goodsHeight;
                p.drawImage(QRect(x, top, cardWidth, cardWidth), placeholder);
                p.drawText(QRect(x, top + cardWidth, cardWidth, 25), Qt::AlignVCenter,
                           QString::fromStdString(goods[g].value("name", std::string())));
                p.drawText(QRect(x, top + cardWidth + 25, cardWidth, 25), Qt::AlignVCenter,
                           QStringLiteral("¥%1").arg(goods[g].value("def_price", goods[g].value("defPrice", 0.0))));
            }
        }
    };
    // A round untimed first, as the designer's side has.
    draw();
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(image);
    }
    state.counters["rows"] = kRows;
}

// One second of countdowns: every row's tick, then the window's repaint.
void countdownSecond(benchmark::State &state, int count)
{
    QList<MallHomeData> list;
    for (int i = 0; i < count; ++i)
        list << row(i + 1, 9 + i % 3);
    Rows rows(list);
    QScrollArea window;
    window.setWidget(rows.column);
    window.resize(kWidth, kHeight);
    window.show();
    turnEventLoop();
    for (auto _ : state) {
        for (const auto &timer : rows.timers)
            timer->tick();
        // The window's own repaint: what a tick made dirty and can be seen. (A grab would also
        // walk every row's widgets for pending moves, shown or not, which no repaint does.)
        window.viewport()->repaint();
        state.PauseTiming();
        turnEventLoop();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
    state.counters["timers"] = double(rows.timers.size());
}

void BM_DesignerCountdown50(benchmark::State &state)
{
    countdownSecond(state, kPromotionRows);
}

void BM_DesignerCountdown1(benchmark::State &state)
{
    countdownSecond(state, 1);
}

// The first grab and its bare reference each warm up first, then take turns in repetitions, so
// that a busy machine moves both alike.
BENCHMARK(BM_DesignerRowsFirstGrab)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_DesignerRowsClose)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DesignerRowsBare)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
// The two countdowns take turns as well: a second is short enough for a busy machine to move it.
BENCHMARK(BM_DesignerCountdown50)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5);
BENCHMARK(BM_DesignerCountdown1)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args = interleavedRepetitions(argc, argv);
    return runOffscreenBenchmarks(int(args.size()), args.data(), [](RatioReporter &reporter) {
        std::printf("\n");
        reporter.ratio("100 designer rows, built and first painted", "rows / bare QPainter",
                       "BM_DesignerRowsFirstGrab", "BM_DesignerRowsBare", 2.0);
        reporter.ratio("100 designer rows, closed once shown", "close / built and first painted",
                       "BM_DesignerRowsClose", "BM_DesignerRowsFirstGrab", 0.5);
        reporter.ratio("a countdown second of the designer", "50 promotion rows / 1", "BM_DesignerCountdown50",
                       "BM_DesignerCountdown1", 1.5);
    });
}
