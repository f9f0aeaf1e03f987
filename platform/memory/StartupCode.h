#pragma once
// The program's code mapped ahead of its start-up.
//
// The code of a program and of the libraries it starts with is in the file
// cache, but the process maps its pages one fault at a time as it first runs
// them (some 300 faults of a window's start-up, each a few microseconds on a
// virtual machine, more on one whose hypervisor keeps shadow page tables).
// `MapCodeAhead` has the kernel map the executable pages of the named files
// on a thread of its own, in one call per mapping, while the start-up goes on.

#include <future>
#include <string>
#include <vector>

namespace platform::memory {

// Maps ahead every page of the executable file mappings of this process whose
// path contains one of `names` (a file name, a part of one, or a whole path).
// Ready once done, with the number of mappings it mapped (0 before Linux 5.14,
// whose kernel cannot). Only maps pages: what runs meanwhile is not disturbed.
std::shared_future<int> MapCodeAhead(std::vector<std::string> names);

// The path of this process's executable (empty when it cannot be read).
std::string OwnExecutable();

}  // namespace platform::memory
