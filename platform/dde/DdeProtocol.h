#pragma once
// The DDE protocol between a client conversation and a server over a local
// socket, and where servers publish their sockets.
//
// A conversation is one connection. The client opens it with Hello (protocol
// name, service, topic); the server answers Accept or Refuse. Then, in any
// order: Execute (text), answered by Ack as soon as the server has queued it;
// Request (item), answered by Data or Nack once handled; Poke (item, text),
// answered by Ack or Nack once handled. A server whose queue is full answers
// any of the three with Nack at once. Replies carry the sequence number of
// their transaction. A frame body is at most 64 KiB (kMaxFrameBody), so an
// execute text holds at most kMaxExecuteText bytes; a larger or malformed
// frame closes the connection.
//
// Socket files: "dde_<key>.<pid>.<serial>" in the runtime folder, where the
// key is the lower-cased service and topic, escaped to safe file-name
// characters ("<service>.<topic>"), or a hash of both when that would be long.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/Frames.h"

namespace platform::dde {

enum FrameKind : std::uint8_t {
    kHello = 1,
    kExecute = 2,
    kRequest = 3,
    kPoke = 4,
    kAccept = 0x81,
    kRefuse = 0x82,
    kAck = 0x83,
    kNack = 0x84,
    kData = 0x85,
};

inline constexpr std::string_view kProtocolName = "KELVO-DDE/1";
inline constexpr std::size_t kMaxExecuteText = kMaxFrameBody - FrameOverhead(1);

// True when the frame has the fields its kind needs (client-to-server kinds).
bool HasFieldsOf(const Frame& frame);

// A text as it travels in the text format: up to its first NUL.
std::string_view CutAtNul(std::string_view text);

// The escaped key of a service and topic (case folded).
std::string ServiceKey(std::string_view service, std::string_view topic);
// The socket file name a server of this process publishes under.
std::string ServerSocketName(std::string_view service, std::string_view topic, unsigned serial);
// The socket files of servers of the service and topic in `folder`, the
// earliest published first.
std::vector<std::string> FindServerSockets(const std::string& folder, std::string_view service,
                                           std::string_view topic);

}  // namespace platform::dde
