#include "records/dates.h"

namespace records {

// Not written yet.

}  // namespace records
