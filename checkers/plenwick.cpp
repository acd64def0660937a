// The first line of each file, significant characters only.
#include "protocol.h"

const Messages kMessages = {"Player's string differs with the answer!", "Right Output!!!"};

namespace {

const int kEndOfLine = 256;

// The next significant character of the first line; kEndOfLine at its newline or the file's end.
int next_value(Reader &in)
{
    for (;;) {
        int c = in.get();
        if (c == EOF || c == '\n')
            return kEndOfLine;
        if (significant(c))
            return c;
    }
}

}  // namespace

bool same(Reader &out, Reader &ans)
{
    return same_values(out, ans, kStopNewline, next_value, kEndOfLine);
}
