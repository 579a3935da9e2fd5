/*
 * Shows one video over the whole page, with a close button floating above it. The player sits in
 * the root column, while the button belongs to no layout and is placed by hand, both when the
 * frame is built and on every resize. Player and button are made with the first frame and reused
 * by later ones.
 */
#include "pages/help/help_video_page.h"

#include "network/server_area.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/ex_video_player.h"

#include <QVBoxLayout>

namespace {
constexpr int kCloseGlyph = 0xE620;
const QColor kCloseColor = QColor::fromRgba(0xFFEEA300);
} // namespace

Result<HelpVideoPage::Args> HelpVideoPage::Args::fromVariant(const QVariant &arguments)
{
    // An argument that can't be read as a map gives an empty one, so it ends in the same error as
    // a missing name.
    const QVariantMap map = arguments.toMap();
    const QString video = map.value(QStringLiteral("video")).toString();
    if (video.isEmpty())
        return makeError(QStringLiteral("no help video named"));
    return Args{video, map.value(QStringLiteral("title")).toString()};
}

HelpVideoPage::HelpVideoPage(const Args &args, QWidget *parent) : ScreenState(parent), m_args(args)
{
    setObjectName(QStringLiteral("helpVideoPage"));
    backgroundColor = Qt::black;
}

QString HelpVideoPage::videoUrl(const QString &video)
{
    return ServerArea::currArea().picRoot() + QStringLiteral("/sys/help/") + video;
}

void HelpVideoPage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    if (!again) {
        m_player = new ExVideoPlayer(videoUrl(m_args.video), this);
        ExIconButton::Params p;
        p.icon = kCloseGlyph;
        p.iconSize = 30;
        p.iconColor = kCloseColor;
        p.padding = QMargins(5, 5, 5, 5);
        p.onPressed = [] { Routes::inst().back(); };
        m_close = new ExIconButton(p, this);
        m_close->setObjectName(QStringLiteral("helpVideoClose"));
    }
    root->addWidget(m_player, 1);
    m_close->adjustSize();
    m_close->move(width() - m_close->width(), 0);
    // The button and the player overlap, so the button must be brought to the front after the
    // player is in the column.
    m_close->raise();
    m_close->show();
}

void HelpVideoPage::resizeEvent(QResizeEvent *e)
{
    ScreenState::resizeEvent(e);
    // A resize can arrive before the first frame has made the button.
    if (m_close)
        m_close->move(width() - m_close->width(), 0);
}
