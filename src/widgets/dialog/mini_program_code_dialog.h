#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// "MiniProgramCodeDialog" {"imageUrl", "caption"}: the code of a mini-program page to scan with
// a phone, the app logo over its middle and the caption in bold under it. Answers nothing when
// closed.
QCoro::Task<QVariant> miniProgramCodeDialog(QVariant arguments);
