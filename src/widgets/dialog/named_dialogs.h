#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// Registers the dialogs that the models open by name (see DialogRegistry).
void installNamedDialogs();

// "PriceLevelInputDialog": the name of a price level and whether its prices are tracked.
// Arguments and answer are maps {"name", "track"}; no value when cancelled.
QCoro::Task<QVariant> priceLevelInputDialog(QVariant arguments);
