#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace fl {

namespace {

// The pid the holder wrote, or empty when the file holds anything else.
std::string HolderPid(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<std::size_t>(n));
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty() || text.size() > 10) return {};
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  }
  return text;
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& message) {
  Release();
  const std::filesystem::path file = folder / kFileName;
  // No following links: the lock file is ours to create and write, nothing it points at is.
  // Close-on-exec: a program the game starts (a browser for a link) must not inherit the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
  if (fd < 0) {
    message = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) +
              "); nothing stops a second game from using the folder " + folder.string();
    return Result::Unavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string pid = HolderPid(fd);
      ::close(fd);
      message = "the data folder " + folder.string() + " is in use by another game" +
                (pid.empty() ? std::string() : " (process " + pid + ")") +
                "; close it first, or give this one another --data-dir";
      return Result::InUse;
    }
    ::close(fd);
    message = "cannot lock " + file.string() + " (" + std::strerror(error) +
              "); nothing stops a second game from using the folder " + folder.string();
    return Result::Unavailable;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; only the name of the holder is missing for a second game.
  }
  fd_ = fd;
  return Result::Held;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it would let a game that opened the old one and a game that makes a
  // new one both think they hold the folder.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace fl
