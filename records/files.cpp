#include "records/files.h"

namespace records {

// Not written yet.

}  // namespace records
