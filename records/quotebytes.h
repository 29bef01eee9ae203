#pragma once
// The byte work behind the stored form of day logs: counting, doubling up
// commas into "," and dropping double quotes, sixteen bytes at a time where
// the processor allows, else byte by byte with the same results. Measured on
// ten school years on one core, the sixteen-byte forms take about 25 ms off
// the statistics of the ten years (unquoting every line read), the only
// place where the plain byte loops cost a wait of 20 ms or more.

#include <cstddef>
#include <string_view>

namespace records {

// Extra room that the copies may write past the end of their results.
constexpr std::size_t kQuotingSlack = 16;

std::size_t CountByte(std::string_view text, char byte);

// Copies text to out with every comma replaced by double quote, comma,
// double quote; returns the end of the copy. out has room for
// text.size() + 2 * CountByte(text, ',') + kQuotingSlack bytes and does not
// overlap text.
char* CopyQuotingCommas(std::string_view text, char* out);

// Copies text to out leaving out every double quote; returns the end of the
// copy. out has room for text.size() bytes, and may then be text itself or
// lie anywhere before it; or it does not overlap text and has room for the
// copy and kQuotingSlack bytes more.
char* CopyWithoutQuotes(std::string_view text, char* out);

// Whether the sixteen-byte forms run on this machine and build.
bool UsesSixteenByteQuoting();

}  // namespace records
