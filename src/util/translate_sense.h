#pragma once

#include <QString>

// tt of a text that other languages word differently by what it says at the place: the entry of
// `sense` (a Chinese text naming that meaning, whose Chinese entry is `text` itself) when the
// tables have one, else tt of `text`. "日" is a day beside "月" but Sunday over a calendar.
QString ttSense(const QString &sense, const QString &text);
