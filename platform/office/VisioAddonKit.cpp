/*
 * These are the add-on side's kit helpers. Registration hands one record to the host's callback in
 * the parameter block; the other two only read the block or answer the message.
 */
#include "platform/office/VisioAddonKit.h"

namespace platform::office::visio_addon {

std::uint16_t RegisterAddon(const VisioAddonParameters* parameters, const VisioAddonRecord& record)
{
    if (!parameters || !parameters->registerAddon)
        return kNotHandled;
    return parameters->registerAddon(parameters->registrationHandle, &record);
}

std::uint16_t DefaultAddonHandler(std::uint16_t message, std::uint16_t, void*)
{
    // Only kIsEnabled gets kSuccess; kEnumerate and kRun fall to kNotHandled, so the add-on must
    // answer those itself.
    return message == kIsEnabled ? kSuccess : kNotHandled;
}

visio::Application* ApplicationOf(const void* parameters)
{
    return parameters ? static_cast<const VisioAddonParameters*>(parameters)->application : nullptr;
}

}  // namespace platform::office::visio_addon
