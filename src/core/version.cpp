/*
 * Holds the build date, which __DATE__ fixes when this file is compiled.
 */
#include "version.h"

namespace tandrel::version {

const char* const kBuildDate = __DATE__;

}  // namespace tandrel::version
