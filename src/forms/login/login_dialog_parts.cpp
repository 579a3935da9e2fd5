#include "forms/login/login_dialog_parts.h"

#include "util/translate.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

using namespace Layouting;

QFont loginCodeFont()
{
    QFont f = sysFont(22, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    return f;
}

QWidget *loginLabelledRow(const QString &label, QWidget *field, int labelWidth, bool bold, bool fieldFills)
{
    auto *title = plainLabel(label + tt(QStringLiteral("：")), 14.2, {}, bold ? QFont::Bold : QFont::Normal);
    title->setFixedWidth(labelWidth);
    return fieldFills ? Row{title, flex(1, field)}.emerge() : Row{title, field, Stretch{}}.emerge();
}

void paintLoginDialogPanel(QWidget *widget, const QColor &fill)
{
    const qreal radius = currentTheme().dialog.dialogRadius;
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(widget->rect(), radius, radius);
}
