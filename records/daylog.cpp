#include "records/daylog.h"

namespace records {

// Not written yet.

}  // namespace records
