/*
 * Turns the command line into AutoplayOptions: parseAutoplayOptions hands readOptionPairs a
 * callback, and applyOption checks one name with its value and stores the result. applyOption
 * reports trouble as a message, and an empty one means success. Numbers and lists go through small
 * parsers that return false on bad input. A failed parse can leave options partly changed, so use
 * them only after true.
 */
#include "AutoplayOptions.h"

#include "tools/ToolOptions.h"

const char* const kAutoplayUsage =
    "usage: dezzaro-autoplay [--games N] [--seed S] [--players P] [--types T1,T2,...]\n"
    "                        [--coefficients 0|1] [--controls C1,C2,...] [--tables FILE]\n"
    "                        [--trace FILE] [--record DIR]\n"
    "       dezzaro-autoplay --replay FILE\n"
    "       dezzaro-autoplay --cut-check N [--seed S]\n"
    "  --games N         games to play, 1..100000000 (default 1000)\n"
    "  --seed S          seed of the C random generator (default 1)\n"
    "  --players P       computer players, 1..6 (default 1)\n"
    "  --types T1,...    one column type per column, 0 dry, 1 announced, 2 downward,\n"
    "                    3 upward, 4 free; 1..5 columns (default 4)\n"
    "  --coefficients B  draw column coefficients, 0 or 1 (default 0)\n"
    "  --controls C1,... who plays each seat, computer or expert (default computer)\n"
    "  --tables FILE     the expert's strategy tables (default data/strategy.bin)\n"
    "  --trace FILE      write every throw, hold, coefficient and fill as JSON lines\n"
    "  --record DIR      write each game's record to DIR/game-N.rec\n"
    "  --replay FILE     replay a record, with no random draw, and print its totals;\n"
    "                    exits 1 naming the line of a command refused or unreadable\n"
    "  --cut-check N     record N games of mixed setups, cut each record at a random\n"
    "                    byte, resume it and count the resumed states that differ\n"
    "                    from the game's after its last whole command, 1..1000000\n";

namespace {

// The same limit is spelled out in the usage text and in the --games message, so change all three
// together.
constexpr unsigned long kMaxGames = 100000000;

// Leaves value untouched on failure, so a default survives a bad number. high must fit an int, as
// the range check is what keeps the cast exact.
bool parseInRange(const char* text, unsigned long low, unsigned long high, int& value) {
    unsigned long parsed = 0;
    if (!parseCount(text, parsed) || parsed < low || parsed > high)
        return false;
    value = int(parsed);
    return true;
}

bool parseTypes(const std::string& text, std::vector<int>& types) {
    types.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // substr takes npos as the rest of the text, which covers the last item. For "0,4" the
        // items are "0" from start 0 and "4" from start 2.
        std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        int type = 0;
        // The size is tested before the push, so a sixth type is refused even when its number is
        // in range.
        if (!parseInRange(item.c_str(), 0, 4, type) || types.size() == 5)
            return false;
        types.push_back(type);
        if (comma == std::string::npos)
            return true;
        // After a trailing comma start equals the length of the text, which substr accepts and
        // answers with an empty item.
        start = comma + 1;
    }
}

// Stores 1 for computer and 2 for expert, so "expert,computer" gives {2, 1}. An empty item matches
// neither name and fails.
bool parseControls(const std::string& text, std::vector<int>& controls) {
    controls.clear();
    size_t start = 0;
    while (controls.size() < 6) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (item == "computer")
            controls.push_back(1);
        else if (item == "expert")
            controls.push_back(2);
        else
            return false;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
    // Reached only when six seats are filled and a comma still follows; a list ending at the sixth
    // seat has already returned true.
    return false;
}

// What is wrong with one option, or an empty text.
std::string applyOption(const std::string& name, const char* value, AutoplayOptions& options) {
    unsigned long count = 0;
    if (name == "--games") {
        if (!parseCount(value, count) || count == 0 || count > kMaxGames)
            return "--games wants a count from 1 to 100000000";
        options.games = long(count);
    } else if (name == "--seed") {
        if (!parseCount(value, count) || count > 4294967295ul)
            return "--seed wants an integer from 0 to 4294967295";
        options.seed = count;
    } else if (name == "--players") {
        if (!parseInRange(value, 1, 6, options.players))
            return "--players wants 1 to 6";
    } else if (name == "--types") {
        // parseTypes clears the default {4} first, so a given list replaces it instead of adding
        // to it.
        if (!parseTypes(value, options.types))
            return "--types wants 1 to 5 column types from 0 to 4, separated by commas";
    } else if (name == "--coefficients") {
        if (!parseInRange(value, 0, 1, options.coefficients))
            return "--coefficients wants 0 or 1";
    } else if (name == "--controls") {
        if (!parseControls(value, options.controls))
            return "--controls wants 1 to 6 of computer or expert, separated by commas";
    } else if (name == "--tables") {
        options.tablesPath = value;
        if (options.tablesPath.empty())
            return "--tables wants a file name";
    } else if (name == "--record") {
        options.recordDir = value;
        // An empty folder already stands for no records, so one given by hand is refused instead
        // of silently leaving recording off.
        if (options.recordDir.empty())
            return "--record wants a folder";
    } else if (name == "--replay") {
        options.replayPath = value;
        if (options.replayPath.empty())
            return "--replay wants a file name";
    } else if (name == "--cut-check") {
        if (!parseCount(value, count) || count == 0 || count > 1000000)
            return "--cut-check wants a count from 1 to 1000000";
        options.cutChecks = long(count);
    } else if (name == "--trace") {
        options.tracePath = value;
        if (options.tracePath.empty())
            return "--trace wants a file name";
    } else {
        return "unknown option " + name;
    }
    return {};
}

} // namespace

bool parseAutoplayOptions(int argc, char** argv, AutoplayOptions& options, std::string& error) {
    if (!readOptionPairs(argc, argv, options.help, error,
                         [&options](const std::string& name, const char* value) {
                             return applyOption(name, value, options);
                         }))
        return false;
    // Tested once the pairs are read, so the order of the two options does not matter. cutChecks
    // above zero means --cut-check was given, because applyOption refuses a count of 0.
    if (!options.replayPath.empty() && options.cutChecks > 0) {
        error = "--replay and --cut-check do not go together";
        return false;
    }
    return true;
}
