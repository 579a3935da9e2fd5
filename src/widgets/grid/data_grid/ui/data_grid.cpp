#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/grid/data_grid/ui/data_grid_popup.h"
#include "widgets/grid/data_grid/ui/data_shadow_line.h"
#include "widgets/grid/data_grid/ui/data_state_with_change.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

using N = DataGridStackName;

namespace {
// The sum footer's label box at the footer's left end: as wide as the start-frozen columns, at
// least 45, as high as a row.
class DataSumTotalText : public DataGridPart
{
public:
    DataSumTotalText(DataGridStateManager &stateManager, const DataGridLayoutDelegate &layout, QString text,
                     QWidget *parent)
        : DataGridPart(parent), m_g(stateManager), m_layout(layout), m_text(std::move(text))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSizeF measure(const QSizeF &maxSize) const override
    {
        return QSizeF(std::min(m_layout.sumTotalTextWidth(), maxSize.width()),
                      std::min(m_g.gridState().style().rowHeight, maxSize.height()));
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const DataGridStyleConfig &style = m_g.gridState().style();
        p.fillRect(rect(), style.gridBackgroundColor);
        const QRectF box = QRectF(rect()).adjusted(5, 0, 0, 0);
        drawDataText(p, box, m_text, dataTextFont(style.cellTextStyle), dataTextColor(style.cellTextStyle),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    }

private:
    DataGridStateManager &m_g;
    const DataGridLayoutDelegate &m_layout;
    QString m_text;
};

// Holds the owner's header: it takes the height the header asks for, at most what the layout
// allows, and clips a header that wants more.
class HeaderBox : public DataGridPart
{
public:
    HeaderBox(QWidget *header, QWidget *parent) : DataGridPart(parent), m_header(header)
    {
        header->setParent(this);
        header->show();
    }
    QSizeF measure(const QSizeF &maxSize) const override
    {
        if (!m_header)
            return QSizeF(maxSize.width(), 0);
        const int w = int(maxSize.width());
        // A header that was given a height of its own keeps it (up to the layout's limit).
        const double h = m_header->hasHeightForWidth()
                             ? m_header->heightForWidth(w)
                             : std::max(m_header->sizeHint().height(), m_header->minimumHeight());
        return QSizeF(maxSize.width(), std::clamp(h, 0.0, maxSize.height()));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_header)
            m_header->setGeometry(0, 0, width(), std::max(height(), m_header->minimumHeight()));
    }

private:
    QPointer<QWidget> m_header;
};
} // namespace

// The grid frame's one-pixel border, drawn over the parts so that they may reach the grid's edges.
class DataGrid::Frame : public QWidget
{
public:
    Frame(DataGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const DataGridStyleConfig &style = m_grid->stateManager()->gridState().style();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, style.gridBorderRadius > 0);
        p.setPen(QPen(style.gridBorderColor, 1));
        p.setBrush(Qt::NoBrush);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (style.gridBorderRadius > 0)
            p.drawRoundedRect(r, style.gridBorderRadius, style.gridBorderRadius);
        else
            p.drawRect(r);
    }

private:
    DataGrid *m_grid;
};

// What the grid element watches: the values that decide which parts exist and where they go.
class DataGrid::Watch : public DataStateWithChange
{
public:
    Watch(DataGridStateManager &stateManager, DataGrid &grid) : DataStateWithChange(stateManager), m_grid(grid)
    {
        initState();
    }
    ~Watch() override { dispose(); }
    // Re-read once after the first frame, as the element asks.
    void reread()
    {
        updateState();
        if (isChanged())
            requestRebuild();
    }

protected:
    void updateState() override
    {
        DataGridStateManager &g = stateManager();
        const LayoutState &ls = g.layoutState();
        m_showColumnFilter = update(m_showColumnFilter, ls.showColumnFilter());
        m_showGroups = update(m_showGroups, g.columnGroupState().showColumnGroups());
        m_showFrozen = update(m_showFrozen, ls.showFrozenColumn());
        m_showLoading = update(m_showLoading, ls.showLoading());
        m_leftFrozen = update(m_leftFrozen, ls.hasLeftFrozenColumns());
        m_rightFrozen = update(m_rightFrozen, ls.hasRightFrozenColumns());
        m_bodyLeft = update(m_bodyLeft, ls.bodyLeftOffset());
        m_bodyRight = update(m_bodyRight, ls.bodyRightOffset());
        m_rightFrozenLeft = update(m_rightFrozenLeft, ls.rightFrozenLeftOffset());
    }
    void rebuild() override { m_grid.build(); }

private:
    DataGrid &m_grid;
    bool m_showColumnFilter = false, m_showGroups = false, m_showFrozen = false, m_showLoading = false;
    bool m_leftFrozen = false, m_rightFrozen = false;
    double m_bodyLeft = 0, m_bodyRight = 0, m_rightFrozenLeft = 0;
};

