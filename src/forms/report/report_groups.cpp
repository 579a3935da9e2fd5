/*
 * Keeps a report's grouping as comma-joined text in the preferences and builds the row of check
 * boxes that edits it. Reading back only splits and parses the text: stored() does not know how
 * many boxes a form has, so dropping indexes without a box and repeats is left to valid(), which
 * is given that count. groupRow() answers the row and hands the boxes back through its reference
 * parameter.
 */
#include "forms/report/report_groups.h"

#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/check/check_box_list.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace ReportGroups {

// With 3 boxes, the stored 2, 5, 2, 0 becomes 2, 0: 5 has no box and the second 2 is a repeat.
QList<int> valid(const QList<int> &stored, qsizetype count)
{
    QList<int> groups;
    for (int g : stored)
        if (g >= 0 && g < count && !groups.contains(g))
            groups << g;
    return groups;
}

std::optional<QList<int>> stored(const QString &key)
{
    const std::optional<QString> text = Prefs::getInstance().getString(key);
    if (!text)
        return std::nullopt;
    QList<int> groups;
    // Splitting an empty text gives one empty piece, which would be read as a group; returning
    // here keeps "nothing ticked" an empty list.
    if (text->isEmpty())
        return groups;
    for (const QString &part : text->split(u','))
        groups << int(strToInt(part));
    return groups;
}

void store(const QString &key, const QList<int> &groups)
{
    QStringList parts;
    for (int g : groups)
        parts << QString::number(g);
    Prefs::getInstance().putString(key, parts.join(u','));
}

QWidget *groupRow(RowParams params, CheckBoxList *&boxes)
{
    const ThemeData &theme = currentTheme();
    auto *row = new QWidget;
    row->setObjectName(params.prefix + QStringLiteral("GroupRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(4);
    const QString prompt = tt(QStringLiteral("请勾选分组汇总的列："));
    line->addWidget(plainLabel(params.look.leadingBlank ? QLatin1Char(' ') + prompt : prompt, 13,
                               theme.components.textColor));

    CheckBoxList::Params p;
    p.items = std::move(params.labels);
    p.selectedIndexes = std::move(params.ticked);
    p.multiple = true;
    p.textStyle = TextStyle{13, QFont::Bold, theme.components.textColor};
    p.height = params.look.height;
    p.itemPadding = QMargins(0, 0, 12, 0);
    p.onChanged = std::move(params.onChanged);
    boxes = new CheckBoxList(std::move(p));
    boxes->setObjectName(params.prefix + QStringLiteral("Groups"));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(params.prefix + QStringLiteral("GroupScroll"));
    // The scroll area takes ownership of the boxes here and, being resizable, stretches them to
    // its own width when they are narrower.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(44);
    scroll->setWidget(boxes);
    line->addWidget(scroll, 1);
    return row;
}

} // namespace ReportGroups
