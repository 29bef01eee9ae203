// Writes a realistic internal-medicine day log of COUNT visits to FILE, for
// measuring the program on a busy day by hand.
//
//   make_daylog COUNT FILE

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/visitlines.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s COUNT FILE\n", argv[0]);
    return 2;
  }
  const records::Bytes content =
      bench::ShuffledDayLog(bench::InternalVisitLines(std::strtoul(argv[1], nullptr, 10)));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return out ? 0 : 1;
}
