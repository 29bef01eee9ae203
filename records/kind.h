#pragma once

namespace records {

// 内科 (illness) and 外科 (injuries): each kind has its own entry window,
// complaint list and day logs.
enum TVisitKind { vkInternal, vkSurgical };

}  // namespace records
