#pragma once

#include "util/enums.h"
#include "widgets/date/date_scope.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExButton;
class ExIconButton;
class PageController;
class QHBoxLayout;
class QLabel;
class ScrollPageBar;
class TwoDateSelector;

// The period picker of the paged report pages (one page per period): a picker button that opens
// a sheet of presets, a custom range and all time; between, the page bar of the periods, the two
// date fields of a custom range, or the words for all time.
class DateScopePageSelector : public QWidget
{
    Q_OBJECT

public:
    using OnChange = std::function<void(const DateScopeList &list, int index, TimeScopeType type)>;

    static constexpr int kHeight = 40;
    static constexpr int kPickerGlyph = 58928;
    static constexpr double kPickerSize = 20;
    static constexpr int kPresetHeight = 50;
    static constexpr int kPresetRowGap = 10;
    static constexpr int kHeaderOverlap = 4;

    struct Params
    {
        PageController *controller = nullptr; // of the owner's paged view
        std::optional<QDateTime> start;       // none: 30 days before now
        std::optional<QDateTime> end;         // none: now
        OnChange onChange;
        // Centre-left puts the picker button before the middle, centre-right after it.
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int count = 20; // pages a preset makes; at least 2
        TimeScopeType type = TimeScopeType::section;
        std::optional<DateScopeList> list;
        int visibleTitles = 3;
    };

    explicit DateScopePageSelector(Params params, QWidget *parent = nullptr);
    ~DateScopePageSelector() override;

    const QStringList &presets() const { return m_presets; }
    TimeScopeType timeType() const { return m_timeType; }
    const DateScopeList &scopeList() const { return m_list; }
    int selectedIndex() const { return m_index; }
    QString presetText() const { return m_presetText; }
    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }

    // What the row shows now.
    ExIconButton *pickerButton() const { return m_picker; }
    ScrollPageBar *pageBar() const { return m_bar; }
    QLabel *presetLabel() const { return m_label; }
    TwoDateSelector *dateFields() const { return m_dates; }
    ExButton *allButton() const { return m_all; }
    // The open sheet's parts; nullptr when it is closed.
    QList<ExButton *> sheetPresets() const;
    TwoDateSelector *sheetDates() const { return m_sheetDates; }
    ExButton *sheetAll() const { return m_sheetAll; }

    QCoro::Task<void> openMenu();

private:
    void rebuild();
    void closeSheet();
    void choosePreset(const QString &preset);
    void chooseDates(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void clearDates();
    void chooseAll();
    QWidget *buildSheetItem(int index);
    bool controllerAttached() const;

    Params m_params;
    const QStringList m_presets;
    QString m_presetText;
    int m_index = 0;
    DateScopeList m_list;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    TimeScopeType m_timeType;
    QPointer<PageController> m_controller;
    bool m_shownAttached = false;

    QHBoxLayout *m_row = nullptr;
    QWidget *m_middle = nullptr;
    ExIconButton *m_picker = nullptr;
    ScrollPageBar *m_bar = nullptr;
    QLabel *m_label = nullptr;
    TwoDateSelector *m_dates = nullptr;
    ExButton *m_all = nullptr;
    QPointer<QWidget> m_sheetGrid;
    QPointer<TwoDateSelector> m_sheetDates;
    QPointer<ExButton> m_sheetAll;
};
