#pragma once
// Helpers for the database layer's tests: a store in a temp folder, a raw
// SQLite reader to look at the files behind the layer's back, and a second
// process (db_test_helper) to share the files with.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TestSupport.h"

namespace kelvo::dbtest {

// A session whose install root and private folder lie in a fresh temp folder.
struct Store {
    Store();
    kelvo::test::TempDir dir;
    std::string installRoot;
    std::string privateDir;
    platform::db::TSession session;

    // An open table of this store (index "" unless given).
    std::unique_ptr<platform::db::TTable> Open(const std::string& alias, const std::string& table,
                                               const std::string& index = "");
};

// Every row of a table of a database file, each as "v1|v2|...", in rowid
// order; read with plain SQLite.
std::vector<std::string> Dump(const std::string& file, const std::string& table);
// Rows of any query on a database file, each as "v1|v2|...".
std::vector<std::string> Query(const std::string& file, const std::string& sqlText);

// Appends a tile row with the required fields set.
void AppendTile(platform::db::TTable& tiles, const platform::db::TValue& parent, const platform::db::TValue& id,
                int fileId, const std::string& name = "");

// db_test_helper running as a child with pipes on its standard input and output.
class Child {
public:
    // Arguments after the store's install root and private folder.
    Child(const Store& store, const std::vector<std::string>& args);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line the child writes (without the line feed); "" at its end.
    // Waits up to two minutes, so a loaded machine does not fail the test.
    std::string ReadLine();
    void WriteLine(const std::string& line);
    void CloseInput();
    // Waits for the child and returns its exit status (-1 when killed).
    int Wait();
    void Kill();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace kelvo::dbtest
