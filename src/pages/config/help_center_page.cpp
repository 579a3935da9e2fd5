#include "pages/config/help_center_page.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/language.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/text_editor.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The search field's text and the marked keyword.
const QColor kOrange = QColor::fromRgba(0xFFEEA300);
constexpr int kSearchHeight = 35;
constexpr int kThumbSize = 36;
constexpr int kThumbRadius = 5;
constexpr qreal kThumbOpacity = 0.8;
constexpr double kTitleSize = 13;
constexpr double kDescriptionSize = 11;
constexpr double kPlaySize = 26;
constexpr int kPlayGlyph = 0xE039;
// The server's names of the groups that explain one layout.
const QString kPhoneGroup = QStringLiteral("手机端");
const QString kDesktopGroup = QStringLiteral("电脑端");

QString sourceName(const HelpData &group)
{
    return group.sourceTypeName.isEmpty() ? group.typeName.get() : group.sourceTypeName;
}

QString sourceTitle(const HelpDataItems &item)
{
    return item.sourceTitle.isEmpty() ? item.title : item.sourceTitle;
}

QString unmarked(QString text)
{
    return text.remove(HelpCenterPage::kMark);
}

// text with every occurrence of keyword, as written, enclosed in marks.
QString marked(const QString &text, const QString &keyword)
{
    if (keyword.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, from)) {
        out += text.mid(from, at - from) + HelpCenterPage::kMark + keyword + HelpCenterPage::kMark;
        from = at + keyword.size();
    }
    return out + text.mid(from);
}

} // namespace

const QString HelpCenterPage::kMark = QStringLiteral("┋");

HelpCenterPage::HelpCenterPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("helpCenterPage"));
    m_groups = orderedGroups(Firm::helpList, ENV::desktopMode);
    m_shown = shownGroups(m_groups, QString());
}

QList<HelpCenterPage::Group> HelpCenterPage::orderedGroups(const QList<HelpData> &list, bool desktop)
{
    const QString otherLayout = desktop ? kPhoneGroup : kDesktopGroup;
    QList<const HelpData *> order;
    for (const HelpData &group : list)
        if (sourceName(group) != otherLayout)
            order << &group;
    for (const HelpData &group : list)
        if (sourceName(group) == otherLayout)
            order << &group;

    QList<Group> out;
    for (const HelpData *group : order) {
        Group shown{Language::trans(sourceName(*group)), {}};
        for (const HelpDataItems &item : group->items.get()) {
            Entry entry{item, unmarked(Language::trans(sourceTitle(item))),
                        unmarked(Language::trans(QStringLiteral("help-") + QString::number(item.id.get())))};
            entry.item.title = entry.title; // what the video page is told the video is
            shown.entries << std::move(entry);
        }
        out << std::move(shown);
    }
    return out;
}

QList<HelpCenterPage::Group> HelpCenterPage::shownGroups(const QList<Group> &groups, const QString &keyword)
{
    const QString upper = keyword.toUpper();
    QList<Group> out;
    for (const Group &group : groups) {
        Group shown{group.name, {}};
        for (const Entry &entry : group.entries) {
            if (!keyword.isEmpty() && !entry.title.toUpper().contains(upper) &&
                !entry.description.toUpper().contains(upper))
                continue;
            shown.entries << Entry{entry.item, marked(entry.title, keyword), marked(entry.description, keyword)};
        }
        if (!shown.entries.isEmpty())
            out << std::move(shown);
    }
    return out;
}

QWidget *HelpCenterPage::title()
{
    return buttonLabel(tt(QStringLiteral("帮助中心")), currentTheme().components.appBarTitle);
}

