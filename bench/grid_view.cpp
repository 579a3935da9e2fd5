// The grid's view at 1280 x 800 on the offscreen platform against a QTableView over a
// QStandardItemModel holding the same cells, and against its own full repaint:
// - a one-page scroll of 100,000 rows x 20 columns and a one-column sideways scroll of
//   10,000 rows x 200 columns, for both (target: the grid no slower than the table);
// - one keystroke in the editor of a visible cell (written into the cell at once) and one 16 ms
//   frame of the scrollbar's fade, for the grid (target: each within a quarter of its full repaint);
// - what the view allocates while it is built, laid out, painted and scrolled, for 1,000 and for
//   100,000 rows (target: 100,000 rows allocate at most 1.1 times as much, in blocks and in bytes).
// - a 5,000-row goods list opened as the goods list form opens it: the answer's bytes read into
//   records, the form's row maps and grid rows made, and the grid with the form's columns shown
//   at its first page (target: within 100 ms, the longest a response can take and still seem
//   immediate);
// A frame is the change and then, at once, the repaint of what it dirtied (the posted update
// requests sent now), the same way for both sides. Ratios are printed after the benchmarks; with
// --benchmark_repetitions=N they are those of the medians, with the range over the repetitions.
#include "util/currency.h"
#include "util/session.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include "entity/base/goods_list_entity.h"
#include "forms/goods/goods_list_form.h"
#include "network/base_entity.h"
#include "support/record_answers.h"
#include "widgets/grid/form_grid_controller.h"

#include "grid_data.h"
#include "heap_accounting.h"
#include "offscreen_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 800;
// Frames run untimed before each timed loop, so that caches and glyphs are warm.
constexpr int kWarmUpFrames = 30;

struct Shape
{
    int rows, cols;
    bool operator==(const Shape &) const = default;
};
constexpr Shape kTall{100000, 20};
constexpr Shape kWide{10000, 200};

// The one data set in memory: the two shapes take turns.
const grid_data::Data &dataOf(Shape shape)
{
    static std::unique_ptr<grid_data::Data> data;
    if (!data || data->rows != shape.rows || data->cols != shape.cols) {
        data.reset();
        data = std::make_unique<grid_data::Data>(grid_data::make(shape.rows, shape.cols));
    }
    return *data;
}

// The repaint of everything dirtied so far, now: Qt posts one update request per window.
void paintDirty()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Colours as the form grid sets them, so that every fill, line and frame is drawn.
DataGridConfiguration configuration()
{
    DataGridConfiguration c;
    DataGridStyleConfig &s = c.style;
    s.gridBackgroundColor = QColor::fromRgba(0xFFFFFFFF);
    s.oddRowColor = QColor::fromRgba(0xFFFFFFFF);
    s.activatedColor = QColor::fromRgba(0xFFE6EBFF);
    s.checkedColor = QColor::fromRgba(0xFFFFFFFF);
    s.editingCellColor = QColor::fromRgba(0xFFFFFFF0);
    s.iconColor = QColor::fromRgba(0xFF555555);
    s.gridBorderColor = QColor::fromRgba(0xFFE5E5E5);
    s.borderColor = QColor::fromRgba(0xFFE5E5E5);
    s.activatedBorderColor = QColor::fromRgba(0xFF253E87);
    s.inactivatedBorderColor = QColor::fromRgba(0xFF4159C6);
    s.columnBackgroundColor = QColor::fromRgba(0xFFF5F5F5);
    c.enableSumFooter = true;
    return c;
}

// The data set's columns; the decimal ones show their totals in the sum footer.
std::vector<DataColumnPtr> benchColumns(int count)
{
    std::vector<DataColumnPtr> columns = grid_data::columns(count);
    for (int c = 0; c < count; ++c)
        columns[size_t(c)]->showTotal = grid_data::kindOf(c) == grid_data::Kind::Decimal;
    return columns;
}

