/*
 * Catches any exception that escapes event delivery in notify and passes the receiver's class name
 * and the message to Report. Report calls the installed handler, or else prints both to standard
 * error. The event then counts as unhandled and the program goes on.
 */
#include "platform/vcl/Application.h"

#include <cstdio>
#include <exception>

namespace platform::vcl {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Report(receiver, e.what());
    } catch (...) {
        Report(receiver, "unknown exception");
    }
    // Reached only after a caught exception; false tells Qt the event was not handled.
    return false;
}

void Application::Report(QObject* receiver, const std::string& message)
{
    // A null receiver gives an empty class name.
    const std::string className = receiver ? receiver->metaObject()->className() : "";
    // A handler that throws is caught here, so notify never lets an exception out; a note is
    // printed, then the message itself.
    try {
        if (handler_) {
            handler_(className, message);
            return;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception in the exception handler: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "exception in the exception handler\n");
    }
    std::fprintf(stderr, "%s: %s\n", className.c_str(), message.c_str());
}

void Application::SetTitle(const std::string& title)
{
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(title));
}

std::string Application::Title() { return QGuiApplication::applicationDisplayName().toStdString(); }

void ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace platform::vcl
