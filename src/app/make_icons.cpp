// Writes the window's icon as files for the desktops:
//   make_icons OUTDIR SIZE...       OUTDIR/SIZExSIZE.png for each size (the icon theme)
//   make_icons --ico FILE SIZE...   one Windows icon file holding every size
// In the Windows icon every size is a 32-bit bitmap, which every reader of
// icons knows.
#include "window/AppIcon.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, qint64 value)
{
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>((value >> 16) & 0xFFFF));
}

// One picture of the icon file as a bitmap: its header (twice the height:
// the colours and then the mask), the rows from the bottom up in blue,
// green, red, alpha, and a mask that marks the fully transparent pixels.
QByteArray bitmapEntry(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = img.width();
    const int maskRow = (size + 31) / 32 * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, size);
    put32(out, 2 * size);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, static_cast<qint64>(size) * size * 4 + static_cast<qint64>(maskRow) * size);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            put32(out, static_cast<qint64>(img.pixel(x, y)));
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(img.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

// The icon file: its header, one directory entry a size, then the pictures.
QByteArray iconFile(const std::vector<int>& sizes)
{
    std::vector<QByteArray> pictures;
    for (const int size : sizes)
        pictures.push_back(bitmapEntry(tavrel::appicon::image(size)));
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<int>(sizes.size()));
    qint64 offset = 6 + 16 * static_cast<qint64>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int side = sizes[i] >= 256 ? 0 : sizes[i]; // 0 stands for 256
        out.append(static_cast<char>(side));
        out.append(static_cast<char>(side));
        out.append('\0'); // no palette
        out.append('\0');
        put16(out, 1);  // planes
        put16(out, 32); // bits a pixel
        put32(out, pictures[i].size());
        put32(out, offset);
        offset += pictures[i].size();
    }
    for (const QByteArray& picture : pictures)
        out.append(picture);
    return out;
}

int writeIcon(const char* path, const std::vector<int>& sizes)
{
    QFile file(QString::fromLocal8Bit(path));
    const QByteArray bytes = iconFile(sizes);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool ico = argc > 1 && std::string(argv[1]) == "--ico";
    if (argc < (ico ? 4 : 3)) {
        std::fputs("usage: make_icons OUTDIR SIZE... | make_icons --ico FILE SIZE...\n", stderr);
        return 1;
    }
    std::vector<int> sizes;
    for (int i = ico ? 3 : 2; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
        if (sizes.back() < 1 || sizes.back() > 256) {
            std::fprintf(stderr, "make_icons: %s is not a size from 1 to 256\n", argv[i]);
            return 1;
        }
    }
    if (ico)
        return writeIcon(argv[2], sizes);
    for (int i = 2; i < argc; ++i) {
        const std::string path = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + ".png";
        if (!tavrel::appicon::image(sizes[i - 2]).save(QString::fromStdString(path))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
