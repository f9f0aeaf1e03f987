// SetPexoWallpaper through libPexo.so with the real `gsettings` program. The
// tests never touch the developer's own settings: each runs gsettings on a
// session bus of its own (a private dbus-daemon), whose settings service
// keeps its values under the test process's own XDG_CONFIG_HOME; the
// failure cases point the bus, the schemas or PATH somewhere empty.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pexolib/tests/PexoLibrary.h"
#include "pexolib/tests/VirtualDisplay.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace kelvo::test;

namespace {

constexpr char kSchema[] = "org.gnome.desktop.background";

// Sets an environment variable for its scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// A session bus of the test's own.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        daemon_.setProcessChannelMode(QProcess::SeparateChannels);
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        if (!daemon_.waitForStarted(10000)) {
            error_ = "dbus-daemon cannot start: " + daemon_.errorString().toStdString();
            return;
        }
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = daemon_.readLine().trimmed().toStdString();
        if (address_.empty())
            error_ = "dbus-daemon gave no address";
    }
    ~PrivateSessionBus()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000))
            daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }
    const std::string& Error() const { return error_; }

private:
    QProcess daemon_;
    std::string address_;
    std::string error_;
};

// What gsettings reads for a key now ("" when it cannot).
std::string Get(const char* key)
{
    const auto run = platform::shell::RunProgramWithin("gsettings", {"get", kSchema, key}, "", std::chrono::seconds(30));
    return run.exitCode == 0 ? run.output : std::string();
}

class PexoWallpaper : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pexo_.Loaded());
        if (!bus_.Error().empty())
            GTEST_SKIP() << "no session bus of the test's own: " << bus_.Error();
        busEnv_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
        picture_ = dir_ / "Blue sky's \xC3\xA9t\xC3\xA9.bmp";
        WriteFile(picture_, "BM");
    }
    void TearDown() override { busEnv_.reset(); }

    PexoLibrary pexo_;
    TempDir dir_;
    ScopedDisplay noDisplay_{""};
    PrivateSessionBus bus_;
    std::unique_ptr<ScopedEnv> busEnv_;
    fs::path picture_;
};

}  // namespace

TEST_F(PexoWallpaper, BothPictureKeysGetThePicturesAddress)
{
    ASSERT_EQ(pexo_.SetPexoWallpaper(picture_.c_str()), 1);
    const std::string uri = "'file://" + dir_.str() + "/Blue%20sky%27s%20%C3%A9t%C3%A9.bmp'\n";
    EXPECT_EQ(Get("picture-uri"), uri);
    EXPECT_EQ(Get("picture-uri-dark"), uri);
    // Kept in the settings of this test process's user folder.
    EXPECT_TRUE(fs::exists(fs::path(platform::paths::ConfigHome()) / "dconf" / "user"));

    // A path relative to the current folder is set as the absolute one.
    const fs::path saved = fs::current_path();
    fs::current_path(dir_.path());
    WriteFile(dir_ / "sky.bmp", "BM");
    EXPECT_EQ(pexo_.SetPexoWallpaper("sky.bmp"), 1);
    fs::current_path(saved);
    EXPECT_EQ(Get("picture-uri"), "'file://" + dir_.str() + "/sky.bmp'\n");
}

TEST_F(PexoWallpaper, WhatIsNoPictureChangesNothing)
{
    ASSERT_EQ(pexo_.SetPexoWallpaper(picture_.c_str()), 1);
    const std::string before = Get("picture-uri");
    const std::vector<std::string> texts{"", "(None)", "(", (dir_ / "missing.bmp").string(), dir_.str()};
    for (const std::string& text : texts)
        EXPECT_EQ(pexo_.SetPexoWallpaper(text.c_str()), 0) << text;
    EXPECT_EQ(pexo_.SetPexoWallpaper(nullptr), 0);
    EXPECT_EQ(Get("picture-uri"), before);
}

TEST_F(PexoWallpaper, ADesktopThatDoesNotKeepTheSettingGivesZero)
{
    TempDir empty;
    {
        // No session bus: gsettings says nothing is wrong but keeps nothing.
        ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (empty / "no bus").string());
        EXPECT_EQ(pexo_.SetPexoWallpaper(picture_.c_str()), 0);
    }
    {
        // No such schema.
        ScopedEnv noSchemas("XDG_DATA_DIRS", empty.str());
        EXPECT_EQ(pexo_.SetPexoWallpaper(picture_.c_str()), 0);
    }
    {
        // No gsettings.
        ScopedEnv noPrograms("PATH", empty.str());
        EXPECT_EQ(pexo_.SetPexoWallpaper(picture_.c_str()), 0);
    }
    EXPECT_NE(Get("picture-uri"), "'file://" + dir_.str() + "/Blue%20sky%27s%20%C3%A9t%C3%A9.bmp'\n");
}
