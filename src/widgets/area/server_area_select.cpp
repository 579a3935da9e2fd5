/*
 * Shows the current server area on a button and, on a press, awaits the area sheet and applies the
 * answer. The constructor and select() both take the text from makeLabel(), which reads ServerArea
 * afresh, so the label has to be made again after a switch. With a child in the params no label is
 * made, and only the tooltip follows the area.
 */
#include "widgets/area/server_area_select.h"

#include "util/language.h"
#include "util/translate.h"
#include "widgets/area/select_server_area_widget.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/bottom_data_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ServerAreaSelect::ServerAreaSelect(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ExIconButton::Params p;
    p.text = m_params.child ? m_params.child : makeLabel();
    p.padding = QMargins(0, 0, 0, 0);
    p.onPressed = [this] { select(); };
    p.tooltip = Language::trans(ServerArea::currArea().title);
    m_button = new ExIconButton(p);
    m_button->setObjectName(QStringLiteral("serverAreaSelect"));
    layout->addWidget(m_button);
}

QWidget *ServerAreaSelect::makeLabel() const
{
    const QString title = m_params.title.value_or(tt(QStringLiteral("区域：")));
    const TextStyle style = m_params.textStyle.value_or(TextStyle{13, QFont::Normal, Qt::white});
    auto *label = buttonLabel(title + QLatin1Char(' ') + Language::trans(ServerArea::currArea().title), style);
    label->setObjectName(QStringLiteral("serverAreaLabel"));
    label->setContentsMargins(8, 5, 8, 5);
    return label;
}

QString ServerAreaSelect::labelText() const
{
    // The cast gives null when the text widget is no QLabel. A child that happens to be a QLabel
    // is ruled out by the second test.
    auto *label = qobject_cast<QLabel *>(m_button->textWidget());
    return label && !m_params.child ? label->text() : QString();
}

QCoro::Task<void> ServerAreaSelect::select()
{
    // The widget can be deleted while the sheet is open, so members may be touched after the await
    // only once this pointer has been tested.
    const QPointer<ServerAreaSelect> self(this);
    BottomScrollSheetArgs args;
    args.height = sheetHeight;
    args.barrierDismissible = m_params.barrierDismissible;
    const QVariant answer = co_await showBottomScrollSheet(new SelectServerAreaWidget, args);
    const std::optional<Area> area = SelectServerAreaWidget::areaOf(answer);
    if (!area)
        co_return;
    // Applied before the test of self: a choice counts even when the button is gone by now, as
    // area lives in the coroutine and not in the widget.
    ServerArea::changeArea(*area);
    if (!self)
        co_return;
    if (!m_params.child)
        m_button->setText(makeLabel());
    m_button->setToolTip(Language::trans(ServerArea::currArea().title));
    if (m_params.onChanged)
        m_params.onChanged(*area);
}
