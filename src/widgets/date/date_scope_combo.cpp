/*
 * Shows a date range in one of three forms beside a picker button: a scrollable strip of periods,
 * two date fields, or a label for all time. m_timeType selects the form and rebuild() swaps the
 * middle widget to match. The menu's choices set the type, bounds and selection as needed before
 * they call rebuild(), because it reads them. m_start and m_end are shared by all forms, and
 * changes made by the user go out through onChange.
 */
#include "widgets/date/date_scope_combo.h"

#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/layout/flex_list.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr qint64 kDefaultSpanSeconds = 2592000; // 30 days
constexpr double kMenuRadius = 10;
constexpr double kSheetRadius = 5;
constexpr double kMenuTextSize = 13;
constexpr double kEntryTextSize = 13.6;
constexpr int kEntryPadding = 6;
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);

TextStyle entryStyle(bool selected)
{
    return selected ? TST::normalPrimaryBold() : TextStyle{kEntryTextSize, QFont::Normal, kGrey};
}

// Changes the existing label in place; a button whose label is not a QLabel is left as it is.
void applyStyle(ExButton *button, const TextStyle &style)
{
    auto *label = qobject_cast<QLabel *>(button->label());
    if (!label)
        return;
    label->setFont(style.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
}

} // namespace

// The preset names are stored untranslated because getDateScope compares them literally; tt() is
// applied when the menu shows them.
DateScopeCombo::DateScopeCombo(Params params, QWidget *parent)
    : QWidget(parent),
      m_params(std::move(params)), m_presets{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("明天"),
                                             QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本季"),
                                             QStringLiteral("今年")},
      m_timeType(m_params.type)
{
    const QDateTime now = TimeUtils::now();
    // A missing start is counted back from now, not from the given end, and neither default is
    // moved to the edge of a day.
    m_start = m_params.start.value_or(now.addSecs(-kDefaultSpanSeconds));
    m_end = m_params.end.value_or(now);
    setFixedSize(m_params.width, kHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(m_params.spacing);

    ExIconButton::Params picker;
    picker.icon = kPickerGlyph;
    picker.iconSize = kPickerSize;
    picker.onPressed = [this] { openMenu(); };
    m_picker = new ExIconButton(std::move(picker));
    m_picker->setObjectName(QStringLiteral("dateScopePicker"));
    m_row->addWidget(m_picker, 0, Qt::AlignVCenter);
    rebuild();
}

DateScopeCombo::~DateScopeCombo()
{
    // The menu's buttons call back into this object, so the sheet is closed before the object
    // goes.
    m_sheet.close();
}

// Takes the owner's range without calling onChange. The fields are refreshed when they are the
// current form; a strip keeps its selected entry.
void DateScopeCombo::setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    if (m_timeType == TimeScopeType::scope && m_dates)
        m_dates->setRange(m_start, m_end);
}

QList<ExButton *> DateScopeCombo::menuEntries() const
{
    if (!m_menu)
        return {};
    return m_menu->findChildren<ExButton *>(QStringLiteral("dateScopeMenuEntry"));
}

