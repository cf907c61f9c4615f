#pragma once
// ILevel: the analytics record of one level, as the game reports on it. Every operation returns
// the record, so that calls chain: level.ProgressionComplete().Score(12).
#include <string_view>

namespace Brontel::HalcyoSDK::Analytics {

class ILevel {
public:
    virtual ~ILevel() = default;

    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& Progression(int percentage) = 0;
    virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(std::string_view eventName) = 0;
    virtual ILevel& CustomEvent(std::string_view eventName, float eventValue) = 0;
};

}  // namespace Brontel::HalcyoSDK::Analytics
