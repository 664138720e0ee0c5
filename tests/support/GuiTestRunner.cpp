// Runs one of the widget test files built into this program:
//   gui_tests NAME [--env NAME=VALUE]... [Qt Test options]
// --env sets a variable first (Wine hands no QT_ variables to a Windows
// program). Qt Test's log goes to a file beside the program and is then
// copied to standard output, so it shows also where the test's own console
// output is lost (under Wine). The status is the test's: the count of failures.
#include "GuiTestRunner.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using tavrel::test::guiTests;
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_tests NAME [Qt Test options]; NAME is one of:\n");
        for (const auto& entry : guiTests())
            std::fprintf(stderr, "  %s\n", entry.name.c_str());
        return 2;
    }
    const std::string name = argv[1];
    for (const auto& entry : guiTests()) {
        if (entry.name != name)
            continue;
        const std::string log = std::string(argv[0]) + "." + name + ".txt";
        std::remove(log.c_str());
        std::vector<std::string> args{argv[0]};
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            const auto eq = i + 1 < argc ? std::string(argv[i + 1]).find('=') : std::string::npos;
            if (arg == "--env" && eq != std::string::npos) {
                const std::string setting = argv[++i];
                qputenv(setting.substr(0, eq).c_str(),
                        QByteArray::fromStdString(setting.substr(eq + 1)));
                continue;
            }
            args.push_back(arg);
        }
        args.insert(args.end(), {"-o", log + ",txt"});
        std::vector<char*> pointers;
        for (std::string& arg : args)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        const int failures = entry.run(static_cast<int>(args.size()), pointers.data());
        if (std::FILE* in = std::fopen(log.c_str(), "rb")) {
            char buf[4096];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
                std::fwrite(buf, 1, n, stdout);
            std::fclose(in);
        } else {
            std::printf("gui_tests: %s wrote no log\n", name.c_str());
            return failures != 0 ? failures : 1;
        }
        return failures;
    }
    std::fprintf(stderr, "gui_tests: no test named '%s'\n", name.c_str());
    return 2;
}
