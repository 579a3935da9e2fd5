#pragma once

class QLayout;
class QWidget;

// Empties a layout before it is filled again. Its widgets are hidden at once and deleted once the
// event being handled has run, since that event (a tap that asked for the rebuild) may come from
// one of them.
void retireLayoutItems(QLayout *layout);

// Takes one widget (none: nothing) out of its layout the same way, leaving the layout's other items.
void retireLayoutWidget(QLayout *layout, QWidget *widget);