void HelpCenterPage::buildFrame(bool again)
{
    const QString typed = m_search ? m_search->text() : QString();
    auto *root = makeRootColumn();
    // Dragging the title moves the floating window.
    root->addWidget(makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0));

    TextEditor::Params p;
    p.initialText = typed;
    p.hintText = tt(QStringLiteral("请输入查询内容"));
    p.font = sysFont(14 * ENV::fontScale, QFont::Bold);
    p.textColor = kOrange;
    p.textAlign = Qt::AlignCenter;
    p.height = kSearchHeight;
    p.borderRadius = kSearchHeight / 2.0;
    p.fillColor = currentTheme().general.card;
    p.selectAllOnFocus = true;
    p.autofocus = !again;
    p.onChange = [this](const QString &text) { searchChanged(text); };
    if (again && m_search)
        m_search->deleteLater();
    m_search = new TextEditor(std::move(p));
    m_search->setObjectName(QStringLiteral("helpSearch"));
    auto *searchBox = new QWidget;
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(15, 10, 15, 5);
    searchRow->addWidget(m_search);
    root->addWidget(searchBox);

    if (again && m_scroll)
        m_scroll->deleteLater();
    m_scroll = new MousePanScrollView(buildList());
    m_scroll->setObjectName(QStringLiteral("helpScroll"));
    root->addWidget(m_scroll, 1);
}

void HelpCenterPage::onShow()
{
    if (m_search)
        m_search->focusField();
}

void HelpCenterPage::searchChanged(const QString &text)
{
    ++m_pending;
    QPointer<HelpCenterPage> self(this);
    SeamTimer::singleShot(kSearchDelayMs, this, [self, text] {
        if (!self)
            return;
        const bool last = self->m_pending == 1;
        --self->m_pending;
        if (last && !text.isEmpty())
            self->redrawList();
    });
    // An emptied field shows every group again at once.
    if (text.isEmpty())
        redrawList();
}

void HelpCenterPage::redrawList()
{
    m_keyword = m_search ? m_search->text() : QString();
    m_shown = shownGroups(m_groups, m_keyword);
    if (m_scroll)
        m_scroll->setWidget(buildList());
}

QWidget *HelpCenterPage::buildList()
{
    ++m_builds;
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("helpList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(15, 5, 15, 20);
    column->setSpacing(0);
    for (const Group &group : std::as_const(m_shown))
        column->addWidget(groupBlock(group));
    column->addStretch(1);
    return list;
}

QWidget *HelpCenterPage::groupBlock(const Group &group)
{
    const ThemeData &theme = currentTheme();
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("helpGroup"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(8);
    QLabel *heading = plainLabel(group.name + QLatin1Char(' ') + tt(QStringLiteral("视频")), 14,
                                 theme.components.textColor, QFont::Bold);
    heading->setObjectName(QStringLiteral("helpGroupName"));
    column->addWidget(heading);

    QList<QWidget *> rows;
    for (const Entry &entry : group.entries)
        rows << entryRow(entry);
    auto *card = new CardContainer({.children = rows,
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .padding = QMargins(12, 4, 12, 4)});
    card->setObjectName(QStringLiteral("helpCard"));
    column->addWidget(card);
    return block;
}

QWidget *HelpCenterPage::entryRow(const Entry &entry)
{
    const ThemeData &theme = currentTheme();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(10);

    QWidget *image = helpThumbnail(entry.item, kThumbSize, kThumbRadius, kThumbOpacity);
    row->addWidget(image, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    SuperRichText::Options titleStyle;
    titleStyle.style = RichTextStyle{kTitleSize * ENV::fontScale, QFont::Normal, theme.components.textColor};
    auto *title = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, kOrange})}, entry.title,
                                    titleStyle);
    title->setObjectName(QStringLiteral("helpItemTitle"));
    texts->addWidget(title);
    SuperRichText::Options descriptionStyle;
    descriptionStyle.style = RichTextStyle{kDescriptionSize * ENV::fontScale, QFont::Normal, theme.page.secondaryText};
    auto *description = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, std::nullopt, kOrange})},
                                          entry.description, descriptionStyle);
    description->setObjectName(QStringLiteral("helpItemDescription"));
    texts->addWidget(description);
    row->addLayout(texts, 1);

    auto *play = new ExIcon(kPlayGlyph, kPlaySize, theme.primary);
    play->setObjectName(QStringLiteral("helpPlay"));
    row->addWidget(play, 0, Qt::AlignVCenter);

    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins();
    p.alignment = Qt::AlignVCenter;
    p.borderRadius = CornerRadii::all(0);
    const HelpDataItems item = entry.item;
    p.onPressed = [item] { openHelpVideo(item, ENV::desktopMode); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("helpItem%1").arg(item.id.get()));
    return button;
}
