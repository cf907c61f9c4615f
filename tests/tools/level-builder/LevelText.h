#pragma once
// Description text shared by the level-builder tests.
#include <string>

namespace LevelBuilder::Testing {

// Lines 1-6: every kind in use (the bar built for an underside at 2) and a track from z=0 to z=100,
// 6 wide. A test's own lines start at line 7.
inline const std::string Track0To100 =
    "use floor templates/track/Floor\n"
    "use bar templates/track/LimboBar 2\n"
    "use jump templates/track/JumpZone\n"
    "use water templates/track/Water\n"
    "use end templates/track/TrackEnd\n"
    "track 0 100 6\n";

}  // namespace LevelBuilder::Testing
