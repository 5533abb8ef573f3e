#pragma once
// The helper's output for one batch, split into its parts, for the helper's tests.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace rumo::testing {

struct BatchOutput {
    std::string header;
    std::vector<std::string> cpu;
    std::vector<std::string> memory;
    bool whole = false; // "memory" and the empty line came, and nothing after them

    // The pid of each row, in order.
    static std::vector<std::int32_t> pids(const std::vector<std::string>& rows) {
        std::vector<std::int32_t> result;
        for (const auto& row : rows) {
            result.push_back(static_cast<std::int32_t>(std::stol(row.substr(0, row.find(' ')))));
        }
        return result;
    }

    static BatchOutput parse(const std::string& text) {
        BatchOutput out;
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, out.header);
        bool inMemory = false;
        while (std::getline(lines, line)) {
            if (line.empty()) {
                out.whole = inMemory && lines.peek() == std::char_traits<char>::eof();
                break;
            }
            if (!inMemory && line == "memory") {
                inMemory = true;
                continue;
            }
            (inMemory ? out.memory : out.cpu).push_back(line);
        }
        return out;
    }
};

} // namespace rumo::testing
