// The precompiled header of the widget layers (the shared widgets, the screens, the program): the
// core's, QtGui and QtWidgets, and the theme every widget reads.
#include "core.h"

#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>

#include "util/translate.h"
#include "widgets/theme/dialog_style.h"
#include "widgets/theme/page_style.h"
#include "widgets/theme/theme.h"
