/*
 * Holds the pieces from which promotion editors build their forms: row parameters, a daily time
 * window, a sheet of repeat days, the price levels taking part, and conversions between stored
 * texts and Qt values. Stored texts are read leniently, with a default or no value in place of an
 * unreadable one, and written back in a fixed form. The row builders return parameters that the
 * editor completes before it creates the widget. The pickers are coroutines whose answer tells a
 * confirmed choice from a cancelled one.
 */
#include "pages/mall/promote/promote_scheme_parts.h"

#include "model/firm.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/time_range_picker.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// Pads with zeros on the left to a width of 2: 5 gives "05", 12 stays "12".
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Leaves seconds out, so 23:59:00 and 23:59:59 both count as the last minute of the day. An unset
// time matches nothing.
bool sameMinute(const std::optional<QTime> &t, int hour, int minute)
{
    return t && t->hour() == hour && t->minute() == minute;
}

// A daily time as the server keeps it ("HH:mm:ss"), read on a fixed day; an unreadable one counts
// as the fallback.
QTime dailyTime(const std::optional<QString> &text, const QString &fallback)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString day = QStringLiteral("2020-12-12 ");
    // An empty text is handled like an absent one, and *text is read just when there is something
    // in it.
    const QString given = text.value_or(QString()).isEmpty() ? fallback : *text;
    // The pattern has to match the whole text, so a time without seconds such as "09:30" is not
    // valid here and gives way to the fallback.
    QDateTime dt = QDateTime::fromString(day + given, pattern);
    if (!dt.isValid())
        dt = QDateTime::fromString(day + fallback, pattern);
    return dt.time();
}

} // namespace

// The closing stretch takes the spare width, so the fields stay next to the title instead of
// spreading over the row.
QWidget *schemeDateRow(QWidget *dates, int titleWidth)
{
    auto *row = new QWidget;
    row->setMinimumHeight(50);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 10, 0);
    line->setSpacing(0);
    auto *title = plainLabel(tt(QStringLiteral("活动日期")), 14.2, currentTheme().page.text);
    title->setFixedWidth(titleWidth);
    line->addWidget(title);
    line->addWidget(dates);
    line->addStretch(1);
    return row;
}

// begin and end must stay valid for as long as owner lives: the callback writes through them and
// has just owner to tell whether it may. Members of the owner itself meet this.
TwoDateSelector *schemeDays(QObject *owner, std::optional<QDateTime> *begin, std::optional<QDateTime> *end,
                            std::function<void()> changed)
{
    const QPointer<QObject> alive(owner);
    // The fields show what a pick became, so the selector is known to its own callback.
    const auto made = std::make_shared<QPointer<TwoDateSelector>>();
    TwoDateSelector::Params p;
    p.start = *begin;
    p.end = *end;
    p.onChanged = [alive, begin, end, changed = std::move(changed), made](std::optional<QDateTime> start,
                                                                          std::optional<QDateTime> last) {
        if (!alive)
            return;
        // The two sides are taken separately, and an unset one leaves its stored day alone. A
        // first day picked at 14:20 is stored as 00:00:00 of that day.
        if (start)
            *begin = TimeUtils::dayStart(*start);
        if (last)
            *end = TimeUtils::dayEnd(*last);
        // Runs once both days are stored, so it reads the new values. It may rebuild the form and
        // delete the selector with it, hence the test of the pointer afterwards.
        if (changed)
            changed();
        if (*made)
            (*made)->setRange(*begin, *end);
    };
    *made = new TwoDateSelector(std::move(p));
    return *made;
}

// The switch knows on and off while the record keeps a number: 1 is on, and 0, another number or
// no status is off. onChanged is called untested, so it must hold a function.
StatusBar::Params schemeStatusParams(int titleWidth, std::optional<qint64> status,
                                     std::function<void(qint64 status)> onChanged)
{
    StatusBar::Params p;
    p.title = schemeRowTitle(tt(QStringLiteral("活动状态")));
    p.titleWidth = titleWidth;
    p.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    p.status = status.value_or(0) == 1;
    p.onChanged = [onChanged = std::move(onChanged)](bool on) { onChanged(on ? 1 : 0); };
    return p;
}

