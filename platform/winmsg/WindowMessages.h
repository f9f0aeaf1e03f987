#pragma once
// Registered window messages (the original's RegisterWindowMessage): a name
// gives a message id in 0xC000..0xFFFF that is the same in every running copy
// of this user for the same name, compared without regard to case. The ids
// come from one table in the runtime folder ("winmsg-names"), which every copy
// reads and extends under a file lock, so two names never share an id. Each
// name starts at a slot chosen by its hash, so the ids are stable even for
// copies that cannot reach the table. Thread-safe; plain C++.

#include <optional>
#include <string>
#include <string_view>

namespace platform::winmsg {

using MessageId = unsigned int;

inline constexpr MessageId kFirstRegisteredMessage = 0xC000;
inline constexpr MessageId kLastRegisteredMessage = 0xFFFF;
inline constexpr std::size_t kMaxMessageName = 255;

// The id of the named message; 0 for an empty name or one longer than 255
// characters, as the original refuses them.
MessageId RegisterWindowMessage(std::string_view name);
// The name a message id was registered under in this process (as first
// spelt), or nothing.
std::optional<std::string> RegisteredMessageName(MessageId id);

}  // namespace platform::winmsg
