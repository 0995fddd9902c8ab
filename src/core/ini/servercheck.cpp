/*
 * Reads a server INI the way the server would and reports what it would refuse, misread or ignore.
 * The bytes are cut into pieces as fgets cuts them, each piece is parsed into an entry or a
 * failure, and the stored entries are then tested as general keys and as class and vehicle lists.
 * Checker holds what these passes share and must run them in that order, because the later ones
 * use the entries and world bounds the earlier ones leave. Brindle's own reading of the same bytes
 * is kept beside it, to name the tree node a finding belongs to. ServerProblemOfEdit puts the
 * lines around a planned edit through the same piece parser.
 */
#include "core/ini/servercheck.h"

#include "core/ini/inireader.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace brindle {
namespace {

constexpr std::size_t PieceBytes = 255; // a 256-byte buffer and its NUL
// The three limits named Most are the last counts that still fit, so their findings come at one
// more (the 101st class). LoopingVehicles is itself the first count that fails.
constexpr std::size_t MostEntries = 1024;
constexpr std::size_t MostClasses = 100;
constexpr std::size_t MostVehicles = 199;
constexpr std::size_t LoopingVehicles = 255;
constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// isspace in the C locale: what scanf skips before a number.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Changes ASCII letters only, so the bytes of a byte order mark or of UTF-8 text pass through as
// they are and can still be compared.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The file's lines as Brindle counts them: CR LF, LF and a lone CR each end one.
class LineIndex {
  public:
    // Stores the offset at which each line starts, in rising order. The first is 0 even for an
    // empty file, so a search always finds a line. For "a", CR LF, "b", CR, "c" the starts are 0,
    // 3 and 5.
    explicit LineIndex(std::string_view bytes) {
        m_starts.push_back(0);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Steps onto the LF of a CR LF, so that the pair adds one start and not two.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            if (bytes[i] == '\n' || bytes[i] == '\r')
                m_starts.push_back(i + 1);
        }
    }
    // Mostly asked in file order: a walk on from the last answer, else a search.
    int lineOf(std::size_t offset) const {
        // An offset before the remembered line needs a search. upper_bound finds the first start
        // past the offset, and the one before it is the line wanted; that one exists because the
        // first start is 0. The hint changes even in this const method, so one index must not be
        // asked from two threads at once.
        if (m_hint >= m_starts.size() || m_starts[m_hint] > offset)
            m_hint = static_cast<std::size_t>(
                std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin() - 1);
        // After a search this stops at once. When asked in file order, all calls together walk
        // over the starts only once.
        while (m_hint + 1 < m_starts.size() && m_starts[m_hint + 1] <= offset)
            ++m_hint;
        return static_cast<int>(m_hint + 1);
    }
    // A final line end adds a start too, so this can be one more than the lines that hold text.
    std::size_t count() const { return m_starts.size(); }

  private:
    std::vector<std::size_t> m_starts;
    mutable std::size_t m_hint = 0;
};

// One piece as the server's line reader takes it apart.
struct ParsedPiece {
    // Skipped is a blank line, a comment, a section header or a line starting with "=". NoValue
    // has a key but no "=" after it. NoData has nothing left after "=" once quotes are dropped.
    // BlankValue has only blanks or CRs left then. Only Entry is stored by the server's reader.
    enum class Kind { Skipped, Entry, NoValue, NoData, BlankValue };
    Kind kind = Kind::Skipped;
    std::string key; // upper-cased
    std::string value;
    std::size_t keyEnd = 0;   // past the key as written
    std::size_t afterKey = 0; // where "=" was looked for
};

// Takes one piece apart from left to right. From CLASS = "1 2" ; x it gets the key CLASS and the
// value 1 2: the ";" ends the value, the quotes are dropped and the trailing blank is cut. keyEnd
// and afterKey are offsets from the start of the piece, which noValue uses to find the cause of a
// failure.
ParsedPiece ParsePiece(std::string_view text) {
    // The buffer is a C string: a NUL ends it.
    text = text.substr(0, text.find('\0'));
    ParsedPiece piece;
    const auto isEnd = [&](std::size_t at) {
        return at >= text.size() || text[at] == '\r' || text[at] == '\n';
    };
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (isEnd(at) || text[at] == ';' || text[at] == '[')
        return piece;
    const std::size_t keyStart = at;
    // The key ends at the first blank, so "Max Players = 8" gives the key MAX, and the word after
    // it stands where "=" is looked for.
    while (!isEnd(at) && !IsBlank(text[at]) && text[at] != '=' && text[at] != ';')
        ++at;
    if (at == keyStart)
        return piece; // a line starting with "="
    piece.key = Upper(text.substr(keyStart, at - keyStart));
    piece.keyEnd = at;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    piece.afterKey = at;
    // A ";" or the line's end here also counts as a missing "=".
    if (at >= text.size() || text[at] != '=') {
        piece.kind = ParsedPiece::Kind::NoValue;
        return piece;
    }
    ++at;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // A CR that ends the line belongs to its line end; trailing CRs go with the blanks.
    std::size_t end = at;
    // Quotes do not protect a ";": they are dropped only afterwards, so "a;b" in quotes gives the
    // value a. A lone CR inside the line stays in the value, as the server does not end a line
    // there.
    while (end < text.size() && text[end] != '\n' && text[end] != ';' &&
           !(text[end] == '\r' && (end + 1 == text.size() || text[end + 1] == '\n')))
        ++end;
    for (std::size_t i = at; i < end; ++i)
        if (text[i] != '"')
            piece.value.push_back(text[i]);
    // This test must come before the blanks are cut, as it is what separates the two failures: two
    // quotes with nothing between them are empty here, while a quoted blank still holds the blank
    // and becomes BlankValue below.
    if (piece.value.empty()) {
        piece.kind = ParsedPiece::Kind::NoData;
        return piece;
    }
    // Only the end is trimmed. Blanks that stood first inside quotes stay in the value.
    while (!piece.value.empty() && (IsBlank(piece.value.back()) || piece.value.back() == '\r'))
        piece.value.pop_back();
    piece.kind = piece.value.empty() ? ParsedPiece::Kind::BlankValue : ParsedPiece::Kind::Entry;
    return piece;
}

