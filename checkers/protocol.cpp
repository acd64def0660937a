#include "protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

std::FILE *fpeval = nullptr;
std::FILE *fpout = nullptr;
std::FILE *fpans = nullptr;

namespace {

const char kScoreFile[] = "/tmp/_eval.score";
const char kUsage[] = "Usage: tobrel_e <in> <out> <ans>\n";
const char kOutputUnopened[] = "Can not open player's output file!";
const char kAnswerUnopened[] = "Can not open standard answer!";

const std::size_t kBufferSize = 64 * 1024;

// The score file never follows a symbolic link planted at its fixed path in /tmp, and is private
// to the judge when created.
std::FILE *open_score_file(const char *path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE *file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

std::FILE *open_or_fail(const char *path, const char *message)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "Can not open %s!\n", path);
        output(message, 0);
    }
    return file;
}

}  // namespace

void output(const char *message, int score)
{
    if (fpeval) {
        std::fprintf(fpeval, "%s\n%d\n", message, score);
        std::fclose(fpeval);
        fpeval = nullptr;
    }
    std::exit(score != 0 ? 1 : 0);
}

void open_files(const char *out, const char *ans, const char *score)
{
    fpeval = open_score_file(score);
    if (!fpeval) {
        std::fprintf(stderr, "Can not open %s!\n", score);
        output("", 0);
    }
    fpout = open_or_fail(out, kOutputUnopened);
    fpans = open_or_fail(ans, kAnswerUnopened);
}

