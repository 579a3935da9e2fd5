#pragma once

#include <functional>

// A place that can hold the keyboard focus: the grid itself, an inline editor, a column filter
// field. The view backs it with a widget; without a view it is a plain flag.
class DataFocusNode
{
public:
    virtual ~DataFocusNode() = default;
    virtual void requestFocus() { m_focused = true; }
    // The focus is on this node or on a node inside it.
    virtual bool hasFocus() const { return m_focused; }
    virtual bool canRequestFocus() const { return true; }
    void setFocused(bool focused) { m_focused = focused; }

private:
    bool m_focused = false;
};
