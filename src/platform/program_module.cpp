#include "platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

// The folder of the library this file is built into (of the program on Windows, where the
// libraries lie beside it).
QString moduleFolder()
{
#ifdef Q_OS_UNIX
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void *>(&programModuleEntry), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return QCoreApplication::applicationDirPath();
}

} // namespace

Result<QFunctionPointer> programModuleEntry(const QString &module, const char *entry)
{
    // Never unloaded: what a module made lives until the program ends (a QLibrary going away
    // leaves its library loaded).
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    std::unique_ptr<QLibrary> &library = loaded[module];
    if (!library)
        library = std::make_unique<QLibrary>(QDir(moduleFolder()).filePath(module));
    if (const QFunctionPointer found = library->resolve(entry))
        return found;
    return makeError(QStringLiteral("the module %1 could not be loaded (%2)").arg(module, library->errorString()));
}
