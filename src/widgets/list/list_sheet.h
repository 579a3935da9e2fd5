#pragma once

#include "util/enums.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class MousePanScrollView;
class SheetBox;

struct ListSheetArgs
{
    std::optional<QColor> backColor;             // none: the theme's card colour
    std::function<QWidget *(int index)> builder; // none: an empty item
    std::optional<QList<QWidget *>> children;    // fixed content instead of builder and itemCount
    bool clickRet = true;                        // an item tap closes the sheet with its index
    int itemCount = 0;
    std::optional<double> maxHeight; // none: the window's height
    double offsetHeight = 0;         // the page header left uncovered at the top
    std::function<void()> onAdd;     // an add button under the sheet (phone layout)
    QMargins padding{0, 10, 0, 10};
    std::optional<int> scrollToIndex;
    QWidget *titleWidget = nullptr; // above the list at the bottom, under it at the top
};

// A short list of choices on the bottom edge, or hanging from under a page header at the top; completes with the tapped
// item's index, none when closed without a choice (the dimmed area, the strip over the page header, or beside the
// desktop panel).
QCoro::Task<std::optional<int>> showListSheet(SheetPosition position, ListSheetArgs args = {});

// The list sheet's page over the root window. In the phone layout the barrier pieces (the dimmed
// area and the transparent strip over the header) lie under the sheet box, and the add button
// along the bottom edge over both; in the desktop layout the box stands centred and every press
// that no item takes closes the sheet.
class ShowListWidget : public QWidget
{
    Q_OBJECT

public:
    ShowListWidget(SheetPosition position, ListSheetArgs args, QWidget *parent = nullptr);

    SheetBox *box() const { return m_box; }
    MousePanScrollView *list() const { return m_list; }
    // The built items, in order (none with fixed children).
    const QList<QWidget *> &items() const { return m_items; }
    // The offset of the box from its edge.
    int offset() const { return m_offset; }
    // The box's height limit.
    int heightLimit() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void close(std::optional<int> index);
    void bringIntoView();

    SheetPosition m_position;
    ListSheetArgs m_args;
    int m_offset = 0;
    SheetBox *m_box = nullptr;
    MousePanScrollView *m_list = nullptr;
    QWidget *m_dim = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_add = nullptr;
    QList<QWidget *> m_items;
    bool m_scrolled = false;
};
