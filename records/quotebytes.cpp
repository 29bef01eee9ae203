/*
 * Counts a byte value, puts double quotes round commas, and drops double quotes, each behind one
 * public function that picks its loop at run time. The vector loops take whole sixteen-byte blocks
 * and hand the remainder, at most fifteen bytes, to the bytewise loops, which therefore serve both
 * paths. Both copies turn a block into a bit mask of matching bytes and use each half of it as an
 * index into shuffle tables built at compile time. The output pointer returned by one step is
 * where the next one starts.
 */
#include "records/quotebytes.h"

// RECORDS_QUOTEBYTES_PLAIN (the CMake option HOKENSHITSU_PLAIN_QUOTING)
// builds the byte-at-a-time forms alone, so that one CI leg tests them.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(RECORDS_QUOTEBYTES_PLAIN)
#define RECORDS_QUOTEBYTES_SSSE3 1
#include <immintrin.h>
#endif

namespace records {
namespace {

std::size_t CountByteBytewise(const char* in, const char* end, char byte) {
  std::size_t count = 0;
  for (; in != end; ++in) count += *in == byte;
  return count;
}

char* CopyQuotingCommasBytewise(const char* in, const char* end, char* out) {
  for (; in != end; ++in) {
    if (*in == ',') {
      *out++ = '"';
      *out++ = ',';
      *out++ = '"';
    } else {
      *out++ = *in;
    }
  }
  return out;
}

char* CopyWithoutQuotesBytewise(const char* in, const char* end, char* out) {
  // Every byte is stored, but out moves on only past a kept one, so the next store overwrites a
  // dropped quote. out never gets ahead of in, which lets the copy run in place.
  for (; in != end; ++in) {
    *out = *in;
    out += *in != '"';
  }
  return out;
}

#ifdef RECORDS_QUOTEBYTES_SSSE3

// Tables indexed by the pattern of matching bytes among eight (bit i for
// byte i), each a pshufb pattern over a source of the eight bytes followed by
// eight double quotes (index 8); 0x80 gives a zero byte.
struct ShuffleTables {
  // Packs the bytes that are not double quotes to the front.
  unsigned char pack[256][8];
  unsigned char packed[256];
  // Spreads the bytes, each comma becoming double quote, comma, double quote.
  unsigned char spread[256][24];
  // Eight plus two for each comma, so from 8 to 24.
  unsigned char spreadLength[256];
};

constexpr ShuffleTables MakeShuffleTables() {
  ShuffleTables tables{};
  for (int pattern = 0; pattern < 256; ++pattern) {
    int packed = 0;
    int spread = 0;
    for (int byte = 0; byte < 8; ++byte) {
      // Pattern 2 (only byte 1 matches) gives pack 0,2,3,4,5,6,7 with packed 7, and spread
      // 0,8,1,8,2,3,4,5,6,7 with spreadLength 10.
      const bool matches = (pattern & (1 << byte)) != 0;
      if (!matches) tables.pack[pattern][packed++] = static_cast<unsigned char>(byte);
      if (matches) tables.spread[pattern][spread++] = 8;
      tables.spread[pattern][spread++] = static_cast<unsigned char>(byte);
      if (matches) tables.spread[pattern][spread++] = 8;
    }
    tables.packed[pattern] = static_cast<unsigned char>(packed);
    tables.spreadLength[pattern] = static_cast<unsigned char>(spread);
    for (int rest = packed; rest < 8; ++rest) tables.pack[pattern][rest] = 0x80;
    for (int rest = spread; rest < 24; ++rest) tables.spread[pattern][rest] = 0x80;
  }
  return tables;
}

constexpr ShuffleTables kTables = MakeShuffleTables();

bool HasSsse3() {
  // popcnt is asked for too, since the functions below are compiled for both. The answer is kept
  // after the first call.
  static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  return has;
}

// The target attribute allows instructions that the rest of the build may not assume, so these
// functions may run only after HasSsse3 has returned true.
__attribute__((target("ssse3,popcnt"))) inline __m128i Load16(const char* in) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}

__attribute__((target("ssse3,popcnt"))) inline __m128i Load8(const unsigned char* in) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
}

// Bit i of the result stands for byte i; only the low sixteen bits can be set.
__attribute__((target("ssse3,popcnt"))) inline unsigned Matches(__m128i block, char byte) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(byte))));
}

