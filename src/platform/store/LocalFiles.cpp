/*
 * Replaces, lists, stamps and deletes files through POSIX calls and std::filesystem, handing
 * failures back as std::error_code. A write builds a temporary name beside the target, fills that
 * file, flushes it if asked, then renames it over the target. The time calls first check the path
 * without following links. The only state kept between calls is an atomic counter for temporary
 * names.
 */
#include "platform/store/LocalFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace fl {

namespace fs = std::filesystem;

namespace {

std::error_code LastErrno() { return {errno, std::generic_category()}; }

bool IsRegular(const fs::path& path, std::error_code& ec) {
  const fs::file_status s = fs::symlink_status(path, ec);
  return !ec && s.type() == fs::file_type::regular;
}

// Writes all bytes, going on after short writes and interrupted calls.
std::error_code WriteFully(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastErrno();
    }
    // After a short write the loop resumes at the first unwritten byte: if 4 of 10 bytes went out,
    // data moves on 4 and size drops to 6.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

bool LocalFiles::Exists(const fs::path& path) {
  std::error_code ec;
  return IsRegular(path, ec);
}

std::error_code LocalFiles::WriteAllBytes(const fs::path& path, const std::vector<unsigned char>& bytes,
                                          Durability durability) {
  if (path.empty() || !path.has_filename()) return std::make_error_code(std::errc::invalid_argument);
  static std::atomic<unsigned> counter{0};
  // Appended piece by piece: g++ 12 at -O3 warns (wrongly) about "literal" + std::string.
  std::string partName = ".";
  partName += path.filename().string();
  partName += kPartSuffix;
  partName += std::to_string(::getpid());
  partName += "-";
  // The process id separates running copies and the counter separates threads: a.bin in process
  // 812 first becomes .a.bin.part-812-0.
  partName += std::to_string(counter++);
  // Staying in the target's folder keeps the rename within one directory, since rename cannot
  // cross file systems.
  const fs::path part = path.parent_path() / partName;
  // O_EXCL and O_NOFOLLOW: the temporary file is always a new file of ours, never something that
  // was waiting under that name.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return LastErrno();
  std::error_code ec = WriteFully(fd, bytes.data(), bytes.size());
  if (!ec && durability == Durability::Device && ::fsync(fd) != 0) ec = LastErrno();
  // Close runs even after a failed write so the descriptor is not leaked, and its own error counts
  // only if nothing failed earlier.
  if (::close(fd) != 0 && !ec) ec = LastErrno();
  if (!ec && ::rename(part.c_str(), path.c_str()) != 0) ec = LastErrno();
  if (ec) ::unlink(part.c_str());
  return ec;
}

std::error_code LocalFiles::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return ec;
}

std::error_code LocalFiles::SetLastWriteTime(const fs::path& path, Time time) {
  std::error_code ec;
  // A folder or link sets no error of its own, so it is reported as a missing file.
  if (!IsRegular(path, ec)) return ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
  fs::last_write_time(path, time, ec);
  return ec;
}

std::optional<LocalFiles::Time> LocalFiles::LastWriteTime(const fs::path& path, std::error_code* error) {
  std::error_code ec;
  std::optional<Time> out;
  if (IsRegular(path, ec)) {
    const Time t = fs::last_write_time(path, ec);
    if (!ec) out = t;
  } else if (!ec) {
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
  }
  if (error) *error = ec;
  return out;
}

std::vector<LocalFileInfo> LocalFiles::ListFiles(const fs::path& folder, std::error_code* error) {
  std::vector<LocalFileInfo> out;
  std::error_code ec;
  if (error) error->clear();
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return out;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (error) *error = ec;
    return out;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Kept apart from ec so that one vanished entry is skipped without ending the listing.
    std::error_code entryError;
    // is_regular_file follows links, so the second test is what keeps out a link to a regular
    // file.
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    const Time t = it->last_write_time(entryError);
    if (entryError) continue;  // gone since it was listed
    out.push_back({it->path(), t});
  }
  // A listing cut short still returns the entries gathered so far, along with the error.
  if (ec && error) *error = ec;
  return out;
}

std::error_code LocalFiles::CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return ec;
}

}  // namespace fl
