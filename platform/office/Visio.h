#pragma once
// Visio's automation object model, reduced to the objects, properties and
// methods the system uses (the link program Stencilgate; the Visio add-on
// drives the same objects and adds the members it needs). Objects are shared
// references, as automation references are; a call the application refuses
// throws AutomationError; only a property that names nothing (no active page,
// no active window) gives null.
//
// Two implementations: the platform binding (OfficeBinding.h), which reports
// that Visio is not available on this system, and the in-memory application
// of the tests (MemoryVisio.h).

#include <memory>
#include <string>

#include "platform/office/AutomationError.h"

namespace platform::office::visio {

// Selection actions of Window.Select.
enum SelectAction : int {
    visDeselect = 1,
    visSelect = 2,
    visDeselectAll = 256,
};

class Shape {
public:
    virtual ~Shape() = default;
    virtual std::string Name() = 0;
};

class Shapes {
public:
    virtual ~Shapes() = default;
    // The shape of that name; throws when the page holds none.
    virtual std::shared_ptr<Shape> Item(const std::string& name) = 0;
};

class Page {
public:
    virtual ~Page() = default;
    virtual std::shared_ptr<visio::Shapes> Shapes() = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual void DeselectAll() = 0;
    // Applies a selection action (SelectAction) to a shape of the window's page.
    virtual void Select(Shape& shape, int selectAction) = 0;
};

class Document {
public:
    virtual ~Document() = default;
    virtual std::string FullName() = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    // Opens a drawing by its path (a drawing already open is brought to the
    // front); throws when it cannot be opened.
    virtual std::shared_ptr<Document> Open(const std::string& fileName) = 0;
};

// Receives the events a client has advised.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void VisEventProc(int eventCode, int eventId) = 0;
};

// One advise registered with the application.
class Event {
public:
    virtual ~Event() = default;
    // Removes the advise.
    virtual void Delete() = 0;
};

class EventList {
public:
    virtual ~EventList() = default;
    // Registers the sink for an event code; throws when the application refuses.
    virtual std::shared_ptr<Event> AddAdvise(int eventCode, std::shared_ptr<EventSink> sink) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual std::shared_ptr<visio::Documents> Documents() = 0;
    virtual std::shared_ptr<Page> ActivePage() = 0;
    virtual std::shared_ptr<Window> ActiveWindow() = 0;
    virtual std::shared_ptr<visio::EventList> EventList() = 0;
};

}  // namespace platform::office::visio

namespace platform::office {

// Reaches Visio: the automation libraries of the process and the application.
class VisioConnector {
public:
    virtual ~VisioConnector() = default;
    // Prepares the process for automation; false when it cannot.
    virtual bool InitializeAutomation() = 0;
    virtual void UninitializeAutomation() = 0;
    // A running Visio, else a new one; null when none can be had.
    virtual std::shared_ptr<visio::Application> GetApplication() = 0;
};

}  // namespace platform::office