ClickSelectItem<QString>::Params timeWindowRowParams(int titleWidth)
{
    ClickSelectItem<QString>::Params p;
    p.title = tt(QStringLiteral("限定时间"));
    p.titleWidth = titleWidth;
    p.items = {tt(QStringLiteral("不限")), tt(QStringLiteral("限时，去选择时间范围"))};
    return p;
}

ClickSelectItem<QString>::Params repeatRowParams(int titleWidth)
{
    ClickSelectItem<QString>::Params p;
    p.title = tt(QStringLiteral("连续方式"));
    p.titleWidth = titleWidth;
    // repeatTypeAt and repeatIndexOf rely on this order; change all of them together.
    p.items = {tt(QStringLiteral("每天")), tt(QStringLiteral("每周")), tt(QStringLiteral("每月"))};
    return p;
}

// Answers the untranslated texts, which are the ones stored and compared. The captions of the row
// go through tt and may differ from them.
QString repeatTypeAt(int index)
{
    return index == 1 ? QStringLiteral("每周") : index == 2 ? QStringLiteral("每月") : QStringLiteral("每天");
}

// Searches the answers of repeatTypeAt, so the two directions cannot drift apart.
std::optional<int> repeatIndexOf(const QString &repeatType)
{
    for (int index = 0; index < 3; ++index)
        if (repeatType == repeatTypeAt(index))
            return index;
    return std::nullopt;
}

