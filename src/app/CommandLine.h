#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hl {

// Answers --help (-h) and --version on `out`. They need neither a display nor the user's files,
// so main asks this before the application object exists. Returns the exit code when one of them
// was among the arguments (the program name excluded); nothing otherwise.
std::optional<int> AnswerInfoOption(const std::vector<std::string>& arguments, std::ostream& out);

} // namespace hl
