#pragma once

// What a request sends, checked before its handler keeps any of it: members are of the kind their
// names stand for wherever they are in the body (texts are texts, amounts and quantities numbers
// within range), and a bill's quantities are negative only where a bill may hold one. So no kept
// record can make a later read fail.

#include "demo/demo_service.h"

namespace DemoInput {

// Refuses (the ordinary failure code, naming the member) what may not be kept.
void check(const DemoCall &call);

// The largest amount or quantity kept.
inline constexpr double kMaxNumber = 1e12;

} // namespace DemoInput
