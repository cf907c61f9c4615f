// level-builder: makes a level's scene file from its short text description.
//   level-builder IN.level OUT.scene.json           e.g. assets/levels/Level01.level assets/levels/Level01.scene.json
//   level-builder --check IN.level OUT.scene.json   exits 1 with a hint when OUT is out of date
// The description's form is in LevelDescription.h, what it makes in LevelEmitter.h.
#include "tools/level-builder/LevelBuilderCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return LevelBuilder::RunLevelBuilder(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
