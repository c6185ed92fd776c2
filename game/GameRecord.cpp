/*
 * Turns a game into lines of text and back, and plays such a record again on a TurnModel. The text
 * starts with a header of version, settings, seats and the word "play", followed by one command
 * per line. readRecord checks it line by line into a GameRecord, which replayRecord and
 * resumeRecord then feed to the model: first the start of the game, then the commands in their
 * order. Writer and reader share one table of command words, but the header's layout is spelled
 * out on both sides, so recordHeader and readHeader have to change together.
 */
#include "game/GameRecord.h"

#include "game/ScoreBook.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

constexpr std::string_view kMagic = "dezzaro-record";
// As many textures as the game keeps.
constexpr int kMaxPhotoTexture = 1023;

// Which numbers follow a command's word. commandLine and readCommand both branch on it, so what
// one writes the other expects.
enum class Arguments { None, Dice, Die, Cell };

struct CommandName {
    CommandKind kind;
    std::string_view word;
    Arguments arguments;
};

// The words are what stands in written records: renaming one makes readRecord stop at that command
// in records written before.
constexpr CommandName kCommandNames[] = {
    {CommandKind::Release, "release", Arguments::None},
    {CommandKind::Read, "read", Arguments::Dice},
    {CommandKind::Hold, "hold", Arguments::Die},
    {CommandKind::Free, "free", Arguments::Die},
    {CommandKind::ThrowAgain, "again", Arguments::None},
    {CommandKind::Announce, "announce", Arguments::Cell},
    {CommandKind::Fill, "fill", Arguments::Cell},
    {CommandKind::CloseNotice, "close", Arguments::None},
    {CommandKind::PassTurn, "pass", Arguments::None},
    {CommandKind::FinishCoefficients, "coefficients", Arguments::None},
    {CommandKind::Hint, "hint", Arguments::None},
    {CommandKind::Throw, "throw", Arguments::Dice},
    {CommandKind::DrawCoefficient, "coefficient", Arguments::None},
    {CommandKind::Keep, "keep", Arguments::Dice},
    {CommandKind::NoCell, "nocell", Arguments::None},
    {CommandKind::EndTurn, "next", Arguments::None},
};

const CommandName* nameOf(CommandKind kind) {
    // Returns null for a kind that has no entry; commandLine has to cope with that.
    for (const CommandName& name : kCommandNames)
        if (name.kind == kind)
            return &name;
    return nullptr;
}

std::string listOf(const int* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// Cuts the next word off text: the characters up to a space or the end.
std::string_view nextWord(std::string_view& text) {
    // From "fill 1 4" this returns "fill" and leaves "1 4". Without a space the whole text is the
    // word and nothing is left. Two spaces in a row yield an empty word, which readNumber refuses.
    size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    return word;
}

bool readNumber(std::string_view word, int low, int high, int& value) {
    // Six digits are at most 999999, so the sum below cannot overflow an int. The value is written
    // only on success, and a sign is refused like any other character that is no digit.
    if (word.empty() || word.size() > 6)
        return false;
    int number = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high)
        return false;
    value = number;
    return true;
}

// A comma-separated list of minCount to maxCount numbers in low..high.
bool readList(std::string_view word, int minCount, int maxCount, int low, int high, int* values,
              int& count) {
    count = 0;
    while (count < maxCount) {
        // Without a comma the rest of the word is the last number. A trailing comma leaves an
        // empty word for the next round, so "1," is refused.
        size_t comma = word.find(',');
        if (!readNumber(word.substr(0, comma), low, high, values[count]))
            return false;
        ++count;
        if (comma == std::string_view::npos)
            return count >= minCount;
        word = word.substr(comma + 1);
    }
    // Reached when maxCount numbers are read and a comma still follows: the list is too long for
    // the array.
    return false;
}

bool readSettings(std::string_view line, Settings& settings) {
    if (nextWord(line) != "settings")
        return false;
    int count = 0;
    // The && chain runs from left to right, so each nextWord takes the next field in the order
    // recordHeader writes them. Reordering the operands changes the format. The first bad field
    // stops the reading and leaves the later ones as they were.
    bool read = readNumber(nextWord(line), 1, kMaxPlayers, settings.playerCount) &&
                readNumber(nextWord(line), 0, 1, settings.useCoefficients) &&
                readList(nextWord(line), 1, kMaxColumns, Dry, Free, settings.columnTypes,
                         settings.columnCount) &&
                readList(nextWord(line), kMaxPlayers, kMaxPlayers, Human, Expert, settings.control,
                         count) &&
                readNumber(nextWord(line), 0, 100000, settings.screenWidth) &&
                readNumber(nextWord(line), 0, 100000, settings.screenHeight) &&
                readNumber(nextWord(line), 0, 1, settings.musicOn) &&
                readNumber(nextWord(line), 0, 1, settings.soundOn);
    // Words left over make the line invalid, too.
    return read && line.empty();
}

