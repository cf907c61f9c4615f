#pragma once
// The frame of a small program that a ctest runs twice or more over one data folder, to check what
// persists from one run to the next:
//
//     PROGRAM DATA_FOLDER set VALUE     PROGRAM DATA_FOLDER check
//
// RunOverDataFolder checks the arguments (usage on stderr and status 2 when they are off), opens
// the folder's stored settings as the current store, calls body(value) with the VALUE text (null
// for check) and returns what body returns, the store closed again.
#include "engine/storage/StoredSettings.h"

#include <cstdio>
#include <functional>
#include <string>

namespace Testing {

inline int RunOverDataFolder(int argc, char** argv, const std::function<int(const char* value)>& body) {
    const std::string mode = argc >= 3 ? argv[2] : "";
    if (!((mode == "set" && argc == 4) || (mode == "check" && argc == 3))) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER set VALUE | DATA_FOLDER check\n", argv[0]);
        return 2;
    }
    Engine::StoredSettings settings(std::string(argv[1]) + "/" + Engine::SettingsFileName);
    Engine::StoredSettings::SetCurrent(&settings);
    const int code = body(mode == "set" ? argv[3] : nullptr);
    Engine::StoredSettings::SetCurrent(nullptr);
    return code;
}

}  // namespace Testing
