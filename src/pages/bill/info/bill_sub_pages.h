#pragma once

#include "model/bill/bm.h"

#include <QWidget>

#include <functional>

// What the phone bill page hands the bodies of its money, expense and account bills.

using BillDeleted = std::function<void()>;
using BillSaved = std::function<void(const EffectBillData &)>;

// The line a body shows while its screen is not in this version.
QWidget *pendingBillBody(QWidget *owner);
