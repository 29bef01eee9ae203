#include "records/visit.h"

namespace records {

// Not written yet.

}  // namespace records
