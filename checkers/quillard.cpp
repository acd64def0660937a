// Integers read in turn from both files until both end; every turn starts from -1.
#include "protocol.h"

const Messages kMessages = {"Player's number differs with the answer!", "Right output!!!"};

bool same(Reader &out, Reader &ans)
{
    return same_integers(out, ans, kFreshTurns);
}
