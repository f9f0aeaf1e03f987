#include "desktop/ui/webbrowser/BrowserLoader.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <unistd.h>

#include "desktop/modules/Modules.h"
#include "desktop/ui/webbrowser/BrowserModule.h"

TBrowserUnavailable::TBrowserUnavailable(const QString& why, QWidget* parent) : TEmbeddedBrowser(parent)
{
    setObjectName("BrowserUnavailable");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(why, this);
    text->setObjectName("BrowserUnavailableText");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
}

QString WebEngineRefusal()
{
    if (::getuid() != 0 && ::geteuid() != 0)
        return {};
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return {};
    if (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(' ', Qt::SkipEmptyParts).contains("--no-sandbox"))
        return {};
    return "The web browser is not started: this program runs as root, and Chromium, the engine of the "
           "embedded browser, refuses to run as root with its sandbox on. The sandbox stays on, because "
           "this Chromium gets no security updates.\n\n"
           "Start the program as an ordinary user to browse here. Where it must run as root, the one who "
           "starts it may set QTWEBENGINE_DISABLE_SANDBOX=1 to run the browser without its sandbox.";
}

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TEmbeddedBrowser* MakeModuleBrowser(QWidget* parent, const QString& module)
{
    // Chromium would end the whole program: the engine is not touched at all.
    if (const QString why = WebEngineRefusal(); !why.isEmpty())
        return new TBrowserUnavailable(why, parent);
    QString file, error;
    auto* browsers = kelvo::modules::LoadInterface<TBrowserModule>(module, &file, &error);
    if (!browsers)
        return new TBrowserUnavailable("The web browser could not be loaded from its module " + file + ": " +
                                           error + "\n\nThe rest of the program works without it.",
                                       parent);
    return browsers->MakeBrowser(parent);
}
