/*
 * Creates the Chipmunk space while a QuietStream on standard output is in scope.
 */
#include <unistd.h>

#include "host/physics/chipmunk_detail.h"
#include "host/util/quiet_stream.h"

namespace host::physics {

cpSpace* newSpaceQuietly()
{
    const QuietStream quiet(STDOUT_FILENO);
    return cpSpaceNew();
}

} // namespace host::physics
