// Integers read in turn from both files until both end; every turn starts from -1.
#include "protocol.h"

const Messages kMessages = {"Player's number differs with the answer!", "Right output!!!"};

bool same(Reader &out, Reader &ans)
{
    IntegerTurns turns(out, ans);
    for (;;) {
        Integer a, b;
        bool readOut, readAns;
        turns.read(a, b, readOut, readAns);
        if (a != b)
            return false;
        if (out.atEnd() && ans.atEnd())
            return true;
        // Neither file gave a number although one of them has more text: output that cannot be
        // read as numbers is never accepted.
        if (!readOut && !readAns)
            return false;
    }
}
