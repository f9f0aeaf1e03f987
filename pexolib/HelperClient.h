#pragma once
// The caller's side of PexoHelper (see HelperProtocol.h), shared by libPexo.so
// and the add-ins, which live in host programs that may have no Qt
// application: the helper has one, and shows their questions and takes their
// pictures of the screen for them. Plain C++.

#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"

namespace pexo::helper {

// The helper program beside the file that this code was loaded from (the
// library or the add-in, links resolved); nothing when it is missing.
std::optional<std::string> HelperProgram();

// Asks the helper at `program` to show the message with its buttons and
// waits as long as the user takes. The caption and the text reach the helper
// through a private anonymous file as its standard input, so a text of any
// length arrives whole. The answer, or nothing when the helper could not be
// run or gave no answer.
std::optional<platform::vcl::Answer> AskThroughHelper(const std::string& program,
                                                      const platform::vcl::MessageRequest& request);

// Runs one of the helper's other commands with a bound on its time; true when
// it ended in time and did its work.
bool RunThroughHelper(const std::string& program, const std::vector<std::string>& args);

// Has the helper take a picture of the whole screen, leave it on the
// clipboard and save it as a bitmap file at `target` (an absolute path).
bool SnapshotThroughHelper(const std::string& program, const std::string& target);

}  // namespace pexo::helper
