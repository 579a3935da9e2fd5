/*
 * Turns dates and times into text and back, and computes period limits and elapsed time. Text
 * comes in through readText, which tries the ISO 8601 forms first and the given pattern second;
 * both ways end in composeLocal, which refuses days and times that do not exist. formatDate goes
 * the other way, and shares with parseDate the splitting of a pattern into tokens. The firm's
 * patterns are read from the session on each use, but the mask, birthday pattern and sample are
 * fixed by init, which has to run after the configuration has loaded. The current time is taken
 * through TimeUtils::now, so a replaced clock reaches all of it.
 */
#include "util/time_utils.h"

#include "util/translate.h"

#include "util/json.h"
#include "util/session.h"
#include "util/ui_seam.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace {

// Everything but clock and assetDir is filled by init and stays empty until it has run.
struct State
{
    FormatTable dateFormats;
    FormatTable timeFormats;
    QString dateInputMask;
    QString birthdayFormat;
    QString dateSample;
    std::function<QDateTime()> clock;
    QString assetDir = QStringLiteral(ERP_ASSETS_DIR);
};

State &state()
{
    static State s;
    return s;
}


const QString kFormatLoadFailed = QStringLiteral("日期时间格式文件加载失败，将按照默认格式处理");

// Gives nothing when the file cannot be opened, is not a JSON object or holds a value that is not
// a string: a table is taken whole or not at all.
std::optional<FormatTable> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the next test to catch.
    const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    FormatTable table;
    for (const auto &[sample, pattern] : json.items()) {
        if (!pattern.is_string())
            return std::nullopt;
        table.append({QString::fromStdString(sample), QString::fromStdString(pattern.get<std::string>())});
    }
    return table;
}

// A pattern as fields (a run of one letter) and literal characters.
struct Token
{
    QChar letter; // a field letter, or the literal character
    int count = 1;
    bool field = false;
    // The letter a stands for AM or PM, so digits in front of it need no width limit in parseDate.
    bool numeric() const { return field && letter != u'a'; }
};

bool isFieldLetter(QChar c)
{
    return c == u'y' || c == u'M' || c == u'd' || c == u'H' || c == u'h' || c == u'm' || c == u's' || c == u'a';
}

// "yyyy-MM-dd" becomes five tokens: y with count 4, "-", M with count 2, "-", d with count 2. Only
// field letters are gathered into runs; a repeated literal gives a token each time.
QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (isFieldLetter(c) && !tokens.isEmpty() && tokens.last().field && tokens.last().letter == c) {
            ++tokens.last().count;
            continue;
        }
        tokens.append(Token{c, 1, isFieldLetter(c)});
    }
    return tokens;
}

// The width is a minimum: 8 in width 2 gives "08", while 2024 in width 1 stays "2024".
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Whole seconds only: a moment 500 ms into the last second of the day is later than this value.
QDateTime endOfDay(QDate d)
{
    return QDateTime(d, QTime(23, 59, 59));
}

QDateTime startOfDay(QDate d)
{
    return QDateTime(d, QTime(0, 0, 0));
}

// A day or time that does not exist (month 13, 30 February, 25 o'clock, minute 60) is no date:
// rolling it into the next month would store a day nobody typed. The end of a day, 24:00:00, is
// the start of the next one, as ISO 8601 writes it.
std::optional<QDateTime> composeLocal(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                                      int msec, const std::optional<int> &utcOffsetSecs)
{
    // QDate has no year 0; its calendar goes from -1 straight to 1.
    if (year == 0 || year < -9999 || year > 999999)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || hour < 0 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const QDate first(int(year), int(month), 1);
    if (!first.isValid() || day > first.daysInMonth())
        return std::nullopt;
    // 2024-08-31 24:00:00 becomes 2024-09-01 00:00:00, while 24:00:01 is refused by the next test.
    const bool endOfDay = hour == 24 && minute == 0 && second == 0 && msec == 0;
    if (hour > 23 && !endOfDay)
        return std::nullopt;
    QDate date = first.addDays(day - 1);
    QTime time(int(hour), int(minute), int(second), msec);
    // QTime cannot hold hour 24, so time is invalid until it is replaced here; the validity test
    // has to come after this step.
    if (endOfDay) {
        date = date.addDays(1);
        time = QTime(0, 0);
    }
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // An offset of 0 means UTC and is not the same as no offset, which takes the numbers as local
    // time. 10:00 with an offset of 28800 seconds is 02:00 UTC, then converted to the local zone.
    if (utcOffsetSecs)
        return QDateTime(date, time, QTimeZone(*utcOffsetSecs)).toLocalTime();
    return QDateTime(date, time);
}

