// One running game per data folder: a lock on a file in the folder, held while the program runs and
// let go by the system when it ends in any way (a kill included), so a second program started on
// the same folder can be refused before it opens the store.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "spinforge.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another program holds the lock of `folder`. A folder where the lock file cannot be
    // made (read-only) gives true without a lock: nothing can be written there anyway.
    bool Acquire(const std::string& folder);
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
