#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CheckBoxList;
class QWidget;

// The grouping boxes of the total reports: the user ticks the columns the rows are summed by.
namespace ReportGroups {

// The stored groups in their order, each once, that index one of count boxes; the rest (a key
// another form of the same type wrote) ticks nothing.
QList<int> valid(const QList<int> &stored, qsizetype count);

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
