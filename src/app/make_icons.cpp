// Writes the window's icon as PNG files for the desktop's icon theme:
// make_icons OUTDIR SIZE... writes OUTDIR/SIZExSIZE.png for each size.
#include "AppIcon.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: make_icons OUTDIR SIZE...\n", stderr);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + ".png";
        if (size < 1 || !tavrel::appicon::image(size).save(QString::fromStdString(path))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
