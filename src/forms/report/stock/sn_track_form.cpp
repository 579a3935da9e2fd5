#include "forms/report/stock/sn_track_form.h"

#include "util/translate.h"

SnTrackForm::SnTrackForm() : PendingScreen(tt(QStringLiteral("序列号跟踪")))
{
}
