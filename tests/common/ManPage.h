#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A manual page's roff source read the way its reader sees the headings of its lists: the tag
// line of each .TP/.TQ entry as plain text, by section. Enough of roff for our own pages.
class ManPage {
public:
    explicit ManPage(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line, section;
        bool tagNext = false;
        while (std::getline(in, line)) {
            if (line.rfind(".SH", 0) == 0) {
                section = Plain(line);
                tagNext = false;
            } else if (line == ".TP" || line == ".TQ") {
                tagNext = true;
            } else if (tagNext && !line.empty()) {
                m_tags[section].push_back(Plain(line));
                tagNext = false;
            }
        }
    }

    bool Read() const { return !m_tags.empty(); }

    const std::vector<std::string>& Tags(const std::string& section) const {
        static const std::vector<std::string> none;
        const auto it = m_tags.find(section);
        return it == m_tags.end() ? none : it->second;
    }

    // True when some tag, in any section, begins with these words ("ftp put").
    bool HasTagStarting(const std::string& words) const {
        for (const auto& [section, tags] : m_tags)
            for (const std::string& tag : tags)
                if (tag.rfind(words, 0) == 0 && (tag.size() == words.size() || tag[words.size()] == ' '))
                    return true;
        return false;
    }

    // True when some tag names this option ("--plain" in "export DB.hlx [--plain]").
    bool HasTagNaming(const std::string& option) const {
        const std::regex word("(^|[^-A-Za-z0-9])" + option + "($|[^-A-Za-z0-9])");
        for (const auto& [section, tags] : m_tags)
            for (const std::string& tag : tags)
                if (std::regex_search(tag, word))
                    return true;
        return false;
    }

private:
    // A source line as plain text: the macro name dropped, its quoted arguments joined (without
    // spaces for the alternating-font macros such as .BR), escapes replaced by what they show.
    static std::string Plain(const std::string& line) {
        std::string text = line;
        if (!text.empty() && text[0] == '.') {
            const std::size_t space = text.find(' ');
            const std::string macro =
                text.substr(1, space == std::string::npos ? std::string::npos : space - 1);
            const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
            const bool alternating = macro.size() == 2 && macro != "SH" && macro != "TP";
            std::vector<std::string> args;
            std::string arg;
            bool quoted = false, inArg = false;
            for (char c : rest) {
                if (c == '"') {
                    quoted = !quoted;
                    inArg = true;
                } else if (c == ' ' && !quoted) {
                    if (inArg)
                        args.push_back(arg);
                    arg.clear();
                    inArg = false;
                } else {
                    arg += c;
                    inArg = true;
                }
            }
            if (inArg)
                args.push_back(arg);
            text.clear();
            for (std::size_t i = 0; i < args.size(); ++i)
                text += (i && !alternating ? " " : "") + args[i];
        }
        static const std::vector<std::pair<std::string, std::string>> escapes = {
            {"\\fB", ""},   {"\\fI", ""},    {"\\fR", ""},    {"\\fP", ""},    {"\\%", ""},
            {"\\&", ""},    {"\\-", "-"},    {"\\(dq", "\""}, {"\\(lq", "\""}, {"\\(rq", "\""},
            {"\\(aq", "'"}, {"\\(rs", "\\"}, {"\\(mu", "x"},  {"\\(->", "->"}, {"\\e", "\\"}};
        for (const auto& [from, to] : escapes)
            for (std::size_t at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        return text;
    }

    std::map<std::string, std::vector<std::string>> m_tags;
};

// What a program's --help text lists: the first word of each line of its "commands:" block,
// every long option ("--name") and each short one that opens an option line ("  -h, --help"),
// and the codes after "exit codes:" or "exit status:".
struct UsageListing {
    std::vector<std::string> commands, options, exitCodes;
};

inline UsageListing ReadUsage(const std::string& usage) {
    UsageListing listing;
    auto add = [](std::vector<std::string>& list, const std::string& item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    };
    std::istringstream lines(usage);
    std::string line;
    bool inCommands = false;
    const std::regex shortOption("^  (-[A-Za-z])[ ,]");
    while (std::getline(lines, line)) {
        if (line == "commands:") {
            inCommands = true;
            continue;
        }
        if (line.empty())
            inCommands = false;
        if (inCommands && line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ')
            add(listing.commands, line.substr(2, line.find(' ', 2) - 2));
        std::smatch match;
        if (std::regex_search(line, match, shortOption))
            add(listing.options, match[1]);
    }
    const std::regex longOption("--[a-z][a-z-]*");
    for (std::sregex_iterator it(usage.begin(), usage.end(), longOption), end; it != end; ++it)
        add(listing.options, it->str());
    std::size_t codes = usage.find("exit codes:");
    if (codes == std::string::npos)
        codes = usage.find("exit status:");
    if (codes != std::string::npos) {
        const std::string tail = usage.substr(codes);
        const std::regex code("(^|[ ;:,])([0-9]+) [a-z]");
        for (std::sregex_iterator it(tail.begin(), tail.end(), code), end; it != end; ++it)
            add(listing.exitCodes, (*it)[2]);
    }
    return listing;
}
