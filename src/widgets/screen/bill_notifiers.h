#pragma once

#include "widgets/screen/list_providers.h"

// Notified to redraw a bill form's head (title line and head fields); it holds nothing itself.
// Pickers and footer widgets of both layouts find it through their host form.
class BillHeadProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// Notified to redraw the body of a phone bill page: its sub-page, goods sections and goods cards.
class BillBodyProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// Notified to redraw a bill form's footer widgets and action buttons.
class BillFooterProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
    void refresh() { notifyListeners(); }
};