// The keys the server knows, as an operator spells them: the ones it reads, then the ones it
// never reads.
constexpr int ReadKeyCount = 15;
// Position carries meaning: IsReadKey compares it with ReadKeyCount, so keys the server reads must
// fill the first 15 places and the count must follow when one is added. TEAMS, at index 15, is the
// first that is not read. The first spelling of each pair is in upper case, to match the keys
// ParsePiece returns.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> KnownKeys = {{
    {"ADMINPASSWORD", "AdminPassword"},
    {"PLAYERPOS", "PlayerPos"},
    {"CAMPOS", "CamPos"},
    {"CAMLOOK", "CamLook"},
    {"WORLDBOUNDS", "WorldBounds"},
    {"MAXPLAYERS", "MaxPlayers"},
    {"LISTENPORT", "ListenPort"},
    {"RCONPORT", "RconPort"},
    {"RCONMAXUSERS", "RconMaxUsers"},
    {"NEEDPASSWORD", "NeedPassword"},
    {"PASSWORD", "Password"},
    {"SHOWONRADAR", "ShowOnRadar"},
    {"FRIENDLYFIRE", "FriendlyFire"},
    {"CLASS", "Class"},
    {"VEHICLE", "Vehicle"},
    {"TEAMS", "Teams"},
    {"GAMEMODE", "GameMode"},
    {"GAMEMODEVERSION", "GameModeVersion"},
    {"REPORTTOMASTERSERVER", "ReportToMasterServer"},
    {"REPORTIPADDRESS", "ReportIPAddress"},
    {"GAMENAME", "GameName"},
    {"HOSTNAME", "Hostname"},
    {"SCRIPT", "SCRIPT"},
    {"PLUGIN", "PLUGIN"},
}};

// The key's place in KnownKeys; -1 for a key the server does not know.
int KnownKey(std::string_view upperKey) {
    for (std::size_t i = 0; i < KnownKeys.size(); ++i)
        if (KnownKeys[i].first == upperKey)
            return static_cast<int>(i);
    return -1;
}

// An entry the server stores.
struct ServerEntry {
    // -1 when the server does not know the key. KnownKey sets it once, in store, so later checks
    // need no second search.
    int known = -1; // in KnownKeys
    std::string key;
    std::string value;
    int line = 1;       // the file's
    bool again = false; // the last piece read a second time
};

// --- number reading as C does it -------------------------------------------------------------

// atoi: blanks, a sign, digits; anything after is ignored, no digit reads 0.
std::int32_t AtoI(std::string_view text) {
    // "12abc" gives 12, and "abc" or an empty text gives 0. A number too large for 32 bits is held
    // at the nearest limit, so 99999999999 gives 2147483647.
    std::size_t at = 0;
    while (at < text.size() && IsCSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t n = 0;
    // Digits stop being read once n reaches this cap. That keeps the multiplication far from
    // overflowing 64 bits, and any such n is already past the 32-bit range, so the digits left out
    // cannot change the clamped result.
    constexpr std::int64_t Cap = std::int64_t{1} << 40;
    while (at < text.size() && IsDigit(text[at]) && n < Cap)
        n = n * 10 + (text[at++] - '0');
    n = negative ? -n : n;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Stricter than AtoI: an empty text, a sign alone, a leading blank or anything after the digits is
// refused. whole uses the difference to tell when AtoI has ignored part of a value.
bool IsWholeNumber(std::string_view text) {
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    return at < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsDigit);
}

// One conversion of scanf: %d and %u (whole numbers, a sign allowed) or %f.
struct Scanned {
    bool ok = false;
    double value = 0;
    std::size_t begin = 0; // where the number's text starts (after the blanks)
};

// Reads one number at `at` and moves `at` past it. On failure `at` stays at the start of the word,
// just after the blanks. With `whole` the number ends at a ".", so "12.5" gives 12 and leaves ".5"
// for the next conversion.
Scanned ScanNumber(std::string_view text, std::size_t& at, bool whole) {
    Scanned s;
    while (at < text.size() && IsCSpace(text[at]))
        ++at;
    s.begin = at;
    std::size_t p = at;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    if (!whole && p < text.size() &&
        (text[p] == 'i' || text[p] == 'I' || text[p] == 'n' || text[p] == 'N')) {
        // inf, infinity and nan, as the C library reads them
        for (std::string_view word : {"infinity", "inf", "nan"}) {
            // The longer word is tried first; with "inf" first, "infinity" would leave "inity"
            // behind and look like a split word. The values given are finite, so the comparisons
            // that follow work, and 1e30 still fits the float that Number casts to.
            if (ToLowerAscii(text.substr(p, word.size())) == word) {
                at = p + word.size();
                s.ok = true;
                s.value = word == "nan" ? 0 : 1e30;
                return s;
            }
        }
    }
    const std::size_t digits = p;
    while (p < text.size() && IsDigit(text[p]))
        ++p;
    // Digits on one side of the "." are enough: "5." and ".5" are numbers, but "." alone is not.
    bool any = p > digits;
    if (!whole && p < text.size() && text[p] == '.') {
        ++p;
        const std::size_t fraction = p;
        while (p < text.size() && IsDigit(text[p]))
            ++p;
        any = any || p > fraction;
    }
    if (!any)
        return s;
    // The exponent is taken only when a digit follows it. In "1e" the number is 1 and the "e" is
    // left unread.
    if (!whole && p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t e = p + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e]))
                ++e;
            p = e;
        }
    }
    // The grammar is checked above; from_chars takes no "+".
    const char* from = text.data() + at + (text[at] == '+' ? 1 : 0);
    // The result code is not looked at: a number beyond the range of a double leaves the value at
    // 0 and still counts as read.
    std::from_chars(from, text.data() + p, s.value);
    s.ok = true;
    at = p;
    return s;
}

// A scanf of `format` (one letter a number: 'd' whole, 'f' decimal) over `text`.
struct ScanResult {
    std::vector<double> values; // the numbers converted, in order; reading stopped after them
    std::size_t stop = 0;       // where it stopped (text.size() when it read them all)
    // The first number that took only part of a word, so the ones after it moved one place.
    std::optional<std::size_t> splitWord;
};

// Runs the conversions in order and stops at the first that fails. With the vehicle format
// "dffffdd", "130.5 1 2 3 4 5 6" fills all seven places: 130, then .5, 1, 2, 3, 4 and 5, with the
// 6 ignored. splitWord is then 0, where "130.5" starts. A split may also end in a short result, so
// callers test the number of values before they look at splitWord.
ScanResult Scan(std::string_view text, std::string_view format) {
    ScanResult r;
    r.values.reserve(format.size());
    std::size_t at = 0;
    for (char kind : format) {
        const Scanned s = ScanNumber(text, at, kind == 'd');
        if (!s.ok) {
            // Points at the start of the word that failed, its sign included, so that a message
            // can quote the whole word.
            r.stop = s.begin;
            return r;
        }
        r.values.push_back(s.value);
        // Past the last number the rest is ignored.
        if (!r.splitWord && r.values.size() < format.size() && at < text.size() &&
            !IsCSpace(text[at]))
            r.splitWord = s.begin;
    }
    r.stop = text.size();
    return r;
}

// Returns an empty string at the end of the text, which ReadShort turns into "its end". `at` must
// not be past text.size().
std::string WordAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && !IsCSpace(text[end]))
        ++end;
    return std::string(text.substr(at, end - at));
}

