#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CheckBoxList;
class QWidget;

// The grouping boxes of the total reports: the user ticks the columns the rows are summed by.
namespace ReportGroups {

// The stored groups in their order, each once, that index one of count boxes; the rest ticks
// nothing.
QList<int> valid(const QList<int> &stored, qsizetype count);

// The grouping a form keeps under key in the preferences, its indexes joined with ",": none when
// nothing is kept, no group for the empty text (a form closed with nothing ticked), else each
// piece read as an integer.
std::optional<QList<int>> stored(const QString &key);
void store(const QString &key, const QList<int> &groups);

// How a form's row looks where it differs from the total reports' own.
struct Look
{
    double height = 36; // of the row of boxes
    bool leadingBlank = false; // a blank before the prompt
};

struct RowParams
{
    // Names the row "<prefix>GroupRow", its scroll "<prefix>GroupScroll", the boxes "<prefix>Groups".
    QString prefix;
    QStringList labels;
    QList<int> ticked;
    // Called with the ticked groups in tick order.
    std::function<void(const QList<int> &)> onChanged;
    Look look;
};

// The row under the tool bar: its prompt, then the boxes, which scroll sideways when there are
// more than the width holds. boxes is set to the boxes.
QWidget *groupRow(RowParams params, CheckBoxList *&boxes);

} // namespace ReportGroups
