#pragma once

#include "util/enums.h"
#include "widgets/date/date_scope.h"
#include "widgets/list/overlay_sheet.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ExButton;
class ExIconButton;
class MousePanScrollView;
class TwoDateSelector;
class QHBoxLayout;
class QLabel;

// The period picker of the report headers: a picker button that opens a menu of preset periods,
// and before it either a strip of the preset's neighbouring periods, two date fields for a custom
// range, or the words for all time.
class DateScopeCombo : public QWidget
{
    Q_OBJECT

public:
    using OnChange = std::function<void(std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType)>;

    static constexpr int kHeight = 40;
    static constexpr int kPickerGlyph = 58928;
    static constexpr double kPickerSize = 24;
    static constexpr int kMenuWidth = 300;
    static constexpr int kMenuItemHeight = 30;
    static constexpr int kMenuOffset = 10;

    struct Params
    {
        std::optional<QDateTime> start; // none: 30 days before now
        std::optional<QDateTime> end;   // none: now
        int count = 20;                 // periods a preset makes; at least 2
        TimeScopeType type = TimeScopeType::scope;
        OnChange onChange;
        int width = 300;
        int spacing = 0; // of the row and of the strip's entries
    };

    explicit DateScopeCombo(Params params, QWidget *parent = nullptr);
    ~DateScopeCombo() override;

    // The owner's rebuild: its start and end replace the shown ones, none included.
    void setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);

    const QStringList &presets() const { return m_presets; }
    TimeScopeType timeType() const { return m_timeType; }
    const DateScopeList &timeScopeList() const { return m_timeScopeList; }
    int scopeIndex() const { return m_scopeIndex; }
    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }

    // What is shown now: the strip (section), the two date fields (scope), the all-time words.
    MousePanScrollView *strip() const { return m_strip; }
    QList<ExButton *> stripEntries() const { return m_entries; }
    TwoDateSelector *dateFields() const { return m_dates; }
    QLabel *allLabel() const { return m_all; }
    ExIconButton *pickerButton() const { return m_picker; }
    OverlayEntrySheet &menuSheet() { return m_sheet; }
    // The open menu's entries in order: the presets, "时间段", "全部时间"; empty when it is closed.
    QList<ExButton *> menuEntries() const;

    void openMenu();

private:
    enum class StripJump
    {
        none,
        start,
        end
    };

    void rebuild();
    void restyleStrip();
    void applyJump();
    void choosePreset(const QString &preset);
    void chooseScope();
    void chooseAll();
    void tapEntry(int index);

    Params m_params;
    const QStringList m_presets;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    TimeScopeType m_timeType;
    DateScopeList m_timeScopeList;
    int m_scopeIndex = 0;
    OverlayEntrySheet m_sheet;
    QPointer<QWidget> m_menu;
    StripJump m_jump = StripJump::end;

    QHBoxLayout *m_row = nullptr;
    QWidget *m_middle = nullptr;
    MousePanScrollView *m_strip = nullptr;
    QList<ExButton *> m_entries;
    TwoDateSelector *m_dates = nullptr;
    QLabel *m_all = nullptr;
    ExIconButton *m_picker = nullptr;
};
