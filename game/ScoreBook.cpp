/*
 * Keeps the results of finished games in memory, answers questions about them and converts them to
 * and from the text of a file. addFinishedGame appends one result per seat, in order of play, and
 * bestGames and statisticsOf rely on that order for ties. formatScoreBook and parseScoreBook must
 * agree on the fields, and the valid functions define what a line may hold. Names enter as UTF-16
 * through scoreName and return to it through displayedName.
 */
#include "game/ScoreBook.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kHeader = "dezzaro-scores 1";
constexpr std::string_view kAssisted = "assisted";
constexpr std::string_view kPlain = "-";
// A sheet of five columns with every coefficient stays far below this.
constexpr int kMaxTotal = 100000;
// lineOfUtf8 stops within this length and validName refuses anything longer, so a name cut there
// can be read back.
constexpr size_t kMaxNameBytes = 4 * 64;

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Checks the shape alone, not whether the month or day exists. The size test comes first because
// the fixed positions depend on it.
bool validDate(std::string_view date) {
    return date.size() == 10 && date[4] == '-' && date[7] == '-' && allDigits(date.substr(0, 4)) &&
           allDigits(date.substr(5, 2)) && allDigits(date.substr(8, 2));
}

bool validConfiguration(std::string_view key) {
    if (key.size() < 6 || key[0] != 'p' || key[1] < '1' || key[1] > '6' || key[2] != 'c')
        return false;
    // In "p2c04k1" the size is 7, so two characters from position 3 are the columns, "04". The
    // minimum size of 6 leaves at least one column and keeps the subtraction from wrapping.
    std::string_view columns = key.substr(3, key.size() - 5);
    if (columns.empty() || columns.size() > kMaxColumns ||
        !std::all_of(columns.begin(), columns.end(), [](char c) { return c >= '0' && c <= '4'; }))
        return false;
    return key[key.size() - 2] == 'k' && (key.back() == '0' || key.back() == '1');
}

bool readNumber(std::string_view text, int low, int high, int& value) {
    // Six digits at most fit an int, so from_chars cannot overflow and its result needs no check.
    // Signs and blanks fail as non-digits.
    if (!allDigits(text) || text.size() > 6)
        return false;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value >= low && value <= high;
}

