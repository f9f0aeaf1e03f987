#pragma once
// Finding a top-level window by its title on the X11 display named by
// DISPLAY, through libxcb. With a window manager the windows are its client
// list in stacking order (_NET_CLIENT_LIST_STACKING); without one, the root
// window's children. Titles are _NET_WM_NAME, else WM_NAME.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

struct TopLevelWindow {
    std::uint32_t id = 0;
    std::string title;  // UTF-8, at most 255 bytes
};

// The top-level windows, topmost first; none where no display can be reached.
std::vector<TopLevelWindow> TopLevelWindows();

// The window of `windows` (topmost first) that RequestHandle answers: the
// topmost when its title begins with `title`; otherwise, of the windows below
// it, the last (lowest) whose title contains `title` anywhere; 0 when none
// does. An empty `title` matches nothing.
std::uint32_t ChooseWindow(const std::vector<TopLevelWindow>& windows, std::string_view title);

}  // namespace pexo
