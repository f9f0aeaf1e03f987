#pragma once
// What a desktop program left on its bench, read from its store after it
// ended: the tiles of "My Bench" and the number of tile items on the bench.
// For the tests of the programs that hand it tiles (the add-ins).

#include <filesystem>
#include <string>
#include <vector>

struct BenchTile {
    int fileType = 0;
    std::string path;   // file_path
    std::string name;   // file_long_name
    std::string place;  // File_Settings, the linked place
};

struct BenchContents {
    std::vector<BenchTile> tiles;
    int tileItems = 0;
};

// The store under the install root, opened with its own private folder.
BenchContents ReadBench(const std::string& installRoot, const std::filesystem::path& privateFolder);

// Waits until the drag-in folder holds no link file (".PEXO", in any case)
// or two minutes have passed; true when none is left.
bool WaitUntilTakenIn(const std::filesystem::path& dragInFolder);
