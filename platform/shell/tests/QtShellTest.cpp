#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

#include "platform/shell/QtStarter.h"
#include "platform/shell/Trash.h"
#include "tests/support/TestSupport.h"

using namespace platform::shell;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Stands in for the desktop's browser and document handlers.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace

TEST(QtStarter, WebAddressesKeepSchemeAndPortAndPathsBecomeFileUrls)
{
    const struct {
        std::string in, url;
    } cases[] = {
        {"https://example.com:8443/a/b?c=d#e", "https://example.com:8443/a/b?c=d#e"},
        {"http://intranet:8080/", "http://intranet:8080/"},
        {"ftp://files.example.com/pub", "ftp://files.example.com/pub"},
        {"HTTP://Example.com/x", "http://example.com/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"/home/user/My Docs/Plan #1.doc", "file:///home/user/My%20Docs/Plan%20%231.doc"},
        {"/tmp/a:b//c", "file:///tmp/a:b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentUrl(c.in).toString(QUrl::FullyEncoded).toStdString(), c.url) << c.in;
    EXPECT_EQ(DocumentUrl("Docs/x.txt").toLocalFile(), QDir::current().absoluteFilePath("Docs/x.txt"));
}

TEST(QtStarter, OpensThroughTheDesktopServices)
{
    UrlCatcher catcher;
    for (const char* scheme : {"https", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QtStarter starter;
    EXPECT_TRUE(starter.OpenDocument("https://example.com:8443/page").ok);
    EXPECT_TRUE(starter.OpenDocument("/data/Plan.doc").ok);
    EXPECT_FALSE(starter.OpenDocument("").ok);
    for (const char* scheme : {"https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.urls.size(), 2u);
    EXPECT_EQ(catcher.urls[0], QUrl("https://example.com:8443/page"));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile("/data/Plan.doc"));
}

TEST(Trash, FilesAndFoldersGoToTheUserTrash)
{
    TempDir dir;
    WriteFile(dir / "old note.txt", "note");
    WriteFile(dir / "Old Folder" / "inside.txt", "inside");
    const fs::path trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";

    const ShellResult file = MoveToTrash((dir / "old note.txt").string());
    ASSERT_TRUE(file.ok) << file.message;
    EXPECT_FALSE(fs::exists(dir / "old note.txt"));
    EXPECT_EQ(fs::path(file.path).parent_path(), trash / "files");
    EXPECT_EQ(ReadFile(file.path), "note");
    EXPECT_TRUE(fs::exists(trash / "info" / (fs::path(file.path).filename().string() + ".trashinfo")));

    const ShellResult folder = MoveToTrash((dir / "Old Folder").string());
    ASSERT_TRUE(folder.ok) << folder.message;
    EXPECT_FALSE(fs::exists(dir / "Old Folder"));
    EXPECT_EQ(ReadFile(fs::path(folder.path) / "inside.txt"), "inside");

    EXPECT_FALSE(MoveToTrash((dir / "missing").string()).ok);
}

#include "QtShellTest.moc"