// A line the server reads short: how many of its numbers, and the word it stopped at.
std::string ReadShort(std::size_t read, std::size_t of, const char* what, std::string_view value,
                      std::size_t stop) {
    // The message ends in ": ", since each caller adds what the missing numbers lead to.
    const std::string word = WordAt(value, stop);
    return "The server reads " + std::to_string(read) + " of the " + std::to_string(of) +
           " numbers of this " + what + " line and stops at " +
           (word.empty() ? std::string("its end") : "\"" + word + "\"") + ": ";
}

// A decimal where the server reads a whole number: it reads two.
std::string ReadSplit(std::string_view value, std::size_t at) {
    // `at` is where the split word begins, so the message quotes "130.5" and not just the ".5"
    // left over.
    return "The server reads \"" + WordAt(value, at) +
           "\" as two numbers (a whole number ends at the \".\"), so every number after it "
           "moves one place. Write a whole number there.";
}

// The low 8 bits the server keeps of a whole number read into a byte (what scanf leaves for a
// number past every integer is its own matter: 0 here).
int LowByte(double value) {
    // Casting a double that an int64 cannot hold is undefined, so the range is tested first; a NaN
    // fails the test as well. In range, 260 gives 4 and -1 gives 255.
    if (!(value > -9e18 && value < 9e18))
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(value) & 0xFF);
}

std::string Number(double value) {
    return FormatFloat(static_cast<float>(value));
}

// --- the findings -----------------------------------------------------------------------------

class Checker {
  public:
    // Keeps a view of the bytes, so they must outlive the Checker, while the document gets its own
    // copy. indexBrindle runs in the body because it needs the line index and the document built
    // first.
    explicit Checker(std::string_view bytes)
        : m_bytes(bytes), m_lines(bytes), m_doc(std::string(bytes)) {
        indexBrindle();
    }

