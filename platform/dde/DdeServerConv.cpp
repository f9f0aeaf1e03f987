/*
 * Handles one topic's transactions with no transport involved. The conversation keeps raw pointers
 * to the items built on it and dispatches executes, requests and pokes, trying a matching item
 * before the catch-all handlers. Items and conversation unlink from each other in whichever
 * destructor runs first.
 */
#include "platform/dde/DdeServerConv.h"

#include <algorithm>

#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "platform/paths/Paths.h"

namespace platform::dde {

// For example "a\r\nb\rc\n\nd" gives a, b, c, an empty line and d, because CR LF counts as one
// ending while "\n\r" counts as two.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

DdeServerConv::DdeServerConv(std::string name) : name_(std::move(name)) {}

DdeServerConv::~DdeServerConv()
{
    // Items that outlive the conversation then see nullptr through ServerConv and skip unlinking
    // in their own destructor.
    for (DdeServerItem* item : items_)
        item->conv_ = nullptr;
    if (server_)
        server_->Unregister(*this);
}

void DdeServerConv::ExecuteMacro(std::string_view text)
{
    const std::string raw(CutAtNul(text));
    if (OnExecuteMacro)
        OnExecuteMacro(*this, SplitLines(raw), raw);
}

DdeServerItem* DdeServerConv::FindItem(std::string_view name) const
{
    // If two items' names differ only in case, the one constructed first is found.
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const DdeServerItem* item) { return paths::EqualNoCase(item->Name(), name); });
    return it == items_.end() ? nullptr : *it;
}

std::optional<std::string> DdeServerConv::Request(std::string_view item)
{
    if (const DdeServerItem* found = FindItem(item))
        return found->Text();
    if (OnRequest)
        return OnRequest(*this, std::string(item));
    return std::nullopt;
}

bool DdeServerConv::Poke(std::string_view item, std::string_view text)
{
    const std::string data(CutAtNul(text));
    // A named item always accepts the poke, and the text is stored before OnPokeData runs, so the
    // handler reads the new value.
    if (DdeServerItem* found = FindItem(item)) {
        found->SetText(data);
        if (found->OnPokeData)
            found->OnPokeData(*found);
        return true;
    }
    return OnPoke && OnPoke(*this, std::string(item), data);
}

DdeServerItem::DdeServerItem(std::string name, DdeServerConv& conv) : name_(std::move(name)), conv_(&conv)
{
    conv_->items_.push_back(this);
}

DdeServerItem::~DdeServerItem()
{
    if (conv_)
        std::erase(conv_->items_, this);
}

}  // namespace platform::dde