DataGrid::DataGrid(DataGridSettings settings, QWidget *emptyView, QWidget *parent, GridScheduler *scheduler)
    : QWidget(parent), m_focusNode(this), m_emptyView(emptyView)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_element = std::make_unique<DataGridElement>(std::move(settings), &m_focusNode, scheduler);
    m_element->onRefreshGrid = [this] { build(); };
    m_element->start();
    m_layout = std::make_unique<DataGridLayoutDelegate>(*stateManager());
    DataGridStateManager &g = *stateManager();
    g.layoutState().gridOffsetProvider = [this]() -> std::optional<QPointF> {
        if (!isVisible())
            return std::nullopt;
        return QPointF(mapToGlobal(QPoint(0, 0)));
    };
    g.filteringRowState().filterPopupOpener = [this](DataFocusNode *, const DataColumnPtr &column) {
        openDataGridFilterPopup(*stateManager(), this, column);
    };
    if (emptyView)
        emptyView->setParent(this);
    m_frame = new Frame(this);
    build();
    m_watch = std::make_unique<Watch>(g, *this);
    QPointer<DataGrid> self(this);
    this->scheduler().postFrame([self] {
        if (self && self->m_watch)
            self->m_watch->reread();
    });
    connect(&g.layoutState().resizingNotifier(), &DataSignal::fired, this, [this] { layoutParts(); });
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);
}

DataGrid::~DataGrid()
{
    m_disposing = true;
    disconnect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);
    m_watch.reset();
    // The parts read the state manager while they go, so they go before it.
    for (auto &[name, w] : m_parts)
        delete w.data();
    m_parts.clear();
    for (const QPointer<QWidget> &w : m_retired)
        delete w.data();
    delete m_emptyView.data();
    m_element->dispose();
}

GridScheduler &DataGrid::scheduler() const
{
    return stateManager()->scheduler();
}

void DataGrid::setSettings(const DataGridSettings &settings)
{
    m_element->rebuild(settings);
    build();
}

QWidget *DataGrid::part(DataGridStackName name) const
{
    auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second.data();
}

int DataGrid::rebuildCount() const
{
    return m_watch ? m_watch->rebuildCount() : 0;
}

void DataGrid::build()
{
    if (m_disposing)
        return;
    DataGridStateManager &g = *stateManager();
    LayoutState &ls = g.layoutState();
    ls.textDirection = layoutDirection();
    const DataGridStyleConfig &style = g.gridState().style();
    const bool showLeft = ls.showFrozenColumn() && ls.hasLeftFrozenColumns();
    const bool showRight = ls.showFrozenColumn() && ls.hasRightFrozenColumns();
    const bool footer = g.gridState().configuration().enableSumFooter;
    const bool header = m_element->header() != nullptr;

    // Children in paint order: each later one lies over the earlier ones.
    std::vector<std::pair<N, std::function<QWidget *()>>> wanted;
    wanted.emplace_back(N::BodyRows, [&] { return new DataBodyRows(g, m_emptyView, this); });
    wanted.emplace_back(N::BodyColumns, [&] { return new DataBodyColumns(g, this); });
    if (showLeft) {
        wanted.emplace_back(N::LeftFrozenColumns, [&] { return new DataLeftFrozenColumns(g, this); });
        wanted.emplace_back(N::LeftFrozenRows, [&] { return new DataLeftFrozenRows(g, this); });
        wanted.emplace_back(N::LeftFrozenDivider,
                            [&] { return new DataShadowLine(Qt::Vertical, false, style.borderColor, false, this); });
    }
    if (showRight) {
        wanted.emplace_back(N::RightFrozenColumns, [&] { return new DataRightFrozenColumns(g, this); });
        wanted.emplace_back(N::RightFrozenRows, [&] { return new DataRightFrozenRows(g, this); });
        wanted.emplace_back(N::RightFrozenDivider,
                            [&] { return new DataShadowLine(Qt::Vertical, true, style.gridBorderColor, false, this); });
    }
    wanted.emplace_back(N::ColumnRowDivider,
                        [&] { return new DataShadowLine(Qt::Horizontal, false, style.gridBorderColor, false, this); });
    if (header) {
        wanted.emplace_back(N::HeaderDivider, [&] {
            return new DataShadowLine(Qt::Horizontal, false, style.gridBorderColor, false, this);
        });
        wanted.emplace_back(N::Header, [&] { return new HeaderBox(m_element->header(), this); });
    }
    if (footer) {
        wanted.emplace_back(N::Footer, [&] { return new DataSumFooter(g, *m_layout, this); });
        wanted.emplace_back(N::SumTotalText,
                            [&] { return new DataSumTotalText(g, *m_layout, m_element->sumTotalText(), this); });
        wanted.emplace_back(N::FooterDivider, [&] {
            return new DataShadowLine(Qt::Horizontal, true, style.gridBorderColor, false, this);
        });
    }

    // Parts that stay keep their state (scroll controllers, built rows, open editors).
    std::map<N, QPointer<QWidget>> next;
    for (auto &[name, make] : wanted) {
        auto it = m_parts.find(name);
        QWidget *w = it != m_parts.end() && it->second ? it->second.data() : make();
        // A new configuration may bring new colours.
        if (auto *line = dynamic_cast<DataShadowLine *>(w))
            line->setColor(name == N::LeftFrozenDivider ? style.borderColor : style.gridBorderColor);
        next[name] = w;
        if (it != m_parts.end())
            m_parts.erase(it);
    }
    // A part may be going away inside its own event handler (the body's close-filter button):
    // it is hidden now and deleted once control is back in the event loop.
    for (auto &[name, w] : m_parts) {
        if (!w)
            continue;
        retireWidget(w);
        m_retired.push_back(w);
    }
    m_parts = std::move(next);
    for (auto &[name, make] : wanted) {
        if (QWidget *w = m_parts[name]) {
            w->raise();
            w->show();
        }
    }
    m_frame->raise();
    layoutParts();
}

