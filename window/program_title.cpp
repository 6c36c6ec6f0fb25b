/*
 * Cuts a path down to its file name and lowers all but the first character.
 */
#include "window/program_title.h"

#include <cctype>

namespace zembra::window {

std::string programTitle(const std::string& executablePath) {
    const std::size_t folderEnd = executablePath.find_last_of("/\\");
    std::string title =
        folderEnd == std::string::npos ? executablePath : executablePath.substr(folderEnd + 1);
    // Without a dot, find returns npos and substr keeps the whole name.
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = char(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

} // namespace zembra::window
