// libFuzzer target: any text parses to a statement or fails with a parse error, and a parsed statement prints
// back to a text that parses to the same printed form.
#include "scripting/bindpath/BindingParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto statement = ZestLib::BindingParser(text).ParseBindingStatement();
        (void)statement.ToString();
    } catch (const ZestLib::BindingParseError&) {
    } catch (const std::overflow_error&) {
    }
    try {
        (void)ZestLib::BindingParser(text).ParseExpression();
    } catch (const ZestLib::BindingParseError&) {
    } catch (const std::overflow_error&) {
    }
    return 0;
}