QString hourMinuteText(const QTime &t)
{
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

// Sets all three fields together, and both ends hold a time afterwards. "00:00:00" to "23:59:00"
// gives whole as true, while "09:30:00" to "18:00:00" gives false.
void DailyWindow::read(const std::optional<QString> &begin, const std::optional<QString> &finish)
{
    start = dailyTime(begin, QStringLiteral("00:00:00"));
    end = dailyTime(finish, QStringLiteral("23:59:59"));
    whole = sameMinute(start, 0, 0) && sameMinute(end, 23, 59);
}

QString DailyWindow::text() const
{
    // A window with just one end set counts as no limit, here as well as in beginText and endText.
    if (whole || !start || !end)
        return tt(QStringLiteral("不限"));
    return hourMinuteText(*start) + QLatin1Char(' ') + tt(QStringLiteral("至")) + QLatin1Char(' ') +
           hourMinuteText(*end);
}

// Tests the same condition as endText, so a save sends either both ends of the whole day or both
// picked times. A start of 09:30 goes out as "09:30:00".
QString DailyWindow::beginText() const
{
    return whole || !start || !end ? QStringLiteral("00:00:00") : hourMinuteText(*start) + QStringLiteral(":00");
}

QString DailyWindow::endText() const
{
    return whole || !start || !end ? QStringLiteral("23:59:59") : hourMinuteText(*end) + QStringLiteral(":00");
}

// The fields change after a confirmed range alone, so a cancelled picker leaves the window as it
// was. context also stands for the life of the window: pass a widget that does not outlive it.
QCoro::Task<bool> DailyWindow::pick(QWidget *context)
{
    const QPointer<QWidget> alive(context);
    const std::optional<TimeRange> range =
        co_await selectTimeRange(context, start.value_or(QTime(9, 0)), end.value_or(QTime(18, 0)));
    // The window lives in the page of context: nothing of it is touched once that page went.
    if (!alive || !range)
        co_return false;
    start = range->start;
    end = range->end;
    // Worked out again, so that picking 00:00 to 23:59 counts as no limit, just as read would have
    // it.
    whole = sameMinute(start, 0, 0) && sameMinute(end, 23, 59);
    co_return true;
}

// The parameters are values, so the coroutine keeps its own copies while the sheet is open.
QCoro::Task<std::optional<QString>> pickRepeatDays(QString repeatType, QString ticked, QString tileName)
{
    // A rule other than the weekly text is handled as monthly.
    const bool weekly = repeatType == QStringLiteral("每周");
    QList<QString> days;
    for (int d = weekly ? 0 : 1; d <= (weekly ? 6 : 31); ++d)
        days << QString::number(d);
    // Keeps the ticks this rule knows, once each, in their given order: a weekly rule with "1,1,9"
    // starts with just 1 ticked. An empty text splits into one empty part, which matches no day.
    QList<QString> selected;
    for (const QString &part : ticked.split(QLatin1Char(',')))
        if (days.contains(part) && !selected.contains(part))
            selected << part;
    const QString shown = weekly ? QStringLiteral("星期%s") : QStringLiteral("%s日");
    SheetStyle style;
    style.crossCount = 3;
    style.itemHeight = 40;
    style.multiSelect = true;
    style.padding = QMargins(10, 0, 10, 10);
    DataListSheetArgs<QString> args;
    args.dataList = days;
    // Gives a position, not a yes or no: the index of day in list, or -1 when it is not there.
    const auto same = [](const QList<QString> &list, const QString &day) { return int(list.indexOf(day)); };
    const auto tile = [shown, tileName](const QString &day, int, bool, std::function<void()>) -> QWidget * {
        auto *label = plainLabel(ttArgs(shown, {day}), 14.2);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(tileName);
        return label;
    };
    const std::optional<QList<QString>> chosen =
        co_await showDataListSheet<QString>(same, selected, tile, std::move(style), std::move(args));
    if (!chosen)
        co_return std::nullopt;
    // Sorted as numbers, since as texts "10" would come before "2": a choice of 10, 2 and 1
    // answers "1,2,10". An empty choice gives an empty text, which is not the nullopt of a closed
    // sheet.
    QList<int> numbers;
    for (const QString &day : *chosen)
        numbers << day.toInt();
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    co_return parts.join(QLatin1Char(','));
}

TakingLevels TakingLevels::fromTpList(const QString &tpList)
{
    TakingLevels out;
    // Splitting an empty text would yield one empty part, and with it a level nobody chose.
    if (tpList.isEmpty())
        return out;
    for (const QString &part : tpList.split(u',')) {
        const qint64 levelId = strToInt(part);
        PriceLevelData level;
        level.id = levelId;
        // Set before the search, so a level the firm does not list has an empty name rather than
        // an unset one.
        level.name = QString();
        for (const PriceLevelData &known : Firm::priceLevelList)
            if (known.id.optional() == levelId)
                level.name = known.name.optional().value_or(QString());
        out.levels << level;
    }
    return out;
}

QString TakingLevels::names() const
{
    QStringList names;
    for (const PriceLevelData &level : levels)
        names << level.name.optional().value_or(QString());
    return names.join(QStringLiteral(",  "));
}

// Keeps the order of levels, so "3,7" read by fromTpList is written as "3,7" again. A level
// without an id is written as 0.
QString TakingLevels::tpList() const
{
    QStringList ids;
    for (const PriceLevelData &level : levels)
        ids << QString::number(level.id.optional().value_or(0));
    return ids.join(u',');
}

QLabel *schemeRowTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

ItemEditor::Params schemeNameParams(const QString &initial, int titleWidth,
                                    std::function<void(const QString &)> onChanged)
{
    ItemEditor::Params p;
    p.title = schemeRowTitle(tt(QStringLiteral("活动名称")));
    p.titleWidth = titleWidth;
    p.iniValue = initial;
    p.maxLength = 100;
    p.onChanged = std::move(onChanged);
    return p;
}

std::optional<QDateTime> readSchemeDay(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // strToDate can fail, or succeed without a date; both end as no day.
    const Result<std::optional<QDateTime>> read = strToDate(*text);
    return read ? *read : std::nullopt;
}

std::optional<qint64> answeredId(const ApiAnswer<Json> &answer)
{
    const std::optional<Json> id = dataValue(answer);
    // A number with a fractional type, such as 5.0, is neither an integer nor a text and gives no
    // id.
    if (id && id->is_number_integer())
        return id->get<qint64>();
    if (id && id->is_string())
        return QString::fromStdString(id->get<std::string>()).toLongLong();
    return std::nullopt;
}

// The time comes from suffix, not from day: a day at 14:20 with " 00:00:00" is sent as midnight.
// suffix must bring its own leading blank.
std::optional<QString> schemeDayText(const std::optional<QDateTime> &day, const char *suffix)
{
    if (!day)
        return std::nullopt;
    return day->toString(QStringLiteral("yyyy-MM-dd")) + QString::fromLatin1(suffix);
}
