// Text into RTF, and the format strings of the phrase file filled without printf.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace texts {

// UTF-8 text as RTF text: pure ASCII, with "\\", "{" and "}" escaped, a tab as "\\tab ",
// code page 1252 characters as \'xx and every other character as \uN? (UTF-16 units).
// Control characters other than the tab are dropped.
std::string rtf_text(std::string_view utf8);

// A format string of the phrase file with its arguments: "%s" (with optional "-", width and
// precision, counted in characters) takes the next argument, "%%" gives "%". A conversion
// without an argument, or of another kind, stays as it is written, so a phrase can never read
// beyond its arguments.
std::string format_phrase(std::string_view format, std::span<const std::string> args = {});
// A phrase with one whole number (phrases 15 and 16): its first "%u", "%d", "%i" or "%s", with
// an optional width, takes the number; everything else as format_phrase.
std::string format_phrase_zahl(std::string_view format, int number);

}  // namespace texts
