// The whole files byte by byte, newlines left out; a byte 0x80 to 0xff ends a file as its end does.
#include "protocol.h"

const Messages kMessages = {"Player's string differs with the answer!", "Right Output!!!"};

namespace {

const int kEnd = 256;

int next_value(Reader &in)
{
    int c;
    do
        c = in.get();
    while (c == '\n');
    return c == EOF || c >= 0x80 ? kEnd : c;
}

}  // namespace

bool same(Reader &out, Reader &ans)
{
    return same_values(out, ans, kStopHigh, next_value, kEnd);
}
