// GetStringValue and SetStringValue through libPexo.so, on the registry's
// hive files of this test process (both hives).

#include <gtest/gtest.h>

#include <string>

#include "pexolib/tests/PexoLibrary.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

using kelvo::test::PexoLibrary;
using kelvo::test::ReadFile;
using platform::registry::HKEY;
using platform::registry::HKEY_CLASSES_ROOT;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using platform::registry::TRegistry;

namespace {

// Both SetUp and the tests work only under this key. SetUp deletes it from each hive, so no values
// carry over from an earlier test.
const char* const kKey = "SOFTWARE\\Quillmar Inc\\Kelvo Test";

class PexoRegistry : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pexo_.Loaded());
        // The key is deleted under both roots before every test, so each case starts with no key
        // and no values in either hive.
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            TRegistry(root).DeleteKey(kKey);
    }
    // Opens the test key with its second argument true. The SetStringValue test relies on this
    // leaving an existing but empty key behind. A failed open marks the test failed but does not
    // stop it.
    static TRegistry Open(HKEY root)
    {
        TRegistry registry(root);
        EXPECT_TRUE(registry.OpenKey(kKey, true));
        return registry;
    }
    PexoLibrary pexo_;
};

}  // namespace

TEST_F(PexoRegistry, GetStringValueTrimsTheTextOrGives99)
{
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        TRegistry registry = Open(root);
        registry.WriteString("Padded", "  abc\t");
        registry.WriteString("Inner", " a \r b ");
        registry.WriteString("Empty", "");
        // 255 and 256 characters sit on either side of the longest text GetStringValue returns
        // whole. The longer one yields "99".
        registry.WriteString("Longest", std::string(255, 'x'));
        registry.WriteString("TooLong", std::string(256, 'x'));
        registry.WriteString("Ninety", "99");
        // An integer under its own name shows that the value's type, and not only its name,
        // decides whether text comes back.
        registry.WriteInteger("Number", 12);
        const struct {
            const char* key;
            const char* name;
            std::string value;
        } cases[] = {
            {kKey, "Padded", "abc"},
            {kKey, "padded", "abc"},  // names without regard to case
            {kKey, "Inner", "a \r b"},
            {kKey, "Empty", ""},
            {kKey, "Longest", std::string(255, 'x')},
            {kKey, "TooLong", "99"},  // does not fit the 255-character buffer
            {kKey, "Missing", "99"},
            {kKey, "Number", "99"},  // not a string
            {"SOFTWARE\\Quillmar Inc\\No Such Key", "Padded", "99"},
        };
        // The root and value name go into each failure message because the same cases run once for
        // each hive.
        for (const auto& c : cases)
            EXPECT_EQ(std::string(pexo_.GetStringValue(root, c.key, c.name)), c.value) << root << " " << c.name;
    }
    // A root without a hive, and null texts.
    EXPECT_STREQ(pexo_.GetStringValue(HKEY_CLASSES_ROOT, kKey, "Padded"), "99");
    // With a null key and name the answer is "99" as well.
    EXPECT_STREQ(pexo_.GetStringValue(HKEY_CURRENT_USER, nullptr, nullptr), "99");
}

TEST_F(PexoRegistry, SetStringValueWritesOnlyIntoAnExistingKey)
{
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // A key with no values yet is a key all the same.
        Open(root);
        // The stored text keeps its spaces, as the read-back below shows. Only GetStringValue
        // trims them.
        pexo_.SetStringValue(root, kKey, "Folder", " /home/ann/Kelvo ");
        // A null value still creates the value, holding an empty string.
        pexo_.SetStringValue(root, kKey, "Cleared", nullptr);
        TRegistry registry(root);
        ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
        EXPECT_EQ(registry.ReadString("Folder"), " /home/ann/Kelvo ");
        EXPECT_TRUE(registry.ValueExists("Cleared"));
        EXPECT_EQ(registry.ReadString("Cleared"), "");
        EXPECT_STREQ(pexo_.GetStringValue(root, kKey, "Folder"), "/home/ann/Kelvo");

        // A missing key is not created and the hive file is left as it was.
        const std::string before = ReadFile(TRegistry::HiveFile(root));
        // The parent key exists but this child does not. The whole hive file is compared byte for
        // byte before and after, so any change to it fails the test.
        pexo_.SetStringValue(root, "SOFTWARE\\Quillmar Inc\\Kelvo Test\\Missing", "Folder", "/x");
        EXPECT_EQ(ReadFile(TRegistry::HiveFile(root)), before);
        EXPECT_FALSE(TRegistry(root).KeyExists("SOFTWARE\\Quillmar Inc\\Kelvo Test\\Missing"));
    }
    // This root has no hive and there is no expectation: the call only has to return.
    pexo_.SetStringValue(HKEY_CLASSES_ROOT, kKey, "Folder", "/x");
}
