#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/player/Player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::PlayerOptions options;
    if (auto error = engine::PlayerOptions::Parse(args, options)) {
        std::fprintf(stderr, "ridgeway: %s\n%s", error->c_str(), engine::PlayerOptions::Usage().c_str());
        return 2;
    }
    std::signal(SIGINT, [](int) { engine::Player::RequestQuit(); });
    std::signal(SIGTERM, [](int) { engine::Player::RequestQuit(); });
    // A file-size limit then fails the write, which is reported like a full
    // disk, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::Player player(std::move(options));
    return player.Run();
}