    // readPieces must come before general and lists, which work on the entries it stores. general
    // must come before lists, because classLine tests spawn points against the bounds that general
    // finds. The findings are moved out at the end, so a Checker is good for one run.
    std::vector<CheckFinding> run() {
        lineEnds();
        readPieces();
        general();
        lists();
        std::stable_sort(
            m_findings.begin(), m_findings.end(),
            [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
        return std::move(m_findings);
    }

  private:
    // `node` may be empty, for a finding that no tree node stands for.
    void add(int line, CheckSeverity severity, std::string code, std::string message,
             std::string node) {
        // A value quoted from the file may hold a lone CR or other control bytes; a message
        // stays one line.
        for (char& c : message)
            if (static_cast<unsigned char>(c) < 0x20)
                c = c == '\t' ? ' ' : '?';
        m_findings.push_back(
            {line, severity, std::move(code), std::move(message), std::move(node)});
    }

    // Which entry of Brindle's reader stands on each line, for the node a finding names.
    void indexBrindle() {
        // Lines are numbered from 1, so the arrays get one place more and index 0 stays unused.
        const std::size_t lines = m_lines.count() + 1;
        m_lineClass.assign(lines, -1);
        m_lineVehicle.assign(lines, -1);
        m_lineKey.assign(lines, -1);
        const std::vector<DocumentEntry>& entries = m_doc.entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto line = static_cast<std::size_t>(m_lines.lineOf(entries[i].keySpan.begin));
            // If several entries start on one line, the first of them names it.
            if (m_lineKey[line] < 0)
                m_lineKey[line] = static_cast<int>(i);
        }
        std::vector<std::string> classLines;
        for (std::size_t n = 0; n < m_doc.classCount(); ++n) {
            // A class without a line is passed on as an empty string and not left out, so that the
            // position in classLines stays equal to the class number.
            classLines.push_back(m_doc.classLine(n).value_or(""));
            const auto line = static_cast<std::size_t>(
                m_lines.lineOf(entries[m_doc.classEntry(n)].keySpan.begin));
            m_lineClass[line] = static_cast<int>(n);
        }
        m_classKeys = ClassNodeKeys(std::move(classLines));
        for (std::size_t n = 0; n < m_doc.vehicleCount(); ++n) {
            const auto line = static_cast<std::size_t>(
                m_lines.lineOf(entries[m_doc.vehicleEntry(n)].keySpan.begin));
            m_lineVehicle[line] = static_cast<int>(n);
        }
    }

    // The node of what Brindle reads on `line`; a class's spawn item with `spawn`.
    std::string nodeOf(int line, bool spawn = false) const {
        // Goes from the closest node to the widest: the class or vehicle on the line, then the
        // group node for such a key that has no number here, then the key itself. A line from
        // which Brindle reads nothing gives an empty name.
        const auto at = static_cast<std::size_t>(line);
        if (at >= m_lineKey.size())
            return {};
        if (const int n = m_lineClass[at]; n >= 0) {
            const std::string& key = m_classKeys[static_cast<std::size_t>(n)];
            if (key.empty())
                return "teams";
            // Replaces the first five characters of the class's key with "stat_position" and keeps
            // the rest. substr would throw on a key shorter than five.
            return spawn ? "stat_position" + key.substr(5) : key;
        }
        // Vehicles are counted from 0 here, but their nodes from 1.
        if (const int n = m_lineVehicle[at]; n >= 0)
            return "vehicle" + FormatZeroHash(n + 1);
        if (m_lineKey[at] < 0)
            return {};
        const std::string& key = m_doc.entries()[static_cast<std::size_t>(m_lineKey[at])].key;
        if (key == "class")
            return "teams";
        if (key == "vehicle")
            return "cars";
        return key;
    }

    static std::string ServerSays(std::string_view what, int serverLine, int fileLine) {
        std::string text =
            "\"Parse error on line " + std::to_string(serverLine) + ". " + std::string(what) + "\"";
        if (serverLine != fileLine)
            text += " (the server counts this line as its line " + std::to_string(serverLine) + ")";
        return text;
    }

    void lineEnds() {
        const bool anyLf = m_bytes.find('\n') != std::string_view::npos;
        // A CR that is the very last byte is passed over, since no line follows it to be joined.
        for (std::size_t i = m_bytes.find('\r');
             i != std::string_view::npos && i + 1 < m_bytes.size(); i = m_bytes.find('\r', i + 1)) {
            if (m_bytes[i + 1] == '\n')
                continue;
            const int line = m_lines.lineOf(i);
            // Without any LF every CR would give the same warning, so one error for the whole file
            // takes their place.
            if (!anyLf) {
                add(1, CheckSeverity::Error, "cr-only-line-ends",
                    "The lines of this file end in CR alone: the server reads the whole file "
                    "as one line, cut into pieces of 255 characters. Save it with CR LF or LF "
                    "line ends.",
                    {});
                return;
            }
            add(line, CheckSeverity::Warning, "cr-only-line-ends",
                "This line ends in CR alone: the server does not end a line there and reads "
                "line " +
                    std::to_string(line + 1) +
                    " as part of this one. End the line with CR LF or LF.",
                nodeOf(line));
        }
    }

    // fgets into a 256-byte buffer while the file is not at its end: a piece is at most 255
    // bytes, up to and with its LF, and when the file ends in a LF (or a full piece) the last
    // read fails and leaves the buffer as it was, so the last piece is taken again.
    void readPieces() {
        m_entries.reserve(m_lines.count() + 1);
        std::size_t at = 0;
        int serverLine = 0;
        bool continuation = false;
        std::string_view last;
        std::size_t lastBegin = 0;
        bool lastContinuation = false;
        // A line of 255 bytes with its LF is one piece. With 256 bytes, the first piece is full
        // before the LF is reached, and the LF alone becomes a second piece, marked as a
        // continuation. At least one byte is taken each time round, so the loop ends.
        while (at < m_bytes.size()) {
            const std::size_t limit = std::min(m_bytes.size(), at + PieceBytes);
            std::size_t end = at;
            while (end < limit && m_bytes[end] != '\n')
                ++end;
            const bool hasLf = end < limit;
            if (hasLf)
                ++end;
            const std::string_view piece = m_bytes.substr(at, end - at);
            ++serverLine;
            takePiece(piece, at, serverLine, continuation, false);
            last = piece;
            lastBegin = at;
            lastContinuation = continuation;
            continuation = !hasLf;
            // A piece that is neither full nor closed by a LF means the read ran into the end of
            // the file, so the server's loop stops there. A full piece of 255 bytes that ends
            // exactly with the file has not met the end yet, so one more read follows.
            const bool reachedEof = !hasLf && end == m_bytes.size() && piece.size() < PieceBytes;
            at = end;
            if (reachedEof)
                return;
        }
        // Reached only when the last read did not meet the end of the file. The repeated piece
        // counts as one more server line, and an empty file has nothing to repeat.
        if (!last.empty())
            takePiece(last, lastBegin, serverLine + 1, lastContinuation, true);
    }

    void takePiece(std::string_view piece, std::size_t begin, int serverLine, bool continuation,
                   bool again) {
        // A continuation starts in the middle of a line and so gets the number of the long line it
        // belongs to.
        const int line = m_lines.lineOf(begin);
        ParsedPiece parsed = ParsePiece(piece);
        using Kind = ParsedPiece::Kind;
        // Only an entry matters the second time, because it is stored again and raises the class,
        // vehicle and entry counts.
        if (again) {
            if (parsed.kind == Kind::Entry)
                store(std::move(parsed), line, true);
            return; // the first read of it said what is wrong with it
        }
        if (continuation) {
            // What decides the severity is how the rest of the long line parses: a rest that fails
            // stops the server, while one that is skipped or read as an entry only gives a
            // warning.
            const bool fails = parsed.kind == Kind::NoValue || parsed.kind == Kind::NoData ||
                               parsed.kind == Kind::BlankValue;
            std::string message =
                "This line is 256 characters or longer: the server reads its first 255 "
                "characters as a line and the rest as a line of its own";
            if (fails)
                message += ", and stops: " + ServerSays(parsed.kind == Kind::NoValue
                                                            ? "No value for config entry."
                                                            : "No data for config entry.",
                                                        serverLine, line);
            else if (parsed.kind == Kind::Entry)
                message += " (an entry " + parsed.key + ")";
            message += ". Shorten the line below 255 characters (its line end included).";
            tooLong(line, fails ? CheckSeverity::Error : CheckSeverity::Warning,
                    std::move(message));
            // The entry is stored although it comes from a cut line, since the server stores it
            // too and later checks must see it.
            if (parsed.kind == Kind::Entry)
                store(std::move(parsed), line, false);
            return;
        }
        // Only Entry reaches store. A key whose value is empty or blank therefore looks absent to
        // the later checks, and a required one can be reported as missing as well.
        switch (parsed.kind) {
        case Kind::Skipped:
            return;
        case Kind::Entry:
            store(std::move(parsed), line, false);
            return;
        case Kind::NoValue:
            noValue(piece, parsed, begin, line, serverLine);
            return;
        case Kind::NoData:
            add(line, CheckSeverity::Error, "empty-value",
                "The server stops at start: " +
                    ServerSays("No data for config entry.", serverLine, line) +
                    ": a key needs a value after \"=\" (a \";\" ends it, even inside quotes). "
                    "Give it a value or delete the line.",
                nodeOf(line));
            return;
        case Kind::BlankValue:
            add(line, CheckSeverity::Error, "blank-value",
                "A value of blanks only in quotes: the server stores it empty and reads memory "
                "before its buffer while cutting the blanks. Give it a value or delete the "
                "line.",
                nodeOf(line));
            return;
        }
    }

    // Gives one finding a line, however many pieces it is cut into: 600 bytes make two
    // continuations but one finding. An error takes the place of an earlier warning, message
    // included; otherwise the first finding stays.
    void tooLong(int line, CheckSeverity severity, std::string message) {
        for (CheckFinding& f : m_findings) {
            if (f.line == line && f.code == "line-too-long") {
                if (severity == CheckSeverity::Error && f.severity != CheckSeverity::Error) {
                    f.severity = severity;
                    f.message = std::move(message);
                }
                return;
            }
        }
        add(line, severity, "line-too-long", std::move(message), nodeOf(line));
    }

    // Looks for the likeliest cause of a missing "=", from the most particular to the general, and
    // reports only the first that fits. The order matters: "# Max Players = 8" also has a blank
    // before its "=", but is meant as a comment.
    void noValue(std::string_view piece, const ParsedPiece& parsed, std::size_t begin, int line,
                 int serverLine) {
        const std::string says = "The server stops at start: " +
                                 ServerSays("No value for config entry.", serverLine, line);
        // Cut at a NUL just as ParsePiece cuts it, so the offsets in `parsed` fit this text.
        const std::string_view text = piece.substr(0, piece.find('\0'));
        const std::size_t start = text.find_first_not_of(" \t");
        // Met when the mark stands before a comment or a section header, which then reads as a
        // key. Before a proper "key = value" line the piece is an entry, and keysAndRepeats
        // reports the mark.
        if (begin == 0 && text.starts_with(Bom)) {
            add(line, CheckSeverity::Error, "bom",
                says + ": the file starts with a UTF-8 byte order mark, which the server reads "
                       "as the start of a key. Save the file without a byte order mark.",
                nodeOf(line));
            return;
        }
        // "# Class = 1" comes here because its key is "#" alone. "#Class = 1" does not: it parses
        // as an entry with the unknown key #CLASS.
        if (start != std::string_view::npos &&
            (text[start] == '#' || text.substr(start, 2) == "//")) {
            add(line, CheckSeverity::Error, "not-a-comment",
                says +
                    ": the server takes only \";\" as the start of a comment. Write \";\" "
                    "in place of \"" +
                    std::string(text[start] == '#' ? "#" : "//") + "\".",
                nodeOf(line));
            return;
        }
        const std::size_t at = parsed.afterKey;
        const bool wordFollows =
            at < text.size() && text[at] != '\r' && text[at] != '\n' && text[at] != ';';
        const std::size_t equals = text.find('=', at);
        const std::size_t comment = text.find(';', at);
        // The "=" must stand before any ";". "Max Players = 8" is a key with a blank in it, while
        // in "Max Players ; a = b" the "=" belongs to the comment and the line goes on to
        // no-equals.
        if (wordFollows && equals != std::string_view::npos &&
            (comment == std::string_view::npos || equals < comment)) {
            add(line, CheckSeverity::Error, "blank-in-key",
                says + ": the key ends at the first blank, and \"" +
                    std::string(text.substr(start, parsed.keyEnd - start)) +
                    "\" is not followed by \"=\". Write the key without blanks.",
                nodeOf(line));
            return;
        }
        add(line, CheckSeverity::Error, "no-equals",
            says + ": every line that is not blank, a \";\" comment or a [section] needs "
                   "Key = value. Add the \"=\" or make the line a comment with \";\".",
            nodeOf(line));
    }

    void store(ParsedPiece&& parsed, int line, bool again) {
        // Looked up before the key is moved into the entry.
        const int known = KnownKey(parsed.key);
        m_entries.push_back({known, std::move(parsed.key), std::move(parsed.value), line, again});
        // Set once and never replaced, because the server takes the first line of a general key,
        // while Brindle ends with the last.
        if (known >= 0 && m_first[static_cast<std::size_t>(known)] < 0)
            m_first[static_cast<std::size_t>(known)] = static_cast<int>(m_entries.size() - 1);
        // Equality makes this note the line of entry 1025 only, the first that does not fit. The
        // last piece's second read counts here too.
        if (m_entries.size() == MostEntries + 1)
            m_overflowLine = line;
    }

    // --- what the server takes from the entries ---

    const ServerEntry* first(std::string_view key) const {
        // Null when the key is unknown or not in the file. The pointer goes into m_entries and
        // stays good because nothing is added to it after readPieces.
        const int known = KnownKey(key);
        const int at = known < 0 ? -1 : m_first[static_cast<std::size_t>(known)];
        return at < 0 ? nullptr : &m_entries[static_cast<std::size_t>(at)];
    }

    // Expects the key in upper case and returns an empty view for one the server does not know.
    static std::string_view Spelling(std::string_view upperKey) {
        const int known = KnownKey(upperKey);
        return known < 0 ? std::string_view() : KnownKeys[static_cast<std::size_t>(known)].second;
    }
    static bool IsReadKey(int known) { return known >= 0 && known < ReadKeyCount; }
    // Used to keep a password's value out of the message about a repeated key.
    static bool IsSecret(std::string_view key) {
        return key == "PASSWORD" || key == "ADMINPASSWORD";
    }

    int lineOrFirst(const ServerEntry* e) const { return e ? e->line : 1; }

    void general() {
        keysAndRepeats();
        const ServerEntry* admin = first("ADMINPASSWORD");
        if (!admin)
            add(1, CheckSeverity::Error, "admin-password-missing",
                "The server refuses to start without an AdminPassword. Add a line "
                "AdminPassword = and a password of your own.",
                "adminpassword");
        else if (admin->value == "invalid")
            add(admin->line, CheckSeverity::Error, "admin-password-invalid",
                "The server refuses to start with the AdminPassword \"invalid\" (the sample "
                "file's). Set a password of your own.",
                "adminpassword");
        // Also fills m_bounds, when WorldBounds is usable.
        vectors();
        numbers();
        yesNo();
    }

    void keysAndRepeats() {
        for (const ServerEntry& e : m_entries) {
            // The first read of this line has already been reported on.
            if (e.again)
                continue;
            if (e.known < 0 && e.key.starts_with(Bom)) {
                // Drops the three bytes of the mark to see which key was meant. When what remains
                // is no known key, `meant` is empty, the message says "this key" and the finding
                // names no node.
                const std::string_view meant = Spelling(std::string_view(e.key).substr(Bom.size()));
                add(e.line, CheckSeverity::Warning, "bom",
                    "The file starts with a UTF-8 byte order mark: the server reads it as part "
                    "of the key, so " +
                        (meant.empty() ? std::string("this key") : std::string(meant)) +
                        " is unknown to it and not set. Save the file without a byte order "
                        "mark.",
                    ToLowerAscii(meant));
                continue;
            }
            if (e.known < 0) {
                add(e.line, CheckSeverity::Note, "key-unknown",
                    "The server does not know the key " + e.key + " and ignores the line.",
                    nodeOf(e.line));
                continue;
            }
            const std::string name(KnownKeys[static_cast<std::size_t>(e.known)].second);
            if (!IsReadKey(e.known)) {
                const bool later = e.key == "HOSTNAME" || e.key == "SCRIPT" || e.key == "PLUGIN";
                add(e.line, CheckSeverity::Note, "key-not-read",
                    "The server never reads " + name +
                        (later ? " (later server releases do)" : "") +
                        ": the line has no effect on the server.",
                    nodeOf(e.line));
                continue;
            }
            // Every line of these two keys adds an item, so repeating them is normal.
            if (e.key == "CLASS" || e.key == "VEHICLE")
                continue;
            // The index cannot be -1: this entry has a known key and was stored, so at least it is
            // in m_first itself.
            const ServerEntry& earlier =
                m_entries[static_cast<std::size_t>(m_first[static_cast<std::size_t>(e.known)])];
            // The first line of a key is compared with itself and passes. A repeat with the same
            // value passes too, since the server and Brindle then agree.
            if (&earlier == &e || earlier.value == e.value)
                continue;
            const std::string held =
                IsSecret(e.key) ? std::string() : " (\"" + earlier.value + "\")";
            add(e.line, CheckSeverity::Warning, "key-repeated",
                "The server takes the first " + name + ", on line " + std::to_string(earlier.line) +
                    held +
                    ", and ignores this one, which Brindle shows and edits. Delete one of the "
                    "two.",
                nodeOf(e.line));
        }
    }

    void vectors() {
        struct Vector {
            std::string_view key;
            std::string_view format;
            std::string_view shape;
        };
        // The length of `format` is also the number of values the key needs; `shape` only serves
        // the messages.
        static constexpr std::array<Vector, 4> vectors = {{
            {"PLAYERPOS", "fff", "x y z"},
            {"CAMPOS", "fff", "x y z"},
            {"CAMLOOK", "fff", "x y z"},
            {"WORLDBOUNDS", "ffff", "maxX minX maxY minY"},
        }};
        for (const Vector& v : vectors) {
            const std::string name(Spelling(v.key));
            const std::string node = ToLowerAscii(v.key);
            const ServerEntry* e = first(v.key);
            if (!e) {
                add(1, CheckSeverity::Error, "required-key-missing",
                    "The server exits at start, without a message, when " + name +
                        " is missing. Add " + name + " = " + std::string(v.shape) + ".",
                    node);
                continue;
            }
            const ScanResult scan = Scan(e->value, v.format);
            // A short WorldBounds ends here, so bounds can rely on four values.
            if (scan.values.size() < v.format.size()) {
                add(e->line, CheckSeverity::Warning, "short-vector",
                    "The server reads " + std::to_string(scan.values.size()) + " of the " +
                        std::to_string(v.format.size()) + " numbers of " + name +
                        " and leaves the rest undefined. Write " + name + " = " +
                        std::string(v.shape) + ".",
                    node);
                continue;
            }
            if (v.key == "WORLDBOUNDS")
                bounds(*e, scan.values);
        }
    }

    void bounds(const ServerEntry& e, const std::vector<double>& b) {
        // The bounds are kept only when both axes are in order. Otherwise every spawn point would
        // count as outside, and each class line would repeat what this one finding says.
        if (b[0] > b[1] && b[2] > b[3]) {
            m_bounds = {b[0], b[1], b[2], b[3]};
            return;
        }
        // Names one axis, X first when both are wrong. For "100 -100 5 5" X is in order, so the
        // message says that maxY 5 is not above minY 5: equal values count as wrong.
        const bool x = b[0] <= b[1];
        add(e.line, CheckSeverity::Warning, "bounds-order",
            "WorldBounds is maxX minX maxY minY, and here max" + std::string(x ? "X " : "Y ") +
                Number(b[x ? 0 : 2]) + " is not above min" + std::string(x ? "X " : "Y ") +
                Number(b[x ? 1 : 3]) +
                ": the server starts, but every place is outside, so players are pushed back "
                "and lose their weapon and vehicles respawn. Put each maximum before its "
                "minimum.",
            "worldbounds");
    }

    // A number read with atoi; empty when the key is missing (or a literal -1, which the
    // server cannot tell from missing).
    std::optional<std::int32_t> whole(const ServerEntry* e) {
        if (!e)
            return std::nullopt;
        const std::int32_t n = AtoI(e->value);
        // Reported before the -1 test, so a bad text is named even when its number is then
        // dropped. "12.5" gets the warning and goes on as 12.
        if (!IsWholeNumber(e->value))
            add(e->line, CheckSeverity::Warning, "not-a-number",
                "The server reads " + std::string(Spelling(e->key)) + " = " + e->value + " as " +
                    std::to_string(n) +
                    ": it takes the digits at the start only. Write a whole "
                    "number.",
                nodeOf(e->line));
        if (n == -1)
            return std::nullopt;
        return n;
    }

    std::uint16_t port(const ServerEntry* e, std::uint16_t fallback) {
        const std::optional<std::int32_t> n = whole(e);
        if (!n)
            return fallback;
        // Going through an unsigned 32-bit number gives negative values a defined bit pattern.
        // 70000 keeps 4464, and -2 keeps 65534.
        const auto kept = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n) & 0xFFFF);
        if (*n < 0 || *n > 0xFFFF)
            add(e->line, CheckSeverity::Warning, "port-range",
                "The server keeps 16 bits of " + std::string(Spelling(e->key)) + " " +
                    std::to_string(*n) + " and uses port " + std::to_string(kept) +
                    ". Write a port from 1 to 65535.",
                nodeOf(e->line));
        return kept;
    }

    void numbers() {
        const ServerEntry* max = first("MAXPLAYERS");
        // A number here means the line exists, so `max` is not null inside. A missing key or a -1
        // gives no finding.
        if (const std::optional<std::int32_t> n = whole(max)) {
            if (*n > 32)
                add(max->line, CheckSeverity::Warning, "maxplayers-range",
                    "The server takes at most 32 players and uses 32 for MaxPlayers " +
                        std::to_string(*n) + ". Write 32 or fewer.",
                    "maxplayers");
            else if (*n <= 0)
                add(max->line, CheckSeverity::Warning, "maxplayers-range",
                    "With MaxPlayers " + std::to_string(*n) +
                        " the server starts, but nobody can connect. Write 1 to 32.",
                    "maxplayers");
        }
        const ServerEntry* listen = first("LISTENPORT");
        const ServerEntry* rcon = first("RCONPORT");
        // Without a line, 8192 and 8190 stand in for the ports, so a single RconPort = 8192
        // already clashes with the default ListenPort.
        const std::uint16_t listenPort = port(listen, 8192);
        const std::uint16_t rconPort = port(rcon, 8190);
        // Compares what is left after the cut to 16 bits, so 73728 clashes with 8192. The defaults
        // differ, so at least one of the two lines exists; RconPort's is named first.
        if (listenPort == rconPort)
            add(rcon ? rcon->line : lineOrFirst(listen), CheckSeverity::Warning, "port-clash",
                "ListenPort and RconPort are both " + std::to_string(listenPort) +
                    ": the server starts with the remote console off, without a word. Give "
                    "RconPort a port of its own.",
                "rconport");
        const ServerEntry* users = first("RCONMAXUSERS");
        if (const std::optional<std::int32_t> n = whole(users); n && *n <= 0)
            add(users->line, CheckSeverity::Warning, "rconmaxusers-range",
                "The server takes RconMaxUsers " + std::to_string(*n) + " as 8. Write 1 or more.",
                "rconmaxusers");
    }

    // Ignores case but accepts no other word: "1" and "yes" are not true. A missing key is not
    // true either.
    static bool IsTrue(const ServerEntry* e) { return e && Upper(e->value) == "TRUE"; }

    void yesNo() {
        for (std::string_view key : {"NEEDPASSWORD", "SHOWONRADAR", "FRIENDLYFIRE"}) {
            const ServerEntry* e = first(key);
            if (!e || IsTrue(e))
                continue;
            const std::string value = ToLowerAscii(e->value);
            // These words plainly mean off, which is how the server takes them, so nothing is
            // reported. Others, such as "1" or "yes", get the warning.
            if (value == "false" || value == "0" || value == "no" || value == "off")
                continue;
            const std::string name(Spelling(key));
            add(e->line, CheckSeverity::Warning, "yes-no-not-true",
                "The server turns " + name + " on only for TRUE and reads \"" + e->value +
                    "\" as off. Write " + name + " = TRUE or FALSE.",
                ToLowerAscii(key));
        }
        const ServerEntry* need = first("NEEDPASSWORD");
        const ServerEntry* password = first("PASSWORD");
        // The two password checks cannot both fire: one needs NeedPassword to be true and the
        // other needs it not to be. Without a NeedPassword line, a Password counts as unused.
        if (IsTrue(need) && !password)
            add(need->line, CheckSeverity::Warning, "needpassword-without-password",
                "NeedPassword is TRUE, but there is no Password: the server starts open to "
                "everyone. Add Password = and the password players give.",
                "password");
        if (password && !IsTrue(need))
            add(password->line, CheckSeverity::Note, "password-not-read",
                "The server reads Password only when NeedPassword is TRUE, so it is not asked "
                "for. Set NeedPassword = TRUE to use it.",
                "needpassword");
    }

    // --- classes and vehicles ---

    void lists() {
        std::size_t classes = 0;
        std::size_t vehicles = 0;
        // The counts include the last line's second read, because the server holds it as an item
        // of its own. Each limit is tested for equality, which gives one finding at the first item
        // past it and not one for every item after.
        for (const ServerEntry& e : m_entries) {
            if (e.key == "CLASS") {
                ++classes;
                if (classes == MostClasses + 1)
                    add(e.line, CheckSeverity::Error, "classes-too-many",
                        "The server holds at most 100 classes and does not check: this class "
                        "and the ones after it overwrite its memory. Delete classes down to "
                        "100.",
                        "teams");
                // The content of a line read twice is checked once.
                if (!e.again)
                    classLine(e);
            } else if (e.key == "VEHICLE") {
                ++vehicles;
                if (vehicles == MostVehicles + 1)
                    add(e.line, CheckSeverity::Error, "vehicles-too-many",
                        "The server holds at most 199 vehicles and does not check: this "
                        "vehicle and the ones after it overwrite its memory. Delete vehicles "
                        "down to 199.",
                        "cars");
                // Separate from the limit above, so a file with 255 vehicles gets both findings,
                // each on its own line.
                if (vehicles == LoopingVehicles)
                    add(e.line, CheckSeverity::Error, "vehicles-loop",
                        "With 255 vehicles or more the server's start-up loops forever. Delete "
                        "vehicles down to 199.",
                        "cars");
                if (!e.again)
                    vehicleLine(e);
            }
            // Comes after the counting, so the number in the message includes the repeated line.
            if (e.again && (e.key == "CLASS" || e.key == "VEHICLE")) {
                const bool cls = e.key == "CLASS";
                const std::size_t count = cls ? classes : vehicles;
                add(e.line, CheckSeverity::Warning, "last-line-twice",
                    "The file ends with a line end, so the server reads its last line twice: "
                    "it has " +
                        std::to_string(count) + (cls ? " classes" : " vehicles") +
                        ", one more than the file shows. Add a blank or comment line after it, "
                        "or delete the last line end.",
                    nodeOf(e.line));
            }
        }
        if (classes == 0)
            add(1, CheckSeverity::Warning, "no-classes",
                "There is no Class line: the server starts, but nobody can spawn. Add a class.",
                "teams");
        if (m_overflowLine)
            add(*m_overflowLine, CheckSeverity::Error, "too-many-entries",
                "The server stores at most 1024 entries and does not check: this one and the "
                "ones after it overwrite others, and the reader may crash. The file has " +
                    std::to_string(m_entries.size()) +
                    " entries; delete lines the server does not need.",
                nodeOf(*m_overflowLine));
    }

    void classLine(const ServerEntry& e) {
        static constexpr std::array<std::string_view, 12> names = {
            "team",     "skin",   "x",        "y",      "z",        "angle",
            "weapon 1", "ammo 1", "weapon 2", "ammo 2", "weapon 3", "ammo 3"};
        // Twelve letters for the twelve names above, in the same order; both must change together.
        const ScanResult scan = Scan(e.value, "ddffffdddddd");
        const std::size_t read = scan.values.size();
        // names[read] is the first number not reached. "0 1 2 3 4 5 6" yields seven, so the
        // message names "ammo 1" and says that what follows is undefined too. At eleven only the
        // last is missing, and the wording turns singular.
        if (read < names.size()) {
            add(e.line, CheckSeverity::Warning, "class-line-short",
                ReadShort(read, 12, "class", e.value, scan.stop) + std::string(names[read]) +
                    (read + 1 < names.size() ? " and what follows are" : " is") +
                    " undefined. Write team skin x y z angle and three weapons with their "
                    "ammo, whole numbers where a whole number goes, separated by blanks.",
                nodeOf(e.line));
        } else if (scan.splitWord) {
            add(e.line, CheckSeverity::Warning, "class-line-misread",
                ReadSplit(e.value, *scan.splitWord), nodeOf(e.line));
        }
        // Only the first two numbers, team and skin, are kept in a byte. They are tested on a
        // short line too, as far as they were read: a team of 256 becomes 0.
        for (std::size_t i = 0; i < 2 && i < read; ++i) {
            const double v = scan.values[i];
            if (v >= -1 && v <= 255)
                continue;
            const auto kept = LowByte(v);
            add(e.line, CheckSeverity::Warning, "class-number-wraps",
                "The server keeps the low 8 bits of the " + std::string(names[i]) + " " +
                    Number(v) + " and reads " + std::to_string(kept) +
                    (i == 0 ? ". Write a team from 0 to 255 (-1 for none)."
                            : ". Write a skin from 0 to 255."),
                nodeOf(e.line));
        }
        // x and y are the third and fourth numbers, so four must have been read. A point exactly
        // on the edge counts as inside.
        if (m_bounds && read >= 4) {
            const double x = scan.values[2];
            const double y = scan.values[3];
            const Bounds& b = *m_bounds;
            if (x > b.maxX || x < b.minX || y > b.maxY || y < b.minY)
                add(e.line, CheckSeverity::Warning, "spawn-outside-bounds",
                    "The spawn point " + Number(x) + " " + Number(y) +
                        " lies outside the world bounds: players who spawn here are pushed "
                        "back and lose their weapon. Move it inside or widen WorldBounds.",
                    nodeOf(e.line, true));
        }
    }

    void vehicleLine(const ServerEntry& e) {
        const ScanResult scan = Scan(e.value, "dffffdd");
        // Tested before the length, as even a line cut short after its model has this number. A
        // model of 400 is kept as 144.
        if (!scan.values.empty() && (scan.values[0] < 0 || scan.values[0] > 255)) {
            const auto kept = LowByte(scan.values[0]);
            add(e.line, CheckSeverity::Warning, "vehicle-model-wraps",
                "The server keeps the low 8 bits of the model " + Number(scan.values[0]) +
                    " and reads " + std::to_string(kept) + ". Write a model from 130 to 236.",
                nodeOf(e.line));
        }
        if (scan.values.size() < 7) {
            add(e.line, CheckSeverity::Warning, "vehicle-line-short",
                ReadShort(scan.values.size(), 7, "vehicle", e.value, scan.stop) +
                    "the rest take the previous vehicle's values. Write model x y z angle "
                    "colour1 colour2.",
                nodeOf(e.line));
        } else if (scan.splitWord) {
            add(e.line, CheckSeverity::Warning, "vehicle-line-misread",
                ReadSplit(e.value, *scan.splitWord), nodeOf(e.line));
        }
    }

    // In the order of the WorldBounds line, so that bounds can fill it from the four values as
    // they come.
    struct Bounds {
        double maxX, minX, maxY, minY;
    };

    std::string_view m_bytes;
    LineIndex m_lines;
    IniDocument m_doc;
    // This array and the next two are indexed by line number and hold -1 where nothing stands.
    std::vector<int> m_lineClass;
    std::vector<int> m_lineVehicle;
    std::vector<int> m_lineKey; // Brindle's entry on each line, -1 for none
    std::vector<std::string> m_classKeys;
    std::vector<ServerEntry> m_entries;
    // For each key of KnownKeys, the index in m_entries of its first line. It must start at -1,
    // because 0 is a valid index.
    std::array<int, KnownKeys.size()> m_first = [] {
        std::array<int, KnownKeys.size()> none{};
        none.fill(-1);
        return none;
    }();
    std::optional<int> m_overflowLine;
    // Empty when WorldBounds is missing, short or out of order; spawn points are then not tested.
    std::optional<Bounds> m_bounds;
    std::vector<CheckFinding> m_findings;
};

} // namespace

