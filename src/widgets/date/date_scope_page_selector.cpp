/*
 * Turns a choice made in a sheet into a list of periods, an index and a mode, and reports the
 * three to the owner through onChange. The choices arrive in choosePreset(), chooseDates() and
 * chooseAll(), which replace m_list, m_index and m_timeType. rebuild() then swaps the middle
 * widget of the row for the one m_timeType calls for, so the state has to be set before it runs.
 * The date fields in the row and those in the sheet both feed chooseDates(), which keeps them in
 * step. The sheet's widgets are watched through QPointers, and these also tell whether a sheet is
 * open.
 */
#include "widgets/date/date_scope_page_selector.h"

#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTime>

#include <cmath>

namespace {

constexpr qint64 kDefaultSpanSeconds = 2592000; // 30 days
constexpr double kSheetTextSize = 13;
constexpr int kSheetPadding = 15;
constexpr int kRangeGap = 10;

// Callers pass the untranslated words, since the translation happens here. The button is returned
// without a parent; a preset button gets one when it is added to the grid's layout.
ExButton *sheetButton(const QString &text, int height, std::function<void()> onPressed)
{
    ExButton::Params p;
    p.text = tt(text);
    p.style = TextStyle{kSheetTextSize, QFont::Normal, currentTheme().components.textColor};
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.height = height;
    p.padding = QMargins(kSheetPadding, 0, kSheetPadding, 0);
    p.onPressed = std::move(onPressed);
    return new ExButton(std::move(p));
}

} // namespace

// The later initialisers read m_params because params has already been moved from; this relies on
// m_params being declared before the other members.
DateScopePageSelector::DateScopePageSelector(Params params, QWidget *parent)
    : QWidget(parent),
      m_params(std::move(params)), m_presets{QStringLiteral("去年"), QStringLiteral("今年"), QStringLiteral("上季"),
                                             QStringLiteral("本季"), QStringLiteral("上月"), QStringLiteral("本月"),
                                             QStringLiteral("上周"), QStringLiteral("本周"), QStringLiteral("昨天"),
                                             QStringLiteral("今天"), QStringLiteral("明天")},
      m_timeType(m_params.type), m_controller(m_params.controller)
{
    const QDateTime now = TimeUtils::now();
    m_start = m_params.start.value_or(now.addSecs(-kDefaultSpanSeconds));
    m_end = m_params.end.value_or(now);
    m_list = m_params.list.value_or(DateScopeList{});
    // A given list starts on its last period: 20 entries select index 19, an empty list index 0.
    m_index = m_list.isEmpty() ? 0 : int(m_list.size()) - 1;
    setFixedHeight(kHeight);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    ExIconButton::Params picker;
    picker.icon = kPickerGlyph;
    picker.iconSize = kPickerSize;
    picker.onPressed = [this] { openMenu(); }; // runs on by itself
    m_picker = new ExIconButton(std::move(picker));
    m_picker->setObjectName(QStringLiteral("dateScopePagePicker"));
    m_row->addWidget(m_picker, 0, Qt::AlignVCenter);
    // The page bar needs the paged view: the row changes once the owner attaches it (or it goes).
    if (m_controller)
        connect(m_controller, &PageController::changed, this, [this] {
            // m_shownAttached holds what the row was last built for, so the controller's other
            // changes cost no rebuild. In the other two modes the row does not depend on the
            // controller.
            if (controllerAttached() != m_shownAttached && m_timeType == TimeScopeType::section)
                rebuild();
        });
    rebuild();
}

DateScopePageSelector::~DateScopePageSelector()
{
    // The sheet's buttons and fields call back into this object, so an open sheet must not be left
    // behind.
    closeSheet();
}

bool DateScopePageSelector::controllerAttached() const
{
    // m_controller is a QPointer: a controller the owner has destroyed counts as not attached.
    return m_controller && m_controller->hasClients();
}

QList<ExButton *> DateScopePageSelector::sheetPresets() const
{
    // The pointer clears itself when the sheet's grid is destroyed, so a closed sheet yields an
    // empty list.
    if (!m_sheetGrid)
        return {};
    return m_sheetGrid->findChildren<ExButton *>(QStringLiteral("dateScopePagePreset"));
}

