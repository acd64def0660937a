// The whole files byte for byte.
#include "protocol.h"

#include <algorithm>
#include <cstring>

const Messages kMessages = {"Player's string differs with the answer", "Right Output!!!"};

bool same(Reader &out, Reader &ans)
{
    for (;;) {
        std::size_t outSize = out.windowSize();
        std::size_t ansSize = ans.windowSize();
        // windowSize is empty only at a file's end, so the verdict is right only when both files
        // end together.
        if (outSize == 0 || ansSize == 0)
            return outSize == ansSize;
        // Compare the overlap of both windows, then loop so that whichever window ran out is
        // refilled.
        std::size_t n = std::min(outSize, ansSize);
        if (std::memcmp(out.window(), ans.window(), n) != 0)
            return false;
        out.take(n);
        ans.take(n);
    }
}
