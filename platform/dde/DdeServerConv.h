#pragma once
// The server side of a DDE topic as the original's components offer it: a
// conversation (TDdeServerConv, whose name is the topic) with its execute
// event, and items (TDdeServerItem) that requests read and pokes write. This
// is the handling of transactions, free of any transport: DdeServer feeds it
// from sockets, one transaction at a time, and tests call it directly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde {

class DdeServer;
class DdeServerItem;

// The lines of a text as the original's string lists split it: CR LF, a lone
// CR or a lone LF ends a line; a last line without an ending counts, an ending
// at the very end adds no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

class DdeServerConv {
public:
    explicit DdeServerConv(std::string name);
    ~DdeServerConv();
    DdeServerConv(const DdeServerConv&) = delete;
    DdeServerConv& operator=(const DdeServerConv&) = delete;

    // The topic.
    const std::string& Name() const { return name_; }

    // OnExecuteMacro(sender, macro lines, the text as received up to its first NUL).
    std::function<void(DdeServerConv&, const std::vector<std::string>&, const std::string&)> OnExecuteMacro;
    // Requests and pokes for names that are none of the conversation's items;
    // without a handler they are refused.
    std::function<std::optional<std::string>(DdeServerConv&, const std::string& item)> OnRequest;
    std::function<bool(DdeServerConv&, const std::string& item, const std::string& text)> OnPoke;

    // One transaction each. Item names are compared without regard to case;
    // texts are cut at their first NUL as the text format is.
    void ExecuteMacro(std::string_view text);
    std::optional<std::string> Request(std::string_view item);
    bool Poke(std::string_view item, std::string_view text);

    DdeServerItem* FindItem(std::string_view name) const;

private:
    friend class DdeServerItem;
    friend class DdeServer;

    std::string name_;
    std::vector<DdeServerItem*> items_;
    DdeServer* server_ = nullptr;  // while registered
};

class DdeServerItem {
public:
    DdeServerItem(std::string name, DdeServerConv& conv);
    ~DdeServerItem();
    DdeServerItem(const DdeServerItem&) = delete;
    DdeServerItem& operator=(const DdeServerItem&) = delete;

    const std::string& Name() const { return name_; }
    // The conversation the item belongs to; nullptr once that has gone.
    DdeServerConv* ServerConv() const { return conv_; }

    // The data a request returns.
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::vector<std::string> Lines() const { return SplitLines(text_); }

    // Runs after a poke has replaced the text.
    std::function<void(DdeServerItem&)> OnPokeData;

private:
    friend class DdeServerConv;

    std::string name_;
    DdeServerConv* conv_;
    std::string text_;
};

}  // namespace platform::dde
