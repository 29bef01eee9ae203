# One set of warnings for every target, tests and benchmarks included: each
# links hokenshitsu_warnings. CI turns them into errors; a local build only
# prints them, so that a new compiler's new warning does not stop it.
option(HOKENSHITSU_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (CI)" OFF)
add_library(hokenshitsu_warnings INTERFACE)
# A braced list that leaves the last members of a struct to their defaults
# ({title, header}) is how the tables and tests here are written; the rest of
# -Wextra stays.
target_compile_options(hokenshitsu_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                       $<$<BOOL:${HOKENSHITSU_WARNINGS_AS_ERRORS}>:-Werror>)
