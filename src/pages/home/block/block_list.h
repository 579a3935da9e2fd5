#pragma once

#include "entity/base/block_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// At most this many blocks are shown on a home.
constexpr int kMaxHomeBlocks = 10;

// Which layouts show a block kind; in the other one its place is an empty space.
enum class BlockLayouts
{
    Both,
    DesktopOnly,
    PhoneOnly
};

struct BlockKind;
// Makes the widget of a block of a kind. A block that loads data is a HomeBlockState; blocks that
// only guide or link are plain widgets, which a host's refresh passes over.
using BlockMaker = QWidget *(*)(const BlockKind &kind, const BlockData &block);

// One kind of dashboard block, by the "id" the server lists it under.
struct BlockKind
{
    qint64 id = 0;
    QString className;
    BlockLayouts layouts = BlockLayouts::Both;
    BlockMaker make = nullptr;
};

// Every known kind, in id order: the one table of block ids and their makers.
const QList<BlockKind> &blockKinds();
// The kind of id when the current layout shows it.
std::optional<BlockKind> shownBlockKind(qint64 id);

// One entry of a host's block list: the widget shown (the host takes ownership) and its key.
struct BlockItem
{
    QWidget *widget = nullptr;
    HomeBlockKey blockKey;
};

// The widgets of blocks, already in display order, each with a new key, which every block widget
// carries. On the desktop a block with "state" 2 gets no entry; a kind the layout does not show,
// an unknown id and a block without id give an empty space of no size, whose key no block holds.
// Makes no request.
QList<BlockItem> buildBlockList(const QList<BlockData> &blocks);

// The order of the hosts, the desktop block column and the phone home page alike: ascending
// "sort_id"; a block without one comes after every block with one.
bool blockSortsBefore(const BlockData &a, const BlockData &b);
// The blocks a host shows: those with a "sort_id", in that order (equal numbers keep the list's
// order), at most kMaxHomeBlocks of them, however many the server lists.
QList<BlockData> shownBlocks(const QList<BlockData> &blocks);
// A host's pass over its list: every entry whose key holds a block state still there loads;
// empty spaces and blocks without a state are passed over. Nothing is awaited: each block
// redraws itself when its data is in.
void loadBlockStates(const QList<BlockItem> &items);


// Saves the chooser's answer as the user's blocks: their ids in the answer's order. More than
// kMaxHomeBlocks are refused with a toast and nothing is sent (false); a failed save is told by
// the client, and either way the host loads the list the server holds again.
QCoro::Task<bool> saveChosenBlocks(QList<BlockData> chosen);
