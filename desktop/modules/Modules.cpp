#include "desktop/modules/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>

#include <map>
#include <memory>
#include <vector>

namespace kelvo::modules {

namespace {

QStringList ModuleFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders{QDir(programFolder).filePath("modules")};
    // The build tree: tests and benchmarks run from folders beside bin.
    const QString built = QDir::cleanPath(programFolder + "/../bin/modules");
    if (!folders.contains(built))
        folders << built;
    return folders;
}

QMutex mutex;
std::map<QString, TLoaded>& Loaded()
{
    static std::map<QString, TLoaded> loaded;
    return loaded;
}

// The loaders of the modules that loaded; they stay for the run, as the
// modules are never unloaded. They have no parent: a module may be loaded on
// a worker thread, and an object there cannot be a child of the application.
std::vector<std::unique_ptr<QPluginLoader>>& Loaders()
{
    static std::vector<std::unique_ptr<QPluginLoader>> loaders;
    return loaders;
}

}  // namespace

QString ModuleFileName(const QString& name) { return name + ".so"; }

QString ModulePath(const QString& name)
{
    const QString file = ModuleFileName(name);
    const QStringList folders = ModuleFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QDir(folders.front()).filePath(file);
}

TLoaded LoadModule(const QString& name)
{
    QMutexLocker lock(&mutex);
    auto found = Loaded().find(name);
    // A module that loaded stays; one that failed is tried again next time.
    if (found != Loaded().end() && found->second.instance)
        return found->second;
    TLoaded result;
    result.file = ModulePath(name);
    if (!QFileInfo(result.file).isFile()) {
        result.error = "the file is not there";
    } else {
        auto loader = std::make_unique<QPluginLoader>(result.file);
        result.instance = loader->instance();
        if (result.instance)
            Loaders().push_back(std::move(loader));
        else
            result.error = loader->errorString();
    }
    Loaded()[name] = result;
    return result;
}

bool LibraryLoaded(const QString& prefix)
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray needle = "/" + prefix.toUtf8();
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(needle))
            return true;
    return false;
}

}  // namespace kelvo::modules
