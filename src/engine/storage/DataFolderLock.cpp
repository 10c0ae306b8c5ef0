#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

DataFolderLock::~DataFolderLock() {
#ifndef __EMSCRIPTEN__
    if (_fd >= 0) close(_fd);
#endif
}

bool DataFolderLock::Acquire(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // A browser tab has its own storage; there is no second program to keep out.
    (void)folder;
    return true;
#else
    if (_fd >= 0) return true;
    std::string file = (std::filesystem::path(folder) / FILE_NAME).string();
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        return !busy;
    }
    _fd = fd;
    return true;
#endif
}

}  // namespace engine
