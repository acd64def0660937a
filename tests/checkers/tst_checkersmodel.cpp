// The integer checkers (quillard, bostrand, hestrune) run as real processes on generated pairs of
// files, their verdicts compared with those of a plain model of their rules.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include <unistd.h>

#include "checkerrun.h"

namespace {

// A plain model of the integer rules, read a byte at a time as "%d" reads: numbers are compared
// as their exact decimal text, so no width limits the model.
class ModelFile {
public:
    explicit ModelFile(const QByteArray &text) : text_(text) {}
    bool atEnd() const { return atEnd_; }

    // Skips white space, then reads an optional sign and at least one digit into `value`; on
    // failure `value` stays and the text that does not start a number stays unread.
    bool read(QByteArray &value)
    {
        while (isSpace(peek()))
            ++pos_;
        bool negative = peek() == '-';
        if (peek() == '-' || peek() == '+')
            ++pos_;
        if (!isDigit(peek()))
            return false;
        int first = pos_;
        while (isDigit(peek()))
            ++pos_;
        int zeros = 0;
        while (first + zeros + 1 < pos_ && text_[first + zeros] == '0')
            ++zeros;
        QByteArray digits = text_.mid(first + zeros, pos_ - first - zeros);
        value = (negative && digits != "0" ? "-" : "") + digits;
        return true;
    }

private:
    static bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }
    // The next byte, left unread; -1 at the end of the text, which a read has then met.
    int peek()
    {
        if (pos_ < text_.size())
            return static_cast<unsigned char>(text_[pos_]);
        atEnd_ = true;
        return -1;
    }

    const QByteArray &text_;
    int pos_ = 0;
    bool atEnd_ = false;
};

// The verdict of quillard (kept false) or bostrand (kept true).
bool modelIntegerTurns(const QByteArray &out, const QByteArray &ans, bool kept)
{
    ModelFile o(out), a(ans);
    QByteArray x = "-1", y = "-1";
    for (;;) {
        if (!kept)
            x = y = "-1";
        bool readOut = o.read(x);
        bool readAns = a.read(y);
        if (x != y)
            return false;
        if (o.atEnd() && a.atEnd())
            return true;
        if (!readOut && !readAns)
            return false;
    }
}

// The verdict of hestrune.
bool modelFirstInteger(const QByteArray &out, const QByteArray &ans)
{
    QByteArray x = "-1", y = "-1";
    ModelFile(out).read(x);
    ModelFile(ans).read(y);
    return x == y;
}

// Texts of numbers for the integer rules, drawn from a fixed seed.
class NumberTexts {
public:
    explicit NumberTexts(quint32 seed) : random_(seed) {}

    int below(int n) { return int(random_.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[below(int(N))]; }

    // One to three white-space bytes of any kind.
    QByteArray blank()
    {
        static const char kBlanks[] = " \t\n\v\f\r";
        QByteArray s;
        for (int n = chance(20) ? 1 + below(3) : 1; n > 0; --n)
            s += kBlanks[below(6)];
        return s;
    }

    QByteArray digits(int count)
    {
        QByteArray s;
        for (int i = 0; i < count; ++i)
            s += char('0' + (i == 0 ? 1 + below(9) : below(10)));
        return s;
    }

    // A number: mostly short, some at the edges of 32 and 64 bits and of 18 digits, some far
    // longer; some with a sign or leading zeros.
    QByteArray number()
    {
        static const char *const kEdges[] = {
            "0", "2147483647", "2147483648", "4294967295", "4294967296", "999999999999999999",
            "1000000000000000000", "9223372036854775807", "9223372036854775808",
            "18446744073709551616"};
        QByteArray s;
        switch (below(12)) {
        case 0: s = pick(kEdges); break;
        case 1: s = digits(17 + below(5)); break;
        case 2: s = digits(22 + below(40)); break;
        default: s = QByteArray::number(below(chance(50) ? 10 : 100000)); break;
        }
        if (chance(5))
            s.prepend(QByteArray(1 + below(3), '0'));
        if (chance(15))
            s.prepend(chance(70) ? '-' : '+');
        return s;
    }

    // The same number written another way: leading zeros and a plus sign added or taken away,
    // zero with a sign.
    QByteArray respelled(const QByteArray &number)
    {
        QByteArray sign, digits = number;
        if (digits.startsWith('-') || digits.startsWith('+')) {
            sign = digits.left(1);
            digits.remove(0, 1);
        }
        while (digits.size() > 1 && digits.startsWith('0'))
            digits.remove(0, 1);
        static const char *const kZeroSigns[] = {"", "+", "-"};
        if (digits == "0")
            sign = pick(kZeroSigns);
        else if (sign != "-")
            sign = chance(50) ? "+" : "";
        if (chance(50))
            digits.prepend(QByteArray(1 + below(3), '0'));
        return sign + digits;
    }

    // Text that does not start a number (bytes next to white space, digits and signs among it),
    // or that "%d" reads in a way of its own: the i-th of them, or any.
    static QByteArray junk(int i)
    {
        static const QByteArray kJunk[] = {
            "x", "\x80", "\xff", "\xc3\xa9", QByteArray("\0", 1), "\x08", "\x0e", "\x1f", "/", ":",
            "*", ",", "\x7f", "-", "+", "+-1", "--1", "- 1", "-\n", "-x", "1x", "0x1f", "12-34",
            "5+6", "1.5"};
        return kJunk[i % std::size(kJunk)];
    }
    QByteArray junk() { return junk(below(1000)); }

    // Numbers, each with its blank after it, of at least `bytes` bytes in all.
    QVector<QByteArray> numbers(int bytes)
    {
        QVector<QByteArray> list;
        for (int size = 0; size < bytes; size += list.back().size())
            list.append(number() + blank());
        return list;
    }
    // The same numbers with other blanks, or respelled.
    QVector<QByteArray> reblanked(QVector<QByteArray> list)
    {
        for (QByteArray &item : list)
            item = item.left(item.size() - trailingBlanks(item)) + blank();
        return list;
    }
    QVector<QByteArray> respelled(QVector<QByteArray> list, int count)
    {
        for (int i = 0; i < std::min(count, list.size()); ++i) {
            QByteArray &item = list[i];
            int blanks = trailingBlanks(item);
            item = respelled(item.left(item.size() - blanks)) + item.right(blanks);
        }
        return list;
    }
    static QByteArray joined(const QVector<QByteArray> &list)
    {
        QByteArray s;
        for (const QByteArray &item : list)
            s += item;
        return s;
    }

    // A place in `text` near a multiple of 64 KiB (a read buffer's size is one), or anywhere in
    // a text shorter than that.
    int nearBoundary(const QByteArray &text)
    {
        const int kUnit = 64 * 1024;
        if (text.size() <= kUnit)
            return text.isEmpty() ? 0 : below(text.size());
        int at = (1 + below(text.size() / kUnit)) * kUnit + below(17) - 8;
        return std::clamp(at, 0, text.size() - 1);
    }
    // The first digit at or after `at`, or -1.
    static int digitFrom(const QByteArray &text, int at)
    {
        for (int i = at; i < text.size(); ++i)
            if (text[i] >= '0' && text[i] <= '9')
                return i;
        return -1;
    }

private:
    static int trailingBlanks(const QByteArray &item)
    {
        int n = 0;
        while (n < item.size() && QByteArray(" \t\n\v\f\r").contains(item[item.size() - 1 - n]))
            ++n;
        return n;
    }

    QRandomGenerator random_;
};

}  // namespace

class TestCheckersModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void cleanup() { ::unlink(kScoreFile); }

    void verdicts_data();
    void verdicts();

private:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Verdicts of the integer rules against the model, on pairs of files made from generated numbers:
// equal stretches ending in a difference near a read buffer's boundary, the same numbers spelled
// or spaced otherwise (so that equal text lies at other places in the two files), text that is no
// number, truncated files, numbers longer than a buffer.
void TestCheckersModel::verdicts_data()
{
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("ans");
    QTest::addColumn<bool>("firstNumberMatters");

    using Numbers = QVector<QByteArray>;
    using Pair = std::pair<QByteArray, QByteArray>;
    NumberTexts t(20261216);
    auto otherDigit = [&](QByteArray s) {
        int at = NumberTexts::digitFrom(s, t.nearBoundary(s));
        if (at >= 0)
            s[at] = char('0' + (s[at] - '0' + 1 + t.below(9)) % 10);
        return s;
    };
    // The changed text as the output or as the answer. (Each random draw is a statement of its own
    // or lies in a braced list, so that the pairs do not depend on an order of evaluation.)
    auto either = [&](const QByteArray &changed, const QByteArray &text) {
        return t.chance(50) ? Pair{changed, text} : Pair{text, changed};
    };
    auto tail = [&] {
        static const char *const kPieces[] = {"0", "1", "9", "00", "-", "+", " ", "\n", "\t", "x",
                                              "\xff"};
        QByteArray s;
        for (int n = t.below(6); n > 0; --n)
            s += t.pick(kPieces);
        return s;
    };

    // A recipe makes its i-th pair from a list of numbers.
    struct Recipe {
        const char *name;
        int small, large;  // how many pairs of each size
        std::function<Pair(const Numbers &, int i)> make;
        bool atStart = false;  // whether large pairs differ in their first number
    };
    const Recipe recipes[] = {
        {"identical", 3, 2, [&](const Numbers &n, int) { return Pair{t.joined(n), t.joined(n)}; }},
        {"other blanks", 4, 1,
         [&](const Numbers &n, int) { return Pair{t.joined(n), t.joined(t.reblanked(n))}; }},
        {"other spellings", 4, 1,
         [&](const Numbers &n, int) {
             return either(t.joined(t.respelled(n, n.size())), t.joined(n));
         }},
        {"first numbers respelled, a digit changed later", 4, 3,
         [&](const Numbers &n, int) {
             QByteArray respelled = t.joined(t.respelled(n, 1 + t.below(3)));
             return either(respelled, otherDigit(t.joined(n)));
         },
         true},
        {"a digit changed", 4, 3,
         [&](const Numbers &n, int) { return either(otherDigit(t.joined(n)), t.joined(n)); }},
        {"a byte inserted", 6, 3,
         [&](const Numbers &n, int) {
             static const char *const kBytes[] = {"7", "0", " ", "\n", "\v", "-", "+", "x", "\xff"};
             QByteArray s = t.joined(n);
             int at = t.nearBoundary(s);
             return either(QByteArray(s).insert(at, t.pick(kBytes)), s);
         }},
        {"a byte removed", 4, 2,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n);
             return either(QByteArray(s).remove(t.nearBoundary(s), 1), s);
         }},
        {"truncated", 5, 2,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n);
             return either(s.left(t.nearBoundary(s)), s);
         }},
        {"junk at the same place", 25, 2,
         [&](const Numbers &n, int i) {
             QByteArray s = t.joined(n);
             int at = t.nearBoundary(s);
             s.insert(at, t.junk(i));
             return Pair{s, t.chance(70) ? s : s + t.number()};
         }},
        {"junk in one file", 5, 2,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n);
             int at = t.nearBoundary(s);
             return either(QByteArray(s).insert(at, t.junk()), s);
         }},
        {"other ends", 8, 2,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n);
             QByteArray last = n.isEmpty() ? "-1" : n.back().trimmed();
             const QByteArray ends[] = {"", "-1", "-1\n", last, last + " " + last, "\n\n", "-", "+",
                                        "x", t.number(), t.junk()};
             QByteArray end = t.pick(ends);
             return Pair{s + end, s + (t.chance(30) ? end : t.pick(ends))};
         }},
        // bostrand keeps the last number of an equal stretch for a failed read.
        {"the last number again", 8, 2,
         [&](const Numbers &n, int i) {
             static const char *const kSigns[] = {"-", "+", ""};
             QByteArray digits =
                 i % 2 ? t.digits(19 + t.below(20)) : QByteArray::number(t.below(99));
             QByteArray last = kSigns[i % 3] + digits;
             QByteArray s = t.joined(n) + last + t.blank();
             return either(s + last + (t.chance(50) ? t.blank() : QByteArray()), s);
         }},
        {"blanks before the first number", 3, 2,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n), blanks;
             for (int size = t.nearBoundary(s); blanks.size() < size;)
                 blanks += t.blank();
             return either(blanks + s, t.chance(70) ? s : otherDigit(s));
         },
         true},
        {"a number longer than a buffer", 0, 3,
         [&](const Numbers &n, int) {
             QByteArray s = t.joined(n);
             int at = t.nearBoundary(s) - t.below(70000);
             while (at > 0 && !QByteArray(" \t\n\v\f\r").contains(s[at - 1]))
                 --at;
             at = std::max(at, 0);
             QByteArray number = t.digits(70000 + t.below(70000));
             QByteArray a = QByteArray(s).insert(at, number + t.blank());
             const QByteArray others[] = {number, "00" + number,
                                          number.left(number.size() - 1) + '0', number + "0"};
             QByteArray other = t.pick(others);
             return either(a, QByteArray(s).insert(at, other + t.blank()));
         }},
        {"equal stretch, then short tails", 24, 4,
         [&](const Numbers &n, int) { return Pair{t.joined(n) + tail(), t.joined(n) + tail()}; }},
    };
    // Large pairs are made from one list of numbers (each recipe changes it at places of its own)
    // that spans three boundaries of the 64 KiB read buffer.
    const Numbers large = t.numbers(200 * 1024);
    for (const Recipe &r : recipes) {
        for (int i = 0; i < r.small + r.large; ++i) {
            bool small = i < r.small;
            Pair p = r.make(small ? t.numbers(t.below(300)) : large, i);
            QTest::addRow("%s %d", r.name, i) << p.first << p.second << (small || r.atStart);
        }
    }
}

