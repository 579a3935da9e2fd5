/*
 * Maps a bill's status, source and type to the text and colour of a label card as the widget is
 * constructed.
 */
#include "widgets/display/bill_state_widget.h"

#include "model/bill/bm.h"

namespace {

LabelCard::Params tagOf(const BillStateWidget::Params &p)
{
    // fromRgba keeps the alpha byte, which QColor's own QRgb constructor ignores.
    const QColor color = QColor::fromRgba(BS::stateColor(p.status, p.source));
    return {.text = BS::getText(p.billType, p.source, int(p.status)),
            .fontSize = 12,
            .margin = QMargins(7, 0, 7, 0),
            .padding = QMargins(5, 2, 5, 2),
            .borderRadius = 5,
            .color = color,
            .borderColor = color};
}

} // namespace

BillStateWidget::BillStateWidget(Params params, QWidget *parent) : LabelCard(tagOf(params), parent)
{
    setObjectName(QStringLiteral("billStateWidget"));
}