// The ISO 8601 forms the server sends: 2024-08-31, 20240831, optionally with a time after "T" or a
// blank, optional seconds and fraction, optional zone.
std::optional<QDateTime> readIso(const QString &text)
{
    // The forms lists carry in every row ("2024-08-31", "2024-08-31 10:20" and with seconds) are
    // read without the expression, with the same result.
    const qsizetype n = text.size();
    if (n == 10 || n == 16 || n == 19) {
        // Gives -1 at the first character that is not a digit; a number read here is never
        // negative, so testing for >= 0 is enough.
        const auto digits = [&](qsizetype at, qsizetype count) -> int {
            int v = 0;
            for (qsizetype i = at; i < at + count; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                v = v * 10 + int(c - u'0');
            }
            return v;
        };
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        bool plain = year >= 0 && month >= 0 && day >= 0 && text.at(4) == u'-' && text.at(7) == u'-';
        int hour = 0, minute = 0, second = 0;
        // The length is tested before the time positions are read, so at() stays inside a text of
        // ten characters.
        if (plain && n > 10) {
            hour = digits(11, 2);
            minute = digits(14, 2);
            plain = (text.at(10) == u' ' || text.at(10) == u'T') && text.at(13) == u':' && hour >= 0 && minute >= 0;
            if (plain && n == 19) {
                second = digits(17, 2);
                plain = text.at(16) == u':' && second >= 0;
            }
        }
        // A text of a matching length but another shape, such as "31/08/2024", goes on to the
        // expression instead of failing here.
        if (plain)
            return composeLocal(year, month, day, hour, minute, second, 0, std::nullopt);
    }
    // Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction, 8 whole zone, 9 zone
    // sign, 10 zone hours, 11 zone minutes. In "20240831" the year first takes six digits, then
    // gives two back so that month and day find theirs.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto num = [&](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toLongLong(); };
    int msec = 0;
    // Filled up to three digits, then cut without rounding: "5" gives 500 ms and "123456" gives
    // 123 ms.
    if (!m.captured(7).isEmpty())
        msec = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    std::optional<int> offset;
    if (!m.captured(8).isEmpty()) {
        // "Z" leaves the sign and number groups empty, so num gives 0 and the offset is UTC.
        // "+08:00" gives 28800 seconds and "-05:30" gives -19800.
        offset = int(num(10) * 3600 + num(11) * 60);
        if (m.captured(9) == u'-')
            offset = -*offset;
    }
    return composeLocal(num(1), num(2), num(3), num(4), num(5), num(6), msec, offset);
}

Error formatError(const QString &text, const QString &pattern)
{
    return makeError(QStringLiteral("Cannot read \"%1\" as a date in the form \"%2\"").arg(text, pattern));
}

// The hundred-year span ending twenty years after today.
int placeTwoDigitYear(int yy)
{
    // In 2024, 44 becomes 2044, while 45 would be 2045, past the limit, and becomes 1945. Late in
    // a century the other branch applies: in 2090, 05 starts as 2005 and becomes 2105.
    const int nowYear = TimeUtils::now().date().year();
    int year = nowYear / 100 * 100 + yy;
    if (year > nowYear + 20)
        year -= 100;
    else if (year <= nowYear - 80)
        year += 100;
    return year;
}

