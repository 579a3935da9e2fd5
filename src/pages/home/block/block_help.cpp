/*
 * Shows a few learning videos from the help list as pressable rows, followed by a button to the
 * help centre. Loading turns the first group of the list into entries and adds one with empty
 * texts; rebuild then makes one widget for each entry and takes the empty title as the sign for
 * the button. The entries are therefore the only state behind the card, and they have to be set
 * before it is rebuilt.
 */
#include "pages/home/block/block_help.h"

#include "model/common_model.h"
#include "pages/help/help_video_page.h"
#include "pages/home/block/block_parts.h"
#include "util/language.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Used both as the mark handed to MarkerText and as the characters put round the title in
// videoRow; the two have to be the same for the title to get its own style.
const QString kTitleMark = QStringLiteral("┋");
constexpr int kThumbWidth = 70;
constexpr int kThumbRadius = 5;
constexpr int kRowGap = 10;
constexpr double kMoreSize = 12;
constexpr double kTextSize = 11;
constexpr double kTitleSize = 13;
constexpr double kGlyphSize = 20;
constexpr int kBadgeSize = 32;
constexpr QRgb kBadgeFill = 0x42000000; // black at 26 %

// Builds a row of thumbnail, caption and play badge, in which the row itself is what gets pressed.
// Title and description are translated here, so a row keeps its language until it is rebuilt.
QWidget *videoRow(const HelpDataItems &item)
{
    const QString title = Language::trans(item.title);
    // Title and address are copied for the press handler, which outlives the entry reference it
    // was built from.
    const QString video = item.video;
    auto *row = new ClickArea([video, title] {
        Routes::inst().to<HelpVideoPage>({.video = video, .title = title}); // not awaited
    });
    row->setObjectName(QStringLiteral("helpRow%1").arg(item.id.get()));

    QWidget *image = helpThumbnail(item, kThumbWidth, kThumbRadius);

    const ThemeData &theme = currentTheme();
    SuperRichText::Options text;
    text.style = RichTextStyle{kTextSize, QFont::Normal, QColor::fromRgba(BlockParts::kGrey)};
    // The description is not taken from the entry but looked up by its id: entry 7 uses the key
    // "help-7".
    const QString description = Language::trans(QStringLiteral("help-%1").arg(item.id.get()));
    // The marked title is bold in the theme's text colour; the description, on a new line outside
    // the marks, keeps the small grey base style.
    auto *caption =
        new SuperRichText({MarkerText(kTitleMark, RichTextStyle{kTitleSize, QFont::Bold, theme.components.textColor})},
                          kTitleMark + title + kTitleMark + u'\n' + description, text);
    caption->setObjectName(QStringLiteral("helpCaption"));

    // The badge is given no press action of its own: it is only a picture, and the row opens the
    // video.
    ExIconButton::Params play;
    play.icon = BlockHelp::kPlayGlyph;
    play.iconSize = kGlyphSize;
    play.iconColor = theme.general.highlight;
    play.backgroundColor = QColor::fromRgba(kBadgeFill);
    // Half the side length as radius, 16 for a side of 32, makes the square badge a circle.
    play.borderRadius = CornerRadii::all(kBadgeSize / 2.0);
    play.padding = QMargins();
    play.iconPadding = QMargins();
    play.width = kBadgeSize;
    play.height = kBadgeSize;
    auto *badge = new ExIconButton(play);
    badge->setObjectName(QStringLiteral("helpPlay"));

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(kRowGap);
    layout->addWidget(image, 0, Qt::AlignVCenter);
    layout->addWidget(caption, 1, Qt::AlignVCenter);
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    // The parts pass presses on to the row.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

// The holder lets the button stay at its own size in the middle while the column gives the full
// width. Unlike a video row, it leaves the button open to the mouse, as the button handles the
// press.
QWidget *moreButton()
{
    auto *more = BlockParts::linkButton(tt(QStringLiteral("更多")), kMoreSize, QColor::fromRgba(BlockParts::kGrey), [] {
        Routes::inst().toNamed(QStringLiteral("HelpCenterPage")); // not awaited
    });
    more->setObjectName(QStringLiteral("helpMore"));
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addWidget(more, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

// The card is left empty here; rows and button first appear when a list has been loaded.
BlockHelp::BlockHelp(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock104"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // as high as its content
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin, 0);
    column->setSpacing(5);
    column->addWidget(BlockParts::title(tt(QStringLiteral("学习视频"))));
    m_card = new BlockParts::BlockCard;
    m_card->setObjectName(QStringLiteral("helpCard"));
    column->addWidget(m_card);
}

QCoro::Task<void> BlockHelp::loadData()
{
    co_await loadHelpList();
}

QCoro::Task<void> BlockHelp::loadHelpList()
{
    // The block may be deleted during the wait, so the guard is tested before any member is
    // touched.
    QPointer<BlockHelp> self(this);
    const QList<HelpData> groups = co_await CommonModel::getHelpList();
    if (!self || groups.isEmpty())
        co_return;
    // The count is limited to the size of the list because first() must not be asked for more than
    // there is. Five videos give three rows and the button, two give two and the button, and an
    // empty first group gives the button alone.
    QList<HelpDataItems> entries =
        groups.first().items.get().first(std::min<qsizetype>(kShownVideos, groups.first().items.get().size()));
    entries.append(HelpDataItems{}); // every text empty: the "更多" button
    m_entries = std::move(entries);
    rebuild();
}

void BlockHelp::rebuild()
{
    // The entries go after the press that may have led here.
    QVBoxLayout *column = m_card->column();
    // takeAt hands the layout item over, so it is deleted here, while its widget is a separate
    // object. Hiding the widget at once keeps old rows from showing beside the new ones until the
    // deferred deletion runs.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const HelpDataItems &item : std::as_const(m_entries))
        column->addWidget(item.title.isEmpty() ? moreButton() : videoRow(item));
}
