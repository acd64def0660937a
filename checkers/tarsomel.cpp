// The whole files, significant characters only.
#include "protocol.h"

const Messages kMessages = {"Player's output differs with the answer!", "Right output!!!"};

namespace {

const int kEndOfFile = 256;

int next_value(Reader &in)
{
    for (;;) {
        int c = in.get();
        // 256 is no byte's value, so an early end differs from any significant character left in
        // the other file.
        if (c == EOF)
            return kEndOfFile;
        if (significant(c))
            return c;
    }
}

}  // namespace

bool same(Reader &out, Reader &ans)
{
    // No stop byte: skipped equal bytes give equal significant characters on both sides.
    return same_values(out, ans, kStopNone, next_value, kEndOfFile);
}
