#pragma once

#include <QString>

class WebView;

// The browser engine's views; none where the engine cannot start on this system (its helper
// process or its resources are missing), the reason logged. The first view made prepares the
// engine's start: software drawing where there is no graphics device, no sandbox for root.
WebView *webEngineView();

// Why the engine cannot start here; empty when it can.
QString webEngineStartProblem();
