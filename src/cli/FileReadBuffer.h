#pragma once

#include <cstdio>
#include <streambuf>

namespace tavrel {

// An open C stream read through a std::istream, so a script opened without
// waiting (files/LocalFile.h) is read like any other. A read a signal ended
// is the end of the input; the runner then sees the stop.
class FileReadBuffer : public std::streambuf {
public:
    explicit FileReadBuffer(std::FILE* file) : m_file(file) {}

protected:
    int_type underflow() override;

private:
    std::FILE* m_file;
    char m_buffer[4096];
};

} // namespace tavrel
