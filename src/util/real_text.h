#pragma once

#include <QString>

#include <string>

// The text form of a real used everywhere a real is written as text: the shortest decimal that
// reads back as the same double, ".0" appended to a whole value, plain digits from 1e-6 up to
// below 1e21 and exponent form outside ("1e-7", "1.5e+21"). Not-a-number and the infinities are
// written "NaN", "Infinity" and "-Infinity".
std::string realToText(double value);
QString realToQString(double value);

// The same text without a final ".0" (3.0 gives "3", 2.5 stays "2.5").
QString realToShortQString(double value);
