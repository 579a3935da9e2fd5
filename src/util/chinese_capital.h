#pragma once

#include "util/result.h"

#include <QString>

class Decimal;
class NumArg;

// Amounts in Chinese capital money words, the form written on receipts and invoices
// (123.45 gives 壹佰贰拾叁元肆角伍分). The words are made from the plain digits of the amount,
// never from a text in the firm's number style, whose separators differ from style to style.
class ConvertNumberToChineseMoneyWords
{
public:
    // Plain digits: "123.45", ".5", "007" (no sign, no grouping). Leading zeros are dropped, every
    // zero amount gives "零元", at most three decimals are read (a fourth is ignored) and no closing
    // word is added. An empty text gives an empty text; an integer part of more than 16 digits
    // comes back unchanged. Any other character (a sign, a separator, a symbol) is an error.
    static Result<QString> toChinese(const QString &digits);

    // The amount rounded to its printed decimals, as the number writers round it. A negative,
    // NaN or infinite amount is an error. A text is read in the firm's number style, so a value
    // already written for display converts the same in every style; "**" and other unreadable
    // texts, an empty text and nothing are errors.
    static Result<QString> toChinese(const NumArg &amount, int decimals);
    // An exact sum (goods totals), rounded half away from zero to `decimals`.
    static Result<QString> toChinese(const Decimal &amount, int decimals);

    // What a capital field prints: its prefix followed by the words, or the prefix alone when
    // there are none (a failed conversion, a negative amount).
    static QString printText(const QString &prefix, const Result<QString> &words);
};
