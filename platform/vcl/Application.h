#pragma once
// The desktop program's application object and the class library's
// application helpers. An exception that escapes an event handler is caught
// here (the only place Qt allows it) and handed, with the class name of the
// object that received the event, to the installed handler; the program goes
// on running.

#include <QApplication>

#include <functional>
#include <string>

namespace platform::vcl {

class Application : public QApplication {
public:
    using ExceptionHandler = std::function<void(const std::string& className, const std::string& message)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Without a handler the two texts go to standard error.
    void SetExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }

    // The application title (the default caption of message boxes).
    static void SetTitle(const std::string& title);
    static std::string Title();

private:
    void Report(QObject* receiver, const std::string& message);

    ExceptionHandler handler_;
};

// Lets pending events (paint, timers, sockets, DDE) run, as the original's
// Application.ProcessMessages.
void ProcessMessages();

}  // namespace platform::vcl