void DateScopeCombo::rebuild()
{
    if (m_middle) {
        m_row->removeWidget(m_middle);
        // Deletion waits for the event loop, and until then the old widget is still a child here,
        // so it is hidden to keep it from showing beside its successor.
        m_middle->hide();
        m_middle->deleteLater();
    }
    // Clearing the pointers lets setRange, applyJump and restyleStrip tell which form exists; two
    // of the three forms leave m_strip null, for instance.
    m_middle = nullptr;
    m_strip = nullptr;
    m_entries.clear();
    m_dates = nullptr;
    m_all = nullptr;

    switch (m_timeType) {
    case TimeScopeType::section: {
        auto *content = new QWidget;
        auto *entries = new QHBoxLayout(content);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->setSpacing(m_params.spacing);
        // A short strip stands against the picker, as the row does.
        entries->addStretch(1);
        for (int i = 0; i < m_timeScopeList.size(); ++i) {
            ExButton::Params p;
            p.text = tt(m_timeScopeList.at(i).title);
            p.style = entryStyle(i == m_scopeIndex);
            p.borderColor = Qt::transparent;
            p.color = QColor(Qt::transparent);
            p.padding = QMargins(kEntryPadding, 0, kEntryPadding, 0);
            p.height = kHeight;
            // The index is captured by value and refers to the present list; choosePreset, which
            // refills the list, also rebuilds these buttons.
            p.onPressed = [this, i] { tapEntry(i); };
            auto *entry = new ExButton(std::move(p));
            entry->setObjectName(QStringLiteral("dateScopeEntry"));
            entries->addWidget(entry);
            m_entries.append(entry);
        }
        MousePanScrollViewOptions options;
        options.scrollDirection = Qt::Horizontal;
        m_strip = new MousePanScrollView(content, options);
        m_strip->setObjectName(QStringLiteral("dateScopeStrip"));
        m_strip->setFixedHeight(kHeight);
        QScrollBar *bar = m_strip->scrollArea()->horizontalScrollBar();
        // The strip's length is known only once it is laid out: the jump waits for it.
        connect(bar, &QScrollBar::rangeChanged, this, [this] { applyJump(); });
        m_middle = m_strip;
        break;
    }
    case TimeScopeType::scope: {
        TwoDateSelector::Params p;
        p.start = m_start;
        p.end = m_end;
        p.onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) {
            // A missing side keeps its earlier bound. Whole days are reported: picking 3 May to 5
            // May gives 3 May 00:00:00 to 5 May 23:59:59.
            if (start)
                m_start = QDateTime(start->date(), QTime(0, 0, 0));
            if (end)
                m_end = QDateTime(end->date(), QTime(23, 59, 59));
            // The fields get the widened bounds before the owner is told, so both hold the same
            // range.
            m_dates->setRange(m_start, m_end);
            if (m_params.onChange)
                m_params.onChange(m_start, m_end, TimeScopeType::scope);
        };
        m_dates = new TwoDateSelector(std::move(p));
        m_dates->setObjectName(QStringLiteral("dateScopeFields"));
        m_middle = m_dates;
        break;
    }
    case TimeScopeType::all: {
        m_all = new QLabel(tt(QStringLiteral("全部时间")) + QStringLiteral("   "));
        m_all->setObjectName(QStringLiteral("dateScopeAll"));
        const TextStyle style = TST::normalPrimaryBold();
        m_all->setFont(style.font());
        QPalette pal = m_all->palette();
        pal.setColor(QPalette::WindowText, style.color);
        m_all->setPalette(pal);
        m_all->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_middle = m_all;
        break;
    }
    }
    // The strip takes the free room; the other two sit against the picker at the end.
    const int stretch = m_timeType == TimeScopeType::section ? 1 : 0;
    // With the old middle removed, the row holds either the picker alone or a spacer and the
    // picker. The count tells which, so switching between the fields and the label never adds a
    // second spacer.
    if (stretch == 0 && m_row->count() == 1)
        m_row->insertStretch(0, 1);
    if (stretch == 1 && m_row->count() == 2) {
        // takeAt hands the item over to the caller, so it must be deleted here.
        QLayoutItem *spacer = m_row->takeAt(0);
        delete spacer;
    }
    // The picker is the last item, so inserting at count - 1 puts the middle directly before it.
    m_row->insertWidget(m_row->count() - 1, m_middle, stretch, Qt::AlignVCenter);
    applyJump();
}

// Restyling in place, rather than rebuilding, keeps the scroll position and the button whose press
// is still being handled.
void DateScopeCombo::restyleStrip()
{
    for (int i = 0; i < m_entries.size(); ++i)
        applyStyle(m_entries.at(i), entryStyle(i == m_scopeIndex));
}

// Called at the end of rebuild() and again whenever the scroll range changes. m_jump stays set in
// between, so a range that settles in several steps still ends at the wanted edge.
void DateScopeCombo::applyJump()
{
    if (!m_strip || m_jump == StripJump::none)
        return;
    QScrollBar *bar = m_strip->scrollArea()->horizontalScrollBar();
    bar->setValue(m_jump == StripJump::end ? bar->maximum() : bar->minimum());
}

