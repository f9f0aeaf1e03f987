// The handling of transactions without any socket: splitting macros into
// lines, items, the frame decoder and the order of the transaction queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/DdeTransactionQueue.h"
#include "platform/dde/Frames.h"

using namespace platform::dde;
using Lines = std::vector<std::string>;

TEST(DdeHandling, MacroLinesSplitAsStringLists)
{
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"1\rPexo_0412", {"1", "Pexo_0412"}},
        {"1\r\nPexo_0412\r\n", {"1", "Pexo_0412"}},
        {"1\nA", {"1", "A"}},
        {"1\r", {"1"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\nb\r", {"a", "", "b"}},
        {std::string("1\rAB\0garbage\r9", 14), {"1", "AB"}},  // the text ends at its first NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DdeServerConv conv("KelvoServer");
        std::vector<Lines> calls;
        std::string raw;
        conv.OnExecuteMacro = [&](DdeServerConv& sender, const Lines& lines, const std::string& text) {
            EXPECT_EQ(&sender, &conv);
            calls.push_back(lines);
            raw = text;
        };
        conv.ExecuteMacro(c.text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.lines);
        EXPECT_EQ(raw, c.text.substr(0, c.text.find('\0')));
    }
}

TEST(DdeHandling, ItemsAnswerRequestsAndTakePokes)
{
    DdeServerConv conv("KelvoServer");
    DdeServerItem kelvo("Kelvo", conv);
    kelvo.SetText("first\r\nsecond");
    std::vector<std::string> poked;
    kelvo.OnPokeData = [&](DdeServerItem& item) { poked.push_back(item.Text()); };

    EXPECT_EQ(conv.Request("KELVO"), "first\r\nsecond");
    EXPECT_EQ(kelvo.Lines(), (Lines{"first", "second"}));
    EXPECT_EQ(conv.Request("other"), std::nullopt);  // no such item and no handler
    EXPECT_FALSE(conv.Poke("other", "x"));

    EXPECT_TRUE(conv.Poke("kelvo", std::string("new\0tail", 8)));
    EXPECT_EQ(poked, (Lines{"new"}));
    EXPECT_EQ(conv.Request("Kelvo"), "new");

    conv.OnRequest = [](DdeServerConv&, const std::string& item) { return std::optional<std::string>(item + "!"); };
    conv.OnPoke = [](DdeServerConv&, const std::string& item, const std::string& text) { return item == text; };
    EXPECT_EQ(conv.Request("other"), "other!");
    EXPECT_EQ(conv.Request("Kelvo"), "new");  // an item wins over the handler
    EXPECT_TRUE(conv.Poke("same", "same"));
    EXPECT_FALSE(conv.Poke("same", "differs"));
}

TEST(DdeHandling, ItemsAndConversationsMayGoInEitherOrder)
{
    DdeServerConv conv("T");
    {
        DdeServerItem item("I", conv);
        EXPECT_EQ(conv.FindItem("i"), &item);
        EXPECT_EQ(item.ServerConv(), &conv);
    }
    EXPECT_EQ(conv.FindItem("I"), nullptr);

    auto first = std::make_unique<DdeServerConv>("T");
    DdeServerItem orphan("I", *first);
    first.reset();
    EXPECT_EQ(orphan.ServerConv(), nullptr);
}

TEST(DdeHandling, FrameReaderTakesFramesInPieces)
{
    const Frame sent{kPoke, 7, {"item", std::string("a\0b", 3)}};
    const std::string first = EncodeFrame(sent);
    const std::string second = EncodeFrame({kExecute, 8, {""}});
    FrameReader reader;
    Frame got;
    for (char ch : first) {
        EXPECT_EQ(reader.Next(got), FrameReader::Status::NeedMore);
        reader.Feed(std::string(1, ch));
    }
    reader.Feed(second.substr(0, second.size() - 1));
    ASSERT_EQ(reader.Next(got), FrameReader::Status::Frame);
    EXPECT_EQ(got.kind, kPoke);
    EXPECT_EQ(got.seq, 7u);
    EXPECT_EQ(got.fields, sent.fields);
    EXPECT_EQ(reader.Next(got), FrameReader::Status::NeedMore);
    reader.Feed(second.substr(second.size() - 1));
    ASSERT_EQ(reader.Next(got), FrameReader::Status::Frame);
    EXPECT_EQ(got.seq, 8u);
    EXPECT_EQ(got.fields, (Lines{""}));
}

