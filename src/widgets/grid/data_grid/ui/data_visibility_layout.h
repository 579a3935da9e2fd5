#pragma once

#include <QString>
#include <Qt>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Where a horizontal scroll area stands, as the lazy layouts read it.
struct DataVisibilityWindow
{
    // The scroll offset in pixels from the scroll's start edge.
    std::function<double()> offset;
    // The visible width once the scroll area knows it.
    std::function<std::optional<double>()> viewportDimension;
    // The scroll area's own largest offset once it knows its content.
    std::function<std::optional<double>()> maxScrollExtent;
};

// One possible child of a lazy layout: a column title, a column group block or a row's cell.
struct DataVisibilityChild
{
    // Stays equal while the child is the same child: a column's field, a group pair's key.
    QString id;
    double width = 0;
    // Where the child starts inside its part, counted from the scroll's start edge.
    double startPosition = 0;
    // Built even when outside the window (the current cell).
    bool keepAlive = false;
};

// A horizontal layout that builds only the children meeting the visible window of a scroll area,
// plus those that ask to stay built. Built children keep their identity (found by id) as long as
// they stay built; scrolling within what is built costs a few comparisons and builds nothing.
//
// The layout owns the built parts; the host paints and places them (by id, skipping absent ones).
template <class Part> class DataVisibilityLayout
{
public:
    using Factory = std::function<std::unique_ptr<Part>(const DataVisibilityChild &child, int index)>;
    struct Built
    {
        QString id;
        int index = 0;
        std::unique_ptr<Part> part;
    };

    DataVisibilityLayout(DataVisibilityWindow window, double initialViewportDimension, Factory factory)
        : m_window(std::move(window)), m_initialViewport(initialViewportDimension), m_factory(std::move(factory))
    {
    }

    // The first pass: builds every child the rule picks.
    void mount(std::vector<DataVisibilityChild> children, Qt::LayoutDirection direction)
    {
        m_children = std::move(children);
        m_direction = direction;
        reconcile();
    }
    // The parent's rebuild with new children (or a new direction): kept children stay, children no
    // longer picked go, new ones are built.
    void update(std::vector<DataVisibilityChild> children, Qt::LayoutDirection direction)
    {
        m_children = std::move(children);
        m_direction = direction;
        reconcile();
    }
    // The scroll area moved or the grid asked its horizontal members to re-check. Rebuilds only
    // when the built range no longer covers the window or the scroll extent changed; answers
    // whether it rebuilt.
    bool scrollListener()
    {
        const double first = visibleFirst(), last = visibleLast();
        const bool covered = m_firstStart <= first && first <= m_firstEnd && m_lastStart <= last && last <= m_lastEnd;
        const double extent = maxScrollExtent();
        const std::optional<double> own = m_window.maxScrollExtent ? m_window.maxScrollExtent() : std::nullopt;
        const bool sameExtent = m_rememberedExtent == extent && own && *own == extent;
        if (covered && sameExtent)
            return false;
        m_rememberedExtent = extent;
        performRebuild();
        return true;
    }
    // The rebuild after a scroll: like update, then children that left the window (by their own
    // start position) and do not ask to stay go.
    void performRebuild()
    {
        ++m_rebuilds;
        reconcile();
    }

    // Children meeting the window, or staying, in visual order.
    const std::vector<Built> &built() const { return m_built; }
    Part *find(const QString &id) const
    {
        for (const Built &b : m_built) {
            if (b.id == id)
                return b.part.get();
        }
        return nullptr;
    }
    const std::vector<DataVisibilityChild> &children() const { return m_children; }
    int rebuildCount() const { return m_rebuilds; }
    // Forgets what was built, as when the host goes away.
    void clear() { m_built.clear(); }

    double visibleFirst() const { return m_window.offset ? m_window.offset() : 0; }
    double contentSize() const
    {
        if (m_window.viewportDimension) {
            if (auto v = m_window.viewportDimension())
                return *v;
        }
        return m_initialViewport;
    }
    double visibleLast() const { return visibleFirst() + contentSize(); }
    // The end of the last child in visual order; 0 without children.
    double maxSize() const
    {
        if (m_children.empty())
            return 0;
        const DataVisibilityChild &c = m_direction == Qt::LeftToRight ? m_children.back() : m_children.front();
        return c.startPosition + c.width;
    }
    double maxScrollExtent() const { return maxSize() - contentSize(); }

private:
    // Walks the children in visual order and answers which the rule builds.
    template <class F> void walk(F &&onBuilt)
    {
        const double first = visibleFirst(), last = visibleLast();
        double x = 0;
        bool firstPending = true;
        const int n = int(m_children.size());
        for (int v = 0; v < n; ++v) {
            const int i = m_direction == Qt::LeftToRight ? v : n - 1 - v;
            const DataVisibilityChild &c = m_children[size_t(i)];
            const double s = x, e = x + c.width;
            x = e;
            if (!(c.keepAlive || (s <= last && first <= e)))
                continue;
            if (firstPending) {
                m_firstStart = s;
                m_firstEnd = e;
                firstPending = false;
            }
            m_lastStart = s;
            m_lastEnd = e;
            onBuilt(c, i);
        }
        if (firstPending)
            m_firstStart = m_firstEnd = m_lastStart = m_lastEnd = 0;
    }

    // Kept children move over by id; a child the rule no longer picks (it left the window and does
    // not ask to stay) is dropped once the new list holds the kept ones.
    void reconcile()
    {
        std::vector<Built> next;
        next.reserve(m_built.size() + 2);
        walk([&](const DataVisibilityChild &c, int index) {
            auto it = std::find_if(m_built.begin(), m_built.end(), [&](const Built &b) { return b.id == c.id; });
            if (it != m_built.end() && it->part) {
                it->index = index;
                next.push_back(std::move(*it));
                return;
            }
            next.push_back(Built{c.id, index, m_factory ? m_factory(c, index) : nullptr});
        });
        m_built = std::move(next);
    }

    DataVisibilityWindow m_window;
    double m_initialViewport;
    Factory m_factory;
    std::vector<DataVisibilityChild> m_children;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    std::vector<Built> m_built;
    double m_rememberedExtent = 0;
    double m_firstStart = 0, m_firstEnd = 0, m_lastStart = 0, m_lastEnd = 0;
    int m_rebuilds = 0;
};
