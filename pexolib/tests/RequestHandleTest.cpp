// RequestHandle through libPexo.so on an X11 display of the test's own
// (Xvfb): windows made by the test with their titles, in a known stacking
// order, without a window manager and with a window manager's client list;
// and CallApp finding Word's window there.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pexolib/tests/OfficeTestSupport.h"
#include "pexolib/tests/PexoLibrary.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

using namespace kelvo::test;
using platform::vcl::RecordingDialogs;
using Texts = std::vector<std::string>;

namespace {

// A connection of the test to the display, making top-level windows.
class TestWindows {
public:
    explicit TestWindows(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~TestWindows()
    {
        for (const xcb_window_t w : windows_)
            xcb_destroy_window(c_, w);
        xcb_delete_property(c_, root_, Atom("_NET_CLIENT_LIST_STACKING"));
        Sync();
        xcb_disconnect(c_);
    }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    bool Ok() const { return root_ != 0; }

    // A mapped top-level window on top of the others, with WM_NAME (Latin-1)
    // and, when given, _NET_WM_NAME (UTF-8).
    xcb_window_t Create(const std::string& wmName, const std::optional<std::string>& netWmName = std::nullopt)
    {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 10, 10, 100, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        Set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, wmName);
        if (netWmName)
            Set(w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), *netWmName);
        xcb_map_window(c_, w);
        windows_.push_back(w);
        Sync();
        return w;
    }
    void Raise(xcb_window_t w)
    {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        Sync();
    }
    // What a window manager publishes: its windows, bottom to top.
    void SetClientList(const std::vector<xcb_window_t>& bottomToTop)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                            32, static_cast<std::uint32_t>(bottomToTop.size()), bottomToTop.data());
        Sync();
    }

private:
    xcb_atom_t Atom(const std::string& name)
    {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }
    void Set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& value)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<std::uint32_t>(value.size()),
                            value.data());
    }
    // A round trip: everything sent before has been done by the server.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    std::vector<xcb_window_t> windows_;
};

class RequestHandleTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!display_->Started())
            GTEST_SKIP() << "no X11 display for this test: " << display_->Error();
        ASSERT_TRUE(pexo_.Loaded());
        ClearOfficeRegistry();
        scoped_ = std::make_unique<ScopedDisplay>(display_->Name());
        windows_ = std::make_unique<TestWindows>(display_->Name());
        ASSERT_TRUE(windows_->Ok());
    }
    void TearDown() override
    {
        windows_.reset();
        scoped_.reset();
    }

    VirtualDisplay* display_ = &SharedDisplay();
    PexoLibrary pexo_;
    RecordingDialogs dialogs_;
    std::unique_ptr<ScopedDisplay> scoped_;
    std::unique_ptr<TestWindows> windows_;
};

}  // namespace

TEST_F(RequestHandleTest, TheTopmostWindowIsFoundByTheStartOfItsTitle)
{
    windows_->Create("Notes on Microsoft Word");
    const xcb_window_t plan = windows_->Create("Microsoft Word - Plan.doc");
    EXPECT_EQ(pexo_.RequestHandle("Microsoft Word"), plan);
    // The searched title is shown first, as an error box.
    ASSERT_EQ(dialogs_.texts(), Texts{"Microsoft Word"});
    EXPECT_EQ(dialogs_.messages()[0].caption, "Error !");
    EXPECT_TRUE(dialogs_.messages()[0].topmost);
}

TEST_F(RequestHandleTest, BelowTheTopTheLowestWindowContainingTheTitleIsFound)
{
    const xcb_window_t lowest = windows_->Create("Microsoft Word - Old.doc");
    const xcb_window_t middle = windows_->Create("About Microsoft Word");
    const xcb_window_t top = windows_->Create("Calculator");
    const struct {
        const char* title;
        xcb_window_t found;
    } cases[] = {
        {"Microsoft Word", lowest},  // the top window does not begin with it; two below contain it
        {"About", middle},
        {"Calc", top},
        {"culator", 0},  // the top window is tested for the start of its title only
        {"Microsoft Excel", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pexo_.RequestHandle(c.title), c.found) << c.title;
    windows_->Raise(lowest);
    EXPECT_EQ(pexo_.RequestHandle("Microsoft Word"), lowest);
    EXPECT_EQ(pexo_.RequestHandle("culator"), top);
}

TEST_F(RequestHandleTest, TheWindowManagersNameAndStackingAreUsedWhenItKeepsThem)
{
    // _NET_WM_NAME wins over WM_NAME; a Latin-1 WM_NAME is read as such.
    const xcb_window_t word = windows_->Create("Legacy", std::string("Microsoft Word - Plan.doc"));
    const xcb_window_t cafe = windows_->Create("Caf\xE9 au lait");
    EXPECT_EQ(pexo_.RequestHandle("Caf\xC3\xA9"), cafe);
    EXPECT_EQ(pexo_.RequestHandle("Microsoft Word"), word);
    EXPECT_EQ(pexo_.RequestHandle("Legacy"), 0u);

    EXPECT_EQ(pexo_.RequestHandle("au lait"), 0u);  // the top window is tested for its start only

    // A window manager's list puts Word on top, though the windows themselves
    // are stacked the other way round; windows it does not list are not seen.
    windows_->SetClientList({cafe, word});
    EXPECT_EQ(pexo_.RequestHandle("au lait"), cafe);
    windows_->SetClientList({word});
    EXPECT_EQ(pexo_.RequestHandle("Caf\xC3\xA9"), 0u);
    EXPECT_EQ(pexo_.RequestHandle("Microsoft Word"), word);
}

TEST_F(RequestHandleTest, NoDisplayFindsNothing)
{
    windows_->Create("Microsoft Word - Plan.doc");
    for (const char* display : {"", ":9999"}) {
        ScopedDisplay other(display);
        EXPECT_EQ(pexo_.RequestHandle("Microsoft Word"), 0u) << display;
    }
}

TEST_F(RequestHandleTest, CallAppDrivesAWordThatHasAWindowWithoutStartingIt)
{
    // No folder of Word in the registry: starting it would fail.
    windows_->Create("Microsoft Word - Plan.doc");
    FakeOfficeService word("winword");
    EXPECT_EQ(OffThread([&] { return pexo_.CallApp("word", "/d/Plan.doc", "Intro"); }), 1);
    EXPECT_EQ(word.WaitForMacros(5).back(), "[EditBookmark(\"Intro\",0,.Goto)]");
    EXPECT_EQ(dialogs_.texts(), Texts{"Microsoft Word"});
}