TEST(DdeHandling, FrameReaderRefusesMalformedAndOversizeFrames)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255),
                           static_cast<char>((v >> 16) & 255), static_cast<char>(v >> 24)};
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"over the limit (header alone)", u32(kMaxFrameBody + 1)},
        {"empty body", u32(0)},
        {"shorter than kind and sequence", u32(3) + "abc"},
        {"field runs past the end", u32(9) + "\x02" + u32(1) + u32(5)},
        {"field length cut off", u32(7) + "\x02" + u32(1) + "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameReader reader;
        reader.Feed(c.bytes);
        Frame frame;
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Malformed);
        EXPECT_FALSE(reader.Error().empty());
        reader.Feed(EncodeFrame({kExecute, 1, {"x"}}));  // nothing after a fault counts
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Malformed);
    }
    // The largest body allowed is taken.
    FrameReader reader;
    reader.Feed(EncodeFrame({kExecute, 1, {std::string(kMaxExecuteText, 'x')}}));
    Frame frame;
    ASSERT_EQ(reader.Next(frame), FrameReader::Status::Frame);
    EXPECT_EQ(frame.fields[0].size(), kMaxExecuteText);
}

TEST(DdeHandling, QueueRunsOneAtATimeInArrivalOrder)
{
    int scheduled = 0;
    DdeTransactionQueue queue([&] { ++scheduled; });
    DdeServerConv conv("T");
    std::vector<std::string> log;
    conv.OnExecuteMacro = [&](DdeServerConv&, const Lines&, const std::string& text) {
        log.push_back("begin " + text);
        if (text == "outer") {
            // A handler that lets events run: what arrives now must wait.
            queue.Submit({DdeTransaction::Kind::Request, &conv, "item", "", [&](bool ok, const std::string& data) {
                              log.push_back("answer " + std::to_string(ok) + " " + data);
                          }});
            queue.Run();
            EXPECT_EQ(queue.Pending(), 1u);
        }
        log.push_back("end " + text);
    };
    conv.OnRequest = [&](DdeServerConv&, const std::string& item) {
        log.push_back("request " + item);
        return std::optional<std::string>("data");
    };
    queue.Submit({DdeTransaction::Kind::Execute, &conv, "", "outer", nullptr});
    EXPECT_EQ(scheduled, 1);
    queue.Run();
    EXPECT_EQ(log, (Lines{"begin outer", "end outer", "request item", "answer 1 data"}));
    EXPECT_EQ(queue.Pending(), 0u);

    // Held: nothing runs until the hold ends, then the run is scheduled.
    log.clear();
    const auto turn = queue.Hold();
    queue.Submit({DdeTransaction::Kind::Execute, &conv, "", "held", nullptr});
    queue.Run();
    EXPECT_TRUE(log.empty());
    const int before = scheduled;
    queue.Release(turn);
    EXPECT_EQ(scheduled, before + 1);
    queue.Run();
    EXPECT_EQ(log, (Lines{"begin held", "end held"}));
}