// A seat's photo is the texture its picture was loaded in, -1 for none.
bool readPhoto(std::string_view word, int& photo) {
    // Needs its own test because readNumber takes no minus sign.
    if (word == "-1") {
        photo = -1;
        return true;
    }
    return readNumber(word, 0, kMaxPhotoTexture, photo);
}

// A name as a seat keeps it and the header writes it back: no longer than a
// seat holds, never half a character, control characters as spaces.
std::u16string seatName(std::string_view text) {
    std::u16string name = displayedName(text);
    // One unit less than the player's name array, for the closing zero.
    const size_t room = std::extent<decltype(Player::name)>::value - 1;
    // A last unit in 0xd800..0xdbff is the first half of a surrogate pair whose second half is
    // being cut off, so it goes as well: with room for 15, the name then keeps 14 units.
    if (name.size() > room)
        name.resize(room - (name[room - 1] >= 0xd800 && name[room - 1] < 0xdc00 ? 1 : 0));
    // Goes to UTF-8 and back once, so that the name held here is already the one a written header
    // would give when read again.
    return displayedName(lineOfUtf8(name.c_str()));
}

bool readSeat(std::string_view line, GameRecord::Seat& seat) {
    int control = 0;
    if (nextWord(line) != "seat" || !readNumber(nextWord(line), Human, Expert, control) ||
        !readPhoto(nextWord(line), seat.photo))
        return false;
    seat.control = PlayerControl(control);
    // The name is all that is left of the line, so it may contain spaces and has to stay the last
    // field.
    seat.name = seatName(line);
    return true;
}

bool readCommand(std::string_view line, GameCommand& command) {
    std::string_view word = nextWord(line);
    auto named = std::find_if(std::begin(kCommandNames), std::end(kCommandNames),
                              [word](const CommandName& name) { return name.word == word; });
    if (named == std::end(kCommandNames))
        return false;
    // The caller uses one command object for all lines, so it is reset here; otherwise a command
    // could carry the dice or cell of the one before.
    command = GameCommand();
    command.kind = named->kind;
    bool read = true;
    switch (named->arguments) {
    case Arguments::None:
        break;
    case Arguments::Dice:
        // One number for each die the command holds. After a bad one, read stays false and no more
        // words are taken.
        for (int& value : command.dice)
            read = read && readNumber(nextWord(line), 0, 6, value);
        break;
    case Arguments::Die:
        read = readNumber(nextWord(line), 0, kDiceCount - 1, command.die);
        break;
    case Arguments::Cell:
        read = readNumber(nextWord(line), 0, kMaxColumns - 1, command.column) &&
               readNumber(nextWord(line), 0, kCategoryCount - 1, command.category);
        break;
    }
    return read && line.empty();
}

// Splits off the next whole line; false at the end or at a line cut short.
bool nextLine(std::string_view& text, std::string_view& line) {
    size_t end = text.find('\n');
    // A line counts only with its line break. An unfinished last line stays in text, where
    // readRecord finds it and reports the record as cut.
    if (end == std::string_view::npos)
        return false;
    line = text.substr(0, end);
    text = text.substr(end + 1);
    return true;
}

RecordCheck failed(RecordReading reading, int line, std::string error) {
    return {reading, line, std::move(error)};
}

RecordCheck readHeader(std::string_view& text, GameRecord& record) {
    std::string_view line;
    int version = 0;
    if (!nextLine(text, line) || nextWord(line) != kMagic ||
        !readNumber(nextWord(line), 1, 999999, version) || !line.empty())
        return failed(RecordReading::Unreadable, 1, "not a game record");
    // Tested before anything else is read, since a newer version may lay out the following lines
    // differently and would then be reported as unreadable.
    if (version > kRecordVersion)
        return failed(RecordReading::Newer, 1,
                      "written by a newer version of the game (record version " +
                          std::to_string(version) + ")");
    if (!nextLine(text, line) || !readSettings(line, record.settings))
        return failed(RecordReading::Unreadable, 2, "the settings cannot be read");
    for (int n = 0; n < kMaxPlayers; ++n)
        if (!nextLine(text, line) || !readSeat(line, record.seats[n]))
            return failed(RecordReading::Unreadable, 3 + n, "a seat cannot be read");
    if (!nextLine(text, line) || line != "play")
        return failed(RecordReading::Unreadable, 3 + kMaxPlayers, "the header is cut short");
    return {};
}

} // namespace

