#pragma once

#include "records/bytes.h"

namespace records {

// The lines of a text: a line ends at CR LF, a lone CR or a lone LF (LF CR is
// two ends); a last line without an end still counts, nothing follows a final
// end, and a zero byte ends the text.
Lines SplitLines(std::string_view text);

}  // namespace records