TEST(DdeHandling, WhileAHandlerWaitsForTheUserTheQueueIsServedInANewTurn)
{
    int scheduled = 0;
    DdeTransactionQueue queue([&] { ++scheduled; });
    DdeServerConv conv("T");
    std::vector<std::string> log;
    // What each handler does while its box is open, as the box's own event loop would run it.
    std::function<void(const std::string&)> duringBox;
    conv.OnExecuteMacro = [&](DdeServerConv&, const Lines&, const std::string& text) {
        log.push_back("begin " + text);
        if (text.starts_with("box")) {
            // A box inside a hold of the handler's own (as a tile creation asks in).
            const auto hold = queue.Hold();
            queue.BeginUserWait(text != "box in a transaction");
            if (duringBox)
                duringBox(text);
            queue.EndUserWait();
            queue.Release(hold);
        }
        log.push_back("end " + text);
    };
    const auto submit = [&](const std::string& text) { queue.Submit({DdeTransaction::Kind::Execute, &conv, "", text, nullptr}); };

    // Served while the box is open; a hold made inside the wait holds that turn.
    duringBox = [&](const std::string& text) {
        if (text != "box")
            return;
        const int before = scheduled;
        submit("next");
        EXPECT_EQ(scheduled, before + 1);  // the arrival is scheduled in the new turn
        queue.Run();
        EXPECT_EQ(log.back(), "end next");
        const auto inner = queue.Hold();
        submit("held");
        queue.Run();
        EXPECT_EQ(queue.Pending(), 1u);
        EXPECT_TRUE(queue.Held());
        queue.Release(inner);
        queue.Run();
        EXPECT_EQ(queue.Pending(), 0u);
    };
    submit("box");
    queue.Run();
    EXPECT_EQ(log, (Lines{"begin box", "begin next", "end next", "begin held", "end held", "end box"}));
    EXPECT_FALSE(queue.Held());
    EXPECT_FALSE(queue.HandlerRunning());

    // A wait that must not serve (inside an open store transaction) serves nothing, also in waits nested in it.
    log.clear();
    duringBox = [&](const std::string& text) {
        if (text != "box in a transaction")
            return;
        submit("waits");
        queue.Run();
        queue.BeginUserWait(true);
        queue.Run();
        queue.EndUserWait();
        EXPECT_EQ(queue.Pending(), 1u);
    };
    submit("box in a transaction");
    queue.Run();
    // Served once the handler of the box has returned.
    EXPECT_EQ(log, (Lines{"begin box in a transaction", "end box in a transaction", "begin waits", "end waits"}));
    // An end without its begin leaves the first turn as it is.
    queue.EndUserWait();
    EXPECT_FALSE(queue.Held());
    submit("after");
    queue.Run();
    EXPECT_EQ(log.back(), "end after");
}

TEST(DdeHandling, BoxesInsideBoxesServeUpToTheBoundThenTheQueueWaits)
{
    DdeTransactionQueue queue([] {});
    queue.SetMaxServingWaits(3);
    DdeServerConv conv("T");
    int opened = 0;
    std::size_t mostPending = 0;
    conv.OnExecuteMacro = [&](DdeServerConv&, const Lines&, const std::string&) {
        // Every handler opens a box, and a box serves what waits: box in box.
        ++opened;
        queue.BeginUserWait(true);
        queue.Run();
        mostPending = std::max(mostPending, queue.Pending());
        queue.EndUserWait();
    };
    for (int i = 0; i < 6; ++i)
        queue.Submit({DdeTransaction::Kind::Execute, &conv, "", "bad", nullptr});
    queue.Run();
    // The first box and three nested in it; the fourth nested box serves nothing.
    EXPECT_EQ(mostPending, 2u);
    // As the boxes close, each turn goes on with the rest.
    EXPECT_EQ(opened, 6);
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(DdeHandling, AHoldThatOutlivesItsBoxStillHoldsUntilReleased)
{
    int scheduled = 0;
    DdeTransactionQueue queue([&] { ++scheduled; });
    DdeServerConv conv("T");
    int handled = 0;
    conv.OnExecuteMacro = [&](DdeServerConv&, const Lines&, const std::string&) { ++handled; };
    queue.BeginUserWait(true);
    const auto hold = queue.Hold();
    queue.EndUserWait();
    // A later box at the same depth is a turn of its own, not held.
    queue.BeginUserWait(true);
    EXPECT_FALSE(queue.Held());
    queue.EndUserWait();
    queue.Submit({DdeTransaction::Kind::Execute, &conv, "", "x", nullptr});
    queue.Run();
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(queue.Held());
    queue.Release(hold);
    queue.Run();
    EXPECT_EQ(handled, 1);
}
