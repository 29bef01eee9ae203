#pragma once
// Every text of the records library is a byte string in code page 932
// (Shift-JIS): positions count bytes, a Japanese character takes two.

#include <string>
#include <string_view>
#include <vector>

namespace records {

using Bytes = std::string;
using Lines = std::vector<Bytes>;

}  // namespace records
