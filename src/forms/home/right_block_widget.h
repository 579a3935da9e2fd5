#pragma once

#include "pages/home/block/block_list.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class MousePanScrollView;
class MouseResizeWidget;
class QStackedWidget;
class QVBoxLayout;

// The resizable column of dashboard blocks on the right of the home tab. Its width is remembered
// under "mainFormRightWidth"; a column of at most 200 shows "...", one of at most 20 nothing. The
// blocks load their data only when the column refreshes them.
class RightBlockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RightBlockWidget(QWidget *parent = nullptr);
    ~RightBlockWidget() override;

    static constexpr double kDefaultWidth = 340;

    double columnWidth() const { return m_width; }
    const QList<BlockItem> &blocks() const { return m_blocks; }
    MousePanScrollView *blockView() const { return m_view; }
    MouseResizeWidget *resizeHandle() const { return m_handle; }

    // Loads the block list and rebuilds the blocks, then refreshes them; a column narrower than
    // 10 fetches nothing.
    QCoro::Task<void> loadHomeBlock();
    // Scrolls to the top and asks every built block to load its data.
    void refreshBlock();

private:
    QCoro::Task<void> chooseBlocks();
    void resizeBy(double dx);
    void applyWidth();

    double m_width = kDefaultWidth;
    QList<BlockItem> m_blocks;
    MouseResizeWidget *m_handle = nullptr;
    QStackedWidget *m_pages = nullptr;
    MousePanScrollView *m_view = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};
