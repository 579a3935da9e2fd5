#pragma once

#include "widgets/theme/theme.h"

#include <QDateTime>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class DateSelector;
class ExIconButton;

// A from-to date pair: the start box, "~ ", the end box and, with onClear, a clear button. It keeps
// no dates of its own: a picked start is reported at 00:00:00 with no end, a picked end at 23:59:59
// with no start, and the owner stores them and sets them back.
class TwoDateSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBoxHeight = 30;
    static constexpr double kBoxRadius = 8;
    static constexpr int kClearGlyph = 0xE700;

    struct Params
    {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        std::optional<TextStyle> style; // none: 13 in the primary colour
        std::optional<QColor> color;    // of each box; none: the page background
        QMargins padding;
        std::function<void(std::optional<QDateTime> start, std::optional<QDateTime> end)> onChanged;
        std::function<void()> onClear;
    };

    explicit TwoDateSelector(Params params, QWidget *parent = nullptr);

    // A selector over an owner's stored range [*from, *to]: a pick writes its bound (moved to
    // its day's edge when wholeDays), the clear button empties both; each change runs between
    // before and after, and nothing runs once owner went.
    static TwoDateSelector *overRange(QObject *owner, std::optional<QDateTime> *from, std::optional<QDateTime> *to,
                                      bool wholeDays, std::function<void()> before, std::function<void()> after);

    // The owner's rebuild with the dates it stores.
    void setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
    DateSelector *startSelector() const { return m_start; }
    DateSelector *endSelector() const { return m_end; }
    ExIconButton *clearButton() const { return m_clear; }

private:
    Params m_params;
    DateSelector *m_start = nullptr;
    DateSelector *m_end = nullptr;
    ExIconButton *m_clear = nullptr;
};
