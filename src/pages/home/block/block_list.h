#pragma once

#include "entity/base/block_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// Which layouts show a block kind; in the other one its place is an empty space.
enum class BlockLayouts
{
    Both,
    DesktopOnly,
    PhoneOnly
};

// One kind of dashboard block, by the "id" the server lists it under.
struct BlockKind
{
    qint64 id = 0;
    QString className;
    BlockLayouts layouts = BlockLayouts::Both;
    // Blocks that only guide or link load nothing; a host's refresh passes over them.
    bool loadsData = true;
};

// Every known kind, in id order.
const QList<BlockKind> &blockKinds();
// The kind of id when the current layout shows it.
std::optional<BlockKind> shownBlockKind(qint64 id);

// The card every block is drawn in: its title over its body.
class HomeBlockFrame : public QWidget
{
    Q_OBJECT
public:
    explicit HomeBlockFrame(const QString &title, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
};

// A block of a kind that loads data. It shows the frame alone, and its load is the frame's own:
// it redraws and remembers that its host asked.
class FrameBlock : public HomeBlockState
{
    Q_OBJECT
public:
    FrameBlock(const BlockKind &kind, const QString &title, QWidget *parent = nullptr);
    const BlockKind &kind() const { return m_kind; }
    HomeBlockFrame *frame() const { return m_frame; }
    // How often the host asked the block to load.
    int loadCount() const { return m_loads; }

    QCoro::Task<void> loadData() override;

private:
    BlockKind m_kind;
    HomeBlockFrame *m_frame = nullptr;
    int m_loads = 0;
};

// One entry of a host's block list: the widget shown (the host takes ownership) and its key.
struct BlockItem
{
    QWidget *widget = nullptr;
    HomeBlockKey blockKey;
};

// The widgets of blocks, already in display order, each with a new key. On the desktop a block
// with "state" 2 gets no entry; a kind the layout does not show, an unknown id and a block without
// id give an empty space of no size. Makes no request.
QList<BlockItem> buildBlockList(const QList<BlockData> &blocks);