void DateScopeCombo::openMenu()
{
    const ThemeData &theme = currentTheme();
    QList<QWidget *> children;
    const auto entry = [&](const QString &text, std::function<void()> onPressed) {
        auto *button =
            ExButton::menuEntry(tt(text), TextStyle{kMenuTextSize, QFont::Normal, theme.components.textColor},
                                kMenuItemHeight, QMargins(10, 0, 10, 0), std::move(onPressed));
        button->setObjectName(QStringLiteral("dateScopeMenuEntry"));
        children.append(button);
    };
    // The preset is captured by value, as the button outlives this loop; the entry helper's
    // references are used only while this method runs.
    for (const QString &preset : m_presets)
        entry(preset, [this, preset] { choosePreset(preset); });
    entry(QStringLiteral("时间段"), [this] { chooseScope(); });
    entry(QStringLiteral("全部时间"), [this] { chooseAll(); });

    auto *menu = new CardPanel({.children = children,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .padding = QMargins(0, 5, 0, 5),
                                .borderRadius = CornerRadii::all(kMenuRadius),
                                .width = kMenuWidth,
                                .boxShadow = {BoxShadow{theme.general.shadow, 10, {}}},
                                .border = BoxBorder::all(theme.general.focus)});
    menu->setObjectName(QStringLiteral("dateScopeMenu"));
    menu->adjustSize();

    OverlayEntrySheet::Options options;
    options.borderRadius = kSheetRadius;
    options.width = kMenuWidth;
    options.height = menu->sizeHint().height();
    // The menu opens at the combo's left edge, kMenuOffset below it, in global coordinates.
    m_sheet.show(menu, this, mapToGlobal(QPoint(0, height() + kMenuOffset)), options);
    m_menu = menu;
}

void DateScopeCombo::choosePreset(const QString &preset)
{
    m_sheet.close();
    // Set before onChange runs, so a setRange call from the owner's callback does not touch fields
    // that are about to be replaced.
    m_timeType = TimeScopeType::section;
    m_scopeIndex = DateScopeMixin::getDateScope(preset, m_timeScopeList, m_params.count);
    // Guards against an unknown preset, whose index points past an empty list; the earlier bounds
    // then stay.
    if (m_scopeIndex >= 0 && m_scopeIndex < m_timeScopeList.size()) {
        m_start = m_timeScopeList.at(m_scopeIndex).start;
        m_end = m_timeScopeList.at(m_scopeIndex).end;
    }
    if (m_params.onChange)
        m_params.onChange(m_start, m_end, TimeScopeType::section);
    // Must precede rebuild(), which applies it. Index 0 means the wanted entry is the first, as
    // for "明天", so the strip opens at its start; otherwise the entry is at or next to the end.
    m_jump = m_scopeIndex != 0 ? StripJump::end : StripJump::start;
    rebuild();
}

// Opens the fields with the bounds held so far and reports nothing; the first report comes when a
// date is changed there.
void DateScopeCombo::chooseScope()
{
    m_sheet.close();
    m_timeType = TimeScopeType::scope;
    rebuild();
}

void DateScopeCombo::chooseAll()
{
    m_sheet.close();
    m_timeType = TimeScopeType::all;
    rebuild();
    // Both bounds go out empty, but m_start and m_end are kept, so returning to the date fields
    // shows the last range again.
    if (m_params.onChange)
        m_params.onChange(std::nullopt, std::nullopt, TimeScopeType::all);
}

void DateScopeCombo::tapEntry(int index)
{
    if (index < 0 || index >= m_timeScopeList.size())
        return;
    m_scopeIndex = index;
    m_start = m_timeScopeList.at(index).start;
    m_end = m_timeScopeList.at(index).end;
    // A tap keeps the strip where the user scrolled it.
    m_jump = StripJump::none;
    if (m_params.onChange)
        m_params.onChange(m_start, m_end, TimeScopeType::scope);
    // The bold text can change the strip's length and so its scroll range; with the jump already
    // cleared, applyJump ignores that and the strip stays put.
    restyleStrip();
}
