// The dynamic symbol table of libPexo.so holds its exports and nothing else.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

TEST(PexoExports, OnlyTheLibrarysExportsAreDefined)
{
    QProcess nm;
    // With -D and --defined-only, nm lists only the symbols the library defines in its dynamic
    // table, so undefined imports do not count.
    nm.start("nm", {"-D", "--defined-only", QString::fromStdString((kelvo::test::BinDir() / "libPexo.so").string())});
    // Waits up to 120000 ms. False means nm did not finish in that time or could not be started.
    ASSERT_TRUE(nm.waitForFinished(120000));
    ASSERT_EQ(nm.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();

    // Lines of "<address> <kind> <name>".
    std::set<std::string> names;
    std::istringstream lines(nm.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // A line with fewer than three words fails this extraction and is skipped.
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    // A set comparison: order does not matter, and any extra defined name, or any missing one,
    // fails the test.
    EXPECT_EQ(names, (std::set<std::string>{"AddSound", "CallApp", "CallThePexo", "CreateASnapshot",
                                            "CreateTheDotPexo", "ExtractRegion", "GetSound", "GetStringValue",
                                            "ModifySound", "PexoFromVisio", "Pexo_CopytoClipboard", "RequestHandle",
                                            "SetPexoWallpaper", "SetStringValue"}));
}
