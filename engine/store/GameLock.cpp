#include "engine/store/GameLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ember {

GameLock::Result GameLock::take(const std::string& storePath) {
    if (fd_ >= 0) return Result::Held;
    const std::string side = storePath + ".lock";
    int fd = ::open(side.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A read-only folder or file still takes the lock: flock needs no write access.
    if (fd < 0) fd = ::open(side.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldByAnother : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Held;
}

void GameLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // ends the lock; the side file stays (removing it would race a second game)
    fd_ = -1;
}

}  // namespace ember
