/*
 * Builds the home tab's help strip once, in the constructor: it copies the matching topics from
 * Firm::helpList, lays out the header and, if there are topics, a row with one panel for each.
 * topicPanel turns a topic into a HomeCard whose press opens the topic's video. Colours and
 * translated texts are read while the widgets are made, so a later change of theme, language or
 * help list does not reach an existing strip.
 */
#include "forms/home/help_widget.h"

#include "forms/home/home_card.h"
#include "model/firm.h"
#include "util/language.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/media_picker.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kDesktopMark = QStringLiteral("电脑端");
const QString kTitleMark = QStringLiteral("┋");
constexpr int kRowHeight = 80;
constexpr int kTopicGap = 10;
constexpr int kThumbSize = 40;
constexpr int kThumbRadius = 5;
constexpr qreal kThumbOpacity = 0.8;
constexpr int kPlayGlyph = 59201;

// The colours of the help strip, chosen for the theme in force.
struct HelpStyle
{
    // current() fills these fields by position, so their order must match its initialiser list.
    QColor title;
    QColor text;
    QColor panel;
    QColor moreFill;
    QColor circle;

    static HelpStyle current()
    {
        const ThemeData &theme = currentTheme();
        return {theme.components.textColor, QColor::fromRgba(0xFF999999), theme.general.card,
                theme.dark ? QColor::fromRgba(0xFF3A3A3A) : QColor::fromRgba(0xFFF0F0F0),
                theme.dark ? QColor::fromRgba(0xFF555555) : QColor::fromRgba(0xFF333333)};
    }
};

} // namespace

HelpWidget::HelpWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("helpStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Topics come from the first entry of the help list and keep its order; a title without the
    // desktop mark is passed over, and an empty list leaves m_topics empty.
    if (!Firm::helpList.isEmpty())
        for (const HelpDataItems &item : Firm::helpList.first().items.get())
            if (item.title.contains(kDesktopMark))
                m_topics.append(item);

    const HelpStyle s = HelpStyle::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *title = plainLabel(tt(QStringLiteral("帮助中心")), 15, s.title, QFont::Bold);
    title->setObjectName(QStringLiteral("helpTitle"));
    header->addWidget(title);
    header->addStretch();
    ExIconButton::Params more;
    more.text = buttonLabel(tt(QStringLiteral("更多")), TextStyle{12, QFont::Normal, s.text});
    more.backgroundColor = s.moreFill;
    more.padding = QMargins(8, 1, 8, 1);
    more.borderRadius = CornerRadii::all(10);
    more.onPressed = [] {
        if (QWidget *page = Routes::inst().buildNamed(QStringLiteral("HelpCenterPage")))
            Routes::inst().to(page); // not awaited: the window answers nothing the strip needs
    };
    auto *moreButton = new ExIconButton(more);
    moreButton->setObjectName(QStringLiteral("helpMore"));
    header->addWidget(moreButton);
    column->addLayout(header);

    // Without topics the row is not made at all, so the strip shrinks to its header instead of
    // holding 80 empty pixels.
    if (!m_topics.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("helpTopics"));
        row->setFixedHeight(kRowHeight);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(kTopicGap);
        // Equal stretch shares the row evenly as far as minimum widths allow: three topics in 500
        // pixels get (500 - 2 * 10) / 3 = 160 each.
        for (const HelpDataItems &topic : std::as_const(m_topics))
            rowLayout->addWidget(topicPanel(topic), 1);
        column->addWidget(row);
    }
}

HelpWidget::~HelpWidget() = default;

QWidget *HelpWidget::topicPanel(const HelpDataItems &topic) const
{
    const HelpStyle s = HelpStyle::current();
    // Copied so that the press handler owns the name; the topic reference need not outlive this
    // call.
    const QString video = topic.video;
    auto *panel = new HomeCard(s.panel, [video] { MediaPicker::openHttpUrl(QStringLiteral("sys/help/") + video); });
    panel->setObjectName(QStringLiteral("helpTopic%1").arg(topic.id.get()));

    QWidget *image = helpThumbnail(topic, kThumbSize, kThumbRadius, kThumbOpacity);

    SuperRichText::Options text;
    text.style = RichTextStyle{11, QFont::Normal, s.text};
    text.maxLines = 3;
    text.overflow = TextOverflow::Ellipsis;
    // The description is a translation looked up by topic id, for example help-7 for topic 7.
    const QString description = Language::trans(QStringLiteral("help-%1").arg(topic.id.get()));
    auto *caption =
        new SuperRichText({MarkerText(kTitleMark, RichTextStyle{13, QFont::Bold, s.title})},
                          kTitleMark + Language::trans(topic.title) + kTitleMark + u'\n' + description, text);
    caption->setObjectName(QStringLiteral("helpCaption"));

    // The play button gets no handler of its own; a press on it is meant for the panel.
    ExIconButton::Params play;
    play.icon = kPlayGlyph;
    play.iconSize = 16;
    play.iconColor = Qt::white;
    play.backgroundColor = s.circle;
    play.borderRadius = CornerRadii::all(14);
    play.width = 22;
    play.height = 22;
    auto *icon = new ExIconButton(play);

    // The layout makes image, caption and icon children of the panel, so it must be filled before
    // the loop below, which finds them through findChildren, nested widgets included.
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(image, 0, Qt::AlignVCenter);
    layout->addWidget(caption, 1);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    // The parts pass presses on to the panel.
    for (QWidget *child : panel->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}
