// The first line byte by byte, blanks included; the end of a file and a byte 0x80 to 0xff end the
// line as a newline does.
#include "protocol.h"

const Messages kMessages = {"Player's string differs with the answer!", "Right Output!!!"};

namespace {

int next_value(Reader &in)
{
    int c = in.get();
    return c == EOF || c >= 0x80 ? '\n' : c;
}

}  // namespace

bool same(Reader &out, Reader &ans)
{
    return same_values(out, ans, kStopNewline | kStopHigh, next_value, '\n');
}
