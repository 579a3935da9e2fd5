#pragma once

#include "util/result.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Date and time patterns: "yyyy"/"yy" year, "MM"/"M" month, "dd"/"d" day, "HH" hour 00-23,
// "hh" hour 01-12, "mm" minute, "ss" second, "a" AM/PM; every other character stands for itself.
// Dates are local date-times; a date-only value has the time 00:00:00.

// An ordered table: sample shown to the user -> pattern stored in the configuration.
using FormatTable = QList<QPair<QString, QString>>;

// The firm's date and time formats and the values derived from them, plus period starts and
// ends. The patterns are read from the firm configuration on every call.
class TimeUtils
{
public:
    // Loads the two format tables from the shipped assets (the built-in tables, with a toast,
    // when either cannot be read) and derives the birthday format, input mask and sample from
    // the firm's date pattern. Runs after every configuration load.
    static void init();

    static const FormatTable &dateFormatMap();
    static const FormatTable &timeFormatMap();
    static const FormatTable &builtinDateFormats();
    static const FormatTable &builtinTimeFormats();
    // The typed-date mask: each "9" takes one digit, other characters are filled in.
    static QString dateInputMask();
    // The digits of a typed date in the places of the mask, the mask's other characters filled
    // in up to the last digit.
    static QString applyDateInputMask(const QString &mask, const QString &typed);
    static QString birthdayFormat();
    static QString dateSample();
    // The eight dial labels of the time-range picker.
    static const QStringList &times();

    static QString dateFormat();     // the firm's date pattern
    static QString timeFormat();     // the firm's time pattern
    static QString dateTimeFormat(); // date pattern, a blank, time pattern
    static QString serverDateTimeFormat() { return QStringLiteral("yyyy-MM-dd HH:mm"); }

    // Period bounds; nothing means now. Starts at 00:00:00, ends at 23:59:59 (no milliseconds).
    static QDateTime dayStart(std::optional<QDateTime> date = std::nullopt);
    static QDateTime dayEnd(std::optional<QDateTime> date = std::nullopt);
    static QDateTime monthStart(std::optional<QDateTime> date = std::nullopt);
    static QDateTime monthEnd(std::optional<QDateTime> date = std::nullopt);
    static int quarterStartMonth(const QDateTime &date);
    static QDateTime quarterStart(std::optional<QDateTime> date = std::nullopt);
    static QDateTime quarterEnd(std::optional<QDateTime> date = std::nullopt);
    static QDateTime yearStart(std::optional<QDateTime> date = std::nullopt);
    static QDateTime yearEnd(std::optional<QDateTime> date = std::nullopt);
    // Days of a month (1 to 12) in the current year.
    static int monthDays(int month);
    // Whole months from a to b.
    static int monthDiff(const QDateTime &a, const QDateTime &b);

    // "30秒前", "5分钟前", "昨天", "3天前", "2月前", "1年前".
    static QString pastFormat(const QDateTime &time);
    // pastFormat of a date-time text; empty for an empty text or one that does not read.
    static QString pastText(const QString &text);

    static double toMinutes(qint64 ms);
    static double toHours(qint64 ms);
    static double toDays(qint64 ms);
    static double toMonths(qint64 ms);
    static double toYears(qint64 ms);

    // Latest / earliest of the dates (an empty text counts as now); nothing for an empty list;
    // an unreadable text is an error.
    static Result<std::optional<QDateTime>> getBillMaxDate(const QStringList &texts);
    static Result<std::optional<QDateTime>> getBillMinDate(const QStringList &texts);
    // strToDate that gives nothing instead of an error, for typed input.
    static std::optional<QDateTime> checkToDate(const QString &text, const QString &pattern = {});

    // The clock ("now"); tests install a fixed one. An empty function restores the system clock.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();
    // Translation of the shown texts (toast, time-ago texts); the identity until installed.
    static QString translate(const QString &text);
    // Folder holding json/date_format.json and json/time_format.json.
    static void setAssetDir(const QString &dir);
};

// Writing: an empty text for nothing (or an invalid date-time).
QString timeToDate(const std::optional<QDateTime> &date, const QString &forceFmt = {});
QString timeToDateTime(const std::optional<QDateTime> &date, const QString &forceFmt = {});
QString timeToTime(const QDateTime &date);
QString birthdayToStr(const std::optional<QDateTime> &date);
// Any pattern.
QString formatDate(const QDateTime &date, const QString &pattern);

// Reading: nothing for the empty text; an ISO 8601 text (as the server sends) directly, else the
// pattern (`format`, else the firm's date pattern / date-time pattern). A text that fits
// neither is an error.
Result<std::optional<QDateTime>> strToDate(const QString &text, const QString &format = {});
Result<std::optional<QDateTime>> strToTime(const QString &text, const QString &format = {});
// A text read with the pattern only (no ISO form).
Result<QDateTime> parseDate(const QString &text, const QString &pattern);

// Read, then written again: empty for the empty text.
Result<QString> timeStrToDate(const QString &text, const QString &forceFmt = {});
Result<QString> timeStrToDateTime(const QString &text, const QString &forceFmt = {});
Result<QString> timeStrToTime(const QString &text);
