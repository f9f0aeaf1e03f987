/*
 * Asks the X display's OpenGL which renderer draws it, loading Xlib and GLX at run time so the
 * program does not link them. The constructor notes the program's display on the window's thread.
 * Ask opens a connection of its own to that display by name, queries the renderer through
 * GLX_MESA_query_renderer and closes the connection. A missing library, symbol, display or
 * extension leaves the result empty.
 */
#include "desktop/ui/webbrowser/OpenGLRenderer.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace {

// The few declarations of Xlib and GLX the question needs: both libraries
// are loaded when it is asked, so that the program does not link them.
struct XDisplay;
using TOpenDisplay = XDisplay* (*)(const char*);
using TCloseDisplay = int (*)(XDisplay*);
using TDisplayString = char* (*)(XDisplay*);
using TDefaultScreen = int (*)(XDisplay*);
using TQueryExtensionsString = const char* (*)(XDisplay*, int);
using TGetProcAddress = void (*(*)(const unsigned char*))();
using TQueryRendererInteger = int (*)(XDisplay*, int, int, int, unsigned int*);
using TQueryRendererString = const char* (*)(XDisplay*, int, int, int);

// GLX_MESA_query_renderer's attributes.
constexpr int kRendererDeviceName = 0x8184;  // GLX_RENDERER_DEVICE_ID_MESA
constexpr int kRendererAccelerated = 0x8186;  // GLX_RENDERER_ACCELERATED_MESA

// A library of the system's, loaded for good (OpenGL's are never unloaded safely).
void* LoadLibrary(std::initializer_list<const char*> names)
{
    // Names are tried in order and the first that loads wins; nullptr where none loads. No handle
    // is ever closed, so a later Ask gets the same library again.
    for (const char* name : names)
        if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
            return library;
    return nullptr;
}

template <class F>
F Symbol(void* library, const char* name)
{
    // Null where the library lacks the name; Ask checks each one before use.
    return reinterpret_cast<F>(::dlsym(library, name));
}

}  // namespace

TOpenGLRendererQuestion::TOpenGLRendererQuestion()
{
#if QT_CONFIG(xcb)
    // Before the application object exists, or off X, display_ stays null and Ask tells nothing.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        display_ = x11->display();
#endif
}

TOpenGLRenderer TOpenGLRendererQuestion::Ask() const
{
    TOpenGLRenderer renderer;
    // An empty renderer leaves accelerated unset, so DrawsInSoftware is false and OpenGL stays in
    // use.
    if (!display_)
        return renderer;
    void* xlib = LoadLibrary({"libX11.so.6"});
    void* glx = LoadLibrary({"libGLX.so.0", "libGL.so.1"});
    if (!xlib || !glx)
        return renderer;
    const auto openDisplay = Symbol<TOpenDisplay>(xlib, "XOpenDisplay");
    const auto closeDisplay = Symbol<TCloseDisplay>(xlib, "XCloseDisplay");
    const auto displayString = Symbol<TDisplayString>(xlib, "XDisplayString");
    const auto defaultScreen = Symbol<TDefaultScreen>(xlib, "XDefaultScreen");
    const auto extensions = Symbol<TQueryExtensionsString>(glx, "glXQueryExtensionsString");
    const auto procAddress = Symbol<TGetProcAddress>(glx, "glXGetProcAddressARB");
    if (!openDisplay || !closeDisplay || !displayString || !defaultScreen || !extensions || !procAddress)
        return renderer;
    // A connection of this thread's own to the display the program shows on.
    XDisplay* display = openDisplay(displayString(static_cast<XDisplay*>(display_)));
    if (!display)
        return renderer;
    const int screen = defaultScreen(display);
    const char* offered = extensions(display, screen);
    // A pointer from glXGetProcAddressARB alone does not show the extension is there, so the
    // extension string is checked too.
    const auto queryInteger = reinterpret_cast<TQueryRendererInteger>(
        procAddress(reinterpret_cast<const unsigned char*>("glXQueryRendererIntegerMESA")));
    const auto queryString = reinterpret_cast<TQueryRendererString>(
        procAddress(reinterpret_cast<const unsigned char*>("glXQueryRendererStringMESA")));
    if (offered && QByteArray(offered).split(' ').contains("GLX_MESA_query_renderer") && queryInteger &&
        queryString) {
        unsigned int accelerated = 0;
        // accelerated is set only when the query succeeds. With llvmpipe answering 0 it becomes
        // false, and DrawsInSoftware is true.
        if (queryInteger(display, screen, 0, kRendererAccelerated, &accelerated))
            renderer.accelerated = accelerated != 0;
        if (const char* name = queryString(display, screen, 0, kRendererDeviceName))
            renderer.name = QString::fromUtf8(name);
    }
    // Only this connection closes; the program's own display connection stays open.
    closeDisplay(display);
    return renderer;
}
