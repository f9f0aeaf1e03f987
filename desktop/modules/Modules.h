#pragma once
// Parts of the program built as modules (Qt plug-ins) and loaded the first
// time they are needed, so that their large libraries (the web engine, the
// media players, the video decoders) are not loaded at every start.
//
// A module file is looked for in the "modules" folder beside the program
// (QCoreApplication::applicationDirPath), and in the build tree, where tests
// and benchmarks sit in folders beside "bin", in bin/modules. Nothing from
// outside (no environment, no settings) chooses the folder.
//
// A module stays loaded for the rest of the run once loaded. Loading is
// done on the window's thread or on one worker at a time per module.

#include <QObject>
#include <QString>

namespace kelvo::modules {

struct TLoaded {
    QObject* instance = nullptr;  // the module's root object; null when it could not be loaded
    QString file;                 // the module file looked for (the first place when none was found)
    QString error;                // why it could not be loaded ("" when loaded)
};

// The file name of a module on this platform ("kelvo_webbrowser" -> "kelvo_webbrowser.so").
QString ModuleFileName(const QString& name);

// Where the module would be loaded from: the first folder that holds it, or
// the program's own modules folder when none does.
QString ModulePath(const QString& name);

// Loads the module (once per run) and gives its root object.
TLoaded LoadModule(const QString& name);

// Loads the module and gives its interface `I` (declared with
// Q_DECLARE_INTERFACE); where the module does not offer it, the error says so.
template <class I>
I* LoadInterface(const QString& name, QString* file = nullptr, QString* error = nullptr)
{
    TLoaded loaded = LoadModule(name);
    I* face = loaded.instance ? qobject_cast<I*>(loaded.instance) : nullptr;
    if (loaded.instance && !face)
        loaded.error = "the module does not offer the interface " + QString(qobject_interface_iid<I*>());
    if (file)
        *file = loaded.file;
    if (error)
        *error = loaded.error;
    return face;
}

// Whether a library whose file name starts with `prefix` is loaded into this
// process (read from /proc/self/maps).
bool LibraryLoaded(const QString& prefix);

}  // namespace kelvo::modules
