/*
 * Shows the current interface language on a button and carries out a change of language as a
 * coroutine. A press calls choose(), which lists the languages in a bottom sheet, waits for the
 * index the tapped entry closes it with, switches and, if asked to, offers a new login. The
 * button's content and tooltip are read once, in the constructor; nothing here updates them after
 * a switch.
 */
#include "widgets/display/language_select.h"

#include "util/language.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr QRgb kDefaultText = 0xFFFFFFFF;
constexpr double kDefaultSize = 13;
const QMargins kContentPadding(8, 5, 8, 5);
constexpr int kSheetPadding = 8;
const QMargins kEntryPadding(5, 10, 5, 10);
constexpr double kEntryFlagWidth = 36;
constexpr double kEntryFlagHeight = 40;
constexpr int kEntryGap = 10;

// One entry of the sheet: its flag, a gap and its name; a tap closes the sheet with its index.
QWidget *entryButton(const LanguageItem &item, int index, QWidget *sheet)
{
    auto *row = new QWidget;
    auto *flag =
        new LoadAssetImage(LanguageSelect::flagAsset(item.flag), kEntryFlagWidth, kEntryFlagHeight, ImageFit::contain);
    // The fixed 36 by 40 box lines the names up whatever the proportions of the flag pictures.
    flag->setFixedSize(int(kEntryFlagWidth), int(kEntryFlagHeight));
    Row{Margins{kEntryPadding.left(), kEntryPadding.top(), kEntryPadding.right(), kEntryPadding.bottom()}, flag,
        Space{kEntryGap}, buttonLabel(item.name), Stretch{}}
        .attachTo(row);
    ExIconButton::Params p;
    p.text = row;
    p.padding = QMargins();
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.onPressed = [sheet, index] { popDialog(sheet, index); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("languageEntry"));
    return button;
}

} // namespace

QString LanguageSelect::flagAsset(const QString &flag)
{
    return QStringLiteral("flag/") + flag;
}

LanguageSelect::LanguageSelect(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("languageSelect"));
    ExIconButton::Params p;
    // A given child takes the place of content(), so showFlag, showName, title and style then have
    // no effect.
    p.text = m_params.child ? m_params.child : content();
    // The button owns the child from here on, so no second pointer to it is kept.
    m_params.child = nullptr;
    p.padding = QMargins();
    p.tooltip = Language::currLan().name;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    p.onPressed = [this] { choose(); };
    m_button = new ExIconButton(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QWidget *LanguageSelect::content()
{
    const LanguageItem &current = Language::currLan();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("languageContent"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kContentPadding);
    layout->setSpacing(0);
    if (m_params.showFlag) {
        auto *flag = new LoadAssetImage(flagAsset(current.flag));
        flag->setObjectName(QStringLiteral("languageFlag"));
        layout->addWidget(flag, 0, Qt::AlignCenter);
    }
    if (m_params.showName) {
        // The space below is added even to a title that is set but empty, so the name then starts
        // with a blank.
        const QString title = m_params.title.value_or(tt(QStringLiteral("语言：")));
        QLabel *name = buttonLabel(
            title + QLatin1Char(' ') + current.name,
            m_params.style.value_or(TextStyle{kDefaultSize, QFont::Normal, QColor::fromRgba(kDefaultText)}));
        name->setObjectName(QStringLiteral("languageName"));
        layout->addWidget(name);
    }
    return row;
}

QCoro::Task<void> LanguageSelect::choose()
{
    // The switch rebuilds the screens, this chooser among them: nothing below reads `this`.
    const bool askRelogin = m_params.askRelogin;
    // A copy, because the entries carry positions in this list and the picked one is looked up
    // after the wait.
    const QList<LanguageItem> languages = Language::lanList();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("languageSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    column->setSpacing(0);
    for (int i = 0; i < languages.size(); ++i)
        column->addWidget(entryButton(languages.at(i), i, sheet));
    const QVariant picked = co_await showBottomScrollSheet(sheet);
    bool ok = false;
    // A failed toInt returns 0, which is also the first language's index; the checks below keep a
    // sheet closed without a choice from selecting it.
    const int index = picked.toInt(&ok);
    if (!picked.isValid() || !ok || index < 0 || index >= languages.size())
        co_return;
    const LanguageItem chosen = languages.at(index);
    if (chosen == Language::currLan())
        co_return;
    // The switch must have finished before the test below, which compares the language now in
    // force with the chosen one.
    co_await Language::changeLan(chosen);
    // A language whose table could not be read was not switched to: nothing to log in again for.
    if (!askRelogin || Language::currLan() != chosen)
        co_return;
    if (!co_await showConfirmDialog(tt(QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？"))))
        co_return;
    // The hook may be unset; a confirmed question then ends without any action.
    if (uiSeam().toLogin)
        uiSeam().toLogin();
}
