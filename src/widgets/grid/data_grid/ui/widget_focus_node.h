#pragma once

#include "widgets/grid/data_grid/model/data_focus_node.h"

#include <QPointer>
#include <QWidget>

// A focus node of the grid backed by a widget: the grid itself, an inline editor, a filter field.
// It has the focus while the keyboard focus is on the widget or on a widget inside it.
class WidgetFocusNode : public DataFocusNode
{
public:
    explicit WidgetFocusNode(QWidget *widget = nullptr) : m_widget(widget) {}
    void setWidget(QWidget *widget) { m_widget = widget; }
    QWidget *widget() const { return m_widget; }

    void requestFocus() override;
    bool hasFocus() const override;
    bool canRequestFocus() const override;

private:
    QPointer<QWidget> m_widget;
};
