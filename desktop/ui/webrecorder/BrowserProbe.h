#pragma once
// What the web recorder reads of the browser the user browses in: whether
// its address field is there (a number that names it, 0 when no browser is
// found), the text of its window (the page title, " - " and the browser's
// name) and the address of the page it shows. The Internet Manager view
// embeds a browser that is also its probe (TEmbeddedBrowser); tests give the
// recorder probes of their own.

#include <QWidget>

#include <functional>
#include <string>

class TBrowserProbe {
public:
    virtual ~TBrowserProbe() = default;
    // The handle of the browser's address field; 0 when there is none.
    virtual quint64 AddressField() const = 0;
    // The browser window's text: the page title + " - " + the browser's name.
    virtual std::string WindowText() const = 0;
    // The address of the page shown ("" while none is).
    virtual std::string Address() const = 0;
};

// A browser shown inside a view, read by the recorder through its probe.
// Exported from the program: the web browser module derives from it.
class Q_DECL_EXPORT TEmbeddedBrowser : public QWidget, public TBrowserProbe {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Shows a web address.
    virtual void Navigate(const QString& address) = 0;
};

// Makes the embedded browser inside its parent; the program sets one, a
// program without a browser has none.
using TBrowserMaker = std::function<TEmbeddedBrowser*(QWidget* parent)>;
// Readies what the maker needs without holding the window's thread and then
// calls `ready` on the window's thread (nothing once `context` is gone).
using TBrowserPreparer = std::function<void(QObject* context, std::function<void()> ready)>;
