/*
 * Hands out the one RunState, which is built on the first call.
 */
#include "core/data/RunState.h"

namespace kq {

RunState& run()
{
    static RunState state;
    return state;
}

} // namespace kq
