#pragma once

#include <QCoreApplication>
#include <QString>

class WebView;

// The browser engine's views; none where the engine cannot start on this system (its helper
// process, its resources or its module are missing), the reason logged. The engine is a module
// loaded by the first call; the first view made prepares the engine's start: software drawing
// where there is no graphics device, no sandbox for root.
WebView *webEngineView();

// Why the engine cannot start here; empty when it can.
QString webEngineStartProblem();

// Called before the application object is made. The engine, loaded after it, draws with the
// graphics contexts of the windows shared, which can only be asked for before.
inline void shareGraphicsContextsForWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// The module's one entry: its views (the same ones at every call).
inline constexpr const char *kWebEngineViewsEntry = "erpWebEngineViews";
using WebEngineViewsEntry = WebView *(*)();
