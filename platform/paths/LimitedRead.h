#pragma once
// Reading a local file whole within a limit of bytes judged from what the
// file is, so that a file far larger than any of its kind (damage, or a
// sparse file of gigabytes) is refused before its bytes are read, not after.
// The reader may read the file's first bytes (its header) on their own to
// judge the limit from them. Plain C++, used by every layer.

#include <cstdint>
#include <functional>
#include <string>

namespace platform::paths {

// The limit of the text files the program reads whole (settings, registry
// hives, web sessions), the same as the network reads keep.
inline constexpr std::uint64_t kMaxTextFileBytes = 16u << 20;

struct TLimitedRead {
    enum class TResult { Read, Missing, CannotRead, TooLarge };
    TResult Result = TResult::CannotRead;
    std::string Bytes;      // the file's bytes (Read), or its first bytes (ReadFileStart)
    std::uint64_t Size = 0;  // the file's size when it was looked at
    std::string Why;        // what went wrong, naming the file (every result but Read)
    bool Ok() const { return Result == TResult::Read; }
};

// The file's bytes when it holds at most `limit` of them; TooLarge without
// reading them when it holds more (also when it grows past the limit while
// it is read). Missing when there is no such file.
TLimitedRead ReadFileLimited(const std::string& file, std::uint64_t limit);

// The file's first `count` bytes (fewer when it is shorter), with its size.
TLimitedRead ReadFileStart(const std::string& file, std::size_t count);

// Where refusals of files over their limit are told besides the reader's own
// message (the program writes them to its activity log). The reporter may be
// called on any thread. An empty function tells nobody.
void SetOversizeReporter(std::function<void(const std::string& why)> reporter);

}  // namespace platform::paths
