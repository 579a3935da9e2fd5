#pragma once

#include "entity/other/help_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>

namespace BlockParts {
class BlockCard;
}

// The first learning videos of the help list, each opening its video, and the way into the help
// centre.
class BlockHelp : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kShownVideos = 3;
    static constexpr int kPlayGlyph = 0xE741;

    explicit BlockHelp(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
    // Takes the first videos of the first group, and the "更多" entry after them; an empty or
    // failed list leaves the block as it was.
    QCoro::Task<void> loadHelpList();

    // The entries shown in order; the last, without a title, is the "更多" button.
    const QList<HelpDataItems> &entries() const { return m_entries; }

private:
    void rebuild();

    QList<HelpDataItems> m_entries;
    BlockParts::BlockCard *m_card = nullptr;
};