// An empty text is a success that holds no date, not an error. ISO forms are read whatever the
// pattern says, so "2024-08-31" is understood under "dd/MM/yyyy" too; the error comes from the
// pattern's reading.
Result<std::optional<QDateTime>> readText(const QString &text, const QString &pattern)
{
    if (text.isEmpty())
        return std::optional<QDateTime>();
    if (std::optional<QDateTime> iso = readIso(text))
        return iso;
    Result<QDateTime> d = parseDate(text, pattern);
    if (!d)
        return d.error();
    return std::optional<QDateTime>(*d);
}

// An empty text counts as the current time, an empty list gives no date, and the first unreadable
// text ends the search with its error.
Result<std::optional<QDateTime>> pickBill(const QStringList &texts, bool latest)
{
    std::optional<QDateTime> best;
    for (const QString &t : texts) {
        QDateTime d;
        if (t.isEmpty()) {
            d = TimeUtils::now();
        } else {
            Result<std::optional<QDateTime>> r = strToDate(t);
            if (!r)
                return r.error();
            // The text is not empty here, so a successful result holds a date and both
            // dereferences are valid.
            d = **r;
        }
        if (!best || (latest ? d > *best : d < *best))
            best = d;
    }
    return best;
}

} // namespace

// Each entry pairs a sample with its pattern; the sample is what formatDate makes of 31 August
// 2024. Day 31 cannot be taken for a month, so the samples show the order of the fields.
const FormatTable &TimeUtils::builtinDateFormats()
{
    static const FormatTable table = {
        {"2024-08-31", "yyyy-MM-dd"},
        {"2024/08/31", "yyyy/MM/dd"},
        {"2024.08.31", "yyyy.MM.dd"},
        {"08-31-2024", "MM-dd-yyyy"},
        {"08/31/2024", "MM/dd/yyyy"},
        {"08.31.2024", "MM.dd.yyyy"},
        {"31-08-2024", "dd-MM-yyyy"},
        {"31/08/2024", "dd/MM/yyyy"},
        {"31.08.2024", "dd.MM.yyyy"},
        {"31/8/2024", "d/M/yyyy"},
        {"8/31/2024", "M/d/yyyy"},
        {"31/8/24", "d/M/yy"},
        {"8/31/24", "M/d/yy"},
        {"24-8-31", "yy-M-d"},
        {"24/8/31", "yy/M/d"},
        {"24.8.31", "yy.M.d"},
        {"2024年08月31日", "yyyy年MM月dd日"},
        {"24年8月31日", "yy年M月d日"},
    };
    return table;
}

const FormatTable &TimeUtils::builtinTimeFormats()
{
    static const FormatTable table = {
        {"23:59", "HH:mm"},
        {"23:59:59", "HH:mm:ss"},
        {"11:59 PM", "hh:mm a"},
        {"11:59:59 PM", "hh:mm:ss a"},
    };
    return table;
}