// Each call builds its own Checker, so calls share no state.
std::vector<CheckFinding> CheckServerIni(std::string_view bytes) {
    return Checker(bytes).run();
}

const char* SeverityName(CheckSeverity severity) {
    switch (severity) {
    case CheckSeverity::Error:
        return "error";
    case CheckSeverity::Warning:
        return "warning";
    case CheckSeverity::Note:
        return "note";
    }
    // For a value outside the enum; the switch has no default, so a compiler can warn when a
    // severity is added without a name.
    return "error";
}

bool HasError(const std::vector<CheckFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.severity == CheckSeverity::Error; });
}

std::string FormatFinding(std::string_view file, const CheckFinding& finding) {
    // Gives the form compilers use, such as "server.ini:12: warning: ...", on one line because add
    // has replaced the control bytes.
    return std::string(file) + ":" + std::to_string(finding.line) + ": " +
           SeverityName(finding.severity) + ": " + finding.message;
}

// The line must be passed with its line end, which counts: 255 bytes fit, 256 are split.
bool ServerSplitsLine(std::string_view lineWithEnd) {
    return lineWithEnd.size() > PieceBytes;
}

namespace {

// The LF-ended lines that hold the bytes [from, to) of `bytes`.
std::vector<std::string_view> LinesAround(std::string_view bytes, std::size_t from,
                                          std::size_t to) {
    // Searches back from the byte before `from`, so that a LF at `from` itself still belongs to
    // its own line. At 0 there is no byte before, and the first line starts there.
    std::size_t start = from == 0 ? 0 : bytes.rfind('\n', from - 1);
    start = start == std::string_view::npos || from == 0 ? 0 : start + 1;
    std::vector<std::string_view> lines;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        // Stops with the line that holds the last byte. For three lines "a", "b" and "c" of two
        // bytes each, the range from 2 to 3 gives only the second.
        if (end >= to && end > from)
            break;
        start = end;
    }
    return lines;
}

