#pragma once
// The platform binding of the Office automation interfaces. Neither PowerPoint
// nor Visio runs on Linux, so the binding prepares automation (there is
// nothing to prepare) and reports that the application is not available: the
// programs then take their own failure paths.

#include <memory>
#include <string>

#include "platform/office/PowerPoint.h"
#include "platform/office/Visio.h"

namespace platform::office {

class PowerPointBinding : public PowerPointConnector {
public:
    bool InitializeAutomation() override;
    void UninitializeAutomation() override;
    // Always null: PowerPoint is not available here.
    std::shared_ptr<powerpoint::Application> CreateApplication(const std::string& programId) override;
};

class VisioBinding : public VisioConnector {
public:
    bool InitializeAutomation() override;
    void UninitializeAutomation() override;
    // Always null: Visio is not available here.
    std::shared_ptr<visio::Application> GetApplication() override;
};

}  // namespace platform::office
