#pragma once
// What the web browser module offers the program: the browser of the
// Internet Manager view. The module (kelvo_webbrowser.so, built from this
// folder) carries Qt WebEngine, so the program loads the engine only when the
// view first needs a browser (MakeModuleBrowser, BrowserLoader.h).

#include <QtPlugin>

#include "desktop/ui/webrecorder/BrowserProbe.h"

class TBrowserModule {
public:
    virtual ~TBrowserModule() = default;
    // The browser inside `parent`: the one readied for the view holding
    // `parent` (ReadyNextStep), else a new one. The caller has made sure the
    // engine can start in this process (WebEngineRefusal).
    virtual TEmbeddedBrowser* MakeBrowser(QWidget* parent) = 0;
    // Takes the next step of readying the browser of the view `holder` (none:
    // only the engine is started), under the same condition; each step is
    // short enough for a turn of the window's thread of its own, so that the
    // window paints and takes input between them. False once none is left.
    virtual bool ReadyNextStep(QWidget* holder) = 0;
    // Has the browsers' pages composed into their windows on the processor
    // rather than through OpenGL, for a display whose OpenGL draws on the
    // processor anyway. Only before the engine's start, and only where the
    // one who runs the program chose no way of composing of their own; true
    // where it is taken.
    virtual bool ComposeInSoftware() = 0;
};

#define KELVO_BROWSER_MODULE_IID "org.kelvo.desktop.BrowserModule/4"
Q_DECLARE_INTERFACE(TBrowserModule, KELVO_BROWSER_MODULE_IID)
