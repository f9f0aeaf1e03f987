// The web browser module's root object: makes the browsers of the program's
// Internet Manager view.
#include <QObject>

#include "desktop/ui/webbrowser/BrowserModule.h"
#include "desktop/ui/webbrowser/WebBrowser.h"

class TWebBrowserModule : public QObject, public TBrowserModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELVO_BROWSER_MODULE_IID)
    Q_INTERFACES(TBrowserModule)
public:
    TEmbeddedBrowser* MakeBrowser(QWidget* parent) override { return MakeWebBrowser(parent); }
    bool ReadyNextStep(QWidget* holder) override { return ReadyWebBrowserStep(holder); }
    bool ComposeInSoftware() override { return ComposeWebBrowsersInSoftware(); }
};

#include "BrowserModule.moc"