void DataGrid::layoutParts()
{
    // Laid out only at its real size: a layout at the size of a widget not yet shown would decide
    // that the frozen columns do not fit, and they would stay unfrozen for good.
    if (m_disposing || !isVisible())
        return;
    DataGridStateManager &g = *stateManager();
    g.layoutState().textDirection = layoutDirection();
    std::map<N, DataGridLayoutDelegate::Measure> measures;
    for (auto &[name, w] : m_parts) {
        if (!w)
            continue;
        if (auto *part = dynamic_cast<DataGridPart *>(w.data())) {
            measures[name] = [part](const QSizeF &max, bool) { return part->measure(max); };
        }
    }
    m_rects = m_layout->layout(QSizeF(size()), measures);
    for (auto &[name, w] : m_parts) {
        if (!w)
            continue;
        auto it = m_rects.find(name);
        if (it == m_rects.end()) {
            w->setGeometry(QRect());
            continue;
        }
        const QRectF &r = it->second;
        const QRect target(QPoint(qRound(r.left()), qRound(r.top())), QPoint(qRound(r.right()), qRound(r.bottom())));
        w->setGeometry(target.adjusted(0, 0, -1, -1));
        if (auto *part = dynamic_cast<DataGridPart *>(w.data()))
            part->relayout();
    }
    m_frame->setGeometry(rect());
}

bool DataGrid::event(QEvent *event)
{
    // Tab moves the grid's current cell instead of the focus between widgets.
    if (QKeyEvent *tab = tabKeyPress(event)) {
        keyPressEvent(tab);
        return true;
    }
    return QWidget::event(event);
}

bool DataGrid::handleKey(QKeyEvent *event)
{
    DataGridKeyManager *keys = m_element->keyManager();
    if (!keys)
        return false;
    return keys->handleFocusKey(dataKeyEventOf(event, &m_focusNode));
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    event->setAccepted(handleKey(event));
}

void DataGrid::keyReleaseEvent(QKeyEvent *event)
{
    event->setAccepted(handleKey(event));
}

void DataGrid::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutParts();
}

void DataGrid::paintEvent(QPaintEvent *)
{
    const DataGridStyleConfig &style = stateManager()->gridState().style();
    QPainter p(this);
    p.fillRect(rect(), style.gridBackgroundColor.isValid() ? style.gridBackgroundColor : palette().base().color());
}

void DataGrid::changeEvent(QEvent *event)
{
    // The parts list their columns in the new direction once they hear of it.
    if (event->type() == QEvent::LayoutDirectionChange && !m_disposing) {
        stateManager()->layoutState().textDirection = layoutDirection();
        stateManager()->notifyListeners();
        build();
    }
    QWidget::changeEvent(event);
}

void DataGrid::onFocusChanged(QWidget *, QWidget *now)
{
    // The grid keeps the focus while the keyboard focus is on it or inside it (an inline editor);
    // only a move into or out of the grid counts.
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == m_hasFocus)
        return;
    m_hasFocus = inside;
    stateManager()->focusState().setKeepFocus(inside);
}