Reader::Reader(std::FILE *file, const char *unreadable)
    : file_(file), unreadable_(unreadable), buf_(new unsigned char[kBufferSize])
{
    // Reads go straight into our own buffer.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool Reader::fill()
{
    pos_ = 0;
    len_ = atEnd_ ? 0 : std::fread(buf_.get(), 1, kBufferSize, file_);
    if (len_ == 0) {
        if (std::ferror(file_))
            output(unreadable_, 0);
        atEnd_ = true;
    }
    return len_ != 0;
}

namespace {

const std::uint64_t kOnes = 0x0101010101010101ULL;
const std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t load(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Non-zero when the word holds a stop byte.
inline std::uint64_t stop_bits(std::uint64_t w, unsigned stopBytes)
{
    std::uint64_t bits = 0;
    if (stopBytes & kStopHigh)
        bits |= w & kHighBits;
    if (stopBytes & kStopNewline) {
        std::uint64_t x = w ^ (kOnes * '\n');
        bits |= (x - kOnes) & ~x & kHighBits;
    }
    return bits;
}

// Length of the clean common prefix of two windows of n bytes, looked at in words; a block at a
// time first, in a loop without early exit that the compiler can vectorise.
std::size_t clean_common_prefix(const unsigned char *a, const unsigned char *b, std::size_t n,
                                unsigned stopBytes)
{
    const std::size_t kBlock = 256;
    std::size_t done = 0;
    while (n - done >= kBlock) {
        std::uint64_t dirty = 0;
        for (std::size_t i = done; i < done + kBlock; i += 8) {
            std::uint64_t wa = load(a + i);
            dirty |= (wa ^ load(b + i)) | stop_bits(wa, stopBytes);
        }
        if (dirty)
            break;
        done += kBlock;
    }
    while (n - done >= 8) {
        std::uint64_t wa = load(a + done);
        if ((wa ^ load(b + done)) | stop_bits(wa, stopBytes))
            break;
        done += 8;
    }
    return done;
}

inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void skip_common(Reader &out, Reader &ans, unsigned stopBytes)
{
    for (;;) {
        std::size_t n = std::min(out.windowSize(), ans.windowSize());
        std::size_t k = clean_common_prefix(out.window(), ans.window(), n, stopBytes);
        out.take(k);
        ans.take(k);
        // Stop at a difference or a stop byte; go on only when a window ran out.
        if (k == 0 || n - k >= 8)
            return;
    }
}

namespace {

// Up to 18 significant digits fit a long long; longer numbers are kept as text.
const int kExactDigits = 18;

// Whether the eight bytes of a word are all decimal digits.
inline bool eight_digits(std::uint64_t w)
{
    const std::uint64_t kHighNibbles = 0xf0f0f0f0f0f0f0f0ULL;
    return ((w & kHighNibbles) | (((w + kOnes * 6) & kHighNibbles) >> 4)) == kOnes * 0x33;
}

// The value of eight decimal digits, the first one in the lowest byte; digit pairs, then groups
// of four, then all eight are combined with one multiplication each.
inline long long eight_digits_value(std::uint64_t w)
{
    w -= kOnes * '0';
    w = w * 10 + (w >> 8);
    const std::uint64_t kPairs = 0x000000ff000000ffULL;
    w = (((w & kPairs) * 0x000f424000000064ULL) + (((w >> 16) & kPairs) * 0x0000271000000001ULL)) >> 32;
    return static_cast<long long>(w);
}

// Parses one number from the window [p, end) without taking anything from the reader. Returns the
// length of the text read, or 0 when the window ends before the number is complete (or before
// anything but white space), so that the caller reads it byte by byte instead.
std::size_t parse_in_window(const unsigned char *p, const unsigned char *end, Integer &n,
                            bool &isNumber)
{
    const unsigned char *q = p;
    while (q != end && is_space(*q))
        ++q;
    if (q == end)
        return 0;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        if (++q == end)
            return 0;
    }
    if (!is_digit(*q)) {
        // Text that does not start a number stays unread; a sign before it is taken.
        isNumber = false;
        return static_cast<std::size_t>(q - p);
    }
    while (q != end && *q == '0')
        ++q;
    const unsigned char *first = q;
    long long value = 0;
    while (end - q >= 8 && q - first <= kExactDigits - 8 && eight_digits(load(q))) {
        value = value * 100000000 + eight_digits_value(load(q));
        q += 8;
    }
    while (q != end && is_digit(*q) && q - first < kExactDigits)
        value = value * 10 + (*q++ - '0');
    if (q == end || is_digit(*q))
        return 0;  // the window ends inside the number, or the number is too long to hold
    isNumber = true;
    n.value = negative ? -value : value;
    n.digits.clear();
    return static_cast<std::size_t>(q - p);
}

}  // namespace

bool read_integer(Reader &in, Integer &n)
{
    bool isNumber = false;
    std::size_t size = in.windowSize();
    if (std::size_t used = parse_in_window(in.window(), in.window() + size, n, isNumber)) {
        in.take(used);
        return isNumber;
    }

    int c;
    do
        c = in.get();
    while (is_space(c));

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.get();
    }
    if (!is_digit(c)) {
        if (c != EOF)
            in.unget();
        return false;
    }

    while (c == '0')
        c = in.get();
    long long value = 0;
    int count = 0;
    std::string digits;
    for (; is_digit(c); c = in.get()) {
        if (count < kExactDigits) {
            value = value * 10 + (c - '0');
        } else {
            if (count == kExactDigits)
                digits = std::to_string(value);
            digits.push_back(static_cast<char>(c));
        }
        ++count;
    }
    if (c != EOF)
        in.unget();

    if (count <= kExactDigits) {
        n.value = negative ? -value : value;
        n.digits.clear();
    } else {
        n.value = 0;
        n.digits = (negative ? "-" : "+") + digits;
    }
    return true;
}

namespace {

// A byte that an equal stretch of number text may hold, given the byte after it: white space, a
// digit, or a sign that a digit follows. At any other byte a read fails. Branch-free, so that a
// loop over a block of bytes vectorises; the two white-space tests are added, not or-ed, as the
// compiler would otherwise fold them into a bit test on a 64-bit mask, which does not vectorise.
inline unsigned char number_text(unsigned char c, unsigned char next)
{
    unsigned char space = (static_cast<unsigned char>(c - '\t') < 5) + (c == ' ');
    unsigned char digit = static_cast<unsigned char>(c - '0') < 10;
    unsigned char sign = (c == '+') | (c == '-');
    unsigned char digitNext = static_cast<unsigned char>(next - '0') < 10;
    return space | digit | (sign & digitNext);
}

// How many bytes at the front of the windows a and b of n bytes are the same in both and number
// text. Whole blocks are looked at in one loop without early exit (the difference and the byte
// class fused, OR-reduced); blocks stop a byte short of n as they look at the byte after each.
std::size_t number_text_prefix(const unsigned char *a, const unsigned char *b, std::size_t n)
{
    // Files that differ in every number (in their line ends, say) mostly differ within the first
    // bytes: those are looked at one by one before a block is.
    const std::size_t kFirst = 32;
    const std::size_t kBlock = 128;
    std::size_t done = 0;
    for (; done < kFirst && done + 1 < n; ++done) {
        if (a[done] != b[done] || !number_text(a[done], a[done + 1]))
            return done;
    }
    while (n - done > kBlock) {
        unsigned char dirty = 0;
        for (std::size_t i = done; i < done + kBlock; ++i)
            dirty |= (a[i] ^ b[i]) | (number_text(a[i], a[i + 1]) ^ 1);
        if (dirty)
            break;
        done += kBlock;
    }
    // A sign as the window's last byte counts as no number text: what follows it is unknown.
    for (; done < n; ++done) {
        unsigned char next = done + 1 < n ? a[done + 1] : 0;
        if (a[done] != b[done] || !number_text(a[done], next))
            break;
    }
    return done;
}

// Sets `n` to the number with the given sign and digits, as read_integer would.
void set_integer(Integer &n, bool negative, const unsigned char *first, const unsigned char *last)
{
    while (first != last && *first == '0')
        ++first;
    if (last - first <= kExactDigits) {
        long long value = 0;
        for (; first != last; ++first)
            value = value * 10 + (*first - '0');
        n.value = negative ? -value : value;
        n.digits.clear();
    } else {
        n.value = 0;
        n.digits.assign(negative ? "-" : "+");
        n.digits.append(first, last);
    }
}

// Passes both readers over the longest stretch at their fronts that is the same in both, is number
// text and ends in white space. There both files give the same numbers in the same turns, every
// read succeeds, and no number runs on past the stretch, so the turns in it end as they began: no
// difference, no file at its end, nothing to look at but the last number, which goes into `last`
// when it is given. Returns whether the readers moved.
bool pass_equal_numbers(Reader &out, Reader &ans, Integer *last)
{
    std::size_t n = std::min(out.windowSize(), ans.windowSize());
    const unsigned char *p = out.window();
    std::size_t k = number_text_prefix(p, ans.window(), n);
    while (k != 0 && !is_space(p[k - 1]))
        --k;
    if (k == 0)
        return false;
    if (last) {
        // Backwards from the end: white space, digits, and the sign before them, if any.
        std::size_t end = k;
        while (end != 0 && is_space(p[end - 1]))
            --end;
        std::size_t begin = end;
        while (begin != 0 && is_digit(p[begin - 1]))
            --begin;
        if (begin != end)
            set_integer(*last, begin != 0 && p[begin - 1] == '-', p + begin, p + end);
    }
    out.take(k);
    ans.take(k);
    return true;
}

}  // namespace

bool same_integers(Reader &out, Reader &ans, TurnStart start)
{
    Integer a, b;
    Integer *last = start == kKeptValues ? &a : nullptr;
    for (;;) {
        // A stretch may end where one window does; the next windows may go on with another.
        while (pass_equal_numbers(out, ans, last))
            b = a;  // the stretch's last number, read from both files (a and b were equal before)
        if (start == kFreshTurns)
            a = b = Integer();
        bool readOut = read_integer(out, a);
        bool readAns = read_integer(ans, b);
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

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        output("", 0);
    }
    open_files(argv[2], argv[3], kScoreFile);
    Reader out(fpout, kOutputUnopened);
    Reader ans(fpans, kAnswerUnopened);
    bool right = same(out, ans);
    output(right ? kMessages.right : kMessages.wrong, right ? 10 : 0);
}
