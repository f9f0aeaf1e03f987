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
    // The browser inside `parent`. The caller has made sure the engine can
    // start in this process (WebEngineRefusal).
    virtual TEmbeddedBrowser* MakeBrowser(QWidget* parent) = 0;
    // Starts the engine without a browser, under the same condition, so that
    // making the first browser afterwards takes only the browser's own time.
    virtual void StartEngine() = 0;
};

#define KELVO_BROWSER_MODULE_IID "org.kelvo.desktop.BrowserModule/2"
Q_DECLARE_INTERFACE(TBrowserModule, KELVO_BROWSER_MODULE_IID)
