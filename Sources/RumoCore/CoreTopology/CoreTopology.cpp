/*
 * Gives each logical CPU a group, tier and rank by joining two sources that share no key: a
 * cluster letter per CPU and a list of performance levels. The classifier counts the CPUs of each
 * letter, puts the letters in a preferred order, matches them to levels, then sorts them so that
 * levelled letters come first in level order. Position in that sorted list becomes both group and
 * rank. The JSON functions carry the result in and out under the same four keys.
 */
#include "RumoCore/CoreTopology/CoreTopology.h"

#include "RumoCore/Model/Coding.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace rumo {

void to_json(nlohmann::json& j, const CoreIdentity& identity) {
    j = nlohmann::json{{"group", identity.group},
                       {"tier", rawValue(identity.tier)},
                       {"type", identity.type},
                       {"rank", identity.rank}};
}

void from_json(const nlohmann::json& j, CoreIdentity& identity) {
    identity.group = coding::get<int>(j, "group");
    identity.tier = j.at("tier").get<CoreTier>();
    identity.type = coding::get<std::uint8_t>(j, "type");
    identity.rank = coding::get<int>(j, "rank");
}

namespace CoreTopology {

namespace {

constexpr std::uint8_t fixedOrder[] = {'P', 'M', 'E'};

bool isFixed(std::uint8_t letter) {
    return std::find(std::begin(fixedOrder), std::end(fixedOrder), letter) != std::end(fixedOrder);
}

std::string lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

CoreTier tierOf(std::uint8_t letter, const std::optional<std::size_t>& level,
                const std::vector<Level>& levels) {
    // A recognised level name wins over the letter. Without a level, or with another name, the
    // letter decides, and only 'P' and 'E' give a tier; 'M' then stays unknown.
    if (level) {
        auto name = lowercase(levels[*level].name);
        if (name == "super") {
            return CoreTier::superCore;
        }
        if (name == "performance") {
            return CoreTier::performance;
        }
        if (name == "efficiency") {
            return CoreTier::efficiency;
        }
    }
    return letter == 'P' ? CoreTier::performance : letter == 'E' ? CoreTier::efficiency : CoreTier::unknown;
}

} // namespace

std::vector<CoreIdentity> classify(const std::vector<std::uint8_t>& types, const std::vector<Level>& levels) {
    std::map<std::uint8_t, int> counts;
    for (auto letter : types) {
        if (letter != 0) {
            ++counts[letter];
        }
    }

    std::vector<std::uint8_t> letters;
    for (auto letter : fixedOrder) {
        if (counts.count(letter)) {
            letters.push_back(letter);
        }
    }
    for (const auto& [letter, count] : counts) { // the map is in ascending byte order
        if (!isFixed(letter)) {
            letters.push_back(letter);
        }
    }
    const std::size_t L = letters.size();

    std::set<int> levelCounts;
    for (const auto& level : levels) {
        levelCounts.insert(level.count);
    }
    std::set<int> letterCounts;
    for (const auto& [letter, count] : counts) {
        letterCounts.insert(count);
    }
    // As many distinct counts as levels, equal to the set of letter counts, makes each count point
    // to one letter and one level. With 8 'P' and 4 'E', levels of 4 and 8 match whatever their
    // order; two levels of 4 each do not qualify.
    const bool byCount =
        L == levels.size() && levelCounts.size() == levels.size() && letterCounts == levelCounts;

    std::vector<std::optional<std::size_t>> level(L);
    for (std::size_t k = 0; k < L; ++k) {
        if (byCount) {
            for (std::size_t n = 0; n < levels.size(); ++n) {
                if (levels[n].count == counts[letters[k]]) {
                    level[k] = n;
                    break;
                }
            }
        } else if ((L == levels.size() && isFixed(letters[k])) || L == 1) {
            // With one letter and fewer levels than its position, the letter simply has no level.
            if (k < levels.size()) {
                level[k] = k;
            }
        }
    }

    std::vector<std::size_t> order(L);
    for (std::size_t k = 0; k < L; ++k) {
        order[k] = k;
    }
    // A letter without a level gets the key L, above every level index assigned here, so it sorts
    // last. Stability keeps such letters in their earlier order: P, M, E, then by byte.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return level[a].value_or(L) < level[b].value_or(L);
    });
    std::map<std::uint8_t, int> group;
    std::map<std::uint8_t, std::optional<std::size_t>> levelOf;
    for (std::size_t g = 0; g < L; ++g) {
        group[letters[order[g]]] = static_cast<int>(g);
        levelOf[letters[order[g]]] = level[order[g]];
    }

    const int count = static_cast<int>(L);
    // CPUs without a letter share the last group when there are two or more letters, but get group
    // 1 beside a single letter. Their rank, L, still lists them after the lettered ones, whose
    // ranks end at L - 1.
    const int unknownGroup = L == 0 ? 0 : std::max(count - 1, 1);
    std::vector<CoreIdentity> out;
    out.reserve(types.size());
    for (auto letter : types) {
        if (letter == 0) {
            out.push_back(CoreIdentity{unknownGroup, CoreTier::unknown, 0, count});
        } else {
            // The lookup finds an existing entry, since every non-zero letter was counted and
            // grouped above.
            int g = group[letter];
            out.push_back(CoreIdentity{g, tierOf(letter, levelOf[letter], levels), letter, g});
        }
    }
    return out;
}

} // namespace CoreTopology

} // namespace rumo
