#pragma once

#include "trace_file/trace_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

// A path in the test's temporary folder where nothing is yet. It is unique to the process, as
// other builds may run the same test at the same time.
inline std::string freshTemporaryPath(const std::string& name) {
    const std::string path =
        testing::TempDir() + "zembra_test_" + std::to_string(getpid()) + "_" + name;
    std::remove(path.c_str());
    return path;
}

// A file new in the test's temporary folder, removed afterwards.
class FileOnDisk {
public:
    explicit FileOnDisk(const std::string& name) : path_(freshTemporaryPath(name)) {}
    ~FileOnDisk() { std::remove(path_.c_str()); }
    FileOnDisk(const FileOnDisk&) = delete;
    FileOnDisk& operator=(const FileOnDisk&) = delete;

    const std::string& path() const { return path_; }

    std::string text() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The text's complete lines.
    std::vector<std::string> lines() const {
        const std::string all = text();
        std::vector<std::string> lines;
        std::string::size_type start = 0;
        for (auto end = all.find('\n'); end != std::string::npos; end = all.find('\n', start)) {
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

private:
    std::string path_;
};

// A trace written to a file on disk.
class TraceOnDisk : public FileOnDisk {
public:
    explicit TraceOnDisk(const std::string& name)
        : FileOnDisk(name), file_(path().c_str(), "zembra tracer", "untraced") {}

    zembra::trace_file::TraceFile& file() { return file_; }

private:
    zembra::trace_file::TraceFile file_;
};

// A file that reports are written to, open as a descriptor.
class ReportsOnDisk : public FileOnDisk {
public:
    explicit ReportsOnDisk(const std::string& name)
        : FileOnDisk(name), descriptor_(zembra::trace_file::openForAppending(path()).descriptor) {}
    ~ReportsOnDisk() { zembra::trace_file::closeDescriptor(descriptor_); }

    zembra::trace_file::Descriptor descriptor() const { return descriptor_; }

private:
    zembra::trace_file::Descriptor descriptor_;
};