void DateScopePageSelector::rebuild()
{
    if (m_middle) {
        m_row->removeWidget(m_middle);
        // With deleteLater() the old widget lives until the event loop runs again; hidden, it does
        // not show beside its successor.
        m_middle->hide();
        // A page bar goes at once: left to go later it would still report the view's moves.
        if (m_middle == m_bar)
            delete m_middle;
        else
            m_middle->deleteLater();
    }
    // All kinds are cleared here and one is set below, so an accessor returns nullptr for a widget
    // that is not in the row.
    m_middle = nullptr;
    m_bar = nullptr;
    m_label = nullptr;
    m_dates = nullptr;
    m_all = nullptr;
    // Any alignment without AlignRight, a centred one included, puts the picker first.
    const bool pickerFirst = !(m_params.alignment & Qt::AlignRight);

    switch (m_timeType) {
    case TimeScopeType::section:
        m_shownAttached = controllerAttached();
        if (m_shownAttached) {
            QStringList titles;
            for (const DateScopeEntry &entry : m_list)
                titles.append(tt(entry.title));
            m_bar = new ScrollPageBar(
                m_controller, int(m_list.size()), m_params.visibleTitles,
                [this](int page) {
                    // The page is passed on but not stored: m_index stays the page the preset
                    // chose, and choosePreset() compares against it to notice that the user has
                    // paged away.
                    if (m_params.onChange)
                        m_params.onChange(m_list, page, m_timeType);
                },
                titles);
            m_bar->setObjectName(QStringLiteral("dateScopePageBar"));
            m_middle = m_bar;
        } else {
            m_label = new QLabel(m_presetText);
            m_label->setObjectName(QStringLiteral("dateScopePageText"));
            m_label->setFont(TST::smallPrimary().font());
            m_label->setAlignment(m_params.alignment);
            m_middle = m_label;
        }
        break;
    case TimeScopeType::scope: {
        TwoDateSelector::Params p;
        p.start = m_start;
        p.end = m_end;
        p.color = QColor(Qt::transparent);
        p.onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) { chooseDates(start, end); };
        m_dates = new TwoDateSelector(std::move(p));
        m_dates->setObjectName(QStringLiteral("dateScopePageFields"));
        m_middle = m_dates;
        break;
    }
    case TimeScopeType::all: {
        ExButton::Params p;
        p.text = tt(QStringLiteral("全部时间"));
        p.style = TST::smallPrimary();
        p.borderColor = Qt::transparent;
        p.color = QColor(Qt::transparent);
        p.alignment = m_params.alignment;
        p.height = kHeight;
        p.onPressed = [this] { openMenu(); }; // runs on by itself
        m_all = new ExButton(std::move(p));
        m_all->setObjectName(QStringLiteral("dateScopePageAll"));
        m_middle = m_all;
        break;
    }
    }
    // The date fields keep their width and stand on the side the alignment names.
    const Qt::Alignment place =
        m_dates ? (m_params.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter : Qt::Alignment();
    // Only the picker is in the row at this point. Inserting at 1 puts the middle after it;
    // inserting at 0 pushes the picker to 1. An empty place lets the middle fill its cell.
    m_row->insertWidget(pickerFirst ? 1 : 0, m_middle, 1, place);
    if (m_row->indexOf(m_picker) != (pickerFirst ? 0 : 1)) {
        m_row->removeWidget(m_picker);
        m_row->insertWidget(pickerFirst ? 0 : 1, m_picker, 0, Qt::AlignVCenter);
    }
}

// Builds the sheet's three entries by index: 0 the preset grid, 1 the custom range, otherwise the
// all-time button. Each entry leaves a QPointer behind, through which the open sheet is later
// updated or closed.
QWidget *DateScopePageSelector::buildSheetItem(int index)
{
    if (index == 0) {
        auto *grid = new QWidget;
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(0);
        layout->setVerticalSpacing(kPresetRowGap);
        for (int i = 0; i < m_presets.size(); ++i) {
            const QString preset = m_presets.at(i);
            ExButton *button = sheetButton(preset, kPresetHeight, [this, preset] { choosePreset(preset); });
            button->setObjectName(QStringLiteral("dateScopePagePreset"));
            // Two presets to a row: index 7 lands in row 3, column 1, and the last of the eleven,
            // index 10, stands alone in row 5.
            layout->addWidget(button, i / 2, i % 2);
        }
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        m_sheetGrid = grid;
        return grid;
    }
    if (index == 1) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(kSheetPadding, 0, kSheetPadding, 0);
        layout->setSpacing(0);
        auto *caption = new QLabel(tt(QStringLiteral("业务日期")));
        caption->setFont(sysFont(kSheetTextSize));
        layout->addWidget(caption);
        layout->addSpacing(kRangeGap);
        TwoDateSelector::Params p;
        p.start = m_start;
        p.end = m_end;
        p.style = TST::primaryBold();
        p.color = QColor(Qt::transparent);
        p.onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) { chooseDates(start, end); };
        // Clearing leaves the sheet open, so a new range can be picked straight away.
        p.onClear = [this] { clearDates(); };
        auto *dates = new TwoDateSelector(std::move(p));
        dates->setObjectName(QStringLiteral("dateScopePageSheetFields"));
        layout->addWidget(dates);
        layout->addStretch(1);
        m_sheetDates = dates;
        return row;
    }
    ExButton *all = sheetButton(QStringLiteral("全部时间"), kPresetHeight, [this] { chooseAll(); });
    all->setObjectName(QStringLiteral("dateScopePageSheetAll"));
    m_sheetAll = all;
    return all;
}

