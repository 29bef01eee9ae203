#include "records/reflists.h"

namespace records {

// Not written yet.

}  // namespace records