void startRecordedGame(const GameRecord& record, TurnModel& model) {
    TurnModel::Seat seats[kMaxPlayers];
    for (int n = 0; n < kMaxPlayers; ++n)
        seats[n] = {record.seats[n].control, record.seats[n].photo, record.seats[n].name.c_str()};
    model.startGame(record.settings, seats);
}

std::string recordHeader(const GameState& state) {
    const Settings& s = state.settings;
    std::string text = std::string(kMagic) + " " + std::to_string(kRecordVersion) + "\n";
    // The same fields in the same order as readSettings takes them. The control list has
    // kMaxPlayers entries whatever the player count, while the column list has only the columns in
    // play.
    text += "settings " + std::to_string(s.playerCount) + " " + std::to_string(s.useCoefficients) +
            " " + listOf(s.columnTypes, s.columnCount) + " " + listOf(s.control, kMaxPlayers) +
            " " + std::to_string(s.screenWidth) + " " + std::to_string(s.screenHeight) + " " +
            std::to_string(s.musicOn) + " " + std::to_string(s.soundOn) + "\n";
    for (const Player& player : state.players)
        text += "seat " + std::to_string(player.control) + " " + std::to_string(player.photo) +
                " " + lineOfUtf8(player.name) + "\n";
    return text + "play\n";
}

std::string commandLine(const GameCommand& command) {
    // A kind without a word is written as "?", which readCommand knows as no command, so reading
    // ends there. Filling category 4 of column 1 gives "fill 1 4".
    const CommandName* name = nameOf(command.kind);
    std::string line(name ? name->word : "?");
    switch (name ? name->arguments : Arguments::None) {
    case Arguments::None:
        break;
    case Arguments::Dice:
        for (int value : command.dice)
            line += " " + std::to_string(value);
        break;
    case Arguments::Die:
        line += " " + std::to_string(command.die);
        break;
    case Arguments::Cell:
        line += " " + std::to_string(command.column) + " " + std::to_string(command.category);
        break;
    }
    return line + "\n";
}

// Clears the record first, so nothing of an earlier reading remains. If a command line is bad, the
// commands before it stay in the record with the result Cut, and the game can still be played up
// to that point.
RecordCheck readRecord(std::string_view text, GameRecord& record) {
    record = GameRecord();
    RecordCheck header = readHeader(text, record);
    if (header.reading != RecordReading::Whole)
        return header;
    int lineNumber = kFirstCommandLine;
    std::string_view line;
    GameCommand command;
    for (; nextLine(text, line); ++lineNumber) {
        if (!readCommand(line, command))
            return failed(RecordReading::Cut, lineNumber, "not a command");
        record.commands.push_back(command);
    }
    // The loop also ends at a last line without a line break; what is left in text tells that from
    // a proper end.
    if (!text.empty())
        return failed(RecordReading::Cut, lineNumber, "the last line is cut short");
    return {};
}

// Stops at the first command the model refuses, as the later ones build on it. The result is the
// number of commands accepted, so less than commands.size() means the replay broke off.
size_t replayRecord(const GameRecord& record, TurnModel& model) {
    startRecordedGame(record, model);
    size_t played = 0;
    while (played < record.commands.size() && applyCommand(model, record.commands[played]))
        ++played;
    return played;
}

size_t resumeRecord(const GameRecord& record, TurnModel& model) {
    size_t played = replayRecord(record, model);
    // A game that stops right after a release is taken back to just before it, with the throw
    // still to be made. The test for 0 comes first because played - 1 would wrap around.
    if (played == 0 || record.commands[played - 1].kind != CommandKind::Release)
        return played;
    // The model is started afresh and all but the last accepted command are applied again. With 5
    // accepted, commands 0 to 3 run and 4 is returned. The results need no check, since the same
    // commands were accepted from the same start just before.
    startRecordedGame(record, model);
    for (size_t n = 0; n + 1 < played; ++n)
        applyCommand(model, record.commands[n]);
    return played - 1;
}
