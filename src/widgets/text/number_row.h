#pragma once

#include "widgets/theme/theme.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

// What the quantity, price and total texts share: one row of items placed by the text
// alignment, and the currency sign sized from the amount's style.
namespace NumberRow {

enum class SignPlace
{
    None,
    Before,
    After
};

// The main-axis place of the row: start for a start alignment, centre for centre, end for
// every other value or none.
Qt::Alignment rowAlignment(std::optional<Qt::Alignment> textAlign);

// The place of the firm's currency sign; none before the configuration has loaded.
SignPlace signPlace();
QString currencySign();

// The sign in the amount's style at half (small) or three quarters of its size.
TextStyle signStyle(const TextStyle &amountStyle, bool small);

QLabel *label(const QString &text, const TextStyle &style);

// Installs a row layout on `owner` holding `items` with the free room placed by `alignment`.
QHBoxLayout *layOut(QWidget *owner, const QList<QWidget *> &items, Qt::Alignment alignment);

} // namespace NumberRow
