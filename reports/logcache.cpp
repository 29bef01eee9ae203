/*
 * Keeps copies of files read from a folder, each with the stamp it had, in memory and in one
 * checked file per folder. The constructor loads that file; Read answers from a copy whose stamp
 * still matches and otherwise reads the file anew; Save writes the copies back if something
 * changed. One mutex guards the copies and the changed flag, and callers share the cache of the
 * folder last asked for.
 */
#include "reports/logcache.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "records/errors.h"

namespace reports {
namespace {

using records::Bytes;

constexpr std::string_view kMagic = "hokenshitsu log cache\n";

// FNV-1a: the check that the file was written whole by this program, not a
// defence against anyone.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// Lowest byte first whatever the machine's own order, as Reader::Number expects: 258 becomes 2, 1
// and six zeros.
void Put(Bytes& out, std::uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) out += static_cast<char>((value >> (8 * byte)) & 0xff);
}

void PutText(Bytes& out, std::string_view text) {
  Put(out, text.size());
  out += text;
}

// Reads the cache file's fields in turn; any field past its end makes the
// whole file count as damaged.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Number(std::uint64_t& value) {
    if (bytes_.size() - at_ < 8) return false;
    value = 0;
    for (int byte = 0; byte < 8; ++byte) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + byte])) << (8 * byte);
    }
    at_ += 8;
    return true;
  }
  bool Text(Bytes& text) {
    std::uint64_t size = 0;
    // The size is compared with what is left rather than added to at_, since a damaged size could
    // make the sum overflow. at_ never passes the end, so the subtraction cannot wrap.
    if (!Number(size) || size > bytes_.size() - at_) return false;
    text.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A file's time within this much of the moment it was read may still be the
// time of a change that came after: file servers and FAT keep times to the
// second or two.
constexpr std::int64_t kCoarseTime = 3'000'000'000;  // nanoseconds

// The system clock, because the result is compared with file times and kept in the cache file from
// run to run.
std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Bytes LogCache::FileOf(std::string_view folder) {
  const Bytes cacheFolder = records::UserCacheFolder();
  if (cacheFolder.empty()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  Bytes name = "logs-";
  // Sixteen hex digits, the lowest first: a hash ending in 1f gives a name starting logs-f1. A
  // folder spelled differently gets another file.
  for (std::uint64_t hash = Hash(folder), digit = 0; digit < 16; ++digit, hash >>= 4) name += kHex[hash & 15];
  return records::JoinPath(cacheFolder, name);
}

LogCache::LogCache(std::string_view folder) : file_(FileOf(folder)) { Load(); }

void LogCache::Load() {
  if (file_.empty()) return;
  std::optional<Bytes> bytes;
  try {
    bytes = records::ReadFileIfPresent(file_);
  } catch (const records::PlatformError&) {
    return;
  }
  // The 16 bytes are the version and the check, the least that can follow the magic.
  if (!bytes || bytes->size() < kMagic.size() + 16 || bytes->compare(0, kMagic.size(), kMagic) != 0) return;
  // The last eight bytes check all before them.
  const std::string_view body = std::string_view(*bytes).substr(0, bytes->size() - 8);
  std::uint64_t check = 0;
  if (!Reader(std::string_view(*bytes).substr(body.size())).Number(check) || check != Hash(body)) return;
  Reader reader(body.substr(kMagic.size()));
  std::uint64_t version = 0, count = 0;
  if (!reader.Number(version) || version != kVersion || !reader.Number(count)) return;
  // Filled apart from copies_, so that a file that fails halfway leaves the cache empty and not
  // half loaded.
  std::map<Bytes, Copy> copies;
  for (std::uint64_t n = 0; n < count; ++n) {
    Copy copy;
    std::uint64_t isFile = 0, modified = 0, trusted = 0, verified = 0;
    if (!reader.Text(copy.stamp.name) || !reader.Number(isFile) || !reader.Number(copy.stamp.size) ||
        !reader.Number(modified) || !reader.Number(copy.stamp.identity) || !reader.Number(trusted) ||
        !reader.Number(verified) || !reader.Text(copy.bytes)) {
      return;
    }
    copy.stamp.isFile = isFile != 0;
    copy.stamp.modified = static_cast<std::int64_t>(modified);
    copy.trusted = trusted != 0;
    copy.verified = static_cast<std::int64_t>(verified);
    Bytes name = copy.stamp.name;
    copies.insert_or_assign(std::move(name), std::move(copy));
  }
  if (!reader.AtEnd()) return;
  copies_ = std::move(copies);
}

std::optional<Bytes> LogCache::Read(std::string_view path, const records::FolderEntry& stamp, bool looked) {
  {
    const std::lock_guard lock(mutex_);
    const auto copy = copies_.find(stamp.name);
    if (copy != copies_.end() && copy->second.trusted && copy->second.stamp == stamp) {
      // Renewed now and then, not at every look: each renewal rewrites the
      // cache file.
      const std::int64_t now = NowNanoseconds();
      // Only a look at the file itself may renew the copy. If a stamp from StampOf came back with
      // looked set, the copy would vouch for itself and never grow too old.
      if (looked && now - copy->second.verified > kVerifiedFor / 12) {
        copy->second.verified = now;
        changed_ = true;
      }
      return copy->second.bytes;
    }
  }
  // Taken before the read, so that time spent reading does not make the file seem older. A file
  // changed at second 10 and read at 12 is stored untrusted, as 13 is not below 12, and the next
  // Read reads it again; read at 14, it is trusted.
  const std::int64_t before = NowNanoseconds();
  // Read without the lock, so that a slow server does not hold up other threads. Two may read the
  // same file; the later one's copy stays.
  std::optional<Bytes> bytes = records::ReadFileUnlessMissing(path);
  const std::lock_guard lock(mutex_);
  if (!bytes) {
    changed_ = copies_.erase(stamp.name) > 0 || changed_;
    return bytes;
  }
  copies_.insert_or_assign(stamp.name, Copy{stamp, stamp.modified + kCoarseTime < before, before, *bytes});
  changed_ = true;
  return bytes;
}

std::optional<records::FolderEntry> LogCache::StampOf(std::string_view name) const {
  const std::lock_guard lock(mutex_);
  const auto copy = copies_.find(Bytes(name));
  if (copy == copies_.end() || !copy->second.trusted ||
      NowNanoseconds() - copy->second.verified > kVerifiedFor) {
    return std::nullopt;
  }
  return copy->second.stamp;
}

void LogCache::Save() {
  Bytes out(kMagic);
  {
    const std::lock_guard lock(mutex_);
    if (!changed_ || file_.empty()) return;
    Put(out, kVersion);
    Put(out, copies_.size());
    for (const auto& [name, copy] : copies_) {
      PutText(out, name);
      Put(out, copy.stamp.isFile ? 1 : 0);
      Put(out, copy.stamp.size);
      Put(out, static_cast<std::uint64_t>(copy.stamp.modified));
      Put(out, copy.stamp.identity);
      Put(out, copy.trusted ? 1 : 0);
      Put(out, static_cast<std::uint64_t>(copy.verified));
      PutText(out, copy.bytes);
    }
    // Cleared under the lock that covered the copying, so a Read during the write below sets it
    // again for the next Save.
    changed_ = false;
  }
  // The hash is taken before its own eight bytes are added and covers the magic too, just as Load
  // checks it.
  Put(out, Hash(out));
  const std::size_t separator = file_.find_last_of("/\\");
  try {
    if (separator != Bytes::npos) records::MakePrivateFolders(std::string_view(file_).substr(0, separator));
    records::ReplacePrivateFile(file_, out);
  } catch (const records::PlatformError&) {
    // Only a copy: the next run reads the logs again.
  }
}

namespace {

std::mutex cachesMutex;
std::shared_ptr<LogCache> cache;
Bytes cachedFolder;

}  // namespace

void DropLogCaches() {
  const std::lock_guard lock(cachesMutex);
  cache.reset();
}

std::shared_ptr<LogCache> LogCacheOf(std::string_view folder) {
  const std::lock_guard lock(cachesMutex);
  // Another folder replaces the cache held here; the old one lives on while a caller still holds
  // it. After DropLogCaches the next call loads the file again, even for the same folder.
  if (!cache || cachedFolder != folder) {
    cache = std::make_shared<LogCache>(folder);
    cachedFolder = folder;
  }
  return cache;
}

}  // namespace reports
