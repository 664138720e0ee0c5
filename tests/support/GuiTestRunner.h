#pragma once

#include <string>
#include <vector>

namespace tavrel::test {

// A widget test file's main(), and the name it runs under.
struct GuiTestEntry {
    std::string name;
    int (*run)(int argc, char** argv);
};

// Every widget test file built into this program.
const std::vector<GuiTestEntry>& guiTests();

} // namespace tavrel::test
