#pragma once

#include "widgets/button/circle_button.h"

#include <QString>

#include <functional>

// The "保存" of the shop's widget editors' app bars: the title followed by the tick glyph on the
// raised primary button, which calls onTap. The button is named objectName, for the tests.
AddIconButton *mallSaveButton(const QString &objectName, std::function<void()> onTap);
