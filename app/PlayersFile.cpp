/*
 * Converts the player roster between memory and a UTF-8 text file with one line per seat. Reading
 * goes from readPlayers through parsePlayers to nameFromUtf8; writing goes from writePlayers
 * through formatPlayers to nameToUtf8. Both directions apply the same limits on length and
 * characters, so a name that was written reads back unchanged.
 */
#include "app/PlayersFile.h"

#include "app/GamePaths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Decodes UTF-8 into 16-bit units, keeping only characters the font can
// show in a name: no control characters, nothing beyond 16 bits.
std::u16string nameFromUtf8(const std::string& text) {
    std::u16string name;
    size_t i = 0;
    // The limit counts units kept, not bytes read, so dropped characters take no room in the name.
    while (i < text.size() && name.size() < PlayerRoster::kNameUnits) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xC3 means 2 and 0xE2 means 3. Stray
        // continuation bytes and leads of four-byte characters give 0 and are skipped one byte at
        // a time.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            ++i;
            continue;
        }
        char32_t unit = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            wellFormed = wellFormed && (next >> 6) == 0x2;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            unit = (unit << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            // Only the lead byte is skipped, so an intact character right after a broken one is
            // still read.
            ++i;
            continue;
        }
        i += size_t(length);
        // Overlong forms would hide control characters.
        const char32_t smallest[] = {0, 0, 0x80, 0x800};
        bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        // C1 81 decodes to 0x41, below the 0x80 a two-byte form must reach, and is dropped.
        if (unit >= 0x20 && unit != 0x7F && unit >= smallest[length] && !surrogate)
            name.push_back(static_cast<char16_t>(unit));
    }
    return name;
}

std::string nameToUtf8(const std::u16string& name) {
    std::string text;
    for (char16_t unit : name.substr(0, PlayerRoster::kNameUnits)) {
        if (unit < 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF))
            continue;
        if (unit < 0x80) {
            text += char(unit);
        } else if (unit < 0x800) {
            text += char(0xC0 | (unit >> 6));
            text += char(0x80 | (unit & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            text += char(0xE0 | (unit >> 12));
            text += char(0x80 | ((unit >> 6) & 0x3F));
            text += char(0x80 | (unit & 0x3F));
        }
    }
    return text;
}

// "PHOTO NAME": true with both read; the name may be empty.
bool parseLine(std::string line, int& photo, std::u16string& name) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t digits = 0;
    while (digits < line.size() && digits < 2 && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    // At most two digits are taken, so in "123 A" the third digit stands where a blank must be and
    // the line is refused. It also keeps std::stoi within range.
    if (digits == 0 || (digits < line.size() && line[digits] != ' '))
        return false;
    photo = std::stoi(line.substr(0, digits));
    if (photo >= PlayerRoster::kPhotoCount)
        return false;
    name = nameFromUtf8(digits < line.size() ? line.substr(digits + 1) : std::string());
    return true;
}

} // namespace

void parsePlayers(const std::string& text, PlayerRoster& roster) {
    std::istringstream in(text);
    std::string line;
    // The seat advances with each line read, so an unreadable line uses up its seat and later
    // lines keep theirs.
    for (int seat = 0; seat < PlayerRoster::kSeats && std::getline(in, line); ++seat) {
        int photo = 0;
        std::u16string name;
        if (!parseLine(line, photo, name))
            continue;
        roster.photos[seat] = photo;
        roster.names[seat] = name;
    }
}

std::string formatPlayers(const PlayerRoster& roster) {
    std::string text;
    for (int seat = 0; seat < PlayerRoster::kSeats; ++seat)
        text += std::to_string(roster.photos[seat]) + " " + nameToUtf8(roster.names[seat]) + "\n";
    return text;
}

std::string playersPath(const std::string& settingsPath) {
    return fileBesideSettings(settingsPath, "players.txt");
}

bool readPlayers(const std::string& path, PlayerRoster& roster) {
    std::error_code error;
    // A file that is merely missing leaves error clear and counts as success; a failed lookup sets
    // it and returns false.
    if (!std::filesystem::exists(path, error))
        return !error;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    parsePlayers(text.str(), roster);
    return true;
}

bool writePlayers(const std::string& path, const PlayerRoster& roster) {
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    const std::string text = formatPlayers(roster);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes, so
    // a full disk may only show here.
    written = std::fclose(file) == 0 && written;
    // The temporary file lies in the same folder, so the rename swaps it in as one step and
    // readers see either the old or the new file.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
