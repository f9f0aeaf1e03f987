#pragma once
// The message boxes of libPexo.so. A host program that offers its own dialog
// service (the export "KelvoHostDialogs" returning a DialogService*, as the
// hosts of the Word add-in do) gets the library's messages through it; tests
// answer them that way. Otherwise the helper program shows them, as a Qt box
// where a display is, else on standard error; without the helper they go to
// standard error.

#include <string>

#include "platform/vcl/Dialogs.h"

namespace pexo {

platform::vcl::Answer ShowLibraryMessage(const platform::vcl::MessageRequest& request);

// The library's error box: the text with caption "Error !", the error icon, topmost.
void ShowError(const std::string& text);

}  // namespace pexo
