// The first integer of each file; a file without one reads as -1.
#include "protocol.h"

const Messages kMessages = {"Player's number differs with the answer!", "Right output!!!"};

bool same(Reader &out, Reader &ans)
{
    Integer a, b;
    read_integer(out, a);
    read_integer(ans, b);
    return a == b;
}