// A name is kept on one line: no control characters, tabs or line ends.
bool validName(std::string_view name) {
    // The cast matters: bytes of 0x80 and up, found in any accented name, would be negative where
    // char is signed and count as control characters.
    return !name.empty() && name.size() <= kMaxNameBytes &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string_view nextField(std::string_view& line) {
    size_t tab = line.find('\t');
    std::string_view field = line.substr(0, tab);
    // Without a tab the whole rest is the field and line becomes empty, so a line with too few
    // fields yields empty ones that fail their tests.
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

// date, configuration, total, yams, flag, name.
bool parseResult(std::string_view line, GameResult& result) {
    // The declarations run in order, each cutting one field off line. What remains afterwards is
    // the name, and a further tab in it makes validName fail.
    std::string_view date = nextField(line), configuration = nextField(line),
                     total = nextField(line), yams = nextField(line), flag = nextField(line);
    if (!validDate(date) || !validConfiguration(configuration) ||
        !readNumber(total, 0, kMaxTotal, result.total) ||
        !readNumber(yams, 0, kMaxColumns, result.yams) || (flag != kAssisted && flag != kPlain) ||
        !validName(line))
        return false;
    result.date = date;
    result.configuration = configuration;
    result.assisted = flag == kAssisted;
    result.name = line;
    return true;
}

// Expects a code point that is no surrogate and at most 0x10ffff. For 0xe9, the two-byte case
// gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The bytes that follow a UTF-8 lead byte; -1 for a byte that leads nothing.
int continuationCount(unsigned char lead) {
    if (lead < 0x80)
        return 0;
    // 0x80 to 0xbf only continue a character; 0xc0 and 0xc1 could only start an overlong form of
    // an ASCII one.
    if (lead < 0xc2)
        return -1;
    if (lead < 0xe0)
        return 1;
    if (lead < 0xf0)
        return 2;
    return lead < 0xf5 ? 3 : -1;
}

int yamsScored(const ScoreSheet& sheet, int columnCount) {
    int yams = 0;
    // An empty cell is -1 and a YAM filled without five of a kind is 0; neither counts.
    for (int c = 0; c < columnCount; ++c)
        yams += sheet.cells[c][CellYam] > 0;
    return yams;
}

} // namespace

// Results are compared by this key as text, and validConfiguration must accept whatever form is
// built here.
std::string configurationKey(const Settings& settings) {
    std::string key = "p" + std::to_string(settings.playerCount) + "c";
    for (int c = 0; c < settings.columnCount; ++c)
        key += static_cast<char>('0' + settings.columnTypes[c]);
    return key + "k" + (settings.useCoefficients ? "1" : "0");
}

void addFinishedGame(ScoreBook& book, const GameState& game, const std::string& date,
                     bool assisted) {
    const std::string configuration = configurationKey(game.settings);
    for (int n = 0; n < game.settings.playerCount; ++n) {
        const Player& player = game.players[n];
        // A total still at -1 is stored as 0, since readNumber accepts no minus sign.
        book.results.push_back({date, configuration, scoreName(player.name),
                                std::max(player.grandTotal, 0),
                                yamsScored(player.sheet, game.settings.columnCount), assisted});
    }
}

std::vector<GameResult> ScoreBook::bestGames(std::string_view configuration, size_t count) const {
    std::vector<GameResult> best;
    for (const GameResult& result : results)
        if (result.configuration == configuration && !result.assisted)
            best.push_back(result);
    // Only a stable sort leaves equal totals in the order they were added.
    std::stable_sort(best.begin(), best.end(),
                     [](const GameResult& a, const GameResult& b) { return a.total > b.total; });
    if (best.size() > count)
        best.resize(count);
    return best;
}

PlayerStatistics ScoreBook::statisticsOf(std::string_view name) const {
    PlayerStatistics stats;
    long sum = 0;
    for (const GameResult& result : results) {
        if (result.name != name)
            continue;
        // An unassisted 200 and an assisted 300 give two games, a mean of 250 and a best of 200.
        ++stats.games;
        stats.assistedGames += result.assisted;
        sum += result.total;
        stats.yams += result.yams;
        if (result.assisted)
            continue;
        stats.best = std::max(stats.best, result.total);
        auto same = [&result](const ConfigurationBest& b) {
            return b.configuration == result.configuration;
        };
        auto found = std::find_if(stats.bests.begin(), stats.bests.end(), same);
        // An equal total does not replace the record, so the date stays that of the first time it
        // was reached.
        if (found == stats.bests.end())
            stats.bests.push_back({result.configuration, result.total, result.date});
        else if (result.total > found->total)
            *found = {result.configuration, result.total, result.date};
    }
    if (stats.games > 0)
        stats.mean = double(sum) / stats.games;
    return stats;
}

std::string scoreName(const char16_t* name) {
    std::string out = lineOfUtf8(name);
    return out.empty() ? "?" : out;
}

std::string lineOfUtf8(const char16_t* name) {
    std::string out;
    // Stopping while four bytes are still free means that no character is cut in the middle.
    for (const char16_t* c = name; *c && out.size() + 4 <= kMaxNameBytes; ++c) {
        char32_t code = *c;
        if (code >= 0xd800 && code < 0xdc00 && c[1] >= 0xdc00 && c[1] < 0xe000) {
            // The pair 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600. Reading c[1] stays
            // inside the string, as *c is not the terminator.
            code = 0x10000 + ((code - 0xd800) << 10) + (c[1] - 0xdc00);
            ++c;
        } else if (code >= 0xd800 && code < 0xe000) {
            code = 0xfffd;
        }
        // A tab or line end in a name would break the file's fields and lines, so it becomes a
        // space.
        appendUtf8(out, code < 0x20 || code == 0x7f ? U' ' : code);
    }
    return out;
}

std::u16string displayedName(std::string_view name) {
    std::u16string out;
    for (size_t i = 0; i < name.size();) {
        unsigned char lead = static_cast<unsigned char>(name[i]);
        int extra = continuationCount(lead);
        bool valid = extra >= 0 && i + size_t(extra) < name.size();
        // The mask keeps one bit more than the lead byte's payload, but that bit is zero in a lead
        // of this length. The test of valid also avoids a shift by -1.
        char32_t code = valid ? lead & (0x7f >> extra) : 0;
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(name[i + size_t(k)]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
        // valid is tested first because extra may be -1, no index for kShortest. That table
        // refuses overlong forms: e0 80 af decodes to 0x2f, below 0x800.
        if (!valid || code < kShortest[extra] || code > 0x10ffff ||
            (code >= 0xd800 && code < 0xe000)) {
            out += u'\xfffd';
            // Only one byte is skipped, so a good character right after a broken one still shows.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += size_t(extra) + 1;
    }
    return out;
}

std::string formatScoreBook(const ScoreBook& book) {
    std::string text(kHeader);
    text += '\n';
    for (const GameResult& r : book.results) {
        text += r.date + '\t' + r.configuration + '\t' + std::to_string(r.total) + '\t' +
                std::to_string(r.yams) + '\t';
        text += r.assisted ? kAssisted : kPlain;
        // The name goes last because parseResult takes the rest of the line as the name.
        text += '\t' + r.name + '\n';
    }
    return text;
}

bool parseScoreBook(std::string_view text, ScoreBook& book, std::string& error) {
    book.results.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The line end closing the last result leaves text empty, so it does not count as a
        // further line. A blank line in between is an error.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kHeader) {
                error = "line 1 is not \"" + std::string(kHeader) + "\"";
                return false;
            }
            continue;
        }
        GameResult result;
        if (!parseResult(line, result)) {
            error = "line " + std::to_string(lineNumber) + " is not a result";
            // Drops the results already read, so a failure never hands back part of a book.
            book.results.clear();
            return false;
        }
        book.results.push_back(std::move(result));
    }
    if (lineNumber == 0) {
        error = "the file is empty";
        return false;
    }
    return true;
}
