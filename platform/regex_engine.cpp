#include "platform/regex_engine.h"

std::optional<RegexMatches> RegexEngine::execute(const Text&) const {
    return std::nullopt;
}
std::optional<Text> RegexEngine::replace(const Text&, const Text&) const {
    return std::nullopt;
}
