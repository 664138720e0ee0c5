// The peak memory of decoding a picture, each in a process of its own: a
// 10000 x 10000 PNG at 16 bits a channel (refused by the memory budget before
// anything is decoded), one that fits the budget, and a process that decodes
// nothing, for the base. Prints the peak resident set of each.
#include "PictureFile.h"
#include "ZeroPng.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Case {
    const char* name;
    unsigned width;
    unsigned height;
};

// The child's peak resident set in MB and what the load said.
double peakMb(const std::string& file, std::string& said)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        std::string text = "(nothing decoded)";
        if (!file.empty()) {
            const tavrel::PictureLoad load = tavrel::loadPictureFile(file);
            text = load.image ? "decoded " + std::to_string(load.image->width()) + " x " +
                                    std::to_string(load.image->height())
                              : load.refusal;
        }
        const ssize_t wrote = ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(wrote < 0 ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    char buf[512];
    const ssize_t n = ::read(pipeEnds[0], buf, sizeof buf);
    ::close(pipeEnds[0]);
    said.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavrel-picture-peak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string said;
    std::printf("%-34s %10s  %s\n", "picture", "peak RSS", "result");
    const double base = peakMb("", said);
    std::printf("%-34s %7.1f MB  %s\n", "none (the process alone)", base, said.c_str());
    for (const Case& c : {Case{"10000 x 10000, 16-bit RGBA PNG", 10000, 10000},
                          Case{"4000 x 4000, 16-bit RGBA PNG", 4000, 4000}}) {
        const std::string file = (folder / "zero.png").string();
        if (!tavrel::test::ZeroPng::write(file, c.width, c.height))
            return 1;
        const auto fileKb = std::filesystem::file_size(file) / 1024;
        const double mb = peakMb(file, said);
        std::printf("%-34s %7.1f MB  %s (file %ju KB)\n", c.name, mb, said.c_str(),
                    static_cast<std::uintmax_t>(fileKb));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
