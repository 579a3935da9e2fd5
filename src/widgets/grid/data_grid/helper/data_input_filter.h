#pragma once

#include <QRegularExpression>
#include <QString>

// The input rule of the grid's number editors: of the text a user's edit leaves, every part that
// matches the pattern is kept, in order, and everything else is dropped. It never touches text
// the program sets.
class DataInputFilter
{
public:
    explicit DataInputFilter(const QString &pattern);

    // A run of digits at the start, optionally after one minus sign: "^(\d+|-\d+)".
    static DataInputFilter integer();
    // A number with at most `decimals` digits after `decimalChar`. Without negatives only one
    // number at the start; with them a minus sign at the very start and every run of digits
    // (each with its own decimal part) anywhere.
    static DataInputFilter decimal(const QString &decimalChar, int decimals, bool negative);

    QString pattern() const { return m_pattern.pattern(); }
    QString apply(const QString &text) const;

private:
    QRegularExpression m_pattern;
};