QCoro::Task<void> DateScopePageSelector::openMenu()
{
    // The header's height is read once nothing holds the keyboard any more (a phone keyboard
    // going away moves the page).
    takeFocusAway();
    QWidget *host = window();
    const int bottom = mapTo(host, QPoint(0, height())).y();
    ListSheetArgs args;
    // The sheet's offset is measured in window coordinates from the bottom of this row, less the
    // overlap: a bottom edge at 90 gives 86.
    args.offsetHeight = bottom - kHeaderOverlap;
    args.backColor = currentTheme().general.scaffoldBackground;
    args.itemCount = 3;
    args.clickRet = false;
    args.builder = [this](int index) { return buildSheetItem(index); };
    co_await showListSheet(SheetPosition::top, std::move(args));
}

void DateScopePageSelector::closeSheet()
{
    // Any widget inside the sheet serves to find its dialog, so the all-time button stands in when
    // there is no grid. With neither alive nothing is popped, which lets callers close without
    // checking first.
    QWidget *inside = m_sheetGrid  ? m_sheetGrid.data()
                      : m_sheetAll ? static_cast<QWidget *>(m_sheetAll.data())
                                   : nullptr;
    if (inside)
        popDialog(inside);
}

// Switches to the preset's periods, or returns early when they are already shown.
void DateScopePageSelector::choosePreset(const QString &preset)
{
    closeSheet();
    const bool wasSection = m_timeType == TimeScopeType::section;
    m_timeType = TimeScopeType::section;
    // The page can be fractional while the view moves. With m_index 19, a page of 19.3 rounds to
    // 19 and counts as unmoved, while 17 goes on and jumps back to 19. Without a controller there
    // is no page, so the choice is always carried out.
    const std::optional<qreal> shown = m_controller ? m_controller->page() : std::nullopt;
    // Only a preset already in force on the page it stands on asks for nothing; after a custom
    // range or all time the row must come back to the preset's periods.
    if (wasSection && preset == m_presetText && shown && std::lround(*shown) == m_index)
        return;
    m_presetText = preset;
    m_index = DateScopeMixin::getDateScope(preset, m_list, m_params.count);
    // The dates follow the selected period, so a custom range that is later given just one date
    // keeps the other from the preset. An index outside the list leaves the dates as they were.
    if (m_index >= 0 && m_index < m_list.size()) {
        m_start = m_list.at(m_index).start;
        m_end = m_list.at(m_index).end;
    }
    rebuild();
    // After the frame: the owner's paged view has its new pages by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // m_index is read when the queued call runs, not when the preset was chosen. Passing
            // this as the context drops the call if the selector is destroyed first.
            if (m_controller)
                m_controller->jumpToPage(m_index);
            if (m_params.onChange)
                m_params.onChange(m_list, m_index, TimeScopeType::section);
        },
        Qt::QueuedConnection);
}

// An absent argument keeps the bound already held. Bounds are widened to whole days: 5 March to 9
// March becomes 5 March 00:00:00 to 9 March 23:59:59.
void DateScopePageSelector::chooseDates(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    if (start)
        m_start = QDateTime(start->date(), QTime(0, 0, 0));
    if (end)
        m_end = QDateTime(end->date(), QTime(23, 59, 59));
    const bool wasScope = m_timeType == TimeScopeType::scope;
    m_timeType = TimeScopeType::scope;
    // A count below 2 is raised to 2, and the range stands at index 0.
    m_list = singleScopeList({QString(), m_start, m_end}, std::max(m_params.count, 2));
    m_index = 0;
    if (m_params.onChange)
        m_params.onChange(m_list, 0, TimeScopeType::scope);
    if (m_sheetDates)
        m_sheetDates->setRange(m_start, m_end);
    // Fields already in the row are updated in place, which keeps alive the widget whose callback
    // may be running; coming from another mode, the row needs new ones.
    if (wasScope && m_dates)
        m_dates->setRange(m_start, m_end);
    else
        rebuild();
    // A call with only a start leaves the sheet open for the end to be picked.
    if (end)
        closeSheet();
}

// Empties both bounds in whichever fields exist, but neither changes the mode nor reports; the
// owner hears of it with the next choice.
void DateScopePageSelector::clearDates()
{
    m_start.reset();
    m_end.reset();
    if (m_sheetDates)
        m_sheetDates->setRange(m_start, m_end);
    if (m_dates)
        m_dates->setRange(m_start, m_end);
}

// m_start and m_end are left alone, so the sheet's date fields still offer the former range when
// it is next opened.
void DateScopePageSelector::chooseAll()
{
    m_timeType = TimeScopeType::all;
    m_presetText = tt(QStringLiteral("全部时间"));
    m_list = singleScopeList({QString(), std::nullopt, std::nullopt}, std::max(m_params.count, 2));
    m_index = 0;
    if (m_params.onChange)
        m_params.onChange(m_list, 0, TimeScopeType::all);
    closeSheet();
    rebuild();
}
