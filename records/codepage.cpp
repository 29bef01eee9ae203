#include "records/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace records {
namespace {

// One conversion direction of iconv, opened once for the life of the process.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(cd_); }

  // Converts all of input. At a byte sequence that cannot be converted,
  // onFailure(rest) appends what stands for it to out and returns how many
  // bytes to skip, or 0 to give up.
  template <typename OnFailure>
  bool Convert(std::string_view input, std::string& out, OnFailure onFailure) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, outPtr - buffer);
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      const std::size_t skip = onFailure(std::string_view(in, inLeft), out);
      if (skip == 0) return false;
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToCp932() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  FromCp932().Convert(bytes, out, [](std::string_view, std::string& o) {
    o += kReplacementCharacter;
    return std::size_t{1};
  });
  return out;
}

std::optional<Bytes> EncodeCp932(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  if (!ToCp932().Convert(utf8, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
}

Bytes Sjis(std::string_view utf8) {
  auto bytes = EncodeCp932(utf8);
  if (!bytes) throw std::logic_error("fixed text has no code page 932 form: " + std::string(utf8));
  return *bytes;
}

std::optional<std::string> ToNativePath(std::string_view path) {
#ifdef _WIN32
  return std::string(path);
#else
  std::string out;
  if (!FromCp932().Convert(path, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
#endif
}

Bytes FromNativePath(std::string_view native) {
#ifdef _WIN32
  return Bytes(native);
#else
  Bytes out;
  ToCp932().Convert(native, out, [](std::string_view rest, std::string& o) {
    o += '?';
    return std::min(rest.size(), Utf8SequenceLength(static_cast<unsigned char>(rest.front())));
  });
  return out;
#endif
}

}  // namespace records
