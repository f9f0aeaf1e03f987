/*
 * Linux stub: automation setup always succeeds and teardown does nothing, but both connectors
 * return null, so callers go down their application-unavailable paths.
 */
#include "platform/office/OfficeBinding.h"

namespace platform::office {

bool PowerPointBinding::InitializeAutomation() { return true; }

void PowerPointBinding::UninitializeAutomation() {}

std::shared_ptr<powerpoint::Application> PowerPointBinding::CreateApplication(const std::string&) { return nullptr; }

bool VisioBinding::InitializeAutomation() { return true; }

void VisioBinding::UninitializeAutomation() {}

std::shared_ptr<visio::Application> VisioBinding::GetApplication() { return nullptr; }

}  // namespace platform::office
