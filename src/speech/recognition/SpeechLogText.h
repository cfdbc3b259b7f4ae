// SpeechLogText: numbers in the speech console lines, in their shortest plain form ("0.5", "3").
#pragma once

#include <cstdio>
#include <string>

namespace ZestLib {

inline std::string SpeechLogNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace ZestLib
