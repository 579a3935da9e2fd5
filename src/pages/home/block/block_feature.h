#pragma once

#include "pages/home/block/home_block_state.h"

#include <QString>

class ExVideoPlayer;
class QStackedLayout;
namespace BlockParts {
class BlockCard;
}

// The product's feature video behind its cover picture. On the desktop a tap opens the video in
// the system browser; in the phone layout the card plays it in place, and keeps playing it while
// the block lives. The cover follows light and dark mode ("refreshHomePage").
class BlockFeature : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kPlayGlyph = 0xE741;

    explicit BlockFeature(QWidget *parent = nullptr);
    ~BlockFeature() override;

    QCoro::Task<void> loadData() override;

    // The video's address on the current area's web host; empty when the deployment names no video.
    static QString videoUrl();
    // The shipped cover picture for the mode in force.
    static QString coverAsset(bool dark);

    bool playing() const { return m_playing; }
    // The player of the video, made with the block and shown once playing.
    ExVideoPlayer *player() const { return m_player; }
    // What a tap on the card does.
    void play();

private:
    void redraw();

    bool m_playing = false;
    BlockParts::BlockCard *m_card = nullptr;
    QWidget *m_cover = nullptr;
    ExVideoPlayer *m_player = nullptr;
};
