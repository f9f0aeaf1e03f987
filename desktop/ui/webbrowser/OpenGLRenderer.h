#pragma once
// What draws OpenGL on this display, asked without holding the window's
// thread. Where OpenGL draws on the processor (Mesa's llvmpipe on a display
// without a graphics driver: a virtual X server, a remote desktop, a virtual
// machine), Chromium turns its own GPU use off, and a window composed
// through OpenGL only costs: Qt makes the window again for OpenGL the first
// time a browser's view enters it, and composes the whole window on the
// processor in one long turn.

#include <QString>

#include <optional>

// What the display's OpenGL says of its renderer.
struct TOpenGLRenderer {
    // Its name ("llvmpipe (LLVM 15.0.6, 256 bits)"); "" where it was not told.
    QString name;
    // Whether it draws on graphics hardware; none where it was not told (a
    // driver that does not answer the question, no OpenGL, not an X display).
    std::optional<bool> accelerated;
};

// Asks the display's OpenGL of its renderer (GLX_MESA_query_renderer), on a
// connection of its own to the X display: made on the window's thread (it
// notes the display the program shows on), asked on any one thread. The
// libraries it uses are loaded by the question, so a program that never
// asks never loads them. Outside an X display nothing is told.
class TOpenGLRendererQuestion {
public:
    TOpenGLRendererQuestion();
    TOpenGLRenderer Ask() const;

private:
    void* display_ = nullptr;  // the program's X display (Xlib's Display), none outside X
};

// Whether OpenGL is known to draw on the processor on this display.
inline bool DrawsInSoftware(const TOpenGLRenderer& renderer)
{
    return renderer.accelerated.has_value() && !*renderer.accelerated;
}
