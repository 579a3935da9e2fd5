#pragma once

#include <QBoxLayout>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

// A small declarative way to write a widget tree as a tree:
//
//     Column{ Row{ label, edit }, Stretch{} }.attachTo(this);
//
// Boxes start with no margins and no spacing, so the gaps written in the tree are the only gaps.
namespace Layouting {

class Box;

// Extra room that takes a share of the free space (QBoxLayout::addStretch).
struct Stretch
{
    int factor = 1;
};

// A fixed gap along the box's direction.
struct Space
{
    int size = 0;
};

// The gap between every two entries of the box it is written in.
struct Spacing
{
    int size = 0;
};

// The inner margins of the box it is written in.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One entry of a box: a widget, a nested box or layout, or one of the markers above.
class LayoutItem
{
public:
    LayoutItem(QWidget *widget);
    LayoutItem(QLayout *layout);
    LayoutItem(const Box &box);
    LayoutItem(Stretch stretch);
    LayoutItem(Space space);
    LayoutItem(Spacing spacing);
    LayoutItem(Margins margins);

    void applyTo(QBoxLayout &box) const { m_apply(box); }

private:
    friend LayoutItem flex(int factor, QWidget *widget);
    friend LayoutItem align(Qt::Alignment alignment, QWidget *widget);
    explicit LayoutItem(std::function<void(QBoxLayout &)> apply) : m_apply(std::move(apply)) {}

    std::function<void(QBoxLayout &)> m_apply;
};

// A widget that takes `factor` shares of the free space.
LayoutItem flex(int factor, QWidget *widget);
// A widget placed inside its cell with the given alignment (it keeps its own size).
LayoutItem align(Qt::Alignment alignment, QWidget *widget);

class Box
{
public:
    // A new layout holding the entries; the caller installs or nests it.
    QBoxLayout *build() const;
    // Installs the layout on `widget` (which must not have one yet).
    void attachTo(QWidget *widget) const;
    // A new plain widget carrying the layout.
    QWidget *emerge(QWidget *parent = nullptr) const;

protected:
    Box(QBoxLayout::Direction direction, std::initializer_list<LayoutItem> items)
        : m_direction(direction), m_items(items)
    {
    }

private:
    QBoxLayout::Direction m_direction;
    std::vector<LayoutItem> m_items;
};

class Column : public Box
{
public:
    Column(std::initializer_list<LayoutItem> items) : Box(QBoxLayout::TopToBottom, items) {}
};

class Row : public Box
{
public:
    Row(std::initializer_list<LayoutItem> items) : Box(QBoxLayout::LeftToRight, items) {}
};

} // namespace Layouting
