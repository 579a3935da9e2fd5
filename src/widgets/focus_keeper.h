#pragma once

// A widget that keeps the keyboard focus for the widgets inside it (a dialog route does): when the
// focus is taken from one of them the keeper takes it, so that keys still reach the keeper and not
// the screen under it. Known by its type alone, so that code which only takes the focus away (a
// toast) needs nothing of the keepers themselves.
class FocusKeeper
{
public:
    virtual ~FocusKeeper() = default;
};

// Takes the keyboard focus from whatever holds it; inside a focus keeper the innermost keeper
// takes it.
void takeFocusAway();