// Looks at the first piece only, as the server would; a longer line's remainder is not parsed
// here.
ParsedPiece::Kind ServerReads(std::string_view line) {
    return ParsePiece(line.substr(0, PieceBytes)).kind;
}

bool OnlyBlanks(std::string_view text) {
    // Emptying a value is allowed (a box is cleared while typing); blanks in its place are not.
    return text.find_first_of(" \t") != std::string_view::npos &&
           text.find_first_not_of(" \t\"") == std::string_view::npos;
}

} // namespace

// Parses the lines around the edit before and after it and returns a reason only for what the edit
// makes worse. A problem that was already there does not block other edits of the same line. Empty
// means no objection.
std::optional<std::string> ServerProblemOfEdit(const IniDocument& before, const ByteEdit& edit) {
    const std::string& old = before.bytes();
    // The offset is tested first because compare throws when it lies past the end.
    if (edit.offset > old.size() || old.compare(edit.offset, edit.before.size(), edit.before) != 0)
        return std::nullopt; // not this document's edit: the document refuses it itself
    // Only the lines around the edit: a copy of the whole file for each edit made adding n
    // lines grow with the square of n.
    const std::size_t editEnd = edit.offset + edit.before.size();
    std::size_t start = edit.offset == 0 ? std::string::npos : old.rfind('\n', edit.offset - 1);
    start = start == std::string::npos ? 0 : start + 1;
    // Searching from the edit's end takes in the whole line there. When the edit removes a line
    // end, that is the following line, which may now be joined to this one.
    std::size_t stop = old.find('\n', editEnd);
    stop = stop == std::string::npos ? old.size() : stop + 1;
    const std::string_view around = std::string_view(old).substr(start, stop - start);
    // The new text of these lines: what stood before the edit, its new bytes, then what stood
    // after. The views in `is` point into this string, so it must stay unchanged while they are
    // used.
    std::string now(around.substr(0, edit.offset - start));
    now += edit.after;
    now += around.substr(editEnd - start);
    const std::vector<std::string_view> was =
        LinesAround(around, edit.offset - start, editEnd - start);
    // The range has the length of the new bytes, which can differ from that of the old ones.
    const std::vector<std::string_view> is =
        LinesAround(now, edit.offset - start, edit.offset - start + edit.after.size());
    std::size_t longestWas = 0;
    std::size_t blanksWas = 0;
    for (std::string_view line : was) {
        longestWas = std::max(longestWas, line.size());
        blanksWas += ServerReads(line) == ParsedPiece::Kind::BlankValue ? 1 : 0;
    }
    std::size_t blanksIs = 0;
    bool noData = false;
    for (std::string_view line : is) {
        // A line that is already too long may be edited as long as it does not grow: from 300
        // bytes, 280 passes and 301 is refused.
        if (ServerSplitsLine(line) && line.size() > longestWas)
            return "the line would be 256 characters or longer with its line end: the server "
                   "reads 255 of them as a line and the rest as a line of its own";
        const ParsedPiece::Kind kind = ServerReads(line);
        blanksIs += kind == ParsedPiece::Kind::BlankValue ? 1 : 0;
        noData = noData || kind == ParsedPiece::Kind::NoData;
    }
    // Compares counts, so a blank value that was already in these lines does not refuse an edit.
    if (blanksIs > blanksWas)
        return "a value of blanks only in quotes: the server stores it empty and reads memory "
               "before it";
    // An empty value alone is no reason to refuse; the new text must itself be blanks. Replacing 5
    // with two blanks is refused, while replacing it with nothing passes.
    if (noData && OnlyBlanks(edit.after))
        return "a value of blanks only: the server reads it as no value and does not start";
    return std::nullopt;
}

} // namespace brindle
