/*
 * Passes focus requests and queries on to a widget that may be destroyed first; each method checks
 * the pointer, so a vanished widget answers false.
 */
#include "widgets/grid/data_grid/ui/widget_focus_node.h"

#include <QApplication>

void WidgetFocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool WidgetFocusNode::hasFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    return m_widget && focus && (focus == m_widget || m_widget->isAncestorOf(focus));
}

bool WidgetFocusNode::canRequestFocus() const
{
    return m_widget && m_widget->isEnabled() && m_widget->focusPolicy() != Qt::NoFocus;
}