// Our grid in a window of its own, driven by a manual clock, with a sum footer over the decimal
// columns, as a bill's lines would show, and an owner that hears every change of a cell.
struct GridScene
{
    // rows: the owner's rows over `columns`; made from the shape's data when not given.
    GridScene(Shape shape, std::vector<DataColumnPtr> cols = {}, std::shared_ptr<std::vector<DataRowPtr>> rows = {})
        : shape(shape), columns(cols.empty() ? benchColumns(shape.cols) : std::move(cols))
    {
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(columns);
        settings.rows =
            rows ? std::move(rows)
                 : std::make_shared<std::vector<DataRowPtr>>(grid_data::rows(dataOf(shape), columns, shape.rows));
        settings.configuration = configuration();
        settings.callbacks.onChanged = [this](const DataGridOnChangedEvent &) { ++changes; };
        window = std::make_unique<QWidget>();
        window->resize(kWidth, kHeight);
        grid = new DataGrid(settings, nullptr, window.get(), &clock);
        grid->setGeometry(0, 0, kWidth, kHeight);
        sm = grid->stateManager();
        // As after the owner's load of the first page: the totals follow the rows.
        sm->layoutState().updateTotals = true;
    }
    void show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }
    // What the grid deferred, then Qt's events, a few times over.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            clock.endFrame();
            QCoreApplication::processEvents();
        }
    }
    DataBodyRows *body() const { return static_cast<DataBodyRows *>(grid->part(DataGridStackName::BodyRows)); }
    LinkedScrollController *vertical() const { return sm->scrollState().scroll()->bodyRowsVertical; }
    LinkedScrollController *horizontal() const { return sm->scrollState().scroll()->bodyRowsHorizontal; }
    // The body moved by `by` pixels along one axis, back to the start past the end, as one frame.
    void scrollBy(LinkedScrollController *c, double by)
    {
        const double max = c->position()->maxScrollExtent();
        const double next = c->offset() + by;
        c->jumpTo(next > max ? 0 : next);
        clock.endFrame();
        paintDirty();
    }

    Shape shape;
    // The columns' field ids follow their index in this program's columns.
    std::vector<DataColumnPtr> columns;
    DataGridSettings settings;
    ManualGridScheduler clock;
    std::unique_ptr<QWidget> window;
    DataGrid *grid = nullptr;
    DataGridStateManager *sm = nullptr;
    long long changes = 0;
};

// The table over a model of the same cells, as a desktop list would show them: no row numbers,
// the grid's row pitch, column width and cell font, scrolling by pixels like the grid.
struct TableScene
{
    explicit TableScene(Shape shape)
    {
        grid_data::fillModel(model, dataOf(shape), shape.rows);
        view = std::make_unique<QTableView>();
        view->setModel(&model);
        const DataGridStyleConfig style = configuration().style;
        view->setFont(dataTextFont(style.cellTextStyle));
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(int(style.rowHeight) + 1);
        view->horizontalHeader()->setDefaultSectionSize(200);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->resize(kWidth, kHeight);
        view->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void scrollBy(QScrollBar *bar, int by)
    {
        const int next = bar->value() + by;
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintDirty();
    }

    QStandardItemModel model;
    std::unique_ptr<QTableView> view;
};

// Counts the pixels a widget is asked to paint, to show what a frame repainted.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    ~PaintedArea() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    long long pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                pixels += (long long)r.width() * r.height();
        }
        return false;
    }

private:
    QPointer<QWidget> m_w;
};

// Everything of a widget repainted, now. Qt repaints a widget's update() or repaint() without
// the opaque children that cover it (the grid's parts, the table's viewport), so each of them is
// asked for its own.
void repaintAll(QWidget *w)
{
    w->update();
    for (QWidget *child : w->findChildren<QWidget *>())
        child->update();
    paintDirty();
}

// One scene of each side at a time, made at first use and taken down before the application.
std::unique_ptr<GridScene> g_grid;
std::unique_ptr<TableScene> g_table;
Shape g_tableShape{0, 0};

GridScene &gridScene(Shape shape)
{
    if (!g_grid || !(g_grid->shape == shape)) {
        g_grid.reset();
        if (!(g_tableShape == shape)) {
            g_table.reset();
            g_tableShape = Shape{0, 0};
        }
        g_grid = std::make_unique<GridScene>(shape);
        g_grid->show();
    }
    return *g_grid;
}

TableScene &tableScene(Shape shape)
{
    if (!g_table || !(g_tableShape == shape)) {
        g_table.reset();
        if (g_grid && !(g_grid->shape == shape))
            g_grid.reset();
        g_table = std::make_unique<TableScene>(shape);
        g_tableShape = shape;
    }
    return *g_table;
}

