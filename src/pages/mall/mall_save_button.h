#pragma once

#include "widgets/button/circle_button.h"

#include <QString>

#include <functional>

// The "保存" in the app bars of the shop's editors (its home page widgets, promotions and their
// goods): the title followed by the tick glyph on the raised primary button, which calls onTap.
// The button is named objectName, for the tests.
AddIconButton *mallSaveButton(const QString &objectName, std::function<void()> onTap);
