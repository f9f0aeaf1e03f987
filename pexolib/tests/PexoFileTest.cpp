// Link files written through libPexo.so's CreateTheDotPexo, loaded as an
// outside program loads it; the files are read back byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "pexolib/tests/PexoLibrary.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::PexoLibrary;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;

namespace {

// "{link}" in a text stands for the test's link folder.
std::string WithLinkFolder(std::string text, const std::string& linkFolder)
{
    // Replaces each occurrence of "{link}", whose length is 6, with the link folder, searching
    // again from the start after every replacement.
    for (std::size_t at; (at = text.find("{link}")) != std::string::npos;)
        text.replace(at, 6, linkFolder);
    return text;
}

std::vector<std::string> Entries(const fs::path& folder)
{
    // The names are sorted because directory_iterator yields entries in no fixed order, and the
    // tests compare them with a sorted vector.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One row of the parameterized test: the arguments passed to CreateTheDotPexo and the exact bytes
// expected in the file, where "{link}" in any text stands for the test's link folder.
struct FileCase {
    const char* what;
    const char* documentFolder;  // nullptr: a null pointer
    const char* documentPath;
    const char* tileName;
    // The three integers are passed through unchanged. Per the flag test below, a flag counts as
    // set only when its low byte is 1.
    std::int32_t isSelection;
    std::int32_t pexoFileType;
    std::int32_t isImport;
    // The whole file, CR LF line ends included. The Selection line appears only for a set
    // selection flag, and its value is the tile name.
    const char* expected;
};

// Per these rows, PexoFileType 0 to 6 write Word_Selection, Word_Link, Word_Snapshot, DDE_Link,
// Visio_Selection, Visio_Link and Visio_Snapshot; 7 and negative values write no Type line.
// DDE_Link writes only a name built from the folder text plus ".PEXO". The folder loses its last
// character, so "/home/ann/Docs/" becomes "/home/ann/Docs", and a folder equal to the link folder
// is kept whole. An empty folder writes "DocumentFolder =" with no trailing blank.
const FileCase kFileCases[] = {
    {"the example, with Linux paths", "/home/ann/Docs/", "/home/ann/Docs/Plan.doc", "Pexo_0412", 0, 1, 0,
     "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = /home/ann/Docs\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"a selection", "/home/ann/Docs/", "/home/ann/Docs/Plan.doc", "Pexo_0412", 1, 0, 0,
     "[General]\r\nType = Word_Selection\r\nDocumentName = Plan.doc\r\nDocumentFolder = /home/ann/Docs\r\n"
     "IsASelection = True\r\nSelection = Pexo_0412\r\nIsImport = False\r\n"},
    {"an import", "/home/ann/Docs/", "/home/ann/Docs/Plan.doc", "Pexo_0412", 0, 2, 1,
     "[General]\r\nType = Word_Snapshot\r\nDocumentName = Plan.doc\r\nDocumentFolder = /home/ann/Docs\r\n"
     "IsASelection = False\r\nIsImport = True\r\n"},
    {"the DDE_Link form", "Pexo_0412", "/home/ann/Docs/Plan.doc", "Pexo_0412", 1, 3, 1,
     "[General]\r\nType = DDE_Link\r\nDocumentName = Pexo_0412.PEXO\r\n"},
    {"PexoFileType 7 writes no Type line", "/d/", "/d/Flow.vsd", "T7", 0, 7, 0,
     "[General]\r\nDocumentName = Flow.vsd\r\nDocumentFolder = /d\r\nIsASelection = False\r\nIsImport = False\r\n"},
    {"a negative PexoFileType writes no Type line", "/d/", "/d/Flow.vsd", "Tm", 0, -1, 0,
     "[General]\r\nDocumentName = Flow.vsd\r\nDocumentFolder = /d\r\nIsASelection = False\r\nIsImport = False\r\n"},
    {"an empty document folder loses the blank", "", "/d/Flow.vsd", "T", 0, 5, 0,
     "[General]\r\nType = Visio_Link\r\nDocumentName = Flow.vsd\r\nDocumentFolder =\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"null texts are empty", nullptr, nullptr, "T", 0, 4, 0,
     "[General]\r\nType = Visio_Selection\r\nDocumentName = \r\nDocumentFolder =\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"a path without a separator is the name", "/d/", "Plan.doc", "T", 0, 6, 0,
     "[General]\r\nType = Visio_Snapshot\r\nDocumentName = Plan.doc\r\nDocumentFolder = /d\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"backslash and colon are name characters", "/d/", "/d/C:\\Docs\\Plan.doc", "T", 0, 1, 0,
     "[General]\r\nType = Word_Link\r\nDocumentName = C:\\Docs\\Plan.doc\r\nDocumentFolder = /d\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"a folder equal to the link folder keeps its last character", "{link}", "{link}/Plan.doc", "T", 0, 1, 0,
     "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = {link}\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"a folder that differs only by its separator loses it", "{link}/", "{link}/Plan.doc", "T", 0, 1, 0,
     "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = {link}\r\n"
     "IsASelection = False\r\nIsImport = False\r\n"},
    {"the last character goes whole when it is not ASCII", "/home/ann/Café", "/home/ann/Café/Plan.doc", "Bücher", 1,
     1, 0,
     "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = /home/ann/Caf\r\n"
     "IsASelection = True\r\nSelection = Bücher\r\nIsImport = False\r\n"},
};

// gtest finds this PrintTo overload by argument-dependent lookup and shows a failing case by its
// description instead of its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

class PexoFileCases : public testing::TestWithParam<FileCase> {};

TEST_P(PexoFileCases, WritesTheseBytes)
{
    const FileCase& c = GetParam();
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    const std::string link = dir.str();
    // A null folder or path stays a null pointer when passed, not an empty string, so the null row
    // checks how the library reads a null text.
    const std::string folder = c.documentFolder ? WithLinkFolder(c.documentFolder, link) : std::string();
    const std::string path = c.documentPath ? WithLinkFolder(c.documentPath, link) : std::string();
    // The link folder is passed without a trailing separator. A result of 1 means the file was
    // written.
    EXPECT_EQ(pexo.CreateTheDotPexo(c.documentFolder ? folder.c_str() : nullptr, link.c_str(),
                                    c.documentPath ? path.c_str() : nullptr, c.tileName, c.isSelection,
                                    c.pexoFileType, c.isImport),
              1);
    // Exactly one entry, named after the tile: no temporary or extra file is left next to the link
    // file.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{std::string(c.tileName) + ".PEXO"});
    EXPECT_EQ(ReadFile(dir / (std::string(c.tileName) + ".PEXO")), WithLinkFolder(c.expected, link));
}

// Test names from the cases' descriptions.
std::string CaseName(const testing::TestParamInfo<FileCase>& info)
{
    // Builds a CamelCase identifier, because gtest test names take only letters, digits and
    // underscores. "a selection" becomes "ASelection", and "PexoFileType 7 writes no Type line"
    // becomes "PexoFileType7WritesNoTypeLine".
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        const char c = *p;
        // The cast to unsigned char keeps bytes above 127 valid arguments for isalnum. In the
        // default C locale those bytes are not alphanumeric, so the bytes of "é" act as word
        // breaks.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pexo, PexoFileCases, testing::ValuesIn(kFileCases), CaseName);

TEST(PexoFile, FlagsCountOnlyWhenTheirLowByteIsOne)
{
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    const struct {
        std::int32_t flag;
        bool set;
    } flags[] = {{0, false}, {1, true}, {0x101, true}, {0x7FFFFF01, true}, {2, false},
                 {0x100, false}, {-1, false}, {-255, true}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.flag);
        // The same value is given as both isSelection and isImport, so both lines switch together,
        // and Flags.PEXO is rewritten on each pass.
        ASSERT_EQ(pexo.CreateTheDotPexo("/d/", dir.str().c_str(), "/d/a.doc", "Flags", f.flag, 1, f.flag), 1);
        EXPECT_EQ(ReadFile(dir / "Flags.PEXO"),
                  std::string("[General]\r\nType = Word_Link\r\nDocumentName = a.doc\r\nDocumentFolder = /d\r\n")
                      + (f.set ? "IsASelection = True\r\nSelection = Flags\r\nIsImport = True\r\n"
                               : "IsASelection = False\r\nIsImport = False\r\n"));
    }
}

TEST(PexoFile, AnExistingLinkFileIsReplaced)
{
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    // The old file is much longer than the new text, which shows its bytes are cut off and not
    // just overwritten at the start.
    kelvo::test::WriteFile(dir / "Pexo_1.PEXO", std::string(4096, 'x'));
    ASSERT_EQ(pexo.CreateTheDotPexo("", dir.str().c_str(), "a.doc", "Pexo_1", 0, 7, 0), 1);
    EXPECT_EQ(ReadFile(dir / "Pexo_1.PEXO"),
              "[General]\r\nDocumentName = a.doc\r\nDocumentFolder =\r\nIsASelection = False\r\nIsImport = False\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Pexo_1.PEXO"});
}

TEST(PexoFile, TileNamesThatCannotNameALinkFileAreRefused)
{
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    fs::create_directory(dir / "sub");
    // Empty and dot names, names with a separator, tab, CR and DEL bytes, and 253 bytes, which
    // with ".PEXO" make 258, more than the 255 the file system takes.
    const std::string refused[] = {"", ".", "..", "sub/Pexo_1", "../Pexo_1", "Pexo\t1", "Pexo\r1", "Pexo\x7f",
                                   std::string(253, 'n')};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pexo.CreateTheDotPexo("/d/", dir.str().c_str(), "/d/a.doc", name.c_str(), 1, 1, 0), 0);
    }
    EXPECT_EQ(pexo.CreateTheDotPexo("/d/", dir.str().c_str(), "/d/a.doc", nullptr, 0, 1, 0), 0);
    // No refused name may create a file anywhere: not in the subfolder, not in the link folder,
    // and not in its parent, which "../Pexo_1" points to.
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "Pexo_1.PEXO"));

    // The longest name the file system takes (255 bytes with ".PEXO") is written.
    const std::string longest(250, 'n');
    // 250 bytes plus ".PEXO" is exactly 255 bytes.
    EXPECT_EQ(pexo.CreateTheDotPexo("/d/", dir.str().c_str(), "/d/a.doc", longest.c_str(), 0, 1, 0), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / (longest + ".PEXO")));
}