void TestCheckersModel::verdicts()
{
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, ans);
    QFETCH(bool, firstNumberMatters);
    writeFile(path("out"), out);
    writeFile(path("ans"), ans);
    // Leaks are looked for in the other tests; in hundreds of runs here the search would take most
    // of the time.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS",
                       (sanitizer.isEmpty() ? "" : sanitizer + ":") + "detect_leaks=0");
    struct Expected {
        const char *program;
        bool right;
    };
    QVector<Expected> expected = {
        {"quillard", modelIntegerTurns(out, ans, false)},
        {"bostrand", modelIntegerTurns(out, ans, true)},
    };
    // hestrune reads the first number only: large pairs that agree in it tell nothing new.
    if (firstNumberMatters)
        expected.append({"hestrune", modelFirstInteger(out, ans)});
    for (const Expected &e : expected) {
        Run run = runChecker(e.program, {path("in"), path("out"), path("ans")}, environment);
        const Messages &m = messages()[e.program];
        QByteArray program = QByteArray(e.program) + ": ";
        QByteArray wanted = e.right ? verdict(m.right, 10) : verdict(m.wrong, 0);
        QCOMPARE(program + run.score, program + wanted);
        QCOMPARE(run.exitCode, e.right ? 1 : 0);
    }
}

QTEST_GUILESS_MAIN(TestCheckersModel)
#include "tst_checkersmodel.moc"