void TimeUtils::init()
{
    State &s = state();
    const std::optional<FormatTable> dates = readTable(s.assetDir + QStringLiteral("/json/date_format.json"));
    const std::optional<FormatTable> times = readTable(s.assetDir + QStringLiteral("/json/time_format.json"));
    // The two tables are replaced together: if either file fails, both come from the built-in
    // lists.
    if (dates && times) {
        s.dateFormats = *dates;
        s.timeFormats = *times;
    } else {
        if (uiSeam().toast)
            uiSeam().toast(tt(kFormatLoadFailed), 4000);
        s.dateFormats = builtinDateFormats();
        s.timeFormats = builtinTimeFormats();
    }

    // Read once here for the values below; after a change of the firm's date pattern they keep the
    // old form until init runs again. Without a configuration the pattern is empty, and so are
    // they.
    const QString pattern = dateFormat();
    // Birthdays: the date pattern without its year and the separator next to it.
    QString birthday = pattern;
    // "dd/MM/yyyy" loses its y letters and then the last separator, leaving "dd/MM"; "yyyy-MM-dd"
    // loses them and the first separator, leaving "MM-dd".
    if (pattern.endsWith(u'y')) {
        birthday.remove(u'y');
        birthday.chop(1);
    } else if (pattern.startsWith(u'y')) {
        birthday.remove(u'y');
        birthday.remove(0, 1);
    }
    s.birthdayFormat = birthday;

    // Month and day always take two places in the mask.
    QString mask = pattern;
    // Doubling turns M into MM but MM into MMMM, which the second replacement brings back to MM.
    // "d/M/yy" thus becomes "dd/MM/yy" and in the end "99/99/99".
    mask.replace(u"M"_qs, u"MM"_qs).replace(u"MMMM"_qs, u"MM"_qs);
    mask.replace(u"d"_qs, u"dd"_qs).replace(u"dddd"_qs, u"dd"_qs);
    mask.replace(u'y', u'9').replace(u'M', u'9').replace(u'd', u'9');
    s.dateInputMask = mask;

    s.dateSample = formatDate(now(), pattern);
}

const FormatTable &TimeUtils::dateFormatMap()
{
    return state().dateFormats;
}
const FormatTable &TimeUtils::timeFormatMap()
{
    return state().timeFormats;
}
QString TimeUtils::dateInputMask()
{
    return state().dateInputMask;
}
// Keeps only the digits of typed and lays them into the places marked 9. With "99/99/9999", "3108"
// gives "31/08" and "31" gives "31": a separator appears only once a digit follows it, so deleting
// backwards does not get stuck on it. Digits beyond the last place are dropped.
QString TimeUtils::applyDateInputMask(const QString &mask, const QString &typed)
{
    QString digits;
    for (const QChar ch : typed)
        if (ch.isDigit())
            digits += ch;
    QString out;
    int next = 0;
    for (const QChar m : mask) {
        if (next >= digits.size())
            break;
        if (m == QLatin1Char('9'))
            out += digits.at(next++);
        else
            out += m;
    }
    return out;
}
QString TimeUtils::birthdayFormat()
{
    return state().birthdayFormat;
}
QString TimeUtils::dateSample()
{
    return state().dateSample;
}

const QStringList &TimeUtils::times()
{
    static const QStringList labels = {"0", "3", " 6", "9", "12", "15", "18", "21"};
    return labels;
}

// Read from the session on each call, so a newly loaded configuration applies at once; empty while
// none is loaded. parseDate refuses an empty pattern, so until then only ISO texts can be read
// with it.
QString TimeUtils::dateFormat()
{
    const std::optional<FirmConfigValues> c = session().config;
    return c ? c->dateFormat : QString();
}

QString TimeUtils::timeFormat()
{
    const std::optional<FirmConfigValues> c = session().config;
    return c ? c->timeFormat : QString();
}

QString TimeUtils::dateTimeFormat()
{
    return dateFormat() + u' ' + timeFormat();
}

// In this and the following period functions, no date means the current time.
QDateTime TimeUtils::dayStart(std::optional<QDateTime> date)
{
    return startOfDay(date.value_or(now()).date());
}

QDateTime TimeUtils::dayEnd(std::optional<QDateTime> date)
{
    return endOfDay(date.value_or(now()).date());
}

QDateTime TimeUtils::monthStart(std::optional<QDateTime> date)
{
    const QDate d = date.value_or(now()).date();
    return startOfDay(QDate(d.year(), d.month(), 1));
}

QDateTime TimeUtils::monthEnd(std::optional<QDateTime> date)
{
    const QDate d = date.value_or(now()).date();
    return endOfDay(QDate(d.year(), d.month(), d.daysInMonth()));
}

