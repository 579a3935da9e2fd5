#pragma once

#include <QString>

// Two words of the current language side by side: with a space between them where the language
// writes one (English, Spanish…), without where it does not (Chinese, Japanese, Thai), and
// without before the first language switch, when texts are shown in Chinese.
QString joinWords(const QString &first, const QString &second);
