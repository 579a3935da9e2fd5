#pragma once

#include <functional>

// How the program ends, with an exit code. The main window ends it only through here, so tests
// put their own ending in place and see the code.
using AppExit = std::function<void(int code)>;
AppExit &appExit();
void exitApp(int code);
