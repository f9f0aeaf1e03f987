/*
 * Connects to the X server named by DISPLAY, lists the top-level windows topmost first and reads
 * each title. The UTF-8 _NET_WM_NAME is preferred; otherwise WM_NAME is used, turning Latin-1
 * STRING values into UTF-8. ChooseWindow then picks one id from that list by title. Atoms are
 * looked up without being created, and every reply is freed through a unique_ptr with std::free.
 * The connection closes when TopLevelWindows returns.
 */
#include "pexolib/WindowFinder.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace pexo {
namespace {

constexpr std::size_t kMaxTitle = 255;

struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// An atom the server already knows; XCB_ATOM_NONE when it does not (then no
// window can carry a property of that name).
xcb_atom_t ExistingAtom(xcb_connection_t* c, std::string_view name)
{
    // only_if_exists = 1 keeps the lookup from adding a new atom to the server.
    const auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// WM_NAME of type STRING is Latin-1.
std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Byte 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six
            // into the continuation byte.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Cuts a UTF-8 text to at most kMaxTitle bytes without splitting a character.
std::string CutTitle(std::string title)
{
    if (title.size() <= kMaxTitle)
        return title;
    std::size_t end = kMaxTitle;
    // Steps back over continuation bytes (10xxxxxx), so a character that begins before byte 255
    // and runs past it is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
        --end;
    title.resize(end);
    return title;
}

std::vector<xcb_window_t> StackingFromTop(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> windows;
    // A window manager keeps its managed windows bottom to top in this list.
    if (const xcb_atom_t stacking = ExistingAtom(c, "_NET_CLIENT_LIST_STACKING"); stacking != XCB_ATOM_NONE) {
        const auto reply = Own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, stacking, XCB_ATOM_WINDOW, 0, 1u << 16), nullptr));
        if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
            // The value length is in bytes, four per window id.
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            windows.assign(ids, ids + count);
        }
    }
    // Without one, the root's children are the top-level windows, also bottom to top.
    if (windows.empty()) {
        const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    // Reversed to topmost first, the order ChooseWindow depends on.
    return {windows.rbegin(), windows.rend()};
}

}  // namespace

std::vector<TopLevelWindow> TopLevelWindows()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return {};
    int screenNumber = 0;
    Connection c(xcb_connect(display, &screenNumber));
    if (!c || xcb_connection_has_error(c.get()))
        return {};
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // Steps to the screen number xcb_connect parsed from DISPLAY; ":0.1" selects the second
    // screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return {};
    const xcb_window_t root = screens.data->root;

    const std::vector<xcb_window_t> ids = StackingFromTop(c.get(), root);
    const xcb_atom_t netWmName = ExistingAtom(c.get(), "_NET_WM_NAME");
    const xcb_atom_t utf8 = ExistingAtom(c.get(), "UTF8_STRING");

    // Every request first, then every reply: one round trip for all windows.
    const std::uint32_t longs = kMaxTitle / 4 + 1;
    std::vector<xcb_get_property_cookie_t> netNames;
    std::vector<xcb_get_property_cookie_t> names;
    for (const xcb_window_t id : ids) {
        if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            netNames.push_back(xcb_get_property(c.get(), 0, id, netWmName, utf8, 0, longs));
        names.push_back(xcb_get_property(c.get(), 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, longs));
    }
    std::vector<TopLevelWindow> windows;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::string title;
        bool named = false;
        // netNames is either empty or holds one cookie per window, so index i lines up with names.
        if (!netNames.empty()) {
            const auto reply = Own(xcb_get_property_reply(c.get(), netNames[i], nullptr));
            if (reply && reply->type == utf8 && reply->format == 8) {
                title.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
                named = true;
            }
        }
        // The WM_NAME reply is fetched even when _NET_WM_NAME was used, so its cookie is always
        // answered and its reply freed.
        const auto reply = Own(xcb_get_property_reply(c.get(), names[i], nullptr));
        if (!named && reply && reply->format == 8 && reply->type != XCB_ATOM_NONE) {
            const std::string_view raw(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
            // Other types, such as UTF8_STRING, are kept as raw bytes.
            title = reply->type == XCB_ATOM_STRING ? Latin1ToUtf8(raw) : std::string(raw);
        }
        windows.push_back({ids[i], CutTitle(std::move(title))});
    }
    return windows;
}

std::uint32_t ChooseWindow(const std::vector<TopLevelWindow>& windows, std::string_view title)
{
    if (title.empty() || windows.empty())
        return 0;
    // With "Report - Word" on top and "Notes", "Old report" below, "Report" picks the top window,
    // and "report" picks "Old report", the lowest containing it.
    if (windows.front().title.starts_with(title))
        return windows.front().id;
    std::uint32_t found = 0;
    // Starts at 1: the topmost window matches only by prefix, never by containing the title
    // further in.
    for (std::size_t i = 1; i < windows.size(); ++i) {
        if (windows[i].title.find(title) != std::string::npos)
            found = windows[i].id;
    }
    return found;
}

}  // namespace pexo