// Integer division groups the months by three: August gives (8 - 1) / 3 = 2, then 2 * 3 + 1 = 7,
// so its quarter starts in July.
int TimeUtils::quarterStartMonth(const QDateTime &date)
{
    return (date.date().month() - 1) / 3 * 3 + 1;
}

QDateTime TimeUtils::quarterStart(std::optional<QDateTime> date)
{
    const QDateTime d = date.value_or(now());
    return startOfDay(QDate(d.date().year(), quarterStartMonth(d), 1));
}

QDateTime TimeUtils::quarterEnd(std::optional<QDateTime> date)
{
    const QDateTime d = date.value_or(now());
    // A quarter starts in month 10 at the latest, so adding 2 never leaves the year.
    const QDate lastMonth(d.date().year(), quarterStartMonth(d) + 2, 1);
    return endOfDay(QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth()));
}

QDateTime TimeUtils::yearStart(std::optional<QDateTime> date)
{
    return startOfDay(QDate(date.value_or(now()).date().year(), 1, 1));
}

QDateTime TimeUtils::yearEnd(std::optional<QDateTime> date)
{
    return endOfDay(QDate(date.value_or(now()).date().year(), 12, 31));
}

// Counted in the current year, so February has 29 days only when this year is a leap year. A month
// outside 1 to 12 gives 0.
int TimeUtils::monthDays(int month)
{
    const QDate first(now().date().year(), month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

// Counts full months from a to b, ignoring the time of day: 15 January to 14 March is 2 months by
// number, less 1 because day 14 comes before day 15.
int TimeUtils::monthDiff(const QDateTime &a, const QDateTime &b)
{
    const QDate da = a.date();
    const QDate db = b.date();
    int months = 12 * (db.year() - da.year()) + (db.month() - da.month());
    if (db.day() < da.day())
        --months;
    return months;
}

// Goes by elapsed time, not by calendar days: "yesterday" means 24 to 48 hours ago. The counts are
// cut to whole units and are at least 1, so 300 ms ago, or a time still to come, reads as one
// second ago.
QString TimeUtils::pastFormat(const QDateTime &time)
{
    const qint64 d = time.msecsTo(now());
    const auto count = [](qint64 n) { return QString::number(std::max<qint64>(1, n)); };
    constexpr qint64 minute = 60'000, hour = 3'600'000, day = 86'400'000;
    if (d < minute)
        return ttArgs(QStringLiteral("%s秒前"), {count(d / 1000)});
    if (d < hour)
        return ttArgs(QStringLiteral("%s分钟前"), {count(d / minute)});
    if (d < day)
        return ttArgs(QStringLiteral("%s小时前"), {count(d / hour)});
    if (d < 2 * day)
        return tt(QStringLiteral("昨天"));
    if (d < 30 * day)
        return ttArgs(QStringLiteral("%s天前"), {count(d / day)});
    // Tested before the month text, which would otherwise take these spans too. 400 days give 1
    // year; 364 days are still months, 364 / 30 = 12.
    if (d >= 365 * day)
        return ttArgs(QStringLiteral("%s年前"), {count(d / day / 365)});
    return ttArgs(QStringLiteral("%s月前"), {count(d / day / 30)});
}

// An empty or unreadable text gives an empty string, so a caller gets no error to handle.
QString TimeUtils::pastText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const Result<std::optional<QDateTime>> time = strToTime(trimmed);
    if (!time.ok() || !time.value() || !time.value()->isValid())
        return QString();
    return pastFormat(*time.value());
}

double TimeUtils::toMinutes(qint64 ms)
{
    return double(ms) / 60000.0;
}
double TimeUtils::toHours(qint64 ms)
{
    return toMinutes(ms) / 60.0;
}
double TimeUtils::toDays(qint64 ms)
{
    return toHours(ms) / 24.0;
}
// Months count as 30 days and years as 365, so 45 days are 1.5 months, and 365 days are 1 year but
// about 12.2 months.
double TimeUtils::toMonths(qint64 ms)
{
    return toDays(ms) / 30.0;
}
double TimeUtils::toYears(qint64 ms)
{
    return toDays(ms) / 365.0;
}

Result<std::optional<QDateTime>> TimeUtils::getBillMaxDate(const QStringList &texts)
{
    return pickBill(texts, true);
}

Result<std::optional<QDateTime>> TimeUtils::getBillMinDate(const QStringList &texts)
{
    return pickBill(texts, false);
}

// Drops the error: an unreadable text and an empty one both give no date. Use strToDate where the
// two must be told apart.
std::optional<QDateTime> TimeUtils::checkToDate(const QString &text, const QString &pattern)
{
    if (text.isEmpty())
        return std::nullopt;
    Result<std::optional<QDateTime>> r = strToDate(text, pattern);
    return r ? *r : std::nullopt;
}

// An empty function brings the system clock back.
void TimeUtils::setClock(std::function<QDateTime()> clock)
{
    state().clock = std::move(clock);
}

QDateTime TimeUtils::now()
{
    const auto &c = state().clock;
    return c ? c() : QDateTime::currentDateTime();
}

QString TimeUtils::translate(const QString &text)
{
    return tt(text);
}

// Takes effect at the next init, which reads the format files from this folder.
void TimeUtils::setAssetDir(const QString &dir)
{
    state().assetDir = dir;
}

// Does not check the date itself; timeToDate and its relatives turn an invalid one away first.
QString formatDate(const QDateTime &date, const QString &pattern)
{
    const QDate d = date.date();
    const QTime t = date.time();
    QString out;
    for (const Token &tok : tokenize(pattern)) {
        if (!tok.field) {
            out += tok.letter;
            continue;
        }
        switch (tok.letter.unicode()) {
        case u'y':
            // Exactly two letters write the last two digits, 2024 as "24"; any other count writes
            // the full year. Adding 100 keeps the remainder of a negative year from being
            // negative.
            out += tok.count == 2 ? padded(((d.year() % 100) + 100) % 100, 2) : padded(d.year(), tok.count);
            break;
        case u'M':
            out += padded(d.month(), tok.count);
            break;
        case u'd':
            out += padded(d.day(), tok.count);
            break;
        case u'H':
            out += padded(t.hour(), tok.count);
            break;
        case u'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, tok.count);
            break;
        case u'm':
            out += padded(t.minute(), tok.count);
            break;
        case u's':
            out += padded(t.second(), tok.count);
            break;
        case u'a':
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        }
    }
    return out;
}

// Walks the pattern's tokens along the text with pos as the shared position. Fields the pattern
// lacks keep their start values, so "HH:mm" gives a time on 1 January 1970. Text after the last
// token is not looked at: "31/08/2024 10:20" under "dd/MM/yyyy" is read as the day alone.
Result<QDateTime> parseDate(const QString &text, const QString &pattern)
{
    const QList<Token> tokens = tokenize(pattern);
    qint64 year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::optional<bool> pm;
    bool anyField = false;
    qsizetype pos = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &tok = tokens[i];
        if (!tok.field) {
            if (pos >= text.size() || text[pos] != tok.letter)
                return formatError(text, pattern);
            ++pos;
            continue;
        }
        anyField = true;
        if (tok.letter == u'a') {
            const QString marker = text.mid(pos, 2).toUpper();
            if (marker != u"AM"_qs && marker != u"PM"_qs)
                return formatError(text, pattern);
            pm = marker == u"PM"_qs;
            pos += 2;
            continue;
        }
        // Two numeric fields with nothing between them are told apart by the pattern's widths.
        const bool abutting = i + 1 < tokens.size() && tokens[i + 1].numeric();
        const qsizetype start = pos;
        // A field followed by a literal takes all its digits, so "d/M/yyyy" reads "31/08/2024"
        // too. Under "yyyyMMdd" the year stops after four digits and the month after two, leaving
        // the rest to the day.
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && (!abutting || pos - start < tok.count))
            ++pos;
        const qsizetype len = pos - start;
        if (len == 0 || len > 9)
            return formatError(text, pattern);
        const qint64 value = text.mid(start, len).toLongLong();
        switch (tok.letter.unicode()) {
        case u'y':
            // Only two typed digits under "yy" are placed in a century; "2024" under "yy" is kept
            // as 2024.
            year = (tok.count == 2 && len == 2) ? placeTwoDigitYear(int(value)) : value;
            break;
        case u'M':
            month = value;
            break;
        case u'd':
            day = value;
            break;
        case u'H':
        case u'h':
            hour = value;
            break;
        case u'm':
            minute = value;
            break;
        case u's':
            second = value;
            break;
        }
    }
    // An empty pattern, or one of literals alone, would otherwise give the start values as if they
    // had been read.
    if (!anyField)
        return formatError(text, pattern);
    if (pm) {
        // A twelve-hour clock has no 13 o'clock.
        if (hour > 12)
            return formatError(text, pattern);
        // Done after the loop, so the marker may stand before or after the hour. 12 AM gives 0, 12
        // PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    const std::optional<QDateTime> d = composeLocal(year, month, day, hour, minute, second, 0, std::nullopt);
    if (!d)
        return formatError(text, pattern);
    return *d;
}

