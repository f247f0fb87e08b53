#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Every file the tool reads (firmware, configuration images, default-parameter files) is opened
// here, and only a regular file is accepted. Neither the check nor the open can block: a FIFO
// without a writer or a device node is refused by its type before it is opened, and the open
// itself is non-blocking and checked again on the descriptor, so the file checked is the file
// read even if the path changes in between.
namespace tandrel {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

enum class FileRefusal { None, CannotOpen, NotRegular };

// The file open for binary reading, or null with the reason in `why` (when given).
FilePtr openRegularFile(const std::string& path, FileRefusal* why = nullptr);

// Whether a regular file exists at the path (following links), without opening it.
bool isRegularFile(const std::string& path);

}  // namespace tandrel
