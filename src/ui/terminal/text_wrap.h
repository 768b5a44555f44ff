// Text broken into lines at blanks, for a screen narrower than the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pinfall::ui {

// Breaks text at spaces into lines of at most `width` characters; a longer word (a path) breaks
// after a '/', '.' or '-', and is cut only where it has none.
std::vector<std::string> wrapText(const std::string& text, std::size_t width);

// The same with a first line of its own width, for a line that follows a lead of its own.
std::vector<std::string> wrapText(const std::string& text, std::size_t firstWidth,
                                  std::size_t width);

// Breaks a line into rows of at most `width` characters, at a blank where one is near enough
// (in the row's second half), otherwise within a word; the rows after the first go on indented by
// `indent` blanks. A width too small for that leaves the line whole.
std::vector<std::string> wrapIndented(const std::string& line, std::size_t width,
                                      std::size_t indent);

}  // namespace pinfall::ui