// An ISO text with a time keeps that time here: "2024-08-31 10:20" does not become midnight. An
// empty format means the firm's date pattern.
Result<std::optional<QDateTime>> strToDate(const QString &text, const QString &format)
{
    return readText(text, format.isEmpty() ? TimeUtils::dateFormat() : format);
}

Result<std::optional<QDateTime>> strToTime(const QString &text, const QString &format)
{
    return readText(text, format.isEmpty() ? TimeUtils::dateTimeFormat() : format);
}

// No date or an invalid one gives an empty string.
QString timeToDate(const std::optional<QDateTime> &date, const QString &forceFmt)
{
    if (!date || !date->isValid())
        return {};
    return formatDate(*date, forceFmt.isEmpty() ? TimeUtils::dateFormat() : forceFmt);
}

QString timeToDateTime(const std::optional<QDateTime> &date, const QString &forceFmt)
{
    if (!date || !date->isValid())
        return {};
    return formatDate(*date, forceFmt.isEmpty() ? TimeUtils::dateTimeFormat() : forceFmt);
}

QString timeToTime(const QDateTime &date)
{
    return date.isValid() ? formatDate(date, TimeUtils::timeFormat()) : QString();
}

// Uses the pattern kept by init, not the session's current one.
QString birthdayToStr(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    return formatDate(*date, TimeUtils::birthdayFormat());
}

// forceFmt shapes the output only; the text is read as ISO or in the firm's date pattern. An empty
// text passes through as an empty string, since timeToDate accepts a missing date.
Result<QString> timeStrToDate(const QString &text, const QString &forceFmt)
{
    Result<std::optional<QDateTime>> d = strToDate(text);
    if (!d)
        return d.error();
    return timeToDate(*d, forceFmt);
}

Result<QString> timeStrToDateTime(const QString &text, const QString &forceFmt)
{
    Result<std::optional<QDateTime>> d = strToTime(text);
    if (!d)
        return d.error();
    return timeToDateTime(*d, forceFmt);
}

Result<QString> timeStrToTime(const QString &text)
{
    Result<std::optional<QDateTime>> d = strToTime(text);
    if (!d)
        return d.error();
    // timeToTime takes a plain QDateTime, so the missing date of an empty text is caught before
    // the dereference.
    if (!*d)
        return QString();
    return timeToTime(**d);
}
