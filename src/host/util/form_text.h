#pragma once
// Reading form texts as the client posts them: "name=value" pairs joined by "&", each name and
// value percent-decoded after the split. The value of `params` is an object literal whose quoted
// texts may hold "&".

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The value of a hexadecimal digit (either case), or -1 for any other character.
int hexDigitValue(char c);

// Decodes %XX escapes; "+" and a "%" not followed by two hexadecimal digits stay as they are.
std::string percentDecode(std::string_view text);

// End of the field value that starts at `pos`: the next "&", or the end of the text. With
// `quoteAware` (the value of `params`) an "&" inside a quoted text ('...' or "...", backslash
// escapes) does not end it; a quote left open runs to the end of the text, and `openQuote`, when
// given, receives where it opened (npos when none was left open).
std::size_t formValueEnd(std::string_view text, std::size_t pos, bool quoteAware, std::size_t* openQuote = nullptr);

} // namespace host