__attribute__((target("ssse3,popcnt"))) std::size_t CountByteSsse3(const char* in, const char* end,
                                                                   char byte) {
  std::size_t count = 0;
  for (; end - in >= 16; in += 16)
    count += static_cast<std::size_t>(__builtin_popcount(Matches(Load16(in), byte)));
  return count + CountByteBytewise(in, end, byte);
}

// Writes up to 24 bytes at out, the last 16 of them possibly beyond the
// result: hence kQuotingSlack.
__attribute__((target("ssse3,popcnt"))) inline char* SpreadEight(__m128i eight, unsigned commas, char* out) {
  // Only the low eight bytes of the argument are used, so a caller may pass a whole block.
  const __m128i source = _mm_unpacklo_epi64(eight, _mm_set1_epi8('"'));
  const unsigned char* pattern = kTables.spread[commas];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(source, Load16(reinterpret_cast<const char*>(pattern))));
  // Load8 stays inside the 24-byte table row, where a sixteen-byte load from here would run past
  // it.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_shuffle_epi8(source, Load8(pattern + 16)));
  return out + kTables.spreadLength[commas];
}

__attribute__((target("ssse3,popcnt"))) char* CopyQuotingCommasSsse3(const char* in, const char* end,
                                                                     char* out) {
  for (; end - in >= 16; in += 16) {
    const __m128i block = Load16(in);
    const unsigned commas = Matches(block, ',');
    if (commas == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
      continue;
    }
    out = SpreadEight(block, commas & 0xFF, out);
    // Starts at the end of the first half's result, overwriting its surplus bytes, so the two
    // calls must keep this order.
    out = SpreadEight(_mm_srli_si128(block, 8), commas >> 8, out);
  }
  return CopyQuotingCommasBytewise(in, end, out);
}

// Every store ends within the sixteen bytes just read, so out may be in
// itself or anywhere before it.
__attribute__((target("ssse3,popcnt"))) inline char* PackEight(__m128i eight, unsigned quotes, char* out) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(eight, Load8(kTables.pack[quotes])));
  return out + kTables.packed[quotes];
}

__attribute__((target("ssse3,popcnt"))) char* CopyWithoutQuotesSsse3(const char* in, const char* end,
                                                                     char* out) {
  for (; end - in >= 16; in += 16) {
    // The block is in a register before anything is stored, so copying in place cannot spoil bytes
    // still to be examined.
    const __m128i block = Load16(in);
    const unsigned quotes = Matches(block, '"');
    if (quotes == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
      continue;
    }
    out = PackEight(block, quotes & 0xFF, out);
    out = PackEight(_mm_srli_si128(block, 8), quotes >> 8, out);
  }
  return CopyWithoutQuotesBytewise(in, end, out);
}

#endif

}  // namespace

bool UsesSixteenByteQuoting() {
#ifdef RECORDS_QUOTEBYTES_SSSE3
  return HasSsse3();
#else
  return false;
#endif
}

std::size_t CountByte(std::string_view text, char byte) {
#ifdef RECORDS_QUOTEBYTES_SSSE3
  if (HasSsse3()) return CountByteSsse3(text.data(), text.data() + text.size(), byte);
#endif
  return CountByteBytewise(text.data(), text.data() + text.size(), byte);
}

// For a,b the caller reserves 3 + 2 + 16 = 21 bytes, although the result takes 5.
char* CopyQuotingCommas(std::string_view text, char* out) {
#ifdef RECORDS_QUOTEBYTES_SSSE3
  if (HasSsse3()) return CopyQuotingCommasSsse3(text.data(), text.data() + text.size(), out);
#endif
  return CopyQuotingCommasBytewise(text.data(), text.data() + text.size(), out);
}

// After a copy in place, only the returned end tells how much of the buffer is result; the bytes
// behind it are leftovers.
char* CopyWithoutQuotes(std::string_view text, char* out) {
#ifdef RECORDS_QUOTEBYTES_SSSE3
  if (HasSsse3()) return CopyWithoutQuotesSsse3(text.data(), text.data() + text.size(), out);
#endif
  return CopyWithoutQuotesBytewise(text.data(), text.data() + text.size(), out);
}

}  // namespace records
