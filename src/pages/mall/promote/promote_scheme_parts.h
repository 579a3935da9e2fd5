#pragma once

#include "entity/base/price_level_entity.h"
#include "network/api_request.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/switch/status_bar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QObject;
class QWidget;
class TwoDateSelector;

// The head rows the timed promotion editors share: the daily time window, the repeat days and
// the price levels whose customers take part.

// The daily window of a scheme: none (the whole day) or a start and an end time.
struct DailyWindow
{
    std::optional<QTime> start;
    std::optional<QTime> end;
    bool whole = true; // no time limit

    // Reads the kept "HH:mm:ss" texts ("00:00:00" and "23:59:59" when empty or unreadable); a
    // window of 00:00 to 23:59 is the whole day.
    void read(const std::optional<QString> &begin, const std::optional<QString> &finish);
    // "不限", or the two ends as "09:30 至 18:00".
    QString text() const;
    // The texts a save sends: "00:00:00" and "23:59:59" for the whole day, else "HH:mm:00".
    QString beginText() const;
    QString endText() const;
    // The picker, on the current ends (9:00 and 18:00 when there are none); false when cancelled.
    QCoro::Task<bool> pick(QWidget *context);
};

// A row's title in the editors' text style.
QLabel *schemeRowTitle(const QString &text);
// The "活动名称" row: one line of at most 100 characters showing initial, its title titleWidth
// wide; the owner adds padding and names it.
ItemEditor::Params schemeNameParams(const QString &initial, int titleWidth,
                                    std::function<void(const QString &)> onChanged);
// A kept day ("yyyy-MM-dd" with or without a time); none when absent or unreadable.
std::optional<QDateTime> readSchemeDay(const std::optional<QString> &text);
// What a save sends for a day: "yyyy-MM-dd" followed by suffix (" 00:00:00" for a first day,
// " 23:59:59" for a last); none without a day.
std::optional<QString> schemeDayText(const std::optional<QDateTime> &day, const char *suffix);

// The id a save answered as its "data": a whole number, or a text read as one; none for anything
// else.
std::optional<qint64> answeredId(const ApiAnswer<Json> &answer);

// The "活动日期" row: its title titleWidth wide, then the pair of day fields (the row owns them).
QWidget *schemeDateRow(QWidget *dates, int titleWidth);
// The day fields of that row over the owner's first and last day: a chosen first day starts at
// its midnight, a chosen last day ends at its last second; changed runs, then the fields show the
// days as taken. The two days are not compared: an end before the start is sent as chosen.
// Nothing runs once owner went.
TwoDateSelector *schemeDays(QObject *owner, std::optional<QDateTime> *begin, std::optional<QDateTime> *end,
                            std::function<void()> changed);

// The "活动状态" row, titleWidth wide: "停用" or "启用", on for the status 1; a switch gives the
// status 1 or 0.
StatusBar::Params schemeStatusParams(int titleWidth, std::optional<qint64> status,
                                     std::function<void(qint64 status)> onChanged);

// The choice rows of the daily window ("不限" or a time range) and of the repeat rule ("每天",
// "每周", "每月"), their titles titleWidth wide; the owner adds the value and the callback.
ClickSelectItem<QString>::Params timeWindowRowParams(int titleWidth);
ClickSelectItem<QString>::Params repeatRowParams(int titleWidth);
// The repeat rule kept for the item of that row ("每天" for any but 1 and 2), and the item of a
// kept rule (none for another text).
QString repeatTypeAt(int index);
std::optional<int> repeatIndexOf(const QString &repeatType);

// Two digits of hour, ":", two digits of minute.
QString hourMinuteText(const QTime &t);

// The multi-select day sheet of a weekly ("每周", days 0 to 6) or monthly ("每月", days 1 to 31)
// rule, its day tiles named tileName. The days ticked at first are those of ticked (a text of
// numbers joined with ","). Answers the chosen days in ascending order joined with ",", or none
// when the sheet was closed without confirming.
QCoro::Task<std::optional<QString>> pickRepeatDays(QString repeatType, QString ticked, QString tileName);

// The price levels whose customers take part ("tp_list").
struct TakingLevels
{
    QList<PriceLevelData> levels;

    // From a kept "tp_list": each id looked up among the firm's levels; an unknown id stays as a
    // nameless level, so that saving again sends the same list.
    static TakingLevels fromTpList(const QString &tpList);
    // The names joined with "," and two blanks.
    QString names() const;
    // The ids joined with ",".
    QString tpList() const;
};
