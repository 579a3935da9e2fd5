#include "widgets/chart/line_value_tip.h"

#include "util/pub_function.h"

#include <QCursor>
#include <QLineSeries>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

void showLineValueTips(QLineSeries *line, QWidget *view)
{
    const QPointer<QWidget> shownOver(view);
    QObject::connect(line, &QLineSeries::hovered, line, [shownOver, line](const QPointF &at, bool state) {
        if (!shownOver)
            return;
        if (!state || line->count() == 0) {
            QToolTip::hideText();
            return;
        }
        const int index = std::clamp(int(std::lround(at.x())), 0, int(line->count()) - 1);
        QToolTip::showText(QCursor::pos(), roundToTotal(line->at(index).y()), shownOver);
    });
}
