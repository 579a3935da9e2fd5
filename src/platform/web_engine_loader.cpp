// Finds and loads the browser engine's module (web_engine_view.cpp) the first time a page is shown.
#include "platform/web_engine_view.h"

#include "platform/program_module.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

// The first existing file among the places the engine looks in.
bool foundIn(const QString &overridePath, const QStringList &folders, const QString &name, bool executable)
{
    QStringList candidates;
    if (!overridePath.isEmpty())
        candidates << (executable ? overridePath : overridePath + QLatin1Char('/') + name);
    else
        for (const QString &folder : folders)
            candidates << folder + QLatin1Char('/') + name;
    for (const QString &path : std::as_const(candidates)) {
        const QFileInfo info(path);
        if (info.isFile() && (!executable || info.isExecutable()))
            return true;
    }
    return false;
}

// The engine's views, or why its module could not be loaded.
const Result<WebView *> &engineViews()
{
    static const Result<WebView *> views = []() -> Result<WebView *> {
        const Result<QFunctionPointer> entry =
            programModuleEntry(QStringLiteral("erp_web_engine"), kWebEngineViewsEntry);
        if (!entry)
            return entry.error();
        return reinterpret_cast<WebEngineViewsEntry>(entry.value())();
    }();
    return views;
}

} // namespace

QString webEngineStartProblem()
{
#ifdef Q_OS_WIN
    const QString helper = QStringLiteral("QtWebEngineProcess.exe");
#else
    const QString helper = QStringLiteral("QtWebEngineProcess");
#endif
    const QString programDir = QCoreApplication::applicationDirPath();
    // Without either the engine ends the whole program as it starts.
    if (!foundIn(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"),
                 {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), programDir}, helper, true))
        return QStringLiteral("its helper process %1 is missing").arg(helper);
    if (!foundIn(qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH"),
                 {QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources"), programDir},
                 QStringLiteral("qtwebengine_resources.pak"), false))
        return QStringLiteral("its resources are missing");
    return engineViews() ? QString() : engineViews().error().message;
}

WebView *webEngineView()
{
    const QString problem = webEngineStartProblem();
    if (problem.isEmpty())
        return engineViews().value();
    qWarning().noquote() << "web page shown as text: the browser engine cannot start:" << problem;
    return nullptr;
}