void dropScenes()
{
    g_grid.reset();
    g_table.reset();
    g_tableShape = Shape{0, 0};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the frames; `painted` is the widget whose repainted pixels per frame are reported.
template <class Frame> void frames(benchmark::State &state, QWidget *painted, Frame frame)
{
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    PaintedArea area(painted);
    for (auto _ : state)
        frame();
    state.counters["painted_kpx"] =
        double(area.pixels) / 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// ---- scrolling

void BM_PageScrollGrid(benchmark::State &state)
{
    GridScene &s = gridScene(kTall);
    const double page = s.body()->height();
    const int made = s.body()->rowsMade();
    frames(state, s.body(), [&] { s.scrollBy(s.vertical(), page); });
    state.counters["rows_made_per_frame"] =
        double(s.body()->rowsMade() - made) / double(state.iterations() + kWarmUpFrames);
}

void BM_PageScrollTable(benchmark::State &state)
{
    TableScene &t = tableScene(kTall);
    QScrollBar *bar = t.view->verticalScrollBar();
    const int page = t.view->viewport()->height();
    frames(state, t.view->viewport(), [&] { t.scrollBy(bar, page); });
}

void BM_ColumnScrollGrid(benchmark::State &state)
{
    GridScene &s = gridScene(kWide);
    const double column = s.columns.front()->width;
    frames(state, s.body(), [&] { s.scrollBy(s.horizontal(), column); });
}

void BM_ColumnScrollTable(benchmark::State &state)
{
    TableScene &t = tableScene(kWide);
    QScrollBar *bar = t.view->horizontalScrollBar();
    const int column = t.view->horizontalHeader()->defaultSectionSize();
    frames(state, t.view->viewport(), [&] { t.scrollBy(bar, column); });
}

// ---- the grid against its own full repaint

void BM_FullRepaintGrid(benchmark::State &state)
{
    GridScene &s = gridScene(kTall);
    frames(state, s.body(), [&] { repaintAll(s.grid); });
}

void BM_FullRepaintTable(benchmark::State &state)
{
    TableScene &t = tableScene(kTall);
    frames(state, t.view->viewport(), [&] { repaintAll(t.view.get()); });
}

// A keystroke at the end of the editor of a visible text cell, typed and taken back at the next one:
// the editor writes the text into the cell (EditingState::changeCellValue, which tells the owner)
// and repaints itself over the cell. The argument is the row, near the top or the end of the list.
void BM_EditCellGrid(benchmark::State &state)
{
    GridScene &s = gridScene(kTall);
    const int rowIdx = int(state.range(0));
    constexpr int kColumn = 2;
    // The row a few rows below the top of the body.
    s.vertical()->jumpTo(
        std::clamp((rowIdx - 5) * s.body()->rowExtent(), 0.0, s.vertical()->position()->maxScrollExtent()));
    s.horizontal()->jumpTo(0);
    const DataRowPtr row = s.sm->rowState().refRows()[rowIdx];
    s.sm->cellState().setCurrentCell(row->cellById(s.columns[kColumn]->fieldId), rowIdx);
    s.sm->editingState().setEditing(true);
    s.settle();
    DataBaseRow *rowPart = s.body()->rowPart(rowIdx);
    DataBaseCell *cell = rowPart ? rowPart->cellByField(s.columns[kColumn]->field) : nullptr;
    auto *editor = cell ? qobject_cast<QLineEdit *>(cell->editor()) : nullptr;
    if (!editor) {
        state.SkipWithError("the current cell shows no editor");
        return;
    }
    // The editor opens with its text selected: the keys go after it instead.
    editor->end(false);
    const long long changes = s.changes;
    bool typed = false;
    auto key = [&](Qt::Key k, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &release);
    };
    frames(state, s.body(), [&] {
        if (typed)
            key(Qt::Key_Backspace, QString());
        else
            key(Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
        paintDirty();
    });
    const double perFrame = double(s.changes - changes) / double(state.iterations() + kWarmUpFrames);
    state.counters["cell_changes_per_frame"] = perFrame;
    if (perFrame < 1)
        state.SkipWithError("a keystroke did not change the cell");
    s.sm->editingState().setEditing(false);
    s.settle();
}

// Each timed step is one 16 ms frame of the scrollbar's fade and the repaint it asks for; before
// each fade in (untimed) the rows scroll a pixel, before each fade out the clock runs on to it.
void BM_FadeTickGrid(benchmark::State &state)
{
    GridScene &s = gridScene(kTall);
    DataScrollPosition *position = s.vertical()->position();
    int frame = 0;
    bool fadingIn = true;
    PaintedArea area(s.body());
    long long untimedPixels = 0;
    for (auto _ : state) {
        if (frame == 0) {
            state.PauseTiming();
            if (fadingIn)
                position->pointerScroll(position->pixels() > 100 ? -1 : 1);
            else
                s.clock.advance(DataScrollbar::kFadeOutDelayMs - DataScrollbar::kFadeMs);
            s.clock.endFrame();
            const long long before = area.pixels;
            paintDirty();
            untimedPixels += area.pixels - before;
            state.ResumeTiming();
        }
        s.clock.advance(GridTicker::kFrameMs);
        paintDirty();
        if (++frame == DataScrollbar::kFadeMs / GridTicker::kFrameMs + 1) {
            frame = 0;
            fadingIn = !fadingIn;
        }
    }
    state.counters["painted_kpx"] =
        double(area.pixels - untimedPixels) / 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// ---- a goods list as the goods list form opens it

// The goods of an answer; none when it was not read.
const QList<GoodsListData> *goodsOf(const Result<BaseEntity<GoodsListEntity>> &answer)
{
    return answer.ok() && answer->data ? &answer->data->data : nullptr;
}

// Each frame reads the 5,000-row answer from its bytes, makes the form's row maps and grid rows
// of every record and shows the grid with the form's columns at its first page, painted.
void BM_OpenGoodsList5000(benchmark::State &state)
{
    dropScenes();
    const QByteArray bytes = QByteArray::fromStdString(RecordAnswers::goodsListAnswer());
    const GoodsGridColumns rowColumns = GoodsListForm::rowColumns(true);
    std::unique_ptr<GridScene> scene;
    for (auto _ : state) {
        const auto answer = BaseEntity<GoodsListEntity>::fromAnswer(bytes);
        const QList<GoodsListData> *goods = goodsOf(answer);
        if (!goods || goods->size() != RecordAnswers::kRows) {
            state.SkipWithError("the answer was not read");
            break;
        }
        FormGridController ctrl;
        *ctrl.columns = GoodsListForm::listColumns(0);
        auto rows =
            std::make_shared<std::vector<DataRowPtr>>(ctrl.buildRows(GoodsListForm::rowMaps(*goods, rowColumns)));
        scene = std::make_unique<GridScene>(Shape{int(rows->size()), int(ctrl.columns->size())}, *ctrl.columns, rows);
        scene->show();
        paintDirty();
        state.PauseTiming();
        scene.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// ---- allocations

struct ViewAllocations
{
    heap::Tally grid, engine;
    heap::Tally view() const { return grid - engine; }
};
std::map<int, ViewAllocations> g_allocations;

// What a grid of the first `rows` rows of the tall data allocates from its making through its
// first frames, page scrolls down and back, sideways scrolls and a full repaint; and what the
// engine alone (the grid element: state, key and event managers) allocates for the same rows.
ViewAllocations allocationsFor(int rowCount)
{
    const grid_data::Data &d = dataOf(kTall);
    const Shape shape{rowCount, kTall.cols};
    ViewAllocations out;
    {
        // The owner's columns and rows are made before counting starts; the grid prepares them.
        std::vector<DataColumnPtr> columns = benchColumns(shape.cols);
        auto rows = std::make_shared<std::vector<DataRowPtr>>(grid_data::rows(d, columns, rowCount));
        // The same start for both sizes: what earlier frames left of the laid-out texts goes.
        clearDataTextCache();
        const heap::Tally before = heap::Tally::now();
        auto s = std::make_unique<GridScene>(shape, std::move(columns), std::move(rows));
        s->show();
        paintDirty();
        const double page = s->body()->height();
        for (int i = 0; i < 10; ++i)
            s->scrollBy(s->vertical(), page);
        for (int i = 0; i < 3; ++i)
            s->scrollBy(s->horizontal(), s->columns.front()->width);
        s->vertical()->jumpTo(0);
        s->horizontal()->jumpTo(0);
        repaintAll(s->grid);
        out.grid = heap::Tally::now() - before;
        s.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        // Fresh rows again: the engine prepares rows only once.
        DataGridSettings settings;
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(benchColumns(shape.cols));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>(grid_data::rows(d, *settings.columns, rowCount));
        settings.configuration = configuration();
        settings.callbacks.onChanged = [](const DataGridOnChangedEvent &) {};
        ManualGridScheduler clock;
        DataFocusNode focus;
        const heap::Tally before = heap::Tally::now();
        auto element = std::make_unique<DataGridElement>(std::move(settings), &focus, &clock);
        element->start();
        clock.endFrame();
        out.engine = heap::Tally::now() - before;
        element.reset();
    }
    return out;
}

void BM_ViewAllocations(benchmark::State &state)
{
    dropScenes();
    // The first grid of the program also fills Qt's and the theme's caches.
    static const bool warm = [] {
        allocationsFor(1000);
        return true;
    }();
    (void)warm;
    const int rowCount = int(state.range(0));
    ViewAllocations a;
    for (auto _ : state)
        a = allocationsFor(rowCount);
    g_allocations[rowCount] = a;
    state.counters["view_allocs"] = double(a.view().allocations);
    state.counters["view_MB"] = double(a.view().bytes) / 1e6;
    state.counters["engine_allocs"] = double(a.engine.allocations);
    state.counters["engine_MB"] = double(a.engine.bytes) / 1e6;
}

BENCHMARK(BM_PageScrollGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageScrollTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditCellGrid)->Arg(5)->Arg(kTall.rows - 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeTickGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColumnScrollGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColumnScrollTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGoodsList5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAllocations)->Arg(1000)->Arg(100000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void printAllocations()
{
    auto a = g_allocations.find(1000), b = g_allocations.find(100000);
    if (a == g_allocations.end() || b == g_allocations.end())
        return;
    for (const auto &[rows, v] : g_allocations)
        std::printf("allocations for %d rows: view %lld blocks, %.2f MB; engine %lld blocks, %.2f MB\n", rows,
                    v.view().allocations, v.view().bytes / 1e6, v.engine.allocations, v.engine.bytes / 1e6);
    auto line = [](const char *what, double r) {
        std::printf("view allocations: %s 100,000 rows / 1,000 rows = %.2f (target <= 1.10) %s\n", what, r,
                    r <= 1.10 ? "ok" : "OVER TARGET");
    };
    line("blocks", double(b->second.view().allocations) / double(std::max(1LL, a->second.view().allocations)));
    line("bytes", double(b->second.view().bytes) / double(std::max(1LL, a->second.view().bytes)));
}

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(
        argc, argv,
        [](RatioReporter &reporter) {
            dropScenes();
            std::printf("\n");
            reporter.ratio("one-page scroll of 100,000 x 20", "grid / QTableView", "BM_PageScrollGrid",
                           "BM_PageScrollTable", 1.0);
            reporter.ratio("one-column scroll of 10,000 x 200", "grid / QTableView", "BM_ColumnScrollGrid",
                           "BM_ColumnScrollTable", 1.0);
            reporter.ratio("edited cell near the top", "keystroke frame / full repaint", "BM_EditCellGrid/5",
                           "BM_FullRepaintGrid", 0.25);
            reporter.ratio("edited cell near the end", "keystroke frame / full repaint",
                           "BM_EditCellGrid/" + std::to_string(kTall.rows - 10), "BM_FullRepaintGrid", 0.25);
            reporter.ratio("scrollbar fade", "fade frame / full repaint", "BM_FadeTickGrid", "BM_FullRepaintGrid",
                           0.25);
            reporter.ratio("full repaint", "grid / QTableView (for reference)", "BM_FullRepaintGrid",
                           "BM_FullRepaintTable", 1e9);
            if (const double ms = reporter.time("BM_OpenGoodsList5000"); ms >= 0)
                std::printf("goods list of 5,000 rows opened: answer read, rows made, first page painted = %.1f ms "
                            "(target <= 100 ms) %s\n",
                            ms, ms <= 100 ? "ok" : "OVER TARGET");
            printAllocations();
        },
        [] { grid_data::useFirmStyle(); });
}
