#pragma once

class QLayout;

// Empties a layout before it is filled again. Its widgets are hidden at once and deleted once the
// event being handled has run, since that event (a tap that asked for the rebuild) may come from
// one of them.
void retireLayoutItems(QLayout *layout);
