/*
 * Reads two integers from sum.in and writes one result line to sum.out.
 */
#include <stdio.h>

int main(void)
{
    long a, b;
    FILE *in = fopen("sum.in", "r");
    FILE *out = fopen("sum.out", "w");
    if (!in || !out || fscanf(in, "%ld %ld", &a, &b) != 2)
        return 1;
    fprintf(out, "%ld\n", a - b);
    return 0;
}
