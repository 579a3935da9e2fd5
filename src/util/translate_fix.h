#pragma once

#include <QHash>
#include <QString>

// Words whose translation must not depend on the shipped translation files: the product name,
// the spreadsheet templates' names and headers (written and later read back) and the default
// goods field titles. tFix gives the built-in word for the current locale, else tt of the text.
QString tFix(const QString &text);

// The built-in table: locale key ("zh_CN", "en", ...) -> source text -> fixed word.
const QHash<QString, QHash<QString, QString>> &fixTransTable();
