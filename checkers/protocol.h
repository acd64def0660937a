// What the eight checker programs share: the command line, the opening of their three files, the
// score file, buffered reading of the two files to compare, and the reading of integers.
//
// Each checker program supplies only its rule: the two messages `kMessages` and the comparison `same`.
#ifndef QUARVEL_CHECKERS_PROTOCOL_H
#define QUARVEL_CHECKERS_PROTOCOL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern std::FILE *fpeval;  // the score file
extern std::FILE *fpout;   // the output file to be judged
extern std::FILE *fpans;   // the standard answer file

// Writes the verdict to the score file when it is open, then ends the program: exit status 1 for a
// non-zero score, 0 otherwise.
[[noreturn]] void output(const char *message, int score);

// Opens the score file, then the output file, then the answer file; any failure ends the program.
void open_files(const char *out, const char *ans, const char *score);

// Buffered reading of one of the compared files, a byte at a time or a window at a time.
class Reader {
public:
    // `unreadable` is the verdict message when reading fails: a file that cannot be read is never
    // taken for a short or empty one.
    Reader(std::FILE *file, const char *unreadable);

    // The next byte (0 to 255), or EOF at the end of the file.
    int get()
    {
        if (pos_ == len_ && !fill())
            return EOF;
        return buf_[pos_++];
    }
    // Puts back the byte that the last successful get() returned.
    void unget() { --pos_; }
    // Whether a read has met the end of the file.
    bool atEnd() const { return atEnd_; }

    // The bytes read ahead and not yet taken; empty only at the end of the file.
    std::size_t windowSize()
    {
        if (pos_ == len_)
            fill();
        return len_ - pos_;
    }
    const unsigned char *window() const { return buf_.get() + pos_; }
    void take(std::size_t n) { pos_ += n; }

private:
    bool fill();

    std::FILE *file_;
    const char *unreadable_;
    std::unique_ptr<unsigned char[]> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool atEnd_ = false;
};

// Takes both readers past the longest run of bytes that is the same in both and holds no stop byte.
// Equal bytes give equal values on both sides under every rule that reads value by value, so a rule
// may call this at the start of a turn to pass over equal stretches without looking at each byte.
enum StopBytes : unsigned {
    kStopNone = 0,
    kStopNewline = 1,  // the byte 0x0a
    kStopHigh = 2,     // the bytes 0x80 to 0xff
};
void skip_common(Reader &out, Reader &ans, unsigned stopBytes);

// A byte from 0x21 to 0x7e: printable and not white space in the POSIX locale.
inline bool significant(int c) { return c > 0x20 && c < 0x7f; }

// A decimal integer as the formatted input conversion "%d" reads it, kept exactly: two integers
// compare equal only when they are the same number, also beyond 32 bits.
struct Integer {
    long long value = -1;  // the number, when it has at most 18 significant digits
    std::string digits;    // otherwise its sign and significant digits, and value is 0

    bool operator==(const Integer &other) const
    {
        return value == other.value && digits == other.digits;
    }
    bool operator!=(const Integer &other) const { return !(*this == other); }
};

// Skips white space, then reads an optional sign and at least one digit into `n`. Fails, leaving
// `n` as it was, at the end of the file or when the text does not start a number; the text that
// does not start a number stays unread (after a sign that no digit follows, as "%d" leaves it).
bool read_integer(Reader &in, Integer &n);

// Turns of a rule that takes one value at a time from each file, the output first: the first
// difference makes the verdict wrong, both files giving `end` makes it right. Equal stretches of
// bytes without a stop byte are passed over first in each turn.
template <class NextValue>
bool same_values(Reader &out, Reader &ans, unsigned stopBytes, NextValue next, int end)
{
    for (;;) {
        skip_common(out, ans, stopBytes);
        int a = next(out);
        int b = next(ans);
        if (a != b)
            return false;
        if (a == end)
            return true;
    }
}

// Turns of the integer rules: one integer from each file, the output first, until both files end.
// A turn starts from -1 on both sides (kFreshTurns) or from the values last read (kKeptValues); a
// failed read leaves its value. Stretches of number text that are the same in both files are
// passed over without reading their numbers.
enum TurnStart { kFreshTurns, kKeptValues };
bool same_integers(Reader &out, Reader &ans, TurnStart start);

// The rule of one checker program.
struct Messages {
    const char *wrong;
    const char *right;
};
extern const Messages kMessages;
// Whether the output agrees with the answer.
bool same(Reader &out, Reader &ans);

#endif
