#include "reports/logs/logcache.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "records/errors.h"

namespace reports {
namespace {

using records::Bytes;

constexpr std::string_view kMagic = "hokenshitsu log cache\n";

// FNV-1a: names the cache file of a folder.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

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

// Whether a folder's stamp taken at `at` will change with any save after it:
// when its time lay safely before, or when it is kept finer than to the
// millisecond (NTFS, ext4, a Samba server on either), which a time of the
// second or two never is.
bool StampChangesWithEverySave(const records::FolderEntry& folder, std::int64_t at) {
  return folder.modified % 1'000'000 != 0 || folder.modified + kCoarseTime < at;
}

std::mutex clockMutex;
CacheClock& TheClock() {
  static CacheClock clock;
  return clock;
}

void PutStamp(Bytes& out, const records::FolderEntry& stamp) {
  PutText(out, stamp.name);
  Put(out, stamp.isFile ? 1 : 0);
  Put(out, stamp.size);
  Put(out, static_cast<std::uint64_t>(stamp.modified));
  Put(out, stamp.identity);
}

bool ReadStamp(Reader& reader, records::FolderEntry& stamp) {
  std::uint64_t isFile = 0, modified = 0;
  if (!reader.Text(stamp.name) || !reader.Number(isFile) || !reader.Number(stamp.size) ||
      !reader.Number(modified) || !reader.Number(stamp.identity)) {
    return false;
  }
  stamp.isFile = isFile != 0;
  stamp.modified = static_cast<std::int64_t>(modified);
  return true;
}

}  // namespace

std::uint64_t LogCache::Check(std::string_view bytes) {
  // FNV-1a over eight bytes at a time, with a shift that carries the high
  // bits down: the check that the file was written whole by this program
  // (quick over a cache of many megabytes), not a defence against anyone.
  std::uint64_t hash = 14695981039346656037ULL ^ bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * 1099511628211ULL;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 1099511628211ULL;
  return hash;
}

std::int64_t LogCache::Now() {
  {
    const std::lock_guard lock(clockMutex);
    if (const CacheClock& clock = TheClock()) return clock();
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void SetCacheClock(CacheClock clock) {
  const std::lock_guard lock(clockMutex);
  TheClock() = std::move(clock);
}

Bytes LogCache::FileOf(std::string_view folder) {
  const Bytes cacheFolder = records::UserCacheFolder();
  if (cacheFolder.empty()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  Bytes name = "logs-";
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
  if (!bytes || bytes->size() < kMagic.size() + 16 || bytes->compare(0, kMagic.size(), kMagic) != 0) return;
  // The last eight bytes check all before them.
  const std::string_view body = std::string_view(*bytes).substr(0, bytes->size() - 8);
  std::uint64_t check = 0;
  if (!Reader(std::string_view(*bytes).substr(body.size())).Number(check) || check != Check(body)) return;
  Reader reader(body.substr(kMagic.size()));
  std::uint64_t version = 0, checked = 0, count = 0;
  if (!reader.Number(version) || version != kVersion || !reader.Number(checked)) return;
  std::optional<FolderCheck> folderCheck;
  if (checked != 0) {
    FolderCheck read;
    std::uint64_t at = 0;
    if (!ReadStamp(reader, read.stamp) || !reader.Number(at)) return;
    read.at = static_cast<std::int64_t>(at);
    folderCheck = std::move(read);
  }
  if (!reader.Number(count)) return;
  std::map<Bytes, Copy> copies;
  for (std::uint64_t n = 0; n < count; ++n) {
    Copy copy;
    std::uint64_t trusted = 0, verified = 0;
    if (!ReadStamp(reader, copy.stamp) || !reader.Number(trusted) || !reader.Number(verified) ||
        !reader.Text(copy.bytes)) {
      return;
    }
    copy.trusted = trusted != 0;
    copy.verified = static_cast<std::int64_t>(verified);
    Bytes name = copy.stamp.name;
    copies.insert_or_assign(std::move(name), std::move(copy));
  }
  if (!reader.AtEnd()) return;
  copies_ = std::move(copies);
  folderCheck_ = std::move(folderCheck);
}

std::optional<Bytes> LogCache::Read(std::string_view path, const records::FolderEntry& stamp, bool looked) {
  {
    const std::lock_guard lock(mutex_);
    const auto copy = copies_.find(stamp.name);
    if (copy != copies_.end() && copy->second.trusted && copy->second.stamp == stamp) {
      // Renewed now and then, not at every look: each renewal rewrites the
      // cache file.
      const std::int64_t now = Now();
      if (looked && now - copy->second.verified > kVerifiedFor / 12) {
        copy->second.verified = now;
        changed_ = true;
      }
      return copy->second.bytes;
    }
  }
  const std::int64_t before = Now();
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

std::optional<records::FolderEntry> LogCache::StampOf(std::string_view name, bool sinceFolderCheck) const {
  const std::int64_t now = Now();
  const std::lock_guard lock(mutex_);
  const auto copy = copies_.find(Bytes(name));
  if (copy == copies_.end() || !copy->second.trusted ||
      (!sinceFolderCheck && now - copy->second.verified > kVerifiedFor)) {
    return std::nullopt;
  }
  return copy->second.stamp;
}

void LogCache::NoteFolderChecked(const records::FolderEntry& folder, std::int64_t at) {
  const std::lock_guard lock(mutex_);
  // A folder whose time may still be that of a save to come (coarse times)
  // vouches for nothing.
  std::optional<FolderCheck> check;
  if (StampChangesWithEverySave(folder, at)) check = FolderCheck{folder, at};
  // Renewed now and then, as the copies are.
  if (check && folderCheck_ && folderCheck_->stamp == folder && at - folderCheck_->at <= kVerifiedFor / 12) {
    return;
  }
  if (!check && !folderCheck_) return;
  folderCheck_ = std::move(check);
  changed_ = true;
}

bool LogCache::FolderUnchanged(const records::FolderEntry& folder) const {
  const std::int64_t now = Now();
  const std::lock_guard lock(mutex_);
  return folderCheck_ && folderCheck_->stamp == folder && now - folderCheck_->at <= kVerifiedFor;
}

void LogCache::Save() {
  Bytes out(kMagic);
  {
    const std::lock_guard lock(mutex_);
    if (!changed_ || file_.empty()) return;
    Put(out, kVersion);
    Put(out, folderCheck_ ? 1 : 0);
    if (folderCheck_) {
      PutStamp(out, folderCheck_->stamp);
      Put(out, static_cast<std::uint64_t>(folderCheck_->at));
    }
    Put(out, copies_.size());
    for (const auto& [name, copy] : copies_) {
      PutStamp(out, copy.stamp);
      Put(out, copy.trusted ? 1 : 0);
      Put(out, static_cast<std::uint64_t>(copy.verified));
      PutText(out, copy.bytes);
    }
    changed_ = false;
  }
  Put(out, Check(out));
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
  if (!cache || cachedFolder != folder) {
    cache = std::make_shared<LogCache>(folder);
    cachedFolder = folder;
  }
  return cache;
}

}  // namespace reports
