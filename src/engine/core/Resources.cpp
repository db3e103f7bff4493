#include "engine/core/Resources.h"

#include <fstream>

namespace engine {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = CROPLINE_ASSETS_DIR;
    return root;
}
} // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}
const std::filesystem::path& Resources::Root() {
    return RootPath();
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    std::filesystem::path p = RootPath() / std::filesystem::path(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    if (!p.has_extension()) {
        for (const char* ext : {".json", ".txt"}) {
            auto q = p;
            q += ext;
            if (std::filesystem::is_regular_file(q, ec)) return q;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // A damaged or hostile file may be huge: one byte past the cap is enough for a reader to refuse it
    // by its size, without the rest ever reaching memory.
    std::string text;
    char chunk[1 << 16];
    while (text.size() <= MaxTextBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxTextBytes + 1) text.resize(MaxTextBytes + 1);
    return text;
}

} // namespace engine
