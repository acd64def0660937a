// Integers read in turn from both files until both end; a failed read keeps the file's last value.
#include "protocol.h"

const Messages kMessages = {"Player's number differs with the answer!", "Right output!!!"};

bool same(Reader &out, Reader &ans)
{
    return same_integers(out, ans, kKeptValues);
}
