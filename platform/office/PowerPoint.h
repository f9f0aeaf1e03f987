#pragma once
// PowerPoint's automation object model, reduced to the objects, properties and
// methods the system uses. Objects are shared references, as automation
// references are; a call gives an object or throws AutomationError when the
// application refuses it, never null.
//
// Two implementations: the platform binding (OfficeBinding.h), which reports
// that PowerPoint is not available on this system, and the in-memory
// application of the tests (MemoryPowerPoint.h).

#include <memory>
#include <string>

#include "platform/office/AutomationError.h"

namespace platform::office::powerpoint {

class Slide {
public:
    virtual ~Slide() = default;
    // Selects the slide in its presentation's window.
    virtual void Select() = 0;
};

class Slides {
public:
    virtual ~Slides() = default;
    // The slide with the given id; throws when the presentation has none.
    virtual std::shared_ptr<Slide> FindBySlideID(int slideId) = 0;
};

class Presentation {
public:
    virtual ~Presentation() = default;
    // The presentation's full path.
    virtual std::string FullName() = 0;
    virtual std::shared_ptr<powerpoint::Slides> Slides() = 0;
};

class Presentations {
public:
    virtual ~Presentations() = default;
    virtual int Count() = 0;
    // Opens a presentation file; throws when it cannot be opened.
    virtual std::shared_ptr<Presentation> Open(const std::string& fileName, bool readOnly, bool untitled,
                                               bool withWindow) = 0;
};

// The `_Application` object.
class Application {
public:
    virtual ~Application() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual std::shared_ptr<powerpoint::Presentations> Presentations() = 0;
    // The presentation in front; throws when no presentation is active.
    virtual std::shared_ptr<Presentation> ActivePresentation() = 0;
};

}  // namespace platform::office::powerpoint

namespace platform::office {

// Reaches PowerPoint: the automation libraries of the process and the
// application object.
class PowerPointConnector {
public:
    virtual ~PowerPointConnector() = default;
    // Prepares the process for automation; false when it cannot.
    virtual bool InitializeAutomation() = 0;
    virtual void UninitializeAutomation() = 0;
    // The application of the program id: a running one, else a new one;
    // null when none can be had.
    virtual std::shared_ptr<powerpoint::Application> CreateApplication(const std::string& programId) = 0;
};

}  // namespace platform::office