TEST(PexoFile, FieldsThatWouldAddLinesOfTheirOwnAreRefused)
{
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    const std::string link = dir.str();
    const struct {
        const char* what;
        std::string documentFolder;
        std::string documentPath;
        std::int32_t pexoFileType;
    } cases[] = {
        {"a folder with CR LF and keys", "/d/\r\nIsImport = True\r\nDocumentFolder = /proc/self/", "/d/a.doc", 1},
        {"a folder with a lone LF", "/d\n/", "/d/a.doc", 1},
        {"a folder with a tab", "/d\t/", "/d/a.doc", 1},
        {"a folder with DEL", "/d\x7f/", "/d/a.doc", 1},
        {"a document name with CR LF", "/d/", "/d/Plan\r\nIsImport = True.doc", 0},
        {"a document name with a NUL-less control byte", "/d/", std::string("/d/a\x01.doc"), 1},
        {"a document name with a lone CR", "/d/", "/d/a\r.doc", 2},
        {"the DDE_Link form's name with LF", "Pexo_1\nType = Word_Link", "/d/a.doc", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pexo.CreateTheDotPexo(c.documentFolder.c_str(), link.c_str(), c.documentPath.c_str(), "Pexo_1", 1,
                                        c.pexoFileType, 0),
                  0);
        // Checked after each case: a refusal must leave no file behind, not only return 0.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }

    // Control characters in the folder part of the document path are not
    // written (only its name is), nor the path at all in the DDE_Link form.
    EXPECT_EQ(pexo.CreateTheDotPexo("/d/", link.c_str(), "/d\r\n/a.doc", "Pexo_2", 0, 1, 0), 1);
    EXPECT_EQ(ReadFile(dir / "Pexo_2.PEXO"), "[General]\r\nType = Word_Link\r\nDocumentName = a.doc\r\n"
                                             "DocumentFolder = /d\r\nIsASelection = False\r\nIsImport = False\r\n");
    // With type 3 the path is not written, so its CR LF causes no refusal.
    EXPECT_EQ(pexo.CreateTheDotPexo("Pexo_3", link.c_str(), "/d/a\r\n.doc", "Pexo_3", 0, 3, 0), 1);
    EXPECT_EQ(ReadFile(dir / "Pexo_3.PEXO"), "[General]\r\nType = DDE_Link\r\nDocumentName = Pexo_3.PEXO\r\n");
    // Text beyond ASCII is no control character.
    EXPECT_EQ(pexo.CreateTheDotPexo("/Bücher/Ölplan/", link.c_str(), "/Bücher/Ölplan/Übersicht €.doc", "Pexo_4", 0, 1, 0),
              1);
    EXPECT_EQ(ReadFile(dir / "Pexo_4.PEXO"), "[General]\r\nType = Word_Link\r\nDocumentName = Übersicht €.doc\r\n"
                                             "DocumentFolder = /Bücher/Ölplan\r\nIsASelection = False\r\nIsImport = False\r\n");
}

TEST(PexoFile, AFileThatCannotBeWrittenLeavesNothingBehind)
{
    PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    TempDir dir;
    // Opening the link file for writing fails here because the name is taken by a folder.
    fs::create_directory(dir / "Pexo_1.PEXO");  // the link file's name is taken by a folder
    kelvo::test::WriteFile(dir / "plain", "a file, not a folder");
    const struct {
        const char* what;
        std::string linkFolder;
        std::string tileName;
    } cases[] = {
        {"missing link folder", (dir / "missing").string(), "Pexo_1"},
        {"link folder is a file", (dir / "plain").string(), "Pexo_1"},
        {"the name is a folder", dir.str(), "Pexo_1"},
        {"the name is too long for the file system", dir.str(), std::string(252, 'n')},
        {"no link folder", "", "Pexo_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pexo.CreateTheDotPexo("/d/", c.linkFolder.c_str(), "/d/a.doc", c.tileName.c_str(), 0, 1, 0), 0);
    }
    // After all the failures only the two prepared entries remain, the folder is still empty, and
    // plain keeps its text: a failed write leaves no partial or temporary file.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Pexo_1.PEXO", "plain"}));
    EXPECT_TRUE(fs::is_empty(dir / "Pexo_1.PEXO"));
    EXPECT_EQ(ReadFile(dir / "plain"), "a file, not a folder");
}

}  // namespace
