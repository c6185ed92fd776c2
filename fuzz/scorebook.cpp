#include "game/ScoreBook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Whatever the text, reading never fails unsafely, and a book read back
// from its own text is the same book.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ScoreBook book;
    std::string error;
    if (!parseScoreBook(text, book, error))
        return 0;
    const std::string written = formatScoreBook(book);
    ScoreBook again;
    if (!parseScoreBook(written, again, error) || formatScoreBook(again) != written)
        std::abort();
    book.bestGames("p2c04k1");
    if (!book.results.empty())
        book.statisticsOf(book.results.front().name);
    return 0;
}
